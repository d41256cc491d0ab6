/*
 * Reads value lists for combo boxes, list boxes and category trees. Table and column names are
 * checked as identifiers before they enter the SQL text, and only the type is bound. Column names
 * are lower-cased and quoted; table names go in as checked.
 */
#include "app/ListRoutines.h"

#include "app/DbError.h"
#include "app/TextRoutines.h"

#include <QRegularExpression>

QString CheckedIdentifier(const QString& name)
{
    // ASCII letters, digits and '_' only, not starting with a digit: "goods_1" passes, while "a-b"
    // or "x;y" throw.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("无效的表名或字段名：%1").arg(name));
    return name;
}

QString ColumnSql(const QString& column)
{
    // Lower case makes the quoted name match a column created unquoted, which PostgreSQL folds to
    // lower case.
    return u'"' + CheckedIdentifier(column).toLower() + u'"';
}

QStringList LoadColumnList(
    const Database& db, const QString& table, const QString& column, const QString& orderColumn, const QString& type)
{
    QString sql = QStringLiteral("select %1 from %2").arg(ColumnSql(column), CheckedIdentifier(table));
    QVariantList params;
    if (!type.isEmpty()) {
        sql += QStringLiteral(" where \"type\" = ?");
        params << type;
    }
    sql += QStringLiteral(" order by ") + ColumnSql(orderColumn);
    QSqlQuery q = OpenSql(db, sql, params);
    QStringList out;
    while (q.next())
        if (!q.value(0).isNull())
            out << q.value(0).toString().trimmed();
    return out;
}

QStringList ComboItems(const Database& db, const QString& table, const QString& column, const QString& type)
{
    const QString col = ColumnSql(column);
    const QString tab = CheckedIdentifier(table);
    QSqlQuery q = type.isEmpty()
        ? OpenSql(db, QStringLiteral("select distinct %1 from %2 order by %1 nulls first").arg(col, tab))
        : OpenSql(db, QStringLiteral("select %1 from %2 where \"type\" = ? order by id").arg(col, tab), { type });
    QStringList out;
    while (q.next())
        out << (q.value(0).isNull() ? QString() : q.value(0).toString().trimmed());
    return out;
}

QList<TreeRow> TreeRows(const Database& db, const QString& type)
{
    QSqlQuery q
        = OpenSql(db, QStringLiteral("select code, \"name\" from tTree where \"type\" = ? order by code"), { type });
    QList<TreeRow> out;
    while (q.next()) {
        TreeRow row;
        row.code = q.value(0).toString().trimmed();
        row.name = q.value(1).toString().trimmed();
        row.level = TreeLevel(TreePattern, row.code);
        // Rows for which TreeLevel gives 0 or less are dropped.
        if (row.level > 0)
            out << row;
    }
    return out;
}
