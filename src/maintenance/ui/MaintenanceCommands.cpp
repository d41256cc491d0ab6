/*
 * Registers the maintenance commands by name with CommandRegistry. Each handler gets the main
 * window and reads the current Session. It then either opens a dialog through WindowHost or, for
 * CompactDB, runs the compaction at once. A DbError raised on the way is shown through Prompter
 * and goes no further.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "maintenance/TdmImport.h"
#include "maintenance/TdmMaintenance.h"
#include "maintenance/ui/TFrmBackup.h"
#include "maintenance/ui/TFrmClearData.h"
#include "maintenance/ui/TfrmExcel.h"

namespace {

// Without an open connection the dialogs get default-constructed ConnectionSettings rather than
// failing here.
ConnectionSettings currentSettings()
{
    const Session& s = Session::current();
    return s.connection ? s.connection->settings() : ConnectionSettings();
}

void openImport(QWidget* main, TdmImport::Kind kind)
{
    const Session& s = Session::current();
    try {
        // An opening-stock import is refused while bills exist: the user sees the message and no
        // window opens. A DbError from the check also stops before the window is created.
        if (kind == TdmImport::Kind::Start && TdmImport(s.db).hasBills()) {
            Prompter::instance().inform(main, TdmImport::hasBillsMessage());
            return;
        }
        WindowHost::open(new TfrmExcel(s.db, kind, s.userName, main));
    } catch (const DbError& e) {
        Prompter::instance().error(main, e.message());
    }
}

} // namespace

// ExcelToDBGoods, ExcelToDBCust, ExcelToDBStart, Backup, Restore, CompactDB, ClearData.
void RegisterMaintenanceCommands()
{
    CommandRegistry::add(
        QStringLiteral("ExcelToDBGoods"), [](QWidget* main) { openImport(main, TdmImport::Kind::Goods); });
    CommandRegistry::add(
        QStringLiteral("ExcelToDBCust"), [](QWidget* main) { openImport(main, TdmImport::Kind::Custom); });
    CommandRegistry::add(
        QStringLiteral("ExcelToDBStart"), [](QWidget* main) { openImport(main, TdmImport::Kind::Start); });
    // One lambda serves both commands: mode 1 is registered as Backup and mode 0 as Restore. Mode
    // is captured by value, so each handler keeps its own.
    for (int mode : { 1, 0 })
        CommandRegistry::add(mode == 1 ? QStringLiteral("Backup") : QStringLiteral("Restore"), [mode](QWidget* main) {
            const Session& s = Session::current();
            WindowHost::open(new TFrmBackup(s.db, currentSettings(), s.config, mode, main));
        });
    CommandRegistry::add(QStringLiteral("CompactDB"), [](QWidget* main) {
        try {
            // Runs on the UI thread, and the success message appears only when compact() returns
            // without throwing.
            TdmMaintenance(Session::current().db, currentSettings()).compact();
            Prompter::instance().inform(main, TdmMaintenance::compactMessage());
        } catch (const DbError& e) {
            Prompter::instance().error(main, e.message());
        }
    });
    CommandRegistry::add(QStringLiteral("ClearData"),
        [](QWidget* main) { WindowHost::open(new TFrmClearData(Session::current().db, currentSettings(), main)); });
}
