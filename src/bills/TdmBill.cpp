/*
 * Reads, prices, checks, saves and deletes bills kept in three tables: headers in tBill, goods
 * lines in tBillDetail and production materials in tProductDetail, with every detail row tied to
 * its header by billcode. The line helpers fetch a goods with its depot stock from vCount, pick a
 * remembered or default price, and recompute the line money from the values as the grid shows
 * them. SaveBill runs the value and price-limit checks, then opens one retried transaction. Inside
 * it, an existing bill is rewritten through writeChanges; a new bill gets its lines, its payment
 * and, last of all, its header. Prices are remembered on the way. Updates and deletes refuse
 * audited bills inside the transaction, and a change is announced only after its commit.
 */
#include "bills/TdmBill.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/Numbering.h"
#include "bills/BillValues.h"
#include "masterdata/TdmGoods.h"
#include "money/TdmPay.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace {

// A text to bind: never NULL, so that comparisons with stored empty texts hold.
QString text(const QString& s)
{
    // QStringLiteral("") is empty but not null, so the driver binds '' instead of SQL NULL; a NULL
    // would never match a stored '' under "=".
    return s.isNull() ? QStringLiteral("") : s;
}

double dbl(const QVariant& v, double nullValue = 0)
{
    return v.isNull() ? nullValue : v.toDouble();
}

