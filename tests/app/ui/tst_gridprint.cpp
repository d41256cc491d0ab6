/*
 * Tests grid printing from start to end: the print columns taken from a grid, the page orientation
 * chosen for them, the layout of column widths, title lines and fonts, the rows painted onto a
 * page, and the PDF and preview output. Each layout test builds an A4 PDF QPrinter, asks
 * GridPrintOrientation for a side, applies it, and only then measures the paint rectangle's width,
 * because that width depends on the orientation. It hands that width to LayoutGridPrint and lets
 * checkFits judge the result. The baseline test paints onto a RecordingPage, whose engine only
 * notes where texts and rectangles land. It then matches each text to the rectangle holding its
 * start. GoodsGrid writes to the global Session and resets it on destruction, so every test builds
 * its own.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/WindowHost.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A page that records where text and cell frames are drawn instead of drawing them.
class RecordingEngine : public QPaintEngine {
public:
    // One drawn text item; the font is kept so the test can later measure the text's advance,
    // ascent and descent with the same font.
    struct Text {
        QPointF at; // start of the baseline
        QString text;
        QFont font;
    };
    QList<Text> texts;
    QList<QRectF> rects;

    // Claiming every feature makes QPainter hand rectangles and text items straight to this engine
    // rather than emulating them with other primitives, so drawRects and drawTextItem see the
    // calls as made.
    RecordingEngine()
        : QPaintEngine(AllFeatures)
    {
    }
    // Nothing to open or flush: painting only fills the two lists.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    // Each rectangle is kept as drawn; the test treats these as the grid's cell frames, the first
    // one being in the title row.
    void drawRects(const QRectF* r, int count) override
    {
        for (int i = 0; i < count; ++i)
            rects.append(r[i]);
    }
    // p is the baseline start of the item, in device pixels of the page.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.append({ p, item.text(), item.font() });
    }
    Type type() const override { return User; }
};

class RecordingPage : public QPaintDevice {
public:
    // At 600 dpi the default page is 11 × 600 = 6600 by 8 × 600 = 4800 pixels.
    static constexpr int kDpi = 600;
    QSize size { 11 * kDpi, 8 * kDpi }; // landscape, about A4's printable area
    // mutable because paintEngine() is const but must return a non-const engine pointer.
    mutable RecordingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    // Every metric comes from size and kDpi, so a test that changes size gets a consistent device.
    // Millimetres are pixels × 25.4 / dpi in integer steps, e.g. 6600 × 254 / 10 / 600 = 279.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmWidthMM:
            return size.width() * 254 / 10 / kDpi;
        case PdmHeightMM:
            return size.height() * 254 / 10 / kDpi;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the ratio 1 multiplied by the scale factor, which is just the
            // factor.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }
};

// The goods list's columns with a handful of goods, Chinese and Latin mixed in a row.
struct GoodsGrid {
    // Declared before grid, so the test database exists when the constructor below uses it.
    TestDb t;
    DataGrid grid;
    GoodsGrid()
    {
        // The global session points at the test database; ApplyGridLayout and the grid read their
        // setup through it.
        Session& s = Session::current();
        s.db = t.db();
        s.showMoney = true;
        s.userName = QStringLiteral("张三");
        ApplyGridLayout(&grid, t.db(), QStringLiteral("goods"));
        const QStringList fields = { "goodscode", "goodsname", "goodsunit", "units", "goodstype", "goodscategory",
            "barcode", "py", "inprice", "outprice", "depotup", "depotdown", "memo" };
        // Five rows over thirteen fields. Row G0002 and row G0005 have an empty memo, and row
        // G0004 has an empty barcode. Empty cells draw no text, which is why the baseline test
        // expects at least 12 texts per row and skips empty cells in its expected list.
        grid.setRows(fields,
            { { "G0001", "可口可乐", "500ml", "瓶", "饮料", "商品", "6901234567890", "KKKL", 2.1, 3.5, 500, 20,
                  "Coca-Cola 冰镇" },
                { "G0002", "雪碧 Sprite", "330ml", "罐", "饮料", "商品", "6901234567891", "XB", 1.8, 3, 300, 10, "" },
                { "G0003", "康师傅红烧牛肉面", "105g", "袋", "方便食品", "商品", "6920152400011", "KSFHSNRM", 2.6, 4.5,
                    200, 30, "整箱 24 袋" },
                { "G0004", "M6 螺栓", "M6x30 不锈钢", "个", "五金", "原材料", "", "LS", 0.35, 0.8, 10000, 500, "304" },
                { "G0005", "A4 复印纸", "70g 500张", "包", "办公用品", "商品", "6935205300014", "FYZ", 18, 25.5, 100, 5,
                    "" } });
        // The on-screen width that GridPrintColumns takes the column widths from.
        grid.resize(1200, 300);
    }
    // Restores a default Session so no later test sees this database or user.
    ~GoodsGrid() { Session::current() = Session(); }
};

// Builds count equal columns, with titles ending in the digit i % 10. For example, columnsOf(3,
// 90, "X") gives X0, X1 and X2, each 90 screen pixels wide and left-aligned.
QList<GridPrintColumn> columnsOf(int count, int width, const QString& title)
{
    QList<GridPrintColumn> cols;
    for (int i = 0; i < count; ++i)
        cols.append({ title + QString::number(i % 10), width, Qt::AlignLeft });
    return cols;
}

// Every title is set whole, in one or two lines, each line inside its column; the columns fit the page.
void checkFits(const QList<GridPrintColumn>& cols, const GridPrintLayout& layout, double pageWidth, QPaintDevice* dev)
{
    // One width and one list of title lines per column, in column order.
    QCOMPARE(layout.widths.size(), cols.size());
    QCOMPARE(layout.titleLines.size(), cols.size());
    double total = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const QStringList& lines = layout.titleLines.at(i);
        QVERIFY2(lines.size() == 1 || lines.size() == 2, qPrintable(cols.at(i).title));
        // Spaces are dropped on both sides because a break at a space may swallow it. "Stock upper
        // limit0" set as "Stock upper" and "limit0" still compares equal.
        QCOMPARE(lines.join(QString()).remove(u' '), QString(cols.at(i).title).remove(u' '));
        for (const QString& line : lines)
            QVERIFY2(layout.titleLineWidth(line, dev) <= layout.widths.at(i) - 2 * layout.padding + 0.5,
                qPrintable(QStringLiteral("%1: %2 > %3")
                               .arg(line)
                               .arg(layout.titleLineWidth(line, dev))
                               .arg(layout.widths.at(i) - 2 * layout.padding)));
        total += layout.widths.at(i);
    }
    // The widths together stay within the page width, again with half a pixel of slack.
    QVERIFY2(total <= pageWidth + 0.5, qPrintable(QStringLiteral("%1 > %2").arg(total).arg(pageWidth)));
}

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Set once for all tests; the last test relies on PrintGrid returning with its preview
    // reachable through WindowHost::lastOpened().
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void goodsListIsLandscapeAndTitlesFit()
    {
        GoodsGrid g;
        const QList<GridPrintColumn> cols = GridPrintColumns(&g.grid);
        // All thirteen fields GoodsGrid sets become print columns.
        QCOMPARE(cols.size(), 13);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("layout.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        QCOMPARE(GridPrintOrientation(cols, printer.pageLayout()), QPageLayout::Landscape);
        printer.setPageOrientation(QPageLayout::Landscape);
        // The paint rectangle in printer pixels; the layout and checkFits both measure on the same
        // printer, so the widths and text widths share one unit.
        const double pageWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        const GridPrintLayout layout = LayoutGridPrint(cols, pageWidth, &printer);
        checkFits(cols, layout, pageWidth, &printer);
        // The titles the narrowed grid used to cut are whole and need no smaller type than the cells.
        for (const QString title : { "货品类型", "拼音简码", "库存上限", "库存下限" }) {
            // If no column has the title, i equals cols.size() and the next check fails, naming
            // the title.
            const int i = static_cast<int>(std::find_if(cols.begin(), cols.end(), [&](const GridPrintColumn& c) {
                return c.title == title;
            }) - cols.begin());
            QVERIFY2(i < cols.size(), qPrintable(title));
            QCOMPARE(layout.titleLines.at(i).join(QString()), QString(title));
        }
        // The titles fit without a smaller point size than the cells.
        QCOMPARE(layout.titleFont.pointSizeF(), layout.bodyFont.pointSizeF());
        // The page is filled: the grid was narrowed to the page, not beyond it.
        double total = 0;
        for (double w : layout.widths)
            total += w;
        // The widths add up to more than 98% of the page: the layout widens or narrows the columns
        // to the page rather than leaving it half empty.
        QVERIFY(total > pageWidth * 0.98);
    }

    // Per row: the columns, the orientation expected, whether the widths stay the screen widths
    // scaled to the printer, and whether the title font drops below the body font.
    void layoutCases_data()
    {
        QTest::addColumn<QList<GridPrintColumn>>("cols");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("keepsScreenWidths");
        QTest::addColumn<bool>("titleShrinks");

        // 3 × 90 = 270 screen pixels fit portrait as they are, so the widths are only rescaled.
        QTest::newRow("narrow grid") << columnsOf(3, 90, "货品名称") << int(QPageLayout::Portrait) << true << false;
        QTest::newRow("narrow columns, long titles")
            << columnsOf(12, 30, "库存上限数量") << int(QPageLayout::Portrait) << false << false;
        QTest::newRow("latin titles") << columnsOf(8, 40, "Stock upper limit") << int(QPageLayout::Portrait) << false
                                      << false;
        QTest::newRow("wide grid") << columnsOf(20, 80, "参考进价") << int(QPageLayout::Landscape) << false << false;
        // 60 × 60 = 3600 screen pixels of columns; even landscape needs the titles set smaller
        // than the body.
        QTest::newRow("too many columns for the type")
            << columnsOf(60, 60, "库存上限数量") << int(QPageLayout::Landscape) << false << true;
    }

    void layoutCases()
    {
        QFETCH(QList<GridPrintColumn>, cols);
        QFETCH(int, orientation);
        QFETCH(bool, keepsScreenWidths);
        QFETCH(bool, titleShrinks);

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("cases.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QPageLayout::Orientation chosen = GridPrintOrientation(cols, printer.pageLayout());
        // The orientation is kept as an int in the data table, so both sides are compared as ints.
        QCOMPARE(int(chosen), orientation);
        printer.setPageOrientation(chosen);
        const double pageWidth = printer.pageLayout().paintRectPixels(printer.resolution()).width();
        const GridPrintLayout layout = LayoutGridPrint(cols, pageWidth, &printer);
        checkFits(cols, layout, pageWidth, &printer);
        if (keepsScreenWidths)
            for (int i = 0; i < cols.size(); ++i)
                QCOMPARE(qRound(layout.widths.at(i)), qRound(cols.at(i).width * printer.resolution() / 96.0));
        // The title font is smaller than the body font exactly in the rows marked titleShrinks.
        QCOMPARE(layout.titleFont.pointSizeF() < layout.bodyFont.pointSizeF(), titleShrinks);
    }

    void oneBaselinePerRow_data()
    {
        QTest::addColumn<QSize>("pageSize");
        // Landscape is 6600 × 4800 pixels; portrait is 7 × 600 = 4200 by 10 × 600 = 6000, which
        // narrows the grid further.
        QTest::newRow("landscape") << QSize(11 * RecordingPage::kDpi, 8 * RecordingPage::kDpi);
        // The grid narrowed much further: long cells are set smaller, still on the row's baseline.
        QTest::newRow("portrait") << QSize(7 * RecordingPage::kDpi, 10 * RecordingPage::kDpi);
    }

    // Every text of a row stands on one baseline in the middle of the row, Chinese or Latin; every
    // title and every cell is drawn whole inside its cell.
    void oneBaselinePerRow()
    {
        QFETCH(QSize, pageSize);
        GoodsGrid g;
        RecordingPage page;
        page.size = pageSize;
        // Counts the calls PaintGridPages makes when it needs another page. Five rows fit on one
        // page, so none are expected.
        int newPages = 0;
        QPainter p(&page);
        // The painter is ended before reading the engine, so everything drawn has reached the
        // lists.
        PaintGridPages(p, QRectF(QPointF(0, 0), page.size), QStringLiteral("货品列表"), &g.grid, [&] { ++newPages; });
        p.end();
        QCOMPARE(newPages, 0);
        const RecordingEngine& e = page.engine;

        // Cells are the frames of the grid; texts belong to the frame that holds their start.
        QMap<double, QList<double>> baselinesByRowTop;
        // Keyed by (top, left): QMap iterates by row top, then by left edge, which is the reading
        // order the title and cell lists are compared in. Texts split over lines or pieces in one
        // cell are concatenated in drawing order.
        QMap<QPair<double, double>, QString> textByCell;
        int cellTexts = 0;
        // The same layout recomputed for this page, only to learn the body point size. Texts set
        // smaller than this are spared the centring check.
        const double bodyPoints
            = LayoutGridPrint(GridPrintColumns(&g.grid), pageSize.width(), &page).bodyFont.pointSizeF();
        for (const RecordingEngine::Text& t : e.texts) {
            // A text belongs to the first rectangle that holds its baseline start: left edge
            // included, right edge excluded, strictly between top and bottom.
            auto cell = std::find_if(e.rects.begin(), e.rects.end(), [&](const QRectF& r) {
                return t.at.x() >= r.left() && t.at.x() < r.right() && t.at.y() > r.top() && t.at.y() < r.bottom();
            });
            if (cell == e.rects.end())
                continue; // the page heading and footer
            ++cellTexts;
            // The text's advance from its start must end within the cell's right edge, with one
            // pixel of slack.
            QVERIFY2(t.at.x() + QFontMetricsF(t.font, &page).horizontalAdvance(t.text) <= cell->right() + 1,
                qPrintable(t.text));
            textByCell[{ cell->top(), cell->left() }] += t.text;
            // The first recorded rectangle is taken as the title row; any cell lower down is a
            // body row.
            if (cell->top() > e.rects.first().top()) { // body rows
                baselinesByRowTop[cell->top()].append(t.at.y());
                const QFontMetricsF fm(t.font, &page);
                // Room between the top of the letters and the cell top, and between the bottom of
                // the descent and the cell bottom; both must be positive for the letters to sit
                // inside.
                const double above = t.at.y() - fm.ascent() - cell->top();
                const double below = cell->bottom() - (t.at.y() + fm.descent());
                QVERIFY2(above > 0 && below > 0, qPrintable(t.text));
                // Centred: the room above and below the letters alike, give or take what the Chinese
                // font's taller box shifts. (A text set smaller to fit keeps the row's baseline.)
                if (t.font.pointSizeF() >= bodyPoints)
                    QVERIFY2(qAbs(above - below) <= cell->height() * 0.1,
                        qPrintable(QStringLiteral("%1: %2 / %3").arg(t.text).arg(above).arg(below)));
            }
        }
        // Body cells give 65 − 3 empty = 62 texts, and the 13 titles bring the total to at least
        // 75, which is above 65.
        QVERIFY(cellTexts > 5 * 13);
        // Five distinct row tops: all five goods rows were drawn on this one page.
        QCOMPARE(baselinesByRowTop.size(), 5);
        for (const QList<double>& baselines : std::as_const(baselinesByRowTop)) {
            // At least 12 texts per row, because each row has at most one empty cell.
            QVERIFY(baselines.size() >= 12);
            // Exact equality: every text in a row shares one baseline y, including texts set
            // smaller.
            for (double y : baselines)
                QCOMPARE(y, baselines.first());
        }
        // The title row: each title whole in its cell.
        const double titleTop = e.rects.first().top();
        QStringList titles;
        // Title texts in map order, i.e. by left edge, each cell's lines joined, so a two-line
        // title compares as one string.
        for (auto it = textByCell.cbegin(); it != textByCell.cend(); ++it)
            if (it.key().first == titleTop)
                titles.append(it.value());
        QStringList expected;
        for (const GridPrintColumn& c : GridPrintColumns(&g.grid))
            expected.append(c.title);
        QCOMPARE(titles, expected);
        // Nor are the cells, numbers and mixed texts alike.
        QStringList cells;
        for (auto it = textByCell.cbegin(); it != textByCell.cend(); ++it)
            if (it.key().first != titleTop)
                cells.append(it.value());
        QStringList expectedCells;
        // The grid's displayed columns in display order, which is the left-to-right order of the
        // printed cells.
        const QList<int> shown = g.grid.columnsInDisplayOrder(true);
        // Empty cells draw nothing, so they are left out of the expected list too.
        for (int r = 0; r < g.grid.rowCount(); ++r)
            for (int c : shown)
                if (!g.grid.cellText(r, c).isEmpty())
                    expectedCells.append(g.grid.cellText(r, c));
        QCOMPARE(cells, expectedCells);
    }

    void goodsListPdfAndPreviewAreLandscape()
    {
        GoodsGrid g;
        const QString pdf = m_dir.filePath("goods.pdf");
        // Writes the PDF straight to the file, without a dialog.
        PrintGridToPdf(QStringLiteral("货品列表"), &g.grid, pdf);
        // When the environment variable names a path, the PDF is also copied there for inspection.
        // The old file is removed first because QFile::copy does not overwrite.
        if (const QByteArray keep = qgetenv("QOZT_KEEP_PRINT"); !keep.isEmpty()) {
            QFile::remove(QString::fromLocal8Bit(keep));
            QFile::copy(pdf, QString::fromLocal8Bit(keep));
        }
        const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
        // The check needs the pdfinfo tool on the path; without it the test fails with this hint.
        QVERIFY2(!pdfinfo.isEmpty(), "pdfinfo comes with poppler-utils (scripts/setup)");
        QProcess info;
        info.start(pdfinfo, { pdf });
        QVERIFY(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        QVERIFY2(m.captured(1).toDouble() > m.captured(2).toDouble(), qPrintable(out));

        QProcess text;
        // The "-" argument makes pdftotext write the page text to standard output.
        text.start(QStandardPaths::findExecutable("pdftotext"), { pdf, "-" });
        QVERIFY(text.waitForFinished(30000));
        // Qt's PDF maps a few characters of the Chinese font to their Kangxi radicals (人 read back as
        // ⼈); compatibility normalisation takes them back.
        const QString words = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        // The heading, the printed-by line, mixed Chinese and Latin cells, and a long digit string
        // must all read back as text from the PDF.
        for (const char* s :
            { "货品列表", "打印日期", "制单人:张三", "雪碧 Sprite", "康师傅红烧牛肉面", "M6x30", "6901234567890" })
            QVERIFY2(words.contains(QString::fromUtf8(s)), s);

        // The preview proposes the same page.
        PrintGrid(QStringLiteral("货品列表"), &g.grid);
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(WindowHost::lastOpened());
        QVERIFY(dlg);
        QCOMPARE(dlg->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        // The dialog is rejected and the test waits until WindowHost no longer reports it open,
        // before GoodsGrid resets the session.
        dlg->reject();
        QTRY_VERIFY(WindowHost::lastOpened() == nullptr);
    }
};

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
