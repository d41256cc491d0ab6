/*
 * Drives the goods master-data windows through their registered commands and widgets, against a
 * fresh test database for every test. Each test seeds tables through the ExecSql helpers and opens
 * the list or the editor with run(), which returns a dialog only when the command really opened a
 * new one through WindowHost. The test then finds widgets by object name and clicks, types or
 * triggers actions on them, and compares what is shown with what is stored in tGoods. A
 * ScriptedPrompter records every message box with its title, text and icon, and hands back answers
 * the test has queued. init() rebuilds the database, the prompter, the Session fields and the
 * category picker hook before each test, so only the commands registered once in initTestCase
 * carry over between tests.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridExport.h"
#include "app/ui/Pickers.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmGoods.h"
#include "masterdata/ui/TFrmAddGoods.h"
#include "masterdata/ui/TFrmBatchEdit.h"
#include "masterdata/ui/TFrmSetGoods.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Called once from initTestCase; run() below treats any command name it has not registered as
// fatal.
void RegisterGoodsCommands();

namespace {
// Shorthand for the many boxes the goods forms hold, all of them addressed by their object names.
QLineEdit* edit(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, name);
}

// Types text key by key, Chinese characters included (as an input method hands them over).
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels only in the event's text, as input without a
        // key of its own does. Press and release are both sent, so handlers on either side see
        // every character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The tree node whose caption starts with `code` + "-".
QTreeWidgetItem* node(QTreeWidget* tree, const QString& code)
{
    // MatchRecursive also searches below the top level. The trailing hyphen keeps code 01 from
    // matching the 0101 node, because 0101- does not start with 01-. If nothing matches, nullptr
    // is returned and passed on as is.
    const QList<QTreeWidgetItem*> found = tree->findItems(code + u'-', Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
} // namespace

// Each private slot is one Qt Test case. The helpers declared before the slots section are
// ordinary private members, so QtTest never runs them as tests.
class TestGoodsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Holds every message box shown during one test in messages. answer() queues the button the
    // next question returns. cleanup requires its unexpected list to be empty.
    std::unique_ptr<ScriptedPrompter> m_p;
    // Valid only between init and cleanup, while m_t is set.
    const Database& db() const { return m_t->db(); }

    QDialog* run(const QString& command)
    {
        // Kept in a QPointer so a dialog deleted in the meantime compares as null. A raw pointer
        // could be equal to a new dialog that happens to get the same address.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // A missing command aborts the whole test run, not only this test.
        if (!CommandRegistry::run(command, nullptr))
            qFatal("no command %s", qPrintable(command));
        QDialog* d = WindowHost::lastOpened();
        // nullptr when the command ran but opened nothing, as EditGoods does without a list.
        // editWithoutListDoesNothing relies on that.
        return d == before ? nullptr : d;
    }
    TFrmSetGoods* openList()
    {
        // qobject_cast also yields null when run() returned nothing, so both cases end in the same
        // fatal error.
        auto* w = qobject_cast<TFrmSetGoods*>(run(QStringLiteral("SetGoods")));
        if (!w)
            qFatal("SetGoods opened no list");
        return w;
    }
    TFrmAddGoods* openEditor(const QString& command = QStringLiteral("AddGoods"))
    {
        // May return nullptr. Tests that expect an editor QVERIFY the result, and
        // editWithoutListDoesNothing expects null.
        return qobject_cast<TFrmAddGoods*>(run(command));
    }
    void options(bool autoCode, const QString& prefix, bool bigUnit = false)
    {
        // Updates every row of tSoftInfo. As the tests show, goodscodecheck switches automatic
        // codes on, goodscode is their prefix and bigunit enables the big unit boxes.
        ExecSql(db(), QStringLiteral("update tSoftInfo set goodscodecheck = ?, goodscode = ?, bigunit = ?"),
            { autoCode ? 1 : 0, prefix, bigUnit ? 1 : 0 });
    }
    void addGoods(
        const QString& code, const QString& name, const QString& typeCode = QString(), const QString& spec = QString())
    {
        // The spec argument is stored in goodsunit, the column the list searches as 规格型号 and the
        // edit title shows. goodscategory is 成品, goodstype is empty and all numbers are 0, so only
        // typecode ties a row to a category.
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, typecode, goodstype, goodscategory, "
                           "depotup, depotdown, inprice, outprice, inpricelimit, outpricelimit, price1, price2) "
                           "values (?, ?, ?, ?, '', '成品', 0, 0, 0, 0, 0, 0, 0, 0)"),
            { code, name, spec, typeCode });
    }
    void addCategory(const QString& code, const QString& name)
    {
        // listTreeAndSearch relies on category 0101 counting as lying below 01 because of its
        // code.
        ExecSql(db(), QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, 'goods')"),
            { code, name });
    }
    int goodsCount() const { return ScalarSql(db(), QStringLiteral("select count(*) from tGoods")).toInt(); }
    QString stored(const QString& column, const QString& code) const
    {
        // The column name is spliced into the SQL text, so callers pass only fixed column names.
        // The goods code is bound as a parameter.
        return ScalarSql(db(), QStringLiteral("select %1 from tGoods where goodscode = ?").arg(column), { code })
            .toString();
    }
    static QStringList codes(DataGrid* g)
    {
        // fetchAll runs first so rows the grid has not loaded yet are counted too. The order is
        // the grid's current sort, within its current filter.
        g->fetchAll();
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QStringLiteral("goodscode")).toString();
        return out;
    }
    // Fills the boxes of a new goods with valid values.
    static void fill(TFrmAddGoods* w, const QString& code, const QString& name)
    {
        // Only code and name are set. The other boxes keep what the editor put in them, and
        // categoryPickAndTyping shows that a save accepts those values.
        edit(w, "EditGoodsCode")->setText(code);
        edit(w, "EditGoodsName")->setText(name);
    }
    void closeAll()
    {
        // Also closes dialogs that a test left open on purpose.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                d->close();
        // Processes deleteLater calls made during closing, so the windows are gone before cleanup
        // resets the database they use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        // run() reads WindowHost::lastOpened right after a command, and tests then press buttons
        // in the dialog. So commands must return while their dialog stays open.
        WindowHost::setNonBlocking(true);
        RegisterGoodsCommands();
    }
    void init()
    {
        // Session::current().db is pointed at this database below, so every window the commands
        // open reads and writes it.
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        Session::current().db = m_t->db();
        // The editor shows this user name in EditMaker and saves it as editor;
        // addModeResetsAfterSave checks both.
        Session::current().userName = QStringLiteral("张三");
        Session::current().showMoney = true;
        // Manual codes, no prefix and no big unit. bigUnitOptionOff checks these defaults without
        // calling options itself.
        options(false, QString());
        // Cleared because picker lambdas from earlier tests capture their local lists by
        // reference, and those lists no longer exist.
        Pickers::CategoryPicker = {};
    }
    void cleanup()
    {
        // Dialogs go first, before the prompter and database they use are reset.
        closeAll();
        // Fails on any message box the prompter was not prepared for, listing them one per line.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join('\n')));
        m_p.reset();
        m_t.reset();
    }

    // ---- the list ----

    void listTreeAndSearch()
    {
        // 0101 lies below 01 by its code. G4 has no category, so the root node and an emptied
        // search must still show it.
        addCategory(QStringLiteral("01"), QStringLiteral("五金"));
        addCategory(QStringLiteral("0101"), QStringLiteral("螺丝"));
        addCategory(QStringLiteral("02"), QStringLiteral("电子"));
        addGoods(QStringLiteral("G1"), QStringLiteral("Hex Bolt"), QStringLiteral("01"), QStringLiteral("M6"));
        addGoods(QStringLiteral("G2"), QStringLiteral("bolt long"), QStringLiteral("0101"), QStringLiteral("M8"));
        addGoods(QStringLiteral("G3"), QStringLiteral("电阻"), QStringLiteral("02"), QStringLiteral("1K"));
        addGoods(QStringLiteral("G4"), QStringLiteral("无类"), QString(), QString());

        TFrmSetGoods* w = openList();
        QCOMPARE(w->windowTitle(), QStringLiteral("货品信息"));
        auto* grid = child<DataGrid>(w, "DBGridEh1");
        auto* status = child<QLabel>(w, "StatusLabel");
        auto* tree = child<QTreeWidget>(w, "TreeView1");
        // With no category chosen and no search text, all four rows show.
        QCOMPARE(codes(grid), (QStringList { "G1", "G2", "G3", "G4" }));
        QCOMPARE(status->text(), QStringLiteral("共有4条货品记录"));
        QCOMPARE(grid->column(0).title, QStringLiteral("货品编码"));
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("货品分类"));

        // A category with everything below it; the root clears the filter.
        tree->setCurrentItem(node(tree, QStringLiteral("01")));
        // G2 is in 0101, which lies below 01, so it is included. G3 in 02 and G4 without a
        // category drop out.
        QCOMPARE(codes(grid), (QStringList { "G1", "G2" }));
        QCOMPARE(status->text(), QStringLiteral("共有2条货品记录"));
        // The editor reads this chosen category for new goods, as addModeResetsAfterSave shows.
        QCOMPARE(w->selectedTypeCode(), QStringLiteral("01"));
        QCOMPARE(w->selectedTypeName(), QStringLiteral("五金"));
        tree->setCurrentItem(node(tree, QStringLiteral("0101")));
        // 0101 has no children, so only its own goods remains.
        QCOMPARE(codes(grid), QStringList { "G2" });

        // The search narrows with every key, in the chosen column, letter case ignored,
        // together with the category.
        auto* key = edit(w, "EditKey");
        // Starts on the code column. The name column is chosen next, before any text is typed.
        auto* combo = child<QComboBox>(w, "ComboKey");
        QCOMPARE(combo->currentText(), QStringLiteral("货品编码"));
        combo->setCurrentText(QStringLiteral("货品名称"));
        tree->setCurrentItem(node(tree, QStringLiteral("01")));
        // BO matches Hex Bolt and bolt long regardless of case, and the category 01 still applies.
        QTest::keyClicks(key, QStringLiteral("BO"));
        QCOMPARE(codes(grid), (QStringList { "G1", "G2" }));
        // keyClicks appends, so the box now holds BOLT L, which only bolt long contains.
        QTest::keyClicks(key, QStringLiteral("LT L"));
        QCOMPARE(codes(grid), QStringList { "G2" });
        // The root removes the category filter but keeps the search, so G2 is still the only
        // match.
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(codes(grid), QStringList { "G2" });
        // Another column re-runs the search with the same text.
        key->setText(QStringLiteral("m"));
        // The same m is now looked for in goodsunit, where it matches M6 and M8 regardless of
        // case. 1K and G4's empty value do not match.
        combo->setCurrentText(QStringLiteral("规格型号"));
        QCOMPARE(codes(grid), (QStringList { "G1", "G2" }));
        // An emptied box shows every goods, those with an empty column too.
        key->clear();
        // The root is still chosen, so neither a category nor a search limits the rows.
        QCOMPARE(codes(grid), (QStringList { "G1", "G2", "G3", "G4" }));
        QCOMPARE(status->text(), QStringLiteral("共有4条货品记录"));

        // Clicking a title sorts by that column.
        grid->clickTitle(grid->columnIndex(QStringLiteral("goodsname")));
        QCOMPARE(codes(grid).first(), QStringLiteral("G2")); // "bolt long" < "Hex Bolt" < Chinese
    }

    // Only the proposed file name matters here. Returning an empty name cancels the export, and a
    // cancelled export must show no message.
    void exportProposesTheCaption()
    {
        addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
        TFrmSetGoods* w = openList();
        QString proposed;
        // The provider is shared by the whole process, so it is reset right after the trigger. It
        // writes into this test's local variable.
        GridExport::setFileNameProvider([&](QWidget*, const QString& name, const QStringList&, int*, bool) {
            proposed = name;
            return QString(); // cancelled
        });
        child<QAction>(w, "Excel")->trigger();
        GridExport::setFileNameProvider({});
        QCOMPARE(proposed, QStringLiteral("货品信息"));
        QVERIFY(m_p->messages.isEmpty());
    }

    // ---- the editor: checks in their order ----

    void saveChecks_data()
    {
        // Each row breaks the check it is named after and leaves earlier checks satisfied. The
        // first message shown therefore reveals the order: code, then name, then limits, then
        // duplicate code.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("codeAfter");
        // A code of one space counts as no code; it is refused and left in the box. Name and
        // limits are also wrong here, yet only the code is reported.
        QTest::newRow("no code") << " "
                                 << ""
                                 << "1"
                                 << "9"
                                 << "警告"
                                 << "请输入货品编码！!"
                                 << " ";
        // The limits 1 and 9 are still wrong, so the name check comes before the limits check.
        QTest::newRow("no name") << "N1"
                                 << "  "
                                 << "1"
                                 << "9"
                                 << "警告"
                                 << "请输入货品名称！!"
                                 << "N1";
        // OLD is taken, but the upper limit 1 below the lower limit 9 is reported first.
        QTest::newRow("limits") << "OLD"
                                << "甲"
                                << "1"
                                << "9"
                                << "警告"
                                << "库存上限不能小于或等于库存下限！!"
                                << "OLD";
        // With the limits swapped to 9 and 1, the duplicate check is reached. It uses an
        // information box and empties the code box.
        QTest::newRow("code taken") << "OLD"
                                    << "甲"
                                    << "9"
                                    << "1"
                                    << "提示"
                                    << "编码重复，请重新输入！"
                                    << "";
    }
    void saveChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, up);
        QFETCH(QString, down);
        // The row the last data row collides with. A count of 1 afterwards proves that no refused
        // save inserted anything.
        addGoods(QStringLiteral("OLD"), QStringLiteral("已有"));
        TFrmAddGoods* w = openEditor();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("新增货品资料"));
        fill(w, code, name);
        edit(w, "EditDepotUp")->setText(up);
        edit(w, "EditDepotDown")->setText(down);
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(m_p->messages.size(), 1);
        // QTEST compares against the current data row's column of that name.
        QTEST(m_p->lastTitle(), "title");
        QTEST(m_p->lastText(), "message");
        QFETCH(QString, title);
        // Each Warning title comes with the warning icon, and the 提示 title with the information
        // icon.
        QCOMPARE(m_p->messages.last().icon,
            title == QStringLiteral("警告") ? Prompter::Icon::Warning : Prompter::Icon::Information);
        // A refused check keeps the form as it is (only a taken code is cleared).
        QVERIFY(w->isVisible());
        QTEST(edit(w, "EditGoodsCode")->text(), "codeAfter");
        QCOMPARE(edit(w, "EditGoodsName")->text(), name);
        QCOMPARE(goodsCount(), 1);
    }

    void numberBoxWithoutNumber()
    {
        // Automatic codes with prefix SP on an empty table give SP0001 as the first code.
        options(true, QStringLiteral("SP"));
        TFrmAddGoods* w = openEditor();
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QStringLiteral("SP0001"));
        // Number boxes swallow every key but digits and the point.
        QLineEdit* up = edit(w, "EditDepotUp");
        up->clear();
        // From 1a-2,.5 only 1, 2, the point and 5 get through, giving 12.5.
        QTest::keyClicks(up, QStringLiteral("1a-2,.5"));
        QCOMPARE(up->text(), QStringLiteral("12.5"));
        edit(w, "EditGoodsName")->setText(QStringLiteral("螺丝"));
        // An empty price passes every check but makes the save fail with the error box, and
        // nothing is stored.
        edit(w, "EditInPrice")->clear();
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(m_p->lastTitle(), QStringLiteral("错误"));
        QCOMPARE(m_p->lastText(), QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"));
        QCOMPARE(goodsCount(), 0);
        // Add mode starts over even after a failure.
        QVERIFY(w->isVisible());
        // After the failure the add form is reset to its starting values, as after a successful
        // save.
        QCOMPARE(edit(w, "EditGoodsName")->text(), QString());
        QCOMPARE(edit(w, "EditInPrice")->text(), QStringLiteral("0"));
        QCOMPARE(up->text(), QStringLiteral("0"));
        // Still SP0001, because nothing was inserted and the next free number has not moved.
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QStringLiteral("SP0001"));

        // The conversion box takes any text; one that is no number fails the same way.
        edit(w, "EditGoodsName")->setText(QStringLiteral("螺母"));
        // With the big unit option off this box is disabled, but setText still reaches it and the
        // save fails on it.
        edit(w, "EditConversion")->setText(QStringLiteral("十"));
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"));
        QCOMPARE(goodsCount(), 0);
    }

    void addModeResetsAfterSave_data()
    {
        // Rows with automatic codes show how the next number follows the stored codes. firstCode
        // is what the box holds when the editor opens.
        QTest::addColumn<bool>("autoCode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("firstCode");
        QTest::addColumn<QString>("secondCode"); // in the box after the first save
        // SP0007 is the only SP code, so the first code is SP0008, and SP0009 after the save.
        QTest::newRow("automatic, prefix") << true << "SP" << QStringList { "SP0007" } << "SP0008"
                                           << "SP0009";
        // With no prefix, A0009 is not counted. Otherwise the next code would be 0010, not 0002
        // after 0001.
        QTest::newRow("automatic, no prefix") << true << "" << QStringList { "0001", "A0009" } << "0002"
                                              << "0003";
        // SP9999 does not lead to a longer code: the first code is SP0002, one past SP0001.
        QTest::newRow("automatic, wrapped") << true << "SP" << QStringList { "SP9999", "SP0001" } << "SP0002"
                                            << "SP0003";
        // Automatic codes off: the box starts empty, the test types X1, and after saving X1 is
        // still in the box instead of being cleared.
        QTest::newRow("typed codes stay") << false << "SP" << QStringList { "SP0007" } << ""
                                          << "X1";
    }
    void addModeResetsAfterSave()
    {
        QFETCH(bool, autoCode);
        QFETCH(QString, prefix);
        QFETCH(QStringList, existing);
        QFETCH(QString, firstCode);
        // Seeded without a category, so none of these rows shows under 01.
        for (const QString& c : existing)
            addGoods(c, QStringLiteral("旧") + c);
        options(autoCode, prefix);
        // The category is selected in the list before the editor opens, so the editor starts in
        // it.
        addCategory(QStringLiteral("01"), QStringLiteral("五金"));
        TFrmSetGoods* list = openList();
        auto* tree = child<QTreeWidget>(list, "TreeView1");
        tree->setCurrentItem(node(tree, QStringLiteral("01")));

        TFrmAddGoods* w = openEditor();
        QVERIFY(w);
        QCOMPARE(edit(w, "EditGoodsCode")->text(), firstCode);
        if (!autoCode)
            edit(w, "EditGoodsCode")->setText(QStringLiteral("X1"));
        // Captured before saving so the stored row can be looked up afterwards.
        const QString code = edit(w, "EditGoodsCode")->text();
        // A new goods starts in the category selected in the list, as a finished product.
        QCOMPARE(edit(w, "EditGoodsType")->text(), QStringLiteral("五金"));
        QCOMPARE(edit(w, "EditTypeCode")->text(), QStringLiteral("01"));
        QCOMPARE(child<QComboBox>(w, "ComboGoodsCategory")->currentText(), QStringLiteral("成品"));
        // Filled from the session's user name set in init.
        QCOMPARE(edit(w, "EditMaker")->text(), QStringLiteral("张三"));
        edit(w, "EditGoodsName")->setText(QStringLiteral("螺丝"));
        edit(w, "EditGoodsUnit")->setText(QStringLiteral("M6"));
        edit(w, "EditOutPrice")->setText(QStringLiteral("1.5"));
        child<QPushButton>(w, "Save")->click();
        // A single box: the save succeeded without any warning.
        QCOMPARE(m_p->texts(), QStringList { "保存成功！" });
        QCOMPARE(stored(QStringLiteral("goodsname"), code), QStringLiteral("螺丝"));
        QCOMPARE(stored(QStringLiteral("typecode"), code), QStringLiteral("01"));
        QCOMPARE(stored(QStringLiteral("goodstype"), code), QStringLiteral("五金"));
        QCOMPARE(stored(QStringLiteral("editor"), code), QStringLiteral("张三"));
        QCOMPARE(stored(QStringLiteral("outprice"), code).toDouble(), 1.5);

        // Open for the next goods: cleared, a new code, the list showing the new goods.
        QVERIFY(w->isVisible());
        // Either the next automatic number or the typed X1 left in place.
        QTEST(edit(w, "EditGoodsCode")->text(), "secondCode");
        QCOMPARE(edit(w, "EditGoodsName")->text(), QString());
        QCOMPARE(edit(w, "EditGoodsUnit")->text(), QString());
        // Number boxes return to 0 rather than becoming empty; the category stays as chosen.
        QCOMPARE(edit(w, "EditOutPrice")->text(), QStringLiteral("0"));
        QCOMPARE(edit(w, "EditGoodsType")->text(), QStringLiteral("五金"));
        auto* grid = child<DataGrid>(list, "DBGridEh1");
        // The list was refreshed and put on the new row. Its count is 1 because the seeded goods
        // have no category and fall outside 01.
        QCOMPARE(grid->currentValue(QStringLiteral("goodscode")).toString(), code);
        QCOMPARE(child<QLabel>(list, "StatusLabel")->text(), QStringLiteral("共有1条货品记录"));
    }

    void pinyinAndUnits()
    {
        // The big unit option on, so the big unit boxes are enabled.
        options(false, QString(), true);
        // The two unit rows are the only items that appear in ComboUnits.
        ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values ('units', '0001', '个')"));
        ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values ('units', '0002', '箱')"));
        TFrmAddGoods* w = openEditor();
        // Sent key by key so the name box reacts to each character. Latin letters, digits and the
        // hyphen stay as typed, and each of the two Chinese characters becomes one capital letter,
        // giving abLSA4-x.
        type(edit(w, "EditGoodsName"), QStringLiteral("ab螺丝A4-x"));
        QCOMPARE(edit(w, "EditPY")->text(), QStringLiteral("abLSA4-x"));
        auto* units = child<QComboBox>(w, "ComboUnits");
        QCOMPARE(units->count(), 2);
        units->setCurrentText(QStringLiteral("个"));
        // The unit label follows the unit chosen in the combo box.
        QCOMPARE(child<QLabel>(w, "LabelUnit")->text(), QStringLiteral("个"));
        QVERIFY(child<QComboBox>(w, "ComboBigUnits")->isEnabled());
        QVERIFY(edit(w, "EditConversion")->isEnabled());
        child<QComboBox>(w, "ComboBigUnits")->setCurrentText(QStringLiteral("箱"));
        edit(w, "EditConversion")->setText(QStringLiteral("24"));
        edit(w, "EditGoodsCode")->setText(QStringLiteral("P1"));
        child<QPushButton>(w, "Save")->click();
        // The computed short code is saved as shown in the box.
        QCOMPARE(stored(QStringLiteral("py"), QStringLiteral("P1")), QStringLiteral("abLSA4-x"));
        QCOMPARE(stored(QStringLiteral("units"), QStringLiteral("P1")), QStringLiteral("个"));
        QCOMPARE(stored(QStringLiteral("bigunits"), QStringLiteral("P1")), QStringLiteral("箱"));
        QCOMPARE(stored(QStringLiteral("conversion"), QStringLiteral("P1")).toDouble(), 24.0);
        // The reset clears the unit label too.
        QCOMPARE(child<QLabel>(w, "LabelUnit")->text(), QString());
    }

    void bigUnitOptionOff()
    {
        // init leaves bigunit at 0, so both big unit boxes are disabled. The record navigator is
        // hidden in add mode.
        TFrmAddGoods* w = openEditor();
        QVERIFY(!child<QComboBox>(w, "ComboBigUnits")->isEnabled());
        QVERIFY(!edit(w, "EditConversion")->isEnabled());
        QVERIFY(!child<QWidget>(w, "DBNavigator1")->isVisible());
    }

    void categoryPickAndTyping()
    {
        QStringList asked;
        // Records who asked and for which kind, then answers at once with code 0201 and its name.
        Pickers::CategoryPicker = [&](QWidget*, const QString& caller, const QString& kind,
                                      std::function<void(const QString&, const QString&)> picked) {
            asked << caller + u'/' + kind;
            picked(QStringLiteral("0201"), QStringLiteral("紧固件"));
        };
        TFrmAddGoods* w = openEditor();
        // A double click on the category box opens the picker, just as the ActPickCategory action
        // does later.
        QTest::mouseDClick(edit(w, "EditGoodsType"), Qt::LeftButton);
        // The editor names itself FrmAddGoods and asks for goods categories.
        QCOMPARE(asked, QStringList { "FrmAddGoods/goods" });
        QCOMPARE(edit(w, "EditGoodsType")->text(), QStringLiteral("紧固件"));
        fill(w, QStringLiteral("K1"), QStringLiteral("甲"));
        child<QPushButton>(w, "Save")->click();
        // The picked code is saved from the hidden code box, the name from the visible one.
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("K1")), QStringLiteral("0201"));
        QCOMPARE(stored(QStringLiteral("goodstype"), QStringLiteral("K1")), QStringLiteral("紧固件"));

        // A typed name is stored as it is; the code stays what the hidden box holds.
        child<QAction>(w, "ActPickCategory")->trigger();
        // The picker has just set 0201 again. The typed name replaces only the visible text, not
        // the code.
        edit(w, "EditGoodsType")->setText(QStringLiteral("自填"));
        fill(w, QStringLiteral("K2"), QStringLiteral("乙"));
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("K2")), QStringLiteral("0201"));
        QCOMPARE(stored(QStringLiteral("goodstype"), QStringLiteral("K2")), QStringLiteral("自填"));
    }

    // ---- the editor in edit mode ----

    void editModeAndNavigator()
    {
        // The specs S1 to S3 end up in the edit title after code and name.
        addGoods(QStringLiteral("G1"), QStringLiteral("甲"), QString(), QStringLiteral("S1"));
        addGoods(QStringLiteral("G2"), QStringLiteral("乙"), QString(), QStringLiteral("S2"));
        addGoods(QStringLiteral("G3"), QStringLiteral("丙"), QString(), QStringLiteral("S3"));
        // G2 gets values that differ from the addGoods defaults, so the editor must load them from
        // the row.
        ExecSql(db(),
            QStringLiteral("update tGoods set py = 'OLD', goodscategory = '原材料', inprice = 2.5 "
                           "where goodscode = 'G2'"));
        TFrmSetGoods* list = openList();
        auto* grid = child<DataGrid>(list, "DBGridEh1");
        // Row 1 is G2; EditGoods opens the list's current row.
        grid->setCurrentRow(1);
        TFrmAddGoods* w = openEditor(QStringLiteral("EditGoods"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("编辑货品资料【G2/乙/S2】"));
        // Unlike add mode, edit mode shows the navigator.
        QVERIFY(child<QWidget>(w, "DBNavigator1")->isVisible());
        QCOMPARE(edit(w, "EditPY")->text(), QStringLiteral("OLD")); // as stored, not recomputed
        QCOMPARE(child<QComboBox>(w, "ComboGoodsCategory")->currentText(), QStringLiteral("原材料"));
        QCOMPARE(edit(w, "EditInPrice")->text(), QStringLiteral("2.5"));

        // Each step loads the next row into the form and updates the title.
        child<QToolButton>(w, "NavNext")->click();
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QStringLiteral("G3"));
        child<QToolButton>(w, "NavNext")->click(); // at the end: stays
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QStringLiteral("G3"));
        child<QToolButton>(w, "NavFirst")->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("编辑货品资料【G1/甲/S1】"));
        // Last goes to G3 and prior goes back to G2. The list's current row follows the editor.
        child<QToolButton>(w, "NavLast")->click();
        child<QToolButton>(w, "NavPrior")->click();
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QStringLiteral("G2"));
        QCOMPARE(grid->currentRow(), 1);

        // Another goods' code is refused; its own code passes.
        edit(w, "EditGoodsCode")->setText(QStringLiteral("G3"));
        // G3 belongs to another row, so the duplicate check refuses it and empties the box.
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("编码重复，请重新输入！"));
        QCOMPARE(edit(w, "EditGoodsCode")->text(), QString());
        // Its own code does not count as a duplicate.
        edit(w, "EditGoodsCode")->setText(QStringLiteral("G2"));
        edit(w, "EditGoodsName")->setText(QStringLiteral("乙改"));
        // Watches the editor, which is deleted after saving.
        QPointer<TFrmAddGoods> alive(w);
        child<QPushButton>(w, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        // Processes the pending deleteLater so the closed editor is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive); // edit mode closes after saving
        QCOMPARE(stored(QStringLiteral("goodsname"), QStringLiteral("G2")), QStringLiteral("乙改"));
        // The short code is not computed again from the new name.
        QCOMPARE(stored(QStringLiteral("py"), QStringLiteral("G2")), QStringLiteral("OLD"));
        // The list row shows the new name without being reopened.
        QCOMPARE(grid->currentValue(QStringLiteral("goodsname")).toString(), QStringLiteral("乙改"));
        QCOMPARE(goodsCount(), 3);
    }

    void editWithoutListDoesNothing()
    {
        addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
        // With no list open, EditGoods opens nothing. DelGoods neither opens a dialog nor deletes
        // anything.
        QVERIFY(!openEditor(QStringLiteral("EditGoods")));
        QVERIFY(!run(QStringLiteral("DelGoods")));
        QCOMPARE(goodsCount(), 1);
        // An empty list: nothing to edit.
        ExecSql(db(), QStringLiteral("delete from tGoods"));
        openList();
        // An open list with no rows still gives EditGoods nothing to edit.
        QVERIFY(!openEditor(QStringLiteral("EditGoods")));
    }

    // ---- deleting ----

    // The list refuses goods that a bill of materials, a bill or another product's materials
    // name, as a hint, and keeps the row; goods nothing names are deleted.
    void deleteRules()
    {
        // P1 is a product whose BOM names M1. S1 is on a bill and F1 is named nowhere.
        addGoods(QStringLiteral("P1"), QStringLiteral("成品"));
        addGoods(QStringLiteral("M1"), QStringLiteral("原料"));
        addGoods(QStringLiteral("S1"), QStringLiteral("卖过的"));
        addGoods(QStringLiteral("F1"), QStringLiteral("没用过的"));
        ExecSql(db(),
            QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\", depotname) "
                           "values ('P1', 'M1', 2, '')"));
        ExecSql(
            db(), QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\") values ('XS1', 'S1', 1)"));
        TFrmSetGoods* list = openList();
        auto* grid = child<DataGrid>(list, "DBGridEh1");
        QAction* del = child<QAction>(list, "DelGoods");

        // Row 0 is P1. The confirmation is asked first; only a Yes leads to the BOM check that
        // refuses it.
        grid->setCurrentRow(0);
        m_p->answer(QMessageBox::Yes);
        del->trigger();
        // Question first, then the refusal, in that order.
        QCOMPARE(m_p->texts(), (QStringList { "您确定要删除这条记录吗？", "该商品有BOM清单，不能在此处删除!" }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(goodsCount(), 4);

        // Forgets the boxes so far; the count at the end starts from here.
        m_p->clear();
        grid->setCurrentRow(2);
        // A No to the question deletes nothing and shows no further message.
        m_p->answer(QMessageBox::No);
        del->trigger();
        QCOMPARE(goodsCount(), 4);
        m_p->answer(QMessageBox::Yes);
        del->trigger(); // on a bill: refused, the row stays where it was
        QCOMPARE(m_p->lastText(), QStringLiteral("该货品已在单据中使用，不能删除！"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        // The list was not reloaded from scratch; every row and the current row are unchanged.
        QCOMPARE(codes(grid), (QStringList { "P1", "M1", "S1", "F1" }));
        QCOMPARE(grid->currentValue(QStringLiteral("goodscode")).toString(), QStringLiteral("S1"));
        QCOMPARE(stored(QStringLiteral("goodsname"), QStringLiteral("S1")), QStringLiteral("卖过的"));

        // Row 1 is M1, named as a material in P1's BOM.
        grid->setCurrentRow(1);
        m_p->answer(QMessageBox::Yes);
        del->trigger(); // a material of another product: refused
        QCOMPARE(m_p->lastText(), QStringLiteral("该货品已在BOM清单中使用，不能删除！"));
        QCOMPARE(goodsCount(), 4);

        // Row 3 is F1. After it is deleted, the current row moves to S1, now the last row.
        grid->setCurrentRow(3);
        m_p->answer(QMessageBox::Yes);
        del->trigger(); // nothing names it: deleted
        QCOMPARE(codes(grid), (QStringList { "P1", "M1", "S1" }));
        QCOMPARE(grid->currentValue(QStringLiteral("goodscode")).toString(), QStringLiteral("S1"));
        QCOMPARE(child<QLabel>(list, "StatusLabel")->text(), QStringLiteral("共有3条货品记录"));

        // Once its bill is gone the goods can go too.
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));
        // S1 is still the current row and is no longer on a bill, so it is deleted and the current
        // row moves to M1.
        m_p->answer(QMessageBox::Yes);
        del->trigger();
        QCOMPARE(codes(grid), (QStringList { "P1", "M1" }));
        QCOMPARE(grid->currentValue(QStringLiteral("goodscode")).toString(), QStringLiteral("M1"));
        // Since clear(): S1 answered No, S1, M1, F1 and S1 again make five. Each delete asks
        // first, even a refused one.
        QCOMPARE(m_p->texts().count(QStringLiteral("您确定要删除这条记录吗？")), 5);
    }

    // ---- batch change of category ----

    void batchCategory()
    {
        // The goods refer to 01 before the category row exists.
        addGoods(QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("01"));
        addGoods(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("01"));
        addGoods(QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("01"));
        addCategory(QStringLiteral("01"), QStringLiteral("五金"));
        QStringList asked;
        // Answers every pick at once with 0201 and its name, and records the caller.
        Pickers::CategoryPicker = [&](QWidget*, const QString& caller, const QString& kind,
                                      std::function<void(const QString&, const QString&)> picked) {
            asked << caller + u'/' + kind;
            picked(QStringLiteral("0201"), QStringLiteral("紧固件"));
        };
        TFrmSetGoods* list = openList();
        auto* tree = child<QTreeWidget>(list, "TreeView1");
        tree->setCurrentItem(node(tree, QStringLiteral("01")));
        auto* grid = child<DataGrid>(list, "DBGridEh1");
        // Exactly rows 0 and 2 of the filtered grid are selected, C1 and C3. C2 between them stays
        // out.
        grid->clearSelection();
        grid->selectionModel()->select(
            grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid->selectionModel()->select(
            grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

        // The batch dialog opens through the list's action, not through run().
        QPointer<QDialog> before = WindowHost::lastOpened();
        child<QAction>(list, "ChangeType")->trigger();
        auto* w = qobject_cast<TFrmBatchEdit*>(WindowHost::lastOpened());
        QVERIFY(w && w != before);
        QCOMPARE(w->windowTitle(), QStringLiteral("货品资料批量修改分类"));
        // The dialog counts the selected rows.
        QCOMPARE(child<QLabel>(w, "lblCount")->text(), QStringLiteral("2"));
        // OK without a category is refused and the dialog stays open.
        child<QPushButton>(w, "BtnOK")->click();
        QCOMPARE(m_p->texts(), QStringList { "类别不能为空！" });
        QVERIFY(w->isVisible());

        // Sets category 0201 through the picker hook, which this dialog calls as FrmBatchEdit.
        child<QAction>(w, "ActPickCategory")->trigger();
        QCOMPARE(asked, QStringList { "FrmBatchEdit/goods" });
        child<QPushButton>(w, "BtnOK")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("批量修改成功"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("成功"));
        // C1 and C3 changed, while C2, which was not selected, keeps 01.
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C1")), QStringLiteral("0201"));
        QCOMPARE(stored(QStringLiteral("goodstype"), QStringLiteral("C3")), QStringLiteral("紧固件"));
        QCOMPARE(stored(QStringLiteral("typecode"), QStringLiteral("C2")), QStringLiteral("01"));
        // The list was read again with its filter: only C2 is left in 01.
        QCOMPARE(codes(grid), QStringList { "C2" });

        // "全选" marks every row.
        child<QAction>(list, "SelectAll")->trigger();
        // Only C2 is shown, so marking every row marks just C2.
        QCOMPARE(list->markedCodes(), QStringList { "C2" });
        // The caption depends on the kind passed in, here cust instead of goods.
        QCOMPARE(TFrmBatchEdit::CaptionOf(QStringLiteral("cust")), QStringLiteral("往来单位资料批量修改分类"));
    }

    // ---- rights: the list's goods commands are the main window's ----

    void rightsFollowTheMainWindow()
    {
        addGoods(QStringLiteral("G1"), QStringLiteral("甲"));
        // The main window's DelGoods is disabled before the list opens, and the list's DelGoods
        // comes up disabled too.
        TFrmMain main;
        main.findAction(QStringLiteral("DelGoods"))->setEnabled(false);
        TFrmSetGoods* list = openList();
        QAction* del = child<QAction>(list, "DelGoods");
        QVERIFY(!del->isEnabled());
        // Even a direct call neither deletes nor asks anything.
        list->DelGoodsExecute(); // the command itself does nothing either
        QCOMPARE(goodsCount(), 1);
        QVERIFY(m_p->messages.isEmpty());
        // An enabled command runs through the main window's action.
        QVERIFY(child<QAction>(list, "EditGoods")->isEnabled());
        QPointer<QDialog> before = WindowHost::lastOpened();
        // Triggered through the list, the action opens the editor in edit mode on the current row.
        child<QAction>(list, "EditGoods")->trigger();
        auto* w = qobject_cast<TFrmAddGoods*>(WindowHost::lastOpened());
        QVERIFY(w && w != before);
        QCOMPARE(w->mode(), TFrmAddGoods::Mode::Edit);
        // main is a local that is destroyed when this function returns, so the dialogs opened
        // through its actions are closed first.
        closeAll();
    }

    // ---- the editor for other windows ----

    void goodsEditorHook()
    {
        // Set when RegisterGoodsCommands runs, so other windows can open the goods editor.
        QVERIFY(Pickers::GoodsEditor);
        QStringList saved;
        QPointer<QDialog> before = WindowHost::lastOpened();
        // The callback receives the code of each goods saved in that editor.
        Pickers::GoodsEditor(nullptr, [&](const QString& code) { saved << code; });
        auto* w = qobject_cast<TFrmAddGoods*>(WindowHost::lastOpened());
        QVERIFY(w && w != before);
        QCOMPARE(w->mode(), TFrmAddGoods::Mode::Add);
        fill(w, QStringLiteral(" H1 "), QStringLiteral("甲"));
        child<QPushButton>(w, "Save")->click();
        // The padded code arrives as H1, so the code is trimmed before it is saved and reported.
        QCOMPARE(saved, QStringList { "H1" });
    }
};

// Creates the QApplication and runs the private slots in the order declared, with init and cleanup
// around each test.
QTEST_MAIN(TestGoodsWindow)
#include "tst_goods_window.moc"
