#include "reports/TdmRAccount.h"

#include "app/ListFilter.h"

using ListFilter::dateParam;

QStringList TdmRAccount::accountNames() const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select distinct \"name\" from tAccount where \"name\" is not null and \"name\" <> '' "
                       "order by \"name\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString TdmRAccount::summarySql(const AccountFilter& filter, QVariantList* params) const
{
    const QVariant from = dateParam(filter.from);
    const QVariant to = dateParam(filter.to);
    const QString account = filter.account.trimmed();
    // Every account: those of the account list and any other name the movements carry, so that an
    // account whose first movement falls inside the period is listed too.
    QString names = QStringLiteral("select \"name\" from tAccount where \"name\" is not null "
                                   "union select account from vCash where account is not null and adddate <= ?");
    *params << to;
    QString sums = QStringLiteral("select account, "
                                  "sum(case when adddate < ? then paymoney * \"sign\" else 0 end) as startmon, "
                                  "sum(case when adddate >= ? and \"sign\" = 1 then paymoney else 0 end) as inmon, "
                                  "sum(case when adddate >= ? and \"sign\" = -1 then paymoney else 0 end) as outmon "
                                  "from vCash where adddate <= ?");
    *params << from << from << from << to;
    QString where = QStringLiteral("n.\"name\" <> ''");
    if (!account.isEmpty()) {
        sums += QStringLiteral(" and account = ?");
        where += QStringLiteral(" and n.\"name\" = ?");
        *params << account << account;
    }
    sums += QStringLiteral(" group by account");
    const QString start = QStringLiteral("coalesce(s.startmon, 0)");
    const QString in = QStringLiteral("coalesce(s.inmon, 0)");
    const QString out = QStringLiteral("coalesce(s.outmon, 0)");
    return QStringLiteral("select n.\"name\", %1 as startmon, %2 as inmon, %3 as outmon, %4 as endmon "
                          "from (%5) n left join (%6) s on s.account = n.\"name\" where %7")
        .arg(m_db.round4(start), m_db.round4(in), m_db.round4(out),
            m_db.round4(QStringLiteral("%1 + %2 - %3").arg(start, in, out)), names, sums, where);
}

QSqlQuery TdmRAccount::openSummary(const AccountFilter& filter) const
{
    QVariantList params;
    return OpenSql(m_db, summarySql(filter, &params) + QStringLiteral(" order by n.\"name\""), params);
}

int TdmRAccount::summaryCount(const AccountFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, summarySql(filter, &params), params);
}

QString TdmRAccount::ledgerSql(const AccountFilter& filter, QVariantList* params) const
{
    const QVariant from = dateParam(filter.from);
    const QVariant to = dateParam(filter.to);
    const QString account = filter.account.trimmed();
    const QString accountCond = account.isEmpty() ? QString() : QStringLiteral(" and account = ?");
    auto withAccount = [&](const QVariantList& values) {
        *params << values;
        if (!account.isEmpty())
            *params << account;
    };
    // A date bound into the select list: PostgreSQL has to be told its type.
    const QString dateValue = m_db.isPostgres() ? QStringLiteral("cast(? as date)") : QStringLiteral("?");
    const QString nullText = m_db.isPostgres() ? QStringLiteral("cast(null as varchar(50))") : QStringLiteral("null");
    // Movements of one day in the order of their numbers; opening balances (no number) first.
    const QString order = QStringLiteral("adddate, coalesce(billcode, ''), coalesce(account, '')");
    const QString signedSum = QStringLiteral("coalesce(sum(paymoney * \"sign\"), 0)");

    // The opening row.
    QString sql = QStringLiteral("select 0 as part, %1 as adddate, '期初' as billtype, 0 as inmon, 0 as outmon, "
                                 "(select %2 from vCash where adddate < ?%3) as remain, "
                                 "%4 as account, %4 as cashtype, %4 as \"memo\", %4 as \"user\", '' as billcode, "
                                 "'' as ordcode, '' as ordaccount")
                      .arg(dateValue, m_db.round4(signedSum), accountCond, nullText);
    *params << dateParam(filter.from.isValid() ? filter.from.addDays(-1) : QDate());
    withAccount({ from });
    // The movements of the period, each with the running balance of everything up to it.
    sql += QStringLiteral(" union all "
                          "select 1, m.adddate, m.billtype, "
                          "case when m.\"sign\" = -1 then 0 else m.paymoney end, "
                          "case when m.\"sign\" = -1 then m.paymoney else 0 end, "
                          "m.remain, m.account, m.cashtype, m.\"memo\", m.\"user\", m.billcode, "
                          "coalesce(m.billcode, ''), coalesce(m.account, '') "
                          "from (select adddate, billtype, paymoney, account, cashtype, \"memo\", \"user\", "
                          "\"sign\", billcode, %1 as remain from vCash where adddate <= ?%2) m "
                          "where m.adddate >= ?")
               .arg(m_db.round4(QStringLiteral("sum(paymoney * \"sign\") over (order by %1 "
                                               "rows between unbounded preceding and current row)")
                                    .arg(order)),
                   accountCond);
    withAccount({ to });
    *params << from;
    // The closing row.
    sql += QStringLiteral(" union all "
                          "select 2, %1, '期末', 0, 0, (select %2 from vCash where adddate <= ?%3), "
                          "%4, %4, %4, %4, '', '', ''")
               .arg(dateValue, m_db.round4(signedSum), accountCond, nullText);
    *params << to;
    withAccount({ to });
    return sql;
}

QSqlQuery TdmRAccount::openLedger(const AccountFilter& filter) const
{
    QVariantList params;
    const QString sql = QStringLiteral("select adddate, billtype, inmon, outmon, remain, account, cashtype, "
                                       "\"memo\", \"user\", billcode from (%1) x "
                                       "order by part, adddate, ordcode, ordaccount")
                            .arg(ledgerSql(filter, &params));
    return OpenSql(m_db, sql, params);
}

int TdmRAccount::ledgerCount(const AccountFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, ledgerSql(filter, &params), params);
}
