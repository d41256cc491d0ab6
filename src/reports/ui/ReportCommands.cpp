#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "reports/ui/TFrmGain.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRGoodStart.h"
#include "reports/ui/TFrmRJXC.h"
#include "reports/ui/TFrmRProduct.h"
#include "reports/ui/TFrmRSaleTop.h"
#include "reports/ui/TFrmRWarn.h"
#include "reports/ui/TfrmRGoods.h"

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
    CommandRegistry::add(QStringLiteral("RGoodStart"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRGoodStart(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("actRGoods"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TfrmRGoods(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RJXC"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRJXC(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RSaleTop"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRSaleTop(Session::current().db, m)); }); });
}
