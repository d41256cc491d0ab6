/*
 * Exercises the main window TFrmMain: its action table and captions, menus and tool bar, rights
 * taken from tAuthority and tUser, the navigation window, exit confirmation, the shared date-range
 * menu, the start-up company command and the help and about items. Fixture builds a TestDb with a
 * small rights catalogue and the users clerk and boss and points Session::current at it, resetting
 * the session when destroyed. FakeCommand registers a counting handler for a command name in
 * CommandRegistry, so tests see whether an action or navigation button really ran its command.
 * initTestCase routes file, mailto and https URLs to openUrl, which only records them in m_urls,
 * so help items can be checked without opening anything.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FindAction.h"
#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmNav.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A database with a small rights catalogue and two users, and the session pointing at it.
struct Fixture {
    TestDb t;
    std::unique_ptr<IniFile> ini;

    // kindSeen only sets the dialect the session reports; the connection itself is always the
    // TestDb one.
    explicit Fixture(const QString& user, DbKind kindSeen = TestDb::requestedKind())
    {
        const Database& db = t.db();
        // The table is emptied, so only the five rows below make up the catalogue.
        ExecSql(db, QStringLiteral("delete from tAuthority"));
        const QString right = QStringLiteral("insert into tAuthority (code, \"name\", authority) values (?, ?, ?)");
        // A row with an empty authority names no command.
        ExecSql(db, right, { "01", "业务单据", "" });
        ExecSql(db, right, { "0101", "采购入库", "AddStockBill" });
        ExecSql(db, right, { "0102", "销售出库", "AddSaleBill" });
        ExecSql(db, right, { "0103", "查看金额", "ShowMoney" });
        ExecSql(db, right, { "0104", "库存报表", "RDepot" });
        const QString usr = QStringLiteral("insert into tUser (username, authority) values (?, ?)");
        // A user's authority is a '|'-joined list of command names; clerk lacks AddSaleBill and
        // ShowMoney, boss has all four.
        ExecSql(db, usr, { "clerk", "|AddStockBill|RDepot" });
        ExecSql(db, usr, { "boss", "|AddStockBill|AddSaleBill|ShowMoney|RDepot" });
        ExecSql(db, QStringLiteral("delete from tSoftInfo"));
        // tSoftInfo gives the name and version the window title and about box are built from.
        ExecSql(db, QStringLiteral("insert into tSoftInfo (softname, version, dbversion, bigunit) values (?, ?, ?, ?)"),
            { "好帮手进销存", "V2.1", "2.1.0", 1 });

        ini = std::make_unique<IniFile>(QDir(t.programFolder()).filePath("Config.ini"));
        // ShowCompany 0, so by default the start-up company command does not run.
        ini->writeInteger("Config", "ShowCompany", 0);
        Session& s = Session::current();
        // The dialect seen by the window may be set apart from the connection (the SQL used is common).
        s.db = Database(db.connectionName(), kindSeen);
        // The session keeps a raw pointer to ini, so the Fixture must be declared before, and
        // outlive, any window in a test.
        s.config = ini.get();
        s.programFolder = t.programFolder();
        s.userName = user;
        // Starts false, so tests can see whether showAfterLogin turns it on.
        s.showMoney = false;
    }
    // Restores a default Session, so user, config and database do not carry over to the next test.
    ~Fixture() { Session::current() = Session(); }
};

// A stand-in for a command's window that counts its runs; the command does nothing again afterwards.
struct FakeCommand {
    QString name;
    int runs = 0;
    QWidget* lastMain = nullptr;
    explicit FakeCommand(const QString& commandName)
        : name(commandName)
    {
        // The handler captures this, so the FakeCommand must outlive every run of the command; the
        // main window passed in is kept for checks.
        CommandRegistry::add(name, [this](QWidget* main) {
            ++runs;
            lastMain = main;
        });
    }
    ~FakeCommand() { CommandRegistry::add(name, {}); }
};

// Lists a menu by object names, with "-" for each separator, in the same form as the expected
// layouts.
QStringList itemsOf(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

public slots:
    // Named as a string in setUrlHandler, so it must stay a slot with this signature.
    void openUrl(const QUrl& url) { m_urls << url; }

private:
    QList<QUrl> m_urls;

private slots:
    void initTestCase()
    {
        // Set once for the whole run; aboutBox reads the opened window through
        // WindowHost::lastOpened right after trigger returns.
        WindowHost::setNonBlocking(true);
        QDesktopServices::setUrlHandler("file", this, "openUrl");
        QDesktopServices::setUrlHandler("mailto", this, "openUrl");
        QDesktopServices::setUrlHandler("https", this, "openUrl");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("mailto");
        QDesktopServices::unsetUrlHandler("https");
    }
    // Cleared before each test, so URL counts start at zero.
    void init() { m_urls.clear(); }

    void everyCommandIsOneAction()
    {
        Fixture f("boss");
        TFrmMain w;
        const QList<QAction*>& list = w.actionList();
        // Every command of the system; see the action table of the main window.
        QCOMPARE(list.size(), 129);
        // The static name list has exactly one entry per action.
        QCOMPARE(TFrmMain::ActionNames().size(), list.size());
        QSet<QString> names;
        for (QAction* a : list) {
            QVERIFY(!a->objectName().isEmpty());
            // Names go into the set lower-cased, so two names differing only in case count as
            // duplicates, matching FindAction's case-blind lookup.
            names.insert(a->objectName().toLower());
            // Commands start enabled; only a hidden menu item's command is not.
            QVERIFY2(a->isEnabled() || !a->isVisible(), qPrintable(a->objectName()));
        }
        QCOMPARE(names.size(), list.size());
        // instance() points at the window just built.
        QCOMPARE(TFrmMain::instance(), &w);
    }

    // Rights match by substring, so no command name may lie inside another.
    void noCommandNameInsideAnother()
    {
        const QStringList names = TFrmMain::ActionNames();
        // Every ordered pair is compared; a name is skipped only against an equal one, and exact
        // duplicates are caught by everyCommandIsOneAction instead.
        for (const QString& a : names)
            for (const QString& b : names)
                QVERIFY2(a == b || !b.contains(a), qPrintable(a + " in " + b));
    }

    // Edit and delete bill commands use their own object name as text, EditStockBack has no text,
    // and ShowMoney is a right flag whose text is its name.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("new bill") << "AddStockBill"
                                  << "新增采购入库单";
        QTest::newRow("new order") << "AddSaleOrder"
                                   << "新增销售订货单";
        QTest::newRow("split") << "AddSplitBill"
                               << "新增生产拆分单";
        QTest::newRow("edit bill: own name") << "EditStockBill"
                                             << "EditStockBill";
        QTest::newRow("delete bill: own name") << "DelProductBill"
                                               << "DelProductBill";
        QTest::newRow("EditStockBack: none") << "EditStockBack"
                                             << "";
        QTest::newRow("audit") << "CheckBillDepot"
                               << "审核";
        QTest::newRow("un-audit") << "UnCheckProduct"
                                  << "反审";
        QTest::newRow("goods add") << "AddGoods"
                                   << "新增(&A)";
        QTest::newRow("account delete") << "DelAccount"
                                        << "删除(&D)";
        QTest::newRow("cost edit") << "EditCost"
                                   << "修改(&E)";
        QTest::newRow("zone") << "SetZone"
                              << "地区分类管理";
        QTest::newRow("receipt edit: own name") << "EditSKBill"
                                                << "EditSKBill";
        QTest::newRow("invoice") << "AddInvoiceKP"
                                 << "新增开票单";
        QTest::newRow("balances") << "RCustCashCountSK"
                                  << "往来单位应收款";
        QTest::newRow("goods movement") << "actRGoods"
                                        << "商品变动情况";
        QTest::newRow("bill browser") << "AllBill"
                                      << "单据查询";
        QTest::newRow("opening import") << "ExcelToDBStart"
                                        << "货品期初导入";
        QTest::newRow("compact") << "CompactDB"
                                 << "压缩修复数据库";
        QTest::newRow("repair") << "SCheckDepot"
                                << "库存修复";
        QTest::newRow("money flag") << "ShowMoney"
                                    << "ShowMoney";
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Fixture f("boss");
        TFrmMain w;
        QAction* a = w.findAction(name);
        QVERIFY(a);
        QCOMPARE(a->text(), caption);
    }

    void findAndRunByName()
    {
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        FakeCommand cmd("AddStockBill");
        // FindAction ignores case and returns the same QAction as findAction.
        QCOMPARE(FindAction("addstockBILL"), w.findAction("AddStockBill"));
        QVERIFY(FindAction("AddStockBill"));
        QCOMPARE(FindAction("NoSuchCommand"), nullptr);
        // Neither an unknown nor an empty name finds an action.
        QCOMPARE(FindAction(""), nullptr);
        // RunAction also ignores case, reports success and passes the main window to the
        // registered command.
        QVERIFY(RunAction("ADDSTOCKBILL"));
        QCOMPARE(cmd.runs, 1);
        QCOMPARE(cmd.lastMain, &w);
        // Once disabled, RunAction returns false and trigger, which Qt ignores on a disabled
        // action, leaves runs at 1.
        w.findAction("AddStockBill")->setEnabled(false);
        QVERIFY(!RunAction("AddStockBill"));
        w.findAction("AddStockBill")->trigger();
        QCOMPARE(cmd.runs, 1);
        QVERIFY(!RunAction("NoSuchCommand"));
    }

    void menusInOrder()
    {
        Fixture f("boss");
        TFrmMain w;
        // For each top menu, its title and its item object names in order, with "-" for
        // separators.
        const QList<QPair<QString, QStringList>> expected = {
            { "系统设置",
                { "SetUser", "ChangePassword", "-", "SetOption", "SetBillType", "DesignBill", "-", "ExcelToDBGoods",
                    "ExcelToDBStart", "ExcelToDBCust", "-", "CompactDB", "ClearData", "Backup", "Restore", "-",
                    "Exit" } },
            { "基础资料",
                { "SetDepartment", "SetDepot", "SetEmployee", "SetUnits", "SetCashType", "SetAccount", "SetIncome",
                    "SetExpend", "SetZone", "-", "SetGoods", "GoodsType", "SetCust", "CustType", "-", "SetCompany" } },
            { "业务单据",
                { "AddStockOrder", "AddStockBill", "AddStockBack", "-", "AddSaleOrder", "AddSaleBill", "AddSaleBack",
                    "-", "AddLingliao", "AddTuiliao", "-", "AddInBill", "AddOutBill", "AddPandian", "AddDiaobo", "-",
                    "AddProductBill", "AddSplitBill", "-", "ChangeDepotPrice" } },
            { "报表中心",
                { "ROrderBillStock", "RBillStock", "RSupGoodCount", "RUserStore", "ROrderBillSale", "RBillSale",
                    "RCustGoodCount", "RUserSale", "RBillLingliao", "RProduct" } },
            { "库存报表", { "RDepot", "RWarn", "RGoodStart", "actRGoods" } },
            { "财务管理",
                { "AddSKBill", "AddFKBill", "RCost", "-", "AddInvoiceSP", "AddInvoiceKP", "-", "SetOtherCash" } },
            { "财务报表",
                { "RInvoice", "RCustInvoiceCountSP", "RCustInvoiceCountKP", "-", "RCash", "RCustCashCountFK",
                    "RCustCashCountSK", "RAccount" } },
            { "帮助文件", { "HelpFile", "Manual", "-", "MailAuthor", "WebSite", "-", "About" } },
        };
        const QList<QAction*> top = w.menuBar()->actions();
        QCOMPARE(top.size(), expected.size());
        for (int i = 0; i < top.size(); ++i) {
            QCOMPARE(top.at(i)->text(), expected.at(i).first);
            // The layout is compared from the menu bar's actions, so order and separators matter.
            QCOMPARE(itemsOf(top.at(i)->menu()), expected.at(i).second);
        }
        // The system and help menus are found by object name for their texts.
        auto* system = w.menuBar()->findChild<QMenu*>("MenuSystem");
        QCOMPARE(system->actions().last()->text(), QStringLiteral("退出"));
        auto* help = w.menuBar()->findChild<QMenu*>("MenuHelp");
        QStringList helpTexts;
        for (QAction* a : help->actions())
            if (!a->isSeparator())
                helpTexts << a->text();
        QCOMPARE(helpTexts, QStringList({ "帮助文件", "操作手册", "给作者写信", "访问我们的网站", "关于我们" }));
        // AddSplitBill stays in the menu list but is hidden.
        QVERIFY(!w.findAction("AddSplitBill")->isVisible());
        QVERIFY(w.findAction("AddStockBill")->isVisible());

        // The tool bar is compared by texts, not object names.
        QStringList tools;
        for (QAction* a : w.findChild<QToolBar*>("ToolBar1")->actions())
            tools << a->text();
        QCOMPARE(
            tools, QStringList({ "单据查询", "往来单位", "货品管理", "帮助", "库存报表", "账户报表", "显示导航" }));
    }

    void rightsFollowTheUser()
    {
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        FakeCommand cmd("AddSaleBill");
        // Rights are applied by showAfterLogin, not by the constructor.
        w.showAfterLogin();
        // No prompt may appear; any texts shown become the failure message.
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join('\n')));

        QAction* sale = w.findAction("AddSaleBill");
        // AddSaleBill is in the catalogue but not in clerk's list, so it is disabled yet still in
        // the menu.
        QVERIFY(!sale->isEnabled());
        QVERIFY(w.findChild<QMenu*>("MenuBill")->actions().contains(sale));
        TFrmNav* nav = w.navigation();
        QVERIFY(nav);
        // The navigation button for the same command is disabled too.
        auto* saleButton = nav->findChild<QWidget*>("PageSale")->findChild<QToolButton*>("NavAddSaleBill");
        QVERIFY(saleButton);
        QVERIFY(!saleButton->isEnabled());
        // Neither RunAction nor a click on the disabled button reaches the command.
        QVERIFY(!RunAction("AddSaleBill"));
        saleButton->click();
        QCOMPARE(cmd.runs, 0);

        QVERIFY(w.findAction("AddStockBill")->isEnabled());
        QVERIFY(nav->findChild<QWidget*>("PagePurchase")->findChild<QToolButton*>("NavAddStockBill")->isEnabled());
        QVERIFY(w.findAction("RDepot")->isEnabled());
        // Commands the catalogue does not name stay open.
        QVERIFY(w.findAction("SetGoods")->isEnabled());
        QVERIFY(w.findAction("AddSaleOrder")->isEnabled());
        // ShowMoney is catalogued but not granted, so it is disabled and the session's showMoney
        // stays false.
        QVERIFY(!w.findAction("ShowMoney")->isEnabled());
        QCOMPARE(Session::current().showMoney, false);

        // Status panel 0 shows the current user, panel 1 has a fixed width of 200, panel 2 is
        // empty.
        QCOMPARE(w.findChild<QLabel*>("StatusPanel0")->text(), QStringLiteral("当前用户：clerk"));
        QVERIFY(!w.findChild<QLabel*>("StatusPanel1")->text().isEmpty());
        QCOMPARE(w.findChild<QLabel*>("StatusPanel1")->width(), 200);
        QVERIFY(w.findChild<QLabel*>("StatusPanel2")->text().isEmpty());
        QVERIFY(!w.findChild<QLabel*>("StatusPanel3")->text().isEmpty());
    }

    void showAfterLoginSetsTheStage()
    {
        Fixture f("boss");
        ScriptedPrompter prompter;
        const Database& db = f.t.db();
        // Four bill fields are seeded hidden (show 0); the test expects showAfterLogin to switch
        // all four to 1.
        ExecSql(db, QStringLiteral("delete from tFieldShow where tablename = 'bill'"));
        for (const char* n : { "大单位", "转换率", "大数量", "小数量" })
            ExecSql(db,
                QStringLiteral("insert into tFieldShow (tablename, field, \"name\", show) values ('bill', ?, ?, 0)"),
                { QString::fromUtf8(n), QString::fromUtf8(n) });
        TFrmMain w;
        w.showAfterLogin();
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join('\n')));
        // boss holds ShowMoney, so showAfterLogin turns the session flag on.
        QCOMPARE(Session::current().showMoney, true);
        QVERIFY(w.findAction("AddSaleBill")->isEnabled());
        // The title is the soft name followed at once by the version from tSoftInfo, and the
        // application name becomes the soft name.
        QCOMPARE(w.windowTitle(), QStringLiteral("好帮手进销存V2.1"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("好帮手进销存"));
        QCOMPARE(ScalarSql(db, "select count(*) from tFieldShow where tablename = 'bill' and show = 1").toInt(), 4);
        // The file database keeps its maintenance items.
        QVERIFY(w.findAction("CompactDB")->isVisible());
        QVERIFY(w.navigation()->findChild<QToolButton*>("NavRestore"));
    }

    void serverDatabaseHidesFileMaintenance()
    {
        // Only the dialect seen by the window is PostgreSQL; the SQL still runs on the test
        // connection.
        Fixture f("boss", DbKind::PostgreSQL);
        ScriptedPrompter prompter;
        TFrmMain w;
        w.showAfterLogin();
        QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.texts().join('\n')));
        // CompactDB and Restore are hidden while Backup stays.
        QVERIFY(!w.findAction("CompactDB")->isVisible());
        QVERIFY(!w.findAction("Restore")->isVisible());
        QVERIFY(w.findAction("Backup")->isVisible());
        QWidget* system = w.navigation()->findChild<QWidget*>("PageSystem");
        // On the navigation page these buttons are not built at all, so findChild returns null.
        QVERIFY(!system->findChild<QToolButton*>("NavRestore"));
        QVERIFY(!system->findChild<QToolButton*>("NavCompactDB"));
        QVERIFY(system->findChild<QToolButton*>("NavBackup"));
        // The repair button's navigation text differs from the SCheckDepot action caption.
        QCOMPARE(system->findChild<QToolButton*>("NavSCheckDepot")->text(), QStringLiteral("库存修正"));
    }

    void navigationWindow()
    {
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        w.showAfterLogin();
        QMdiArea* mdi = w.mdiArea();
        // After login the MDI area holds one sub-window, the navigation, maximized.
        QCOMPARE(mdi->subWindowList().size(), 1);
        QMdiSubWindow* sub = mdi->subWindowList().first();
        QCOMPARE(sub->windowTitle(), QStringLiteral("导航"));
        QVERIFY(sub->isMaximized());
        TFrmNav* nav = w.navigation();
        // Page 0 is PagePurchase, out of 8 pages; BtnFinance switches to PageFinance.
        QCOMPARE(nav->currentPage(), 0);
        QCOMPARE(nav->pages()->currentWidget()->objectName(), QStringLiteral("PagePurchase"));
        QCOMPARE(nav->pages()->count(), 8);
        nav->findChild<QToolButton*>("BtnFinance")->click();
        QCOMPARE(nav->pages()->currentWidget()->objectName(), QStringLiteral("PageFinance"));

        // With the navigation still open, ToolShowNav restores and maximizes it instead of adding
        // a second sub-window.
        auto* show = w.findChild<QAction*>("ToolShowNav");
        sub->showMinimized();
        show->trigger();
        QCOMPARE(mdi->subWindowList().size(), 1);
        QVERIFY(sub->isMaximized());

        // The closed sub-window leaves the list only later, hence QTRY; navigation() then returns
        // null.
        sub->close();
        QTRY_COMPARE(mdi->subWindowList().size(), 0);
        QCOMPARE(w.navigation(), nullptr);
        // The next trigger builds a new navigation that starts again on page 0, though finance was
        // selected before.
        show->trigger();
        QCOMPARE(mdi->subWindowList().size(), 1);
        QCOMPARE(w.navigation()->currentPage(), 0);

        // A button of a page runs its command.
        FakeCommand cmd("RDepot");
        w.navigation()->findChild<QWidget*>("PageReport")->findChild<QToolButton*>("NavRDepot")->click();
        QCOMPARE(cmd.runs, 1);
    }

    // Three routes times two answers give six rows.
    void exitAsks_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("ok");
        for (const char* route : { "close box", "menu", "escape" }) {
            QTest::addRow("%s, OK", route) << route << true;
            QTest::addRow("%s, Cancel", route) << route << false;
        }
    }

    void exitAsks()
    {
        QFETCH(QString, route);
        QFETCH(bool, ok);
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        // Shown and active, so the Escape key reaches the window.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The answer is queued before the route runs, so the exit question gets it.
        prompter.answer(ok ? QMessageBox::Ok : QMessageBox::Cancel);
        if (route == "close box")
            w.close();
        else if (route == "menu")
            w.findChild<QAction*>("Exit")->trigger();
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        // Every route asks the same question exactly once; OK closes the window, Cancel keeps it
        // visible.
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.lastTitle(), QStringLiteral("提示"));
        QCOMPARE(prompter.lastText(), QStringLiteral("你确认退出此系统吗？"));
        QVERIFY(prompter.unexpected.isEmpty());
        QCOMPARE(w.isVisible(), !ok);
    }

    void dateMenuWritesIntoTheOwnersPickers()
    {
        Fixture f("clerk");
        TFrmMain w;
        DateRangeMenu* menu = w.dateMenu();
        // shared() returns the menu owned by the main window.
        QCOMPARE(DateRangeMenu::shared(), menu);
        QStringList entries;
        for (QAction* a : menu->actions())
            entries << a->text();
        // Seven entries in this order; DateEntry0 to DateEntry6 follow it, so entry 6 is the
        // previous month and entry 3 the last seven days.
        QCOMPARE(entries, QStringList({ "今天", "昨天", "前天", "最近7天", "最近30天", "本月", "上月" }));
        // Today is fixed, so the written dates do not depend on the clock.
        menu->setToday(QDate(2024, 1, 1));

        QWidget owner;
        auto* from = new QDateEdit(QDate(2000, 1, 1), &owner);
        auto* to = new QDateEdit(QDate(2000, 1, 1), &owner);
        auto* button = new QPushButton("Month View", &owner);
        // attach ties the button to the pickers the menu fills when the button opens it.
        DateRangeMenu::attach(button, from, to);
        QWidget other;
        auto* from2 = new QDateEdit(QDate(2000, 1, 1), &other);
        auto* to2 = new QDateEdit(QDate(2000, 1, 1), &other);

        // The click opens the menu for this owner; it is hidden again, and the trigger below still
        // writes to the owner set by the click.
        button->click();
        menu->hide();
        // Entry 6 sets from to the first and to to the last day of the month before the fixed
        // today, and the other widget's pickers stay unchanged.
        menu->findChild<QAction*>("DateEntry6")->trigger();
        QCOMPARE(from->date(), QDate(2023, 12, 1));
        QCOMPARE(to->date(), QDate(2023, 12, 31));
        QCOMPARE(from2->date(), QDate(2000, 1, 1));

        // Another owner takes the menu over; the first keeps what it has.
        w.popupDateMenu(from2, to2, QPoint(10, 10));
        menu->hide();
        // Entry 3 sets from2 to seven days before today and to2 to today.
        menu->findChild<QAction*>("DateEntry3")->trigger();
        QCOMPARE(from2->date(), QDate(2023, 12, 25));
        QCOMPARE(to2->date(), QDate(2024, 1, 1));
        QCOMPARE(from->date(), QDate(2023, 12, 1));

        // An owner closed meanwhile is left alone.
        delete from2;
        delete to2;
        // With the current owner deleted, entry 0 writes nothing, not even to the first owner's
        // pickers.
        menu->findChild<QAction*>("DateEntry0")->trigger();
        QCOMPARE(to->date(), QDate(2023, 12, 31));
    }

    void dateMenuWithoutMainWindow()
    {
        QWidget owner;
        auto* from = new QDateEdit(QDate(2000, 1, 1), &owner);
        auto* to = new QDateEdit(QDate(2000, 1, 1), &owner);
        auto* button = new QPushButton("Month View", &owner);
        DateRangeMenu::attach(button, from, to);
        // Without a main window there is no shared menu.
        QCOMPARE(DateRangeMenu::shared(), nullptr);
        button->click();
        // The click makes a menu named pmDate under the owner instead.
        auto* menu = owner.findChild<DateRangeMenu*>("pmDate");
        QVERIFY(menu);
        menu->hide();
        menu->findChild<QAction*>("DateEntry0")->trigger();
        // setToday was never called on this menu, so entry 0 uses the current date.
        QCOMPARE(from->date(), QDate::currentDate());
        QCOMPARE(to->date(), QDate::currentDate());
    }

    // Only "1" or an absent key shows the company dialog; "0" and "2" do not.
    void companyDialogAtStart_data()
    {
        QTest::addColumn<QString>("showCompany"); // empty: key absent
        QTest::addColumn<int>("runs");
        QTest::newRow("0: not shown") << "0" << 0;
        QTest::newRow("1: shown") << "1" << 1;
        QTest::newRow("absent: shown") << "" << 1;
        QTest::newRow("2: not shown") << "2" << 0;
    }

    void companyDialogAtStart()
    {
        QFETCH(QString, showCompany);
        QFETCH(int, runs);
        Fixture f("boss");
        ScriptedPrompter prompter;
        if (showCompany.isEmpty())
            f.ini->deleteKey("Config", "ShowCompany");
        else
            f.ini->writeString("Config", "ShowCompany", showCompany);
        TFrmMain w;
        // Registered after the window is built but before showAfterLogin starts the timer.
        FakeCommand cmd("ShowCompanyAtStart");
        w.showAfterLogin();
        // showAfterLogin starts the single-shot Timer2; the command runs, or not, when it fires.
        auto* timer = w.findChild<QTimer*>("Timer2");
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        // Up to three seconds for the timer to fire.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 3000);
        QCOMPARE(cmd.runs, runs);
        // A further short wait checks the command does not run a second time.
        QTest::qWait(50);
        QCOMPARE(cmd.runs, runs);
        if (runs)
            QCOMPARE(cmd.lastMain, &w);
    }

    void helpMenu()
    {
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        // Help.html is missing, so one prompt names it as not existing and no URL is opened.
        w.findChild<QAction*>("HelpFile")->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY(prompter.lastText().endsWith(QStringLiteral("不存在")));
        QVERIFY(prompter.lastText().contains(QStringLiteral("Help.html")));
        QVERIFY(m_urls.isEmpty());

        // The manual written into the program folder is opened as a local file URL without any
        // prompt.
        const QString manual = QDir(f.t.programFolder()).filePath(TFrmMain::ManualFileName());
        QFile file(manual);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
        file.close();
        w.findChild<QAction*>("Manual")->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(m_urls.size(), 1);
        QCOMPARE(m_urls.last(), QUrl::fromLocalFile(manual));

        // MailAuthor opens a mailto URL.
        w.findChild<QAction*>("MailAuthor")->trigger();
        QCOMPARE(m_urls.last().scheme(), QStringLiteral("mailto"));
        // WebSite reads Vendor/Web from the config when triggered and opens exactly that URL.
        f.ini->writeString("Vendor", "Web", "https://support.qozt.example/");
        w.findChild<QAction*>("WebSite")->trigger();
        QCOMPARE(m_urls.last(), QUrl("https://support.qozt.example/"));
        // The tool-bar button "帮助" is the help file item.
        w.findChild<QAction*>("ToolHelp")->trigger();
        // Help.html is still missing, so the tool-bar item raises a second prompt.
        QCOMPARE(prompter.messages.size(), 2);
    }

    void aboutBox()
    {
        Fixture f("clerk");
        ScriptedPrompter prompter;
        TFrmMain w;
        w.findChild<QAction*>("About")->trigger();
        // The about window is the last one opened through WindowHost.
        auto* about = qobject_cast<TFrmAbout*>(WindowHost::lastOpened());
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("关于我们"));
        // The name label joins soft name and version with a space; the version label shows
        // dbversion.
        QCOMPARE(about->findChild<QLabel*>("LabelName")->text(), QStringLiteral("好帮手进销存 V2.1"));
        QCOMPARE(about->findChild<QLabel*>("LabelDBVersion")->text(), QStringLiteral("数据库版本号 2.1.0"));
        QVERIFY(!about->findChild<QLabel*>("Image1")->pixmap().isNull());
        about->close();
        // Closing takes effect later; lastOpened then returns null.
        QTRY_COMPARE(WindowHost::lastOpened(), nullptr);
    }
};

// QTEST_MAIN creates the QApplication the windows and URL handlers need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
