/*
 * Lists the receivable and payable adjustments of a period, filtered by date range and partner.
 * Adding, editing and deleting are all the main window's commands, so this window only builds its
 * command bar and filter bar. It then turns the bar's dates and partner into a CostFilter for the
 * header's list and count queries.
 */
#include "money/ui/TFrmRCost.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/FilterBar.h"

TFrmRCost::TFrmRCost(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRCost"), QStringLiteral("应收应付款调整"), QStringLiteral("cost"),
            QStringLiteral("DBGridCost"), QStringLiteral("billcode"), QStringLiteral("共有%1条记录"), QSize(960, 560) },
        parent)
    , m_dm(db)
{
    addCommand("AddCost", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Finance);
    addCommand("EditCost", QStringLiteral("修改(&E)"), QStringLiteral("改"), AppIcons::Group::Finance);
    addCommand("DelCost", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale);
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addPartner("EditCust", "SelectCust", QStringLiteral("..."));
    f->addSearch();
    f->addStretch();
    setTargetTable(CommandTarget::Cost);
    listenTo({ CommandTarget::Cost });
    start();
}

CostFilter TFrmRCost::filter() const
{
    CostFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.partner = filterBar()->text("EditCust");
    return f;
}
