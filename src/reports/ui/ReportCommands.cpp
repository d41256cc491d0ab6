/*
 * Registers the report commands by name: each run builds a new window on the current session's
 * database and opens it through WindowHost inside Guarded. Most names map to one window class. The
 * bill, order and per-partner-goods commands share a window class each, told apart by a word, kind
 * or mode fixed when the command is registered.
 */
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "reports/ui/TFrmGain.h"
#include "reports/ui/TFrmRBill.h"
#include "reports/ui/TFrmRCustGoodCount.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRGoodStart.h"
#include "reports/ui/TFrmRJXC.h"
#include "reports/ui/TFrmROrderBill.h"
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

    // The bill reports: a window per report word, order kind or summary mode.
    const QList<QPair<const char*, QString>> bills { { "RBillStock", QStringLiteral("采购") },
        { "RBillSale", QStringLiteral("销售") }, { "RBillLingliao", QStringLiteral("部门") } };
    // Each pair registers its command name; the lambda copies the word, because the loop's binding
    // does not outlive the loop while the command runs later.
    for (const auto& [name, word] : bills)
        CommandRegistry::add(QLatin1String(name), [word](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmRBill(Session::current().db, word, m)); });
        });
    // The order reports pass their order kind, e.g. "ROrderBillSale" opens the order window with
    // "销售订单".
    const QList<QPair<const char*, QString>> orders { { "ROrderBillStock", QStringLiteral("采购订单") },
        { "ROrderBillSale", QStringLiteral("销售订单") } };
    for (const auto& [name, kind] : orders)
        CommandRegistry::add(QLatin1String(name), [kind](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmROrderBill(Session::current().db, kind, m)); });
        });
    // Here the command name itself is the mode: running "RUserSale" opens TFrmRCustGoodCount with
    // "RUserSale".
    for (const char* mode : { "RCustGoodCount", "RSupGoodCount", "RUserStore", "RUserSale" }) {
        const QString name = QLatin1String(mode);
        // The name is captured by value for the same reason as the bill commands: the loop's
        // string is gone when the command runs.
        CommandRegistry::add(name, [name](QWidget* m) {
            Guarded(m, [&] { WindowHost::open(new TFrmRCustGoodCount(Session::current().db, name, m)); });
        });
    }
}
