/*
 * Registers the partner and account commands with CommandRegistry and installs the partner-picker
 * hook that other windows call through Pickers. Each command opens its window, or runs its
 * deletion, inside Guarded, using the session's current database. That database is looked up when
 * the command runs, not when it is registered.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/ui/TFrmAddAccount.h"
#include "masterdata/ui/TFrmSetAccount.h"
#include "masterdata/ui/TFrmSetCust.h"

// The partner list (and the partner picker other windows open) and the money accounts.
void RegisterCustAccountCommands()
{
    CommandRegistry::add(QStringLiteral("SetCust"), [](QWidget* mainWindow) {
        Guarded(mainWindow, [&] { WindowHost::open(new TFrmSetCust(Session::current().db, mainWindow)); });
    });
    // From here on, picker requests from other windows go to TFrmSetCust::OpenPicker, which
    // receives the callback that is given the picked name.
    Pickers::PartnerPicker
        = [](QWidget* caller, const QString& callerName, std::function<void(const QString& custName)> picked) {
              TFrmSetCust::OpenPicker(caller, callerName, std::move(picked));
          };

    CommandRegistry::add(QStringLiteral("SetAccount"), [](QWidget* mainWindow) {
        Guarded(mainWindow, [&] { WindowHost::open(new TFrmSetAccount(Session::current().db, mainWindow)); });
    });
    // EditAccount and DelAccount work on the account a list made current; AddAccount needs none.
    CommandRegistry::add(QStringLiteral("AddAccount"), [](QWidget* mainWindow) {
        Guarded(mainWindow, [&] { WindowHost::open(new TFrmAddAccount(Session::current().db, 0, mainWindow)); });
    });
    CommandRegistry::add(QStringLiteral("EditAccount"), [](QWidget* mainWindow) {
        // CommandTarget holds the account that a list made current. An id of 0 or less means none
        // was chosen, and the command then does nothing.
        const qint64 id = CommandTarget::get(CommandTarget::Account).toLongLong();
        if (id > 0)
            Guarded(mainWindow, [&] { WindowHost::open(new TFrmAddAccount(Session::current().db, id, mainWindow)); });
    });
    CommandRegistry::add(QStringLiteral("DelAccount"), [](QWidget* mainWindow) {
        const qint64 id = CommandTarget::get(CommandTarget::Account).toLongLong();
        // Confirmation comes first, so a cancelled prompt never reaches the database.
        if (id > 0 && ConfirmDelete(mainWindow))
            Guarded(mainWindow, [&] { TdmAccount(Session::current().db).remove(id); });
    });
}
