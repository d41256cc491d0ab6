/*
 * Builds the "营业分析" dialog: a tool bar, a date and depot filter bar, and three tabs, an overview
 * page built from the static sections table and two chart pages, each with a quantity and an
 * amount sub-page holding a grid beside a bar chart. runVisible runs on opening, on "View" and on
 * any tab change; it enables the chart actions and loads only the page shown from TdmGain. Grids
 * and chart views live in arrays indexed by the Chart value. Printing the overview reads the
 * figures back from its read-only boxes instead of querying again.
 */
#include "reports/ui/TFrmGain.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/TDMCompany.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/BillPrint.h"
#include "bills/ui/ReportPainter.h"
#include "reports/GainReport.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
// A section title of the overview: red while pointed at, and a click opens the section's report.
class SectionLink : public QLabel {
public:
    // The title starts black and bold with an underline, and shows a pointing hand so it reads as
    // a link.
    SectionLink(const QString& text, std::function<void()> open, QWidget* parent)
        : QLabel(text, parent)
        , m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setBold(true);
        f.setUnderline(true);
        setFont(f);
        setColour(Qt::black);
    }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        setColour(Qt::red);
        QLabel::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        setColour(Qt::black);
        QLabel::leaveEvent(e);
    }
    // The base handler runs first; then any mouse button's release opens the section, and a title
    // built with no function does nothing.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (m_open)
            m_open();
    }

private:
    void setColour(const QColor& c)
    {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, c);
        setPalette(p);
    }

    std::function<void()> m_open;
};

// One overview box; a null command makes a plain bold title instead of a link, and each figure's
// box name becomes the edit box Edit_<name>.
struct Section {
    const char* link; // objectName of the title
    const char* title;
    const char* command;
    QList<QPair<const char*, const char*>> figures; // (caption, box name)
};

// Built once on first use and shared by makeOverview and PrintExecute, so the figure order here
// sets both the on-screen order and the order of the values handed to the print report.
const QList<Section>& sections()
{
    static const QList<Section> s {
        { "LinkStock", "采购统计", "RBillStock",
            { { "采购单数：", "CGBill" }, { "采购数量：", "CGNum" }, { "采购金额：", "CGMon" },
                { "退货单数：", "CTBill" }, { "退货数量：", "CTNum" }, { "退货金额：", "CTMon" },
                { "总 数 量：", "CGAllNum" }, { "总 金 额：", "CGAllMon" } } },
        { "LinkSale", "销售统计", "RBillSale",
            { { "销售单数：", "XSBill" }, { "销售数量：", "XSNum" }, { "销售金额：", "XSMon" },
                { "退货单数：", "XTBill" }, { "退货数量：", "XTNum" }, { "退货金额：", "XTMon" },
                { "总 数 量：", "XSAllNum" }, { "总 金 额：", "XSAllMon" } } },
        { "LinkDepot", "仓库调拨情况", "RDepot",
            { { "单据数量：", "DBBill" }, { "调拨数量：", "DBNum" }, { "调拨金额：", "DBMon" } } },
        { "LinkCash", "收款付款统计", "RCash",
            { { "收款单数：", "SKBill" }, { "应收金额：", "YSMon" }, { "实收金额：", "SSMon" },
                { "付款单数：", "FKBill" }, { "应付金额：", "YFMon" }, { "实付金额：", "SFMon" } } },
        { "LinkOtherCash", "其他收入支出统计", "SetOtherCash",
            { { "收入单数：", "SRBill" }, { "收入金额：", "SRMon" }, { "支出单数：", "ZCBill" },
                { "支出金额：", "ZCMon" } } },
        { nullptr, "销售毛利", nullptr,
            { { "销售金额：", "StockAllMon" }, { "销售成本：", "SaleAllMon" }, { "销售毛利：", "Gain" } } },
    };
    return s;
}

