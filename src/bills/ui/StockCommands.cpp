#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TfrmChangeDepotPrice.h"

// Stock cost adjustment.
void RegisterStockCommands()
{
    CommandRegistry::add(QStringLiteral("ChangeDepotPrice"), [](QWidget* m) {
        Guarded(m, [&] { WindowHost::open(new TfrmChangeDepotPrice(Session::current().db, {}, {}, {}, m)); });
    });
}
