#include "app/ui/GridPrint.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kBodyPoints = 9.0;
constexpr double kSmallestBodyPoints = 7.0;

// The family that sets Chinese characters where the print font has none.
QString chineseFamily()
{
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    static const QStringList preferred = { "Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC",
        "Source Han Sans CN", "WenQuanYi Micro Hei", "Microsoft YaHei", "PingFang SC", "SimSun" };
    for (const QString& family : preferred)
        if (chinese.contains(family))
            return family;
    return chinese.value(0);
}

QFont printFont()
{
    QFont f = QGuiApplication::font();
    f.setPointSizeF(kBodyPoints);
    f.setBold(false);
    // Letters and digits as the font draws them, with nothing substituted: a PDF reader then finds
    // every character of the text again.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The box one line of mixed text takes. Latin letters come from the font, Chinese characters from
// a Chinese font when the font has none, and each font would centre a line by its own ascent and
// descent, the Chinese text then sitting lower: the box holds both, and every text of a row is
// drawn on the one baseline it gives.
struct LineBox {
    double ascent = 0;
    double descent = 0;
    double spacing = 0;
    double height() const { return ascent + descent; }
    double baselineIn(double top, double boxHeight) const { return top + (boxHeight - height()) / 2 + ascent; }
};

LineBox lineBox(const QFont& font, QPaintDevice* device)
{
    const QFontMetricsF fm(font, device);
    LineBox box { fm.ascent(), fm.descent(), fm.lineSpacing() };
    const QString family = chineseFamily();
    if (!family.isEmpty() && family != QFontInfo(font).family()) {
        QFont chinese = font;
        chinese.setFamilies({ family });
        const QFontMetricsF cm(chinese, device);
        box.ascent = std::max(box.ascent, cm.ascent());
        box.descent = std::max(box.descent, cm.descent());
        box.spacing = std::max(box.spacing, cm.lineSpacing());
    }
    return box;
}

double resolutionOf(QPaintDevice* device)
{
    return device ? device->logicalDpiX() : kScreenDpi;
}

// The two lines a title breaks into when it does not fit on one: at a place where a line may break
// (between Chinese characters, at spaces), else between any two characters; of these the break whose
// longer line is shortest. A title of one character stays one line.
QStringList splitTitle(const QString& title, const QFontMetricsF& fm)
{
    QStringList best { title };
    double bestWidth = fm.horizontalAdvance(title);
    for (auto kind : { QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme }) {
        QTextBoundaryFinder finder(kind, title);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < title.size(); at = finder.toNextBoundary()) {
            const QString first = title.left(at).trimmed();
            const QString second = title.mid(at).trimmed();
            if (first.isEmpty() || second.isEmpty())
                continue;
            const double w = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
            if (w < bestWidth) {
                bestWidth = w;
                best = { first, second };
            }
        }
        if (best.size() == 2)
            break;
    }
    return best;
}

double widest(const QStringList& lines, const QFontMetricsF& fm)
{
    double w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

struct PrintRows {
    QList<QStringList> rows;
    QStringList footer; // empty when the grid has no footer
};

PrintRows collectRows(DataGrid* grid)
{
    PrintRows t;
    grid->fetchAll();
    const QList<int> cols = grid->columnsInDisplayOrder(true);
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c : cols)
            cells.append(grid->cellText(r, c).replace(u'\n', u' '));
        t.rows.append(cells);
    }
    if (grid->footerVisible())
        for (int c : cols)
            t.footer.append(grid->footerText(c));
    return t;
}

// Draws one line of text on a baseline, aligned in [left, right]. A text wider than that is set
// smaller (a number must not lose digits), down to three fifths of its size, and only then cut
// short with "…".
void drawLine(QPainter& p, double left, double right, double baseline, const QString& text, Qt::Alignment align)
{
    const double room = std::max(0.0, right - left);
    const QFont font = p.font();
    QString shown = text;
    double w = QFontMetricsF(font, p.device()).horizontalAdvance(text);
    // Half a device pixel of tolerance: widths are sums of measured advances.
    if (w > room + 0.5) {
        // Sizes round to whole device pixels: a few rounds find one that fits.
        QFont smaller = font;
        const double smallest = font.pointSizeF() * 0.6;
        for (int round = 0; round < 5 && w > room && smaller.pointSizeF() > smallest; ++round) {
            smaller.setPointSizeF(std::max(smallest, smaller.pointSizeF() * room / w * 0.99));
            w = QFontMetricsF(smaller, p.device()).horizontalAdvance(text);
        }
        p.setFont(smaller);
        const QFontMetricsF fm(smaller, p.device());
        shown = fm.elidedText(text, Qt::ElideRight, room);
        w = fm.horizontalAdvance(shown);
    }
    double x = left;
    if (align & Qt::AlignRight)
        x = right - w;
    else if (align & Qt::AlignHCenter)
        x = left + (room - w) / 2;
    p.drawText(QPointF(x, baseline), shown);
    p.setFont(font);
}

} // namespace