// A money value as the messages show it: no trailing zeros ("12.5", "3").
QString plainMoney(const Money& m)
{
    // Example with four places: "3.0000" loses its zeros to "3.", then the bare point goes, giving
    // "3". "12.5000" gives "12.5".
    QString s = m.toString(Money::Places);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Accepts only digits, '-' and '.', so thousands separators, spaces, '+' and exponent text such as
// "1E-06" are rejected. Malformed strings like "1-2" still pass here and are then refused by the
// parser. An empty string passes, so callers test for empty first.
bool plainNumberChars(const QString& t)
{
    for (const QChar c : t)
        if (c != u'-' && c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

// Reads columns by name because Header selects "*". billcode and billtype are trimmed, so they
// compare equal to the trimmed codes the other methods bind.
BillHeader headerOf(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    BillHeader h;
    h.id = r.value(QStringLiteral("id")).toLongLong();
    h.billcode = r.value(QStringLiteral("billcode")).toString().trimmed();
    h.adddate = DateValue(r.value(QStringLiteral("adddate")));
    h.custname = r.value(QStringLiteral("custname")).toString();
    h.depotname = r.value(QStringLiteral("depotname")).toString();
    h.maker = r.value(QStringLiteral("maker")).toString();
    h.user = r.value(QStringLiteral("user")).toString();
    h.memo = r.value(QStringLiteral("memo")).toString();
    h.billtype = r.value(QStringLiteral("billtype")).toString().trimmed();
    h.sign = r.value(QStringLiteral("sign")).toInt();
    h.relationbill = r.value(QStringLiteral("relationbill")).toString();
    h.check = r.value(QStringLiteral("check")).toInt();
    return h;
}

// The left join still loads a line whose goods row is gone, with empty names and a 0 conversion.
// lineOf reads the columns by position 0 to 16, so a new column must keep this order. The trailing
// space lets callers append their where clause.
const QString kLineSelect = QStringLiteral(
    "select d.id, d.billcode, d.goodscode, d.price, d.\"number\", d.discount, d.\"money\", d.smallnumber, "
    "d.bignumber, d.detailnote, d.inprice, d.depotnum, g.goodsname, g.goodsunit, g.units, g.bigunits, "
    "g.conversion "
    "from tBillDetail d left join tGoods g on g.goodscode = d.goodscode ");

// Same shape as kLineSelect for material rows. materialOf reads positions 0 to 14, so the order is
// fixed.
const QString kMaterialSelect = QStringLiteral(
    "select p.id, p.billcode, p.productcode, p.goodscode, p.price, p.\"number\", p.discount, p.detailnote, "
    "p.inprice, p.depotname, p.basenumber, p.depotnum, g.goodsname, g.goodsunit, g.units "
    "from tProductDetail p left join tGoods g on g.goodscode = p.goodscode ");

// The result is ordered by id, so lines return in the order they were inserted.
BillLine lineOf(const QSqlQuery& q)
{
    BillLine l;
    l.id = q.value(0).toLongLong();
    l.billcode = q.value(1).toString().trimmed();
    l.goodscode = q.value(2).toString().trimmed();
    l.price = Money(q.value(3));
    l.number = dbl(q.value(4));
    l.discount = dbl(q.value(5), 1);
    l.money = Money(q.value(6));
    l.smallnumber = dbl(q.value(7));
    l.bignumber = dbl(q.value(8));
    l.detailnote = q.value(9).toString();
    l.inprice = Money(q.value(10));
    l.depotnum = dbl(q.value(11));
    l.goodsname = q.value(12).toString();
    l.goodsunit = q.value(13).toString();
    l.units = q.value(14).toString();
    l.bigunits = q.value(15).toString();
    l.conversion = dbl(q.value(16));
    return l;
}

// Unlike lineOf, a NULL discount here reads as 0.
MaterialLine materialOf(const QSqlQuery& q)
{
    MaterialLine m;
    m.id = q.value(0).toLongLong();
    m.billcode = q.value(1).toString().trimmed();
    m.productcode = q.value(2).toString().trimmed();
    m.goodscode = q.value(3).toString().trimmed();
    m.price = Money(q.value(4));
    m.number = dbl(q.value(5));
    m.discount = dbl(q.value(6));
    m.detailnote = q.value(7).toString();
    m.inprice = Money(q.value(8));
    m.depotname = q.value(9).toString().trimmed();
    m.basenumber = dbl(q.value(10));
    m.depotnum = dbl(q.value(11));
    m.goodsname = q.value(12).toString();
    m.goodsunit = q.value(13).toString();
    m.units = q.value(14).toString();
    return m;
}

// kLineColumns, kLineTypes and lineValues are parallel lists of 11 entries each and are passed
// together to InsertRows and UpdateRows; a column added to one must be added to all three in the
// same place.
const QStringList kLineColumns { QStringLiteral("billcode"), QStringLiteral("goodscode"), QStringLiteral("price"),
    QStringLiteral("\"number\""), QStringLiteral("discount"), QStringLiteral("\"money\""),
    QStringLiteral("smallnumber"), QStringLiteral("bignumber"), QStringLiteral("detailnote"), QStringLiteral("inprice"),
    QStringLiteral("depotnum") };
const QStringList kLineTypes { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("numeric"),
    QStringLiteral("float8"), QStringLiteral("float8"), QStringLiteral("numeric"), QStringLiteral("float8"),
    QStringLiteral("float8"), QStringLiteral("text"), QStringLiteral("numeric"), QStringLiteral("float8") };
// kMaterialColumns, kMaterialTypes and materialValues form the same kind of parallel 11-entry
// lists for tProductDetail.
const QStringList kMaterialColumns { QStringLiteral("billcode"), QStringLiteral("productcode"),
    QStringLiteral("goodscode"), QStringLiteral("price"), QStringLiteral("\"number\""), QStringLiteral("discount"),
    QStringLiteral("detailnote"), QStringLiteral("inprice"), QStringLiteral("depotname"), QStringLiteral("basenumber"),
    QStringLiteral("depotnum") };
const QStringList kMaterialTypes { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"),
    QStringLiteral("numeric"), QStringLiteral("float8"), QStringLiteral("float8"), QStringLiteral("text"),
    QStringLiteral("numeric"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("float8") };

// The order follows kLineColumns. Texts go through text() so that none is bound as NULL.
QVariantList lineValues(const BillLine& l)
{
    return { text(l.billcode), text(l.goodscode), l.price.toVariant(), l.number, l.discount, l.money.toVariant(),
        l.smallnumber, l.bignumber, text(l.detailnote), l.inprice.toVariant(), l.depotnum };
}

// The order follows kMaterialColumns, with productcode linking each material to its product's
// goodscode.
QVariantList materialValues(const MaterialLine& m)
{
    return { text(m.billcode), text(m.productcode), text(m.goodscode), m.price.toVariant(), m.number, m.discount,
        text(m.detailnote), m.inprice.toVariant(), text(m.depotname), m.basenumber, m.depotnum };
}

// Inserts rows and hands back their ids in the order of the rows.
QList<qint64> insertWithIds(const Database& db, const QString& table, const QStringList& columns,
    const QStringList& types, const QList<QVariantList>& rows)
{
    QList<qint64> ids;
    // InsertRows is asked to return the "id" column, so each returned row holds one id at index 0.
    for (const QVariantList& r : InsertRows(db, table, columns, types, rows, QString(), { QStringLiteral("id") }))
        ids << r[0].toLongLong();
    // Callers pair ids[i] with rows[i] by position, so a row count that differs would give lines
    // the wrong ids; the whole save is thrown instead.
    if (ids.size() != rows.size())
        throw DbError(QStringLiteral("%1 的新记录没有编号").arg(table));
    return ids;
}

// An empty list returns early without touching the database. On PostgreSQL all ids go in one
// statement as an int8 array; otherwise one prepared delete runs per id.
void deleteIds(const Database& db, const QString& table, const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    if (db.isPostgres()) {
        QVariantList list;
        for (qint64 id : ids)
            list << id;
        ExecSql(db, QStringLiteral("delete from %1 where id = any(?::int8[])").arg(table), { PgArray(list) });
        return;
    }
    PreparedSql del(db, QStringLiteral("delete from %1 where id = ?").arg(table));
    for (qint64 id : ids)
        del.run({ id });
}

// Shared by CheckBeforeSave and SaveBill. The bill was given a new number because its own was
// already stored.
const QString kNumberTakenNotice = QStringLiteral("单号重复，请重新保存！");

} // namespace

// ---- reading ----

std::optional<BillHeader> TdmBill::Header(const QString& billcode) const
{
    // The code is trimmed before binding, because stored codes are compared as trimmed text.
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tBill where billcode = ?"), { billcode.trimmed() });
    if (!q.next())
        return std::nullopt;
    return headerOf(q);
}

Bill TdmBill::LoadBill(const QString& billcode) const
{
    const std::optional<BillHeader> h = Header(billcode);
    // Unlike Header, a missing bill throws here instead of returning empty.
    if (!h)
        throw DbError(QStringLiteral("单据%1不存在").arg(billcode));
    Bill b;
    b.header = *h;
    // The trimmed code read from the header is used, so the line lookups see exactly the stored
    // number.
    b.lines = Lines(h->billcode);
    b.materials = Materials(h->billcode);
    return b;
}

QList<BillLine> TdmBill::Lines(const QString& billcode) const
{
    QSqlQuery q
        = OpenSql(m_db, kLineSelect + QStringLiteral("where d.billcode = ? order by d.id"), { billcode.trimmed() });
    QList<BillLine> out;
    while (q.next())
        out << lineOf(q);
    return out;
}

QList<MaterialLine> TdmBill::Materials(const QString& billcode) const
{
    QSqlQuery q
        = OpenSql(m_db, kMaterialSelect + QStringLiteral("where p.billcode = ? order by p.id"), { billcode.trimmed() });
    QList<MaterialLine> out;
    while (q.next())
        out << materialOf(q);
    return out;
}

// ---- numbers ----

QString TdmBill::NewBillNumber(const BillKind& kind, QDate day) const
{
    // The number is built from the kind's logo and the day by NewDocNumber, from the numbers
    // already in tBill.billcode.
    return NewDocNumber(m_db, kind.logo, QStringLiteral("tBill"), QStringLiteral("billcode"), day);
}

bool TdmBill::NumberTaken(const QString& billcode) const
{
    // True when any header row has this code; no row gives false.
    return OpenSql(m_db, QStringLiteral("select billcode from tBill where billcode = ?"), { billcode.trimmed() })
        .next();
}

// Returns the bill number at the end of a relation label, or empty when there is none. The GBK
// length counts bytes, and the prefix alone is five two-byte GBK characters (10 bytes), so a label
// holding just the prefix gives empty. A platform without GBK support throws instead of guessing.
QString TdmBill::RelationBillOfLabel(const QString& label)
{
    static const QString prefix = QStringLiteral("相关单据：");
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        throw DbError(QStringLiteral("系统不支持 GBK 编码"));
    const QByteArray bytes = gbk.encode(label);
    if (bytes.size() <= 10)
        return {};
    // The label is built as the prefix and the number; cutting 14 bytes from a label of another
    // form could split a character, so the prefix is taken off when it is there.
    if (label.startsWith(prefix))
        return label.mid(prefix.size()).trimmed();
    QStringDecoder fromGbk("GBK");
    // A label without the prefix falls back to its last 14 GBK bytes decoded back to text.
    return QString(fromGbk.decode(bytes.right(14))).trimmed();
}

// ---- line values ----

double TdmBill::NumberOfText(const QString& t)
{
    // Empty text, text with other characters, a failed parse and an infinite result all give 0.
    // The C locale makes '.' the decimal point whatever the user's locale is, so "1,5" gives 0.
    const QString s = t.trimmed();
    if (s.isEmpty() || !plainNumberChars(s))
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

Money TdmBill::MoneyOfText(const QString& t)
{
    // Same rules as NumberOfText: any text that is not a plain decimal gives a zero Money.
    const QString s = t.trimmed();
    if (s.isEmpty() || !plainNumberChars(s))
        return Money();
    bool ok = false;
    const Money m = Money::parse(s, &ok);
    return ok ? m : Money();
}

QString TdmBill::NumberText(double v)
{
    // Zero gives "0"; an infinite or NaN value gives QString::number's own text for it.
    if (v == 0 || !std::isfinite(v))
        return std::isfinite(v) ? QStringLiteral("0") : QString::number(v);
    const double a = std::fabs(v);
    // Plain decimals between 0.00001 and 10^15, scientific notation outside, as the grid writes a
    // number with 15 significant digits.
    if (a < 0.00001 || a >= 1e15)
        return QString::number(v, 'E', 14);
    // Counts the digits before the point so that the decimals fill up to 15 significant digits.
    // Example: 123.456 has 3, so it is written with 12 decimals, "123.456000000000", and trimmed
    // to "123.456". For 0.5 the count is 0, giving 15 decimals.
    const int intDigits = int(std::floor(std::log10(a))) + 1;
    // qMax keeps the number of decimals from going negative.
    QString s = QString::number(v, 'f', qMax(0, 15 - intDigits));
    // Zeros are trimmed only after a point, so "120" keeps its zero.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

void TdmBill::RecalcLine(BillLine& line)
{
    // Each value is passed through the text the grid shows and back, so the line holds exactly
    // what the user sees: 0.1 + 0.2 becomes 0.3. A value below 0.00001 or of 10^15 and above is
    // written in scientific form, whose 'E' NumberOfText rejects, so it comes back as 0; an
    // infinite value also becomes 0.
    for (double* v : { &line.bignumber, &line.conversion, &line.smallnumber, &line.number, &line.discount })
        *v = NumberOfText(NumberText(*v));
    // One rounding only: the factor discount × number is taken as the decimal it shows, and the
    // product with the price is rounded half to even to 4 places.
    line.money = line.price.times(line.discount * line.number);
}

Money TdmBill::BillAmount(const QList<BillLine>& lines)
{
    // Adds the stored line money as it is, without recomputing it; an empty list gives a zero
    // Money.
    Money sum;
    for (const BillLine& l : lines)
        sum += l.money;
    return sum;
}

void TdmBill::ScaleMaterials(QList<MaterialLine>& materials, const BillLine& product)
{
    // Only the materials of this product, matched by productcode, are scaled. Example: basenumber
    // 0.1 for 3 products gives 0.30000000000000004, which RoundQuantity turns into 0.3.
    for (MaterialLine& m : materials)
        if (m.productcode == product.goodscode)
            m.number = RoundQuantity(m.basenumber * product.number);
}

std::optional<TdmBill::GoodsStock> TdmBill::GoodsWithStock(const QString& goodscode, const QString& depot) const
{
    // One query: the goods row, left-joined to its stock in this depot, summed from vCount with
    // each movement signed. The goods code is bound twice, once for the subquery and once for the
    // outer row. A goods with no movements still returns, with NULL sums.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral(
            "select g.goodscode, g.goodsname, g.goodsunit, g.units, g.bigunits, g.barcode, g.py, g.goodscategory, "
            "g.conversion, g.inprice, g.outprice, s.qty, s.stockvalue "
            "from tGoods g left join ("
            "select goodscode, sum(\"number\" * \"sign\") as qty, sum(\"number\" * inprice * \"sign\") as stockvalue "
            "from vCount where goodscode = ? and depotname = ? group by goodscode) s on s.goodscode = g.goodscode "
            "where g.goodscode = ?"),
        { goodscode.trimmed(), text(depot.trimmed()), goodscode.trimmed() });
    // No goods row with this code gives no result at all, unlike a goods that has no stock.
    if (!q.next())
        return std::nullopt;
    GoodsStock g;
    g.goodscode = q.value(0).toString().trimmed();
    g.goodsname = q.value(1).toString();
    g.goodsunit = q.value(2).toString();
    g.units = q.value(3).toString();
    g.bigunits = q.value(4).toString();
    g.barcode = q.value(5).toString();
    g.py = q.value(6).toString();
    g.goodscategory = q.value(7).toString();
    g.conversion = dbl(q.value(8));
    g.inprice = Money(q.value(9));
    g.outprice = Money(q.value(10));
    // A NULL sum reads as 0 stock.
    g.depotnum = RoundQuantity(dbl(q.value(11)));
    // The average cost is the stock value divided by the quantity: 4 units worth 10 give 2.5. Zero
    // stock gives a zero price instead of a division by zero.
    g.avgprice = g.depotnum == 0 ? Money() : Money(dbl(q.value(12)) / g.depotnum);
    return g;
}

// Overwrites the goods fields, price and quantities of the line. A refreshed line therefore starts
// again at one unit, with no large units and no discount, whatever it held before.
void TdmBill::fillLine(
    BillLine& line, const GoodsStock& g, const BillKind& kind, const QString& partner, bool memoryPrice) const
{
    line.goodscode = g.goodscode;
    line.goodsname = g.goodsname;
    line.goodsunit = g.goodsunit;
    line.units = g.units;
    line.bigunits = g.bigunits;
    line.conversion = g.conversion;
    std::optional<Money> price;
    // A remembered price for this kind, partner and goods takes precedence. Without one,
    // kind.defaultPrice names a goods price column, matched without case; any other name gives a
    // zero price.
    if (memoryPrice)
        price = MemoryPrice(kind.name, partner, g.goodscode);
    if (!price) {
        const QString column = kind.defaultPrice.trimmed().toLower();
        price = column == u"inprice" ? g.inprice
            : column == u"outprice"  ? g.outprice
            : column == u"avgprice"  ? g.avgprice
                                     : Money();
    }
    line.price = *price;
    line.bignumber = 0;
    line.smallnumber = 1;
    line.number = 1;
    line.discount = 1;
    // The line's cost is the depot's average price, and depotnum carries the stock for the
    // shortage checks.
    line.inprice = g.avgprice;
    line.depotnum = g.depotnum;
    // Sets money to price × 1 × 1 after normalising the quantities.
    RecalcLine(line);
}

std::optional<BillLine> TdmBill::LineByCode(const QString& goodscode, const QString& depot, const BillKind& kind,
    const QString& partner, bool memoryPrice, const QString& billcode) const
{
    const std::optional<GoodsStock> g = GoodsWithStock(goodscode, depot);
    // An unknown goods code gives no line.
    if (!g)
        return std::nullopt;
    BillLine line;
    line.billcode = billcode;
    fillLine(line, *g, kind, partner, memoryPrice);
    return line;
}

bool TdmBill::RefreshLine(
    BillLine& line, const QString& depot, const BillKind& kind, const QString& partner, bool memoryPrice) const
{
    const std::optional<GoodsStock> g = GoodsWithStock(line.goodscode, depot);
    // An unknown goods code returns false and leaves the line as it was.
    if (!g)
        return false;
    fillLine(line, *g, kind, partner, memoryPrice);
    return true;
}

QString TdmBill::GoodsCodeOfBarcode(const QString& t) const
{
    const QString s = t.trimmed();
    // Blank input returns empty without a query.
    if (s.isEmpty())
        return {};
    // A code matches either a barcode or a goods code; ordering by id fixes which row comes first
    // when several goods match.
    return ScalarSql(
        m_db, QStringLiteral("select goodscode from tGoods where barcode = ? or goodscode = ? order by id"), { s, s })
        .toString()
        .trimmed();
}

// ---- price memory ----

std::optional<Money> TdmBill::MemoryPrice(
    const QString& kindName, const QString& partner, const QString& goodscode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select price from tMemoryPrice where billtype = ? and goodscode = ? and custname = ?"),
        { text(kindName.trimmed()), text(goodscode.trimmed()), text(partner.trimmed()) });
    // No row for this kind, partner and goods gives no price, so fillLine falls back to the kind's
    // default.
    if (!q.next())
        return std::nullopt;
    return Money(q.value(0));
}

void TdmBill::RememberPrice(
    const QString& kindName, const QString& partner, const QString& goodscode, const Money& price) const
{
    // One row per kind, partner and goods (a unique index): the insert turns into an update when
    // the row exists, also when another workstation adds it at the same moment.
    ExecSql(m_db,
        QStringLiteral("insert into tMemoryPrice (billtype, custname, goodscode, price) values (?, ?, ?, ?) "
                       "on conflict (billtype, custname, goodscode) do update set price = excluded.price"),
        { text(kindName.trimmed()), text(partner.trimmed()), text(goodscode.trimmed()), price.toVariant() });
}

void TdmBill::rememberPrices(const QString& kindName, const QString& partner, const QList<BillLine>& lines) const
{
    // The last line of a goods gives its price. Rows go in goods order, the order every save
    // takes them in, so that two saves of the same kind and partner wait for each other instead
    // of deadlocking.
    QMap<QString, Money> prices;
    // QMap::insert replaces the value for an existing key, so the last line of a goods wins. Lines
    // A at 5, B at 3 and A at 6 give A 6 and B 3, written as A then B.
    for (const BillLine& l : lines)
        prices.insert(text(l.goodscode.trimmed()), l.price);
    QList<QVariantList> rows;
    for (auto it = prices.cbegin(); it != prices.cend(); ++it)
        rows << QVariantList { text(kindName.trimmed()), text(partner.trimmed()), it.key(), it.value().toVariant() };
    // All prices go in one statement with the same upsert as RememberPrice.
    InsertRows(m_db, QStringLiteral("tMemoryPrice"),
        { QStringLiteral("billtype"), QStringLiteral("custname"), QStringLiteral("goodscode"),
            QStringLiteral("price") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("numeric") }, rows,
        QStringLiteral("on conflict (billtype, custname, goodscode) do update set price = excluded.price"));
}

// ---- stock valuations ----

StockValue TdmBill::RunningStock(const QString& goodscode, const QString& depot) const
{
    // Reads the stored stock row of tDepot for this goods and depot; no row gives zero quantity
    // and a default price.
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select qty, price from tDepot where goodscode = ? and depotname = ?"),
        { goodscode.trimmed(), text(depot.trimmed()) });
    if (!q.next())
        return {};
    return { dbl(q.value(0)), Money(q.value(1)) };
}

StockValue TdmBill::BillStock(const QString& goodscode, const QString& depot) const
{
    // Unlike RunningStock, recomputes stock from the signed movements in vCount; a blank depot
    // sums over all depots.
    QString sql = QStringLiteral(
        "select sum(\"number\" * \"sign\"), sum(\"number\" * inprice * \"sign\") from vCount where goodscode = ?");
    QVariantList params { goodscode.trimmed() };
    if (!depot.trimmed().isEmpty()) {
        sql += QStringLiteral(" and depotname = ?");
        params << depot.trimmed();
    }
    QSqlQuery q = OpenSql(m_db, sql, params);
    StockValue v;
    if (q.next()) {
        // Rounding makes stock that went out and came back exactly 0, so the price stays zero
        // instead of dividing by a tiny remainder.
        v.qty = RoundQuantity(dbl(q.value(0)));
        if (v.qty != 0)
            v.price = Money(dbl(q.value(1)) / v.qty);
    }
    return v;
}

// ---- saving ----

QString TdmBill::StockShortage(const Bill& bill, const BillKind& kind, bool fuchuku)
{
    // Only kinds with sign -1 take goods out of stock; fuchuku skips the check. Every short line
    // is listed, one per text line, and an empty result means enough stock.
    if (fuchuku || kind.sign != -1)
        return {};
    QString message;
    for (const BillLine& l : bill.lines)
        if (l.depotnum < l.number)
            message += QStringLiteral("货品") + l.goodsname + u'(' + l.goodscode + QStringLiteral(")库存数量不足！")
                + QStringLiteral("该货品库存数量为") + NumberText(l.depotnum) + QStringLiteral(",您所要求的出库数量为")
                + NumberText(l.number) + u'\n';
    return message;
}

QString TdmBill::MaterialShortage(const Bill& bill, const BillKind& kind, bool fuchuku)
{
    // Only production kinds are checked, and only the first short material is reported.
    if (fuchuku || !kind.isProduction())
        return {};
    for (const MaterialLine& m : bill.materials)
        if (m.depotnum < m.number)
            return QStringLiteral("原材料") + m.goodsname + u'(' + m.goodscode + QStringLiteral(")库存数量不足！")
                + u'\n' + QStringLiteral("该货品库存数量为") + NumberText(m.depotnum)
                + QStringLiteral(",您所要求的出库数量为") + NumberText(m.number);
    return {};
}

TdmBill::PreCheck TdmBill::CheckBeforeSave(Bill& bill, const BillKind& kind, bool isNew, bool fuchuku) const
{
    PreCheck c;
    // A new bill whose number is taken gets a fresh one and a notice. A stock shortage stops the
    // checks with an error title. A material shortage gets only a notice title, so the caller can
    // tell the two apart.
    if (isNew) {
        if (NumberTaken(bill.header.billcode)) {
            c.notices << kNumberTakenNotice;
            bill.setBillcode(NewBillNumber(kind));
        }
        c.message = StockShortage(bill, kind, fuchuku);
        if (!c.message.isEmpty()) {
            c.title = QStringLiteral("错误");
            return c;
        }
        c.message = MaterialShortage(bill, kind, fuchuku);
        if (!c.message.isEmpty())
            c.title = QStringLiteral("提示");
        return c;
    }
    // An existing bill is found by id when it has one, otherwise by code. A missing row reads as
    // 0, not audited. writeChanges checks the audit again inside the save, so this result only
    // warns early.
    const int check = bill.header.id > 0
        ? ScalarSql(m_db, QStringLiteral("select \"check\" from tBill where id = ?"), { bill.header.id }, 0).toInt()
        : ScalarSql(m_db, QStringLiteral("select \"check\" from tBill where billcode = ?"),
            { bill.header.billcode.trimmed() }, 0)
              .toInt();
    if (check == 1) {
        c.title = QStringLiteral("提示");
        c.message = QStringLiteral("此单据已经审核，不允许修改！");
    }
    return c;
}

QString TdmBill::PriceLimitMessage(const Bill& bill, const BillKind& kind) const
{
    // Only purchase and sale kinds have limits. Each distinct goods code is looked up once, with
    // one placeholder per code in the in list.
    if (!kind.isPurchase() && !kind.isSale())
        return {};
    QStringList codes;
    for (const BillLine& l : bill.lines)
        if (!codes.contains(l.goodscode))
            codes << l.goodscode;
    if (codes.isEmpty())
        return {};
    struct Limits {
        QString name;
        Money in, out;
    };
    QHash<QString, Limits> limits;
    QVariantList params;
    for (const QString& c : codes)
        params << c;
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < codes.size(); ++i)
        marks += QStringLiteral(", ?");
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select goodscode, goodsname, inpricelimit, outpricelimit from tGoods where goodscode in (%1)")
            .arg(marks),
        params);
    while (q.next())
        limits.insert(q.value(0).toString().trimmed(), { q.value(1).toString(), Money(q.value(2)), Money(q.value(3)) });
    for (const BillLine& l : bill.lines) {
        // A goods with no tGoods row, or with a zero limit, has no limit. Example: a purchase
        // limit of 10 refuses a price of 10.5 and lets 10 pass; a sale limit refuses prices below
        // it. The first offending line gives the message.
        const Limits lim = limits.value(l.goodscode);
        if (kind.isPurchase() && !lim.in.isZero() && lim.in < l.price)
            return lim.name + u'(' + l.goodscode + QStringLiteral(")采购价格") + plainMoney(l.price)
                + QStringLiteral("大于采购限价") + plainMoney(lim.in) + u'!' + u'\n'
                + QStringLiteral("请重新输入采购价格，再保存单据！");
        if (kind.isSale() && !lim.out.isZero() && lim.out > l.price)
            return lim.name + u'(' + l.goodscode + QStringLiteral(")销售价格") + plainMoney(l.price)
                + QStringLiteral("小于销售限价") + plainMoney(lim.out) + u'!' + u'\n'
                + QStringLiteral("请重新输入销售价格，再保存单据！");
    }
    return {};
}

