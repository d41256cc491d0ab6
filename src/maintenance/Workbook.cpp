/*
 * Loads a spreadsheet file into named sheets of text cells, each sheet a header row turned into
 * unique column names plus data rows padded to one width. read() chooses the reader by the file's
 * leading bytes (zip to readXlsx, compound file to readXls after an encryption check), and falls
 * back to readCsv only for a .csv or .txt suffix. Each reader builds the cell grid in its own way
 * and hands it to addSheet, which drops empty rows and takes the first remaining row as the
 * header. Every failure is raised through refuse() as a DbError whose message names the file and
 * the reason, so callers see one kind of error.
 */
#include "maintenance/Workbook.h"

#include "app/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace {

// Leading bytes read() compares against the file head to send a file to readXlsx.
const QByteArray kZipMagic("PK\x03\x04", 4);
const QByteArray kCfbMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// Checked against each zip entry's stated size in ZipArchive::entry before anything is read.
constexpr qint64 kMaxEntrySize = 256LL * 1024 * 1024; // a larger part is taken as damage, not data

// Every reader error goes through here, so each message begins with the file's native path.
[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    throw DbError(QStringLiteral("无法读取文件 %1：%2").arg(QDir::toNativeSeparators(path), reason));
}

QString encryptedReason()
{
    return QStringLiteral("文件设有密码保护（已加密），请在 Excel 中取消密码后再导入");
}
QString damagedReason()
{
    return QStringLiteral("文件不完整或已损坏");
}

// An encrypted Office Open XML workbook is a compound file holding the stream "EncryptedPackage".
bool isEncryptedPackage(const QByteArray& bytes)
{
    // The stream name is searched in its UTF-16LE form: each ASCII character becomes its low byte
    // followed by a zero byte.
    const QString name = QStringLiteral("EncryptedPackage");
    QByteArray utf16;
    for (QChar c : name) {
        utf16.append(static_cast<char>(c.unicode() & 0xff));
        utf16.append('\0');
    }
    // Only the bytes passed in are searched; read() passes at most the first 4 MiB of the file.
    return bytes.startsWith(kCfbMagic) && bytes.contains(utf16);
}

// ---- .xlsx ----

class ZipArchive {
public:
    explicit ZipArchive(const QString& path)
        : m_path(path)
    {
        int error = 0;
        // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a truncated file
        // fails here rather than at a later read.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_zip)
            refuse(path, damagedReason()); // it starts like a zip file, so it was cut short or damaged
    }
    // zip_discard closes the archive without writing anything back to it.
    ~ZipArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // A negative index from zip_name_locate means the name is absent; the lookup is case-sensitive
    // (flags 0).
    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // Returns the whole uncompressed entry, or throws for a missing, oversized, encrypted or
    // short-read entry; the caller never receives partial data.
    QByteArray entry(const QString& name) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, name.toUtf8().constData(), 0, &st) != 0)
            refuse(m_path, QStringLiteral("工作簿缺少 %1，文件已损坏").arg(name));
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(kMaxEntrySize))
            refuse(m_path, QStringLiteral("工作簿中的 %1 过大").arg(name));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            refuse(m_path, encryptedReason());
        zip_file_t* f = zip_fopen(m_zip, name.toUtf8().constData(), 0);
        if (!f)
            refuse(m_path, damagedReason());
        QByteArray data;
        // The buffer is sized from the entry's stated size, and a read returning any other count
        // is refused below.
        data.resize(static_cast<qsizetype>(st.size));
        zip_int64_t got = st.size > 0 ? zip_fread(f, data.data(), st.size) : 0;
        zip_fclose(f);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            refuse(m_path, damagedReason());
        return data;
    }

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

// Zero-based column of a cell reference ("C7" → 2); -1 when there is none.
int columnOfRef(QStringView ref)
{
    // Letters are read as a base-26 number with A=1; the first character that is not a letter ends
    // the loop, so the row digits are ignored.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        // For "AB12": A gives 1, then 1*26+2 = 28, and the function returns 27.
        col = col * 26 + (u - u'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : col - 1;
}

// The text of all <t> inside the current element (rich text runs joined; phonetic guides skipped).
QString readTextOf(QXmlStreamReader& x)
{
    QString text;
    // The element name is stored so the loop stops at this element's own end tag; it is called on
    // <si> and <is>.
    const QString end = x.name().toString();
    // Counts open <rPh> elements, so a <t> nested at any depth inside a phonetic guide is left
    // out.
    int phonetic = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                ++phonetic;
            else if (x.name() == u"t" && phonetic == 0)
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --phonetic;
            else if (x.name() == end)
                break;
        }
    }
    return text;
}

