/*
 * Reads current stock, sales and stock warnings per goods from the depot rows and bill lines.
 * openStock builds one query whose filter fragments add their values to the parameter list in the
 * order the fragments appear in the text. warnSql is shared by openWarn and warnCount, so the
 * count and the list apply the same conditions.
 */
#include "reports/TdmRDepot.h"

#include "app/ListFilter.h"
#include "reports/ReportLines.h"

// Averages each goods' price over its depot rows, weighted by quantity: 10 at 2 and 30 at 4 give
// (20 + 120) / 40 = 3.5 and depotmon 3.5 × 40 = 140. A zero total quantity gives avgprice 0. Goods
// without depot rows in the chosen depots are not listed. The receipt price comes from the
// highest-id purchase-in line on the goods' earliest receipt date, or 0 when that line has no
// price.
QSqlQuery TdmRDepot::openStock(const DepotFilter& filter, bool none) const
{
    // The depot condition applies to the stock rows and to the sales lines alike.
    QVariantList params;
    // Values are pushed in text order: depot rows, then sales lines, then goods.
    QString depotWhere = QStringLiteral("1 = 1");
    depotWhere += ListFilter::contains(m_db, QStringLiteral("depotname"), filter.depot.trimmed(), &params);
    // Only audited sales-out lines count, narrowed by the same depot box as the stock rows; no
    // date limits them.
    QString salesWhere = QStringLiteral("btype = '销售出库' and ") + ReportLines::audited();
    salesWhere += ListFilter::contains(m_db, QStringLiteral("bdepot"), filter.depot.trimmed(), &params);
    // With none the goods test is false, so the query returns its columns but no rows.
    QString goodsWhere = none ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodscode"), filter.goodsCode.trimmed(), &params);
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), &params);
    const QString type = filter.typeCode.trimmed();
    // A category matches itself and every code beginning with it.
    if (!type.isEmpty()) {
        goodsWhere += QStringLiteral(" and g.typecode like ? escape '\\'");
        params << ListFilter::prefixPattern(type);
    }
    // Sales and receipts are read from the lines' copy of their head, in goods order. A goods' first
    // receipt price: its earliest receipt date, then on that date the highest line.
    const QString sql
        = QStringLiteral("select g.goodscode, g.goodsname, g.goodsunit, g.units, g.outprice, d.avgprice, d.depotnum, "
                         "%1 as depotmon, r.price as stockprice, "
                         "coalesce(s.saleqty, 0) as saleqty, coalesce(s.salemon, 0) as salemon "
                         "from (select goodscode, sum(qty) as depotnum, "
                         "case when sum(qty) = 0 then 0 else %2 end as avgprice "
                         "from tDepot where %3 group by goodscode) d "
                         "join tGoods g on g.goodscode = d.goodscode "
                         "left join (select goodscode, sum(\"number\") as saleqty, %4 as salemon from tBillDetail "
                         "where %5 group by goodscode) s on s.goodscode = d.goodscode "
                         "left join (select x.goodscode, coalesce(p.price, 0) as price from ("
                         "select l.goodscode, max(l.id) as id from tBillDetail l "
                         "join (select goodscode, min(bdate) as first from tBillDetail where btype = '采购入库' "
                         "group by goodscode) f on f.goodscode = l.goodscode and f.first = l.bdate "
                         "where l.btype = '采购入库' group by l.goodscode) x join tBillDetail p on p.id = x.id) r "
                         "on r.goodscode = d.goodscode "
                         "where %6 order by g.goodscode")
              .arg(m_db.round4(QStringLiteral("d.avgprice * d.depotnum")),
                  m_db.round4(QStringLiteral("sum(price * qty) / sum(qty)")), depotWhere,
                  m_db.round4(QStringLiteral("sum(\"money\")")), salesWhere, goodsWhere);
    return OpenSql(m_db, sql, params);
}

// The depot value and then the goods values go into the caller's params, matching the order of %1
// and %2 in the text.
QString TdmRDepot::warnSql(const DepotFilter& filter, QVariantList* params) const
{
    QString depotWhere = QStringLiteral("1 = 1");
    depotWhere += ListFilter::contains(m_db, QStringLiteral("depotname"), filter.depot.trimmed(), params);
    // A goods without stock rows in those depots is not listed, whatever its limits; an upper
    // limit of 0 is no limit; a missing limit counts as 0.
    QString where = QStringLiteral(
        "((d.tnum > coalesce(g.depotup, 0) and coalesce(g.depotup, 0) <> 0) or d.tnum < coalesce(g.depotdown, 0))");
    // Example: with upper 100 and lower 10, a stock of 120 or of 5 is listed. With upper 0, a
    // stock of 500 is listed only if it is below the lower limit.
    const QString code = filter.goodsCode.trimmed();
    // The code is compared whole here, while openStock passes it to ListFilter::contains.
    if (!code.isEmpty()) {
        where += QStringLiteral(" and g.goodscode = ?");
        *params << code;
    }
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), params);
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), params);
    return QStringLiteral("select g.goodscode, g.goodsname, g.goodsunit, g.units, d.tnum, g.depotup, g.depotdown "
                          "from tGoods g join (select goodscode, sum(qty) as tnum from tDepot where %1 "
                          "group by goodscode) d on d.goodscode = g.goodscode where %2")
        .arg(depotWhere, where);
}

QSqlQuery TdmRDepot::openWarn(const DepotFilter& filter) const
{
    QVariantList params;
    const QString sql = warnSql(filter, &params) + QStringLiteral(" order by g.goodscode");
    return OpenSql(m_db, sql, params);
}

// Counts the rows of the same query openWarn lists, built by warnSql without its order by.
int TdmRDepot::warnCount(const DepotFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, warnSql(filter, &params), params);
}
