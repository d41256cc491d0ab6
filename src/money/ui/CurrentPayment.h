#pragma once

#include <QString>

// The receipt or payment a list window (the receipts-and-payments list) has made current before
// it runs EditSKBill, EditFKBill, DelSKBill or DelFKBill: those commands act on this number.
namespace CurrentPayment {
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
} // namespace CurrentPayment
