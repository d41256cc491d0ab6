#include "reports/TdmRDepot.h"

#include "app/ListFilter.h"

QSqlQuery TdmRDepot::openStock(const DepotFilter& filter, bool none) const
{
    // The depot condition applies to the stock rows and to the sales lines alike.
    QVariantList params;
    QString depotWhere = QStringLiteral("1 = 1");
    QVariantList depotParams;
    depotWhere += ListFilter::contains(m_db, QStringLiteral("depotname"), filter.depot.trimmed(), &depotParams);
    params << depotParams << depotParams;
    QString goodsWhere = none ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodscode"), filter.goodsCode.trimmed(), &params);
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), &params);
    const QString type = filter.typeCode.trimmed();
    if (!type.isEmpty()) {
        goodsWhere += QStringLiteral(" and g.typecode like ? escape '\\'");
        params << ListFilter::prefixPattern(type);
    }
    // One pass over the purchase receipts gives each goods' first receipt price: the earliest date,
    // on that date the highest line. It is grouped (one row a goods already) so that SQLite joins it
    // by an index rather than scanning it for every goods.
    const QString sql = QStringLiteral(
        "select g.goodscode, g.goodsname, g.goodsunit, g.units, g.outprice, d.avgprice, d.depotnum, "
        "%1 as depotmon, r.price as stockprice, "
        "coalesce(s.saleqty, 0) as saleqty, coalesce(s.salemon, 0) as salemon "
        "from (select goodscode, sum(qty) as depotnum, "
        "case when sum(qty) = 0 then 0 else %2 end as avgprice "
        "from tDepot where %3 group by goodscode) d "
        "join tGoods g on g.goodscode = d.goodscode "
        "left join (select x.goodscode, sum(x.\"number\") as saleqty, %4 as salemon "
        "from (select b.depotname, l.goodscode, l.\"number\", l.\"money\" from tBill b "
        "join tBillDetail l on l.billcode = b.billcode "
        "where b.billtype = '销售出库' and b.\"check\" = 1) x "
        "where %3 group by x.goodscode) s on s.goodscode = d.goodscode "
        "left join (select f.goodscode, max(f.price) as price from (select l.goodscode, coalesce(l.price, 0) as price, "
        "row_number() over (partition by l.goodscode order by b.adddate, l.id desc) as n "
        "from tBill b join tBillDetail l on l.billcode = b.billcode "
        "where b.billtype = '采购入库') f where f.n = 1 group by f.goodscode) r on r.goodscode = d.goodscode "
        "where %5 order by g.goodscode")
                            .arg(m_db.round4(QStringLiteral("d.avgprice * d.depotnum")),
                                m_db.round4(QStringLiteral("sum(price * qty) / sum(qty)")), depotWhere,
                                m_db.round4(QStringLiteral("sum(x.\"money\")")), goodsWhere);
    return OpenSql(m_db, sql, params);
}

QString TdmRDepot::warnSql(const DepotFilter& filter, QVariantList* params) const
{
    QString depotWhere = QStringLiteral("1 = 1");
    depotWhere += ListFilter::contains(m_db, QStringLiteral("depotname"), filter.depot.trimmed(), params);
    // A goods without stock rows in those depots is not listed, whatever its limits; an upper
    // limit of 0 is no limit; a missing limit counts as 0.
    QString where = QStringLiteral(
        "((d.tnum > coalesce(g.depotup, 0) and coalesce(g.depotup, 0) <> 0) or d.tnum < coalesce(g.depotdown, 0))");
    const QString code = filter.goodsCode.trimmed();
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

int TdmRDepot::warnCount(const DepotFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, warnSql(filter, &params), params);
}