// The lines must already carry the bill's number, since lineValues writes it. Ids come back in row
// order and are written into the lines and materials in place.
void TdmBill::insertLines(QList<BillLine>& lines, QList<MaterialLine>& materials) const
{
    QList<QVariantList> rows;
    for (const BillLine& l : lines)
        rows << lineValues(l);
    const QList<qint64> ids = insertWithIds(m_db, QStringLiteral("tBillDetail"), kLineColumns, kLineTypes, rows);
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].id = ids[i];
    rows.clear();
    for (const MaterialLine& m : materials)
        rows << materialValues(m);
    const QList<qint64> mids
        = insertWithIds(m_db, QStringLiteral("tProductDetail"), kMaterialColumns, kMaterialTypes, rows);
    for (qsizetype i = 0; i < materials.size(); ++i)
        materials[i].id = mids[i];
}

bool TdmBill::insertHeader(Bill& bill, const BillKind& kind, const QString& paymentCode) const
{
    BillHeader& h = bill.header;
    h.billtype = kind.name;
    h.sign = kind.sign;
    h.check = 0;
    // The number is taken last, so that it is held only until the commit. The unique index
    // decides: a number another workstation stored meanwhile inserts nothing (without failing
    // the transaction), and the bill takes the next free one, its lines and payment with it.
    // Each number found taken is stored, so the next one is higher: the loop ends with a number
    // or with the day's last number used (NewDocNumber refuses then).
    bool renumbered = false;
    for (;;) {
        // "do nothing returning id" gives no row when the number conflicts, and the transaction
        // keeps running; the header's check is stored as 0.
        QSqlQuery q = OpenSql(m_db,
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", \"memo\", "
                           "billtype, \"sign\", relationbill, \"check\") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) "
                           "on conflict (billcode) do nothing returning id"),
            { text(h.billcode.trimmed()), h.adddate, text(h.custname.trimmed()), text(h.depotname.trimmed()),
                text(h.maker.trimmed()), text(h.user.trimmed()), text(h.memo.trimmed()), text(kind.name), kind.sign,
                h.relationbill.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                   : QVariant(h.relationbill.trimmed()) });
        if (q.next()) {
            // Reports whether the bill had to move to another number at least once.
            h.id = q.value(0).toLongLong();
            return renumbered;
        }
        bill.setBillcode(NewBillNumber(kind));
        renumbered = true;
        // The lines and materials were inserted under the old number, so their billcode is
        // rewritten by id to the number each now holds.
        QList<QVariantList> ids;
        for (const BillLine& l : bill.lines)
            ids << QVariantList { l.id, text(l.billcode) };
        UpdateRows(m_db, QStringLiteral("tBillDetail"), { QStringLiteral("id") }, { QStringLiteral("billcode") },
            { QStringLiteral("int8"), QStringLiteral("text") }, ids);
        ids.clear();
        for (const MaterialLine& m : bill.materials)
            ids << QVariantList { m.id, text(m.billcode) };
        UpdateRows(m_db, QStringLiteral("tProductDetail"), { QStringLiteral("id") }, { QStringLiteral("billcode") },
            { QStringLiteral("int8"), QStringLiteral("text") }, ids);
        // The payment recorded earlier points to the bill through relationbill, so it follows the
        // new number as well.
        if (!paymentCode.isEmpty())
            ExecSql(m_db, QStringLiteral("update tPayDetail set relationbill = ? where billcode = ?"),
                { text(h.billcode.trimmed()), paymentCode });
    }
}

