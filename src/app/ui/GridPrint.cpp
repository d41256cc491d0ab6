#include "app/ui/GridPrint.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

struct PrintTable {
    QStringList titles;
    QList<double> widths; // device pixels
    QList<Qt::Alignment> alignments;
    QList<QStringList> rows;
    QStringList footer; // empty when the grid has no footer
};

PrintTable collect(DataGrid* grid, double scale)
{
    PrintTable t;
    grid->fetchAll();
    const QList<int> cols = grid->columnsInDisplayOrder(true);
    for (int c : cols) {
        t.titles.append(grid->column(c).title);
        t.widths.append(grid->columnWidth(c) * scale);
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c : cols)
            cells.append(grid->cellText(r, c));
        t.rows.append(cells);
    }
    for (int c : cols) {
        // Align as the grid does: the first row tells.
        const QVariant a = grid->rowCount() > 0 ? grid->model()->index(0, c).data(Qt::TextAlignmentRole) : QVariant();
        t.alignments.append(a.isValid() ? Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft);
    }
    if (grid->footerVisible())
        for (int c : cols)
            t.footer.append(grid->footerText(c));
    return t;
}

} // namespace

void RenderGrid(QPrinter* printer, const QString& title, DataGrid* grid)
{
    QPainter p;
    if (!p.begin(printer))
        throw DbError(QStringLiteral("无法开始打印"));
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRect area(0, 0, page.width(), page.height());
    // Grid widths are screen pixels (96 per inch); narrow the table to the page when it is wider.
    double scale = printer->resolution() / 96.0;
    PrintTable t = collect(grid, scale);
    double total = 0;
    for (double w : std::as_const(t.widths))
        total += w;
    if (total > area.width() && total > 0) {
        const double f = area.width() / total;
        for (double& w : t.widths)
            w *= f;
        total = area.width();
    }

    QFont body = grid->font();
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSizeF(14);

    p.setFont(body);
    const int rowHeight = static_cast<int>(p.fontMetrics().height() * 1.5);
    const int footerHeight = rowHeight * 2;
    const QString leftFooter
        = QStringLiteral("打印日期") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString rightFooter = QStringLiteral("制单人:") + Session::current().userName;
    const int pad = static_cast<int>(3 * scale);

    auto drawRow = [&](int y, const QStringList& cells, bool isTitle) {
        double x = area.left();
        p.setFont(isTitle ? bold : body);
        for (int i = 0; i < t.widths.size(); ++i) {
            const QRectF cell(x, y, t.widths.at(i), rowHeight);
            p.drawRect(cell);
            const Qt::Alignment a = isTitle ? Qt::AlignHCenter : t.alignments.value(i, Qt::AlignLeft);
            p.drawText(cell.adjusted(pad, 0, -pad, 0), int(a | Qt::AlignVCenter), cells.value(i));
            x += t.widths.at(i);
        }
    };
    auto drawPageFooter = [&] {
        p.setFont(body);
        const QRect f(area.left(), area.bottom() - rowHeight, area.width(), rowHeight);
        p.drawText(f, Qt::AlignLeft | Qt::AlignVCenter, leftFooter);
        p.drawText(f, Qt::AlignRight | Qt::AlignVCenter, rightFooter);
    };

    int y = area.top();
    if (!title.isEmpty()) {
        p.setFont(heading);
        const int h = static_cast<int>(p.fontMetrics().height() * 1.6);
        p.drawText(QRect(area.left(), y, area.width(), h), Qt::AlignCenter, title);
        y += h;
    }
    drawRow(y, t.titles, true);
    y += rowHeight;
    const int bottom = area.bottom() - footerHeight;
    QList<QStringList> lines = t.rows;
    if (!t.footer.isEmpty())
        lines.append(t.footer);
    for (int i = 0; i < lines.size(); ++i) {
        if (y + rowHeight > bottom) {
            drawPageFooter();
            printer->newPage();
            y = area.top();
            drawRow(y, t.titles, true);
            y += rowHeight;
        }
        drawRow(y, lines.at(i), !t.footer.isEmpty() && i == lines.size() - 1);
        y += rowHeight;
    }
    drawPageFooter();
    p.end();
}

void PrintGridToPdf(const QString& title, DataGrid* grid, const QString& fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    RenderGrid(&printer, title, grid);
    if (!QFile::exists(fileName))
        throw DbError(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(fileName)));
}

void PrintGrid(const QString& title, DataGrid* grid)
{
    auto* dialog = new QPrintPreviewDialog(grid->window());
    dialog->setObjectName(QStringLiteral("GridPrintPreview"));
    QPointer<DataGrid> guard(grid);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [guard, title](QPrinter* printer) {
        if (!guard)
            return;
        try {
            RenderGrid(printer, title, guard);
        } catch (const DbError& e) {
            Prompter::instance().error(guard, e.message());
        }
    });
    WindowHost::open(dialog);
}
