#pragma once

#include "app/Sql.h"

#include <QStringList>

namespace Schema {
// Splits a script into statements at semicolons outside quotes, comments and $$ bodies.
QStringList SplitStatements(const QString& script);
// The schema script of the connection's dialect and the seed rows, from the program's resources.
QString SchemaScript(DbKind kind);
QString SeedScript();
// Writes the schema and the rows a new database carries (one transaction); the database must be empty.
void CreateDatabase(const Database& db);
// True when the database already holds the program's tables.
bool HasSchema(const Database& db);

// A table whose seeded rows an existing database gains when it lacks them, and the columns that
// tell one row from another (tFieldShow: tablename and field).
struct SeededTable {
    QString table;
    QStringList keyColumns;
};
// The seeded tables an existing database is brought up to on opening.
QList<SeededTable> UpgradedTables();
// The statements "create index if not exists" of the dialect's schema: indexes added since the
// first release.
QStringList AddedIndexes(DbKind kind);
// The dialect schema's triggers (and their functions) that keep each bill line's copy of its head.
QStringList LineHeadTriggers(DbKind kind);
// Inserts the seed rows of `table` whose key the database does not hold; rows it holds, changed
// by a user or not, stay as they are. Returns how many rows were inserted. Throws DbError.
int AddMissingSeedRows(const Database& db, const SeededTable& table);
// Brings a database made by an earlier release up to this one: the lines' copy of their head, the
// added indexes and the missing seed rows of UpgradedTables(). Cheap when nothing is missing. Throws DbError.
void UpgradeDatabase(const Database& db);
} // namespace Schema
