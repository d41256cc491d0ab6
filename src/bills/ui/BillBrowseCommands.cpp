/*
 * Registers the AllBill command and installs the goods picker, order import and scan-bill hooks
 * that the bill editor calls. Each window is built inside openWindow, so a DbError thrown while it
 * is constructed is shown to the caller instead of escaping. Callbacks that reach back into the
 * editor hold it through a QPointer and do nothing once it has been destroyed.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmAllBill.h"
#include "bills/ui/TFrmChooseBill.h"
#include "bills/ui/TFrmScanBill.h"
#include "bills/ui/TFrmSelectGoods.h"

#include <QPointer>

namespace {
// make runs inside the try, so a failure in the window's constructor is caught too; finished is
// handed to WindowHost::open.
template <typename Make> void openWindow(QWidget* parent, Make make, std::function<void(int)> finished = {})
{
    try {
        WindowHost::open(make(), std::move(finished));
    } catch (const DbError& e) {
        Prompter::instance().error(parent, e.message());
    }
}
} // namespace

// AllBill; the goods picker, the order import and the bill list of a kind for the bill editor.
void RegisterBillBrowseCommands()
{
    CommandRegistry::add(QStringLiteral("AllBill"),
        [](QWidget* main) { openWindow(main, [main] { return new TFrmAllBill(Session::current().db, main); }); });

    Pickers::GoodsPicker = [](QWidget* caller, const QString& callerName, const QString& kindName, const QString& depot,
                               const QString& partner, std::function<void(const QStringList& goodsCodes)> picked) {
        TFrmSelectGoods::Caller c;
        c.name = callerName;
        c.kindName = kindName;
        c.depot = depot;
        c.partner = partner;
        c.picked = std::move(picked);
        // The bill editor's lines decide what is chosen already.
        QPointer<TFrmAddBill> editor(qobject_cast<TFrmAddBill*>(caller));
        if (editor)
            c.holds = [editor](const QString& code) {
                // The picker can outlive the editor, so the editor is checked on every query.
                if (!editor)
                    return false;
                // A linear scan: a goods counts as held when any line of the bill names it.
                for (const BillLine& l : editor->bill().lines)
                    if (l.goodscode == code)
                        return true;
                return false;
            };
        openWindow(caller, [caller, c] { return new TFrmSelectGoods(Session::current().db, c, caller); });
    };

    Pickers::OrderImport = [](QWidget* caller, const QString& relationKind) {
        // When the caller is not a bill editor the pointer is null, and the chosen import is
        // dropped.
        QPointer<TFrmAddBill> editor(qobject_cast<TFrmAddBill*>(caller));
        openWindow(caller, [caller, editor, relationKind] {
            return new TFrmChooseBill(
                Session::current().db, relationKind,
                [editor](const TdmChooseBill::Import& imp) {
                    if (!editor)
                        return;
                    // Only the order's code, depot, customer and user are filled; the other header
                    // fields keep their defaults.
                    BillHeader order;
                    order.billcode = imp.orderCode;
                    order.depotname = imp.depotname;
                    order.custname = imp.custname;
                    order.user = imp.user;
                    editor->StartFromOrder(order, imp.lines);
                },
                caller);
        });
    };

    TFrmAddBill::ScanBillOpener = [](TFrmAddBill* caller) {
        QPointer<TFrmAddBill> editor(caller);
        openWindow(
            caller,
            [editor] {
                // The scan window is opened for the editor's kind with the editor as parent; a
                // chosen code loads that bill into the editor.
                return new TFrmScanBill(
                    Session::current().db, editor->kindName(),
                    [editor](const QString& code) {
                        if (editor)
                            editor->LoadBill(code);
                    },
                    editor);
            },
            // Closed without a choice while the editor is still on a new bill: a fresh new bill.
            [editor](int result) {
                // Any result other than Accepted counts as closing without a choice.
                if (result != QDialog::Accepted && editor && editor->isNew())
                    editor->actAddBillExecute();
            });
    };
}
