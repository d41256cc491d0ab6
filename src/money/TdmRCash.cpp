/*
 * Builds the query behind the receipts-and-payments list. listSql turns a CashFilter into a where
 * clause over vPayDetail and fills the bound parameters in placeholder order; openList adds the
 * ordering and runs it, and count counts the same rows. The two static helpers map a stored number
 * to the main-window command names that edit or delete it.
 */
#include "money/TdmRCash.h"

#include "app/ListFilter.h"

using ListFilter::dateParam;

QString TdmRCash::listSql(const CashFilter& filter, QVariantList* params) const
{
    // Both date bounds are inclusive; the two parameters must stay first because the placeholders
    // come first in the clause.
    QString where = QStringLiteral("adddate >= ? and adddate <= ?");
    *params = { dateParam(filter.from), dateParam(filter.to) };
    const QString type = filter.type.trimmed();
    // Any other type value, "全部" included, adds no condition, so both prefixes are listed.
    if (type == QStringLiteral("付款") || type == QStringLiteral("收款")) {
        // Numbers are upper case; substr compares exactly on both databases.
        where += QStringLiteral(" and substr(billcode, 1, 2) = ?");
        *params << (type == QStringLiteral("付款") ? QStringLiteral("FK") : QStringLiteral("SK"));
    }
    where += ListFilter::contains(m_db, QStringLiteral("custname"), filter.partner.trimmed(), params);
    // Grouping by every header column collapses a document's lines into one row; tmon is their
    // paymoney sum, rounded through round4.
    return QStringLiteral("select billcode, adddate, maker, custname, account, cashtype, \"memo\", \"user\", "
                          "%1 as tmon, "
                          "case when substr(billcode, 1, 2) = 'FK' then '付款' else '收款' end as billtype "
                          "from vPayDetail where %2 "
                          "group by billcode, adddate, maker, custname, account, cashtype, \"memo\", \"user\"")
        .arg(m_db.round4(QStringLiteral("sum(paymoney)")), where);
}

QSqlQuery TdmRCash::openList(const CashFilter& filter) const
{
    QVariantList params;
    // The ordering is added only here, so count works on the unordered query.
    const QString sql = listSql(filter, &params) + QStringLiteral(" order by adddate, billcode");
    return OpenSql(m_db, sql, params);
}

int TdmRCash::count(const CashFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, listSql(filter, &params), params);
}

QString TdmRCash::editActionName(const QString& billcode)
{
    // The number is trimmed before taking two characters: " SK0001" gives "EditSKBill".
    return QStringLiteral("Edit") + billcode.trimmed().left(2) + QStringLiteral("Bill");
}

QString TdmRCash::deleteActionName(const QString& billcode)
{
    return QStringLiteral("Del") + billcode.trimmed().left(2) + QStringLiteral("Bill");
}
