/*
 * Builds the bill browser's queries: where turns a Filter into one where clause plus its bound
 * values, and OpenBills and CountBills both use it, so the list and its count always cover the
 * same rows. OpenLines reads one bill's goods lines, and ActionNameOf reads one kind's action
 * name.
 */
#include "bills/TdmBillBrowse.h"

#include "app/ListFilter.h"

QString TdmBillBrowse::where(const Filter& f, QVariantList* params) const
{
    // Both date ends are always bound, so both days are included. The other conditions are added
    // only for filled fields, and each pushes its value in the same order as its placeholder.
    QString w = QStringLiteral(" where adddate >= ? and adddate <= ?");
    *params << ListFilter::dateParam(f.from) << ListFilter::dateParam(f.to);
    if (!f.depot.isEmpty()) {
        w += QStringLiteral(" and depotname = ?");
        *params << f.depot;
    }
    // Partner and number are matched anywhere in the text through ListFilter::contains, which
    // appends its own placeholders and values.
    w += ListFilter::contains(m_db, QStringLiteral("custname"), f.partner, params);
    if (!f.kindName.isEmpty()) {
        w += QStringLiteral(" and billtype = ?");
        *params << f.kindName;
    }
    w += ListFilter::contains(m_db, QStringLiteral("billcode"), f.billcode, params);
    if (!f.user.isEmpty()) {
        w += QStringLiteral(" and \"user\" = ?");
        *params << f.user;
    }
    // Audit::All adds no condition, so audited and unaudited bills are both listed.
    if (f.audit == Audit::Audited)
        w += QStringLiteral(" and \"check\" = 1");
    else if (f.audit == Audit::Unaudited)
        w += QStringLiteral(" and \"check\" = 0");
    return w;
}

QSqlQuery TdmBillBrowse::OpenBills(const Filter& filter) const
{
    QVariantList params;
    const QString w = where(filter, &params);
    // The where clause goes after the table name through %1; the ordering by date and then number
    // keeps bills of one day in number order.
    return OpenSql(m_db,
        QStringLiteral("select tBill.*, case when \"check\" = 1 then '已审核' else '未审核' end as ischeck "
                       "from tBill%1 order by adddate, billcode")
            .arg(w),
        params);
}

int TdmBillBrowse::CountBills(const Filter& filter) const
{
    QVariantList params;
    const QString w = where(filter, &params);
    return ScalarSql(m_db, QStringLiteral("select count(*) from tBill%1").arg(w), params, 0).toInt();
}

QSqlQuery TdmBillBrowse::OpenLines(const QString& billcode) const
{
    return OpenSql(m_db,
        QStringLiteral("select d.*, g.goodsname, g.goodsunit, g.units, g.bigunits, g.conversion "
                       "from tBillDetail d left join tGoods g on g.goodscode = d.goodscode "
                       "where d.billcode = ? order by d.id"),
        { billcode });
}

std::optional<QString> TdmBillBrowse::ActionNameOf(const QString& kindName) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select actionname from tBillType where name = ?"), { kindName });
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}
