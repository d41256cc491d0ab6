#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A print layout of the band report engine, kept as a readable XML file ("*.qrl", qozt report
// layout) in Reports/ beside the program. Every length is in millimetres; object positions are
// relative to the top left corner of their band.

struct ReportObject {
    enum class Type { Text, Line, Rect, Picture };
    Type type = Type::Text;
    QString name; // objects the program fills by name (MTitle, mcust, mbig) carry it
    double x = 0, y = 0, w = 30, h = 6;
    // Text: literal text with [Dataset."field"], [Variable], [SUM(Dataset."field")],
    // [PAGESUM(Dataset."field")], [Page], [Pages], [Line] and [Date] expressions.
    QString text;
    // Applied to every expression value of the text: "money:2" (fixed places), "number:N"
    // (at most N places), "date:yyyy-MM-dd"; empty leaves values as they are.
    QString format;
    QString fontFamily;
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    QString align = QStringLiteral("left"); // left, center, right
    bool border = false; // a frame around a text
    double lineWidth = 0.2; // mm, for lines, rectangles and borders
    QString pictureFile; // a picture: a file (relative to the layout's folder or absolute) ...
    QByteArray pictureData; // ... or embedded image bytes (PNG, JPEG)

    bool operator==(const ReportObject&) const = default;
    static QString typeName(Type t);
    static bool typeOfName(const QString& name, Type* t);
};

struct ReportBand {
    enum class Kind { ReportTitle, PageHeader, ColumnHeader, Detail, Summary, PageFooter };
    Kind kind = Kind::Detail;
    double height = 10;
    QString dataset; // the detail band's data set: one band per row
    QList<ReportObject> objects;

    bool operator==(const ReportBand&) const = default;
    static QString kindName(Kind k);
    static bool kindOfName(const QString& name, Kind* k);
    static QString caption(Kind k); // the designer's title of the band
};

struct ReportLayout {
    QString title;
    double pageWidth = 210, pageHeight = 297; // portrait size; landscape swaps them
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QList<ReportBand> bands;

    bool operator==(const ReportLayout&) const = default;

    double paperWidth() const { return landscape ? pageHeight : pageWidth; }
    double paperHeight() const { return landscape ? pageWidth : pageHeight; }
    double contentWidth() const { return paperWidth() - marginLeft - marginRight; }
    // The band of a kind, or null.
    const ReportBand* band(ReportBand::Kind kind) const;
    ReportBand* band(ReportBand::Kind kind);
    // True when a text object of this name exists.
    bool hasObject(const QString& name) const;

    QByteArray toXml() const;
    // Parses a layout; on failure returns false and says why in `error`.
    static bool fromXml(const QByteArray& xml, ReportLayout* out, QString* error);

    // Reads a layout file. A missing file, an unreadable or invalid one gives `fallback` and,
    // for a file that exists but cannot be read, a message in `error`; never throws.
    static ReportLayout loadOr(const QString& path, const ReportLayout& fallback, QString* error);
    // Writes the layout; on failure returns false with a message.
    bool save(const QString& path, QString* error) const;

    // The built-in layouts: a goods bill and a bill of materials.
    static ReportLayout builtInBill();
    static ReportLayout builtInBom();
};

// The file names of the layouts in Reports/.
namespace ReportFiles {
inline const QString Bill = QStringLiteral("Reports/BillDepot.qrl");
inline const QString Bom = QStringLiteral("Reports/BillBom.qrl");
} // namespace ReportFiles
