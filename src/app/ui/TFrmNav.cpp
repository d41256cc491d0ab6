/*
 * Builds the navigation page shown in the main window's MDI area: a side column of checkable page
 * buttons beside a stack of pages, one per entry of pageDefs. Each page is filled with tool
 * buttons bound to the main window's command actions by name, so their captions, icons, enabled
 * state and triggering follow those actions and the rights applied to them. Buttons are sorted
 * into documents, reports and lists by the shape of the command name and laid out in rows of six.
 * The button group's ids and the stack's indexes are the same numbers, which showPage keeps in
 * step.
 */
#include "app/ui/TFrmNav.h"

#include "app/ui/AppIcons.h"
#include "app/ui/TFrmMain.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using G = AppIcons::Group;

// objectName also names the side button: its first four characters are replaced by "Btn", so
// "PageSale" gives "BtnSale".
struct PageDef {
    const char* objectName;
    const char* title;
    const char* hint;
    G group;
    const char* glyph;
    QStringList actions;
};

// Pages in the order of the buttons; the buttons of a page in the order they are laid out
// (documents in the order of the work: order, receipt or delivery, return).
const QList<PageDef>& pageDefs()
{
    static const QList<PageDef> defs = {
        { "PagePurchase", "采购管理", "采购订货、入库、退货与付款", G::Purchase, "采",
            { "AddStockOrder", "AddStockBill", "AddStockBack", "ROrderBillStock", "RBillStock", "RDepot",
                "RCustCashCountFK", "SetGoods", "SetCust", "SetDepot", "SetEmployee" } },
        { "PageSale", "销售管理", "销售订货、出库、退货与收款", G::Sale, "销",
            { "AddSaleOrder", "AddSaleBill", "AddSaleBack", "ROrderBillSale", "RBillSale", "RDepot", "RCustCashCountSK",
                "SetGoods", "SetCust", "SetDepot", "SetEmployee" } },
        { "PageWarehouse", "仓库管理", "其他出入库、调拨与盘点", G::Warehouse, "仓",
            { "AddInBill", "RDepot", "AddOutBill", "AddDiaobo", "AddPandian", "SetGoods", "SetCust", "SetDepot",
                "SetEmployee" } },
        { "PageProduct", "生产管理", "产品配料、生产加工与领料退料", G::Production, "产",
            { "BOM", "RDepot", "AddProductBill", "AddLingliao", "RBillLingliao", "SetGoods", "SetCust", "SetDepot",
                "SetEmployee", "RProduct", "AddTuiliao" } },
        { "PageFinance", "财务管理", "收款付款、发票、收入支出与账户", G::Finance, "财",
            { "AddFKBill", "RAccount", "RCash", "RCost", "SetOtherCash", "SetAccount", "SetCashType", "SetIncome",
                "SetExpend", "AddSKBill", "AddInvoiceSP", "RInvoice", "AddInvoiceKP" } },
        { "PageReport", "报表中心", "业务、库存与财务报表", G::Report, "表",
            { "RBillStock", "RBillSale", "RDepot", "RAccount", "RSaleTop", "RJXC", "RWarn", "RCash", "RCustCashCountSK",
                "RCustCashCountFK", "RCost", "RProduct", "RBillLingliao", "RGain", "RInvoice", "RCustInvoiceCountSP",
                "RCustInvoiceCountKP", "RSupGoodCount", "RUserStore", "RCustGoodCount", "RUserSale" } },
        { "PageSystem", "系统管理", "系统设置、操作员与数据维护", G::System, "系",
            { "SetOption", "SetUser", "Restore", "Backup", "ClearData", "CompactDB", "SCheckDepot" } },
        { "PageBasic", "基础资料", "往来单位、货品与各类基础信息", G::Basic, "基",
            { "SetCust", "CustType", "SetGoods", "GoodsType", "SetDepot", "SetUnits", "SetAccount", "SetCashType",
                "SetExpend", "SetIncome", "SetEmployee", "SetDepartment" } },
    };
    return defs;
}

