/*
 * Turns a column layout file into ColumnSpec entries: load opens the file, decode turns its bytes
 * into text, parse walks the lines, and splitLine breaks each line into fields. The settings, read
 * from the configuration by fromConfig, give the decimal places of formatted columns and decide
 * whether multi-unit columns are kept. A line whose third field is not exactly "1" is skipped
 * rather than rejected, and so is an empty line. Only a used line with a width that is not an
 * integer stops the load, with a DbError naming its 1-based line.
 */
#include "app/FileLayout.h"

#include "app/DbError.h"
#include "app/FieldShowLayout.h"
#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

// Missing keys fall back to 0 places and multi-unit off, so a configuration without these sections
// still gives a usable layout.
FileLayoutSettings FileLayoutSettings::fromConfig(const IniFile& config)
{
    FileLayoutSettings s;
    s.dotPrice = config.readInteger(QStringLiteral("DotSize"), QStringLiteral("DotPrice"), 0);
    s.dotQty = config.readInteger(QStringLiteral("DotSize"), QStringLiteral("DotQty"), 0);
    s.dotAmt = config.readInteger(QStringLiteral("DotSize"), QStringLiteral("DotAmt"), 0);
    s.multiUnit = config.readBool(QStringLiteral("Config"), QStringLiteral("MultiUnit"), false);
    return s;
}

QString FileLayout::filePath(const QString& programFolder, const QString& name)
{
    // Example: folder "C:/App" and name "sale" give "C:/App/inc/sale.inc".
    return QDir(programFolder).filePath(QStringLiteral("inc/") + name + QStringLiteral(".inc"));
}

QStringList FileLayout::splitLine(const QString& line)
{
    // Delimited text: white space and ';' separate, '"' quotes ("" inside quotes is one quote).
    QStringList fields;
    const int n = static_cast<int>(line.size());
    // Every character at or below a space counts as white space, tabs and control characters
    // included; past the end it is false, so the skipping loops stop there.
    auto blank = [&](int i) { return i < n && line.at(i) <= u' '; };
    int i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString field;
        // A quoted field copies characters up to the closing quote; a quote that is never closed
        // takes the rest of the line. Example: "a""b" gives a"b. Text right after the closing
        // quote starts a new field, so "ab"cd gives ab and cd.
        if (line.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
        } else {
            const int start = i;
            // An unquoted field ends at white space or ';'; a '"' inside it stays a plain
            // character.
            while (i < n && line.at(i) > u' ' && line.at(i) != u';')
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        while (blank(i))
            ++i;
        // Only one ';' is taken per field, so "a;;b" gives a, an empty field and b, while "a b"
        // and "a ; b" both give a and b.
        if (i < n && line.at(i) == u';') {
            if (i + 1 == n)
                fields.append(QString()); // a trailing separator ends with an empty field
            ++i;
            while (blank(i))
                ++i;
        }
    }
    return fields;
}

QString FileLayout::decode(const QByteArray& bytes)
{
    // The stateless decoder judges the whole buffer at once, so hasError reports any invalid
    // sequence; the byte-order mark is dropped only on this UTF-8 path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder gbk("GBK");
    // When this Qt build has no GBK codec, the local 8-bit code page is used instead.
    if (gbk.isValid())
        return gbk.decode(bytes);
    return QString::fromLocal8Bit(bytes);
}

QList<ColumnSpec> FileLayout::parse(const QString& text, const FileLayoutSettings& settings)
{
    QList<ColumnSpec> columns;
    const QStringList lines = text.split(u'\n');
    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        QString line = lines.at(lineNo);
        // Chopping '\r' lets files with LF and CRLF line ends parse alike.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList f = splitLine(line);
        // Missing fields read as empty, so a line with fewer than three fields is skipped and a
        // line without fields 4 to 7 gets no footer, no format and is editable.
        auto at = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
        if (at(2) != QLatin1String("1"))
            continue;
        if (at(5) == QLatin1String("1") && !settings.multiUnit)
            continue;
        ColumnSpec c;
        c.field = at(0);
        c.title = at(1);
        bool ok = false;
        // An empty or non-numeric width on a used line throws rather than defaulting.
        c.width = at(3).toInt(&ok);
        if (!ok)
            throw DbError(QStringLiteral("列布局第%1行的宽度不是整数: %2").arg(lineNo + 1).arg(at(3)));
        if (at(4) == QLatin1String("1")) {
            c.footer = ColumnSpec::Footer::Sum;
        } else if (at(4) == QLatin1String("2")) {
            c.footer = ColumnSpec::Footer::Count;
            // With footer "2" on the first column there is no earlier column, so no label is set.
            if (!columns.isEmpty()) {
                columns.last().footer = ColumnSpec::Footer::Text;
                columns.last().footerText = QStringLiteral("合计");
            }
        }
        const QString kind = at(6);
        // Any other kind leaves the ColumnSpec's default format.
        if (kind == QLatin1String("1"))
            c.format = NumberFormat(settings.dotPrice);
        else if (kind == QLatin1String("2"))
            c.format = NumberFormat(settings.dotQty);
        else if (kind == QLatin1String("3"))
            c.format = NumberFormat(settings.dotAmt);
        c.readOnly = at(7) == QLatin1String("1");
        columns.append(c);
    }
    return columns;
}

QList<ColumnSpec> FileLayout::load(const QString& path, const FileLayoutSettings& settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("无法打开列布局文件 %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(decode(file.readAll()), settings);
}
