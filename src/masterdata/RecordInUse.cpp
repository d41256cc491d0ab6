/*
 * Builds and reads back the check of where a record is still named. Columns turns each place into
 * one 0/1 column, FirstUse reads those columns of a result row, and NameParams gives the values to
 * bind. Columns and FirstUse must get the same list in the same order, because column i answers
 * place i.
 */
#include "masterdata/RecordInUse.h"

#include <QSqlQuery>
#include <QStringList>

namespace InUse {

QString Columns(const QList<UsePlace>& places)
{
    QStringList cols;
    for (qsizetype i = 0; i < places.size(); ++i)
        cols << QStringLiteral("case when %1 then 1 else 0 end as inuse%2").arg(places[i].condition).arg(i);
    return cols.join(QStringLiteral(", "));
}

QString FirstUse(const QSqlQuery& q, int first, const QList<UsePlace>& places)
{
    for (qsizetype i = 0; i < places.size(); ++i)
        if (q.value(first + int(i)).toInt() != 0)
            return places[i].message;
    return QString();
}

QString Exists(const QString& table, const QString& column, const QString& key)
{
    return QStringLiteral("exists (select 1 from %1 x where x.%2 = %3)").arg(table, column, key);
}

QVariantList NameParams(const QString& sql, const QVariant& name, qint64 id)
{
    QVariantList params;
    // Counting from 1 gives one name fewer than there are "?": three marks give name, name, id,
    // and a single mark gives only the id.
    for (qsizetype i = 1; i < sql.count(u'?'); ++i)
        params << name;
    params << id;
    return params;
}

} // namespace InUse
