/*
 * Checks that the grid export and print routines write only the visible columns, in on-screen
 * order, in each file format, and that their prompts and return values behave as expected. The
 * test class replaces the file-name dialog and the file opener with lambdas that answer from
 * fields and record each call. A ScriptedPrompter queues the message-box answers and collects the
 * texts shown. init rebuilds a 300-row grid with one hidden column and one moved column, together
 * with the matching m_expected table. Each test exports, reads the result back with the local
 * parsers or with xlsx2csv or pdftotext, and compares it with m_expected.
 */
#include "ScriptedPrompter.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridPrint.h"
#include "app/ui/GridWriters.h"
#include "app/ui/WindowHost.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using Table = QList<QStringList>; // first row: titles

namespace {

// Returns empty bytes when the file cannot be opened, so a missing output fails the callers'
// non-empty checks instead of aborting.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drops a single leading U+FEFF after UTF-8 decoding, so the first title compares equal whether or
// not the writer emitted a byte-order mark.
QString withoutBom(const QByteArray& bytes)
{
    QString s = QString::fromUtf8(bytes);
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// Splits only on CRLF, so the text export must end its lines with \r\n. The empty piece after the
// final line ending is dropped, then each line splits on tabs, e.g. "a\tb\r\nc\td\r\n" gives
// [["a","b"],["c","d"]].
Table parseText(const QByteArray& bytes)
{
    Table t;
    QStringList lines = withoutBom(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString& l : lines)
        t.append(l.split(u'\t'));
    return t;
}

// Inside quotes, a doubled quote yields one quote, and commas and newlines are kept. Outside
// quotes, a comma ends a field, LF ends a row and CR is ignored. For example, "\"a,b\",c\n" gives
// [["a,b","c"]].
Table parseCsv(const QString& text)
{
    Table t;
    QStringList row;
    QString field;
    bool quoted = false;
    // Marks that the current line has content, so a last line without a terminator is kept while a
    // trailing newline adds no empty row.
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\r') {
            // Ignoring CR lets both CRLF and LF end a row.
            continue;
        } else if (c == u'\n') {
            row.append(field);
            t.append(row);
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Flushes the final unterminated row, which is needed for xlsx2csv output that may not end
    // with a newline.
    if (any || !row.isEmpty()) {
        row.append(field);
        t.append(row);
    }
    return t;
}

// Requires the HTML to be well-formed XML, because QXmlStreamReader reads it. Each tr starts a
// row, and the text of each td or th goes onto the last row.
Table parseHtml(const QByteArray& bytes)
{
    Table t;
    QXmlStreamReader x(bytes);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("tr"))
            t.append(QStringList());
        else if (x.isStartElement() && (x.name() == QLatin1String("td") || x.name() == QLatin1String("th")))
            t.last().append(x.readElementText());
    }
    // A parse error is only warned about; the rows read so far are returned, so the row-count
    // comparison catches a truncated file.
    if (x.hasError())
        qWarning("%s", qPrintable(x.errorString()));
    return t;
}

// Reads the cells of the table rows of an RTF file: text between \intbl and \cell, \uN? escapes.
Table parseRtf(const QByteArray& bytes)
{
    Table t;
    QStringList row;
    QString cell;
    bool inCell = false;
    int skip = 0; // fallback characters after \uN
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // Escaped backslashes and braces are literal characters, kept only inside a cell, and both
        // bytes are consumed.
        if (c == '\\' && i + 1 < bytes.size() && QByteArray("\\{}").contains(bytes.at(i + 1))) {
            if (inCell)
                cell += QLatin1Char(bytes.at(i + 1));
            ++i;
            continue;
        }
        // A control word is its letters, an optional signed number and one optional delimiting
        // space, all consumed here. i is set to j - 1 because the loop adds one.
        if (c == '\\') {
            int j = i + 1;
            QByteArray word;
            while (j < bytes.size() && std::isalpha(static_cast<unsigned char>(bytes.at(j))))
                word += bytes.at(j++);
            QByteArray num;
            while (j < bytes.size() && (bytes.at(j) == '-' || std::isdigit(static_cast<unsigned char>(bytes.at(j)))))
                num += bytes.at(j++);
            if (j < bytes.size() && bytes.at(j) == ' ')
                ++j;
            i = j - 1;
            if (word == "intbl") {
                inCell = true;
                cell.clear();
            } else if (word == "cell") {
                row.append(cell);
                inCell = false;
            } else if (word == "row") {
                t.append(row);
                row.clear();
            } else if (word == "u" && inCell) {
                // The number is read as a signed 16-bit value, so -244 becomes char16_t 65292
                // (U+FF0C). skip then drops the one fallback character that follows, such as "?".
                cell += QChar(static_cast<char16_t>(static_cast<int16_t>(num.toInt())));
                skip = 1;
            } else if (word == "line" && inCell) {
                cell += u'\n';
            }
            continue;
        }
        // Braces and line breaks are tested before skip, so they never use up the fallback count.
        if (c == '{' || c == '}' || c == '\r' || c == '\n')
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (inCell)
            cell += QLatin1Char(c);
    }
    return t;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DataGrid* m_grid = nullptr;
    Table m_expected; // titles, then every row as shown
    // The name the fake dialog returns; the tests expect a blank answer to cancel the export.
    QString m_answerName;
    // The filter index handed back to the caller. exportFormats_data maps 1 to Excel, 2 to text, 3
    // to CSV, 4 to HTML and 5 to RTF.
    int m_answerFilter = 1;
    // Counts how often the dialog was asked, so nothingToExport can prove the no-data check comes
    // first.
    int m_asked = 0;
    // Paths given to the opener, recorded instead of launching anything.
    QStringList m_opened;

