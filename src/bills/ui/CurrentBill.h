#pragma once

#include <QString>

// The bill that a list window (bill browser, reports, stock repair) has made current before it
// runs a kind's Edit or Del action: those actions act on this number.
namespace CurrentBill {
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
} // namespace CurrentBill
