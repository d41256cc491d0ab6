#pragma once

#include "app/Sql.h"

// Shows or hides the four multi-unit columns of the bill grid layout (big unit, conversion rate,
// big quantity, small quantity), as the option BigUnit says. Applied once at start-up.
void SetBillUnitColumnsShown(const Database& db, bool shown);
