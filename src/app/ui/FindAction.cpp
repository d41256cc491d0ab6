/*
 * Finds the main window's actions by objectName, ignoring letter case, and runs commands through
 * them, falling back to CommandRegistry only when no action of that name exists.
 */
#include "app/ui/FindAction.h"

#include "app/ui/CommandRegistry.h"
#include "app/ui/TFrmMain.h"

#include <QAction>

QAction* FindAction(const QList<QAction*>& actions, const QString& name)
{
    for (QAction* a : actions) {
        if (a && a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

QAction* FindAction(const QString& name)
{
    TFrmMain* main = TFrmMain::instance();
    return main ? FindAction(main->actionList(), name) : nullptr;
}

bool RunAction(const QString& name)
{
    QAction* a = FindAction(name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

bool RunCommand(const QString& name, QWidget* caller)
{
    // A disabled action still wins over the registry, so the command does not run at all.
    if (QAction* a = FindAction(name)) {
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    return CommandRegistry::run(name, caller);
}
