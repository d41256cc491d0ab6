#pragma once

// The shared routines that need no window, in one include.
#include "app/ListRoutines.h"
#include "app/Money.h"
#include "app/Numbering.h"
#include "app/TextRoutines.h"

#include <QString>

// Copies source over target (the plain form of an expansion copy). The target is replaced
// only when the whole copy succeeded. Throws DbError "Error using LZCopy" on failure.
void ExpandFile(const QString& source, const QString& target);