private slots:
    void initTestCase()
    {
        // printPreviewOpensWithoutBlocking relies on this setting: PrintGrid must return while the
        // preview is still open.
        WindowHost::setNonBlocking(true);
        // The lambda reads m_answerName and m_answerFilter at call time, so each test sets them
        // just before exporting.
        GridExport::setFileNameProvider([this](QWidget*, const QString&, const QStringList&, int* filter, bool) {
            ++m_asked;
            if (filter)
                *filter = m_answerFilter;
            return m_answerName;
        });
        GridExport::setFileOpener([this](const QString& path) { m_opened.append(path); });
        // printToPdf expects this name on the printed page after 制单人:.
        Session::current().userName = QStringLiteral("张三");
    }

    void init()
    {
        // More rows than the grid shows, a hidden column, a moved column, and awkward texts.
        delete m_grid;
        m_grid = new DataGrid;
        ColumnSpec code("code", "编码", 60);
        ColumnSpec name("name", "名称, \"全称\"", 150);
        ColumnSpec secret("secret", "内部", 60);
        ColumnSpec amount("amount", "金额", 80);
        amount.format = "0.00";
        amount.footer = ColumnSpec::Footer::Sum;
        m_grid->setColumns({ code, name, secret, amount });
        QList<QVariantList> rows;
        // A text that looks like a number must stay text.
        const QStringList names = { "螺丝, 大号", "说 \"好\" 的", "<b>&amp;</b>", "a\\b{c}", "普通", "0012" };
        // 300 rows overflow the 200-pixel-high grid and more than one PDF page. The six names
        // repeat in turn through i % 6.
        for (int i = 0; i < 300; ++i)
            rows.append({ QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), names.at(i % names.size()), "不该导出",
                i * 1.25 });
        m_grid->setRows({ "code", "name", "secret", "amount" }, rows);
        // Hidden, so "不该导出" must appear in no output.
        m_grid->setColumnVisible("secret", false);
        // The hidden column still holds a visual slot. Moving visual index 3 (金额) to 1 gives the
        // visible order 编码, 金额, 名称.
        m_grid->horizontalHeader()->moveSection(3, 1); // 金额 after 编码
        m_grid->resize(300, 200);

        m_expected = { { "编码", "金额", "名称, \"全称\"" } };
        for (int i = 0; i < 300; ++i)
            m_expected.append({ QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')),
                QString::number(i * 1.25, 'f', 2), names.at(i % names.size()) });
        m_asked = 0;
        m_opened.clear();
        m_answerFilter = 1;
        m_answerName.clear();
    }

    void cleanupTestCase()
    {
        delete m_grid;
        // Clears the static hooks so nothing calls into the destroyed test object.
        GridExport::setFileNameProvider({});
        GridExport::setFileOpener({});
    }

    void excelReadBack()
    {
        ScriptedPrompter p;
        const QString xlsx2csv = QStandardPaths::findExecutable("xlsx2csv");
        // Fails instead of skipping, because the Excel content is checked only here.
        QVERIFY2(!xlsx2csv.isEmpty(), "xlsx2csv is installed by scripts/setup");
        // Given without an extension, so the expected path gains ".xlsx".
        m_answerName = m_dir.filePath("report");
        p.answer(QMessageBox::No);
        const QString written = ExportGridToExcel(m_grid, "report");
        QCOMPARE(written, m_dir.filePath("report.xlsx"));
        QCOMPARE(p.texts(), QStringList { "文件\"" + written + "已建立，是否打开文件？\"吗?" });
        // Answering No must leave the file unopened.
        QVERIFY(m_opened.isEmpty());

        QProcess proc;
        proc.start(xlsx2csv, { written });
        QVERIFY(proc.waitForFinished(30000));
        QCOMPARE(proc.exitCode(), 0);
        Table got = parseCsv(QString::fromUtf8(proc.readAllStandardOutput()));
        QCOMPARE(got.size(), m_expected.size());
        QCOMPARE(got.at(0), m_expected.at(0));
        for (int r = 1; r < got.size(); ++r) {
            QCOMPARE(got.at(r).size(), 3);
            QCOMPARE(got.at(r).at(0), m_expected.at(r).at(0));
            // Amounts are numbers in the sheet.
            QCOMPARE(got.at(r).at(1).toDouble(), m_expected.at(r).at(1).toDouble());
            QCOMPARE(got.at(r).at(2), m_expected.at(r).at(2));
        }

        // Yes opens it; a name that has the extension keeps it.
        m_answerName = m_dir.filePath("again.XLSX");
        p.answer(QMessageBox::Yes);
        QCOMPARE(ExportGridToExcel(m_grid, "x"), m_answerName);
        QCOMPARE(m_opened, QStringList { m_answerName });
        QVERIFY(p.unexpected.isEmpty());

        // Cancelled dialog: nothing.
        m_answerName = "  ";
        p.clear();
        QCOMPARE(ExportGridToExcel(m_grid, "x"), QString());
        QVERIFY(p.messages.isEmpty());
    }

    void nothingToExport_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("routine"); // 0 ExportGridToExcel, 1 its report variant, 2 ExportGrid
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("excel closed") << false << 0 << "错误"
                                      << "没有数据,不能导出成Excel文件!";
        QTest::newRow("excel empty") << true << 0 << "错误"
                                     << "没有数据,不能导出成Excel文件!";
        QTest::newRow("report closed") << false << 1 << "提示"
                                       << "数据没有显示不能导出成Excel文件！";
        QTest::newRow("report empty") << true << 1 << "提示"
                                      << "没有数据,不能导出成Excel文件！";
        QTest::newRow("export closed") << false << 2 << "提示"
                                       << "数据没有显示不能导出成Excel文件！";
        QTest::newRow("export empty") << true << 2 << "提示"
                                      << "没有数据,不能导出成Excel文件！";
    }

    void nothingToExport()
    {
        QFETCH(bool, open);
        QFETCH(int, routine);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScriptedPrompter p;
        // "open" selects between data with zero rows and closed data. The Report variant and
        // ExportGrid word these two cases differently, while Standard uses one 错误 text for both.
        if (open)
            m_grid->setRows({ "code" }, {});
        else
            m_grid->closeData();
        m_answerName = m_dir.filePath("never");
        QString written;
        if (routine == 2)
            written = ExportGrid(m_grid);
        else
            written = ExportGridToExcel(
                m_grid, "x", routine == 0 ? GridExport::NoDataMessages::Standard : GridExport::NoDataMessages::Report);
        QVERIFY(written.isEmpty());
        // No file dialog may appear before the no-data message.
        QCOMPARE(m_asked, 0);
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.lastTitle(), title);
        QCOMPARE(p.lastText(), text);
        // The icon is Information even when the title reads 错误.
        QCOMPARE(p.messages.at(0).icon, Prompter::Icon::Information);
    }

    void exportFormats_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("text") << 2 << "t"
                              << "t.txt";
        QTest::newRow("csv") << 3 << "c"
                             << "c.csv";
        QTest::newRow("csv upper case kept") << 3 << "C.CSV"
                                             << "C.CSV";
        // The extension is matched to the chosen filter, so ".txt" under the CSV filter gets
        // ".csv" appended.
        QTest::newRow("other extension gets one") << 3 << "c.txt"
                                                  << "c.txt.csv";
        QTest::newRow("html") << 4 << "h"
                              << "h.htm";
        QTest::newRow("rtf") << 5 << "r"
                             << "r.rtf";
        QTest::newRow("excel") << 1 << "x"
                               << "x.xlsx";
    }

    void exportFormats()
    {
        QFETCH(int, filter);
        QFETCH(QString, name);
        QFETCH(QString, expectedName);
        ScriptedPrompter p;
        // A fresh folder for each data row, so no earlier file can trigger the overwrite question.
        QTemporaryDir dir;
        m_answerName = dir.filePath(name);
        m_answerFilter = filter;
        p.answer(QMessageBox::No);
        const QString written = ExportGrid(m_grid);
        QCOMPARE(written, dir.filePath(expectedName));
        QCOMPARE(p.texts(), QStringList { "导出成功，是否打开文件？" });
        const QByteArray bytes = readAll(written);
        QVERIFY(!bytes.isEmpty());
        Table got;
        switch (filter) {
        case 1:
            // Here only the zip signature is checked.
            QVERIFY(bytes.startsWith("PK")); // a zip: read back in excelReadBack
            return;
        case 2:
            got = parseText(bytes);
            break;
        case 3:
            got = parseCsv(withoutBom(bytes));
            break;
        case 4:
            // The HTML must declare UTF-8 and parse as XML for parseHtml.
            QVERIFY(bytes.contains("<meta charset=\"utf-8\"/>"));
            got = parseHtml(bytes);
            break;
        default:
            QVERIFY(!bytes.contains("\xe8")); // Chinese only as \uN escapes
            got = parseRtf(bytes);
            break;
        }
        // Every row, titles included, must match exactly, which checks column order, hidden-column
        // removal and escaping of the awkward names.
        QCOMPARE(got.size(), m_expected.size());
        for (int r = 0; r < got.size(); ++r)
            QCOMPARE(got.at(r), m_expected.at(r));
    }

    void overwriteQuestion()
    {
        ScriptedPrompter p;
        const QString path = m_dir.filePath("exists.csv");
        // Pre-creates the target so the export must ask before overwriting.
        GridWriters::WriteFile(path, "old");
        m_answerName = path;
        m_answerFilter = 3;
        p.answer(QMessageBox::Cancel);
        QCOMPARE(ExportGrid(m_grid), QString());
        QCOMPARE(p.texts(), QStringList { "文件名已存在，是否覆盖   " });
        // Cancel leaves the old three bytes untouched.
        QCOMPARE(readAll(path), QByteArray("old"));

        p.clear();
        // The first answer accepts the overwrite and the second opens the file.
        p.answer(QMessageBox::Ok);
        p.answer(QMessageBox::Yes);
        QCOMPARE(ExportGrid(m_grid), path);
        QCOMPARE(p.texts(), (QStringList { "文件名已存在，是否覆盖   ", "导出成功，是否打开文件？" }));
        // More than 1000 bytes shows that the full 300-row export replaced the old content.
        QVERIFY(readAll(path).size() > 1000);
        QCOMPARE(m_opened, QStringList { path });
    }

    void writeFailure()
    {
        ScriptedPrompter p;
        // The parent folders do not exist, so writing fails and a single Critical error is
        // expected.
        m_answerName = m_dir.filePath("no/such/folder/x");
        m_answerFilter = 2;
        QCOMPARE(ExportGrid(m_grid), QString());
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.lastTitle(), QStringLiteral("错误"));
        QCOMPARE(p.messages.at(0).icon, Prompter::Icon::Critical);
    }

    void csvQuoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "abc"
                               << "abc";
        // A field with a comma, quote, line break or leading space is wrapped in quotes, and inner
        // quotes are doubled. Non-ASCII text is left bare.
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"x\""
                               << "\"say \"\"x\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("leading space") << " a"
                                       << "\" a\"";
        QTest::newRow("chinese") << "中文"
                                 << "中文";
    }

    void csvQuoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(GridWriters::CsvField(text), field);
    }

    void rtfEscapes()
    {
        QCOMPARE(GridWriters::RtfText(QStringLiteral("a{b}\\c")), QByteArray("a\\{b\\}\\\\c"));
        // 中 is U+4E2D = 20013; characters above U+7FFF go out as negative numbers.
        QCOMPARE(GridWriters::RtfText(QStringLiteral("中")), QByteArray("\\u20013?"));
        // 0xFF0C is 65292, above 32767, so it is written as 65292 - 65536 = -244.
        QCOMPARE(GridWriters::RtfText(QString(QChar(0xFF0C))), QByteArray("\\u-244?"));
    }

    void printToPdf()
    {
        const QString pdf = m_dir.filePath("grid.pdf");
        PrintGridToPdf(QStringLiteral("货品列表"), m_grid, pdf);
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        // 300 rows do not fit on one page.
        const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/")
            + bytes.count("/Type /Page>");
        QVERIFY2(pages > 1, QByteArray::number(pages));

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        // The text checks run only when pdftotext is installed; the page count is always checked.
        if (!pdftotext.isEmpty()) {
            QProcess proc;
            proc.start(pdftotext, { pdf, "-" });
            QVERIFY(proc.waitForFinished(30000));
            // Qt's PDF maps a few characters of the Chinese font to their Kangxi radicals (人 read
            // back as ⼈); compatibility normalisation takes them back.
            const QString text
                = QString::fromUtf8(proc.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
            QVERIFY(text.contains(QStringLiteral("货品列表")));
            QVERIFY(text.contains(QStringLiteral("制单人:张三")));
            QVERIFY(text.contains(QStringLiteral("G299")));
            // The hidden column's value must not be printed.
            QVERIFY(!text.contains(QStringLiteral("不该导出")));
        }
    }

    void printPreviewOpensWithoutBlocking()
    {
        PrintGrid(QStringLiteral("货品列表"), m_grid);
        // The preview must already be visible when PrintGrid returns.
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(WindowHost::lastOpened());
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        dlg->reject();
        // QTRY_VERIFY polls, because the host may forget the dialog only after reject returns.
        QTRY_VERIFY(WindowHost::lastOpened() == nullptr);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestExport)
#include "tst_export.moc"