bool TdmBill::writeChanges(Bill& bill, const BillKind& kind) const
{
    BillHeader& h = bill.header;
    // The key is the id when known, otherwise the trimmed number; the header's own number can
    // change in the same update.
    const QString where = h.id > 0 ? QStringLiteral("id = ?") : QStringLiteral("billcode = ?");
    const QVariant key = h.id > 0 ? QVariant(h.id) : QVariant(h.billcode.trimmed());
    // Written first, and only while the bill is not audited: an audit by another workstation in
    // the meantime refuses the change instead of altering an audited bill.
    const int n = ExecSql(m_db,
        QStringLiteral("update tBill set adddate = ?, billcode = ?, custname = ?, depotname = ?, maker = ?, "
                       "\"user\" = ?, \"memo\" = ?, billtype = ?, \"sign\" = ?, relationbill = ? "
                       "where %1 and coalesce(\"check\", 0) <> 1")
            .arg(where),
        { h.adddate, text(h.billcode.trimmed()), text(h.custname.trimmed()), text(h.depotname.trimmed()),
            text(h.maker.trimmed()), text(h.user.trimmed()), text(h.memo.trimmed()), text(kind.name), kind.sign,
            h.relationbill.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                               : QVariant(h.relationbill.trimmed()),
            key });
    // No row updated means the bill is audited or gone; nothing below runs and the caller reports
    // it as audited.
    if (n != 1)
        return false;
    h.billtype = kind.name;
    h.sign = kind.sign;

    // Lines as they are now: kept ones updated, new ones added, dropped ones deleted.
    QSet<qint64> stored;
    // The ids now stored for this bill, which decide which lines are kept, added or dropped.
    for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select id from tBillDetail where billcode = ?"), { h.billcode });
         q.next();)
        stored.insert(q.value(0).toLongLong());
    QSet<qint64> kept;
    QList<QVariantList> updates, inserts;
    QList<BillLine*> added;
    for (BillLine& l : bill.lines) {
        l.billcode = h.billcode;
        // A line is kept only when it has a stored id not already claimed by an earlier line. A
        // new line, an unknown id and a repeated id each become an inserted row with a fresh id.
        if (l.id > 0 && stored.contains(l.id) && !kept.contains(l.id)) {
            updates << QVariantList { l.id } + lineValues(l);
            kept.insert(l.id);
        } else {
            inserts << lineValues(l);
            // The pointers stay valid because bill.lines is not resized before the new ids are
            // written back through them.
            added << &l;
        }
    }
    UpdateRows(m_db, QStringLiteral("tBillDetail"), { QStringLiteral("id") }, kLineColumns,
        QStringList { QStringLiteral("int8") } + kLineTypes, updates);
    const QList<qint64> ids = insertWithIds(m_db, QStringLiteral("tBillDetail"), kLineColumns, kLineTypes, inserts);
    for (qsizetype i = 0; i < added.size(); ++i)
        added[i]->id = ids[i];
    // Stored rows that no current line kept are deleted, after the updates and inserts.
    QList<qint64> dropped;
    for (qint64 id : std::as_const(stored))
        if (!kept.contains(id))
            dropped << id;
    deleteIds(m_db, QStringLiteral("tBillDetail"), dropped);

    // Material lines go through the same keep, add and drop pass against tProductDetail.
    QSet<qint64> storedM;
    for (QSqlQuery q
         = OpenSql(m_db, QStringLiteral("select id from tProductDetail where billcode = ?"), { h.billcode });
         q.next();)
        storedM.insert(q.value(0).toLongLong());
    QSet<qint64> keptM;
    updates.clear();
    inserts.clear();
    QList<MaterialLine*> addedM;
    for (MaterialLine& m : bill.materials) {
        m.billcode = h.billcode;
        if (m.id > 0 && storedM.contains(m.id) && !keptM.contains(m.id)) {
            updates << QVariantList { m.id } + materialValues(m);
            keptM.insert(m.id);
        } else {
            inserts << materialValues(m);
            addedM << &m;
        }
    }
    UpdateRows(m_db, QStringLiteral("tProductDetail"), { QStringLiteral("id") }, kMaterialColumns,
        QStringList { QStringLiteral("int8") } + kMaterialTypes, updates);
    const QList<qint64> mids
        = insertWithIds(m_db, QStringLiteral("tProductDetail"), kMaterialColumns, kMaterialTypes, inserts);
    for (qsizetype i = 0; i < addedM.size(); ++i)
        addedM[i]->id = mids[i];
    dropped.clear();
    for (qint64 id : std::as_const(storedM))
        if (!keptM.contains(id))
            dropped << id;
    deleteIds(m_db, QStringLiteral("tProductDetail"), dropped);
    return true;
}

