#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QObject;
class QWidget;

// Helpers of the window tests.
namespace WindowTest {
// Deletes what deleteLater left behind.
void flushDeletes();
// Deletes every dialog still open (the tests run windows non-blocking).
void closeAll();
// Runs a main-window command: through the main window's action when there is a main window, else
// its handler. Returns the dialog it opened, nullptr when none. Fails the test when the command
// does not run at all.
QDialog* runCommand(const QString& name);
} // namespace WindowTest

// The child of that objectName; the test stops when there is none.
template <typename T> T* child(QObject* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}
