#include "app/ui/CommandTarget.h"

#include <QHash>

namespace {
QHash<QString, QVariant>& targets()
{
    static QHash<QString, QVariant> t;
    return t;
}
} // namespace

namespace CommandTarget {

void set(const QString& table, const QVariant& key)
{
    targets().insert(table, key);
}

QVariant get(const QString& table)
{
    return targets().value(table);
}

QString text(const QString& table)
{
    return get(table).toString().trimmed();
}

void clear(const QString& table, const QVariant& key)
{
    const auto it = targets().find(table);
    if (it != targets().end() && *it == key)
        targets().erase(it);
}

} // namespace CommandTarget
