/*
 * Builds the program's main window from two static tables. kActions becomes one QAction per
 * command, each wired to CommandRegistry::run under its own name (ShowMoney instead sets a session
 * flag), and menuDefs lays those actions, plus a few help and exit items, out into the menu bar.
 * The constructor creates the MDI area, the shared date menu, the actions, menus, tool bar, status
 * panels and timers in that order, because menus and tool bar look actions up by name. After
 * login, showAfterLogin applies the user's rights from Session::current(), loads options, fills
 * titles and status panels, opens the navigation window and starts the one-shot timer that may
 * show the company dialog. Configuration comes from the session or, failing that, from a
 * Config.ini in the program folder that the window creates and owns.
 */
#include "app/ui/TFrmMain.h"

#include "app/AppPaths.h"
#include "app/BillUnitColumns.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Rights.h"
#include "app/Session.h"
#include "app/TDMSoftinfo.h"
#include "app/ui/AppIcons.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmNav.h"
#include "app/ui/UrlOpener.h"
#include "app/ui/VendorInfo.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

using G = AppIcons::Group;

// One command row: name becomes the action's objectName and is the key passed to
// CommandRegistry::run and looked up in the rights map; group and glyph choose the generated icon
// tile, and caption is shown exactly as written.
struct ActionDef {
    const char* name;
    const char* caption;
    G group;
    const char* glyph;
};

