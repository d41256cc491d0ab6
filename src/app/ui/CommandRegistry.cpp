/*
 * Keeps one process-wide table from action name to handler, with names lower-cased, so `add`,
 * `has` and `run` ignore case. Adding a name again replaces its earlier handler.
 */
#include "app/ui/CommandRegistry.h"

#include <QHash>

namespace {
QHash<QString, CommandRegistry::Handler>& handlers()
{
    static QHash<QString, CommandRegistry::Handler> h;
    return h;
}
QString key(const QString& name)
{
    return name.toLower();
}
} // namespace

namespace CommandRegistry {

void add(const QString& actionName, Handler handler)
{
    handlers().insert(key(actionName), std::move(handler));
}

bool has(const QString& actionName)
{
    return handlers().contains(key(actionName));
}

bool run(const QString& actionName, QWidget* mainWindow)
{
    const auto it = handlers().constFind(key(actionName));
    // An empty std::function counts as unregistered, so `run` returns false instead of calling an
    // empty target.
    if (it == handlers().constEnd() || !*it)
        return false;
    (*it)(mainWindow);
    return true;
}

} // namespace CommandRegistry
