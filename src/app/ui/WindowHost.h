#pragma once

#include <functional>

class QDialog;

// The one place where windows are opened. The application shows them modally; tests switch to
// non-blocking mode, drive the window that was shown and close it themselves.
namespace WindowHost {
// Shows the dialog modally and deletes it when it closes; `finished` gets the dialog's result
// before deletion (in non-blocking mode, when the test closes it).
void open(QDialog* dialog, std::function<void(int result)> finished = {});
void setNonBlocking(bool on);
bool nonBlocking();
// The last dialog opened through open() that is still alive (tests).
QDialog* lastOpened();
} // namespace WindowHost
