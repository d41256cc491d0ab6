#pragma once

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class DataGrid;
class QPaintDevice;
class QPainter;
class QPrinter;
class QRectF;

// One printed column: its title, its width on screen (96 pixels per inch) and how its cells align.
struct GridPrintColumn {
    QString title;
    int width = 80;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Where the columns of a grid print sit on the page and how their texts are set.
struct GridPrintLayout {
    QList<double> widths; // device pixels; together no wider than the page
    QList<QStringList> titleLines; // each title on one line or broken into two, no character left out
    QFont titleFont;
    QFont bodyFont;
    double titleHeight = 0; // the title row
    double rowHeight = 0; // every other row
    double padding = 0; // left and right inside a cell

    // The width a title line takes in the title font on the device.
    double titleLineWidth(const QString& line, QPaintDevice* device) const;
    // The baseline of the one line of body text in a row starting at `top`: centred in the row, the
    // same for every cell whatever its script.
    double bodyBaseline(double top, QPaintDevice* device) const;
};

// The visible columns of a grid in display order.
QList<GridPrintColumn> GridPrintColumns(DataGrid* grid);
// Landscape when the columns at their screen widths are wider than the portrait page holds.
QPageLayout::Orientation GridPrintOrientation(const QList<GridPrintColumn>& columns, const QPageLayout& page);
// Fits the columns into `pageWidth` device pixels: a grid wider than the page is narrowed as a
// whole, then every column is widened to what its title needs on at most two lines, taken from the
// columns that have room; when the titles cannot all fit, the title font shrinks until they do.
GridPrintLayout LayoutGridPrint(const QList<GridPrintColumn>& columns, double pageWidth, QPaintDevice* device);

// Print preview of a grid: the title in bold on the first page, the visible columns with their
// titles, every row and the footer row; each page ends with "打印日期" and today's date on the left
// and "制单人:" and the current user on the right. Wide grids are proposed in landscape. Opened
// through the window host.
void PrintGrid(const QString& title, DataGrid* grid);
// The same pages on a printer (the preview's and PrintGridToPdf's), laid out for its page.
void RenderGrid(QPrinter* printer, const QString& title, DataGrid* grid);
// The pages painted on an open painter: `page` is the printable area in device pixels and
// `newPage` starts the next page.
void PaintGridPages(
    QPainter& painter, const QRectF& page, const QString& title, DataGrid* grid, const std::function<void()>& newPage);
// The same pages as a PDF file, in the orientation the grid asks for; throws DbError when the file
// cannot be written.
void PrintGridToPdf(const QString& title, DataGrid* grid, const QString& fileName);
