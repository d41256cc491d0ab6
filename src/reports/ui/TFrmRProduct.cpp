/*
 * Builds a stand-alone dialog with two tabbed queries: produced goods and the materials used. Each
 * page keeps its own filter bar, detail/summary choice, grid and count label in m_page. run(page)
 * is the single path to the data: it applies the layout of the page's current view, opens the
 * page's query, fills the grid and sets the count. Tab changes, view toggles, each page's search
 * and an accepted column dialog all lead to it. The toolbar commands act on the current tab's grid
 * and layout key.
 */
#include "reports/ui/TFrmRProduct.h"

#include "app/DbError.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmSelectGoods.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// This is the category that the material picker shows and the product pickers hide.
const QString kRawMaterial = QStringLiteral("原材料");
// %1 takes the row count that run writes, or 0 after an error.
const QString kCountText = QStringLiteral("共有%1条记录");
} // namespace

TFrmRProduct::TFrmRProduct(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmRProduct"));
    setWindowTitle(QStringLiteral("生产加工查询"));
    // Removes the help button and adds a maximize button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1100, 640);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("ToolBar1"));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tools->setIconSize(QSize(24, 24));
    top->addWidget(m_tools);

    // tool builds a toolbar action with a tile icon and an object name, wires its trigger to run,
    // and returns it so the caller can adjust it.
    auto tool = [this](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                    std::function<void()> run) {
        QAction* a = m_tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    // The shortcut runs the main window's command, enabled as that one is.
    QAction* add = tool("AddProductBill", QStringLiteral("新增生产加工单"), QStringLiteral("产"),
        AppIcons::Group::Production, [this] { RunCommand(QStringLiteral("AddProductBill"), this); });
    // If the main window has no such action, the add tool stays enabled.
    if (QAction* main = FindAction(QStringLiteral("AddProductBill"))) {
        add->setEnabled(main->isEnabled());
        connect(main, &QAction::enabledChanged, add, &QAction::setEnabled);
    }
    m_tools->addSeparator();
    tool("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        [this] { FieldShowExecute(); });
    tool("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        [this] { SaveFieldExecute(); });
    tool(
        "Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report, [this] { ExcelExecute(); });
    tool(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, [this] { PrintExecute(); });
    m_tools->addSeparator();
    // Close rejects the dialog.
    tool("CloseFrm", QStringLiteral("关闭(&C)"), QStringLiteral("关"), AppIcons::Group::Help, [this] { reject(); });

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(makePage(0), QStringLiteral("生产产品查询"));
    m_pages->addTab(makePage(1), QStringLiteral("配料信息查询"));
    top->addWidget(m_pages, 1);
    // Every tab change reruns that page's query, so switching tabs refreshes the page shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) { run(page); });

    // Tab order is arranged after both pages exist. Then page 0 is queried once; page 1 is first
    // queried when its tab becomes current.
    ArrangeTabOrder(this, true);
    run(0);
}

QWidget* TFrmRProduct::makePage(int index)
{
    auto* w = new QWidget(this);
    w->setObjectName(index == 0 ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2"));
    auto* box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // makePage fills the m_page slot of its index, which grid(), view() and run() read later, so
    // index must be 0 or 1.
    Page& p = m_page[index];
    // Each page's date menu writes into that page's own pickers.
    p.filters = new FilterBar(m_db, index == 0 ? QStringLiteral("FrmRProduct1") : QStringLiteral("FrmRProduct2"), w);
    p.filters->setObjectName(index == 0 ? QStringLiteral("PanelFilter1") : QStringLiteral("PanelFilter2"));
    // pickButton adds a narrow "…" button to this page's filter bar.
    auto pickButton = [&p](const char* name) {
        QPushButton* b = p.filters->addButton(name, QStringLiteral("…"));
        b->setMaximumWidth(28);
        return b;
    };
    if (index == 0) {
        p.filters->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView1", QStringLiteral("▼"));
        p.filters->newLine();
        QLineEdit* code = p.filters->addText("EditGoodsCode", QStringLiteral("货品编码"));
        QPushButton* pick = pickButton("BtnGoodsCode");
        QLineEdit* name = p.filters->addText("EditGoodsName", QStringLiteral("货品名称"));
        // Page 0's picker fills both code and name, and hides raw materials.
        connect(pick, &QPushButton::clicked, this,
            [this, code, name] { pickGoods(QStringLiteral("FrmRProduct0"), false, code, name); });
        p.view = p.filters->addChoiceGroup("RadioGroup1", QString(),
            { { "RadioDetail1", QStringLiteral("明细") }, { "RadioSum1", QStringLiteral("汇总") } });
        p.filters->addSearch("actSearch1", QStringLiteral("查询"), true);
        // Each page's search signal is connected to its own slot, which runs that page only.
        connect(p.filters, &FilterBar::searchRequested, this, &TFrmRProduct::actSearch1Execute);
    } else {
        p.filters->addDateRange("DateTimePicker3", "DateTimePicker4", "BtnMonthView2", QStringLiteral("▼"));
        p.filters->newLine();
        QLineEdit* product = p.filters->addText("EditProductCode", QStringLiteral("产品编码"));
        QPushButton* pickProduct = pickButton("BtnProductCode");
        QLineEdit* code = p.filters->addText("EditMeterialCode", QStringLiteral("材料编码"));
        QPushButton* pickMaterial = pickButton("BtnMeterialCode");
        QLineEdit* name = p.filters->addText("EditMeterialName", QStringLiteral("材料名称"));
        // The product picker fills only the code. The material picker shows only raw materials and
        // fills both code and name.
        connect(pickProduct, &QPushButton::clicked, this,
            [this, product] { pickGoods(QStringLiteral("FrmRProduct1"), false, product, nullptr); });
        connect(pickMaterial, &QPushButton::clicked, this,
            [this, code, name] { pickGoods(QStringLiteral("FrmRProduct2"), true, code, name); });
        p.view = p.filters->addChoiceGroup("RadioGroup2", QString(),
            { { "RadioDetail2", QStringLiteral("明细") }, { "RadioSum2", QStringLiteral("汇总") } });
        p.filters->addSearch("actSearch2", QStringLiteral("查询"), true);
        connect(p.filters, &FilterBar::searchRequested, this, &TFrmRProduct::actSearch2Execute);
    }
    p.filters->addStretch();
    // buttonToggled fires for the button turned off and for the one turned on. Only the "on" call
    // runs the query, so one switch gives one query.
    connect(p.view, &QButtonGroup::buttonToggled, this, [this, index](QAbstractButton*, bool on) {
        if (on)
            run(index);
    });
    box->addWidget(p.filters);

    // Rows are selected whole.
    p.grid = new DataGrid(w);
    p.grid->setObjectName(index == 0 ? QStringLiteral("DBGridEh1") : QStringLiteral("DBGridEh2"));
    p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    box->addWidget(p.grid, 1);

    auto* status = new QStatusBar(w);
    status->setObjectName(index == 0 ? QStringLiteral("StatusBar1") : QStringLiteral("StatusBar2"));
    status->setSizeGripEnabled(false);
    p.count = new QLabel(status);
    p.count->setObjectName(index == 0 ? QStringLiteral("LabelCount1") : QStringLiteral("LabelCount2"));
    status->addWidget(p.count);
    box->addWidget(status);
    return w;
}

int TFrmRProduct::currentPage() const
{
    return m_pages->currentIndex();
}

DataGrid* TFrmRProduct::grid(int page) const
{
    // Any page other than 1 maps to page 0; for example, -1 from a tab widget with no current tab
    // gives page 0's grid.
    return m_page[page == 1 ? 1 : 0].grid;
}

TdmRProduct::View TFrmRProduct::view(int page) const
{
    const QButtonGroup* g = m_page[page].view;
    // The group's second button means Summary. Any other state, including no checked button, means
    // Detail. page is not clamped here, so it must be 0 or 1.
    return g->checkedButton() == g->buttons().value(1) ? TdmRProduct::View::Summary : TdmRProduct::View::Detail;
}

QString TFrmRProduct::layoutOf(int page) const
{
    // Page 1 takes the material layouts and every other page the product layouts, each keyed by
    // the view.
    return page == 1 ? TdmRProduct::materialLayout(view(1)) : TdmRProduct::productLayout(view(0));
}

QString TFrmRProduct::layoutKey() const
{
    return layoutOf(currentPage());
}

ProductFilter TFrmRProduct::productFilter() const
{
    const FilterBar* f = m_page[0].filters;
    // This is positional brace initialisation, so the values must follow ProductFilter's member
    // order; the same holds for MaterialFilter below.
    return { f->from(), f->to(), f->text("EditGoodsCode"), f->text("EditGoodsName") };
}

MaterialFilter TFrmRProduct::materialFilter() const
{
    const FilterBar* f = m_page[1].filters;
    return { f->from(), f->to(), f->text("EditProductCode"), f->text("EditMeterialCode"), f->text("EditMeterialName") };
}

void TFrmRProduct::run(int page)
{
    Page& p = m_page[page];
    const QString layout = layoutOf(page);
    try {
        // The columns of the view's layout, then its rows.
        ApplyGridLayout(p.grid, m_db, layout);
        // The view is read once after the layout is applied, and the same value drives both the
        // query and the totals.
        const TdmRProduct::View v = view(page);
        QSqlQuery q = page == 0 ? m_dm.openProducts(productFilter(), v) : m_dm.openMaterials(materialFilter(), v);
        qint64 rows = 0;
        if (v == TdmRProduct::View::Summary) {
            // One row a goods: read them all, the footer sums what it holds.
            p.grid->setQuery(std::move(q));
            p.grid->fetchAll();
            // The count is the number of rows actually read; for example, 37 goods give 共有37条记录.
            rows = p.grid->rowCount();
        } else {
            // Lines come in chunks; the footer's count and sums from one aggregate query.
            const TdmRProduct::Totals t
                = page == 0 ? m_dm.productTotals(productFilter(), v) : m_dm.materialTotals(materialFilter(), v);
            // The totals use the same filter and view as the query. rows is the aggregate count,
            // so 12000 lines show 共有12000条记录 whatever part of them the grid holds.
            p.grid->setQuery(std::move(q), DataGrid::FooterTotals { t.count, t.sums });
            rows = t.count;
        }
        p.count->setText(kCountText.arg(rows));
    } catch (const DbError& e) {
        // On a database error, the grid's data is closed and the count shows 0 before the message
        // is shown. This keeps the old rows from staying beside the new layout.
        p.grid->closeData();
        p.count->setText(kCountText.arg(0));
        Prompter::instance().error(this, e.message());
    }
}

void TFrmRProduct::actSearch1Execute()
{
    run(0);
}

void TFrmRProduct::actSearch2Execute()
{
    run(1);
}

void TFrmRProduct::pickGoods(const QString& callerName, bool rawMaterials, QLineEdit* code, QLineEdit* name)
{
    TFrmSelectGoods::Caller c;
    c.name = callerName;
    if (rawMaterials)
        c.showCategory = u'\'' + kRawMaterial + u'\'';
    else
        c.hideCategory = kRawMaterial;
    // If the boxes or this dialog are destroyed before a pick, the QPointers read null and the
    // callback does nothing.
    QPointer<QLineEdit> codeBox(code);
    QPointer<QLineEdit> nameBox(name);
    QPointer<TFrmRProduct> self(this);
    c.picked = [self, codeBox, nameBox](const QStringList& codes) {
        if (!self || codes.isEmpty() || !codeBox)
            return;
        // Only the first picked code is used. With no name box (the product picker), the name
        // lookup is skipped.
        codeBox->setText(codes.first());
        if (nameBox) {
            try {
                nameBox->setText(self->m_dm.goodsName(codes.first()));
            } catch (const DbError& e) {
                Prompter::instance().error(self, e.message());
            }
        }
    };
    WindowHost::open(new TFrmSelectGoods(m_db, c, this));
}

void TFrmRProduct::FieldShowExecute()
{
    // The page is captured when the column dialog opens, so the rerun hits that page even if the
    // tab changes in the meantime. The dialog edits the layout key of the view shown now.
    const int page = currentPage();
    QPointer<TFrmRProduct> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, layoutKey(), this), [self, page](int result) {
        // The chosen columns show at once.
        if (self && result == QDialog::Accepted)
            self->run(page);
    });
}

void TFrmRProduct::SaveFieldExecute()
{
    try {
        // Saves the current tab's grid columns under the layout key of the view shown. A database
        // error is reported and nothing else changes.
        SaveGridLayout(grid(currentPage()), m_db, layoutKey(), true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmRProduct::ExcelExecute()
{
    // Exports the current tab's grid under the dialog title, with the report set of no-data
    // messages.
    ExportGridToExcel(grid(currentPage()), windowTitle(), GridExport::NoDataMessages::Report);
}

void TFrmRProduct::PrintExecute()
{
    // Prints the current tab's grid under the dialog title.
    PrintGrid(windowTitle(), grid(currentPage()));
}