// Selectors depend on the object names NavSide, NavPages, NavTitle, NavHint and NavSection set
// below; the disabled rule greys buttons whose actions the rights turned off.
const char* const kStyle = R"(
#NavSide { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2d4a6e, stop:1 #1c3150); }
#NavSide QToolButton { color: #e8eef6; border: none; border-radius: 6px; padding: 4px; }
#NavSide QToolButton:hover { background: rgba(255, 255, 255, 30); }
#NavSide QToolButton:checked { background: rgba(255, 255, 255, 60); color: white; font-weight: bold; }
#NavPages { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #eef3f9); }
QLabel#NavTitle { color: #1f3a5f; }
QLabel#NavHint { color: #5b6b7f; }
QLabel#NavSection { color: #3d5a80; font-weight: bold; padding: 4px 0px 2px 4px; border-bottom: 1px dotted #c9d6e6; }
#NavPages QToolButton { border: 1px solid transparent; border-radius: 8px; padding: 6px; color: #22324a; }
#NavPages QToolButton:hover { border-color: #9fb6d4; background: #e3ecf7; }
#NavPages QToolButton:disabled { color: #a8b1bc; }
)";

// Buttons per grid row; the column after the last one gets the stretch, so buttons stay
// left-aligned.
constexpr int kColumns = 6;

// 0: documents and daily work, 1: reports, 2: lists.
int sectionOf(const QString& name)
{
    // Add* commands, BOM and SetOtherCash are documents (0). Names starting with actR, or with R
    // followed by a capital letter, are reports (1): "RDepot" gives 1, but "Restore" gives 2
    // because its second letter is lowercase. Everything else, such as Set*, Backup or
    // SCheckDepot, is a list (2).
    if (name.startsWith(QLatin1String("Add")) || name == QLatin1String("BOM") || name == QLatin1String("SetOtherCash"))
        return 0;
    if (name.startsWith(QLatin1String("actR")) || (name.size() > 1 && name.at(0) == u'R' && name.at(1).isUpper()))
        return 1;
    return 2;
}

} // namespace

TFrmNav::TFrmNav(TFrmMain* mainWindow, bool serverDatabase, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmNav"));
    setWindowTitle(QStringLiteral("导航"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kStyle));

    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("NavSide"));
    side->setAttribute(Qt::WA_StyledBackground);
    // Fixed at 112 pixels; WA_StyledBackground lets the stylesheet gradient paint on this plain
    // QWidget.
    side->setFixedWidth(112);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(8, 10, 8, 10);
    sideLayout->setSpacing(6);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("NavPages"));
    m_pageButtons = new QButtonGroup(this);
    // Exclusive, so checking one page button unchecks the rest; each button's id is its page
    // index.
    m_pageButtons->setExclusive(true);

    const QList<PageDef>& defs = pageDefs();
    for (int i = 0; i < defs.size(); ++i) {
        const PageDef& def = defs.at(i);
        auto* b = new QToolButton(side);
        // Replacing the first four characters relies on every objectName starting with "Page".
        b->setObjectName(QStringLiteral("Btn") + QString::fromUtf8(def.objectName).mid(4));
        b->setText(QString::fromUtf8(def.title));
        b->setIcon(AppIcons::tile(def.group, QString::fromUtf8(def.glyph)));
        b->setIconSize(QSize(36, 36));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_pageButtons->addButton(b, i);
        sideLayout->addWidget(b);
        // Page i is added right after button i, keeping button ids and stack indexes equal.
        m_pages->addWidget(buildPage(i, mainWindow, serverDatabase));
    }
    sideLayout->addStretch(1);
    // idClicked passes the button id, which showPage takes as the page index.
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &TFrmNav::showPage);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(side);
    layout->addWidget(m_pages, 1);

    // Starts on the first page, which also checks its side button.
    showPage(0);
}