// Decides whether a custom number format shows dates or times: after stripping, any y, d, h, s or
// m counts; "yyyy-mm-dd" and "[h]:mm" are true, while "0.00" and "[Red]0" are false.
bool isDateFormatCode(QString code)
{
    // Quoted texts, escaped characters and colours do not count.
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
    code = code.toLower();
    if (code == QLatin1String("general") || code.isEmpty())
        return false;
    for (QChar c : code)
        if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm')
            return true;
    return false;
}

bool isBuiltInDateFormat(int id)
{
    // Built-in number format ids inside these ranges are treated as date formats; all other
    // built-in ids are treated as plain numbers.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// Maps a relationship target to a zip entry name: a leading slash means the path is already from
// the root ("/xl/a.xml" gives "xl/a.xml"), otherwise it is relative to xl/
// ("worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml").
QString resolvePart(const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString p = QStringLiteral("xl/") + target;
    return QDir::cleanPath(p);
}

} // namespace

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Worksheet& s : m_sheets)
        names << s.name;
    return names;
}

// Whole values below 1e15 are shown without a decimal point (3.0 gives "3"), others with 15
// significant digits; NaN and infinities give an empty string.
QString Workbook::numberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString Workbook::serialDateText(double serial, bool date1904)
{
    // floor keeps the time part positive for negative serials, so -0.25 becomes day -1 with
    // fraction 0.75.
    qint64 days = static_cast<qint64>(std::floor(serial));
    const double fraction = serial - static_cast<double>(days);
    QDate date;
    // In the 1900 system, serial 59 gives 1900-02-28 and serial 61 gives 1900-03-01; serial 60
    // also gives 1900-02-28.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days < 60) // the 1900 system counts a 29 February 1900 that never was
        date = QDate(1899, 12, 31).addDays(days);
    else
        date = QDate(1899, 12, 30).addDays(days);
    // A fraction of 0.5 gives 43200 seconds, shown as 12:00:00; a fraction that rounds to a whole
    // day shows only the date, without moving to the next day.
    const int seconds = static_cast<int>(std::lround(fraction * 86400.0));
    if (seconds == 0 || seconds >= 86400)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd "))
        + QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

// A blank header becomes F plus its 1-based position, and a name already used, compared
// case-insensitively, gets the smallest free number: ["Name", "", "name"] gives ["Name", "F2",
// "name1"].
QStringList Workbook::columnNames(const QStringList& header)
{
    QStringList names;
    for (qsizetype i = 0; i < header.size(); ++i) {
        QString name = header.at(i).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        if (names.contains(name, Qt::CaseInsensitive)) {
            int n = 1;
            while (names.contains(name + QString::number(n), Qt::CaseInsensitive))
                ++n;
            name += QString::number(n);
        }
        names << name;
    }
    return names;
}

// The sheet is added even when every row is blank; it then has no columns and no rows.
void Workbook::addSheet(const QString& name, QList<QStringList> cells)
{
    Worksheet s;
    s.name = name;
    // Rows that hold nothing are no records.
    QList<QStringList> rows;
    for (QStringList& r : cells) {
        bool any = false;
        for (const QString& v : r)
            any = any || !v.trimmed().isEmpty();
        if (any)
            rows << std::move(r);
    }
    // The first non-blank row is the header, and every row, the header included, is padded with
    // empty cells to the widest row so each record has exactly one value per column.
    if (!rows.isEmpty()) {
        QStringList header = rows.takeFirst();
        int width = static_cast<int>(header.size());
        for (const QStringList& r : rows)
            width = std::max(width, static_cast<int>(r.size()));
        while (header.size() < width)
            header << QString();
        s.columns = columnNames(header);
        for (QStringList& r : rows) {
            while (r.size() < width)
                r << QString();
            s.rows << std::move(r);
        }
    }
    m_sheets << std::move(s);
}

// Content decides the format before the suffix does, so an .xlsx file renamed to .csv is still
// read as a workbook.
Workbook Workbook::read(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        refuse(path, QStringLiteral("文件不存在"));
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    // Only the first eight bytes are needed to tell the formats apart; the file is closed again so
    // each reader can open the path itself.
    const QByteArray head = file.read(8);
    file.close();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (head.startsWith(kZipMagic))
        return readXlsx(path);
    if (head.startsWith(kCfbMagic)) {
        QFile whole(path);
        whole.open(QIODevice::ReadOnly);
        // Encryption is checked here because an encrypted .xlsx also has the compound-file header
        // and would otherwise be handed to readXls.
        if (isEncryptedPackage(whole.read(4LL * 1024 * 1024)))
            refuse(path, encryptedReason());
        return readXls(path);
    }
    // The suffix is tested before the size, so an empty .csv is read as a sheet with no rows
    // instead of being refused.
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) {
        if (!file.open(QIODevice::ReadOnly))
            refuse(path, file.errorString());
        return readCsv(path, file.readAll());
    }
    if (file.size() == 0)
        refuse(path, QStringLiteral("文件是空的"));
    refuse(path, QStringLiteral("不是 Excel 工作簿（文件内容不是 .xlsx、.xls 或 .csv 格式）"));
}

