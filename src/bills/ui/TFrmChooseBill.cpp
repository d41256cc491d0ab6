/*
 * Lists the open orders of one related bill kind, filtered by dates, partner, depot and operator,
 * with the current order's lines below. ImportCurrent builds the import through TdmChooseBill,
 * hands it to the caller's callback and accepts the dialog.
 */
#include "bills/ui/TFrmChooseBill.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/Prompter.h"

TFrmChooseBill::TFrmChooseBill(const Database& db, const QString& relationKind,
    std::function<void(const TdmChooseBill::Import&)> imported, QWidget* parent)
    : MasterDetailWindow(db,
        { QStringLiteral("FrmChooseBill"), QStringLiteral("选择相关单据"), QStringLiteral("billtop1"),
            QStringLiteral("DBGridEh1"), QStringLiteral("billcode"), QStringLiteral("当前共有%1条单据记录"),
            QSize(900, 580), QStringLiteral("StatusLabel") },
        QStringLiteral("DBGridEh2"), QStringLiteral("choosebilldetail"), parent)
    , m_dm(db)
    , m_kind(relationKind)
    , m_imported(std::move(imported))
{
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartner();
    f->addDepot();
    f->addOperator();
    f->addSearch("BtnSearch", QStringLiteral("查询(&S)"));
    // Started only after the filter widgets exist, because query() and count() read them through
    // filter().
    start();
}

TdmChooseBill::Filter TFrmChooseBill::filter() const
{
    TdmChooseBill::Filter f;
    FilterBar* bar = filterBar();
    f.from = bar->from();
    f.to = bar->to();
    f.kindName = m_kind;
    f.depot = bar->text("ComboDepot");
    f.partner = bar->text("EditCust");
    f.user = bar->text("ComboUser");
    return f;
}

QSqlQuery TFrmChooseBill::lineQuery(int row)
{
    // A negative row means no order is current; an empty code is passed then instead of reading
    // the grid.
    return m_dm.OpenOrderLines(row < 0 ? QString() : grid()->value(row, QStringLiteral("billcode")).toString());
}

void TFrmChooseBill::ImportCurrent()
{
    const int row = grid()->currentRow();
    if (recordCount() == 0 || row < 0)
        return;
    const QString code = grid()->value(row, QStringLiteral("billcode")).toString();
    std::optional<TdmChooseBill::Import> imp;
    try {
        // The second argument is passed empty; an empty result means nothing to import, and the
        // dialog then stays open without a message.
        imp = m_dm.ImportOrder(code, QString());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    if (!imp)
        return;
    // The callback is optional; without one the dialog still closes.
    if (m_imported)
        m_imported(*imp);
    accept();
}
