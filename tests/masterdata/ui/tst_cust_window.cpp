/*
 * Exercises the partner list and editor windows, their category tree, batch category change,
 * deletion and use as a picker, against a fresh TestDb per case. initTestCase registers the
 * commands once with non-blocking windows. openCommand and trigger compare
 * WindowHost::lastOpened() before and after a command or action to get the dialog it opened. Each
 * case fills Session with its database, config, user and money right in init. cleanup fails the
 * case on unplanned prompts or unused scripted answers, then deletes all open dialogs and tears
 * down. Partners are added through TdmCustom or raw SQL and read back from tCustom by code.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TextRoutines.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/ui/TFrmAddCust.h"
#include "masterdata/ui/TFrmSetCust.h"
#include "masterdata/ui/TFrmTree.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Both are called once in initTestCase. The option commands supply SetOption, whose partner boxes
// pickerFillsOptionsBoxes uses.
void RegisterCustAccountCommands();
void RegisterOptionCommands();

namespace {
// Finds a named line edit below w through the shared child helper.
QLineEdit* edit(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, name);
}

// Runs pending deleteLater deletions at once, so a QPointer to a window that closed itself reads
// null immediately afterwards.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Deletes every window a test left open (a parent takes its child windows with it).
void closeAll()
{
    // Pointers are collected first, because deleting a parent dialog also deletes its child
    // windows. Their QPointers then read null, and delete on a null pointer does nothing.
    QList<QPointer<QWidget>> open;
    // Only top-level dialogs are deleted; other top-level widgets are left alone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w))
            open << w;
    for (const QPointer<QWidget>& w : std::as_const(open))
        delete w.data();
    // The flush then removes windows that had already asked for deferred deletion.
    flushDeletes();
}
} // namespace

class TestCustWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // A command that opens no window, or one of the wrong type, aborts the run. Callers can
    // therefore use the result without checking it.
    template <typename W> W* openCommand(const QString& name)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(name, nullptr))
            qFatal("no command %s", qPrintable(name));
        auto* w = qobject_cast<W*>(WindowHost::lastOpened());
        if (!w || w == before)
            qFatal("%s opened no window", qPrintable(name));
        return w;
    }
    // Runs one of the window's actions and returns the window it opened.
    template <typename W> W* trigger(QWidget* window, const char* action)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        child<QAction>(window, action)->trigger();
        auto* w = qobject_cast<W*>(WindowHost::lastOpened());
        // Gives nullptr when the action opened nothing, as EditCust does on an empty list.
        return w == before ? nullptr : w;
    }
    // Saves a partner with only code, name and an optional category code, and returns its id.
    qint64 add(const QString& code, const QString& name, const QString& typeCode = QString()) const
    {
        CustomRecord r;
        r.custcode = code;
        r.custname = name;
        r.typecode = typeCode;
        return TdmCustom(db()).save(r);
    }
    // Counts every stored partner, including any the grid currently filters out.
    int partnerCount() const { return ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt(); }
    // column is pasted into the SQL text, and the partner is found by its code.
    QString stored(const QString& column, const QString& code) const
    {
        return ScalarSql(db(), QStringLiteral("select %1 from tCustom where custcode = ?").arg(column), { code })
            .toString();
    }
    // Collects custname row by row in grid order, so comparisons with it also check the order.
    static QStringList names(TFrmSetCust* list)
    {
        QStringList out;
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            out << list->grid()->value(r, QStringLiteral("custname")).toString();
        return out;
    }
    // Every matching row is made current in turn, so with duplicate names the last one wins. No
    // match leaves the current row as it was.
    static void selectRow(TFrmSetCust* list, const QString& custName)
    {
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            if (list->grid()->value(r, QStringLiteral("custname")).toString() == custName)
                list->grid()->setCurrentRow(r);
    }
    // The single click makes the row current first, so the double click acts on that row.
    static void doubleClickRow(DataGrid* grid, int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Tree captions take the form code-name, so callers search for a string such as 01-批发. The
    // match is exact and recursive, and the first hit or nullptr is returned.
    static QTreeWidgetItem* node(TFrmSetCust* list, const QString& caption)
    {
        auto* tree = child<QTreeWidget>(list, "TreeView1");
        const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Writes a category row of kind cust straight into tTree; type and name are quoted as column
    // names.
    void addCategory(const QString& code, const QString& name) const
    {
        ExecSql(db(), QStringLiteral("insert into tTree (\"type\", code, \"name\") values (?, ?, ?)"),
            { QStringLiteral("cust"), code, name });
    }

private slots:
    void initTestCase()
    {
        // Non-blocking windows let commands return with their dialogs still open, which
        // openCommand and trigger rely on.
        WindowHost::setNonBlocking(true);
        RegisterCustAccountCommands();
        RegisterOptionCommands();
    }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        // The windows take the database, config, user and money right from Session, so these are
        // set before any command runs.
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        // With the money right on, the list shows the startmoneys column; listShowsPartners turns
        // it off later.
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
    }

    void cleanup()
    {
        // An unplanned prompt or an unused scripted answer fails the case that just ran.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        // Dialogs are deleted before Session is cleared and the IniFile and TestDb it points at
        // are destroyed.
        closeAll();
        m_p.reset();
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // The list: caption, layout columns, the count, the search column chooser.
    void listShowsPartners()
    {
        add(QStringLiteral("WL0001"), QStringLiteral("甲公司"));
        add(QStringLiteral("WL0002"), QStringLiteral("乙公司"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        QCOMPARE(list->windowTitle(), QStringLiteral("往来单位信息"));
        // Rows come in the order they were added, and the count label matches.
        QCOMPARE(names(list), QStringList({ QStringLiteral("甲公司"), QStringLiteral("乙公司") }));
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有2条往来单位记录"));
        QCOMPARE(list->grid()->column(0).title, QStringLiteral("单位编码"));
        QVERIFY(list->grid()->columnIndex(QStringLiteral("startmoneys")) >= 0);
        // Index 1 of the search column chooser is the name column.
        QCOMPARE(child<QComboBox>(list, "ComboKey")->itemText(1), QStringLiteral("单位名称"));
        // The tree's single root node carries the category caption; categories sit below it.
        QCOMPARE(child<QTreeWidget>(list, "TreeView1")->topLevelItem(0)->text(0), QStringLiteral("往来单位分类"));
        for (const char* a :
            { "AddCust", "EditCust", "DelCust", "FieldShow", "SaveField", "Excel", "Print", "CloseFrm" })
            QVERIFY2(list->findChild<QAction*>(QLatin1String(a)), a);
        QCOMPARE(child<QAction>(list, "AddCust")->text(), QStringLiteral("新增(&A)"));
        QVERIFY(!child<QAction>(list, "SelectCust")->isVisible()); // no caller: no pick button

        // Without the money right the opening amounts are not shown.
        list->reject();
        Session::current().showMoney = false;
        list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        QCOMPARE(list->grid()->columnIndex(QStringLiteral("startmoneys")), -1);
    }

    // The save checks run in order; each failing one shows its message, focuses its box and
    // leaves the form as it was (a duplicate code also clears the code). A failure while writing
    // (an opening amount that is no number) resets the form like a save does.
    void saveChecksInOrder_data()
    {
        // Columns: the typed code, name and opening amount S; the expected message title and text;
        // the box that should hold focus afterwards; the code and name left in the boxes; and how
        // many partners were added.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("moneyS");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("codeAfter");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<int>("added");
        // The name-taken text comes from TdmCustom itself, so the row follows that message.
        const QString nameTaken = TdmCustom::checkMessage(TdmCustom::Check::NameTaken);
        const QString failed = QStringLiteral("保存过程出现问题，请检出数据并联系管理员！");
        // In every row the only stored partner is WL0001, added by saveChecksInOrder.
        QTest::newRow("empty code") << ""
                                    << "乙公司"
                                    << "0"
                                    << "警告"
                                    << "请输入单位编码！!"
                                    << "EditCode"
                                    << ""
                                    << "乙公司" << 0;
        // A code of one blank counts as empty and is tested before the empty name. The blank stays
        // in the box.
        QTest::newRow("empty code and name: code first") << " "
                                                         << ""
                                                         << "0"
                                                         << "警告"
                                                         << "请输入单位编码！!"
                                                         << "EditCode"
                                                         << " "
                                                         << "" << 0;
        // A blank-only name fails once the code has passed, and focus goes to the name box.
        QTest::newRow("empty name") << "WL0002"
                                    << "  "
                                    << "0"
                                    << "警告"
                                    << "请输入单位名称！!"
                                    << "EditName"
                                    << "WL0002"
                                    << "  " << 0;
        // A duplicate code clears the code box while the name is kept.
        QTest::newRow("duplicate code") << "WL0001"
                                        << "乙公司"
                                        << "0"
                                        << "提示"
                                        << "编码重复，请重新输入！"
                                        << "EditCode"
                                        << ""
                                        << "乙公司" << 0;
        // Code and name are both taken. The code test runs first, so only its message appears.
        QTest::newRow("duplicate code before duplicate name") << "WL0001"
                                                              << "甲公司"
                                                              << "0"
                                                              << "提示"
                                                              << "编码重复，请重新输入！"
                                                              << "EditCode"
                                                              << ""
                                                              << "甲公司" << 0;
        // The name is trimmed for the duplicate test, so " 甲公司 " matches the stored name. The box
        // keeps the blanks.
        QTest::newRow("duplicate name") << "WL0002"
                                        << " 甲公司 "
                                        << "0"
                                        << "提示" << nameTaken << "EditName"
                                        << "WL0002"
                                        << " 甲公司 " << 0;
        // A non-number passes every check and fails while writing, under the error title. The form
        // is reset anyway and nothing is added.
        QTest::newRow("opening amount no number: failure, form reset") << "WL0002"
                                                                       << "乙公司"
                                                                       << "1.2.3"
                                                                       << "错误" << failed << "EditName"
                                                                       << ""
                                                                       << "" << 0;
        // An empty opening amount fails the same way; it is not taken as zero.
        QTest::newRow("opening amount empty: failure, form reset") << "WL0002"
                                                                   << "乙公司"
                                                                   << ""
                                                                   << "错误" << failed << "EditName"
                                                                   << ""
                                                                   << "" << 0;
        // Success resets the form too, leaving focus on the name for the next partner.
        QTest::newRow("saved, form reset") << "WL0002"
                                           << "乙公司"
                                           << "12.5"
                                           << "提示"
                                           << "保存成功！"
                                           << "EditName"
                                           << ""
                                           << "" << 1;
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, moneyS);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QFETCH(QString, codeAfter);
        QFETCH(QString, nameAfter);
        QFETCH(int, added);
        // Each row starts with the one partner WL0001, which the duplicate rows collide with.
        add(QStringLiteral("WL0001"), QStringLiteral("甲公司"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("新增往来单位资料"));
        // The record navigator is hidden in add mode.
        QVERIFY(!child<QWidget>(editor, "DBNavigator1")->isVisibleTo(editor));
        edit(editor, "EditCode")->setText(code);
        edit(editor, "EditName")->setText(name);
        // Tel is checked by nothing, which makes it a marker that tells a reset form from a kept
        // one.
        edit(editor, "EditTel")->setText(QStringLiteral("021-1"));
        edit(editor, "EditStartMoneyS")->setText(moneyS);
        // The second tab is shown first, so the case can see that every outcome brings back the
        // first tab.
        child<QTabWidget>(editor, "PageControl1")->setCurrentIndex(1);
        child<QPushButton>(editor, "Save")->click();

        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->lastTitle(), title);
        QCOMPARE(m_p->lastText(), text);
        // A form with no focus widget compares as an empty name.
        QCOMPARE(editor->focusWidget() ? editor->focusWidget()->objectName() : QString(), focus);
        QCOMPARE(child<QTabWidget>(editor, "PageControl1")->currentIndex(), 0);
        QCOMPARE(edit(editor, "EditCode")->text(), codeAfter);
        QCOMPARE(edit(editor, "EditName")->text(), nameAfter);
        QCOMPARE(partnerCount(), 1 + added);
        QVERIFY(editor->isVisible()); // add mode stays open
        // A reset shows as an emptied name box after a real name was typed. Traced: in the failure
        // rows nameAfter is empty and name is 乙公司, so reset is true. In the empty code and name
        // row both are empty, so reset is false. In the blank-name row nameAfter keeps its two
        // blanks, so reset is false.
        const bool reset = nameAfter.isEmpty() && !name.trimmed().isEmpty();
        // A reset clears the boxes and puts back the opening amounts; a refused check keeps them.
        QCOMPARE(edit(editor, "EditTel")->text(), reset ? QString() : QStringLiteral("021-1"));
        // After a reset, amount S shows 0 again; after a refusal it keeps what was typed.
        QCOMPARE(edit(editor, "EditStartMoneyS")->text(), reset ? QStringLiteral("0") : moneyS);
        // Amount F is never typed here and shows 0 in both cases.
        QCOMPARE(edit(editor, "EditStartMoneyF")->text(), QStringLiteral("0"));
        if (added) {
            // The stored value is compared as Money rather than as text.
            QCOMPARE(Money(ScalarSql(db(), QStringLiteral("select startmoneys from tCustom where custcode = ?"),
                         { QStringLiteral("WL0002") })),
                Money("12.5"));
            QCOMPARE(names(list), QStringList({ QStringLiteral("甲公司"), QStringLiteral("乙公司") }));
            // The new partner is listed second and becomes the current row.
            QCOMPARE(list->grid()->currentRow(), 1);
        }
    }

    // Automatic codes follow the options; each reset proposes the next one.
    void automaticCodes()
    {
        // custcodecheck 1 with the prefix KH turns on automatic codes in the single options table.
        ExecSql(db(), QStringLiteral("update tSoftInfo set custcodecheck = 1, custcode = ?"), { QStringLiteral("KH") });
        add(QStringLiteral("KH0007"), QStringLiteral("甲"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        // KH0007 is the highest stored KH code, so the editor proposes KH0008. After that is
        // saved, the reset proposes KH0009.
        QCOMPARE(edit(editor, "EditCode")->text(), QStringLiteral("KH0008"));
        edit(editor, "EditName")->setText(QStringLiteral("乙"));
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        QCOMPARE(stored(QStringLiteral("custname"), QStringLiteral("KH0008")), QStringLiteral("乙"));
        QCOMPARE(edit(editor, "EditCode")->text(), QStringLiteral("KH0009"));
        // The editor is closed, so the next AddCust opens a new one that reads the changed option.
        editor->reject();

        ExecSql(db(), QStringLiteral("update tSoftInfo set custcodecheck = 0"));
        editor = trigger<TFrmAddCust>(list, "AddCust");
        // With the option off, the code box starts empty.
        QCOMPARE(edit(editor, "EditCode")->text(), QString());
    }

    // Typing a name fills the pinyin code: ASCII as typed, Chinese by initials.
    void pinyinWhileTyping()
    {
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        QLineEdit* name = edit(editor, "EditName");
        // Plain ASCII typed into the name is copied to the pinyin box unchanged.
        QTest::keyClicks(name, QStringLiteral("Ab"));
        QCOMPARE(edit(editor, "EditPY")->text(), QStringLiteral("Ab"));
        // Chinese comes from an input method.
        QInputMethodEvent ime;
        ime.setCommitString(QStringLiteral("上海"));
        // Committing text through an input-method event changes the name as typing would, and the
        // pinyin box follows.
        QApplication::sendEvent(name, &ime);
        QCOMPARE(name->text(), QStringLiteral("Ab上海"));
        // Checked against PinyinInitials and against its literal result: ASCII is kept and each
        // Chinese character becomes its initial.
        QCOMPARE(edit(editor, "EditPY")->text(), PinyinInitials(QStringLiteral("Ab上海")));
        QCOMPARE(edit(editor, "EditPY")->text(), QStringLiteral("AbSH"));
        // The short code stays editable; a loaded name does not overwrite it.
        edit(editor, "EditPY")->setText(QStringLiteral("SHAB"));
        edit(editor, "EditCode")->setText(QStringLiteral("X1"));
        // The save stores the short code as edited by hand, not one derived again from the name.
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(stored(QStringLiteral("py"), QStringLiteral("X1")), QStringLiteral("SHAB"));
    }

    // The opening amounts go in and come back exact to the cent; the editor shows them again.
    void openingAmountsExact()
    {
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        // The boxes take digits and points only.
        QTest::keyClicks(edit(editor, "EditStartMoneyF"), QStringLiteral("-a1b"));
        // The minus and the letters are dropped. The box's preset 0 stays in front, so -a1b gives
        // 01.
        QCOMPARE(edit(editor, "EditStartMoneyF")->text(), QStringLiteral("01"));
        edit(editor, "EditCode")->setText(QStringLiteral("C1"));
        edit(editor, "EditName")->setText(QStringLiteral("甲"));
        edit(editor, "EditStartMoneyS")->setText(QStringLiteral("1234567.89"));
        edit(editor, "EditStartMoneyF")->setText(QStringLiteral("0.07"));
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        // The record is loaded through the id of code C1. The logged-in user admin is recorded as
        // the maker.
        const CustomRecord r = *TdmCustom(db()).load(
            ScalarSql(db(), QStringLiteral("select id from tCustom where custcode = 'C1'")).toLongLong());
        QCOMPARE(r.startmoneys, Money("1234567.89"));
        QCOMPARE(r.startmoneyf, Money("0.07"));
        QCOMPARE(r.maker, QStringLiteral("admin"));
        // The add-mode editor is closed before the partner is reopened from the list.
        editor->reject();

        // Row 0 is C1, the only partner. A double click opens it in edit mode.
        doubleClickRow(list->grid(), 0);
        auto* again = qobject_cast<TFrmAddCust*>(WindowHost::lastOpened());
        QVERIFY(again && !again->isAddMode());
        QCOMPARE(edit(again, "EditStartMoneyS")->text(), QStringLiteral("1234567.89"));
        QCOMPARE(edit(again, "EditStartMoneyF")->text(), QStringLiteral("0.07"));
    }

    // Edit mode: caption, every box, the navigator; a save writes the row and closes.
    void editModeAndNavigator()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"));
        add(QStringLiteral("C2"), QStringLiteral("乙"));
        add(QStringLiteral("C3"), QStringLiteral("丙"));
        // C2 gets a two-line memo, no maker and a named editor, to show how edit mode fills those
        // boxes.
        ExecSql(db(), QStringLiteral("update tCustom set \"memo\" = ?, maker = null, editor = ? where custcode = 'C2'"),
            { QStringLiteral("多行\n备注"), QStringLiteral("张三") });
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        // EditCust acts on the list's current row, so the row is chosen first.
        selectRow(list, QStringLiteral("乙"));
        auto* editor = trigger<TFrmAddCust>(list, "EditCust");
        QVERIFY(editor && !editor->isAddMode());
        QCOMPARE(editor->windowTitle(), QStringLiteral("编辑往来单位资料【乙】"));
        QVERIFY(child<QWidget>(editor, "DBNavigator1")->isVisibleTo(editor));
        QCOMPARE(child<QPlainTextEdit>(editor, "EditMemo")->toPlainText(), QStringLiteral("多行\n备注"));
        QCOMPARE(edit(editor, "EditMaker")->text(), QStringLiteral("admin")); // empty creator: the operator
        QCOMPARE(edit(editor, "EditEditor")->text(), QStringLiteral("张三"));

        // NavNext moves to C3, and the title follows the new name.
        child<QToolButton>(editor, "NavNext")->click();
        QCOMPARE(edit(editor, "EditName")->text(), QStringLiteral("丙"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("编辑往来单位资料【丙】"));
        child<QToolButton>(editor, "NavNext")->click(); // past the last: stays
        QCOMPARE(edit(editor, "EditName")->text(), QStringLiteral("丙"));
        child<QToolButton>(editor, "NavFirst")->click();
        QCOMPARE(edit(editor, "EditCode")->text(), QStringLiteral("C1"));
        // NavLast followed by NavPrior lands on C2, the second of three.
        child<QToolButton>(editor, "NavLast")->click();
        child<QToolButton>(editor, "NavPrior")->click();
        QCOMPARE(edit(editor, "EditCode")->text(), QStringLiteral("C2"));

        // Keeping its own code and name passes the duplicate tests.
        edit(editor, "EditFax")->setText(QStringLiteral("021-9"));
        // The QPointer shows whether the edit-mode editor is deleted after saving.
        QPointer<TFrmAddCust> guard(editor);
        child<QPushButton>(editor, "Save")->click();
        // texts() holds only the success message, so the duplicate tests raised nothing for the
        // entry's own code and name.
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功！") });
        flushDeletes();
        QVERIFY(!guard); // edit mode closes after saving
        QCOMPARE(stored(QStringLiteral("fax"), QStringLiteral("C2")), QStringLiteral("021-9"));
        // The memo survives the save unchanged, line break included.
        QCOMPARE(stored(QStringLiteral("memo"), QStringLiteral("C2")), QStringLiteral("多行\n备注"));
        QCOMPARE(partnerCount(), 3);

        // Taking another partner's name is refused and the editor stays.
        m_p->clear();
        // The list stays open after the earlier editor closed, and a new editor opens on 甲.
        selectRow(list, QStringLiteral("甲"));
        editor = trigger<TFrmAddCust>(list, "EditCust");
        edit(editor, "EditName")->setText(QStringLiteral("丙"));
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastText(), TdmCustom::checkMessage(TdmCustom::Check::NameTaken));
        // The refusal keeps the edit-mode editor open, and C1's stored name is unchanged.
        QVERIFY(editor->isVisible());
        QCOMPARE(stored(QStringLiteral("custname"), QStringLiteral("C1")), QStringLiteral("甲"));
    }

    // A failure while writing in edit mode closes the editor; the row is unchanged.
    void editModeFailureCloses()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        // EditCust works on the current row, here the only partner C1.
        auto* editor = trigger<TFrmAddCust>(list, "EditCust");
        QPointer<TFrmAddCust> guard(editor);
        edit(editor, "EditTel")->setText(QStringLiteral("1"));
        // 1..2 is not a number, so the write fails and no message of success follows.
        edit(editor, "EditStartMoneyF")->setText(QStringLiteral("1..2"));
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastTitle(), QStringLiteral("错误"));
        flushDeletes();
        QVERIFY(!guard);
        // tel still reads empty: the typed 1 was not written.
        QCOMPARE(stored(QStringLiteral("tel"), QStringLiteral("C1")), QString());
    }

    // Search column and text, the category tree, and both together.
    void searchAndCategory()
    {
        // Codes 01 and 0101 share a prefix, while 02 is separate. C2's name holds upper-case ABC
        // for the search.
        addCategory(QStringLiteral("01"), QStringLiteral("批发"));
        addCategory(QStringLiteral("0101"), QStringLiteral("华东批发"));
        addCategory(QStringLiteral("02"), QStringLiteral("零售"));
        add(QStringLiteral("C1"), QStringLiteral("甲贸易"), QStringLiteral("01"));
        add(QStringLiteral("C2"), QStringLiteral("ABC 公司"), QStringLiteral("0101"));
        add(QStringLiteral("C3"), QStringLiteral("丙贸易"), QStringLiteral("02"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* combo = child<QComboBox>(list, "ComboKey");
        auto* key = child<QLineEdit>(list, "EditKey");

        combo->setCurrentIndex(combo->findText(QStringLiteral("单位名称")));
        // Typing filters the list as it goes. Lower-case abc finds the upper-case ABC name in the
        // name column.
        QTest::keyClicks(key, QStringLiteral("abc"));
        QCOMPARE(names(list), QStringList { QStringLiteral("ABC 公司") });
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条往来单位记录"));
        // setText also filters again; both names containing 贸易 match.
        key->setText(QStringLiteral("贸易"));
        QCOMPARE(names(list), QStringList({ QStringLiteral("甲贸易"), QStringLiteral("丙贸易") }));
        // Another column with the text kept.
        combo->setCurrentIndex(combo->findText(QStringLiteral("单位编码")));
        // The kept text 贸易 matches no partner code.
        QCOMPARE(names(list), QStringList());
        key->clear();
        // Clearing the text brings all three back.
        QCOMPARE(names(list).size(), 3);

        auto* tree = child<QTreeWidget>(list, "TreeView1");
        QTreeWidgetItem* wholesale = node(list, QStringLiteral("01-批发"));
        QVERIFY(wholesale);
        tree->setCurrentItem(wholesale);
        // Selecting 01 also takes in the partner in 0101. The selected code and name are given
        // without the code prefix of the caption.
        QCOMPARE(names(list), QStringList({ QStringLiteral("甲贸易"), QStringLiteral("ABC 公司") }));
        QCOMPARE(list->selectedTypeCode(), QStringLiteral("01"));
        QCOMPARE(list->selectedTypeName(), QStringLiteral("批发"));
        tree->setCurrentItem(node(list, QStringLiteral("0101-华东批发")));
        // Selecting 0101 shows only its own partner.
        QCOMPARE(names(list), QStringList { QStringLiteral("ABC 公司") });
        combo->setCurrentIndex(combo->findText(QStringLiteral("单位名称")));
        key->setText(QStringLiteral("贸易"));
        // Category 0101 and the text 贸易 together match nothing, so the two filters combine.
        QCOMPARE(names(list), QStringList());
        tree->setCurrentItem(tree->topLevelItem(0)); // the root clears the category
        QCOMPARE(names(list), QStringList({ QStringLiteral("甲贸易"), QStringLiteral("丙贸易") }));
        // With the root selected, the category code is empty.
        QCOMPARE(list->selectedTypeCode(), QString());

        // A new partner takes the selected category.
        key->clear();
        tree->setCurrentItem(node(list, QStringLiteral("0101-华东批发")));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        // The new partner's category boxes start from the selected tree node.
        QCOMPARE(edit(editor, "EditCustType")->text(), QStringLiteral("华东批发"));
        QCOMPARE(edit(editor, "EditTypeCode")->text(), QStringLiteral("0101"));
        edit(editor, "EditCode")->setText(QStringLiteral("C4"));
        edit(editor, "EditName")->setText(QStringLiteral("丁"));
        child<QPushButton>(editor, "Save")->click();
        // The stored category name is the node's name without its code.
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C4")), QStringLiteral("0101"));
        QCOMPARE(stored(QStringLiteral("custtype"), QStringLiteral("C4")), QStringLiteral("华东批发"));
        // The list is still filtered to 0101 and now shows C2 and the new partner 丁.
        QCOMPARE(names(list), QStringList({ QStringLiteral("ABC 公司"), QStringLiteral("丁") }));
        // The reset for the next partner keeps the category.
        QCOMPARE(edit(editor, "EditTypeCode")->text(), QStringLiteral("0101"));
    }

    // The category button opens the partner categories in pick mode; picking fills name and code.
    void pickCategory()
    {
        addCategory(QStringLiteral("03"), QStringLiteral("代理商"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        auto* editor = trigger<TFrmAddCust>(list, "AddCust");
        // The dialog opened last before the click tells the tree dialog apart from the editor
        // under it.
        QPointer<QDialog> before = WindowHost::lastOpened();
        child<QToolButton>(editor, "BtnCustType")->click();
        auto* tree = qobject_cast<TFrmTree*>(WindowHost::lastOpened());
        QVERIFY(tree && tree != before);
        // The tree knows its caller by name and shows the cust kind that addCategory writes.
        QCOMPARE(tree->callerName(), QStringLiteral("FrmAddCust"));
        QCOMPARE(tree->treeKind(), QStringLiteral("cust"));
        QCOMPARE(tree->windowTitle(), QStringLiteral("往来单位分类"));
        auto* view = child<QTreeWidget>(tree, "TreeView1");
        view->setCurrentItem(
            view->findItems(QStringLiteral("03-代理商"), Qt::MatchExactly | Qt::MatchRecursive).first());
        // SelectTreeExecute is called directly, handing the current node back to the editor.
        tree->SelectTreeExecute();
        QCOMPARE(edit(editor, "EditCustType")->text(), QStringLiteral("代理商"));
        QCOMPARE(edit(editor, "EditTypeCode")->text(), QStringLiteral("03"));
        // A typed category name is stored while the code keeps what was picked.
        edit(editor, "EditCustType")->setText(QStringLiteral("手填类别"));
        edit(editor, "EditCode")->setText(QStringLiteral("C9"));
        edit(editor, "EditName")->setText(QStringLiteral("壬"));
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(stored(QStringLiteral("custtype"), QStringLiteral("C9")), QStringLiteral("手填类别"));
        // The code keeps the picked 03 although the category name was typed over.
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C9")), QStringLiteral("03"));
    }

    // Batch category change of the marked rows, then the list is read again.
    void batchCategoryChange()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("01"));
        add(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("01"));
        add(QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("01"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        DataGrid* grid = list->grid();
        // Rows 0 and 2, C1 and C3, are marked. Row 1 is left out to show that only marked rows
        // change.
        grid->selectionModel()->select(
            grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->select(
            grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto* batch = trigger<QDialog>(list, "ChangeType");
        QVERIFY(batch);
        QCOMPARE(batch->windowTitle(), QStringLiteral("往来单位资料批量修改分类"));
        // The dialog's count label shows the two marked rows.
        QCOMPARE(child<QLabel>(batch, "lblCount")->text(), QStringLiteral("2"));
        // An empty category is refused before anything is written.
        child<QPushButton>(batch, "BtnOK")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("类别不能为空！"));
        child<QLineEdit>(batch, "Edit_Category")->setText(QStringLiteral("零售"));
        // The code label is set directly instead of picking from the tree.
        child<QLabel>(batch, "lblTypeCode")->setText(QStringLiteral("02"));
        child<QPushButton>(batch, "BtnOK")->click();
        QCOMPARE(m_p->lastTitle(), QStringLiteral("成功"));
        QCOMPARE(m_p->lastText(), QStringLiteral("批量修改成功"));
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C1")), QStringLiteral("02"));
        QCOMPARE(stored(QStringLiteral("custtype"), QStringLiteral("C3")), QStringLiteral("零售"));
        // C2 was not marked and keeps category 01.
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C2")), QStringLiteral("01"));
        // The list shows the change.
        QCOMPARE(grid->value(0, QStringLiteral("custtype")).toString(), QStringLiteral("零售"));

        // Select all marks every row.
        child<QAction>(list, "SelectAll")->trigger();
        // selectedRows lists the marked row numbers in ascending order.
        QCOMPARE(grid->selectedRows(), QList<int>({ 0, 1, 2 }));
    }

    // Deletion asks first; a partner that bills name is refused with a hint and stays, once its
    // bills are gone it is deleted.
    void deletePartner()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"));
        add(QStringLiteral("C2"), QStringLiteral("乙"));
        // Bills refer to a partner by name in custname, so 甲 is in use.
        ExecSql(db(), QStringLiteral("insert into tBill (billcode, custname) values ('XS1', '甲')"));
        auto* list = openCommand<TFrmSetCust>(QStringLiteral("SetCust"));
        // No to the confirmation leaves both partners.
        m_p->answer(QMessageBox::No);
        child<QAction>(list, "DelCust")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(partnerCount(), 2);
        m_p->answer(QMessageBox::Yes);
        // The current row is 甲. Yes passes the confirmation and reaches the in-use check.
        child<QAction>(list, "DelCust")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("该往来单位已在单据中使用，不能删除！"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        // The refused partner is still listed, in its place.
        QCOMPARE(names(list), (QStringList { QStringLiteral("甲"), QStringLiteral("乙") }));
        ExecSql(db(), QStringLiteral("delete from tBill"));
        // With the bill gone, the same request deletes 甲 and the count label drops to one.
        m_p->answer(QMessageBox::Yes);
        child<QAction>(list, "DelCust")->trigger();
        QCOMPARE(names(list), QStringList { QStringLiteral("乙") });
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条往来单位记录"));

        // An empty list: nothing to delete or edit, no question.
        m_p->answer(QMessageBox::Yes);
        // 乙 is now the current row and is deleted, leaving the list empty.
        child<QAction>(list, "DelCust")->trigger();
        QVERIFY(names(list).isEmpty());
        m_p->clear();
        QPointer<QDialog> before = WindowHost::lastOpened();
        // On the empty list neither action asks anything or opens a window. No answer is scripted,
        // so any prompt would be recorded as unexpected.
        child<QAction>(list, "DelCust")->trigger();
        child<QAction>(list, "EditCust")->trigger();
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(WindowHost::lastOpened(), before.data());
    }

    // The options dialog's partner boxes open this list as a picker; the name goes back.
    void pickerFillsOptionsBoxes()
    {
        add(QStringLiteral("G1"), QStringLiteral("甲供应商"));
        add(QStringLiteral("K1"), QStringLiteral("乙客户"));
        // The partner picker hook must be set before the options dialog can open the list as a
        // picker.
        QVERIFY(Pickers::PartnerPicker);
        auto* options = openCommand<QDialog>(QStringLiteral("SetOption"));
        child<QToolButton>(options, "BtnSupply")->click();
        auto* picker = qobject_cast<TFrmSetCust*>(WindowHost::lastOpened());
        QVERIFY(picker);
        // The caller name tells the supplier box from the customer box, so the picked name goes
        // back to the box that asked.
        QCOMPARE(picker->callerName(), QStringLiteral("FrmSetOptionSupply"));
        // The Select action is shown only when the list has a caller.
        QVERIFY(child<QAction>(picker, "SelectCust")->isVisible());
        QPointer<TFrmSetCust> guard(picker);
        doubleClickRow(picker->grid(), 0); // a double click picks instead of editing
        flushDeletes();
        // Picking closes the picker, and it is gone after the deferred deletion.
        QVERIFY(!guard);
        QCOMPARE(edit(options, "EditDefaultSupply")->text(), QStringLiteral("甲供应商"));

        child<QToolButton>(options, "BtnCust")->click();
        picker = qobject_cast<TFrmSetCust*>(WindowHost::lastOpened());
        QCOMPARE(picker->callerName(), QStringLiteral("FrmSetOptionCust"));
        selectRow(picker, QStringLiteral("乙客户"));
        // The Select action picks the current row, just as the double click does.
        child<QAction>(picker, "SelectCust")->trigger();
        QCOMPARE(edit(options, "EditDefaultCust")->text(), QStringLiteral("乙客户"));

        // Closing the picker without choosing leaves the box alone.
        child<QToolButton>(options, "BtnCust")->click();
        picker = qobject_cast<TFrmSetCust*>(WindowHost::lastOpened());
        // reject closes the picker without a choice, and no message follows.
        picker->reject();
        QCOMPARE(edit(options, "EditDefaultCust")->text(), QStringLiteral("乙客户"));
        QVERIFY(m_p->messages.isEmpty());
    }

    // Any later caller gets the name through the same hook.
    void pickerServesAnyCaller()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"));
        // A plain widget serves as the caller. The lambda keeps whatever name the picker hands
        // back.
        QWidget caller;
        QString got;
        Pickers::PartnerPicker(&caller, QStringLiteral("FrmAddBill"), [&got](const QString& n) { got = n; });
        auto* picker = qobject_cast<TFrmSetCust*>(WindowHost::lastOpened());
        QVERIFY(picker);
        // The name given to PartnerPicker becomes the picker's caller name.
        QCOMPARE(picker->callerName(), QStringLiteral("FrmAddBill"));
        // Row 0 is the only partner. The double click hands its name to the callback.
        doubleClickRow(picker->grid(), 0);
        QCOMPARE(got, QStringLiteral("甲"));
    }
};

// QTEST_MAIN creates a full QApplication, which the windows, the input-method event and the mouse
// clicks need.
QTEST_MAIN(TestCustWindow)
#include "tst_cust_window.moc"
