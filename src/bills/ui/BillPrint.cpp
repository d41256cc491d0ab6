/*
 * Loads report layouts from Reports/ in the program folder and opens the previews of a bill or a
 * BOM. PrintBill will not print an unaudited bill: it offers to audit it by running the kind's
 * check action. It then uses the g_printed counter to tell whether that audit already opened the
 * preview itself. Database errors are shown through the prompter.
 */
#include "bills/ui/BillPrint.h"

#include "app/AppPaths.h"
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmMain.h"
#include "bills/BillReportData.h"
#include "bills/ui/ReportPainter.h"
#include "bills/ui/TFrmAddBill.h"

#include <QDir>
#include <QPointer>

namespace {
int g_printed = 0; // bills shown so far; tells whether an audit in between printed already

// With a main window the action runs through it; otherwise it runs straight from the registry with
// no parent.
bool runMainAction(const QString& name)
{
    if (TFrmMain::instance())
        return RunAction(name);
    return CommandRegistry::run(name, nullptr);
}
} // namespace

QString BillPrint::ReportsFolder()
{
    return AppPaths::inProgramFolder(QStringLiteral("Reports"));
}

// loadOr fills error when the file cannot be used; the warning is shown and the returned layout is
// still used.
ReportLayout BillPrint::LoadLayout(QWidget* parent, const QString& relativeFile, const ReportLayout& builtIn)
{
    QString error;
    const ReportLayout l = ReportLayout::loadOr(AppPaths::inProgramFolder(relativeFile), builtIn, &error);
    if (!error.isEmpty())
        Prompter::instance().warn(parent, error);
    return l;
}

void BillPrint::PrintBill(TFrmAddBill* editor)
{
    // The audit may close the editor, so the editor is checked again after it through this
    // pointer.
    QPointer<TFrmAddBill> e(editor);
    if (!e->bill().header.audited()) {
        if (!Prompter::instance().askYesNo(e, QStringLiteral("未审核的单据不允许打印，是否立即审核？")))
            return;
        // With before = 3, a preview opened during the audit raises g_printed to 4, so this call
        // returns instead of showing a second one.
        const int before = g_printed;
        runMainAction(e->kind().checkAction);
        if (!e || !e->bill().header.audited())
            return; // the audit did not go through
        if (g_printed != before)
            return; // answered Yes to "审核成功，是否打印单据？": shown already
    }
    try {
        const QString code = e->billcode();
        const ReportData data = BillReportData::Load(Session::current().db, code, e->kind());
        const ReportLayout layout = LoadLayout(e, ReportFiles::Bill, ReportLayout::builtInBill());
        // Counted before the preview opens, so an outer PrintBill waiting on an audit sees the
        // change.
        ++g_printed;
        ReportPreview::Show(e, e->kind().caption + u' ' + code, layout, data, ReportsFolder());
    } catch (const DbError& err) {
        Prompter::instance().error(e, err.message());
    }
}

// Any DbError while loading the BOM's data is reported, and no preview opens.
void BillPrint::PrintBom(QWidget* parent, const QString& productcode)
{
    try {
        const ReportData data = BomReportData::Load(Session::current().db, productcode);
        const ReportLayout layout = LoadLayout(parent, ReportFiles::Bom, ReportLayout::builtInBom());
        ReportPreview::Show(parent, QStringLiteral("产品组装BOM单 ") + productcode, layout, data, ReportsFolder());
    } catch (const DbError& err) {
        Prompter::instance().error(parent, err.message());
    }
}