// ActionList1. Edit and delete commands of documents carry their own names as captions.
const ActionDef kActions[] = {
    // Bills: new, edit, delete per bill kind.
    { "AddStockOrder", "新增采购订货单", G::Purchase, "订" },
    { "EditStockOrder", "EditStockOrder", G::Purchase, "改" },
    { "DelStockOrder", "DelStockOrder", G::Purchase, "删" },
    { "AddStockBill", "新增采购入库单", G::Purchase, "入" },
    { "EditStockBill", "EditStockBill", G::Purchase, "改" },
    { "DelStockBill", "DelStockBill", G::Purchase, "删" },
    { "AddStockBack", "新增采购退货单", G::Purchase, "退" },
    { "EditStockBack", "", G::Purchase, "改" },
    { "DelStockBack", "DelStockBack", G::Purchase, "删" },
    { "AddSaleOrder", "新增销售订货单", G::Sale, "订" },
    { "EditSaleOrder", "EditSaleOrder", G::Sale, "改" },
    { "DelSaleOrder", "DelSaleOrder", G::Sale, "删" },
    { "AddSaleBill", "新增销售出库单", G::Sale, "出" },
    { "EditSaleBill", "EditSaleBill", G::Sale, "改" },
    { "DelSaleBill", "DelSaleBill", G::Sale, "删" },
    { "AddSaleBack", "新增销售退货单", G::Sale, "退" },
    { "EditSaleBack", "EditSaleBack", G::Sale, "改" },
    { "DelSaleBack", "DelSaleBack", G::Sale, "删" },
    { "AddLingliao", "新增部门领料单", G::Production, "领" },
    { "EditLingliao", "EditLingliao", G::Production, "改" },
    { "DelLingliao", "DelLingliao", G::Production, "删" },
    { "AddTuiliao", "新增部门退料单", G::Production, "退" },
    { "EditTuiliao", "EditTuiliao", G::Production, "改" },
    { "DelTuiliao", "DelTuiliao", G::Production, "删" },
    { "AddInBill", "新增其他入库单", G::Warehouse, "入" },
    { "EditInBill", "EditInBill", G::Warehouse, "改" },
    { "DelInBill", "DelInBill", G::Warehouse, "删" },
    { "AddOutBill", "新增其他出库单", G::Warehouse, "出" },
    { "EditOutBill", "EditOutBill", G::Warehouse, "改" },
    { "DelOutBill", "DelOutBill", G::Warehouse, "删" },
    { "AddPandian", "新增库存盘点单", G::Warehouse, "盘" },
    { "EditPandian", "EditPandian", G::Warehouse, "改" },
    { "DelPandian", "DelPandian", G::Warehouse, "删" },
    { "AddDiaobo", "新增仓库调拨单", G::Warehouse, "调" },
    { "EditDiaobo", "EditDiaobo", G::Warehouse, "改" },
    { "DelDiaobo", "DelDiaobo", G::Warehouse, "删" },
    { "AddProductBill", "新增生产加工单", G::Production, "产" },
    { "EditProductBill", "EditProductBill", G::Production, "改" },
    { "DelProductBill", "DelProductBill", G::Production, "删" },
    { "AddSplitBill", "新增生产拆分单", G::Production, "拆" },
    { "EditSplitBill", "EditSplitBill", G::Production, "改" },
    // Audit and un-audit, one pair per group of bill kinds.
    { "CheckBillStock", "审核", G::Purchase, "审" },
    { "CheckBillSale", "审核", G::Sale, "审" },
    { "CheckBillDepot", "审核", G::Warehouse, "审" },
    { "CheckBillProduct", "审核", G::Production, "审" },
    { "CheckBillSplit", "CheckBillSplit", G::Production, "审" },
    { "UnCheckStock", "反审", G::Purchase, "反" },
    { "UnCheckSale", "反审", G::Sale, "反" },
    { "UnCheckDepot", "反审", G::Warehouse, "反" },
    { "UnCheckProduct", "反审", G::Production, "反" },
    { "UnCheckSplit", "UnCheckSplit", G::Production, "反" },
    // Master data.
    { "SetUnits", "计量单位管理", G::Basic, "位" },
    { "SetDepartment", "部门管理", G::Basic, "部" },
    { "SetDepot", "仓库管理", G::Basic, "仓" },
    { "SetEmployee", "员工管理", G::Basic, "员" },
    { "SetCashType", "支付方式管理", G::Basic, "付" },
    { "SetIncome", "收入项目管理", G::Basic, "收" },
    { "SetExpend", "支出项目管理", G::Basic, "支" },
    { "SetZone", "地区分类管理", G::Basic, "区" },
    { "GoodsType", "货品分类", G::Basic, "类" },
    { "CustType", "往来单位分类", G::Basic, "类" },
    { "SetGoods", "货品管理", G::Basic, "货" },
    { "AddGoods", "新增(&A)", G::Basic, "新" },
    { "EditGoods", "编辑(&E)", G::Basic, "改" },
    { "DelGoods", "删除(&D)", G::Basic, "删" },
    { "SetCust", "往来单位", G::Basic, "客" },
    { "SetAccount", "账户管理", G::Basic, "账" },
    { "AddAccount", "新增(&A)", G::Basic, "新" },
    { "EditAccount", "编辑(&E)", G::Basic, "改" },
    { "DelAccount", "删除(&D)", G::Basic, "删" },
    { "BOM", "产品配料", G::Production, "配" },
    { "SetCompany", "公司信息", G::Basic, "司" },
    // Money.
    { "AddSKBill", "新增收款单", G::Finance, "收" },
    { "AddFKBill", "新增付款单", G::Finance, "付" },
    { "EditSKBill", "EditSKBill", G::Finance, "改" },
    { "EditFKBill", "EditFKBill", G::Finance, "改" },
    { "DelSKBill", "DelSKBill", G::Finance, "删" },
    { "DelFKBill", "DelFKBill", G::Finance, "删" },
    { "AddCost", "新增应收应付", G::Finance, "调" },
    { "EditCost", "修改(&E)", G::Finance, "改" },
    { "DelCost", "删除(&D)", G::Finance, "删" },
    { "RCost", "应收应付调整", G::Finance, "调" },
    { "AddInvoiceSP", "新增收票单", G::Finance, "收" },
    { "AddInvoiceKP", "新增开票单", G::Finance, "开" },
    { "EditInvoiceSP", "EditInvoiceSP", G::Finance, "改" },
    { "EditInvoiceKP", "EditInvoiceKP", G::Finance, "改" },
    { "DelInvoiceSP", "DelInvoiceSP", G::Finance, "删" },
    { "DelInvoiceKP", "DelInvoiceKP", G::Finance, "删" },
    { "SetOtherCash", "其他收入支出", G::Finance, "其" },
    // Reports.
    { "RBillStock", "采购报表", G::Report, "采" },
    { "RBillSale", "销售报表", G::Report, "销" },
    { "RBillLingliao", "部门报表", G::Report, "部" },
    { "ROrderBillStock", "采购订单报表", G::Report, "订" },
    { "ROrderBillSale", "销售订单报表", G::Report, "订" },
    { "RSupGoodCount", "供应商商品汇总", G::Report, "供" },
    { "RCustGoodCount", "客户商品汇总", G::Report, "客" },
    { "RUserStore", "经办人采购汇总", G::Report, "经" },
    { "RUserSale", "经办人销售汇总", G::Report, "经" },
    { "RProduct", "生产加工报表", G::Report, "产" },
    { "RDepot", "库存报表", G::Report, "库" },
    { "RWarn", "库存报警", G::Report, "警" },
    { "RGoodStart", "货品期初报表", G::Report, "初" },
    { "actRGoods", "商品变动情况", G::Report, "变" },
    { "RJXC", "进销存报表", G::Report, "存" },
    { "RSaleTop", "销售排行", G::Report, "排" },
    { "RCash", "往来账务查询", G::Report, "往" },
    { "RCustCashCountSK", "往来单位应收款", G::Report, "收" },
    { "RCustCashCountFK", "往来单位应付款", G::Report, "付" },
    { "RAccount", "账户报表", G::Report, "账" },
    { "RInvoice", "发票查询", G::Report, "票" },
    { "RCustInvoiceCountSP", "往来单位收票汇总", G::Report, "收" },
    { "RCustInvoiceCountKP", "往来单位开票汇总", G::Report, "开" },
    { "RGain", "营业分析", G::Report, "析" },
    { "AllBill", "单据查询", G::Report, "单" },
    // System.
    { "SetUser", "操作员管理", G::System, "员" },
    { "ChangePassword", "修改密码", G::System, "密" },
    { "SetOption", "系统设置", G::System, "设" },
    { "SetBillType", "配置单据", G::System, "单" },
    { "DesignBill", "单据打印设计", G::System, "印" },
    { "ExcelToDBGoods", "货品资料导入", G::System, "导" },
    { "ExcelToDBCust", "往来单位资料导入", G::System, "导" },
    { "ExcelToDBStart", "货品期初导入", G::System, "导" },
    { "Backup", "数据备份", G::System, "备" },
    { "Restore", "数据还原", G::System, "还" },
    { "CompactDB", "压缩修复数据库", G::System, "压" },
    { "ClearData", "数据初始化", G::System, "清" },
    { "ChangeDepotPrice", "调整库存成本价", G::Warehouse, "价" },
    { "SCheckDepot", "库存修复", G::System, "修" },
    { "ShowMoney", "ShowMoney", G::System, "金" },
};

