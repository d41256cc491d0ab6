#pragma once

#include "app/DbError.h"

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// A master record that bills, stock or other records still name, so it is not deleted. The
// window shows it as a hint ("提示"), not as a failure.
class RecordInUse : public DbRefusal {
public:
    using DbRefusal::DbRefusal;
};

// One kind of record that may name a master record: a condition over the master row (by the
// alias of the outer query, each sub-select on an indexed column) and the refusal to show. In
// the checks of one record a "?" in the condition stands for the record's name, bound as a
// value: PostgreSQL then plans each look-up for that very name, and keeps to the index for a
// name that few rows (or none) hold even where a handful of names fill the table.
struct UsePlace {
    QString condition;
    QString message;
};

namespace InUse {
// The select-list columns of the places, one 0/1 column each, in their order.
QString Columns(const QList<UsePlace>& places);
// The refusal of the first place the current row of `q` is used in (its columns start at
// `first`); empty when nothing names the record.
QString FirstUse(const QSqlQuery& q, int first, const QList<UsePlace>& places);
// "exists (select 1 from <table> x where x.<column> = <key>)".
QString Exists(const QString& table, const QString& column, const QString& key);
// The values of a check statement of one record: `name` for every "?" but the last, which is
// the record's id.
QVariantList NameParams(const QString& sql, const QVariant& name, qint64 id);
} // namespace InUse
