/*
 * Builds the account report's SQL over vCash. summarySql unions the movements up to `to` with a
 * zero row for every tAccount name, then sums per account the balance before `from` and the money
 * in and out from `from` on. ledgerSql reads the movements once in a CTE with a window running
 * balance and puts them between an opening row and a closing row. Both methods append parameters
 * to the caller's list in placeholder order; the open and count methods pass that list on
 * unchanged.
 */
#include "reports/TdmRAccount.h"

#include "app/ListFilter.h"

using ListFilter::dateParam;

QStringList TdmRAccount::accountNames() const
{
    // Null and empty names are skipped, and distinct lists each name once.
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
    // Every account: those of the account list (as rows without money) and any other name the
    // movements carry, so that an account whose first movement falls inside the period is listed.
    *params << from << from << from << to;
    QString rows = QStringLiteral("select account, adddate, paymoney, \"sign\" from vCash where adddate <= ?");
    // A listed row has a null date, 0 money and sign 0. Every case comparison on the null date
    // fails to else 0, so the row only makes sure its account appears.
    QString listed = QStringLiteral("select \"name\", null, 0, 0 from tAccount");
    if (!account.isEmpty()) {
        rows += QStringLiteral(" and account = ?");
        listed += QStringLiteral(" where \"name\" = ?");
        *params << account << account;
    }
    const QString sums
        = QStringLiteral("select account as \"name\", "
                         "sum(case when adddate < ? then paymoney * \"sign\" else 0 end) as startmon, "
                         "sum(case when adddate >= ? and \"sign\" = 1 then paymoney else 0 end) as inmon, "
                         "sum(case when adddate >= ? and \"sign\" = -1 then paymoney else 0 end) as outmon "
                         "from (%1 union all %2) r where account is not null and account <> '' group by account")
              .arg(rows, listed);
    // endmon is computed from the unrounded sums and rounded once. For example, +100 and −30
    // before `from` give startmon 70; 50 in and 20 out in the period give endmon 100.
    return QStringLiteral("select \"name\", %1 as startmon, %2 as inmon, %3 as outmon, %4 as endmon from (%5) s")
        .arg(m_db.round4(QStringLiteral("startmon")), m_db.round4(QStringLiteral("inmon")),
            m_db.round4(QStringLiteral("outmon")), m_db.round4(QStringLiteral("startmon + inmon - outmon")), sums);
}

QSqlQuery TdmRAccount::openSummary(const AccountFilter& filter) const
{
    QVariantList params;
    return OpenSql(m_db, summarySql(filter, &params) + QStringLiteral(" order by \"name\""), params);
}

QString TdmRAccount::ledgerSql(const AccountFilter& filter, QVariantList* params) const
{
    const QVariant from = dateParam(filter.from);
    const QVariant to = dateParam(filter.to);
    const QString account = filter.account.trimmed();
    // A date bound into the select list: PostgreSQL has to be told its type.
    const QString dateValue = m_db.isPostgres() ? QStringLiteral("cast(? as date)") : QStringLiteral("?");
    const QString nullText = m_db.isPostgres() ? QStringLiteral("cast(null as varchar(50))") : QStringLiteral("null");
    // Movements of one day in the order of their numbers; opening balances (no number) first.
    const QString order = QStringLiteral("adddate, coalesce(billcode, ''), coalesce(account, '')");
    // coalesce makes an empty set sum to 0 rather than null.
    const QString signedSum = m_db.round4(QStringLiteral("coalesce(sum(paymoney * \"sign\"), 0)"));

    // Every movement up to the end of the period with the running balance of everything up to it,
    // read once: the opening and closing rows sum the same rows.
    QString sql = QStringLiteral("with m as (select adddate, billtype, paymoney, account, cashtype, \"memo\", "
                                 "\"user\", \"sign\", billcode, %1 as remain from vCash where adddate <= ?")
                      .arg(m_db.round4(QStringLiteral("sum(paymoney * \"sign\") over (order by %1 "
                                                      "rows between unbounded preceding and current row)")
                                           .arg(order)));
    *params << to;
    if (!account.isEmpty()) {
        sql += QStringLiteral(" and account = ?");
        *params << account;
    }
    sql += QStringLiteral(") ");
    // The opening row, the movements of the period, the closing row.
    sql += QStringLiteral("select 0 as part, %1 as adddate, '期初' as billtype, 0 as inmon, 0 as outmon, "
                          "(select %2 from m where adddate < ?) as remain, "
                          "%3 as account, %3 as cashtype, %3 as \"memo\", %3 as \"user\", '' as billcode, "
                          "'' as ordcode, '' as ordaccount")
               .arg(dateValue, signedSum, nullText);
    *params << dateParam(filter.from.isValid() ? filter.from.addDays(-1) : QDate()) << from;
    // The remain value comes from the window, so the first movement's balance continues from the
    // opening balance. ordcode and ordaccount repeat the window's order keys for the outer sort in
    // openLedger.
    sql += QStringLiteral(" union all "
                          "select 1, adddate, billtype, "
                          "case when \"sign\" = -1 then 0 else paymoney end, "
                          "case when \"sign\" = -1 then paymoney else 0 end, "
                          "remain, account, cashtype, \"memo\", \"user\", billcode, "
                          "coalesce(billcode, ''), coalesce(account, '') "
                          "from m where adddate >= ?");
    *params << from;
    // Its remain is the sum over every row of m, i.e. everything up to `to`, so it equals the last
    // movement's remain when there is one.
    sql += QStringLiteral(" union all "
                          "select 2, %1, '期末', 0, 0, (select %2 from m), %3, %3, %3, %3, '', '', ''")
               .arg(dateValue, signedSum, nullText);
    *params << to;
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
    // Counts over the same SQL and parameters as openLedger, without its ordering; the opening and
    // closing rows are included.
    return ListFilter::countOf(m_db, ledgerSql(filter, &params), params);
}