TdmBill::SaveResult TdmBill::SaveBill(Bill& bill, const BillKind& kind, bool isNew, const PaymentBox& payment) const
{
    // Runs before the price check. A price over a limit refuses the save before any transaction
    // opens.
    CheckBillValues(bill, payment);
    SaveResult r;
    r.message = PriceLimitMessage(bill, kind);
    if (!r.message.isEmpty()) {
        r.status = SaveResult::Status::PriceRefused;
        return r;
    }
    // Shared rows in the one order every save takes them: remembered prices (by goods), the
    // payment's number, the bill's number. A save that still meets a deadlock runs again whole.
    const SaveResult saved = RetryTransaction(m_db, [&](Transaction& tr) {
        SaveResult result;
        Bill work = bill; // ids and numbers reach the caller only when the save holds
        // For an existing bill, an audited header stops the run before any price is remembered;
        // the transaction is not committed.
        if (!isNew && !writeChanges(work, kind)) {
            result.status = SaveResult::Status::Audited;
            result.message = QStringLiteral("此单据已经审核，不允许修改！");
            return result;
        }
        rememberPrices(kind.name, work.header.custname, work.lines);
        if (isNew) {
            // For a new bill, lines, materials and payment come before the header, so the bill
            // number is claimed last.
            insertLines(work.lines, work.materials);
            if (payment.record) {
                BillPayment p;
                p.billcode = work.header.billcode.trimmed();
                p.billtype = kind.name;
                p.custname = work.header.custname;
                p.account = payment.account;
                p.user = work.header.user;
                p.maker = work.header.maker;
                p.paid = payment.paid;
                p.free = payment.discount;
                result.paymentCode = TdmPay(m_db).RecordBillPayment(p);
            }
            // insertHeader may renumber the bill; it then moves the lines and the payment along
            // with it, and the caller gets the notice.
            if (insertHeader(work, kind, result.paymentCode))
                result.notices << kNumberTakenNotice;
        }
        tr.commit();
        bill = work;
        result.status = SaveResult::Status::Saved;
        return result;
    });
    // Changes are announced only for a committed save, with the bill's final number and any
    // payment code.
    if (saved.saved()) {
        ChangeNotifier::announce(QStringLiteral("tBill"), bill.header.billcode.trimmed());
        if (!saved.paymentCode.isEmpty())
            ChangeNotifier::announce(QStringLiteral("tPay"), saved.paymentCode);
    }
    return saved;
}

// ---- deleting ----

TdmBill::DeleteResult TdmBill::DeleteBill(const QString& billcode) const
{
    const QString code = billcode.trimmed();
    const DeleteResult result = RetryTransaction(m_db, [&](Transaction& tr) {
        // The header goes first and only while unaudited, so an audit running at the same moment
        // either finds no bill or keeps its bill.
        if (ExecSql(
                m_db, QStringLiteral("delete from tBill where billcode = ? and coalesce(\"check\", 0) <> 1"), { code })
            == 0) {
            return NumberTaken(code) ? DeleteResult::Audited : DeleteResult::Missing;
        }
        // The lines and materials go only after the header has been deleted, in the same
        // transaction, so an audited bill keeps all of its rows.
        ExecSql(m_db, QStringLiteral("delete from tBillDetail where billcode = ?"), { code });
        ExecSql(m_db, QStringLiteral("delete from tProductDetail where billcode = ?"), { code });
        tr.commit();
        return DeleteResult::Deleted;
    });
    // Only an actual delete is announced.
    if (result == DeleteResult::Deleted)
        ChangeNotifier::announce(QStringLiteral("tBill"), code);
    return result;
}
