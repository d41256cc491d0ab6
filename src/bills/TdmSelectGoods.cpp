/*
 * Builds the goods picker's list query and the bill line a pick produces. listSql assembles one
 * parameterised select of tGoods left-joined to a stock subquery over tDepot, and puts the
 * subquery's depot parameter in front of the filter's values. OpenList runs that query, and
 * ListTotals wraps it in an aggregate. The second PickLine reads one goods through the same query,
 * and the first turns that row into a BillLine, priced from the remembered price or the kind's
 * default column.
 */
#include "bills/TdmSelectGoods.h"

#include "bills/TdmBill.h"

namespace {
// A null string becomes an empty, non-null one; any other string is returned unchanged.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

// Splits on commas, trims each item and strips one pair of surrounding single quotes: "'原材料',
// '成品',," gives 原材料 and 成品. Empty items, including a bare "''", are dropped.
QStringList TdmSelectGoods::CategoryNames(const QString& showCategory)
{
    QStringList names;
    for (QString item : showCategory.split(u',')) {
        item = item.trimmed();
        // The size check keeps a lone "'" from counting as both the opening and the closing quote;
        // it is kept as a name.
        if (item.startsWith(u'\'') && item.endsWith(u'\'') && item.size() >= 2)
            item = item.mid(1, item.size() - 2).trimmed();
        if (!item.isEmpty())
            names << item;
    }
    return names;
}

// Placeholders are positional, so the parameters must follow the order of the "?" marks in the
// final text. Filter values are appended while `where` is built, and the depot value, whose mark
// comes earlier in the text, is put in front at the end.
QString TdmSelectGoods::listSql(const Filter& f, QVariantList* params) const
{
    const QString like = m_db.likeOp();
    QString where;
    // The four search boxes, in their order on the window.
    const std::pair<const char*, const QString*> boxes[] = {
        { "g.goodscode", &f.goodsCode },
        { "g.goodsname", &f.goodsName },
        { "g.goodsunit", &f.goodsUnit },
        { "g.py", &f.pinyin },
    };
    // Each non-empty box adds one clause and one bound pattern; the escape clause matches the
    // backslash that ContainsPattern puts before "\", "%" and "_".
    for (const auto& [column, value] : boxes) {
        if (value->isEmpty())
            continue;
        where += QStringLiteral(" and %1 %2 ? escape '\\'").arg(QLatin1String(column), like);
        *params << ContainsPattern(*value);
    }
    // Unlike the boxes, this is an exact match on the goods code.
    if (!f.code.isEmpty()) {
        where += QStringLiteral(" and g.goodscode = ?");
        *params << f.code;
    }
    // A prefix match: typecode "01" selects 01 itself and every category below it, such as 0105.
    if (!f.typeCode.isEmpty()) {
        where += QStringLiteral(" and g.typecode like ?");
        *params << f.typeCode + QStringLiteral("%");
    }
    // The kind's goods kinds are bound one by one; a list that names none filters nothing.
    const QStringList categories = CategoryNames(f.showCategory);
    // One mark per bound name, so two names give "in (?, ?)".
    if (!categories.isEmpty()) {
        QStringList marks;
        for (const QString& c : categories) {
            marks << QStringLiteral("?");
            *params << c;
        }
        where += QStringLiteral(" and g.goodscategory in (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    // Without coalesce a null category would compare as unknown and drop the row; with it, goods
    // of no kind stay in the list.
    if (!f.hideCategory.isEmpty()) {
        where += QStringLiteral(" and coalesce(g.goodscategory, '') <> ?");
        *params << f.hideCategory;
    }

    QString stock;
    QVariantList stockParams;
    // The depot is trimmed, so a depot of only blanks means every depot.
    if (!f.depot.trimmed().isEmpty()) {
        stock = QStringLiteral("select goodscode, price, qty from tDepot where depotname = ?");
        stockParams << f.depot.trimmed();
    } else {
        // No depot: the stock of every depot, valued at its overall average cost.
        stock = QStringLiteral(
            "select goodscode, case when sum(qty) = 0 then 0 else sum(qty * price) / sum(qty) end as price, "
            "sum(qty) as qty from tDepot group by goodscode");
    }
    // The depot value goes first because the stock subquery, and so its mark, comes before the
    // where clauses in the text.
    QVariantList all = stockParams;
    all << *params;
    *params = all;
    // The left join keeps goods with no stock row, and coalesce gives them 0 cost and 0 quantity.
    // "where 1 = 1" lets every clause start with " and".
    return QStringLiteral(
        "select g.id, g.goodscode, g.goodsname, g.goodsunit, g.units, g.bigunits, g.conversion, g.py, "
        "g.goodscategory, g.barcode, g.inprice, g.outprice, "
        "coalesce(d.price, 0) as avgprice, coalesce(d.qty, 0) as depotnum "
        "from tGoods g left join (%1) d on d.goodscode = g.goodscode where 1 = 1%2 order by g.id")
        .arg(stock, where);
}

// For example "5%_a" becomes "%5\%\_a%"; a typed backslash is doubled the same way.
QString TdmSelectGoods::ContainsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

// The parameters are filled by listSql in the order its marks need.
QSqlQuery TdmSelectGoods::OpenList(const Filter& filter) const
{
    QVariantList params;
    const QString sql = listSql(filter, &params);
    return OpenSql(m_db, sql, params);
}

// Drops the outer "order by" and wraps the rest as a derived table; result column i + 1 holds the
// sum of numeric[i], and coalesce gives 0 over an empty list. When no row comes back, count stays
// 0 and sums stays empty.
TdmSelectGoods::Totals TdmSelectGoods::ListTotals(const Filter& filter) const
{
    static const char* const numeric[] = { "inprice", "outprice", "avgprice", "depotnum", "conversion" };
    QVariantList params;
    const QString list = listSql(filter, &params);
    QString sums;
    for (const char* c : numeric)
        sums += QStringLiteral(", coalesce(sum(%1), 0)").arg(QLatin1String(c));
    // The order of the list plays no part in its sums.
    const QString rows = list.left(list.lastIndexOf(QStringLiteral(" order by ")));
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select count(*)%1 from (%2) l").arg(sums, rows), params);
    Totals t;
    if (!q.next())
        return t;
    t.count = q.value(0).toLongLong();
    for (int i = 0; i < int(std::size(numeric)); ++i)
        t.sums.insert(QLatin1String(numeric[i]), q.value(i + 1).toDouble());
    return t;
}

// A remembered price is looked up only when memoryPrice is on; otherwise, or when none is
// remembered, the kind's default column decides. RecalcLine runs last, after every input field has
// been set.
BillLine TdmSelectGoods::PickLine(
    const Row& row, const BillKind& kind, const QString& partner, bool memoryPrice, const QString& billcode) const
{
    BillLine line;
    line.billcode = billcode;
    line.goodscode = row.goodscode;
    line.goodsname = row.goodsname;
    line.goodsunit = row.goodsunit;
    line.units = row.units;
    line.bigunits = row.bigunits;
    line.conversion = row.conversion;
    line.bignumber = 0;
    line.smallnumber = 1;

    std::optional<Money> price;
    // A null partner is passed as an empty string.
    if (memoryPrice)
        price = TdmBill(m_db).MemoryPrice(kind.name, text(partner), row.goodscode);
    if (!price) {
        // The name is trimmed and lowered, so " AvgPrice " picks the row's average cost; any other
        // name gives a zero Money.
        const QString column = kind.defaultPrice.trimmed().toLower();
        price = column == u"inprice" ? row.inprice
            : column == u"outprice"  ? row.outprice
            : column == u"avgprice"  ? row.avgprice
                                     : Money();
    }
    line.price = *price;
    line.number = 0;
    line.discount = 1;
    line.inprice = kind.sign == 1 ? line.price : row.avgprice;
    line.depotnum = row.depotnum;
    TdmBill::RecalcLine(line);
    return line;
}

// Runs the list with only depot and code set, so the row carries that depot's stock, or the stock
// summed over every depot when the depot is blank. Only the first row is used.
std::optional<BillLine> TdmSelectGoods::PickLine(const QString& goodscode, const QString& depot, const BillKind& kind,
    const QString& partner, bool memoryPrice, const QString& billcode) const
{
    Filter f;
    f.depot = depot;
    f.code = goodscode.trimmed();
    QSqlQuery q = OpenList(f);
    if (!q.next())
        return std::nullopt;
    Row row;
    // The code is trimmed; the other texts are only turned from null to empty.
    row.goodscode = q.value(QStringLiteral("goodscode")).toString().trimmed();
    row.goodsname = text(q.value(QStringLiteral("goodsname")).toString());
    row.goodsunit = text(q.value(QStringLiteral("goodsunit")).toString());
    row.units = text(q.value(QStringLiteral("units")).toString());
    row.bigunits = text(q.value(QStringLiteral("bigunits")).toString());
    row.conversion = q.value(QStringLiteral("conversion")).toDouble();
    row.inprice = Money(q.value(QStringLiteral("inprice")));
    row.outprice = Money(q.value(QStringLiteral("outprice")));
    row.avgprice = Money(q.value(QStringLiteral("avgprice")));
    row.depotnum = q.value(QStringLiteral("depotnum")).toDouble();
    return PickLine(row, kind, partner, memoryPrice, billcode);
}
