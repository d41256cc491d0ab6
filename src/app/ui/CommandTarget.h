#pragma once

#include <QString>
#include <QVariant>

class QObject;

// The record a main-window command acts on when a list window runs it: the list names the table
// and the key of its current row before it runs EditX or DelX, and the command reads it back. One
// entry a table; an empty key: the command has nothing to act on and does nothing.
namespace CommandTarget {
// `origin` is the list window that made the key current, for a command that works with the list
// itself (the goods editor steps through the goods list's rows); it is forgotten when it closes.
void set(const QString& table, const QVariant& key, QObject* origin = nullptr);
QVariant get(const QString& table);
// The key as text, trimmed (numbers of bills, payments, adjustments).
QString text(const QString& table);
// The list window that made the table's key current; none when it has closed or none did.
QObject* origin(const QString& table);
// Forgets the table's entry when it still holds `key` (a list that closes).
void clear(const QString& table, const QVariant& key);

// The tables the commands read.
inline const QString Bill = QStringLiteral("tBill");
inline const QString Payment = QStringLiteral("tPay");
inline const QString Cost = QStringLiteral("tCost");
inline const QString Invoice = QStringLiteral("tInvoice");
inline const QString Account = QStringLiteral("tAccount");
inline const QString Goods = QStringLiteral("tGoods");
} // namespace CommandTarget
