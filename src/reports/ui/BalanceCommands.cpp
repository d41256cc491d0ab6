/*
 * Registers the partner balance and account report commands: each run of a command builds a new
 * window on the database of the session current at that moment and hands it to WindowHost, inside
 * Guarded.
 */
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "reports/ui/TFrmRAccount.h"
#include "reports/ui/TFrmRCustCashCount.h"

// The partner balances and the account report.
void RegisterBalanceCommands()
{
    CommandRegistry::add(QStringLiteral("RCustCashCountSK"), [](QWidget* m) {
        // The receipts and payments commands open the same window class, differing only in the
        // "SK" or "FK" word passed to it.
        Guarded(m, [&] { WindowHost::open(new TFrmRCustCashCount(Session::current().db, QStringLiteral("SK"), m)); });
    });
    CommandRegistry::add(QStringLiteral("RCustCashCountFK"), [](QWidget* m) {
        Guarded(m, [&] { WindowHost::open(new TFrmRCustCashCount(Session::current().db, QStringLiteral("FK"), m)); });
    });
    CommandRegistry::add(QStringLiteral("RAccount"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRAccount(Session::current().db, m)); }); });
}
