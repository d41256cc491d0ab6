/*
 * Converts a ReportLayout to and from its XML file format and builds the two built-in layouts.
 * kTypes and kKinds map enum values to XML names, and kinds also to display captions, through
 * linear lookups. toXml writes a report element holding a page element and one band element per
 * band, each holding its objects. fromXml reads them back into a fresh layout and gathers bad
 * numbers in one shared ok flag. loadOr and save wrap these with file access, and loadOr falls
 * back to a given layout. builtInBill and builtInBom assemble layouts in millimetres from the
 * text, line and makeBand helpers.
 */
#include "bills/ReportLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
struct TypeName {
    ReportObject::Type type;
    const char* name;
};
// Each name is also the XML element of that object type. A type that is not listed has an empty
// name.
const TypeName kTypes[] = { { ReportObject::Type::Text, "text" }, { ReportObject::Type::Line, "line" },
    { ReportObject::Type::Rect, "rect" }, { ReportObject::Type::Picture, "picture" } };

struct KindName {
    ReportBand::Kind kind;
    const char* name;
    const char* caption;
};
const KindName kKinds[] = { { ReportBand::Kind::ReportTitle, "reportTitle", "报表标题" },
    { ReportBand::Kind::PageHeader, "pageHeader", "页眉" },
    { ReportBand::Kind::ColumnHeader, "columnHeader", "列标题" }, { ReportBand::Kind::Detail, "detail", "明细" },
    { ReportBand::Kind::Summary, "summary", "合计" }, { ReportBand::Kind::PageFooter, "pageFooter", "页脚" } };

// Ten significant digits without trailing zeros: 12.5 becomes "12.5" and 190 becomes "190".
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

// A missing attribute yields the fallback and leaves *ok alone. A value that is not a number, or
// that lies outside 0 to 10000 (so negative positions too), yields the fallback and clears *ok.
// fromXml shares one ok across many calls and reports the failure afterwards.
double attrDouble(const QXmlStreamAttributes& a, const char* name, double fallback, bool* ok)
{
    const QString key = QLatin1String(name);
    if (!a.hasAttribute(key))
        return fallback;
    bool good = false;
    const double v = a.value(key).toDouble(&good);
    if (!good || v < 0 || v > 10000) {
        *ok = false;
        return fallback;
    }
    return v;
}

// Only "1" or "true" count as set, and a missing attribute is false.
bool attrBool(const QXmlStreamAttributes& a, const char* name)
{
    const QString v = a.value(QLatin1String(name)).toString();
    return v == u"1" || v == u"true";
}
} // namespace

QString ReportObject::typeName(Type t)
{
    for (const TypeName& n : kTypes)
        if (n.type == t)
            return QLatin1String(n.name);
    return QString();
}

bool ReportObject::typeOfName(const QString& name, Type* t)
{
    for (const TypeName& n : kTypes)
        if (name == QLatin1String(n.name)) {
            *t = n.type;
            return true;
        }
    return false;
}

QString ReportBand::kindName(Kind k)
{
    for (const KindName& n : kKinds)
        if (n.kind == k)
            return QLatin1String(n.name);
    return QString();
}

// On an unknown name, *k is left unchanged and false is returned.
bool ReportBand::kindOfName(const QString& name, Kind* k)
{
    for (const KindName& n : kKinds)
        if (name == QLatin1String(n.name)) {
            *k = n.kind;
            return true;
        }
    return false;
}

// The caption is the readable band name used in fromXml's error messages.
QString ReportBand::caption(Kind k)
{
    for (const KindName& n : kKinds)
        if (n.kind == k)
            return QString::fromUtf8(n.caption);
    return QString();
}

