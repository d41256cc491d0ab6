/*
 * Tests the category tree window by running registered commands against a fresh test database for
 * each test. Each test seeds rows into tTree for one tree type, opens the window, triggers its
 * named actions, and compares both the stored rows and the captions the tree shows. A polling
 * timer answers the modal name box from a queue, and ScriptedPrompter answers message boxes.
 * initTestCase must run before any command, and cleanup fails a test that leaves a queued answer
 * unused or raises an unplanned prompt.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "masterdata/ui/CategoryBrowse.h"
#include "masterdata/ui/TFrmTree.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <optional>

// Registers the tree commands; initTestCase calls it once, before open() looks any command up.
void RegisterTreeTypeCommands();

namespace {
// Inserts one row per code, named "类" plus the code, so code "01" is stored as 类01 and shows in
// the tree as "01-类01".
void addRows(const Database& db, const QString& kind, const QStringList& codes)
{
    for (const QString& code : codes)
        ExecSql(db, QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, ?)"),
            { code, QStringLiteral("类") + code, kind });
}

// code → name of one tree, from the table.
QMap<QString, QString> stored(const Database& db, const QString& kind)
{
    QMap<QString, QString> out;
    // Only rows of the given type are read; QMap keeps keys sorted, so keys() comes back in code
    // order, as deleteNodes compares it.
    QSqlQuery q = OpenSql(db, QStringLiteral("select code, \"name\" from tTree where \"type\" = ?"), { kind });
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

// Every caption below the root, depth first, indented by level.
QStringList shape(const QTreeWidget* tree)
{
    QStringList out;
    // std::function lets the lambda call itself. Each level adds two spaces: the root is "货品分类", a
    // child is "  01-五金", a grandchild is "    0101-…".
    const std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        out << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// An empty code means the root, the first top-level item. Any other code is found by its caption
// prefix anywhere in the tree, and the whole run aborts if it is absent.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& code)
{
    QTreeWidgetItem* root = tree->topLevelItem(0);
    if (code.isEmpty())
        return root;
    // Matching code plus "-" keeps "01" from also matching "0101-…" or "011-…".
    const auto found = tree->findItems(code + u'-', Qt::MatchStartsWith | Qt::MatchRecursive);
    if (found.isEmpty())
        qFatal("no node %s", qPrintable(code));
    return found.first();
}
} // namespace

// Each test gets its own database and prompter from init, and cleanup checks that every scripted
// answer was used. The name-box queue and counters are shared with the timer slot set up in
// initTestCase.
class TestTreeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Scripted answers and a record of the message boxes the window raises; cleanup requires none
    // unexpected and none left over.
    std::unique_ptr<ScriptedPrompter> m_p;
    // Answers for the name box, in order: a text to confirm, or nullopt to cancel.
    QQueue<std::optional<QString>> m_names;
    // Counts name boxes the timer has answered, so tests can check whether the window asked for a
    // name at all.
    int m_namesAsked = 0;
    // Name boxes that came up with nothing queued; they are rejected at once and reported in
    // cleanup.
    QStringList m_unexpectedNames;
    // Runs for the whole test run, not per test.
    QTimer m_nameTimer;

    void answerName(const std::optional<QString>& answer) { m_names.enqueue(answer); }

    // Remembers the last opened window first, so a command that opens nothing new is caught
    // instead of returning an older window. Aborts if the command is unknown or opens no TFrmTree.
    TFrmTree* open(const QString& command)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(command, nullptr))
            qFatal("no command %s", qPrintable(command));
        auto* w = qobject_cast<TFrmTree*>(WindowHost::lastOpened());
        if (!w || w == before)
            qFatal("%s opened no tree window", qPrintable(command));
        return w;
    }

    static QTreeWidget* treeOf(TFrmTree* w) { return child<QTreeWidget>(w, "TreeView1"); }

    // Triggers the QAction directly, so the handler runs before this returns, including any name
    // box or message it raises.
    static void run(TFrmTree* w, const char* action) { child<QAction>(w, action)->trigger(); }

    // An empty code selects the root.
    static void select(TFrmTree* w, const QString& code) { treeOf(w)->setCurrentItem(node(treeOf(w), code)); }

private slots:
    // The tests rely on a command returning while its window stays open, so they can drive it
    // afterwards.
    void initTestCase()
    {
        RegisterTreeTypeCommands();
        WindowHost::setNonBlocking(true);
        // The name box is modal: answer it from the queue once it is up.
        m_nameTimer.setInterval(5);
        connect(&m_nameTimer, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Any other modal window, or none, is ignored, so the timer can poll all the time.
            if (!d || d->objectName() != QLatin1String("InputText"))
                return;
            ++m_namesAsked;
            // Every name box, rename included, must carry this title and start with an empty edit.
            QCOMPARE(d->windowTitle(), QStringLiteral("节点名称"));
            auto* edit = child<QLineEdit>(d, "Edit");
            QCOMPARE(edit->text(), QString());
            // Rejecting the unplanned box ends its loop, so the test goes on and the fault shows
            // in cleanup.
            if (m_names.isEmpty()) {
                m_unexpectedNames << QStringLiteral("name asked with no answer");
                d->reject();
                return;
            }
            const std::optional<QString> answer = m_names.dequeue();
            // nullopt stands for a cancel, done through the Cancel button.
            if (!answer) {
                child<QPushButton>(d, "CancelButton")->click();
                return;
            }
            edit->setText(*answer);
            child<QPushButton>(d, "OKButton")->click();
        });
        m_nameTimer.start();
    }

    // Runs before each test. The session's database is pointed at the fresh TestDb, so windows
    // opened by commands read and write that database.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        Session::current().db = m_t->db();
        m_namesAsked = 0;
        m_names.clear();
        m_unexpectedNames.clear();
    }

    // The last window is deleted, and the session database cleared, before the TestDb is
    // destroyed.
    void cleanup()
    {
        if (QDialog* d = WindowHost::lastOpened())
            delete d;
        // Each message box was planned and each planned answer was used.
        QCOMPARE(m_p->unexpected, QStringList());
        QCOMPARE(m_p->pendingAnswers(), 0);
        QCOMPARE(m_unexpectedNames, QStringList());
        QCOMPARE(m_names.size(), 0);
        m_p.reset();
        Session::current().db = Database();
        m_t.reset();
    }

    // One row per tree type: the command that opens it, the tTree type it edits, and its title.
    void maintenanceWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("GoodsType") << "GoodsType"
                                   << "goods"
                                   << "货品分类";
        QTest::newRow("CustType") << "CustType"
                                  << "cust"
                                  << "往来单位分类";
    }
    void maintenanceWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        // The other tree's categories never show here.
        addRows(m_t->db(), kind == QLatin1String("goods") ? QStringLiteral("cust") : QStringLiteral("goods"), { "01" });
        TFrmTree* w = open(command);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->treeKind(), kind);
        // The root's caption is the window title; with no rows of this type the root is the only
        // line.
        QCOMPARE(shape(treeOf(w)), QStringList { title }); // an empty tree: the root alone
        QStringList captions;
        for (const char* a : { "AddNewItem", "AddSubItem", "EditItem", "DelItem", "TreeRefresh", "SelectTree" })
            captions << child<QAction>(w, a)->text();
        QCOMPARE(captions,
            QStringList(
                { "新增同级(&N)", "新增子级(&S)", "编    辑(&E)", "删    除(&D)", "刷    新(&R)", "选择(&C)" }));
        // In maintenance mode the select button is hidden; opened by the picker it shows.
        QVERIFY(!child<QPushButton>(w, "BtnSelect")->isVisible());

        // The first category under the root is 01, in this tree only.
        answerName(QStringLiteral("五金"));
        run(w, "AddSubItem");
        QCOMPARE(stored(m_t->db(), kind), (QMap<QString, QString> { { "01", "五金" } }));
        QCOMPARE(shape(treeOf(w)), QStringList({ title, "  01-五金" }));
        // Escape closes the window.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }

    void addAndRename()
    {
        // The children of 03 have gaps: 0302, 0303, 0305.
        addRows(m_t->db(), QStringLiteral("goods"), { "01", "03", "0302", "0303", "0305" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        // A sibling after gaps: the largest plus one.
        select(w, QStringLiteral("0302"));
        answerName(QStringLiteral("  电料 "));
        run(w, "AddNewItem");
        // A child of a leaf, and a name with a dash.
        select(w, QStringLiteral("01"));
        answerName(QStringLiteral("螺丝-M6"));
        run(w, "AddSubItem");
        // Renaming keeps the code 03. 5 seeded rows plus 2 added make the 7 checked below.
        select(w, QStringLiteral("03"));
        answerName(QStringLiteral("紧固件"));
        run(w, "EditItem");
        QCOMPARE(m_namesAsked, 3);
        QCOMPARE(m_p->messages.size(), 0);

        const auto rows = stored(m_t->db(), QStringLiteral("goods"));
        QCOMPARE(rows.value(QStringLiteral("0306")), QStringLiteral("电料"));
        QCOMPARE(rows.value(QStringLiteral("0101")), QStringLiteral("螺丝-M6"));
        QCOMPARE(rows.value(QStringLiteral("03")), QStringLiteral("紧固件"));
        QCOMPARE(rows.size(), 7);
        const QStringList expected { "货品分类", "  01-类01", "    0101-螺丝-M6", "  03-紧固件", "    0302-类0302",
            "    0303-类0303", "    0305-类0305", "    0306-电料" };
        QCOMPARE(shape(treeOf(w)), expected);
        run(w, "TreeRefresh"); // what the table holds is what was shown
        QCOMPARE(shape(treeOf(w)), expected);
    }

    void emptyOrCancelledName_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("add sibling, empty") << "AddNewItem" << false;
        QTest::newRow("add child, empty") << "AddSubItem" << false;
        QTest::newRow("rename, empty") << "EditItem" << false;
        QTest::newRow("add sibling, cancelled") << "AddNewItem" << true;
        QTest::newRow("add child, cancelled") << "AddSubItem" << true;
        QTest::newRow("rename, cancelled") << "EditItem" << true;
    }
    // An empty name raises a 提示 message and a cancel raises none. Either way the name is asked
    // once, and the table and tree stay as seeded.
    void emptyOrCancelledName()
    {
        QFETCH(QString, action);
        QFETCH(bool, cancel);
        addRows(m_t->db(), QStringLiteral("goods"), { "01" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        select(w, QStringLiteral("01"));
        answerName(cancel ? std::nullopt : std::optional<QString>(QString()));
        // Action names are ASCII, so the Latin-1 bytes match the object names.
        run(w, action.toLatin1().constData());
        QCOMPARE(m_namesAsked, 1);
        QCOMPARE(m_p->texts(), cancel ? QStringList() : QStringList { "请输入节点名称!" });
        if (!cancel)
            QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(stored(m_t->db(), QStringLiteral("goods")), (QMap<QString, QString> { { "01", "类01" } }));
        QCOMPARE(shape(treeOf(w)), QStringList({ "货品分类", "  01-类01" }));
    }

    // The root is refused before a name is asked.
    void rootRefusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("add sibling") << "AddNewItem"
                                     << "此节点不允许增加同级，请增加子级！";
        QTest::newRow("rename") << "EditItem"
                                << "总类不允许编辑！";
        QTest::newRow("delete") << "DelItem"
                                << "总类不允许删除！";
    }
    // With the root selected, each action shows its message and asks no name. The 2 rows stay, and
    // the tree still has 3 lines: root, 01, 0101.
    void rootRefusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        addRows(m_t->db(), QStringLiteral("goods"), { "01", "0101" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        select(w, QString());
        run(w, action.toLatin1().constData());
        QCOMPARE(m_namesAsked, 0);
        QCOMPARE(m_p->texts(), QStringList { message });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(stored(m_t->db(), QStringLiteral("goods")).size(), 2);
        QCOMPARE(shape(treeOf(w)).size(), 3);
    }

    void fullLevelRefused()
    {
        // 0199 exists, so the largest-plus-one rule would need 100, which no longer fits two
        // digits. The free codes 0102 to 0198 are not used.
        addRows(m_t->db(), QStringLiteral("goods"), { "01", "0101", "0199" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        select(w, QStringLiteral("01"));
        // cleanup requires this answer to be used, so the name is asked before the code is found
        // to be full.
        answerName(QStringLiteral("再一个"));
        run(w, "AddSubItem");
        QCOMPARE(m_p->texts(), QStringList { "此级分类的编号已用到99，不能再增加！" });
        QCOMPARE(stored(m_t->db(), QStringLiteral("goods")).size(), 3);
        QCOMPARE(node(treeOf(w), QStringLiteral("01"))->childCount(), 2);
    }

    void deleteNodes_data()
    {
        QTest::addColumn<QString>("code");
        // One scripted answer per question. A No to the first question means the second is never
        // asked.
        QTest::addColumn<QList<int>>("answers"); // 1 Yes, 0 No, in the order asked
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("left");
        const QString first = QStringLiteral("是否删除该节点?");
        const QString second = QStringLiteral("该节点存在子节点，是否全部删除?");
        // Deleting 03 removes every code beginning with 03, including the odd-length 031, and
        // leaves 01 and 04.
        QTest::newRow("subtree, both answered yes")
            << "03" << QList<int> { 1, 1 } << QStringList { first, second } << QStringList { "01", "04" };
        // Declining to delete the children keeps 03 as well.
        QTest::newRow("subtree, second declined") << "03" << QList<int> { 1, 0 } << QStringList { first, second }
                                                  << QStringList { "01", "03", "0301", "030101", "031", "04" };
        QTest::newRow("declined") << "03" << QList<int> { 0 } << QStringList { first }
                                  << QStringList { "01", "03", "0301", "030101", "031", "04" };
        // A leaf raises only the first question.
        QTest::newRow("leaf") << "04" << QList<int> { 1 } << QStringList { first }
                              << QStringList { "01", "03", "0301", "030101", "031" };
    }
    void deleteNodes()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, left);
        addRows(m_t->db(), QStringLiteral("goods"), { "01", "03", "0301", "030101", "031", "04" });
        // The same codes in the cust tree must survive a goods delete.
        addRows(m_t->db(), QStringLiteral("cust"), { "03", "0301" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        select(w, code);
        for (int a : answers)
            m_p->answer(a ? QMessageBox::Yes : QMessageBox::No);
        run(w, "DelItem");
        QCOMPARE(m_p->texts(), questions);
        QCOMPARE(m_p->messages.first().icon, Prompter::Icon::Warning);
        QCOMPARE(stored(m_t->db(), QStringLiteral("goods")).keys(), left);
        QCOMPARE(stored(m_t->db(), QStringLiteral("cust")).size(), 2); // the other tree is untouched
        const bool gone = !left.contains(code);
        // The tree node is gone exactly when its row was deleted.
        QCOMPARE(treeOf(w)->findItems(code + u'-', Qt::MatchStartsWith | Qt::MatchRecursive).isEmpty(), gone);
    }

    void oddCodesNotShown()
    {
        // Of these codes only 01 and 0101 are shown; 011, 012 and 1 appear nowhere in the tree.
        addRows(m_t->db(), QStringLiteral("goods"), { "01", "011", "0101", "012", "1" });
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        const QStringList expected { "货品分类", "  01-类01", "    0101-类0101" };
        QCOMPARE(shape(treeOf(w)), expected);
        QVERIFY(treeOf(w)->topLevelItem(0)->isExpanded());
        // The root starts expanded and its children start collapsed.
        QVERIFY(!node(treeOf(w), QStringLiteral("01"))->isExpanded()); // the root opens one level only
        // A row added behind the window's back shows after a refresh only if its code would be
        // shown; 013 is not.
        addRows(m_t->db(), QStringLiteral("goods"), { "013" });
        run(w, "TreeRefresh");
        QCOMPARE(shape(treeOf(w)), expected);
    }

    void pickReturnsCodeAndName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pickedCode");
        QTest::addColumn<QString>("pickedName");
        QTest::newRow("category") << "0101"
                                  << "0101"
                                  << "螺丝-M6";
        // Picking the root hands back an empty code and an empty name.
        QTest::newRow("root: no category") << ""
                                           << ""
                                           << "";
    }
    // The picker opens the tree in pick mode for the named caller. A double click on a node passes
    // its code and full stored name to the callback, then the window closes.
    void pickReturnsCodeAndName()
    {
        QFETCH(QString, code);
        QFETCH(QString, pickedCode);
        QFETCH(QString, pickedName);
        addRows(m_t->db(), QStringLiteral("goods"), { "01" });
        ExecSql(m_t->db(),
            QStringLiteral("insert into tTree (code, \"name\", \"type\") values ('0101', '螺丝-M6', 'goods')"));
        QVERIFY(Pickers::CategoryPicker);
        QStringList got;
        Pickers::CategoryPicker(nullptr, QStringLiteral("FrmAddGoods"), QStringLiteral("goods"),
            [&got](const QString& c, const QString& n) { got << c << n; });
        // QPointer becomes null if the window is deleted when it closes after the pick.
        QPointer<TFrmTree> w = qobject_cast<TFrmTree*>(WindowHost::lastOpened());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("货品分类"));
        QCOMPARE(w->callerName(), QStringLiteral("FrmAddGoods"));
        QVERIFY(child<QPushButton>(w, "BtnSelect")->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidget* tree = treeOf(w);
        // 0101 sits under the collapsed 01 and must be visible for its rectangle to be clicked.
        tree->expandAll();
        QTreeWidgetItem* item = node(tree, code);
        tree->setCurrentItem(item);
        // A double click picks.
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        // The picked name keeps its dash ("螺丝-M6"), unlike the browse name tested in browseFilter.
        QCOMPARE(got, QStringList({ pickedCode, pickedName }));
        // Closing may happen later in the event loop, so this retries until it does.
        QTRY_VERIFY(w.isNull() || !w->isVisible());
    }

    void maintenanceDoesNotPick()
    {
        addRows(m_t->db(), QStringLiteral("cust"), { "01" });
        TFrmTree* w = open(QStringLiteral("CustType"));
        QTreeWidget* tree = treeOf(w);
        QTreeWidgetItem* item = node(tree, QStringLiteral("01"));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        tree->setCurrentItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        run(w, "SelectTree");
        QVERIFY(w->isVisible());
        // Neither the double click nor the SelectTree action closes or accepts the window in
        // maintenance mode; result stays 0.
        QCOMPARE(w->result(), 0);
    }

    // Browse trees of the lists: the root clears the category filter, a node filters by its code.
    void browseFilter()
    {
        addRows(m_t->db(), QStringLiteral("goods"), { "03" });
        ExecSql(m_t->db(),
            QStringLiteral("insert into tTree (code, \"name\", \"type\") values ('0302', '螺丝-M6', 'goods')"));
        TFrmTree* w = open(QStringLiteral("GoodsType"));
        QTreeWidget* tree = treeOf(w);
        // The root stands for all categories and adds no condition.
        const CategoryBrowse all = CategoryBrowse::of(tree->topLevelItem(0));
        QVERIFY(all.isAll());
        QCOMPARE(all.sqlCondition(), QString());
        const CategoryBrowse one = CategoryBrowse::of(node(tree, QStringLiteral("0302")));
        QCOMPARE(one.code, QStringLiteral("0302"));
        // The caption is "0302-螺丝-M6", so taking the text after the last dash gives "M6".
        QCOMPARE(one.name, QStringLiteral("M6")); // browse trees take the text after the last "-"
        QCOMPARE(one.sqlCondition(), QStringLiteral(" and typecode like ?"));
        // The LIKE value "0302%" matches 0302 and 030201 but not 03 or 04, hence the count of 2
        // below.
        QCOMPARE(one.likeValue(), QStringLiteral("0302%"));
        // The condition finds the category and everything below it.
        for (const auto& [code, goods] :
            { std::pair { "03", "g1" }, { "0302", "g2" }, { "030201", "g3" }, { "04", "g4" } })
            ExecSql(m_t->db(), QStringLiteral("insert into tGoods (goodscode, goodsname, typecode) values (?, ?, ?)"),
                { QString::fromLatin1(goods), QString::fromLatin1(goods), QString::fromLatin1(code) });
        // "where 1 = 1" lets a condition that starts with " and" be appended as it is.
        QCOMPARE(ScalarSql(m_t->db(), QStringLiteral("select count(*) from tGoods where 1 = 1") + one.sqlCondition(),
                     { one.likeValue() })
                     .toInt(),
            2);
    }
};

// Builds the application object and runs every private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(TestTreeWindow)
#include "tst_tree_window.moc"
