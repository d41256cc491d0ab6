/*
 * Loads and saves the single company record in tCompany as a CompanyInfo, reading the row with the
 * lowest id and updating that same row by its id. load maps the selected columns to fields in
 * select-list order, trimming each text. save passes the values to ValueChecks::CheckRow before
 * any SQL and never inserts, so both load and save fail with DbError when the table is empty.
 */
#include "app/TDMCompany.h"

#include "app/DbError.h"
#include "app/ValueChecks.h"

#include <QSqlQuery>

CompanyInfo TDMCompany::load() const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select company, contact, address, zip, fax, tel, email from tCompany "
                       "order by id"));
    if (!q.next())
        throw DbError(QStringLiteral("数据库中缺少公司信息 (tCompany)"));
    CompanyInfo c;
    int i = 0;
    // Each call reads the next column, so the assignments below must follow the select list's
    // order.
    auto text = [&] { return q.value(i++).toString().trimmed(); };
    c.company = text();
    c.contact = text();
    c.address = text();
    c.zip = text();
    c.fax = text();
    c.tel = text();
    c.email = text();
    return c;
}

void TDMCompany::save(const CompanyInfo& c) const
{
    ValueChecks::CheckRow(QStringLiteral("tCompany"),
        { QStringLiteral("company"), QStringLiteral("contact"), QStringLiteral("address"), QStringLiteral("zip"),
            QStringLiteral("fax"), QStringLiteral("tel"), QStringLiteral("email") },
        { c.company, c.contact, c.address, c.zip, c.fax, c.tel, c.email });
    // The table holds one row; writing by the first id keeps a stray second row from being overwritten too.
    const QVariant id = ScalarSql(m_db, QStringLiteral("select min(id) from tCompany"));
    if (id.isNull())
        throw DbError(QStringLiteral("数据库中缺少公司信息 (tCompany)"));
    ExecSql(m_db,
        QStringLiteral("update tCompany set company=?, contact=?, address=?, zip=?, fax=?, tel=?, email=? "
                       "where id=?"),
        { c.company, c.contact, c.address, c.zip, c.fax, c.tel, c.email, id });
}
