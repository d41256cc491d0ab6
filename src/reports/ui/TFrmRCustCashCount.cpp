/*
 * Builds the receivable (SK) or payable (FK) balance window. The mode is fixed once in the
 * constructor. It picks the caption, the layout key and the settling-document command, and is
 * copied into every filter. The filter bar holds a date range, a partner and a partner category,
 * which filter() turns into the query's filter on each load.
 */
#include "reports/ui/TFrmRCustCashCount.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/Prompter.h"

namespace {
QString modeOf(const QString& mode)
{
    // Anything other than exactly "FK" becomes "SK"; for example "fk" gives the receivable report.
    return mode == QLatin1String("FK") ? QStringLiteral("FK") : QStringLiteral("SK");
}

GridWindow::Setup setupOf(const QString& mode)
{
    // The grid is DBGridCount, keyed by the custname column, with no count text.
    return { QStringLiteral("FrmRCustCashCount"), TdmRCustCash::caption(mode), TdmRCustCash::layoutKey(mode),
        QStringLiteral("DBGridCount"), QStringLiteral("custname"), QString(), QSize(1080, 600) };
}
} // namespace

// modeOf runs twice, because the base setup is built before m_mode is set.
TFrmRCustCashCount::TFrmRCustCashCount(const Database& db, const QString& balanceMode, QWidget* parent)
    : GridWindow(db, setupOf(modeOf(balanceMode)), parent)
    , m_dm(db)
    , m_mode(modeOf(balanceMode))
{
    // Only the document that settles this side's items.
    if (m_mode == QLatin1String("SK"))
        addCommand("AddSKBill", QStringLiteral("新增收款单"), QStringLiteral("收"), AppIcons::Group::Finance);
    else
        addCommand("AddFKBill", QStringLiteral("新增付款单"), QStringLiteral("付"), AppIcons::Group::Finance);
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addPartner("EditCust", "SelectCust", QStringLiteral("..."));
    f->addCategory(
        "EditCustType", "EditTypeCode", "SelectCustType", QStringLiteral("cust"), QStringLiteral("往来单位类别"));
    f->addSearch();
    f->addStretch();
    // The title markers change; the rows keep the order of the partners' names.
    grid()->setSortOnTitleClick(false);
    setExportMessages(GridExport::NoDataMessages::Report);
    // The window listens to payment, bill, cost and tCustom changes.
    listenTo({ CommandTarget::Payment, CommandTarget::Bill, CommandTarget::Cost, QStringLiteral("tCustom") });
    start();
}

CustCashFilter TFrmRCustCashCount::filter() const
{
    CustCashFilter f;
    f.mode = m_mode;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.partner = filterBar()->text("EditCust");
    // The category is chosen in the tree; the name box only shows it.
    f.typeCode = filterBar()->text("EditCustType").isEmpty() ? QString() : filterBar()->text("EditTypeCode");
    return f;
}
