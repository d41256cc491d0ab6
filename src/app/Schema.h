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
} // namespace Schema
