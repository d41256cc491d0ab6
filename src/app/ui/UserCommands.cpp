/*
 * Registers two commands. SetUser opens the operator manager on the session's database and turns a
 * DbError raised while building it into an error box. ChangePassword opens the password dialog for
 * the session's user with no such handling.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmChangePassword.h"
#include "app/ui/TFrmSetUser.h"
#include "app/ui/WindowHost.h"

// SetUser, ChangePassword.
void RegisterUserCommands()
{
    CommandRegistry::add(QStringLiteral("SetUser"), [](QWidget* mainWindow) {
        try {
            WindowHost::open(new TFrmSetUser(Session::current().db, mainWindow));
        } catch (const DbError& e) {
            Prompter::instance().error(mainWindow, e.message());
        }
    });
    CommandRegistry::add(QStringLiteral("ChangePassword"), [](QWidget* mainWindow) {
        const Session& s = Session::current();
        WindowHost::open(new TFrmChangePassword(s.db, s.userName, mainWindow));
    });
}
