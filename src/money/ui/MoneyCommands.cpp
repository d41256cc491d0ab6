#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "money/TdmCost.h"
#include "money/TdmPay.h"
#include "money/ui/CurrentCost.h"
#include "money/ui/CurrentPayment.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TFrmRCash.h"
#include "money/ui/TFrmRCost.h"
#include "money/ui/TfrmAddPay.h"

namespace {
template <typename Open> void guarded(QWidget* mainWindow, Open open)
{
    try {
        open();
    } catch (const DbError& e) {
        Prompter::instance().error(mainWindow, e.message());
    }
}

// A receipt or payment window; the receipts-and-payments list, when open, shows what it saves.
void openPay(QWidget* mainWindow, int sign, const QString& billcode)
{
    guarded(mainWindow, [&] {
        auto* w = new TfrmAddPay(Session::current().db, sign, billcode, mainWindow);
        QObject::connect(w, &TfrmAddPay::saved, [](const QString& code) {
            if (TFrmRCash* list = TFrmRCash::current())
                list->reload(code);
        });
        WindowHost::open(w);
    });
}

// Edit commands open the current document of the list in the kind of its number.
void editPay(QWidget* mainWindow, int defaultSign)
{
    const QString code = CurrentPayment::get().trimmed();
    if (code.isEmpty())
        return;
    const int sign = TdmPay::signOfNumber(code);
    openPay(mainWindow, sign != 0 ? sign : defaultSign, code);
}

// Deletes the current document of the list, header and lines together, without asking.
void deletePay(QWidget* mainWindow)
{
    const QString code = CurrentPayment::get().trimmed();
    if (code.isEmpty())
        return;
    QWidget* parent = TFrmRCash::current() ? static_cast<QWidget*>(TFrmRCash::current()) : mainWindow;
    bool removed = false;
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
    if (TFrmRCash* list = TFrmRCash::current())
        list->reload();
}

void openCostEditor(QWidget* mainWindow, const QString& billcode)
{
    guarded(mainWindow, [&] {
        auto* editor = new TFrmAddCost(Session::current().db, billcode, mainWindow);
        QObject::connect(editor, &TFrmAddCost::saved, [](const QString& code) {
            if (TFrmRCost* list = TFrmRCost::current())
                list->reload(code);
        });
        WindowHost::open(editor);
    });
}
} // namespace

// Receipts and payments, adjustments and the receipts-and-payments list.
void RegisterMoneyCommands()
{
    CommandRegistry::add(QStringLiteral("AddSKBill"), [](QWidget* m) { openPay(m, 1, QString()); });
    CommandRegistry::add(QStringLiteral("AddFKBill"), [](QWidget* m) { openPay(m, -1, QString()); });
    CommandRegistry::add(QStringLiteral("EditSKBill"), [](QWidget* m) { editPay(m, 1); });
    CommandRegistry::add(QStringLiteral("EditFKBill"), [](QWidget* m) { editPay(m, -1); });
    CommandRegistry::add(QStringLiteral("DelSKBill"), [](QWidget* m) { deletePay(m); });
    CommandRegistry::add(QStringLiteral("DelFKBill"), [](QWidget* m) { deletePay(m); });
    CommandRegistry::add(QStringLiteral("RCash"),
        [](QWidget* m) { guarded(m, [&] { WindowHost::open(new TFrmRCash(Session::current().db, m)); }); });

    CommandRegistry::add(QStringLiteral("RCost"),
        [](QWidget* m) { guarded(m, [&] { WindowHost::open(new TFrmRCost(Session::current().db, m)); }); });
    // The adjustment commands work on the open list; a new adjustment and one named by a
    // receipt line can also be edited without it.
    CommandRegistry::add(QStringLiteral("AddCost"), [](QWidget* m) {
        if (TFrmRCost* list = TFrmRCost::current())
            list->AddCostExecute();
        else
            openCostEditor(m, QString());
    });
    CommandRegistry::add(QStringLiteral("EditCost"), [](QWidget* m) {
        const QString code = CurrentCost::get().trimmed();
        if (!code.isEmpty())
            openCostEditor(m, code);
    });
    CommandRegistry::add(QStringLiteral("DelCost"), [](QWidget* m) {
        if (TFrmRCost* list = TFrmRCost::current()) {
            list->DelCostExecute();
            return;
        }
        const QString code = CurrentCost::get().trimmed();
        if (code.isEmpty() || !ConfirmDelete(m))
            return;
        guarded(m, [&] { TdmCost(Session::current().db).remove(code); });
    });
}
