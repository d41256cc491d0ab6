#pragma once

#include <QString>

// The adjustment EditCost and DelCost act on: the current row of the adjustment list, or the
// adjustment a receipt line names when the receipt window opens it. Empty: the commands do nothing.
namespace CurrentCost {
inline QString& storage()
{
    static QString code;
    return code;
}
inline void set(const QString& billcode)
{
    storage() = billcode;
}
inline QString get()
{
    return storage();
}
} // namespace CurrentCost
