#include "bills/TdmSelectGoods.h"

#include "bills/TdmBill.h"

namespace {
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

QStringList TdmSelectGoods::CategoryNames(const QString& showCategory)
{
    QStringList names;
    for (QString item : showCategory.split(u',')) {
        item = item.trimmed();
        if (item.startsWith(u'\'') && item.endsWith(u'\'') && item.size() >= 2)
            item = item.mid(1, item.size() - 2).trimmed();
        if (!item.isEmpty())
            names << item;
    }
    return names;
}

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
    for (const auto& [column, value] : boxes) {
        if (value->isEmpty())
            continue;
        where += QStringLiteral(" and %1 %2 ?").arg(QLatin1String(column), like);
        *params << QStringLiteral("%") + *value + QStringLiteral("%");
    }
    if (!f.typeCode.isEmpty()) {
        where += QStringLiteral(" and g.typecode like ?");
        *params << f.typeCode + QStringLiteral("%");
    }
    // The kind's goods kinds are bound one by one; a list that names none filters nothing.
    const QStringList categories = CategoryNames(f.showCategory);
    if (!categories.isEmpty()) {
        QStringList marks;
        for (const QString& c : categories) {
            marks << QStringLiteral("?");
            *params << c;
        }
        where += QStringLiteral(" and g.goodscategory in (%1)").arg(marks.join(QStringLiteral(", ")));
    }

    QString stock;
    QVariantList stockParams;
    if (!f.depot.trimmed().isEmpty()) {
        stock = QStringLiteral("select goodscode, price, qty from tDepot where depotname = ?");
        stockParams << f.depot.trimmed();
    } else {
        // No depot: the stock of every depot, valued at its overall average cost.
        stock = QStringLiteral(
            "select goodscode, case when sum(qty) = 0 then 0 else sum(qty * price) / sum(qty) end as price, "
            "sum(qty) as qty from tDepot group by goodscode");
    }
    QVariantList all = stockParams;
    all << *params;
    *params = all;
    return QStringLiteral(
        "select g.id, g.goodscode, g.goodsname, g.goodsunit, g.units, g.bigunits, g.conversion, g.py, "
        "g.goodscategory, g.barcode, g.inprice, g.outprice, "
        "coalesce(d.price, 0) as avgprice, coalesce(d.qty, 0) as depotnum "
        "from tGoods g left join (%1) d on d.goodscode = g.goodscode where 1 = 1%2 order by g.id")
        .arg(stock, where);
}

QSqlQuery TdmSelectGoods::OpenList(const Filter& filter) const
{
    QVariantList params;
    const QString sql = listSql(filter, &params);
    return OpenSql(m_db, sql, params);
}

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
    if (memoryPrice)
        price = TdmBill(m_db).MemoryPrice(kind.name, text(partner), row.goodscode);
    if (!price) {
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