// Returns the first band of the kind, so later duplicates are never laid out.
const ReportBand* ReportLayout::band(ReportBand::Kind kind) const
{
    for (const ReportBand& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

ReportBand* ReportLayout::band(ReportBand::Kind kind)
{
    for (ReportBand& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Compares names exactly across every band, so an empty name matches any unnamed object.
bool ReportLayout::hasObject(const QString& name) const
{
    for (const ReportBand& b : bands)
        for (const ReportObject& o : b.objects)
            if (o.name == name)
                return true;
    return false;
}

QByteArray ReportLayout::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("title"), title);
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(pageWidth));
    w.writeAttribute(QStringLiteral("height"), num(pageHeight));
    w.writeAttribute(
        QStringLiteral("orientation"), landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("marginLeft"), num(marginLeft));
    w.writeAttribute(QStringLiteral("marginTop"), num(marginTop));
    w.writeAttribute(QStringLiteral("marginRight"), num(marginRight));
    w.writeAttribute(QStringLiteral("marginBottom"), num(marginBottom));
    for (const ReportBand& b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), ReportBand::kindName(b.kind));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        for (const ReportObject& o : b.objects) {
            // The element name is the type name. x, y, w and h are always written, while name,
            // format, font and the flags appear only when set.
            w.writeStartElement(ReportObject::typeName(o.type));
            if (!o.name.isEmpty())
                w.writeAttribute(QStringLiteral("name"), o.name);
            w.writeAttribute(QStringLiteral("x"), num(o.x));
            w.writeAttribute(QStringLiteral("y"), num(o.y));
            w.writeAttribute(QStringLiteral("w"), num(o.w));
            w.writeAttribute(QStringLiteral("h"), num(o.h));
            if (o.type == ReportObject::Type::Text) {
                if (!o.format.isEmpty())
                    w.writeAttribute(QStringLiteral("format"), o.format);
                if (!o.fontFamily.isEmpty())
                    w.writeAttribute(QStringLiteral("font"), o.fontFamily);
                w.writeAttribute(QStringLiteral("size"), num(o.fontSize));
                if (o.bold)
                    w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
                if (o.italic)
                    w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
                w.writeAttribute(QStringLiteral("align"), o.align);
                if (o.border)
                    w.writeAttribute(QStringLiteral("border"), QStringLiteral("1"));
            }
            // Picture objects carry no lineWidth. A file attribute is written for any type that
            // has one.
            if (o.type != ReportObject::Type::Picture)
                w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
            if (!o.pictureFile.isEmpty())
                w.writeAttribute(QStringLiteral("file"), o.pictureFile);
            // A text object's body is its text, escaped by the writer. Other types carry their
            // picture bytes as base64.
            if (o.type == ReportObject::Type::Text)
                w.writeCharacters(o.text);
            else if (!o.pictureData.isEmpty())
                w.writeCharacters(QString::fromLatin1(o.pictureData.toBase64()));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ReportLayout::fromXml(const QByteArray& xml, ReportLayout* out, QString* error)
{
    // Parses into a local layout and assigns *out only at the end, so a failed load leaves the
    // caller's layout untouched.
    ReportLayout l;
    QXmlStreamReader r(xml);
    bool ok = true;
    // The line number is prefixed only when the reader itself has an error. Returning false lets
    // callers write return fail(...).
    auto fail = [&](const QString& why) {
        if (error)
            *error = r.hasError() ? QStringLiteral("第 %1 行：%2").arg(r.lineNumber()).arg(why) : why;
        return false;
    };
    if (!r.readNextStartElement() || r.name() != u"report")
        return fail(QStringLiteral("不是打印格式文件（缺少 report 元素）"));
    l.title = r.attributes().value(QStringLiteral("title")).toString();
    // Children other than page and band are skipped, so extra elements do not stop a load.
    while (r.readNextStartElement()) {
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == u"page") {
            l.pageWidth = attrDouble(a, "width", l.pageWidth, &ok);
            l.pageHeight = attrDouble(a, "height", l.pageHeight, &ok);
            // Any orientation other than "landscape", including none, means portrait.
            l.landscape = a.value(QStringLiteral("orientation")) == u"landscape";
            l.marginLeft = attrDouble(a, "marginLeft", l.marginLeft, &ok);
            l.marginTop = attrDouble(a, "marginTop", l.marginTop, &ok);
            l.marginRight = attrDouble(a, "marginRight", l.marginRight, &ok);
            l.marginBottom = attrDouble(a, "marginBottom", l.marginBottom, &ok);
            r.skipCurrentElement();
        } else if (r.name() == u"band") {
            ReportBand b;
            if (!ReportBand::kindOfName(a.value(QStringLiteral("kind")).toString(), &b.kind))
                return fail(QStringLiteral("未知的区域类型“%1”").arg(a.value(QStringLiteral("kind"))));
            b.height = attrDouble(a, "height", b.height, &ok);
            b.dataset = a.value(QStringLiteral("dataset")).toString();
            // Reads the band's objects, and readNextStartElement returns false at the band's end
            // tag.
            while (r.readNextStartElement()) {
                ReportObject o;
                if (!ReportObject::typeOfName(r.name().toString(), &o.type))
                    return fail(QStringLiteral("未知的对象类型“%1”").arg(r.name()));
                const QXmlStreamAttributes oa = r.attributes();
                o.name = oa.value(QStringLiteral("name")).toString();
                // Missing x and y become 0, while w, h, size and lineWidth keep the values of a
                // fresh ReportObject.
                o.x = attrDouble(oa, "x", 0, &ok);
                o.y = attrDouble(oa, "y", 0, &ok);
                o.w = attrDouble(oa, "w", o.w, &ok);
                o.h = attrDouble(oa, "h", o.h, &ok);
                o.format = oa.value(QStringLiteral("format")).toString();
                o.fontFamily = oa.value(QStringLiteral("font")).toString();
                o.fontSize = attrDouble(oa, "size", o.fontSize, &ok);
                o.bold = attrBool(oa, "bold");
                o.italic = attrBool(oa, "italic");
                // The alignment is replaced only when the attribute exists, so a missing one keeps
                // the default.
                if (oa.hasAttribute(QStringLiteral("align")))
                    o.align = oa.value(QStringLiteral("align")).toString();
                o.border = attrBool(oa, "border");
                o.lineWidth = attrDouble(oa, "lineWidth", o.lineWidth, &ok);
                o.pictureFile = oa.value(QStringLiteral("file")).toString();
                // readElementText consumes the body and the end tag. On a parse error the loop
                // ends, the outer loop also stops, and the check after it reports the reader's
                // message.
                const QString body = r.readElementText();
                if (r.hasError())
                    break;
                if (o.type == ReportObject::Type::Text)
                    o.text = body;
                else if (!body.trimmed().isEmpty())
                    o.pictureData = QByteArray::fromBase64(body.trimmed().toLatin1());
                // The message names the object, or shows its text when it has no name.
                if (!ok)
                    return fail(
                        QStringLiteral("对象“%1”的位置或大小不是合法的数值").arg(o.name.isEmpty() ? o.text : o.name));
                b.objects << o;
            }
            // A bad band height shows up here when the band has no objects.
            if (!ok)
                return fail(QStringLiteral("区域“%1”的高度不是合法的数值").arg(ReportBand::caption(b.kind)));
            l.bands << b;
        } else {
            r.skipCurrentElement();
        }
    }
    if (r.hasError())
        return fail(r.errorString());
    // Reached by bad page size or margin attributes.
    if (!ok)
        return fail(QStringLiteral("页面大小或边距不是合法的数值"));
    // The margins must leave a positive width and height. For example, left and right margins of
    // 110 on a 210 mm page are rejected.
    if (l.contentWidth() <= 0 || l.paperHeight() - l.marginTop - l.marginBottom <= 0)
        return fail(QStringLiteral("页边距大于纸张"));
    *out = l;
    return true;
}

ReportLayout ReportLayout::loadOr(const QString& path, const ReportLayout& fallback, QString* error)
{
    if (error)
        error->clear();
    // A missing file is not an error: the message stays cleared and the fallback is returned.
    if (!QFileInfo::exists(path))
        return fallback;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取打印格式文件 %1：%2，使用内置格式。").arg(path, f.errorString());
        return fallback;
    }
    ReportLayout l;
    QString why;
    if (!fromXml(f.readAll(), &l, &why)) {
        if (error)
            *error = QStringLiteral("打印格式文件 %1 已损坏（%2），使用内置格式。").arg(path, why);
        return fallback;
    }
    return l;
}

