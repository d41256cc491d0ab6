#pragma once

#include <QString>
#include <QStringList>

// The columns of the schema as the server's DDL (resources/sql/schema_postgresql.sql) declares
// them, read once from the program's resources: the one table of column sizes that the checks of
// the data modules and the maximum lengths of the windows' boxes both use, and the captions by
// which messages name the columns.
namespace ColumnSizes {

enum class Kind {
    Unknown, // no such column
    Text, // varchar(n) or unbounded text
    Money, // numeric(19,4)
    Number, // double precision
    Integer, // integer, smallint
    Other, // date, boolean, ...
};

struct Column {
    Kind kind = Kind::Unknown;
    int maxChars = 0; // the n of varchar(n); 0 for every other column (no limit)
};

// The column of a table; names are compared without regard to case and the quotes of reserved
// words are ignored ("\"memo\"" is memo).
Column Of(const QString& table, const QString& column);
// The most characters the column holds; 0 when it has no limit or is no text column.
int MaxChars(const QString& table, const QString& column);
// Every table and the columns of one, lower case, in the order of the DDL.
QStringList Tables();
QStringList Columns(const QString& table);

// The caption by which messages name a column ("货品名称" for tGoods.goodsname); the column's
// name when it has none.
QString Caption(const QString& table, const QString& column);

} // namespace ColumnSizes
