#pragma once

#include "app/Sql.h"

#include <QStringList>

// Grid layouts a database made before a report existed lacks: the rows a new database gets for
// each of these layout keys are added when the key has no row at all (a layout the operator has
// edited is left as it is). One transaction; throws DbError.
void AddMissingLayoutRows(const Database& db, const QStringList& layoutKeys);
