#pragma once

#include <QList>
#include <QString>

class QAction;
class QWidget;

// The action of the list whose objectName equals `name`, letter case ignored; nullptr when none.
QAction* FindAction(const QList<QAction*>& actions, const QString& name);
// The same over the main window's ActionList1; nullptr when there is no main window or no such action.
QAction* FindAction(const QString& name);
// Runs the main window's action of that name. A disabled (or missing) action does nothing;
// returns whether the action ran.
bool RunAction(const QString& name);
// Runs a command the way a window's button does: through the main window's action when there is
// one (a disabled action does nothing: the user holds no right to it), otherwise, for a window
// opened alone, the command's handler with `caller` as the parent. Returns whether it ran.
bool RunCommand(const QString& name, QWidget* caller);