// The main menu; "-" is a separator.
struct MenuDef {
    const char* objectName;
    const char* title;
    QStringList items;
};

// Built once, on the first call, as a function-local static. Each item is a separator, an action
// name from kActions, or one of the extras created in createMenus (Exit, HelpFile, Manual,
// MailAuthor, WebSite, About). Commands not listed here, such as the edit, delete and audit ones,
// get no menu item from this table.
const QList<MenuDef>& menuDefs()
{
    static const QList<MenuDef> defs = {
        { "MenuSystem", "系统设置",
            { "SetUser", "ChangePassword", "-", "SetOption", "SetBillType", "DesignBill", "-", "ExcelToDBGoods",
                "ExcelToDBStart", "ExcelToDBCust", "-", "CompactDB", "ClearData", "Backup", "Restore", "-", "Exit" } },
        { "MenuBasic", "基础资料",
            { "SetDepartment", "SetDepot", "SetEmployee", "SetUnits", "SetCashType", "SetAccount", "SetIncome",
                "SetExpend", "SetZone", "-", "SetGoods", "GoodsType", "SetCust", "CustType", "-", "SetCompany" } },
        { "MenuBill", "业务单据",
            { "AddStockOrder", "AddStockBill", "AddStockBack", "-", "AddSaleOrder", "AddSaleBill", "AddSaleBack", "-",
                "AddLingliao", "AddTuiliao", "-", "AddInBill", "AddOutBill", "AddPandian", "AddDiaobo", "-",
                "AddProductBill", "AddSplitBill", "-", "ChangeDepotPrice" } },
        { "MenuReport", "报表中心",
            { "ROrderBillStock", "RBillStock", "RSupGoodCount", "RUserStore", "ROrderBillSale", "RBillSale",
                "RCustGoodCount", "RUserSale", "RBillLingliao", "RProduct" } },
        { "MenuStock", "库存报表", { "RDepot", "RWarn", "RGoodStart", "actRGoods" } },
        { "MenuFinance", "财务管理",
            { "AddSKBill", "AddFKBill", "RCost", "-", "AddInvoiceSP", "AddInvoiceKP", "-", "SetOtherCash" } },
        { "MenuFinanceReport", "财务报表",
            { "RInvoice", "RCustInvoiceCountSP", "RCustInvoiceCountKP", "-", "RCash", "RCustCashCountFK",
                "RCustCashCountSK", "RAccount" } },
        { "MenuHelp", "帮助文件", { "HelpFile", "Manual", "-", "MailAuthor", "WebSite", "-", "About" } },
    };
    return defs;
}