double GridPrintLayout::titleLineWidth(const QString& line, QPaintDevice* device) const
{
    return QFontMetricsF(titleFont, device).horizontalAdvance(line);
}

double GridPrintLayout::bodyBaseline(double top, QPaintDevice* device) const
{
    return lineBox(bodyFont, device).baselineIn(top, rowHeight);
}

QList<GridPrintColumn> GridPrintColumns(DataGrid* grid)
{
    QList<GridPrintColumn> columns;
    for (int c : grid->columnsInDisplayOrder(true)) {
        GridPrintColumn col;
        col.title = grid->column(c).title;
        col.width = grid->columnWidth(c);
        // Align as the grid does: the first row tells.
        const QVariant a = grid->rowCount() > 0 ? grid->model()->index(0, c).data(Qt::TextAlignmentRole) : QVariant();
        col.alignment = a.isValid() ? Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
        columns.append(col);
    }
    return columns;
}

QPageLayout::Orientation GridPrintOrientation(const QList<GridPrintColumn>& columns, const QPageLayout& page)
{
    double points = 0;
    for (const GridPrintColumn& c : columns)
        points += c.width * 72.0 / kScreenDpi;
    QPageLayout portrait = page;
    portrait.setOrientation(QPageLayout::Portrait);
    return points > portrait.paintRect(QPageLayout::Point).width() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

GridPrintLayout LayoutGridPrint(const QList<GridPrintColumn>& columns, double pageWidth, QPaintDevice* device)
{
    GridPrintLayout layout;
    const qsizetype n = columns.size();
    const double toDevice = resolutionOf(device) / kScreenDpi;
    double natural = 0;
    for (const GridPrintColumn& c : columns)
        natural += c.width * toDevice;
    // A grid wider than the page is narrowed as a whole, its text with it down to a readable size.
    const double narrow = natural > pageWidth && natural > 0 ? pageWidth / natural : 1.0;
    layout.bodyFont = printFont();
    layout.bodyFont.setPointSizeF(std::max(kSmallestBodyPoints, kBodyPoints * narrow));
    layout.titleFont = layout.bodyFont;
    layout.titleFont.setBold(true);
    layout.padding = 2.0 / 72.0 * resolutionOf(device);
    if (n > 0)
        layout.padding = std::min(layout.padding, pageWidth / n / 10);
    for (const GridPrintColumn& c : columns)
        layout.widths.append(c.width * toDevice * narrow);

    // What each title needs on one line and, broken, on two.
    QList<double> oneLine(n), twoLines(n);
    QList<QStringList> broken(n);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QFontMetricsF fm(layout.titleFont, device);
        double total = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QString& title = columns.at(i).title;
            broken[i] = splitTitle(title, fm);
            oneLine[i] = fm.horizontalAdvance(title) + 2 * layout.padding;
            twoLines[i] = widest(broken[i], fm) + 2 * layout.padding;
            total += twoLines[i];
        }
        if (total <= pageWidth || layout.titleFont.pointSizeF() <= 1)
            break;
        // The padding does not shrink with the font: a few rounds settle it.
        const double textWidth = total - 2 * layout.padding * n;
        const double room = pageWidth - 2 * layout.padding * n;
        const double factor = room > 0 && textWidth > 0 ? std::min(0.98, room / textWidth * 0.995) : 0.9;
        layout.titleFont.setPointSizeF(std::max(1.0, layout.titleFont.pointSizeF() * factor));
    }

    // Widen the columns narrower than their titles need, taking the width from the columns that
    // have more than theirs.
    for (qsizetype i = 0; i < n; ++i)
        layout.widths[i] = std::max(layout.widths[i], twoLines[i]);
    double total = 0;
    double slack = 0;
    for (qsizetype i = 0; i < n; ++i) {
        total += layout.widths[i];
        slack += layout.widths[i] - twoLines[i];
    }
    if (total > pageWidth && slack > 0) {
        const double give = std::min(1.0, (total - pageWidth) / slack);
        for (qsizetype i = 0; i < n; ++i)
            layout.widths[i] -= (layout.widths[i] - twoLines[i]) * give;
    }

    const LineBox body = lineBox(layout.bodyFont, device);
    const LineBox titles = lineBox(layout.titleFont, device);
    int lines = 1;
    for (qsizetype i = 0; i < n; ++i) {
        // A little tolerance for the rounding of the sums above.
        const bool fits = oneLine[i] <= layout.widths[i] + 0.01;
        layout.titleLines.append(fits ? QStringList { columns.at(i).title } : broken[i]);
        lines = std::max<int>(lines, layout.titleLines.last().size());
    }
    layout.rowHeight = body.height() * 1.5;
    layout.titleHeight = (lines - 1) * titles.spacing + titles.height() + body.height() * 0.5;
    return layout;
}