// The enum's declaration order gives DayNumber 0, DayMoney 1, MonthNumber 2, MonthMoney 3, which
// index the four-slot grid and chart view arrays.
int index(TFrmGain::Chart c)
{
    return static_cast<int>(c);
}

bool isMoney(TFrmGain::Chart c)
{
    return c == TFrmGain::Chart::DayMoney || c == TFrmGain::Chart::MonthMoney;
}

// Day and month charts share a title; only amount versus quantity changes it.
QString chartTitle(TFrmGain::Chart c)
{
    return isMoney(c) ? QStringLiteral("销售金额汇总分析") : QStringLiteral("销售数量汇总分析");
}
} // namespace

TFrmGain::TFrmGain(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmGain"));
    setWindowTitle(QStringLiteral("营业分析"));
    // Drops the context help button and adds a maximize button to the dialog frame.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1100, 680);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    // Adds an action with an icon tile and object name to the tool bar and connects it to run; the
    // returned action lets the chart actions be kept for enabling.
    auto tool = [this, tools](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                    std::function<void()> run) {
        QAction* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    tool(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, [this] { PrintExecute(); });
    m_exportChart = tool("ExportChart", QStringLiteral("导出图表"), QStringLiteral("图"), AppIcons::Group::Report,
        [this] { ExportChartExecute(); });
    m_printChart = tool("PrintChart", QStringLiteral("打印图表"), QStringLiteral("表"), AppIcons::Group::Report,
        [this] { PrintChartExecute(); });
    tools->addSeparator();
    tool("CloseFrm", QStringLiteral("关闭(&C)"), QStringLiteral("关"), AppIcons::Group::Help, [this] { reject(); });
    top->addWidget(tools);

    m_filters = new FilterBar(m_db, QStringLiteral("FrmGain1"), this);
    m_filters->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    m_filters->addDepot("ComboDepot");
    QPushButton* view = m_filters->addButton("BtnView", QStringLiteral("View"));
    view->setToolTip(QStringLiteral("View"));
    connect(view, &QPushButton::clicked, this, &TFrmGain::BtnViewClick);
    m_filters->addStretch();
    top->addWidget(m_filters);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Tab indexes matter: 0 overview, 1 days, 2 months, as visibleChart and runVisible test them
    // by number.
    m_pages->addTab(makeOverview(), QStringLiteral("营业分析"));
    m_pages->addTab(makeChartPages(false), QStringLiteral("日销售分析"));
    m_pages->addTab(makeChartPages(true), QStringLiteral("月销售分析"));
    top->addWidget(m_pages, 1);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { runVisible(); });
    // These connections must follow makeChartPages, which is what sets m_dayPages and
    // m_monthPages.
    connect(m_dayPages, &QTabWidget::currentChanged, this, [this] { runVisible(); });
    connect(m_monthPages, &QTabWidget::currentChanged, this, [this] { runVisible(); });

    ArrangeTabOrder(this, true);
    // The overview page is current at this point, so opening the window fills the overview
    // figures.
    runVisible();
}

