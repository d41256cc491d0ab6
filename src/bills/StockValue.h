#pragma once

#include "app/Money.h"

#include <QString>
#include <cmath>

// Stock of one goods in one depot: quantity on hand and unit cost.
struct StockValue {
    double qty = 0;
    Money price;

    bool operator==(const StockValue&) const = default;
};

// A quantity as the decimal it shows with 15 significant digits. Sums of quantities drop their
// binary noise this way (0.1 + 0.2 is 0.3), so stock that returns to nothing is exactly 0.
inline double RoundQuantity(double v)
{
    if (!std::isfinite(v) || v == 0)
        return 0;
    return QString::number(v, 'g', 15).toDouble();
}
