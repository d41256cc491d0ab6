#pragma once

#include <QString>
#include <functional>

class QWidget;

// What each command of the main window does. Subsystems register the commands whose windows they
// build (RegisterAllCommands); an action with no handler yet does nothing.
namespace CommandRegistry {
using Handler = std::function<void(QWidget* mainWindow)>;
void add(const QString& actionName, Handler handler);
bool has(const QString& actionName);
// Runs the handler; false when none is registered.
bool run(const QString& actionName, QWidget* mainWindow);
} // namespace CommandRegistry

// Registers the commands of every subsystem; called once by the main window.
void RegisterAllCommands();