// Set by the constructor and cleared by the destructor only if it still points at that window, so
// destroying an older window does not unregister a newer one.
TFrmMain* g_instance = nullptr;

// The background of the empty MDI area: a quiet gradient.
QBrush mdiBackground()
{
    // The gradient runs top to bottom over 0..900 pixels in the area's coordinates; below that,
    // QLinearGradient's default pad spread keeps the end colour.
    QLinearGradient g(0, 0, 0, 900);
    g.setColorAt(0.0, QColor(0xe9, 0xef, 0xf6));
    g.setColorAt(1.0, QColor(0xc9, 0xd6, 0xe6));
    return QBrush(g);
}

} // namespace

TFrmMain* TFrmMain::instance()
{
    return g_instance;
}

// Reads kActions directly, so it works without a window and lists every command, ShowMoney
// included, in table order; applyRights hands this list to Rights::ActionStates.
QStringList TFrmMain::ActionNames()
{
    QStringList names;
    for (const ActionDef& d : kActions)
        names << QString::fromUtf8(d.name);
    return names;
}

TFrmMain::TFrmMain(QWidget* parent)
    : QMainWindow(parent)
{
    // Set before anything else, so instance() already returns this window while the rest of
    // construction runs.
    g_instance = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("进销存"));
    resize(1280, 800);
    // The window starts maximized; the 1280x800 size is what it returns to when restored.
    setWindowState(Qt::WindowMaximized);

    // Subsystems register what their commands do once per process.
    static bool registered = false;
    // The function-local flag makes a second main window in the same process skip registering the
    // commands again.
    if (!registered) {
        registered = true;
        RegisterAllCommands();
    }

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(mdiBackground());
    setCentralWidget(m_mdi);

    pmDate = new DateRangeMenu(this);
    // Parented to this window, but also published through setShared so other code can reach the
    // menu without holding the window.
    DateRangeMenu::setShared(pmDate);

    // Order matters: createMenus and createToolBar find actions by name, so createActions must
    // come first, and createStatusBar must come before updateClock, which writes to m_panels[3].
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmMain::updateClock);
    Timer1->start();
    // Timer1 ticks each second for the clock; this direct call fills the panel before the first
    // tick.
    updateClock();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    // Single-shot and started only by showAfterLogin, so the company-dialog check runs once, about
    // a second after login.
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &TFrmMain::Timer2Timer);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    // Escape goes through close(), so it reaches closeEvent and its confirmation like any other
    // way of closing.
    connect(esc, &QShortcut::activated, this, &QWidget::close);
}

TFrmMain::~TFrmMain()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void TFrmMain::createActions()
{
    // Each row gives one action with caption, objectName and icon tile; the lambda captures the
    // name by value, so each action runs its own command.
    for (const ActionDef& d : kActions) {
        const QString name = QString::fromUtf8(d.name);
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(name);
        a->setIcon(AppIcons::tile(d.group, QString::fromUtf8(d.glyph)));
        a->setIconVisibleInMenu(true);
        // ShowMoney bypasses the registry: triggering it only sets Session::current().showMoney,
        // which showAfterLogin relies on.
        if (name == QLatin1String("ShowMoney")) {
            connect(a, &QAction::triggered, this, [] { Session::current().showMoney = true; });
        } else {
            connect(a, &QAction::triggered, this, [this, name] { CommandRegistry::run(name, this); });
        }
        // Every action is appended, so ActionList1 follows the table order that ActionNames also
        // reports.
        ActionList1 << a;
    }
    // Added to the window so their shortcuts work wherever the focus is in it.
    addActions(ActionList1);
}