bool ReportLayout::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("无法保存打印格式文件 %1：%2").arg(path, f.errorString());
        return false;
    }
    return true;
}

namespace {
// Fills position, text and style on a default ReportObject. The defaults give left-aligned,
// unbordered, unformatted plain 10-point text.
ReportObject text(double x, double y, double w, double h, const QString& t,
    const QString& align = QStringLiteral("left"), bool border = false, const QString& format = QString(),
    double size = 10, bool bold = false)
{
    ReportObject o;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = t;
    o.align = align;
    o.border = border;
    o.format = format;
    o.fontSize = size;
    o.bold = bold;
    return o;
}

// A horizontal line w millimetres long with zero height.
ReportObject line(double x, double y, double w)
{
    ReportObject o;
    o.type = ReportObject::Type::Line;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = 0;
    return o;
}

ReportBand makeBand(
    ReportBand::Kind kind, double height, const QList<ReportObject>& objects, const QString& dataset = {})
{
    ReportBand b;
    b.kind = kind;
    b.height = height;
    b.objects = objects;
    b.dataset = dataset;
    return b;
}

const QString C = QStringLiteral("center");
const QString R = QStringLiteral("right");
const QString L = QStringLiteral("left");
} // namespace

ReportLayout ReportLayout::builtInBill()
{
    using K = ReportBand::Kind;
    ReportLayout l;
    l.title = QStringLiteral("单据");
    // Named MTitle, so a variable of that name replaces the [MTitle] text whole.
    ReportObject title = text(0, 0, 190, 15, QStringLiteral("[MTitle]"), C, false, {}, 15, true);
    title.name = QStringLiteral("MTitle");
    ReportObject cust = text(0, 24, 24, 6, QStringLiteral("[mcust]"));
    cust.name = QStringLiteral("mcust");
    // The title band is 31 mm tall: the title takes 0 to 15, bill code and date sit at 17, and the
    // customer row sits at 24.
    l.bands << makeBand(K::ReportTitle, 31,
        { title, text(0, 17, 100, 6, QStringLiteral("单号：[Depot.\"billcode\"]")),
            text(130, 17, 60, 6, QStringLiteral("日期：[Depot.\"adddate\"]"), R, false,
                QStringLiteral("date:yyyy-MM-dd")),
            cust, text(24, 24, 76, 6, QStringLiteral("[Depot.\"custname\"]")),
            text(100, 24, 45, 6, QStringLiteral("仓库：[Depot.\"depotname\"]")),
            text(145, 24, 45, 6, QStringLiteral("经办人：[Depot.\"user\"]"), R) });
    l.bands << makeBand(K::PageHeader, 5,
        { text(0, 0, 120, 5, QStringLiteral("[Company.\"company\"]  [Depot.\"billcode\"]"), L, false, {}, 8) });
    // Columns: 10 + 22 + 40 + 22 + 12 | 18 | 20 | 22 | 24 = 190 mm.
    const double xs[] = { 0, 10, 32, 72, 94, 106, 124, 144, 166, 190 };
    const char* heads[] = { "序号", "编码", "名称", "规格", "单位", "数量", "单价", "金额", "备注" };
    const char* fields[] = { "[Line]", "[DepotDetail.\"goodscode\"]", "[DepotDetail.\"goodsname\"]",
        "[DepotDetail.\"goodsunit\"]", "[DepotDetail.\"units\"]", "[DepotDetail.\"number\"]", "[DepotDetail.\"price\"]",
        "[DepotDetail.\"money\"]", "[DepotDetail.\"detailnote\"]" };
    const char* formats[] = { "", "", "", "", "", "number:4", "money:2", "money:2", "" };
    QList<ReportObject> head, detail;
    // Cell i spans xs[i] to xs[i+1], so the name column runs from 32 to 72, which is 40 mm. The
    // line number is centred, quantity, price and amount (columns 5 to 7) are right-aligned, and
    // the rest are left-aligned.
    for (int i = 0; i < 9; ++i) {
        const double w = xs[i + 1] - xs[i];
        head << text(xs[i], 0, w, 7, QString::fromUtf8(heads[i]), C, true, {}, 10, true);
        const QString align = i == 0 ? C : (i >= 5 && i <= 7 ? R : L);
        detail << text(xs[i], 0, w, 6, QString::fromUtf8(fields[i]), align, true, QString::fromLatin1(formats[i]), 9);
    }
    l.bands << makeBand(K::ColumnHeader, 7, head);
    l.bands << makeBand(K::Detail, 6, detail, QStringLiteral("DepotDetail"));
    // The cells follow the column grid. The caption spans the first five columns (0 to 106), the
    // quantity and amount cells line up with theirs, and the price and note cells stay empty.
    auto totalsRow = [&](const QString& caption, const QString& fn, bool bold) {
        return QList<ReportObject> { text(0, 0, 106, 6, caption, C, true, {}, 9, bold),
            text(106, 0, 18, 6, QStringLiteral("[%1(DepotDetail.\"number\")]").arg(fn), R, true,
                QStringLiteral("number:4"), 9, bold),
            text(124, 0, 20, 6, QString(), L, true),
            text(144, 0, 22, 6, QStringLiteral("[%1(DepotDetail.\"money\")]").arg(fn), R, true,
                QStringLiteral("money:2"), 9, bold),
            text(166, 0, 24, 6, QString(), L, true) };
    };
    QList<ReportObject> summary = totalsRow(QStringLiteral("合    计"), QStringLiteral("SUM"), true);
    // Named mbig, so the variable of that name becomes its whole text.
    ReportObject big = text(0, 6, 190, 7, QStringLiteral("[mbig]"), L, true, {}, 10, true);
    big.name = QStringLiteral("mbig");
    summary << big << text(0, 14, 190, 6, QStringLiteral("备注：[Depot.\"memo\"]"))
            << text(0, 22, 60, 6, QStringLiteral("制单人：[Depot.\"maker\"]"))
            << text(64, 22, 24, 6, QStringLiteral("经手人签字：")) << line(88, 27.5, 38)
            << text(130, 22, 24, 6, QStringLiteral("收货人签字：")) << line(154, 27.5, 36);
    l.bands << makeBand(K::Summary, 30, summary);
    // The footer repeats the totals row with PAGESUM, so each page shows the sums of its own rows.
    // Its height of 13 holds that row (0 to 6) and the date and page line (8 to 13).
    QList<ReportObject> footer = totalsRow(QStringLiteral("本页小计"), QStringLiteral("PAGESUM"), false);
    footer << text(0, 8, 100, 5, QStringLiteral("打印日期：[Date]"), L, false, QStringLiteral("date:yyyy-MM-dd"), 8)
           << text(130, 8, 60, 5, QStringLiteral("第 [Page] 页 共 [Pages] 页"), R, false, {}, 8);
    l.bands << makeBand(K::PageFooter, 13, footer);
    return l;
}