void PaintGridPages(
    QPainter& p, const QRectF& area, const QString& title, DataGrid* grid, const std::function<void()>& newPage)
{
    QPaintDevice* device = p.device();
    const QList<GridPrintColumn> columns = GridPrintColumns(grid);
    const GridPrintLayout layout = LayoutGridPrint(columns, area.width(), device);
    const PrintRows content = collectRows(grid);

    QFont pageFont = printFont();
    QFont heading = pageFont;
    heading.setBold(true);
    heading.setPointSizeF(14);
    QFont bodyBold = layout.bodyFont;
    bodyBold.setBold(true);

    const LineBox pageBox = lineBox(pageFont, device);
    const double footerHeight = pageBox.height() * 1.5;
    const QString leftFooter
        = QStringLiteral("打印日期") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString rightFooter = QStringLiteral("制单人:") + Session::current().userName;
    const double pad = layout.padding;
    // Frames of half a point whatever the device's resolution.
    p.setPen(QPen(Qt::black, 0.5 / 72.0 * resolutionOf(device)));

    auto drawTitles = [&](double y) {
        const LineBox box = lineBox(layout.titleFont, device);
        p.setFont(layout.titleFont);
        double x = area.left();
        for (qsizetype i = 0; i < layout.widths.size(); ++i) {
            const double w = layout.widths.at(i);
            p.drawRect(QRectF(x, y, w, layout.titleHeight));
            const QStringList& lines = layout.titleLines.at(i);
            const double block = (lines.size() - 1) * box.spacing + box.height();
            double baseline = y + (layout.titleHeight - block) / 2 + box.ascent;
            for (const QString& line : lines) {
                drawLine(p, x + pad, x + w - pad, baseline, line, Qt::AlignHCenter);
                baseline += box.spacing;
            }
            x += w;
        }
    };
    auto drawRow = [&](double y, const QStringList& cells, bool isFooter) {
        p.setFont(isFooter ? bodyBold : layout.bodyFont);
        const double baseline = layout.bodyBaseline(y, device);
        double x = area.left();
        for (qsizetype i = 0; i < layout.widths.size(); ++i) {
            const double w = layout.widths.at(i);
            p.drawRect(QRectF(x, y, w, layout.rowHeight));
            drawLine(p, x + pad, x + w - pad, baseline, cells.value(i), columns.at(i).alignment);
            x += w;
        }
    };
    auto drawPageFooter = [&] {
        p.setFont(pageFont);
        const double top = area.bottom() - footerHeight;
        const double baseline = pageBox.baselineIn(top, footerHeight);
        drawLine(p, area.left(), area.right(), baseline, leftFooter, Qt::AlignLeft);
        drawLine(p, area.left(), area.right(), baseline, rightFooter, Qt::AlignRight);
    };

    double y = area.top();
    if (!title.isEmpty()) {
        p.setFont(heading);
        const LineBox box = lineBox(heading, device);
        const double h = box.height() * 1.6;
        drawLine(p, area.left(), area.right(), box.baselineIn(y, h), title, Qt::AlignHCenter);
        y += h;
    }
    drawTitles(y);
    y += layout.titleHeight;
    const double bottom = area.bottom() - footerHeight;
    QList<QStringList> lines = content.rows;
    if (!content.footer.isEmpty())
        lines.append(content.footer);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (y + layout.rowHeight > bottom) {
            drawPageFooter();
            newPage();
            y = area.top();
            drawTitles(y);
            y += layout.titleHeight;
        }
        drawRow(y, lines.at(i), !content.footer.isEmpty() && i == lines.size() - 1);
        y += layout.rowHeight;
    }
    drawPageFooter();
}

void RenderGrid(QPrinter* printer, const QString& title, DataGrid* grid)
{
    QPainter p;
    if (!p.begin(printer))
        throw DbError(QStringLiteral("无法开始打印"));
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    PaintGridPages(p, QRectF(0, 0, page.width(), page.height()), title, grid, [printer] { printer->newPage(); });
    p.end();
}

void PrintGridToPdf(const QString& title, DataGrid* grid, const QString& fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(GridPrintOrientation(GridPrintColumns(grid), printer.pageLayout()));
    RenderGrid(&printer, title, grid);
    if (!QFile::exists(fileName))
        throw DbError(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(fileName)));
}

namespace {
// The preview's printer lives as long as the preview: a child object of the dialog.
struct PreviewPrinter : QObject {
    QPrinter printer { QPrinter::HighResolution };
};
} // namespace

void PrintGrid(const QString& title, DataGrid* grid)
{
    auto* holder = new PreviewPrinter;
    holder->printer.setPageOrientation(GridPrintOrientation(GridPrintColumns(grid), holder->printer.pageLayout()));
    auto* dialog = new QPrintPreviewDialog(&holder->printer, grid->window());
    holder->setParent(dialog);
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
