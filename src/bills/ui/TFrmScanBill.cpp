/*
 * Lists the bills of one kind in a master grid with their lines below, filtered by dates, partner,
 * depot, operator and code. Each query and count reads the filter bar afresh; editing passes the
 * current bill's trimmed code to the callback and accepts.
 */
#include "bills/ui/TFrmScanBill.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "bills/ui/BillStateDelegate.h"

#include <QPushButton>

TFrmScanBill::TFrmScanBill(
    const Database& db, const QString& kindName, std::function<void(const QString& billcode)> chosen, QWidget* parent)
    : MasterDetailWindow(db,
        { QStringLiteral("FrmScanBill"), QStringLiteral("查看单据"), QStringLiteral("billtop"),
            QStringLiteral("DBGridEh1"), QStringLiteral("billcode"), QStringLiteral("当前共有%1条单据记录"),
            QSize(1000, 620), QStringLiteral("StatusLabel") },
        QStringLiteral("DBGridEh2"), QStringLiteral("bill"), parent)
    , m_dm(db)
    , m_kind(kindName)
    , m_chosen(std::move(chosen))
{
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartner();
    f->addSearch("BtnSearch", QStringLiteral("查询(&S)"));
    f->newLine();
    f->addDepot("cbbDepot");
    f->addOperator("cbbUser");
    f->addText("edtBillCode", QStringLiteral("单    号"));
    connect(
        f->addButton("BtnEdit", QStringLiteral("编辑(&E)")), &QPushButton::clicked, this, &TFrmScanBill::BtnEditClick);
    m_colours = new BillStateDelegate(grid(), QColor(70, 50, 214), QColor(245, 107, 110));
    grid()->setItemDelegate(m_colours);
    listenTo({ CommandTarget::Bill });
    start();
}

TdmBillBrowse::Filter TFrmScanBill::filter() const
{
    TdmBillBrowse::Filter f;
    FilterBar* bar = filterBar();
    f.from = bar->from();
    f.to = bar->to();
    f.kindName = m_kind;
    f.billcode = bar->text("edtBillCode");
    f.depot = bar->text("cbbDepot");
    // The partner field is read under the name EditCust, which addPartner gave it; this file never
    // names it.
    f.partner = bar->text("EditCust");
    f.user = bar->text("cbbUser");
    return f;
}

QSqlQuery TFrmScanBill::lineQuery(int row)
{
    // A negative row means no current bill, so OpenLines gets an empty code instead of a grid
    // read.
    return m_dm.OpenLines(row < 0 ? QString() : grid()->value(row, QStringLiteral("billcode")).toString());
}

void TFrmScanBill::BtnEditClick()
{
    const int row = grid()->currentRow();
    // With no bills or no current row, nothing happens and the window stays open.
    if (recordCount() == 0 || row < 0)
        return;
    const QString code = grid()->value(row, QStringLiteral("billcode")).toString().trimmed();
    // An empty callback is skipped, but the window still accepts.
    if (m_chosen)
        m_chosen(code);
    accept();
}
