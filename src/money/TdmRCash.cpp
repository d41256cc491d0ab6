#include "money/TdmRCash.h"

namespace {

// A like pattern that finds the text anywhere, its own % and _ taken literally (escape "\").
QString containsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

QVariant dateParam(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

QString TdmRCash::listSql(const CashFilter& filter, QVariantList* params) const
{
    QString where = QStringLiteral("adddate >= ? and adddate <= ?");
    *params = { dateParam(filter.from), dateParam(filter.to) };
    const QString type = filter.type.trimmed();
    if (type == QStringLiteral("付款") || type == QStringLiteral("收款")) {
        // Numbers are upper case; substr compares exactly on both databases.
        where += QStringLiteral(" and substr(billcode, 1, 2) = ?");
        *params << (type == QStringLiteral("付款") ? QStringLiteral("FK") : QStringLiteral("SK"));
    }
    const QString partner = filter.partner.trimmed();
    if (!partner.isEmpty()) {
        where += QStringLiteral(" and custname %1 ? escape '\\'").arg(m_db.likeOp());
        *params << containsPattern(partner);
    }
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
    const QString sql = listSql(filter, &params) + QStringLiteral(" order by adddate, billcode");
    return OpenSql(m_db, sql, params);
}

int TdmRCash::count(const CashFilter& filter) const
{
    QVariantList params;
    const QString sql = QStringLiteral("select count(*) from (%1) x").arg(listSql(filter, &params));
    return ScalarSql(m_db, sql, params, 0).toInt();
}

QString TdmRCash::editActionName(const QString& billcode)
{
    return QStringLiteral("Edit") + billcode.trimmed().left(2) + QStringLiteral("Bill");
}

QString TdmRCash::deleteActionName(const QString& billcode)
{
    return QStringLiteral("Del") + billcode.trimmed().left(2) + QStringLiteral("Bill");
}
