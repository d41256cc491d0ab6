#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "reports/ui/TFrmGain.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRProduct.h"
#include "reports/ui/TFrmRWarn.h"

// The report windows.
void RegisterReportCommands()
{
    CommandRegistry::add(QStringLiteral("RDepot"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRDepot(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RWarn"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRWarn(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RProduct"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRProduct(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RGain"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmGain(Session::current().db, m)); }); });
}
