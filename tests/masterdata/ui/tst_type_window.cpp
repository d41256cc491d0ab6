/*
 * Tests the type-list window (TFrmSetType) by opening it through its registered commands and
 * driving its actions, edit boxes and grid as a user would. Each test function, and each data row,
 * gets a fresh TestDb and ScriptedPrompter in init, and Session::current().db points at that
 * database. open runs a command, takes the window WindowHost opened last and looks up its children
 * by object name into a Win. browsing and typing check the full set of action and read-only states
 * for each mode. cleanup deletes the window and then fails the test if the prompter saw an
 * unscripted message or still holds an unused answer.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmType.h"
#include "masterdata/ui/TFrmSetType.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Declared here and defined elsewhere; initTestCase calls it once so that CommandRegistry::run and
// Pickers::ListPicker can find the list commands.
void RegisterTreeTypeCommands();

namespace {
// One tType row in the form the tests compare; the defaulted == compares all three strings, so
// QCOMPARE on lists checks both content and order.
struct Entry {
    QString code;
    QString name;
    QString note;
    bool operator==(const Entry&) const = default;
};

// Reads the rows of one type ordered by code, so last() is the highest code, e.g. "0003" after
// "0001" and "0002".
QList<Entry> entries(const Database& db, const QString& type)
{
    QList<Entry> out;
    QSqlQuery q = OpenSql(
        db, QStringLiteral("select code, \"name\", note from tType where \"type\" = ? order by code"), { type });
    while (q.next())
        out << Entry { q.value(0).toString(), q.value(1).toString(), q.value(2).toString() };
    return out;
}
} // namespace

namespace QTest {
// Lets QCOMPARE print a failing Entry as "code|name|note"; QTest frees the returned buffer, which
// is why it is copied with qstrdup.
template <> char* toString(const Entry& e)
{
    return qstrdup(qPrintable(e.code + u'|' + e.name + u'|' + e.note));
}
} // namespace QTest

class TestTypeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Records every prompt the window shows and hands out queued answers; tests read it through
    // texts(), lastTitle() and messages.
    std::unique_ptr<ScriptedPrompter> m_p;

    // Borrowed pointers into one open window; they dangle once the window is deleted in cleanup or
    // on close.
    struct Win {
        TFrmSetType* w;
        DataGrid* grid;
        QLineEdit* code;
        QLineEdit* name;
        QLineEdit* note;
        QAction* add;
        QAction* edit;
        QAction* del;
        QAction* cancel;
        QAction* save;
        QStatusBar* status;
    };

    // Each object name must match the one the window sets, or child<> finds nothing.
    static Win parts(TFrmSetType* w)
    {
        return { w, child<DataGrid>(w, "GridType"), child<QLineEdit>(w, "EditCode"), child<QLineEdit>(w, "EditName"),
            child<QLineEdit>(w, "EditNote"), child<QAction>(w, "aAdd"), child<QAction>(w, "aEdit"),
            child<QAction>(w, "aDel"), child<QAction>(w, "aCancel"), child<QAction>(w, "aSave"),
            child<QStatusBar>(w, "StatusBar1") };
    }

    // Compares with the window that was last opened before the run, so a command that opens
    // nothing is not mistaken for the previous window; qFatal stops the whole run rather than one
    // test.
    Win open(const QString& command)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(command, nullptr))
            qFatal("no command %s", qPrintable(command));
        auto* w = qobject_cast<TFrmSetType*>(WindowHost::lastOpened());
        if (!w || w == before)
            qFatal("%s opened no list window", qPrintable(command));
        return parts(w);
    }

    // Writes straight through TdmType before any window is open, so the window's first load
    // already lists them; nextCode is asked again for each name, giving 0001, 0002 and so on.
    void addDepots(const QStringList& names)
    {
        TdmType dm(m_t->db());
        for (const QString& n : names)
            dm.save(QStringLiteral("depot"), 0, dm.nextCode(QStringLiteral("depot")), n, QString());
    }

    // True only in Browse mode with add, edit and delete enabled, cancel and save disabled, and
    // all three boxes read-only.
    static bool browsing(const Win& u)
    {
        return u.w->mode() == TFrmSetType::Mode::Browse && u.add->isEnabled() && u.edit->isEnabled()
            && u.del->isEnabled() && !u.cancel->isEnabled() && !u.save->isEnabled() && u.code->isReadOnly()
            && u.name->isReadOnly() && u.note->isReadOnly();
    }
    // Does not check mode(), because both Add and Edit look like this; callers compare the mode
    // separately.
    static bool typing(const Win& u)
    {
        return !u.add->isEnabled() && !u.edit->isEnabled() && !u.del->isEnabled() && u.cancel->isEnabled()
            && u.save->isEnabled() && !u.code->isReadOnly() && !u.name->isReadOnly() && !u.note->isReadOnly();
    }
    // The loop does not stop at the first match, so if names repeat the last matching row becomes
    // current; the QCOMPARE checks that changing the row filled the name box, and on failure it
    // returns from this helper only.
    static void selectName(const Win& u, const QString& name)
    {
        for (int r = 0; r < u.grid->rowCount(); ++r)
            if (u.grid->value(r, QStringLiteral("name")).toString() == name)
                u.grid->setCurrentRow(r);
        QCOMPARE(u.name->text(), name);
    }

private slots:
    // Runs once before all tests; registration has to come before any open or Pickers::ListPicker
    // call.
    void initTestCase()
    {
        RegisterTreeTypeCommands();
        WindowHost::setNonBlocking(true);
    }

    // A new database for every test function and data row, so codes always start again at 0001.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        Session::current().db = m_t->db();
    }

    // The window is deleted before the database is released. An unexpected prompt, or a scripted
    // answer nobody asked for, fails the test here even if its own checks passed.
    void cleanup()
    {
        if (QDialog* d = WindowHost::lastOpened())
            delete d;
        QCOMPARE(m_p->unexpected, QStringList());
        QCOMPARE(m_p->pendingAnswers(), 0);
        m_p.reset();
        Session::current().db = Database();
        m_t.reset();
    }

    // One row per command: the command name, the list kind it must show, and the window title it
    // must set.
    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("SetUnits") << "SetUnits"
                                  << "units"
                                  << "计量单位管理";
        QTest::newRow("SetDepartment") << "SetDepartment"
                                       << "department"
                                       << "部门管理";
        QTest::newRow("SetDepot") << "SetDepot"
                                  << "depot"
                                  << "仓库管理";
        QTest::newRow("SetEmployee") << "SetEmployee"
                                     << "employee"
                                     << "员工管理";
        QTest::newRow("SetCashType") << "SetCashType"
                                     << "cashtype"
                                     << "支付方式管理";
        QTest::newRow("SetIncome") << "SetIncome"
                                   << "income"
                                   << "收入项目管理";
        QTest::newRow("SetExpend") << "SetExpend"
                                   << "expend"
                                   << "支出项目管理";
        QTest::newRow("SetZone") << "SetZone"
                                 << "zone"
                                 << "地区分类";
    }
    // Each command opens its own list: the first entry gets 0001 whatever the other lists hold.
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        // The depot list always gets 2 entries (0001, 0002); every other kind also adds a third
        // depot, so a non-depot list stays empty, which shows that lists don't share rows or
        // codes.
        addDepots({ "总仓", "分仓" });
        if (kind != QLatin1String("depot"))
            addDepots({ "第三仓" });
        const Win u = open(command);
        QCOMPARE(u.w->windowTitle(), caption);
        QCOMPARE(u.w->listKind(), kind);
        // Depot: 2 rows and next code 0003; any other kind: 0 rows and 0001, even though three
        // depots exist.
        const int rows = kind == QLatin1String("depot") ? 2 : 0;
        QCOMPARE(u.grid->rowCount(), rows);
        QCOMPARE(u.status->currentMessage(), QStringLiteral("当前有%1条记录").arg(rows));
        const QString code = kind == QLatin1String("depot") ? QStringLiteral("0003") : QStringLiteral("0001");
        u.add->trigger();
        QCOMPARE(u.code->text(), code);
        u.name->setText(QStringLiteral("新的"));
        u.save->trigger();
        // The note was never typed, so it is stored as an empty string.
        QCOMPARE(entries(m_t->db(), kind).last(), (Entry { code, "新的", "" }));
    }

    void layoutAndBrowseMode()
    {
        addDepots({ "总仓" });
        const Win u = open(QStringLiteral("SetDepot"));
        QStringList titles;
        // Compares only the column titles, in display order.
        for (const ColumnSpec& c : u.grid->columns())
            titles << c.title;
        QCOMPARE(titles, QStringList({ "编号", "名称", "备注" }));
        QStringList captions;
        for (QAction* a : child<QToolBar>(u.w, "ToolBar1")->actions())
            if (!a->isSeparator())
                captions << a->text();
        // Separators are skipped, so only the six buttons count, in toolbar order.
        QCOMPARE(captions, QStringList({ "新增", "编辑", "删除", "取消", "保存", "退出" }));
        QCOMPARE(child<QAction>(u.w, "aSelect")->text(), QStringLiteral("选择")); // no button of its own
        QVERIFY(browsing(u));
        // Read-only boxes look like buttons, boxes being typed in like ordinary boxes.
        const QPalette app = QApplication::palette();
        // In Browse mode the boxes use the palette's Button colour as their background.
        QCOMPARE(u.note->palette().color(QPalette::Base), app.color(QPalette::Button));
        u.edit->trigger();
        QCOMPARE(u.note->palette().color(QPalette::Base), app.color(QPalette::Base));
        u.cancel->trigger();
        QCOMPARE(u.note->palette().color(QPalette::Base), app.color(QPalette::Button));
        // After cancel the boxes show the current row again, here the only depot.
        QCOMPARE(u.code->text(), QStringLiteral("0001"));
        QCOMPARE(u.name->text(), QStringLiteral("总仓"));
    }

    // Adding: the proposed code, save, and at once the next entry with a fresh code.
    void addSeveral()
    {
        // No entries are added first, so the list starts empty and the first code is 0001.
        const Win u = open(QStringLiteral("SetDepot"));
        QCOMPARE(u.status->currentMessage(), QStringLiteral("当前有0条记录"));
        u.add->trigger();
        QVERIFY(typing(u));
        QCOMPARE(u.w->mode(), TFrmSetType::Mode::Add);
        QCOMPARE(u.code->text(), QStringLiteral("0001"));
        QCOMPARE(u.name->text(), QString());
        // Focus goes to the name box because the code is already filled in.
        QCOMPARE(u.w->focusWidget(), u.name);
        u.name->setText(QStringLiteral("总仓"));
        u.note->setText(QStringLiteral("一楼"));
        u.save->trigger();
        QCOMPARE(m_p->texts(), QStringList { "保存成功！" });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        // After a save in Add mode the window stays in Add, offers the next code 0002 and clears
        // name and note for the next entry.
        QCOMPARE(u.w->mode(), TFrmSetType::Mode::Add);
        QCOMPARE(u.code->text(), QStringLiteral("0002"));
        QCOMPARE(u.name->text(), QString());
        QCOMPARE(u.note->text(), QString());
        u.name->setText(QStringLiteral("分仓"));
        u.save->trigger();
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")),
            (QList<Entry> { { "0001", "总仓", "一楼" }, { "0002", "分仓", "" } }));
        QCOMPARE(u.grid->rowCount(), 2);
        QCOMPARE(u.status->currentMessage(), QStringLiteral("当前有2条记录"));
        // Only cancel leaves Add mode after the two saves.
        u.cancel->trigger();
        QVERIFY(browsing(u));
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("codeAfter");
        // Code of two spaces counts as empty and is left as typed; a name of one space counts as
        // empty; a duplicate code is cleared to "".
        QTest::newRow("empty code") << "  "
                                    << "新仓"
                                    << "编码不能为空，请输入名称！"
                                    << "EditCode"
                                    << "  ";
        QTest::newRow("empty name") << "0009"
                                    << " "
                                    << "名称不能为空，请输入名称！"
                                    << "EditName"
                                    << "0009";
        QTest::newRow("code of another entry") << "0001"
                                               << "新仓"
                                               << "编码重复，请重新输入！"
                                               << "EditCode"
                                               << "";
    }
    // Each refused save shows exactly one Information prompt, stays in Add with the typing states,
    // moves focus to the box at fault and writes nothing, so the two depots remain.
    void saveChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, codeAfter);
        addDepots({ "总仓", "分仓" });
        const Win u = open(QStringLiteral("SetDepot"));
        u.add->trigger();
        u.code->setText(code);
        u.name->setText(name);
        u.save->trigger();
        QCOMPARE(m_p->texts(), QStringList { message });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Information);
        QCOMPARE(u.w->mode(), TFrmSetType::Mode::Add);
        QVERIFY(typing(u));
        QCOMPARE(u.w->focusWidget()->objectName(), focus);
        QCOMPARE(u.code->text(), codeAfter);
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")).size(), 2);
    }

    // Row 0002 is chosen so that the edit keeps its own code while 0001 belongs to another row.
    void editEntry()
    {
        addDepots({ "总仓", "分仓" });
        const Win u = open(QStringLiteral("SetDepot"));
        selectName(u, QStringLiteral("分仓"));
        u.edit->trigger();
        QVERIFY(typing(u));
        QCOMPARE(u.w->mode(), TFrmSetType::Mode::Edit);
        // Keeping its own code passes the duplicate test.
        u.name->setText(QStringLiteral("成品仓"));
        u.save->trigger();
        QCOMPARE(m_p->texts(), QStringList { "保存成功！" });
        QVERIFY(browsing(u));
        // Only the name of 0002 changed; 0001 is untouched.
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")),
            (QList<Entry> { { "0001", "总仓", "" }, { "0002", "成品仓", "" } }));
        // Taking another entry's code is refused.
        m_p->clear();
        u.edit->trigger();
        u.code->setText(QStringLiteral("0001"));
        u.save->trigger();
        QCOMPARE(m_p->texts(), QStringList { "编码重复，请重新输入！" });
        // Cancel puts the stored entry back into the boxes.
        u.cancel->trigger();
        QVERIFY(browsing(u));
        QCOMPARE(u.code->text(), QStringLiteral("0002"));
        QCOMPARE(u.name->text(), QStringLiteral("成品仓"));
    }

    // A trigger that aborts every insert into tType makes the save fail in the database after the
    // window's own checks have passed.
    void saveFailure()
    {
        addDepots({ "总仓" });
        // A table that refuses every insert stands for a database failure.
        ExecSql(m_t->db(),
            QStringLiteral(
                "create trigger tt_refuse before insert on tType begin select raise(abort, 'refused'); end"));
        const Win u = open(QStringLiteral("SetDepot"));
        u.add->trigger();
        u.name->setText(QStringLiteral("分仓"));
        // QTest fails if no warning matching "refused" is logged, so this also checks that the
        // failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
        u.save->trigger();
        // A Critical prompt with the error title; the window stays in Add with the typed name kept
        // and no row written.
        QCOMPARE(m_p->texts(), QStringList { "保存过程出现问题，请检出数据并联系管理员！" });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("错误"));
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Critical);
        QCOMPARE(u.w->mode(), TFrmSetType::Mode::Add);
        QCOMPARE(u.name->text(), QStringLiteral("分仓"));
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")).size(), 1);
    }

    void deleteEntry_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    // The answer is queued before delete is triggered; either way the confirmation is asked once,
    // and cleanup checks that the answer was used.
    void deleteEntry()
    {
        QFETCH(bool, yes);
        addDepots({ "总仓", "分仓" });
        const Win u = open(QStringLiteral("SetDepot"));
        selectName(u, QStringLiteral("总仓"));
        // Confirming deletes 总仓 and leaves 1 row in the table, the grid and the status text;
        // declining leaves all at 2.
        m_p->answer(yes ? QMessageBox::Yes : QMessageBox::No);
        u.del->trigger();
        QCOMPARE(m_p->texts(), QStringList { "您确定要删除这条记录吗？" });
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")).size(), yes ? 1 : 2);
        QCOMPARE(u.grid->rowCount(), yes ? 1 : 2);
        QCOMPARE(u.status->currentMessage(), QStringLiteral("当前有%1条记录").arg(yes ? 1 : 2));
    }

    // A depot that holds stock is refused with a hint and stays listed.
    void deleteDepotWithStock()
    {
        addDepots({ "总仓", "分仓" });
        // A stock row for 总仓 with quantity 70, so the refusal comes after the confirmation and
        // gives a second prompt.
        ExecSql(m_t->db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty) values ('总仓', 'SP1', 70)"));
        const Win u = open(QStringLiteral("SetDepot"));
        selectName(u, QStringLiteral("总仓"));
        m_p->answer(QMessageBox::Yes);
        u.del->trigger();
        QCOMPARE(m_p->texts(), (QStringList { "您确定要删除这条记录吗？", "该仓库已有库存记录，不能删除！" }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(entries(m_t->db(), QStringLiteral("depot")).size(), 2);
        QCOMPARE(u.grid->rowCount(), 2);
        QVERIFY(browsing(u));
    }

    // On an empty list, delete and edit do nothing and show no prompt, so the window stays in
    // Browse.
    void deleteOnEmptyListAsksNothing()
    {
        const Win u = open(QStringLiteral("SetUnits"));
        u.del->trigger();
        u.edit->trigger();
        QVERIFY(browsing(u));
        QCOMPARE(m_p->messages.size(), 0);
    }

    // Enter moves on from box to box and saves from the note; Esc closes from any mode.
    void keys()
    {
        const Win u = open(QStringLiteral("SetEmployee"));
        // keyClick and QApplication::focusWidget need the window to be the active one, so the test
        // waits until it is.
        u.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(u.w));
        u.add->trigger();
        QCOMPARE(QApplication::focusWidget(), u.name);
        u.name->setText(QStringLiteral("张三"));
        QTest::keyClick(u.name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), u.note);
        QTest::keyClicks(u.note, "driver");
        // Key_Enter on the note saves, while Key_Return on the name only moved focus.
        QTest::keyClick(u.note, Qt::Key_Enter);
        QCOMPARE(m_p->texts(), QStringList { "保存成功！" });
        QCOMPARE(entries(m_t->db(), QStringLiteral("employee")), (QList<Entry> { { "0001", "张三", "driver" } }));
        // Return in the code box after the save moves to the name box and shows no prompt.
        u.code->setFocus();
        QTest::keyClick(u.code, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), u.name);
        QCOMPARE(m_p->messages.size(), 1); // moving on saves nothing
        // Esc may delete the window, so it is held in a QPointer; the wait accepts a deleted
        // window or a hidden one.
        QPointer<TFrmSetType> w = u.w;
        QTest::keyClick(u.name, Qt::Key_Escape);
        QTRY_VERIFY(w.isNull() || !w->isVisible());
        // Closing with Esc saved nothing more than the one entry.
        QCOMPARE(entries(m_t->db(), QStringLiteral("employee")).size(), 1);
    }

    // Exit is triggered in Add mode with nothing typed; the window closes and no zone row is
    // written.
    void exitCloses()
    {
        const Win u = open(QStringLiteral("SetZone"));
        u.add->trigger();
        QPointer<TFrmSetType> w = u.w;
        child<QAction>(u.w, "aExit")->trigger();
        QTRY_VERIFY(w.isNull() || !w->isVisible());
        QCOMPARE(entries(m_t->db(), QStringLiteral("zone")).size(), 0);
    }

    // "Depot" is capitalised as the bill editor passes it; its entries are saved under that exact
    // kind, and the window must still show the depot picker title.
    void pick_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("depot, as the bill editor asks") << "Depot"
                                                        << "仓库选择";
        QTest::newRow("department") << "department"
                                    << "部门选择";
    }
    void pick()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        TdmType dm(m_t->db());
        dm.save(kind, 0, QStringLiteral("0001"), QStringLiteral("一号"), QString());
        dm.save(kind, 0, QStringLiteral("0002"), QStringLiteral("二号"), QString());
        // ListPicker must be set, which happens through the command registration in initTestCase.
        QVERIFY(Pickers::ListPicker);
        QStringList got;
        // The callback receives the picked entry's name; the caller name is passed on and read
        // back through callerName().
        Pickers::ListPicker(nullptr, QStringLiteral("FrmAddBill"), kind, [&got](const QString& n) { got << n; });
        auto* w = qobject_cast<TFrmSetType*>(WindowHost::lastOpened());
        QVERIFY(w);
        QPointer<TFrmSetType> guard = w;
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const Win u = parts(w);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->callerName(), QStringLiteral("FrmAddBill"));
        QCOMPARE(u.grid->rowCount(), 2);
        // Makes row 1 current, then a click and a double-click on its first cell; only the
        // double-click should pick, so exactly one name, 二号, is expected.
        u.grid->setCurrentRow(1);
        const QRect cell = u.grid->visualRect(u.grid->model()->index(1, 0));
        QTest::mouseClick(u.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(u.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(got, QStringList { "二号" });
        QTRY_VERIFY(guard.isNull() || !guard->isVisible());
    }

    // A window opened by a command for maintenance ignores aSelect: it stays open and its dialog
    // result stays 0.
    void maintenanceDoesNotPick()
    {
        addDepots({ "总仓" });
        const Win u = open(QStringLiteral("SetDepot"));
        child<QAction>(u.w, "aSelect")->trigger();
        QVERIFY(u.w->isVisible());
        QCOMPARE(u.w->result(), 0);
    }
};

// QTEST_MAIN creates a QApplication, which widget tests need; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestTypeWindow)
#include "tst_type_window.moc"
