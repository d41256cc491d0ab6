/*
 * Opens every dialog. In modal mode it calls exec, passes the result to finished, then deletes the
 * dialog. In non-blocking mode it shows the dialog with delete-on-close and connects finished.
 * g_last is a QPointer, so lastOpened returns null once that dialog is gone.
 */
#include "app/ui/WindowHost.h"

#include <QDialog>
#include <QPointer>

namespace {
bool g_nonBlocking = false;
QPointer<QDialog> g_last;
} // namespace

namespace WindowHost {

void open(QDialog* dialog, std::function<void(int result)> finished)
{
    g_last = dialog;
    if (g_nonBlocking) {
        dialog->setAttribute(Qt::WA_DeleteOnClose, true);
        if (finished)
            QObject::connect(dialog, &QDialog::finished, dialog, [finished](int r) { finished(r); });
        dialog->show();
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const int r = dialog->exec();
    if (finished)
        finished(r);
    delete dialog;
}

void setNonBlocking(bool on)
{
    g_nonBlocking = on;
}
bool nonBlocking()
{
    return g_nonBlocking;
}
QDialog* lastOpened()
{
    return g_last.data();
}

} // namespace WindowHost