// Searches only ActionList1, not the extra menu items or the two tool bar actions created
// elsewhere in this file.
QAction* TFrmMain::findAction(const QString& name) const
{
    return FindAction(ActionList1, name);
}

void TFrmMain::createMenus()
{
    // The extra items of the menus that are not commands.
    auto* exitAction = new QAction(QStringLiteral("退出"), this);
    exitAction->setObjectName(QStringLiteral("Exit"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    // Builds a non-command action with an icon tile and connects it to a member slot; the `auto
    // slot` parameter lets each call pass a different pointer to member.
    auto item = [this](const char* objectName, const QString& text, G group, const QString& glyph, auto slot) {
        auto* a = new QAction(AppIcons::tile(group, glyph), text, this);
        a->setObjectName(QString::fromUtf8(objectName));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Kept in a local list only to resolve menu names; the actions themselves live on as children
    // of the window.
    const QList<QAction*> extras = {
        exitAction,
        item("HelpFile", QStringLiteral("帮助文件"), G::Help, QStringLiteral("?"), &TFrmMain::openHelpFile),
        item("Manual", QStringLiteral("操作手册"), G::Help, QStringLiteral("册"), &TFrmMain::openManual),
        item("MailAuthor", QStringLiteral("给作者写信"), G::Help, QStringLiteral("信"), &TFrmMain::mailAuthor),
        item("WebSite", QStringLiteral("访问我们的网站"), G::Help, QStringLiteral("网"), &TFrmMain::visitWebSite),
        item("About", QStringLiteral("关于我们"), G::Help, QStringLiteral("i"), &TFrmMain::showAbout),
    };

    for (const MenuDef& def : menuDefs()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(def.title));
        menu->setObjectName(QString::fromUtf8(def.objectName));
        for (const QString& name : def.items) {
            if (name == QLatin1String("-")) {
                menu->addSeparator();
                continue;
            }
            // Commands are looked up first, then the extras, so a name in kActions wins over an
            // extra of the same name.
            QAction* a = findAction(name);
            if (!a)
                a = FindAction(extras, name);
            // Debug builds stop on a menu name found in neither list; other builds just leave the
            // item out.
            Q_ASSERT(a);
            if (a)
                menu->addAction(a);
        }
    }
    // The split bill has a command but no use yet.
    findAction(QStringLiteral("AddSplitBill"))->setVisible(false);
}

void TFrmMain::createToolBar()
{
    // Mixes command actions with two local ones; because the tool buttons share the QAction
    // objects of the menus, a command disabled by rights is greyed in both places.
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    auto* help = new QAction(AppIcons::tile(G::Help, QStringLiteral("?")), QStringLiteral("帮助"), this);
    help->setObjectName(QStringLiteral("ToolHelp"));
    connect(help, &QAction::triggered, this, &TFrmMain::openHelpFile);
    auto* nav = new QAction(AppIcons::tile(G::System, QStringLiteral("导")), QStringLiteral("显示导航"), this);
    nav->setObjectName(QStringLiteral("ToolShowNav"));
    connect(nav, &QAction::triggered, this, &TFrmMain::showNavigation);

    m_toolBar->addAction(findAction(QStringLiteral("AllBill")));
    m_toolBar->addAction(findAction(QStringLiteral("SetCust")));
    m_toolBar->addAction(findAction(QStringLiteral("SetGoods")));
    m_toolBar->addAction(help);
    m_toolBar->addAction(findAction(QStringLiteral("RDepot")));
    m_toolBar->addAction(findAction(QStringLiteral("RAccount")));
    m_toolBar->addAction(nav);
}

void TFrmMain::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Panel 0 shows the user and panel 1 the contact line (both set in showAfterLogin); panel 3
    // holds the clock.
    const int widths[4] = { 200, 200, 200, 50 };
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setContentsMargins(2, 0, 2, 0);
        if (i < 3) {
            panel->setFixedWidth(widths[i]);
            bar->addWidget(panel);
        } else {
            // The last panel takes the rest of the bar, as wide as the clock needs at least.
            panel->setMinimumWidth(widths[i]);
            bar->addWidget(panel, 1);
        }
        m_panels[i] = panel;
    }
}

