/*
 * Registers three named commands that open option dialogs on the session's database. SetCompany
 * and ShowCompanyAtStart share openCompany and differ only in the at-start flag passed to the
 * company dialog. A DbError thrown while building a dialog is shown as an error over the main
 * window instead of passing to the caller.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmCompany.h"
#include "app/ui/TFrmSetOption.h"
#include "app/ui/WindowHost.h"

namespace {
void openCompany(QWidget* mainWindow, bool atStartup)
{
    Session& s = Session::current();
    try {
        WindowHost::open(new TFrmCompany(s.db, s.config, atStartup, mainWindow));
    } catch (const DbError& e) {
        Prompter::instance().error(mainWindow, e.message());
    }
}
} // namespace

// SetOption, SetCompany, and the company dialog the main window shows once after start-up.
void RegisterOptionCommands()
{
    CommandRegistry::add(QStringLiteral("SetOption"), [](QWidget* mainWindow) {
        try {
            WindowHost::open(new TFrmSetOption(Session::current().db, mainWindow));
        } catch (const DbError& e) {
            Prompter::instance().error(mainWindow, e.message());
        }
    });
    CommandRegistry::add(QStringLiteral("SetCompany"), [](QWidget* mainWindow) { openCompany(mainWindow, false); });
    CommandRegistry::add(
        QStringLiteral("ShowCompanyAtStart"), [](QWidget* mainWindow) { openCompany(mainWindow, true); });
}
