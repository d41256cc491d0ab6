#pragma once

#include "app/Sql.h"
#include "reports/TdmGain.h"

#include <QDialog>
#include <QString>
#include <functional>

class DataGrid;
class FilterBar;
class QAction;
class QChartView;
class QLineEdit;
class QPagedPaintDevice;
class QTabWidget;

// "营业分析": the overview of a period (purchases, sales, transfers, receipts and payments, other
// income and expense, sales margin), whose section titles open their reports, and the sales per
// day and per month by quantity and by amount, each as a grid beside a bar chart. "View" and every
// change of page compute the page shown.
class TFrmGain : public QDialog {
    Q_OBJECT

public:
    explicit TFrmGain(const Database& db, QWidget* parent = nullptr);

    GainFilter filter() const;
    // The chart sub-pages: daily quantity, daily amount, monthly quantity, monthly amount.
    enum class Chart { DayNumber, DayMoney, MonthNumber, MonthMoney };
    DataGrid* chartGrid(Chart chart) const;
    QChartView* chartView(Chart chart) const;
    // The chart shown; none on the overview page.
    bool visibleChart(Chart* chart) const;
    // The text shown in the overview box Edit_<name>.
    QString figure(const QString& name) const;

    // Asks for the file the chart picture goes to (tests replace it); empty: cancelled.
    static inline std::function<QString(QWidget* parent, const QString& proposed)> ChartFileName;

public slots:
    void BtnViewClick();
    // "打印(&P)": the overview on its print layout, in the preview.
    void PrintExecute();
    // "导出图表": the chart shown as a PNG picture.
    void ExportChartExecute();
    // "打印图表": the chart shown with its title, in the print preview.
    void PrintChartExecute();

public:
    // The chart on the pages of a printer or PDF writer: its title above, the chart below.
    void renderChart(Chart chart, QPagedPaintDevice* device);

private:
    QWidget* makeOverview();
    QWidget* makeChartPages(bool byMonth);
    void runVisible();
    void showOverview();
    void showSales(bool byMonth);
    void fillChart(Chart chart, const QList<SalesPoint>& points);
    void updateActions();

    Database m_db;
    TdmGain m_dm;
    FilterBar* m_filters = nullptr;
    QTabWidget* m_pages = nullptr;
    QTabWidget* m_dayPages = nullptr;
    QTabWidget* m_monthPages = nullptr;
    QAction* m_exportChart = nullptr;
    QAction* m_printChart = nullptr;
    DataGrid* m_grids[4] = {};
    QChartView* m_views[4] = {};
};
