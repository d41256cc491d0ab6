#include "reports/TdmRGoods.h"

#include "app/ListFilter.h"
#include "reports/ReportLines.h"

namespace {
// A period without a first or last day reaches back to the first bill or on to the last.
QVariant fromParam(const QDate& day)
{
    return day.isValid() ? day : QDate(1900, 1, 1);
}
QVariant toParam(const QDate& day)
{
    return day.isValid() ? day : QDate(9999, 12, 31);
}
} // namespace

QSqlQuery TdmRGoods::openStart(const GoodsReportFilter& filter, bool none) const
{
    QVariantList params;
    QString where = none ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    where += ListFilter::contains(m_db, QStringLiteral("a.goodscode"), filter.goodsCode.trimmed(), &params);
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), &params);
    if (const QString depot = filter.depot.trimmed(); !depot.isEmpty()) {
        where += QStringLiteral(" and a.depotname = ?");
        params << depot;
    }
    // Only the category itself: opening stock is entered against the goods' own category.
    if (const QString type = filter.typeCode.trimmed(); !type.isEmpty()) {
        where += QStringLiteral(" and g.typecode = ?");
        params << type;
    }
    const QString sql = QStringLiteral("select a.id, a.goodscode, a.depotname, a.qty, a.price, %1 as startmon, "
                                       "g.goodsname, g.goodsunit, g.units, g.goodstype, g.typecode "
                                       "from tStart a left join tGoods g on g.goodscode = a.goodscode "
                                       "where %2 order by a.id")
                            .arg(m_db.round4(QStringLiteral("a.qty * a.price")), where);
    return OpenSql(m_db, sql, params);
}

QSqlQuery TdmRGoods::openMovement(const GoodsReportFilter& filter) const
{
    const QVariant from = fromParam(filter.from);
    const QVariant to = toParam(filter.to);
    QVariantList params;
    QString goodsWhere = QStringLiteral("1 = 1");
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodscode"), filter.goodsCode.trimmed(), &params);
    goodsWhere += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);

    // Only lines from the first day of the period on are read, however long the history: summed per
    // kind and goods in one pass over the lines' copy of their head (in that order, from an index),
    // then set side by side per goods. The stock at the end of the period is the stock now less
    // what audits moved after it, at its start that less what they moved within it. Over all
    // depots a transfer moves nothing, so it is left out of those sums.
    const QString signedNumber
        = QStringLiteral("case when bsign > 0 then \"number\" when bsign < 0 then 0 - \"number\" else 0 end");
    const QString moved = QStringLiteral("case when btype <> '仓库调拨' and bdate %1 ? and %3 then %2 else 0 end");
    const QString perKind
        = QStringLiteral("select btype, goodscode, sum(case when bdate <= ? then \"number\" else 0 end) as qty, "
                         "%1 as amt, sum(%2) as later, sum(%3) as within from %4 l "
                         "where bdate >= ? group by btype, goodscode")
              .arg(m_db.round4(QStringLiteral("sum(case when bdate <= ? then \"money\" else 0 end)")),
                  moved.arg(QStringLiteral(">"), signedNumber, ReportLines::audited()),
                  moved.arg(QStringLiteral("<="), signedNumber, ReportLines::audited()),
                  ReportLines::of(filter.from, filter.to));
    auto of = [](const QString& kind, const QString& column) {
        return QStringLiteral("sum(case when btype = '%1' then %2 else 0 end)").arg(kind, column);
    };
    const QString lines
        = QStringLiteral("select goodscode, %1 as stockbillqty, %2 as stockbackqty, %3 - %4 as stockamt, "
                         "%5 as productqty, %6 as productamt, %7 as salebillqty, %8 as salebackqty, "
                         "%9 - %10 as saleamt, sum(later) as later, sum(within) as within "
                         "from (%11) k group by goodscode")
              .arg(of(QStringLiteral("采购入库"), QStringLiteral("qty")),
                  of(QStringLiteral("采购退货"), QStringLiteral("qty")),
                  of(QStringLiteral("采购入库"), QStringLiteral("amt")),
                  of(QStringLiteral("采购退货"), QStringLiteral("amt")),
                  of(QStringLiteral("生产加工"), QStringLiteral("qty")),
                  of(QStringLiteral("生产加工"), QStringLiteral("amt")),
                  of(QStringLiteral("销售出库"), QStringLiteral("qty")),
                  of(QStringLiteral("销售退货"), QStringLiteral("qty")),
                  of(QStringLiteral("销售出库"), QStringLiteral("amt")),
                  of(QStringLiteral("销售退货"), QStringLiteral("amt")), perKind);
    // The dates in the order they stand: the two sums of the period, the two of the movements, the
    // first day.
    QVariantList all { to, to, to, to, from };
    const QString materials = QStringLiteral(
        "select p.goodscode, sum(case when b.adddate <= ? then p.\"number\" else 0 end) as materialqty, "
        "%1 as materialamt, sum(case when b.adddate > ? then p.\"number\" else 0 end) as later "
        "from tBill b join tProductDetail p on p.billcode = b.billcode "
        "where b.billtype = '生产加工' and b.\"check\" = 1 and b.adddate >= ? group by p.goodscode")
                                  .arg(m_db.round4(QStringLiteral("sum(%1)"))
                                           .arg(QStringLiteral("case when b.adddate <= ? then %1 else 0 end")
                                                    .arg(m_db.round4(QStringLiteral("p.price * p.\"number\"")))));
    all << to << to << to << from;
    const QString sql
        = QStringLiteral("select g.goodscode, g.goodsname, coalesce(s.depotqty, 0) as depotqty, "
                         "coalesce(s.depotqty, 0) - coalesce(l.later, 0) + coalesce(m.later, 0) "
                         "- coalesce(l.within, 0) + coalesce(m.materialqty, 0) as startqty, "
                         "coalesce(s.depotqty, 0) - coalesce(l.later, 0) + coalesce(m.later, 0) as endqty, "
                         "coalesce(l.stockbillqty, 0) as stockbillqty, coalesce(l.stockbackqty, 0) as stockbackqty, "
                         "coalesce(l.stockbillqty, 0) - coalesce(l.stockbackqty, 0) as stockqty, "
                         "coalesce(l.stockamt, 0) as stockamt, "
                         "coalesce(l.productqty, 0) as productqty, coalesce(l.productamt, 0) as productamt, "
                         "coalesce(m.materialqty, 0) as materialqty, coalesce(m.materialamt, 0) as materialamt, "
                         "coalesce(l.salebillqty, 0) as salebillqty, coalesce(l.salebackqty, 0) as salebackqty, "
                         "coalesce(l.salebillqty, 0) - coalesce(l.salebackqty, 0) as saleqty, "
                         "coalesce(l.saleamt, 0) as saleamt "
                         "from tGoods g "
                         "left join (select goodscode, sum(qty) as depotqty from tDepot group by goodscode) s "
                         "on s.goodscode = g.goodscode "
                         "left join (%1) l on l.goodscode = g.goodscode "
                         "left join (%2) m on m.goodscode = g.goodscode "
                         "where %3 order by g.goodscode")
              .arg(lines, materials, goodsWhere);
    all << params;
    return OpenSql(m_db, sql, all);
}