// Reads the workbook in a fixed order: workbook.xml for sheet names and the date system, the
// relationships for sheet parts, shared strings, and styles for date formats, then each sheet's
// cells, which rely on all of these.
Workbook Workbook::readXlsx(const QString& path)
{
    ZipArchive zip(path);
    Workbook book;
    book.m_path = path;
    if (zip.has(QStringLiteral("EncryptedPackage")))
        refuse(path, encryptedReason());
    if (!zip.has(QStringLiteral("xl/workbook.xml")))
        refuse(path, QStringLiteral("不是 Excel 工作簿（缺少 xl/workbook.xml）"));

    // Called after each part's read loop, so malformed XML in any part is reported as damage with
    // that part's name.
    auto parseError = [&](const QXmlStreamReader& x, const QString& part) {
        if (x.hasError())
            refuse(path, QStringLiteral("%1 无法解析（%2），文件已损坏").arg(part, x.errorString()));
    };

    // Sheets in workbook order, with the part each is stored in.
    QList<QPair<QString, QString>> sheets; // name, relationship id
    // Changes how date-styled serial numbers are turned into dates, from the workbookPr attribute
    // date1904 ("1" or "true").
    bool date1904 = false;
    {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet") {
                QString rid;
                // The attribute is matched by its local name only, so the namespaced r:id is found
                // whatever prefix the file uses.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id")
                        rid = a.value().toString();
                sheets << qMakePair(x.attributes().value(QStringLiteral("name")).toString(), rid);
            } else if (x.isStartElement() && x.name() == u"workbookPr") {
                const QString v = x.attributes().value(QStringLiteral("date1904")).toString();
                date1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
        }
        parseError(x, QStringLiteral("xl/workbook.xml"));
    }
    // Relationship id to resolved entry name; when the rels part is missing, the lookup below
    // falls back to sheetN.xml by position.
    QHash<QString, QString> targets;
    if (zip.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"Relationship")
                targets.insert(x.attributes().value(QStringLiteral("Id")).toString(),
                    resolvePart(x.attributes().value(QStringLiteral("Target")).toString()));
        }
        parseError(x, QStringLiteral("xl/_rels/workbook.xml.rels"));
    }
    // Each <si> gives one string, and its index in this list is the value that cells of type "s"
    // store.
    QStringList shared;
    if (zip.has(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                shared << readTextOf(x);
        }
        parseError(x, QStringLiteral("xl/sharedStrings.xml"));
    }
    // Which cell styles show numbers as dates.
    QList<bool> dateStyles;
    if (zip.has(QStringLiteral("xl/styles.xml"))) {
        QXmlStreamReader x(zip.entry(QStringLiteral("xl/styles.xml")));
        // Holds the custom formats met so far, so only numFmt elements that come before an xf in
        // styles.xml affect it.
        QHash<int, bool> customDate;
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == u"numFmt")
                    customDate.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                        isDateFormatCode(x.attributes().value(QStringLiteral("formatCode")).toString()));
                else if (x.name() == u"cellXfs")
                    inCellXfs = true;
                else if (inCellXfs && x.name() == u"xf") {
                    // Entries are added in xf order, so a cell's s attribute indexes this list
                    // directly; an xf without numFmtId reads as id 0.
                    const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
                    dateStyles << (customDate.contains(id) ? customDate.value(id) : isBuiltInDateFormat(id));
                }
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        parseError(x, QStringLiteral("xl/styles.xml"));
    }

    for (qsizetype si = 0; si < sheets.size(); ++si) {
        // Sheet parts are looked up by relationship id; a missing relationship falls back to
        // xl/worksheets/sheet<position>.xml, and a missing part gives an empty sheet.
        const QString part
            = targets.value(sheets.at(si).second, QStringLiteral("xl/worksheets/sheet%1.xml").arg(si + 1));
        QList<QStringList> cells;
        if (zip.has(part)) {
            QXmlStreamReader x(zip.entry(part));
            int rowIndex = -1;
            int nextCol = 0;
            while (!x.atEnd()) {
                x.readNext();
                if (!x.isStartElement())
                    continue;
                if (x.name() == u"row") {
                    bool ok = false;
                    // The r attribute is 1-based; a missing, unreadable or non-increasing r places
                    // the row after the previous one, so r="3" then a row without r gives indexes
                    // 2 and 3.
                    const int r = x.attributes().value(QStringLiteral("r")).toInt(&ok) - 1;
                    rowIndex = ok && r > rowIndex ? r : rowIndex + 1;
                    // An index past 1048575 is refused as damage, which also limits how many empty
                    // rows the loop below can add.
                    if (rowIndex > 1048575)
                        refuse(path, damagedReason());
                    while (cells.size() <= rowIndex)
                        cells << QStringList();
                    nextCol = 0;
                } else if (x.name() == u"c" && rowIndex >= 0) {
                    const QXmlStreamAttributes a = x.attributes();
                    // Cells without a reference follow the previous cell in the row, starting from
                    // column 0 at each new row.
                    int col = columnOfRef(a.value(QStringLiteral("r")));
                    if (col < 0)
                        col = nextCol;
                    if (col > 16383)
                        refuse(path, damagedReason());
                    nextCol = col + 1;
                    const QString type = a.value(QStringLiteral("t")).toString();
                    // A missing s attribute reads as style 0, which is looked up like any other
                    // style.
                    const int style = a.value(QStringLiteral("s")).toInt();
                    QString raw;
                    QString inlineText;
                    bool hasInline = false;
                    // Reads the cell's children up to </c>: <v> gives the raw value, <is> the
                    // inline text, and any other child, such as a formula, is skipped entirely.
                    while (!x.atEnd()) {
                        x.readNext();
                        if (x.isStartElement() && x.name() == u"v")
                            raw = x.readElementText();
                        else if (x.isStartElement() && x.name() == u"is") {
                            inlineText = readTextOf(x);
                            hasInline = true;
                        } else if (x.isStartElement()) {
                            x.skipCurrentElement();
                        } else if (x.isEndElement() && x.name() == u"c") {
                            break;
                        }
                    }
                    QString value;
                    // A shared string index that does not parse or lies outside the table is
                    // refused as damage rather than shown as an empty cell.
                    if (type == QLatin1String("s")) {
                        bool ok = false;
                        const int i = raw.toInt(&ok);
                        if (!ok || i < 0 || i >= shared.size())
                            refuse(path, QStringLiteral("单元格引用了不存在的共享文本，文件已损坏"));
                        value = shared.at(i);
                    } else if (type == QLatin1String("inlineStr")) {
                        value = hasInline ? inlineText : raw;
                    } else if (type == QLatin1String("b")) {
                        value = raw.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                        value = raw;
                    } else if (type == QLatin1String("d")) {
                        // Keeps the first ten characters of the ISO date, so any time part is
                        // dropped.
                        value = raw.left(10);
                    } else if (!raw.isEmpty()) {
                        // Cells without a matched t, including t="n", land here: text that is not
                        // a number is kept as it is, a date-styled number becomes a date, and
                        // other numbers go through numberText.
                        bool ok = false;
                        const double d = raw.toDouble(&ok);
                        if (!ok)
                            value = raw;
                        else if (style >= 0 && style < dateStyles.size() && dateStyles.at(style))
                            value = serialDateText(d, date1904);
                        else
                            value = numberText(d);
                    }
                    // The row grows to the cell's column, so cells that were skipped stay empty
                    // strings.
                    QStringList& row = cells[rowIndex];
                    while (row.size() <= col)
                        row << QString();
                    row[col] = value;
                }
            }
            parseError(x, part);
        }
        // Blank rows and header handling are left to addSheet, so gaps kept in cells cost nothing
        // in the result.
        book.addSheet(sheets.at(si).first, std::move(cells));
    }
    return book;
}

