/*
 * Builds LIKE patterns and filter clauses for list queries. Backslash is escaped before % and _,
 * so the escapes added for those are not doubled: "50%_a" becomes "50\%\_a".
 */
#include "app/ListFilter.h"

namespace {
QString escaped(const QString& text)
{
    QString e = text;
    e.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return e;
}
} // namespace

namespace ListFilter {

QString containsPattern(const QString& text)
{
    return u'%' + escaped(text) + u'%';
}

QString prefixPattern(const QString& text)
{
    return escaped(text) + u'%';
}

QVariant dateParam(const QDate& day)
{
    // An invalid date becomes a null QVariant that still carries the QDate type.
    return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
}

QString contains(const Database& db, const QString& column, const QString& text, QVariantList* params)
{
    if (text.isEmpty())
        return QString();
    *params << containsPattern(text);
    return QStringLiteral(" and %1 %2 ? escape '\\'").arg(column, db.likeOp());
}

int countOf(const Database& db, const QString& selectSql, const QVariantList& params)
{
    // Wrapping the select as a subquery named counted lets any select, grouped or distinct ones
    // included, be counted.
    return ScalarSql(db, QStringLiteral("select count(*) from (%1) counted").arg(selectSql), params, 0).toInt();
}

} // namespace ListFilter
