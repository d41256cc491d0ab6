/*
 * Helpers that run main-window commands and delete the dialogs the tests left open.
 */
#include "WindowTest.h"

#include "app/ui/CommandRegistry.h"
#include "app/ui/FindAction.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace WindowTest {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeAll()
{
    // Dialogs are collected into guarded pointers first, because deleting one dialog can also
    // delete another top-level dialog it owns; that pointer then reads null and deleting it does
    // nothing.
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w))
            open << w;
    for (const QPointer<QWidget>& w : std::as_const(open))
        delete w.data();
    flushDeletes();
}

QDialog* runCommand(const QString& name)
{
    QPointer<QDialog> before = WindowHost::lastOpened();
    if (!RunCommand(name, TFrmMain::instance()))
        qFatal("command %s did not run", qPrintable(name));
    QDialog* d = WindowHost::lastOpened();
    return d == before.data() ? nullptr : d;
}

} // namespace WindowTest
