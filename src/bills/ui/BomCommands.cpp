#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmBOM.h"

// The bill of materials window.
void RegisterBomCommands()
{
    CommandRegistry::add(QStringLiteral("BOM"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmBOM(Session::current().db, m)); }); });
}
