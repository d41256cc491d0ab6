#pragma once

#include "app/Money.h"

#include <QString>

// One stock movement of the journal tInOut: a quantity of a goods into (flag 1) or out of
// (flag -1) a depot at a unit cost.
struct JournalRow {
    qint64 id = 0; // order of application; 0 before it is appended
    QString billcode;
    QString goodscode;
    double qty = 0;
    Money price; // the line's price
    Money inprice; // the unit cost the movement carries
    QString depotname;
    int flag = 0;

    bool operator==(const JournalRow&) const = default;
};