void TFrmMain::updateClock()
{
    // A default QLocale gives the system's short date format; the time is always 24-hour, e.g.
    // 14:05:09.
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[3]->setText(
        locale.toString(now.date(), QLocale::ShortFormat) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss")));
}

QString TFrmMain::programFolder() const
{
    const QString folder = Session::current().programFolder;
    // The session's folder wins; an empty one falls back to AppPaths::programFolder().
    return folder.isEmpty() ? AppPaths::programFolder() : folder;
}

IniFile* TFrmMain::config()
{
    if (IniFile* c = Session::current().config)
        return c;
    // Without a session configuration, one IniFile on Config.ini in the program folder is created
    // on first use and kept in m_ownConfig, so later calls return the same object for the window's
    // lifetime.
    if (!m_ownConfig)
        m_ownConfig = std::make_unique<IniFile>(QDir(programFolder()).filePath(QStringLiteral("Config.ini")));
    return m_ownConfig.get();
}

void TFrmMain::applyRights()
{
    const Session& s = Session::current();
    // Reads the rights catalogue and the user's rights text from the database; any DbError thrown
    // here propagates, and showAfterLogin catches it.
    const QStringList catalogue = Rights::Catalogue(s.db);
    const QString rights = Rights::UserRightsText(s.db, s.userName);
    const auto states = Rights::ActionStates(ActionNames(), catalogue, rights);
    for (QAction* a : std::as_const(ActionList1)) {
        // Names missing from the map count as Untouched, and an untouched action keeps whatever
        // enabled state it already had, so rights change only the commands they mention.
        switch (states.value(a->objectName(), Rights::State::Untouched)) {
        case Rights::State::Enabled:
            a->setEnabled(true);
            break;
        case Rights::State::Disabled:
            a->setEnabled(false);
            break;
        case Rights::State::Untouched:
            break;
        }
    }
}

void TFrmMain::showAfterLogin()
{
    Session& s = Session::current();
    Prompter& prompter = Prompter::instance();

    try {
        applyRights();
    } catch (const DbError& e) {
        // Without a readable catalogue no right can be granted: keep the commands closed.
        for (QAction* a : std::as_const(ActionList1))
            a->setEnabled(false);
        prompter.error(this, e.message());
    }

    s.showMoney = false;
    // The flag is cleared, then set again by triggering the ShowMoney action; QAction::trigger
    // does nothing on a disabled action, so showMoney ends true only when applyRights left
    // ShowMoney enabled.
    findAction(QStringLiteral("ShowMoney"))->trigger();

    // Reloaded so values written to the file since it was first read are seen by the lines below.
    config()->reload();

    SoftOptions options;
    try {
        // If loading throws, options stays default-constructed and SetBillUnitColumnsShown is
        // skipped; the code below still runs with whatever softName and version that leaves.
        options = TDMSoftinfo(s.db).load();
        SetBillUnitColumnsShown(s.db, options.bigUnit);
    } catch (const DbError& e) {
        prompter.error(this, e.message());
    }

    if (!options.softName.isEmpty())
        QCoreApplication::setApplicationName(options.softName);
    // The title is the plain concatenation, e.g. softName "X" and version "2.0" give "X2.0", while
    // the application name changes only for a non-empty softName.
    setWindowTitle(options.softName + options.version);

    m_panels[0]->setText(QStringLiteral("当前用户：") + s.userName);
    m_panels[1]->setText(VendorInfo::FromConfig(config()).contactLine);
    // The tooltip repeats the text because the fixed 200-pixel panel can cut it off.
    m_panels[1]->setToolTip(m_panels[1]->text());

    showNavigation();
    // Started only once the navigation window is open; Timer2Timer then runs about a second later.
    Timer2->start();

    // The server database is backed up and kept by the server itself.
    if (s.db.isPostgres()) {
        // Only the menu items are hidden here; the navigation pages leave the same two commands
        // out themselves when built for a server database.
        findAction(QStringLiteral("CompactDB"))->setVisible(false);
        findAction(QStringLiteral("Restore"))->setVisible(false);
    }
}

void TFrmMain::Timer2Timer()
{
    Timer2->stop();
    IniFile* c = config();
    // The configuration is reloaded so a ShowCompany value changed since login counts; a missing
    // key defaults to 1, which shows the company dialog.
    c->reload();
    if (c->readInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 1) == 1)
        CommandRegistry::run(QStringLiteral("ShowCompanyAtStart"), this);
}

