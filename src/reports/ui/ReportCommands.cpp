#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "reports/ui/TFrmRBill.h"
#include "reports/ui/TFrmRCustGoodCount.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmROrderBill.h"
#include "reports/ui/TFrmRWarn.h"

// The report windows.
void RegisterReportCommands()
{
    CommandRegistry::add(QStringLiteral("RDepot"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRDepot(Session::current().db, m)); }); });
    CommandRegistry::add(QStringLiteral("RWarn"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRWarn(Session::current().db, m)); }); });

    // The bill reports: a window per report word, order kind or summary mode.
    const QList<QPair<const char*, QString>> bills { { "RBillStock", QStringLiteral("采购") },
        { "RBillSale", QStringLiteral("销售") }, { "RBillLingliao", QStringLiteral("部门") } };
    for (const auto& [name, word] : bills)
        CommandRegistry::add(QLatin1String(name), [word](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmRBill(Session::current().db, word, m)); });
        });
    const QList<QPair<const char*, QString>> orders { { "ROrderBillStock", QStringLiteral("采购订单") },
        { "ROrderBillSale", QStringLiteral("销售订单") } };
    for (const auto& [name, kind] : orders)
        CommandRegistry::add(QLatin1String(name), [kind](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmROrderBill(Session::current().db, kind, m)); });
        });
    for (const char* mode : { "RCustGoodCount", "RSupGoodCount", "RUserStore", "RUserSale" }) {
        const QString name = QLatin1String(mode);
        CommandRegistry::add(name, [name](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmRCustGoodCount(Session::current().db, name, m)); });
        });
    }
}
