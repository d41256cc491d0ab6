/*
 * Registers the two stock commands. Each opens its window inside Guarded, using the current
 * session's database; the empty braces pass default-constructed arguments to the price window.
 */
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmCheckDepot.h"
#include "bills/ui/TfrmChangeDepotPrice.h"

// Stock cost adjustment and stock repair.
void RegisterStockCommands()
{
    CommandRegistry::add(QStringLiteral("ChangeDepotPrice"), [](QWidget* m) {
        Guarded(m, [&] { WindowHost::open(new TfrmChangeDepotPrice(Session::current().db, {}, {}, {}, m)); });
    });
    CommandRegistry::add(QStringLiteral("SCheckDepot"), [](QWidget* m) {
        Guarded(m, [&] {
            const Session& s = Session::current();
            WindowHost::open(new TFrmCheckDepot(s.db, s.userName, m));
        });
    });
}