// Places the section boxes two per row, row at / 2 and column at % 2, so the six sections fill
// three rows.
QWidget* TFrmGain::makeOverview()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TabSheetGain"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    int at = 0;
    for (const Section& s : sections()) {
        auto* box = new QGroupBox(page);
        auto* lines = new QGridLayout(box);
        QLabel* title;
        if (s.command) {
            const QString command = QLatin1String(s.command);
            // The command name is copied into the lambda; a click passes it, e.g. "RBillStock", to
            // RunCommand with this window.
            title = new SectionLink(
                QString::fromUtf8(s.title), [this, command] { RunCommand(command, this); }, box);
            title->setObjectName(QLatin1String(s.link));
        } else {
            title = new QLabel(QString::fromUtf8(s.title), box);
            QFont f = title->font();
            f.setBold(true);
            title->setFont(f);
        }
        lines->addWidget(title, 0, 0, 1, 6);
        for (int i = 0; i < s.figures.size(); ++i) {
            auto* caption = new QLabel(QString::fromUtf8(s.figures.at(i).first), box);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* edit = new QLineEdit(box);
            // The box names are what showOverview fills and figure reads, e.g. Edit_CGMon.
            edit->setObjectName(QStringLiteral("Edit_") + QLatin1String(s.figures.at(i).second));
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignRight);
            edit->setMinimumWidth(100);
            // Three figures a row, caption and box side by side: figure 4 goes to row 2, caption
            // in column 2 and box in column 3.
            const int row = 1 + i / 3, column = (i % 3) * 2;
            lines->addWidget(caption, row, column);
            lines->addWidget(edit, row, column + 1);
        }
        grid->addWidget(box, at / 2, at % 2);
        ++at;
    }
    // An empty stretching row below the last boxes keeps them at the top of the page.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// Fills the month or day tab pointer through the conditional, then adds the quantity sub-page
// before the amount one, which is why visibleChart reads sub-tab 1 as the amount chart.
QWidget* TFrmGain::makeChartPages(bool byMonth)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(byMonth ? QStringLiteral("PageControl3") : QStringLiteral("PageControl2"));
    (byMonth ? m_monthPages : m_dayPages) = tabs;
    for (bool money : { false, true }) {
        const Chart c
            = byMonth ? (money ? Chart::MonthMoney : Chart::MonthNumber) : (money ? Chart::DayMoney : Chart::DayNumber);
        // E.g. a monthly amount page gives the names DBGridMonthMon and ChartMonthMon.
        const QString suffix = QLatin1String(byMonth ? "Month" : "Day") + QLatin1String(money ? "Mon" : "Num");
        auto* split = new QSplitter(Qt::Horizontal, tabs);
        auto* grid = new DataGrid(split);
        grid->setObjectName(QStringLiteral("DBGrid") + suffix);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The column field names here are also what fillChart hands to setRows, so rows must
        // follow this column order.
        ColumnSpec key(byMonth ? QStringLiteral("month") : QStringLiteral("adddate"), QStringLiteral("日期"), 100);
        key.footer = ColumnSpec::Footer::Text;
        key.footerText = QStringLiteral("合计");
        ColumnSpec value(money ? QStringLiteral("money") : QStringLiteral("amount"),
            money ? QStringLiteral("金额") : QStringLiteral("数量"), 110);
        value.footer = ColumnSpec::Footer::Sum;
        // Amounts show two decimals; quantities keep the grid's default format.
        value.format = money ? QStringLiteral("0.00") : QString();
        grid->setColumns({ key, value });
        auto* view = new QChartView(split);
        view->setObjectName(QStringLiteral("Chart") + suffix);
        view->setRenderHint(QPainter::Antialiasing);
        view->chart()->setTitle(chartTitle(c));
        view->chart()->legend()->hide();
        split->addWidget(grid);
        split->addWidget(view);
        split->setStretchFactor(1, 1);
        split->setSizes({ 260, 800 });
        m_grids[index(c)] = grid;
        m_views[index(c)] = view;
        tabs->addTab(split, money ? QStringLiteral("销售金额") : QStringLiteral("销售数量"));
    }
    return tabs;
}

GainFilter TFrmGain::filter() const
{
    return { m_filters->from(), m_filters->to(), m_filters->text("ComboDepot") };
}

DataGrid* TFrmGain::chartGrid(Chart chart) const
{
    return m_grids[index(chart)];
}

QChartView* TFrmGain::chartView(Chart chart) const
{
    return m_views[index(chart)];
}

// Leaves *chart untouched on the overview page, so callers must check the result before using it.
bool TFrmGain::visibleChart(Chart* chart) const
{
    const int page = m_pages->currentIndex();
    if (page == 1)
        *chart = m_dayPages->currentIndex() == 1 ? Chart::DayMoney : Chart::DayNumber;
    else if (page == 2)
        *chart = m_monthPages->currentIndex() == 1 ? Chart::MonthMoney : Chart::MonthNumber;
    return page == 1 || page == 2;
}