void TFrmMain::showNavigation()
{
    // A window closed but not yet deleted is gone for the user.
    if (m_navWindow && m_mdi->subWindowList().contains(m_navWindow)) {
        // m_navWindow is a QPointer and clears itself once WA_DeleteOnClose deletes the
        // sub-window; the list check covers the time between closing and deletion.
        m_mdi->setActiveSubWindow(m_navWindow);
        m_navWindow->showMaximized();
        m_navWindow->raise();
        return;
    }
    // The navigation page is told the database kind so it can drop commands a server database
    // lacks; after a close, the next call builds a fresh page.
    auto* nav = new TFrmNav(this, Session::current().db.isPostgres());
    QMdiSubWindow* sub = m_mdi->addSubWindow(nav);
    sub->setObjectName(QStringLiteral("NavWindow"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(nav->windowTitle());
    sub->setWindowIcon(AppIcons::tile(G::System, QStringLiteral("导")));
    m_navWindow = sub;
    sub->showMaximized();
}

TFrmNav* TFrmMain::navigation() const
{
    // Same liveness test as showNavigation, so a closed navigation window yields nullptr.
    if (!m_navWindow || !m_mdi->subWindowList().contains(m_navWindow))
        return nullptr;
    return qobject_cast<TFrmNav*>(m_navWindow->widget());
}

void TFrmMain::popupDateMenu(QDateTimeEdit* from, QDateTimeEdit* to, const QPoint& globalPos)
{
    pmDate->popupFor(from, to, globalPos);
}

void TFrmMain::openProgramFile(const QString& fileName, const QString& what)
{
    const QString path = QDir(programFolder()).filePath(fileName);
    // The file is looked for only in the program folder; a missing file and a failing opener each
    // get their own message showing the native path, e.g. with backslashes on Windows.
    if (!QFile::exists(path)) {
        Prompter::instance().inform(this, QStringLiteral("%1“%2”不存在").arg(what, QDir::toNativeSeparators(path)));
        return;
    }
    if (!UrlOpener::Open(QUrl::fromLocalFile(path)))
        Prompter::instance().inform(this, QStringLiteral("无法打开%1“%2”").arg(what, QDir::toNativeSeparators(path)));
}

void TFrmMain::openHelpFile()
{
    openProgramFile(HelpFileName(), QStringLiteral("帮助文件"));
}

void TFrmMain::openManual()
{
    openProgramFile(ManualFileName(), QStringLiteral("操作手册"));
}

void TFrmMain::mailAuthor()
{
    const QString mail = VendorInfo::FromConfig(config()).mail;
    // The plain address is passed as well so it can be shown to the user when nothing opens the
    // mailto: URL.
    UrlOpener::OpenOrTell(this, QUrl(QStringLiteral("mailto:") + mail), mail,
        QStringLiteral("没有找到可以写信的邮件程序，请把信发到这个地址："));
}

void TFrmMain::visitWebSite()
{
    const QString web = VendorInfo::FromConfig(config()).web;
    UrlOpener::OpenOrTell(
        this, QUrl(web), web, QStringLiteral("没有找到可以打开网站的浏览器，请在浏览器中访问这个地址："));
}

void TFrmMain::showAbout()
{
    SoftOptions options;
    try {
        options = TDMSoftinfo(Session::current().db).load();
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        // Unlike showAfterLogin, a DbError here aborts, so the dialog is never opened without
        // loaded options.
        return;
    }
    const QString picture = QDir(programFolder()).filePath(QStringLiteral("img/About.png"));
    WindowHost::open(new TFrmAbout(
        options.softName, options.version, options.dbVersion, VendorInfo::FromConfig(config()), picture, this));
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // Only an OK answer accepts the close; any other answer ignores the event, so the Exit item
    // and Escape can both be backed out of.
    if (Prompter::instance().askOkCancel(this, QStringLiteral("你确认退出此系统吗？"), QStringLiteral("提示")))
        event->accept();
    else
        event->ignore();
}