// A materials list for one product. It has no summary band, and its footer holds only the date and
// the page count.
ReportLayout ReportLayout::builtInBom()
{
    using K = ReportBand::Kind;
    ReportLayout l;
    l.title = QStringLiteral("产品组装BOM单");
    ReportObject title = text(0, 0, 190, 15, QStringLiteral("[MTitle]"), C, false, {}, 15, true);
    title.name = QStringLiteral("MTitle");
    l.bands << makeBand(K::ReportTitle, 25,
        { title, text(0, 17, 95, 6, QStringLiteral("产品：[Product.\"goodscode\"] [Product.\"goodsname\"]")),
            text(95, 17, 95, 6, QStringLiteral("规格：[Product.\"goodsunit\"]  单位：[Product.\"units\"]"), R) });
    const double xs[] = { 0, 12, 42, 97, 127, 142, 162, 190 };
    const char* heads[] = { "序号", "编码", "名称", "规格", "单位", "数量", "仓库" };
    const char* fields[] = { "[Line]", "[Material.\"goodscode\"]", "[Material.\"goodsname\"]",
        "[Material.\"goodsunit\"]", "[Material.\"units\"]", "[Material.\"number\"]", "[Material.\"depotname\"]" };
    QList<ReportObject> head, detail;
    // Columns run from 0 to 190 mm. Only the quantity column (i == 5) is right-aligned and
    // formatted with number:4.
    for (int i = 0; i < 7; ++i) {
        const double w = xs[i + 1] - xs[i];
        head << text(xs[i], 0, w, 7, QString::fromUtf8(heads[i]), C, true, {}, 10, true);
        detail << text(xs[i], 0, w, 6, QString::fromUtf8(fields[i]), i == 0 ? C : (i == 5 ? R : L), true,
            i == 5 ? QStringLiteral("number:4") : QString(), 9);
    }
    l.bands << makeBand(K::ColumnHeader, 7, head);
    l.bands << makeBand(K::Detail, 6, detail, QStringLiteral("Material"));
    l.bands << makeBand(K::PageFooter, 6,
        { text(0, 1, 100, 5, QStringLiteral("打印日期：[Date]"), L, false, QStringLiteral("date:yyyy-MM-dd"), 8),
            text(130, 1, 60, 5, QStringLiteral("第 [Page] 页 共 [Pages] 页"), R, false, {}, 8) });
    return l;
}
