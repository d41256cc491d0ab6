#pragma once

#include <QString>
#include <QVariant>

// The record a main-window command acts on when a list window runs it: the list names the table
// and the key of its current row before it runs EditX or DelX, and the command reads it back. One
// entry a table; an empty key: the command has nothing to act on and does nothing.
namespace CommandTarget {
void set(const QString& table, const QVariant& key);
QVariant get(const QString& table);
// The key as text, trimmed (numbers of bills, payments, adjustments).
QString text(const QString& table);
// Forgets the table's entry when it still holds `key` (a list that closes).
void clear(const QString& table, const QVariant& key);

// The tables the commands read.
inline const QString Bill = QStringLiteral("tBill");
inline const QString Payment = QStringLiteral("tPay");
inline const QString Cost = QStringLiteral("tCost");
inline const QString Invoice = QStringLiteral("tInvoice");
inline const QString Account = QStringLiteral("tAccount");
} // namespace CommandTarget
