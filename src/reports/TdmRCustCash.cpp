#include "reports/TdmRCustCash.h"

#include "app/ListFilter.h"

using ListFilter::dateParam;

bool TdmRCustCash::validMode(const QString& mode)
{
    return mode == QLatin1String("SK") || mode == QLatin1String("FK");
}

QString TdmRCustCash::caption(const QString& mode)
{
    return mode == QLatin1String("FK") ? QStringLiteral("应付账款汇总") : QStringLiteral("应收账款汇总");
}

QString TdmRCustCash::layoutKey(const QString& mode)
{
    return mode == QLatin1String("FK") ? QStringLiteral("fkcashcount") : QStringLiteral("skcashcount");
}

QString TdmRCustCash::balancesSql(const CustCashFilter& filter, QVariantList* params) const
{
    if (!validMode(filter.mode))
        throw DbError(QStringLiteral("未知的往来汇总类型：%1").arg(filter.mode));
    const bool sk = filter.mode == QLatin1String("SK");
    const QVariant from = dateParam(filter.from);
    const QVariant to = dateParam(filter.to);
    const QString partner = filter.partner.trimmed();

    // The side's items, as the open-item set of receipts and payments has them: a partner's opening
    // item is payable as soon as it has an opening payable (and then holds both amounts); an
    // adjustment is receivable as soon as it changes the receivable (and then holds both).
    const QString opening = sk
        ? QStringLiteral("case when coalesce(c.startmoneyf, 0) = 0 then coalesce(c.startmoneys, 0) else 0 end")
        : QStringLiteral("case when coalesce(c.startmoneyf, 0) <> 0 "
                         "then coalesce(c.startmoneyf, 0) + coalesce(c.startmoneys, 0) else 0 end");
    const QString adjustment = sk
        ? QStringLiteral("case when coalesce(skcost, 0) <> 0 then coalesce(skcost, 0) + coalesce(fkcost, 0) else 0 end")
        : QStringLiteral("case when coalesce(skcost, 0) = 0 then coalesce(fkcost, 0) else 0 end");
    const QString inKind = sk ? QStringLiteral("销售出库") : QStringLiteral("采购入库");
    const QString backKind = sk ? QStringLiteral("销售退货") : QStringLiteral("采购退货");

    // Each source summed once per partner, before the period (qc) and within it (bq); `values`
    // are the parameters of the amount expression.
    auto split = [&](const QString& date, const QString& amount, const QVariantList& values = {}) {
        *params << from << values << from << values;
        return QStringLiteral("sum(case when %1 < ? then %2 else 0 end) as qc, "
                              "sum(case when %1 >= ? then %2 else 0 end) as bq")
            .arg(date, amount);
    };
    QString sql = QStringLiteral("select c.custname, ");
    QString joins;

    // Bills: a delivery (a receipt of goods) adds its amount, a return subtracts it.
    {
        // Summed per kind and partner from the lines' copy of their head (in that order, from an
        // index), then per partner.
        joins += QStringLiteral(" left join (select custname, sum(qc) as qc, sum(bq) as bq from ("
                                "select btype, bcust as custname, %1 from tBillDetail "
                                "where btype in (?, ?) and bdate <= ?")
                     .arg(split(QStringLiteral("bdate"),
                         QStringLiteral(
                             "case when btype = ? then -coalesce(\"money\", 0) else coalesce(\"money\", 0) end"),
                         { backKind }));
        *params << inKind << backKind << to;
        joins += ListFilter::contains(m_db, QStringLiteral("bcust"), partner, params);
        joins += QStringLiteral(" group by btype, bcust) k group by custname) bil on bil.custname = c.custname");
    }
    // Adjustments of the side.
    {
        joins += QStringLiteral(" left join (select custname, %1 from tCost where adddate <= ?")
                     .arg(split(QStringLiteral("adddate"), adjustment));
        *params << to;
        joins += ListFilter::contains(m_db, QStringLiteral("custname"), partner, params);
        joins += QStringLiteral(" group by custname) adj on adj.custname = c.custname");
    }
    // Receipts (SK) or payments (FK): what their lines settle, paid or written off.
    {
        joins += QStringLiteral(" left join (select p.custname, %1 from tPay p "
                                "join tPayDetail d on d.billcode = p.billcode "
                                "where substr(p.billcode, 1, 2) = ? and p.adddate <= ?")
                     .arg(split(QStringLiteral("p.adddate"),
                         QStringLiteral("coalesce(d.paymoney, 0) + coalesce(d.freemoney, 0)")));
        *params << filter.mode << to;
        joins += ListFilter::contains(m_db, QStringLiteral("p.custname"), partner, params);
        joins += QStringLiteral(" group by p.custname) pay on pay.custname = c.custname");
    }

    const QString qcmon = QStringLiteral("%1 + coalesce(bil.qc, 0) + coalesce(adj.qc, 0)").arg(opening);
    const QString bqmon = QStringLiteral("coalesce(bil.bq, 0) + coalesce(adj.bq, 0)");
    const QString qcpay = QStringLiteral("coalesce(pay.qc, 0)");
    const QString bqpay = QStringLiteral("coalesce(pay.bq, 0)");
    const QString qmmon = QStringLiteral("%1 + %2").arg(qcmon, bqmon);
    const QString qmpay = QStringLiteral("%1 + %2").arg(qcpay, bqpay);
    sql += QStringLiteral("%1 as qcmon, %2 as qcpay, %3 as bqmon, %4 as bqpay, %5 as qmmon, %6 as qmpay, %7 as wpay "
                          "from tCustom c")
               .arg(m_db.round4(qcmon), m_db.round4(qcpay), m_db.round4(bqmon), m_db.round4(bqpay), m_db.round4(qmmon),
                   m_db.round4(qmpay), m_db.round4(QStringLiteral("%1 - (%2)").arg(qmmon, qmpay)));
    sql += joins + QStringLiteral(" where c.custname is not null");
    sql += ListFilter::contains(m_db, QStringLiteral("c.custname"), partner, params);
    const QString type = filter.typeCode.trimmed();
    if (!type.isEmpty()) {
        sql += QStringLiteral(" and c.typecode like ? escape '\\'");
        *params << ListFilter::prefixPattern(type);
    }
    return sql;
}

QSqlQuery TdmRCustCash::openBalances(const CustCashFilter& filter) const
{
    QVariantList params;
    const QString sql = balancesSql(filter, &params) + QStringLiteral(" order by c.custname");
    return OpenSql(m_db, sql, params);
}
