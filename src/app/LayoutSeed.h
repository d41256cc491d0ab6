#pragma once

#include "app/Sql.h"

#include <QString>

// A database made before a layout was delivered has no rows of it. Gives the database the rows
// the program's seed data holds for `layout` when it has none (nothing when it has any: the
// operator's own choices stay). Several workstations may open the same window at once: the rows
// go in once. Returns whether rows were added. Throws DbError.
bool AddMissingLayout(const Database& db, const QString& layout);
