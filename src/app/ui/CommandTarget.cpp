/*
 * Keeps one process-wide entry per table name. `set` overwrites it, the readers return defaults
 * when there is none, and `clear` removes it only while the same key is still stored.
 */
#include "app/ui/CommandTarget.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace {
struct Target {
    QVariant key;
    // QPointer turns null once the list window is destroyed, which is how `origin` forgets a
    // closed window.
    QPointer<QObject> origin;
};
QHash<QString, Target>& targets()
{
    static QHash<QString, Target> t;
    return t;
}
} // namespace

namespace CommandTarget {

void set(const QString& table, const QVariant& key, QObject* origin)
{
    targets().insert(table, { key, origin });
}

QVariant get(const QString& table)
{
    return targets().value(table).key;
}

QObject* origin(const QString& table)
{
    return targets().value(table).origin.data();
}

QString text(const QString& table)
{
    return get(table).toString().trimmed();
}

void clear(const QString& table, const QVariant& key)
{
    const auto it = targets().find(table);
    if (it != targets().end() && it->key == key)
        targets().erase(it);
}

} // namespace CommandTarget