QString TdmRGoods::signedQty(const QString& signAlias, const QString& numberAlias)
{
    // number × sign written so that no negative zero comes out of a zero quantity.
    return QStringLiteral("case when %1\"sign\" > 0 then %2\"number\" when %1\"sign\" < 0 then 0 - %2\"number\" "
                          "else 0 end")
        .arg(signAlias, numberAlias);
}

QSqlQuery TdmRGoods::openDetail(const QString& goodsCode, const GoodsReportFilter& filter) const
{
    // The balance runs over every movement up to the end of the period (in the matching depots),
    // so the first row of the period already carries the stock brought forward; the period and the
    // bill kind narrow the rows only afterwards. Lines of one bill share the balance after it.
    QVariantList params { goodsCode.trimmed(), toParam(filter.to) };
    QString inner = QStringLiteral("v.goodscode = ? and v.\"sign\" <> 0 and v.adddate <= ?");
    inner += ListFilter::contains(m_db, QStringLiteral("v.depotname"), filter.depot.trimmed(), &params);
    params << fromParam(filter.from);
    QString outer = QStringLiteral("x.adddate >= ?");
    outer += ListFilter::contains(m_db, QStringLiteral("x.billtype"), filter.billType.trimmed(), &params);
    const QString sql
        = QStringLiteral("select x.adddate, x.billcode, x.billtype, x.custname, x.inqty, x.outqty, x.price, "
                         "x.\"money\", x.depotname, x.\"user\", x.maker, x.balance from ("
                         "select v.adddate, v.billcode, v.billtype, v.custname, "
                         "case when v.\"sign\" = 1 then v.\"number\" else 0 end as inqty, "
                         "case when v.\"sign\" = -1 then v.\"number\" else 0 end as outqty, "
                         "v.price, v.\"money\", v.depotname, v.\"user\", v.maker, "
                         "sum(%1) over (order by v.adddate, v.billcode) as balance "
                         "from vCount v where %2) x "
                         "where %3 order by x.adddate, x.billcode, x.inqty desc, x.depotname")
              .arg(signedQty(QStringLiteral("v."), QStringLiteral("v.")), inner, outer);
    return OpenSql(m_db, sql, params);
}

QSqlQuery TdmRGoods::openDetailDepots(const QString& goodsCode) const
{
    return OpenSql(m_db,
        QStringLiteral("select d.depotname, d.goodscode, d.qty, d.price, g.goodsname, g.goodsunit, g.units, "
                       "%1 as depotamt from tDepot d left join tGoods g on g.goodscode = d.goodscode "
                       "where d.goodscode = ? order by d.depotname")
            .arg(m_db.round4(QStringLiteral("d.qty * d.price"))),
        { goodsCode.trimmed() });
}

QString TdmRGoods::actionNameOf(const QString& billType) const
{
    return ScalarSql(m_db, QStringLiteral("select actionname from tBillType where \"name\" = ?"), { billType })
        .toString()
        .trimmed();
}
