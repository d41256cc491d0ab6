#include "reports/TdmRJXC.h"

#include "app/ListFilter.h"
#include "reports/ReportLines.h"

namespace {
// A line's quantity or amount counted in the direction of its stock movement (returns against
// their kind, orders nothing), or against it; written so that no negative zero comes out.
QString withSign(const QString& column)
{
    return QStringLiteral("case when bsign > 0 then %1 when bsign < 0 then 0 - %1 else 0 end").arg(column);
}
QString againstSign(const QString& column)
{
    return QStringLiteral("case when bsign < 0 then %1 when bsign > 0 then 0 - %1 else 0 end").arg(column);
}

QVariant fromParam(const QDate& day)
{
    return day.isValid() ? day : QDate(1900, 1, 1);
}
QVariant toParam(const QDate& day)
{
    return day.isValid() ? day : QDate(9999, 12, 31);
}
} // namespace

QSqlQuery TdmRJXC::openJXC(const GoodsReportFilter& filter, bool none) const
{
    QVariantList params { fromParam(filter.from), toParam(filter.to) };
    // The kinds named so, taken from the kind table so that the lines are read kind by kind from the
    // index, in the order they are grouped by.
    QString lines = QStringLiteral("bdate >= ? and bdate <= ? and btype in (select \"name\" from tBillType "
                                   "where \"name\" like '采购%' or \"name\" like '销售%')");
    const QString depot = filter.depot.trimmed();
    if (!depot.isEmpty()) {
        lines += QStringLiteral(" and bdepot = ?");
        params << depot;
    }
    const QString code = filter.goodsCode.trimmed();
    if (!code.isEmpty()) {
        lines += QStringLiteral(" and goodscode = ?");
        params << code;
    }
    QString goods = none ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    if (!code.isEmpty()) {
        goods += QStringLiteral(" and g.goodscode = ?");
        params << code;
    }
    goods += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);
    goods += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), &params);

    // Each kind's lines summed per goods in one pass over the lines' copy of their head (kind, then
    // goods, from an index); purchases and sales then set side by side per goods.
    const QString perKind = QStringLiteral("select btype, goodscode, sum(%1) as n, %2 as m from %4 l "
                                           "where %3 group by btype, goodscode")
                                .arg(withSign(QStringLiteral("\"number\"")),
                                    m_db.round4(QStringLiteral("sum(%1)").arg(withSign(QStringLiteral("\"money\"")))),
                                    lines, ReportLines::of(filter.from, filter.to));
    auto ofKind = [](const QString& prefix, const QString& expr) {
        return QStringLiteral("case when btype like '%1%' then %2 else 0 end").arg(prefix, expr);
    };
    const QString purchase = QStringLiteral("采购");
    const QString sale = QStringLiteral("销售");
    const QString sql
        = QStringLiteral("select g.goodscode, g.goodsname, g.goodsunit, g.units, coalesce(s.innum, 0) as innum, "
                         "coalesce(s.inmon, 0) as inmon, coalesce(s.outnum, 0) as outnum, "
                         "coalesce(s.outmon, 0) as outmon from tGoods g "
                         "left join (select goodscode, sum(%1) as innum, %2 as inmon, sum(%3) as outnum, "
                         "%4 as outmon from (%5) k group by goodscode) s on s.goodscode = g.goodscode "
                         "where %6 order by g.goodscode")
              .arg(ofKind(purchase, QStringLiteral("n")),
                  m_db.round4(QStringLiteral("sum(%1)").arg(ofKind(purchase, QStringLiteral("m")))),
                  ofKind(sale, QStringLiteral("0 - n")),
                  m_db.round4(QStringLiteral("sum(%1)").arg(ofKind(sale, QStringLiteral("0 - m")))), perKind, goods);
    return OpenSql(m_db, sql, params);
}

QSqlQuery TdmRJXC::openSaleTop(const GoodsReportFilter& filter, bool none) const
{
    QVariantList params { fromParam(filter.from), toParam(filter.to) };
    QString lines = QStringLiteral(
        "bdate >= ? and bdate <= ? and btype in (select \"name\" from tBillType where \"name\" like '销售%')");
    if (const QString code = filter.goodsCode.trimmed(); !code.isEmpty()) {
        lines += QStringLiteral(" and goodscode = ?");
        params << code;
    }
    if (const QString depot = filter.depot.trimmed(); !depot.isEmpty()) {
        lines += QStringLiteral(" and bdepot = ?");
        params << depot;
    }
    QString where = none ? QStringLiteral("1 = 0") : QStringLiteral("1 = 1");
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), filter.goodsName.trimmed(), &params);
    where += ListFilter::contains(m_db, QStringLiteral("g.goodsunit"), filter.model.trimmed(), &params);
    const QString sold = againstSign(QStringLiteral("\"number\""));
    // The rate in hundredths of a percent, rounded half away from zero in both databases and held
    // within what a 64-bit integer takes, then written out with two decimals.
    const QString hundredths = QStringLiteral(
        "cast(round(case when t.tgain * 10000.0 / t.tmon > 1e14 then 1e14 "
        "when t.tgain * 10000.0 / t.tmon < -1e14 then -1e14 else t.tgain * 10000.0 / t.tmon end) as bigint)");
    const QString sql = QStringLiteral(
        "select r.goodscode, r.goodsname, r.goodsunit, r.units, r.tnum, r.tmon, r.tinprice, r.tgain, "
        "case when r.tmon = 0 then '0%' else "
        "case when r.h < 0 then '-' else '' end || cast(abs(r.h) / 100 as varchar(20)) || '.' || "
        "case when abs(r.h) % 100 < 10 then '0' else '' end || cast(abs(r.h) % 100 as varchar(2)) || '%' "
        "end as rate from ("
        "select t.*, case when t.tmon = 0 then 0 else %1 end as h from ("
        "select s.goodscode, g.goodsname, g.goodsunit, g.units, s.tnum, s.tmon, s.tinprice, %2 as tgain from ("
        "select goodscode, sum(n) as tnum, %3 as tmon, %4 as tinprice from ("
        "select btype, goodscode, sum(%5) as n, %6 as m, %7 as c from %10 l "
        "where %8 group by btype, goodscode) k group by goodscode) s "
        "left join tGoods g on g.goodscode = s.goodscode where %9) t) r "
        "order by r.tnum, r.goodscode")
                            .arg(hundredths, m_db.round4(QStringLiteral("s.tmon - s.tinprice")),
                                m_db.round4(QStringLiteral("sum(m)")), m_db.round4(QStringLiteral("sum(c)")), sold,
                                m_db.round4(QStringLiteral("sum(%1)").arg(againstSign(QStringLiteral("\"money\"")))),
                                m_db.round4(QStringLiteral("sum(%1 * coalesce(inprice, 0))").arg(sold)), lines, where,
                                ReportLines::of(filter.from, filter.to));
    return OpenSql(m_db, sql, params);
}