// Returns an empty string when no box Edit_<name> exists.
QString TFrmGain::figure(const QString& name) const
{
    const auto* e = findChild<QLineEdit*>(QStringLiteral("Edit_") + name);
    return e ? e->text() : QString();
}

void TFrmGain::BtnViewClick()
{
    runVisible();
}

void TFrmGain::updateActions()
{
    Chart c;
    const bool chart = visibleChart(&c);
    m_exportChart->setEnabled(chart);
    m_printChart->setEnabled(chart);
}

// Actions are set first, so they match the page even when the load below fails; only DbError is
// caught and shown, other exceptions pass on.
void TFrmGain::runVisible()
{
    updateActions();
    try {
        const int page = m_pages->currentIndex();
        if (page == 0)
            showOverview();
        else
            showSales(page == 2);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

// Pairs whose name has no box are skipped, and boxes not named in the result keep their previous
// text.
void TFrmGain::showOverview()
{
    for (const auto& [name, text] : TdmGain::overviewTexts(m_dm.overview(filter())))
        if (auto* e = findChild<QLineEdit*>(QStringLiteral("Edit_") + name))
            e->setText(text);
}

// One query per page serves both sub-pages, the quantity and the amount chart of the same days or
// months.
void TFrmGain::showSales(bool byMonth)
{
    const QList<SalesPoint> points = byMonth ? m_dm.salesByMonth(filter()) : m_dm.salesByDay(filter());
    fillChart(byMonth ? Chart::MonthNumber : Chart::DayNumber, points);
    fillChart(byMonth ? Chart::MonthMoney : Chart::DayMoney, points);
}

// Replaces the grid's rows and rebuilds the chart: old series and axes are removed even when there
// are no points, so an empty period leaves a blank chart under the new empty grid.
void TFrmGain::fillChart(Chart c, const QList<SalesPoint>& points)
{
    const bool money = isMoney(c);
    DataGrid* grid = m_grids[index(c)];
    const QStringList fields { grid->column(0).field, grid->column(1).field };
    QList<QVariantList> rows;
    for (const SalesPoint& p : points)
        rows.append({ p.label, money ? QVariant(p.amount.toDouble()) : QVariant(p.quantity) });
    grid->setRows(fields, rows);

    // One bar a row, in the rows' order, labelled with the day or month and showing its value.
    QChart* chart = m_views[index(c)]->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    if (points.isEmpty())
        return;
    auto* set = new QBarSet(money ? QStringLiteral("金额") : QStringLiteral("数量"));
    QStringList labels;
    // Both bounds start at 0 so the value axis always includes zero.
    double low = 0, high = 0;
    for (const SalesPoint& p : points) {
        // Amounts to the cent, as the grid shows them.
        const double v = money ? p.amount.round(2).toDouble() : p.quantity;
        set->append(v);
        labels << p.label;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    set->setLabelColor(Qt::black);
    QFont small = set->labelFont();
    // Value marks are two points smaller than the default, but never below 6 points.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    set->setLabelFont(small);
    auto* series = new QBarSeries;
    series->append(set);
    // The series must be in the chart before axes are attached to it below.
    chart->addSeries(series);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Allows up to 12 significant digits in the value marks so large amounts are not shortened to
    // the default precision.
    series->setLabelsPrecision(12);
    series->setLabelsVisible(true);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    // Many days: the labels stand upright so each stays whole.
    x->setLabelsAngle(labels.size() > 8 ? -90 : 0);
    QFont axisFont = x->labelsFont();
    axisFont.setPointSizeF(std::max(6.0, axisFont.pointSizeF() - 1));
    x->setLabelsFont(axisFont);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // Room above the highest bar for its value mark.
    y->setRange(low < 0 ? low * 1.15 : 0, high > 0 ? high * 1.15 : 1);
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

// Prints the overview as currently shown: the company name, the filter dates and each section
// figure's box name with its text, in the sections table order.
void TFrmGain::PrintExecute()
{
    QString company;
    try {
        company = TDMCompany(m_db).load().company;
    } catch (const DbError&) {
        // No company row: the report prints without the name.
    }
    QList<QPair<QString, QString>> shown;
    for (const Section& s : sections())
        for (const auto& [caption, name] : s.figures)
            shown.append({ QLatin1String(name), figure(QLatin1String(name)) });
    const ReportData values = GainReport::data(company, m_filters->from(), m_filters->to(), shown);
    // Loads the layout stored under GainReport::File, with the built-in layout passed for use when
    // none is stored.
    const ReportLayout layout = BillPrint::LoadLayout(this, GainReport::File, GainReport::builtInLayout());
    ReportPreview::Show(this, QStringLiteral("营业分析"), layout, values, BillPrint::ReportsFolder());
}

// Does nothing on the overview page; otherwise saves the shown chart view as a PNG at its
// on-screen size.
void TFrmGain::ExportChartExecute()
{
    Chart c;
    if (!visibleChart(&c))
        return;
    const QString proposed = chartTitle(c) + QStringLiteral(".png");
    // The ChartFileName hook, when set, replaces the save dialog.
    QString file = ChartFileName
        ? ChartFileName(this, proposed)
        : QFileDialog::getSaveFileName(this, QString(), proposed, QStringLiteral("PNG 图片 (*.png)"));
    if (file.isEmpty())
        return;
    // "sales" becomes "sales.png", while "Sales.PNG" is kept as given.
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        file += QStringLiteral(".png");
    if (!m_views[index(c)]->grab().save(file, "PNG"))
        Prompter::instance().error(this, QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(file)));
}

// Paints one page: a centred heading of the chart title and the filter dates, in 14 point bold
// with two lines of height, then the chart below it.
void TFrmGain::renderChart(Chart c, QPagedPaintDevice* device)
{
    QPainter painter(device);
    const QRect page = painter.viewport();
    QFont title = painter.font();
    title.setPointSize(14);
    title.setBold(true);
    painter.setFont(title);
    const int titleHeight = painter.fontMetrics().height() * 2;
    const QString heading = chartTitle(c) + QStringLiteral("  ") + m_filters->from().toString(u"yyyy-MM-dd")
        + QStringLiteral(" 至 ") + m_filters->to().toString(u"yyyy-MM-dd");
    painter.drawText(QRect(page.left(), page.top(), page.width(), titleHeight), Qt::AlignCenter, heading);
    QChartView* view = m_views[index(c)];
    const QRect target(page.left(), page.top() + titleHeight, page.width(), page.height() - titleHeight);
    // Keep the chart's proportions on the page.
    QSize size = view->size().isEmpty() ? QSize(800, 500) : view->size();
    size.scale(target.size(), Qt::KeepAspectRatio);
    view->render(&painter, QRect(target.topLeft(), size));
}

// Opens a landscape print preview of the chart visible now; the chart kind is copied into the
// lambda, so later page changes do not alter what is printed.
void TFrmGain::PrintChartExecute()
{
    Chart c;
    if (!visibleChart(&c))
        return;
    auto* dialog = new QPrintPreviewDialog(this);
    dialog->setObjectName(QStringLiteral("ChartPrintPreview"));
    dialog->printer()->setPageOrientation(QPageLayout::Landscape);
    // The guarded pointer makes paint requests arriving after this window is gone draw nothing.
    QPointer<TFrmGain> self(this);
    connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [self, c](QPrinter* printer) {
        if (self)
            self->renderChart(c, printer);
    });
    WindowHost::open(dialog);
}
