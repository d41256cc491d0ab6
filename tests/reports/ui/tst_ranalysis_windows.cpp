/*
 * Drives the production report window (TFrmRProduct) and the business analysis window (TFrmGain)
 * through the main window's commands. The data is goods, bills and lines inserted in init before
 * every test; cleanup closes the main window. The production tests switch pages and views and
 * check layout keys, grids, counts, footers, dates and goods pickers. The analysis tests compare
 * overview figures with TdmGain and check that each chart's bars equal the rows of the grid beside
 * it, that links change colour on hover, and that charts export and print through replaceable
 * hooks.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/ReportPainter.h"
#include "bills/ui/TFrmSelectGoods.h"
#include "reports/TdmGain.h"
#include "reports/ui/TFrmGain.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRProduct.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The production report and the business analysis opened through their commands: views, pages
// and their own dates, pickers by goods kind, the overview and its links, charts that show the rows
// of the grid beside them, chart export and printing.
namespace {
// Reads the first two columns as "label value". QString::number drops trailing zeros, so 30 reads
// "30" and 12.5 reads "12.5", the same form bars produces.
QStringList gridRows(DataGrid* g)
{
    g->fetchAll();
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, g->column(0).field).toString() + u' '
                + QString::number(g->value(r, g->column(1).field).toDouble());
    return out;
}

// A chart with no series gives an empty list, equal to an empty grid. Any shape other than one bar
// set on one horizontal category axis gives a single marker string that no grid row can equal.
QStringList bars(QChartView* v)
{
    QStringList out;
    const QList<QAbstractSeries*> series = v->chart()->series();
    if (series.isEmpty())
        return out;
    auto* s = qobject_cast<QBarSeries*>(series.first());
    const QList<QAbstractAxis*> axes = v->chart()->axes(Qt::Horizontal);
    if (!s || s->barSets().size() != 1 || axes.size() != 1)
        return { QStringLiteral("unexpected chart") };
    QBarSet* set = s->barSets().first();
    auto* axis = qobject_cast<QBarCategoryAxis*>(axes.first());
    for (int i = 0; i < set->count(); ++i)
        out << axis->at(i) + u' ' + QString::number(set->at(i));
    return out;
}

// All values of one field as text, read after fetchAll.
QStringList column(DataGrid* g, const QString& field)
{
    g->fetchAll();
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString();
    return out;
}
} // namespace

class TestRAnalysisWindows : public MainWindowTest {
    Q_OBJECT

    static void setDates(QWidget* w, const char* from, const char* to, const QDate& a, const QDate& b)
    {
        child<QDateEdit>(w, from)->setDate(a);
        child<QDateEdit>(w, to)->setDate(b);
    }

private slots:
    // Set once for the run; the tests read and close pickers and previews after the click that
    // opened them returns.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();

        // G9 has a null category, so the pickers show how a missing kind is treated.
        const QList<QVariantList> goods { { "P1", "书桌", "成品" }, { "P2", "椅子", "半成品" },
            { "G9", "杂件", QVariant() }, { "M1", "木板", "原材料" }, { "M2", "螺钉", "原材料" } };
        for (const QVariantList& g : goods)
            ExecSql(
                db(), QStringLiteral("insert into tGoods (goodscode, goodsname, goodscategory) values (?, ?, ?)"), g);
        // Sales take sign -1, the return and the production +1; XS2 is in 分仓 and XS3 in April, so
        // the figures change with depot and date.
        const QList<QVariantList> bills { { "SC1", "生产加工", QDate(2024, 3, 5), "主仓", 1 },
            { "XS1", "销售出库", QDate(2024, 3, 5), "主仓", -1 }, { "XS2", "销售出库", QDate(2024, 3, 7), "分仓", -1 },
            { "XT1", "销售退货", QDate(2024, 3, 8), "主仓", 1 }, { "XS3", "销售出库", QDate(2024, 4, 2), "主仓", -1 } };
        for (const QVariantList& b : bills)
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, billtype, adddate, depotname, \"sign\", \"check\") values "
                               "(?, ?, ?, ?, ?, 1)"),
                b);
        const QList<QVariantList> lines { { "SC1", "P1", 10, 30, 300 }, { "SC1", "P2", 2, 10, 20 },
            { "XS1", "P1", 3, 10, 30 }, { "XS2", "P1", 2, 9, 18 }, { "XT1", "P1", 1, 10, 10 },
            { "XS3", "P2", 1, 12.5, 12.5 } };
        // Every line has inprice 5.
        for (const QVariantList& l : lines)
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\", price, discount, \"money\", "
                               "inprice) values (?, ?, ?, ?, 1, ?, 5)"),
                l);
        // Materials of SC1: M1 20 × 5 = 100 and M2 40 × 0.5 = 20 for P1, and M1 4 × 5 for P2.
        const QList<QVariantList> materials { { "SC1", "P1", "M1", 20, 5 }, { "SC1", "P1", "M2", 40, 0.5 },
            { "SC1", "P2", "M1", 4, 5 } };
        for (const QVariantList& m : materials)
            ExecSql(db(),
                QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, \"number\", price) "
                               "values (?, ?, ?, ?, ?)"),
                m);
    }

    void cleanup() { closeMainWindow(); }

    // Both pages, both views, each with its layout and its own count.
    void productViews()
    {
        auto* w = run<TFrmRProduct>(QStringLiteral("RProduct"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("生产加工查询"));
        QCOMPARE(w->layoutKey(), QStringLiteral("产品明细"));
        setDates(w, "DateTimePicker1", "DateTimePicker2", QDate(2024, 3, 1), QDate(2024, 3, 31));
        child<QPushButton>(w, "actSearch1")->click();
        DataGrid* products = w->grid(0);
        // March products: only SC1's P1 and P2, since the sale XS1 is not production.
        QCOMPARE(column(products, QStringLiteral("goodscode")), (QStringList { "P1", "P2" }));
        QCOMPARE(products->column(0).title, QStringLiteral("日期"));
        QCOMPARE(child<QLabel>(w, "LabelCount1")->text(), QStringLiteral("共有2条记录"));

        child<QRadioButton>(w, "RadioSum1")->click();
        QCOMPARE(w->layoutKey(), QStringLiteral("产品汇总"));
        // The summary gives P1 10 and P2 2.
        QCOMPARE(column(products, QStringLiteral("tnum")), (QStringList { "10", "2" }));
        QCOMPARE(products->column(4).title, QStringLiteral("生产数量"));

        // The materials page: its own dates, still those of its opening.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        QCOMPARE(w->layoutKey(), QStringLiteral("材料明细"));
        // The materials page keeps the default it opened with, 30 days before today, although the
        // products page's dates changed, and it shows nothing until searched.
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker3")->date(), QDate::currentDate().addDays(-30));
        QVERIFY(column(w->grid(1), QStringLiteral("goodscode")).isEmpty());
        setDates(w, "DateTimePicker3", "DateTimePicker4", QDate(2024, 3, 1), QDate(2024, 3, 31));
        child<QLineEdit>(w, "EditProductCode")->setText(QStringLiteral("P1"));
        child<QPushButton>(w, "actSearch2")->click();
        // Only materials for product P1: M1 at 100 and M2 at 20.
        QCOMPARE(column(w->grid(1), QStringLiteral("goodscode")), (QStringList { "M1", "M2" }));
        QCOMPARE(column(w->grid(1), QStringLiteral("money")), (QStringList { "100", "20" }));
        child<QRadioButton>(w, "RadioSum2")->click();
        QCOMPARE(w->layoutKey(), QStringLiteral("材料汇总"));
        QCOMPARE(column(w->grid(1), QStringLiteral("tnum")), (QStringList { "20", "40" }));
        QVERIFY(w->grid(1)->footerVisible());
        // Footer sum of tmon: 100 + 20 = 120.00.
        QCOMPARE(w->grid(1)->footerText(w->grid(1)->columnIndex(QStringLiteral("tmon"))), QStringLiteral("120.00"));
        QCOMPARE(child<QLabel>(w, "LabelCount2")->text(), QStringLiteral("共有2条记录"));
        // The footer, filled while its page was hidden, sits whole below the cells once shown.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        DataGrid* materials = w->grid(1);
        QWidget* footer = nullptr;
        // The footer is found by its class name among the grid's direct children.
        for (QWidget* c : materials->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (QLatin1String(c->metaObject()->className()) == QLatin1String("DataGridFooter"))
                footer = c;
        QVERIFY(footer && footer->isVisible());
        QCOMPARE(footer->height(), footer->sizeHint().height());
        // It must start right under the viewport and end inside the grid, so it neither covers
        // cells nor is cut off.
        QCOMPARE(footer->geometry().top(), materials->viewport()->geometry().bottom() + 1);
        QVERIFY(footer->geometry().bottom() < materials->height());
        // Back on the products page its filters and view are as they were.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
        // Back on products, its summary view and its March date are unchanged.
        QCOMPARE(w->layoutKey(), QStringLiteral("产品汇总"));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2024, 3, 1));
    }

    // Each page's date menu writes into that page's pickers only.
    void dateMenusPerPage()
    {
        auto* w = run<TFrmRProduct>(QStringLiteral("RProduct"));
        QVERIFY(w);
        setDates(w, "DateTimePicker1", "DateTimePicker2", QDate(2024, 3, 1), QDate(2024, 3, 31));
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        child<QAbstractButton>(w, "BtnMonthView2")->click();
        DateRangeMenu* menu = DateRangeMenu::shared();
        QVERIFY(menu);
        // Pinning today makes choice 0 give a fixed date; only DateTimePicker3 and DateTimePicker4
        // on page two may change.
        menu->setToday(QDate(2024, 6, 15));
        menu->choose(0); // 今天
        menu->hide();
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker3")->date(), QDate(2024, 6, 15));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker4")->date(), QDate(2024, 6, 15));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate(2024, 3, 1));
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker2")->date(), QDate(2024, 3, 31));
    }

    // The product pickers offer every goods but raw materials, the material picker raw materials
    // only; a pick fills the code (and the name).
    void pickersByKind()
    {
        auto* w = run<TFrmRProduct>(QStringLiteral("RProduct"));
        QVERIFY(w);
        child<QPushButton>(w, "BtnGoodsCode")->click();
        auto* picker = qobject_cast<TFrmSelectGoods*>(WindowHost::lastOpened());
        QVERIFY(picker);
        // Every goods but the raw materials, G9 with its null category included.
        QCOMPARE(picker->listedCodes(), (QStringList { "P1", "P2", "G9" }));
        // Row 1 is P2; confirming fills both code and name.
        picker->grid()->setCurrentRow(1);
        picker->Button2Click();
        QCOMPARE(child<QLineEdit>(w, "EditGoodsCode")->text(), QStringLiteral("P2"));
        QCOMPARE(child<QLineEdit>(w, "EditGoodsName")->text(), QStringLiteral("椅子"));

        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        child<QPushButton>(w, "BtnProductCode")->click();
        picker = qobject_cast<TFrmSelectGoods*>(WindowHost::lastOpened());
        QVERIFY(picker);
        QCOMPARE(picker->listedCodes(), (QStringList { "P1", "P2", "G9" }));
        // Closes without a pick, then the material picker must list raw materials only.
        picker->reject();
        child<QPushButton>(w, "BtnMeterialCode")->click();
        picker = qobject_cast<TFrmSelectGoods*>(WindowHost::lastOpened());
        QVERIFY(picker);
        QCOMPARE(picker->listedCodes(), (QStringList { "M1", "M2" }));
        picker->grid()->setCurrentRow(0);
        picker->Button2Click();
        QCOMPARE(child<QLineEdit>(w, "EditMeterialCode")->text(), QStringLiteral("M1"));
        QCOMPARE(child<QLineEdit>(w, "EditMeterialName")->text(), QStringLiteral("木板"));
    }

    // The overview shows the figures of the period and depot; the charts of each page show one bar
    // per row of the grid beside them, in the same order.
    void gainOverviewAndCharts()
    {
        auto* w = run<TFrmGain>(QStringLiteral("RGain"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("营业分析"));
        setDates(w, "DateTimePicker1", "DateTimePicker2", QDate(2024, 3, 1), QDate(2024, 4, 30));
        child<QPushButton>(w, "BtnView")->click();
        // March to April: bills XS1, XS2 and XS3 give 3, with sales money 30 + 18 + 12.5 = 60.50.
        // Net of the return XT1, quantity is 3 + 2 + 1 − 1 = 5 and money 60.5 − 10 = 50.50.
        QCOMPARE(w->figure(QStringLiteral("XSBill")), QStringLiteral("3"));
        QCOMPARE(w->figure(QStringLiteral("XSMon")), QStringLiteral("60.50"));
        QCOMPARE(w->figure(QStringLiteral("XSAllNum")), QStringLiteral("5"));
        QCOMPARE(w->figure(QStringLiteral("XSAllMon")), QStringLiteral("50.50"));
        // Every overview figure must equal TdmGain's text for the window's own filter.
        const auto texts = TdmGain::overviewTexts(TdmGain(db()).overview(w->filter()));
        for (const auto& [name, text] : texts)
            QCOMPARE(w->figure(name), text);

        child<QComboBox>(w, "ComboDepot")->setCurrentText(QStringLiteral("主仓"));
        child<QPushButton>(w, "BtnView")->click();
        // Only 主仓: XS1 and XS3, so 2 bills and 30 + 12.5 = 42.50.
        QCOMPARE(w->figure(QStringLiteral("XSBill")), QStringLiteral("2"));
        QCOMPARE(w->figure(QStringLiteral("XSMon")), QStringLiteral("42.50"));

        // Daily page: the depot still applies.
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        TFrmGain::Chart c;
        QVERIFY(w->visibleChart(&c));
        QCOMPARE(c, TFrmGain::Chart::DayNumber);
        // Daily quantities in 主仓: 3 on 3/5, the return −1 on 3/8, 1 on 4/2, with XS2 in 分仓 left
        // out. The footer total is 3 − 1 + 1 = 3.
        QCOMPARE(gridRows(w->chartGrid(c)), (QStringList { "2024-03-05 3", "2024-03-08 -1", "2024-04-02 1" }));
        QCOMPARE(bars(w->chartView(c)), gridRows(w->chartGrid(c)));
        QCOMPARE(w->chartGrid(c)->footerText(1), QStringLiteral("3"));
        child<QTabWidget>(w, "PageControl2")->setCurrentIndex(1);
        QVERIFY(w->visibleChart(&c));
        QCOMPARE(c, TFrmGain::Chart::DayMoney);
        // The same days by money: 30, −10 and 12.5.
        QCOMPARE(gridRows(w->chartGrid(c)), (QStringList { "2024-03-05 30", "2024-03-08 -10", "2024-04-02 12.5" }));
        QCOMPARE(bars(w->chartView(c)), gridRows(w->chartGrid(c)));
        QCOMPARE(w->chartView(c)->chart()->title(), QStringLiteral("销售金额汇总分析"));

        // Monthly page, every depot.
        child<QComboBox>(w, "ComboDepot")->setCurrentText(QString());
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(2);
        // With no depot chosen, March includes XS2: quantity 3 + 2 − 1 = 4 and money 30 + 18 − 10
        // = 38; April has only XS3.
        for (int sub : { 0, 1 }) {
            child<QTabWidget>(w, "PageControl3")->setCurrentIndex(sub);
            QVERIFY(w->visibleChart(&c));
            const QStringList expected
                = sub == 0 ? QStringList { "2024-3 4", "2024-4 1" } : QStringList { "2024-3 38", "2024-4 12.5" };
            QCOMPARE(gridRows(w->chartGrid(c)), expected);
            QCOMPARE(bars(w->chartView(c)), expected);
        }

        // A period without sales: empty grids, no bars, zeros in the overview.
        setDates(w, "DateTimePicker1", "DateTimePicker2", QDate(2025, 1, 1), QDate(2025, 1, 31));
        child<QPushButton>(w, "BtnView")->click();
        // c still names the last monthly chart; after the empty search its grid has no rows and
        // its chart no series.
        QVERIFY(gridRows(w->chartGrid(c)).isEmpty());
        QVERIFY(w->chartView(c)->chart()->series().isEmpty());
        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
        QCOMPARE(w->figure(QStringLiteral("XSBill")), QStringLiteral("0"));
        QCOMPARE(w->figure(QStringLiteral("Gain")), QStringLiteral("0.00"));
    }

    // A section title turns red under the pointer and opens its report.
    void gainLinks()
    {
        auto* w = run<TFrmGain>(QStringLiteral("RGain"));
        QVERIFY(w);
        auto* link = child<QLabel>(w, "LinkDepot");
        QCOMPARE(link->text(), QStringLiteral("仓库调拨情况"));
        // Enter and leave are sent directly, so no real pointer is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        // A click on the title opens the depot report.
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(qobject_cast<TFrmRDepot*>(WindowHost::lastOpened()));
    }

    // The chart shown goes to a PNG file and to the printer; the overview prints by name.
    void gainExportAndPrint()
    {
        auto* w = run<TFrmGain>(QStringLiteral("RGain"));
        QVERIFY(w);
        setDates(w, "DateTimePicker1", "DateTimePicker2", QDate(2024, 3, 1), QDate(2024, 3, 31));
        child<QPushButton>(w, "BtnView")->click();
        // The overview page shows no chart, so export is disabled there.
        QVERIFY(!child<QAction>(w, "ExportChart")->isEnabled());

        ReportResult printed;
        // The hook captures the report instead of showing a preview; it is cleared right after
        // because it holds a reference to the local printed.
        ReportPreview::Hook = [&printed](const QString&, const ReportLayout&, const ReportResult& r) { printed = r; };
        child<QAction>(w, "Print")->trigger();
        ReportPreview::Hook = nullptr;
        QVERIFY(!printed.pages.isEmpty());
        QMap<QString, QString> byName;
        for (const ReportObject& o : printed.pages.first().objects)
            if (!o.name.isEmpty())
                byName.insert(o.name, o.text);
        // Printed objects are matched by name: Memo_XSMon carries the overview figure and
        // Memo_Date2 the end date.
        QCOMPARE(byName.value("Memo_XSMon"), w->figure(QStringLiteral("XSMon")));
        QCOMPARE(byName.value("Memo_Date2"), QStringLiteral("2024-03-31"));

        child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        QVERIFY(child<QAction>(w, "ExportChart")->isEnabled());
        QTemporaryDir dir;
        QString proposed;
        // Stands in for the file dialog: records the proposed name and returns a path without
        // extension, which the export saves as chart.png. It is cleared after the trigger because
        // it refers to locals.
        TFrmGain::ChartFileName = [&](QWidget*, const QString& p) {
            proposed = p;
            return dir.filePath(QStringLiteral("chart"));
        };
        child<QAction>(w, "ExportChart")->trigger();
        TFrmGain::ChartFileName = nullptr;
        // The proposed name is the shown chart's title plus .png.
        QCOMPARE(proposed, QStringLiteral("销售数量汇总分析.png"));
        QImage png(dir.filePath(QStringLiteral("chart.png")));
        QVERIFY(!png.isNull());
        QVERIFY(png.width() > 100);

        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("chart.pdf")));
        // A PDF of more than 1000 bytes shows the chart was drawn onto the printer.
        w->renderChart(TFrmGain::Chart::DayNumber, &pdf);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("chart.pdf"))).size() > 1000);
        child<QAction>(w, "PrintChart")->trigger();
        // PrintChart opens a preview window named ChartPrintPreview.
        QCOMPARE(WindowHost::lastOpened()->objectName(), QStringLiteral("ChartPrintPreview"));
    }
};

QTEST_MAIN(TestRAnalysisWindows)
#include "tst_ranalysis_windows.moc"
