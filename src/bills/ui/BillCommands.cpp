/*
 * Registers the main window's bill commands: an Add, Edit and Del action for each kind in kKinds,
 * plus the audit, un-audit and kind-list commands. Add and Edit go through openEditor, which
 * positions one shared TdmBillType on the kind and lends it to the new TFrmAddBill. Edit and Del
 * act on the bill number that CommandTarget supplies. Audit and un-audit act on the editor that
 * TFrmAddBill::current() returns. Database errors are caught and shown through the prompter.
 */
#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmBillType.h"

#include <memory>

namespace {
// The main window's kind module: positioned on the kind of the bill being opened and lent to the
// editor while it is open.
TdmBillType& kindModule()
{
    // The module is rebuilt only when the session's connection name changes; otherwise every call
    // returns the same object, which editors opened earlier share.
    static std::unique_ptr<TdmBillType> module;
    static QString connection;
    const Database& db = Session::current().db;
    if (!module || connection != db.connectionName()) {
        module = std::make_unique<TdmBillType>(db);
        connection = db.connectionName();
    }
    return *module;
}

// Nothing opens when OpenKind refuses the kind, or, for Edit, when no bill is targeted or its
// header no longer exists; none of these cases shows a message.
void openEditor(QWidget* main, const QString& kindName, bool isNew)
{
    try {
        TdmBillType& kinds = kindModule();
        if (!kinds.OpenKind(kindName))
            return;
        // A new bill keeps an empty code.
        QString code;
        if (!isNew) {
            code = CommandTarget::text(CommandTarget::Bill);
            if (code.isEmpty() || !TdmBill(Session::current().db).Header(code))
                return;
        }
        WindowHost::open(new TFrmAddBill(Session::current().db, &kinds, isNew, code, main));
    } catch (const DbError& e) {
        Prompter::instance().error(main, e.message());
    }
}

// The audited check comes before the confirmation, so the user is not asked about a bill that
// cannot be deleted. DeleteBill's own Audited result covers a bill audited in between.
void deleteBill(QWidget* main)
{
    const QString code = CommandTarget::text(CommandTarget::Bill);
    if (code.isEmpty())
        return;
    try {
        TdmBill dm(Session::current().db);
        const auto header = dm.Header(code);
        if (!header)
            return;
        if (header->audited()) {
            Prompter::instance().inform(main, TdmBill::AuditedDeleteMessage());
            return;
        }
        if (!ConfirmDelete(main))
            return;
        if (dm.DeleteBill(code) == TdmBill::DeleteResult::Audited)
            Prompter::instance().inform(main, TdmBill::AuditedDeleteMessage());
    } catch (const DbError& e) {
        Prompter::instance().error(main, e.message());
    }
}

// A kind's name and its action suffix: { "采购入库", "StockBill" } registers AddStockBill,
// EditStockBill and DelStockBill.
struct KindActions {
    const char* kind;
    const char* suffix;
};
const KindActions kKinds[] = {
    { "采购订单", "StockOrder" },
    { "采购入库", "StockBill" },
    { "采购退货", "StockBack" },
    { "销售订单", "SaleOrder" },
    { "销售出库", "SaleBill" },
    { "销售退货", "SaleBack" },
    { "部门领料", "Lingliao" },
    { "部门退料", "Tuiliao" },
    { "其他入库", "InBill" },
    { "其他出库", "OutBill" },
    { "库存盘点", "Pandian" },
    { "仓库调拨", "Diaobo" },
    { "生产加工", "ProductBill" },
};
} // namespace

// Add*, Edit*, Del* of every bill kind, the audit and un-audit commands of the bill open in the
// editor, and the bill kind list.
void RegisterBillCommands()
{
    for (const KindActions& k : kKinds) {
        const QString kind = QString::fromUtf8(k.kind);
        const QString suffix = QLatin1String(k.suffix);
        CommandRegistry::add(QStringLiteral("Add") + suffix, [kind](QWidget* main) { openEditor(main, kind, true); });
        CommandRegistry::add(QStringLiteral("Edit") + suffix, [kind](QWidget* main) { openEditor(main, kind, false); });
        // Del ignores the kind and deletes whatever bill the target names.
        CommandRegistry::add(QStringLiteral("Del") + suffix, [](QWidget* main) { deleteBill(main); });
    }
    // Production split has its menu entry but no window.
    CommandRegistry::add(QStringLiteral("AddSplitBill"), [](QWidget*) {});
    CommandRegistry::add(QStringLiteral("EditSplitBill"), [](QWidget*) {});

    // All five audit names do the same thing, auditing the editor that is current; with no editor
    // open they do nothing.
    for (const char* name :
        { "CheckBillStock", "CheckBillSale", "CheckBillDepot", "CheckBillProduct", "CheckBillSplit" })
        CommandRegistry::add(QLatin1String(name), [](QWidget*) {
            if (TFrmAddBill* editor = TFrmAddBill::current())
                editor->Audit();
        });
    for (const char* name : { "UnCheckStock", "UnCheckSale", "UnCheckDepot", "UnCheckProduct", "UnCheckSplit" })
        CommandRegistry::add(QLatin1String(name), [](QWidget*) {
            if (TFrmAddBill* editor = TFrmAddBill::current())
                editor->UnAudit();
        });

    // The kind-list window; a DbError from its constructor is shown instead of escaping.
    CommandRegistry::add(QStringLiteral("SetBillType"), [](QWidget* main) {
        try {
            WindowHost::open(new TFrmBillType(Session::current().db, main));
        } catch (const DbError& e) {
            Prompter::instance().error(main, e.message());
        }
    });
}
