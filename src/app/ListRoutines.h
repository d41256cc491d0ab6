#pragma once

#include "app/Sql.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reading lists of values for combo boxes, list boxes and category trees.

// A table or column name checked to be a plain identifier; throws DbError otherwise.
// Names of tables and columns cannot be bound, so whatever reaches SQL text is checked.
QString CheckedIdentifier(const QString& name);
// A checked column name as SQL text: lower case and double-quoted, so reserved words work.
QString ColumnSql(const QString& column);

// The trimmed non-null values of a column, of the rows of one type when a type is given,
// in the order of orderColumn.
QStringList LoadColumnList(const Database& db, const QString& table, const QString& column, const QString& orderColumn,
    const QString& type = QString());

// The items of a combo box: with a type, the trimmed values of that type's rows in the
// order they were entered; without, the distinct values in order. A null gives "".
QStringList ComboItems(
    const Database& db, const QString& table, const QString& column, const QString& type = QString());

// One node of a category tree.
struct TreeRow {
    QString code;
    QString name;
    int level = 0;
    bool operator==(const TreeRow&) const = default;
};

// The categories of one tree ("goods", "cust") ordered by code, codes and names trimmed;
// rows whose code has no level are left out.
QList<TreeRow> TreeRows(const Database& db, const QString& type);
