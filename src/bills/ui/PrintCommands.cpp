/*
 * Installs bill printing: the editor's print hook goes to BillPrint, and the DesignBill command
 * opens the bill layout designer with a bill to preview.
 */
#include "app/AppPaths.h"
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/BillReportData.h"
#include "bills/ui/BillPrint.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmDesignBill.h"

#include <QDir>

// Bill printing in the editor and the layout designer (DesignBill).
void RegisterPrintCommands()
{
    TFrmAddBill::BillPrinter = [](TFrmAddBill* editor) { BillPrint::PrintBill(editor); };

    CommandRegistry::add(QStringLiteral("DesignBill"), [](QWidget* main) {
        // mkpath also succeeds when the folder already exists.
        QDir().mkpath(BillPrint::ReportsFolder());
        // The preview shows the bill open in the editor, else a made-up bill.
        ReportData preview = BillReportData::Sample();
        TFrmAddBill* editor = TFrmAddBill::current();
        // Only a saved bill can be loaded, so a new bill in the editor keeps the sample.
        if (editor && !editor->isNew()) {
            try {
                preview = BillReportData::Load(Session::current().db, editor->billcode(), editor->kind());
            } catch (const DbError&) {
                // the sample then
            }
        }
        auto* designer = new TFrmDesignBill(AppPaths::inProgramFolder(ReportFiles::Bill), ReportLayout::builtInBill(),
            BillReportData::Fields(Session::current().db),
            { QStringLiteral("MTitle"), QStringLiteral("mcust"), QStringLiteral("mbig") }, preview, main);
        // A layout that fails to load is warned about, yet the designer still opens.
        if (!designer->loadError().isEmpty())
            Prompter::instance().warn(main, designer->loadError());
        WindowHost::open(designer);
    });
}
