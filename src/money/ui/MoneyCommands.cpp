/*
 * Registers the main-window commands for receipts and payments, adjustments, invoices and their
 * lists, each as a lambda that receives the main window. Commands that open a window wrap the
 * construction in Guarded and hand the window to WindowHost::open. Edit and delete commands read
 * the number a list made current from CommandTarget and do nothing when it is empty. The command
 * names exist only after RegisterMoneyCommands has run.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "money/TdmCost.h"
#include "money/TdmInvoice.h"
#include "money/TdmPay.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TFrmAddInvoice.h"
#include "money/ui/TFrmOtherCash.h"
#include "money/ui/TFrmRCash.h"
#include "money/ui/TFrmRCost.h"
#include "money/ui/TFrmRCustInvoiceCount.h"
#include "money/ui/TFrmRInvoice.h"
#include "money/ui/TfrmAddPay.h"

namespace {

// A receipt or payment window; open lists read what it saves from the change notices.
void openPay(QWidget* mainWindow, int sign, const QString& billcode)
{
    // An empty billcode opens a new document; sign chooses between receipt (1) and payment (-1).
    Guarded(mainWindow, [&] { WindowHost::open(new TfrmAddPay(Session::current().db, sign, billcode, mainWindow)); });
}

// Edit commands open the current document of the list in the kind of its number.
void editPay(QWidget* mainWindow, int defaultSign)
{
    const QString code = CommandTarget::text(CommandTarget::Payment);
    if (code.isEmpty())
        return;
    // signOfNumber gives 0 for a number that starts with neither "SK" nor "FK"; only then does the
    // command's own kind apply. "FK0003" run through EditSKBill still opens as a payment (-1).
    const int sign = TdmPay::signOfNumber(code);
    openPay(mainWindow, sign != 0 ? sign : defaultSign, code);
}

// Deletes the current document of the list, header and lines together, without asking.
void deletePay(QWidget* mainWindow)
{
    const QString code = CommandTarget::text(CommandTarget::Payment);
    if (code.isEmpty())
        return;
    QWidget* parent = mainWindow;
    bool removed = false;
    // A DbError is only logged, and removed stays false, so the user sees the same "删除失败！" as for
    // a number that is not in tPay.
    try {
        removed = TdmPay(Session::current().db).DeletePayment(code);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
    if (!removed) {
        Prompter::instance().warn(parent, QStringLiteral("删除失败！"), QStringLiteral("错误"));
        return;
    }
    Prompter::instance().inform(parent, QStringLiteral("删除成功！"));
}

void openCostEditor(QWidget* mainWindow, const QString& billcode)
{
    Guarded(mainWindow, [&] { WindowHost::open(new TFrmAddCost(Session::current().db, billcode, mainWindow)); });
}

// The invoice editor of a kind; edit commands work on the invoice a list made current.
void openInvoiceEditor(QWidget* mainWindow, const QString& prefix, const QString& cashcode)
{
    Guarded(
        mainWindow, [&] { WindowHost::open(new TFrmAddInvoice(Session::current().db, prefix, cashcode, mainWindow)); });
}

void editInvoice(QWidget* mainWindow, const QString& prefix)
{
    const QString code = CommandTarget::text(CommandTarget::Invoice);
    if (!code.isEmpty())
        openInvoiceEditor(mainWindow, prefix, code);
}

void deleteInvoice(QWidget* mainWindow)
{
    const QString code = CommandTarget::text(CommandTarget::Invoice);
    // Unlike receipts and payments, an invoice is deleted only after ConfirmDelete agrees.
    if (code.isEmpty() || !ConfirmDelete(mainWindow))
        return;
    Guarded(mainWindow, [&] { TdmInvoice(Session::current().db).remove(code); });
}
} // namespace

// Receipts and payments, adjustments and the receipts-and-payments list.
void RegisterMoneyCommands()
{
    CommandRegistry::add(QStringLiteral("AddSKBill"), [](QWidget* m) { openPay(m, 1, QString()); });
    CommandRegistry::add(QStringLiteral("AddFKBill"), [](QWidget* m) { openPay(m, -1, QString()); });
    CommandRegistry::add(QStringLiteral("EditSKBill"), [](QWidget* m) { editPay(m, 1); });
    CommandRegistry::add(QStringLiteral("EditFKBill"), [](QWidget* m) { editPay(m, -1); });
    // Both kinds share deletePay, because DeletePayment works on the number alone, whatever its
    // prefix.
    CommandRegistry::add(QStringLiteral("DelSKBill"), [](QWidget* m) { deletePay(m); });
    CommandRegistry::add(QStringLiteral("DelFKBill"), [](QWidget* m) { deletePay(m); });
    CommandRegistry::add(QStringLiteral("RCash"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRCash(Session::current().db, m)); }); });

    CommandRegistry::add(QStringLiteral("RCost"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRCost(Session::current().db, m)); }); });
    // The adjustment commands work on the adjustment a list (or a receipt line) made current.
    CommandRegistry::add(QStringLiteral("AddCost"), [](QWidget* m) { openCostEditor(m, QString()); });
    // Reads the Cost target, which a list row or a receipt line sets, not the Payment target.
    CommandRegistry::add(QStringLiteral("EditCost"), [](QWidget* m) {
        const QString code = CommandTarget::text(CommandTarget::Cost);
        if (!code.isEmpty())
            openCostEditor(m, code);
    });
    // An empty target or a declined confirmation leaves the adjustment untouched.
    CommandRegistry::add(QStringLiteral("DelCost"), [](QWidget* m) {
        const QString code = CommandTarget::text(CommandTarget::Cost);
        if (code.isEmpty() || !ConfirmDelete(m))
            return;
        Guarded(m, [&] { TdmCost(Session::current().db).remove(code); });
    });

    // The prefix "SP" or "KP" tells the invoice editor which kind to create; an empty cashcode
    // means a new invoice.
    CommandRegistry::add(
        QStringLiteral("AddInvoiceSP"), [](QWidget* m) { openInvoiceEditor(m, QStringLiteral("SP"), QString()); });
    CommandRegistry::add(
        QStringLiteral("AddInvoiceKP"), [](QWidget* m) { openInvoiceEditor(m, QStringLiteral("KP"), QString()); });
    // The edit commands pass the same prefix together with the invoice a list made current.
    CommandRegistry::add(QStringLiteral("EditInvoiceSP"), [](QWidget* m) { editInvoice(m, QStringLiteral("SP")); });
    CommandRegistry::add(QStringLiteral("EditInvoiceKP"), [](QWidget* m) { editInvoice(m, QStringLiteral("KP")); });
    CommandRegistry::add(QStringLiteral("DelInvoiceSP"), [](QWidget* m) { deleteInvoice(m); });
    CommandRegistry::add(QStringLiteral("DelInvoiceKP"), [](QWidget* m) { deleteInvoice(m); });
    CommandRegistry::add(QStringLiteral("SetOtherCash"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmOtherCash(Session::current().db, m)); }); });
    // Registers RCustInvoiceCountSP and RCustInvoiceCountKP. mode is captured by value as a
    // pointer to a string literal, which lives for the whole program, so each lambda stays valid
    // after the loop ends.
    for (const char* mode : { "SP", "KP" })
        CommandRegistry::add(QStringLiteral("RCustInvoiceCount") + QLatin1String(mode), [mode](QWidget* m) {
            Guarded(
                m, [&] { WindowHost::open(new TFrmRCustInvoiceCount(Session::current().db, QLatin1String(mode), m)); });
        });
    CommandRegistry::add(QStringLiteral("RInvoice"),
        [](QWidget* m) { Guarded(m, [&] { WindowHost::open(new TFrmRInvoice(Session::current().db, m)); }); });
}