Workbook Workbook::readXls(const QString& path)
{
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    // The handle is closed here on a failed open because the Closer below is created only after a
    // successful one.
    if (rc != FREEXL_OK) {
        if (h)
            freexl_close(h);
        refuse(path, rc == FREEXL_FILE_NOT_FOUND ? QStringLiteral("文件无法打开") : damagedReason());
    }
    // Closes the handle on every way out of the function, including each refuse() throw.
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer { h };
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        refuse(path, encryptedReason());
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(h, FREEXL_BIFF_DATEMODE, &dateMode);
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        refuse(path, damagedReason());
    Workbook book;
    book.m_path = path;
    // Sheet indexes are unsigned short because the freexl calls take that type.
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, i, &name) != FREEXL_OK || freexl_select_active_worksheet(h, i) != FREEXL_OK)
            refuse(path, damagedReason());
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            refuse(path, damagedReason());
        QList<QStringList> cells;
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList row;
            // Reads every cell inside the sheet's dimensions, so rows come out rectangular even
            // before addSheet pads them.
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                    refuse(path, damagedReason());
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row << QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    row << numberText(v.value.double_value);
                    break;
                // Dates and times are taken as the text freexl provides, not converted through
                // serialDateText.
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row << QString::fromUtf8(v.value.text_value);
                    break;
                // Empty cells and any other cell type become empty strings.
                default:
                    row << QString();
                }
            }
            cells << row;
        }
        book.addSheet(QString::fromUtf8(name), std::move(cells));
    }
    Q_UNUSED(dateMode);
    return book;
}