QWidget* TFrmNav::buildPage(int index, TFrmMain* mainWindow, bool serverDatabase)
{
    const PageDef& def = pageDefs().at(index);
    // Created without a parent; adding it to the QStackedWidget reparents it.
    auto* page = new QWidget;
    page->setObjectName(QString::fromUtf8(def.objectName));

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(28, 20, 28, 20);
    outer->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* badge = new QLabel(page);
    badge->setPixmap(AppIcons::tilePixmap(AppIcons::colour(def.group), QString::fromUtf8(def.glyph), 40));
    header->addWidget(badge);
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QString::fromUtf8(def.title), page);
    title->setObjectName(QStringLiteral("NavTitle"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    title->setFont(tf);
    auto* hint = new QLabel(QString::fromUtf8(def.hint), page);
    hint->setObjectName(QStringLiteral("NavHint"));
    titles->addWidget(title);
    titles->addWidget(hint);
    header->addLayout(titles, 1);
    outer->addLayout(header);

    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #c9d6e6;"));
    outer->addWidget(rule);
    outer->addSpacing(10);

    // Buttons grouped as the user works: documents first, then reports, then the lists behind them.
    const QStringList sectionTitles
        = { QStringLiteral("日常业务"), QStringLiteral("查询报表"), QStringLiteral("基础资料") };
    QList<QList<QToolButton*>> sections(sectionTitles.size());
    for (const QString& name : def.actions) {
        QAction* action = mainWindow->findAction(name);
        // Names the main window does not know are skipped without a button.
        if (!action)
            continue;
        // On a server database Restore and CompactDB get no button, matching the menu items
        // TFrmMain hides.
        const bool serverLacks
            = serverDatabase && (name == QLatin1String("Restore") || name == QLatin1String("CompactDB"));
        if (serverLacks)
            continue;
        auto* b = new QToolButton(page);
        b->setObjectName(QStringLiteral("Nav") + name);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        b->setFixedSize(132, 92);
        if (name == QLatin1String("SCheckDepot")) {
            // Its own caption here; bound by hand so the action's caption does not replace it.
            b->setIcon(action->icon());
            b->setText(QStringLiteral("库存修正"));
            b->setEnabled(action->isEnabled());
            // The enabled state is copied now and on every QAction::changed; using b as the
            // connection context ends this link when the button is destroyed.
            connect(action, &QAction::changed, b, [b, action] { b->setEnabled(action->isEnabled()); });
            connect(b, &QToolButton::clicked, action, &QAction::trigger);
        } else {
            // The button follows the action's text, icon and enabled state and triggers it when
            // clicked.
            b->setDefaultAction(action);
        }
        sections[sectionOf(name)].append(b);
    }
    // Counts the non-empty sections; headings appear only when a page has buttons in more than
    // one, so the system page, whose commands are all lists, gets none.
    int used = 0;
    for (const auto& buttons : sections)
        used += buttons.isEmpty() ? 0 : 1;
    for (int i = 0; i < sections.size(); ++i) {
        if (sections.at(i).isEmpty())
            continue;
        if (used > 1) {
            auto* heading = new QLabel(sectionTitles.at(i), page);
            heading->setObjectName(QStringLiteral("NavSection"));
            outer->addWidget(heading);
        }
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(18);
        grid->setVerticalSpacing(10);
        for (int slot = 0; slot < sections.at(i).size(); ++slot)
            grid->addWidget(sections.at(i).at(slot), slot / kColumns, slot % kColumns);
        grid->setColumnStretch(kColumns, 1);
        outer->addLayout(grid);
        outer->addSpacing(8);
    }
    outer->addStretch(1);
    return page;
}

void TFrmNav::showPage(int index)
{
    // Out-of-range indexes leave the page and the buttons unchanged.
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    // Checks the matching side button so calls made from code keep the column in step with the
    // stack.
    if (QAbstractButton* b = m_pageButtons->button(index))
        b->setChecked(true);
}

int TFrmNav::currentPage() const
{
    return m_pages->currentIndex();
}
