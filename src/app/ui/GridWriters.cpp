/*
 * Turns a grid's column titles and row texts into the bytes of tab-separated text, CSV, HTML or
 * RTF, and writes such bytes, or an .xlsx workbook built from typed values, to a file. Text and
 * Csv follow one pattern: a line lambda formats each cell, titles come first, lines end in CRLF,
 * and the byte-order mark is put before the UTF-8 text. Rtf builds one row definition from the
 * widths and repeats it for the bold title row and each data row, escaping cells through RtfText.
 * Both writers report failure by throwing DbError with the native path in the message.
 */
#include "app/ui/GridWriters.h"

#include "app/DbError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <xlsxwriter.h>

namespace GridWriters {

namespace {
// The byte-order mark that Text and Csv put before their UTF-8 text.
const QByteArray kBom("\xEF\xBB\xBF");

// Keeps a cell on one tab-separated line. The CRLF pair is replaced before lone CR and LF so that
// it gives one space: "a\r\nb" becomes "a b", not "a  b".
QString flat(QString s)
{
    s.replace(u'\t', u' ');
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

QString htmlEscape(const QString& s)
{
    QString out = s.toHtmlEscaped(); // & < > "
    // toHtmlEscaped leaves the apostrophe as it is, so it is turned into a numeric reference here
    // as well.
    out.replace(u'\'', QLatin1String("&#39;"));
    return out;
}
} // namespace

QByteArray Text(const QStringList& titles, const QList<QStringList>& rows)
{
    QString out;
    auto line = [&](const QStringList& cells) {
        QStringList flatCells;
        for (const QString& c : cells)
            flatCells.append(flat(c));
        out += flatCells.join(u'\t') + QLatin1String("\r\n");
    };
    line(titles);
    for (const QStringList& r : rows)
        line(r);
    return kBom + out.toUtf8();
}

QString CsvField(const QString& text)
{
    // Quoted when the text holds a comma, a double quote or a line break, or starts or ends with
    // white space a reader might trim; an empty text stays unquoted.
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString t = text;
    // Inner quotes are doubled inside the outer pair: say "hi" becomes "say ""hi""".
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + t + u'"';
}

QByteArray Csv(const QStringList& titles, const QList<QStringList>& rows)
{
    QString out;
    auto line = [&](const QStringList& cells) {
        QStringList quoted;
        for (const QString& c : cells)
            quoted.append(CsvField(c));
        out += quoted.join(u',') + QLatin1String("\r\n");
    };
    line(titles);
    for (const QStringList& r : rows)
        line(r);
    return kBom + out.toUtf8();
}

QByteArray Html(const QStringList& titles, const QList<QStringList>& rows, const QString& documentTitle)
{
    QString out;
    out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>");
    out += htmlEscape(documentTitle);
    out += QLatin1String("</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const QString& t : titles)
        out += QLatin1String("<th>") + htmlEscape(t) + QLatin1String("</th>");
    out += QLatin1String("</tr>\n");
    for (const QStringList& r : rows) {
        out += QLatin1String("<tr>");
        for (const QString& c : r)
            out += QLatin1String("<td>") + htmlEscape(c) + QLatin1String("</td>");
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

QByteArray RtfText(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\r') {
            // A CR directly before an LF is skipped so that the pair gives a single \line; a lone
            // CR gives its own.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue;
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // \uN takes a signed 16-bit number; '?' is the fallback for readers without Unicode.
            out += "\\u" + QByteArray::number(static_cast<int>(static_cast<int16_t>(c))) + '?';
        }
    }
    return out;
}

QByteArray Rtf(const QStringList& titles, const QList<QStringList>& rows, const QList<int>& widths)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\uc1\\f0\\fs18\r\n";
    QByteArray rowDef = "\\trowd\\trgaph60";
    int right = 0;
    for (int i = 0; i < titles.size(); ++i) {
        // A column without a width, or with one of zero or less, is 100 pixels wide. \cellx takes
        // the cumulative right edge: widths 80 and 120 give cellx1200 and cellx3000.
        const int px = i < widths.size() && widths.at(i) > 0 ? widths.at(i) : 100;
        right += px * 15; // twips at 96 dots per inch
        rowDef += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + QByteArray::number(right);
    }
    rowDef += "\r\n";
    // Cells past the title count are dropped; cells.value(i) gives an empty cell where a row is
    // shorter than the titles.
    auto row = [&](const QStringList& cells, bool bold) {
        out += rowDef;
        for (int i = 0; i < titles.size(); ++i) {
            out += "\\pard\\intbl";
            out += bold ? "\\b " : " ";
            out += RtfText(cells.value(i));
            out += bold ? "\\b0\\cell\r\n" : "\\cell\r\n";
        }
        out += "\\row\r\n";
    };
    row(titles, true);
    for (const QStringList& r : rows)
        row(r, false);
    out += "\\pard\r\n}\r\n";
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and commit replaces the target only on success, so a
    // failed export leaves an existing file as it was; a short write counts as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw DbError(QStringLiteral("无法写入文件 %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
}

void WriteXlsx(const QString& path, const QStringList& titles, const QList<QVariantList>& rows,
    const QStringList& numberFormats, const QList<int>& widths)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw DbError(QStringLiteral("无法建立文件 %1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // One format per column, null where the column has no number format; the data loop looks it up
    // by column.
    QList<lxw_format*> formats;
    for (int c = 0; c < titles.size(); ++c) {
        lxw_format* f = nullptr;
        const QString nf = numberFormats.value(c);
        if (!nf.isEmpty()) {
            f = workbook_add_format(book);
            format_set_num_format(f, nf.toUtf8().constData());
        }
        formats.append(f);
        // Widths come in pixels and are divided by 7 for the sheet's column width: 84 pixels give
        // 12.
        if (c < widths.size() && widths.at(c) > 0)
            worksheet_set_column(
                sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths.at(c) / 7.0, nullptr);
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), titles.at(c).toUtf8().constData(), bold);
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows.at(r);
        // Data starts on the second sheet row, below the bold titles in row 0.
        const auto xr = static_cast<lxw_row_t>(r + 1);
        // Values past the title count are ignored; null values leave their cell empty.
        for (int c = 0; c < titles.size() && c < row.size(); ++c) {
            const QVariant& v = row.at(c);
            const auto xc = static_cast<lxw_col_t>(c);
            if (v.isNull())
                continue;
            const int t = v.typeId();
            const bool number = t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong
                || t == QMetaType::ULongLong || t == QMetaType::Double || t == QMetaType::Float;
            // Only the listed integer and floating types are numbers, written as doubles in the
            // column's format; every other type (dates, bools, strings) goes in as its toString
            // text.
            if (number)
                worksheet_write_number(sheet, xr, xc, v.toDouble(), formats.at(c));
            else
                worksheet_write_string(sheet, xr, xc, v.toString().toUtf8().constData(), nullptr);
        }
    }
    // workbook_close writes the file and frees the workbook, so errors in writing show up only
    // here.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        throw DbError(QStringLiteral("无法写入文件 %1: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(err))));
}

} // namespace GridWriters