Workbook Workbook::readCsv(const QString& path, const QByteArray& bytes)
{
    QString text;
    // With a UTF-8 byte-order mark, invalid UTF-8 is refused outright, with no GB18030 fallback.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = dec.decode(bytes.mid(3));
        if (dec.hasError())
            refuse(path, QStringLiteral("文件标明为 UTF-8 编码，但内容不是有效的 UTF-8 文本"));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = dec.decode(bytes.mid(2));
    } else {
        // Without a byte-order mark, strict UTF-8 is tried first, and GB18030 only when that
        // fails.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // Refused when this Qt build has no GB18030 decoder.
            QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
            if (!gbk.isValid())
                refuse(path, QStringLiteral("无法识别文件的文字编码"));
            text = gbk.decode(bytes);
            if (gbk.hasError())
                refuse(path, QStringLiteral("无法识别文件的文字编码（既不是 UTF-8 也不是 GBK）"));
        }
    }
    // A NUL character after decoding means the bytes are binary, not text.
    if (text.contains(QChar(0)))
        refuse(path, QStringLiteral("不是文本文件"));
    // The separator is the one of ',', ';' and tab the first line uses most.
    const QString firstLine = text.left(text.indexOf(u'\n'));
    // Comma wins ties, and tab must beat the best count so far; "a;b;c,d" has one comma and two
    // semicolons, so ';' is used. A text without a newline is searched as a whole.
    QChar sep = u',';
    qsizetype best = firstLine.count(u',');
    for (QChar c : { QChar(u';'), QChar(u'\t') })
        if (firstLine.count(c) > best) {
            best = firstLine.count(c);
            sep = c;
        }
    QList<QStringList> cells;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    // One pass over the text builds the fields and rows; quoted is true inside a quoted field, and
    // fieldStarted is true once the current field has any character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, "" gives one quote character: the field "b ""x""" reads as b "x".
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            // A quote opens quoting only at the start of a field; a quote in the middle of a field
            // is kept as an ordinary character.
            quoted = true;
            fieldStarted = true;
        } else if (c == sep) {
            row << field;
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n' || c == u'\r') {
            // CRLF ends a row once, and a lone CR or LF ends a row too; a blank line gives a row
            // with one empty field, which addSheet drops.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            row << field;
            cells << row;
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Reaching the end while still inside quotes is refused, so a truncated file is not imported
    // with a merged last field.
    if (quoted)
        refuse(path, QStringLiteral("引号没有闭合，文件不完整"));
    // A last line with no final newline is still added as a row; a text ending in a newline adds
    // no extra row.
    if (fieldStarted || !row.isEmpty() || !field.isEmpty()) {
        row << field;
        cells << row;
    }
    Workbook book;
    book.m_path = path;
    // The CSV's only sheet is named after the file name without its extension.
    book.addSheet(QFileInfo(path).completeBaseName(), std::move(cells));
    return book;
}
