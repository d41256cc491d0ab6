/*
 * Summarises invoices per partner in one of two modes. setupOf picks the window's title and layout
 * name from the mode before the base class is built. The constructor stores the mode, normalised
 * to "KP" or "SP", and adds only the add command of that mode. filter() copies the stored mode and
 * the bar's dates, partner and category code into the summary query's filter.
 */
#include "money/ui/TFrmRCustInvoiceCount.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/FilterBar.h"

namespace {
// Runs before m_mode exists, so it decides on the raw argument: any mode other than exactly "SP"
// gets the issued-invoice title and the kpinvoicecount layout.
GridWindow::Setup setupOf(const QString& mode)
{
    const bool sp = mode == QLatin1String("SP");
    return { QStringLiteral("FrmRCustInvoiceCount"),
        sp ? QStringLiteral("往来单位收票汇总") : QStringLiteral("往来单位开票汇总"),
        sp ? QStringLiteral("spinvoicecount") : QStringLiteral("kpinvoicecount"), QStringLiteral("DBGridCount"),
        QStringLiteral("custname"), QStringLiteral("共有%1条记录"), QSize(1080, 600) };
}
} // namespace

TFrmRCustInvoiceCount::TFrmRCustInvoiceCount(const Database& db, const QString& invoiceMode, QWidget* parent)
    : GridWindow(db, setupOf(invoiceMode), parent)
    , m_dm(db)
    , m_mode(invoiceMode == QLatin1String("KP") ? QStringLiteral("KP") : QStringLiteral("SP"))
{
    if (m_mode == QLatin1String("SP"))
        addCommand("AddInvoiceSP", QStringLiteral("新增收票单"), QStringLiteral("收"), AppIcons::Group::Finance);
    else
        addCommand("AddInvoiceKP", QStringLiteral("新增开票单"), QStringLiteral("开"), AppIcons::Group::Finance);
    FilterBar* f = filters();
    f->addDateRange("DateTimePicker1", "DateTimePicker2", "BtnMonthView", QStringLiteral("▼"));
    f->addPartner("EditCust", "SelectCust", QStringLiteral("..."));
    f->addCategory(
        "EditCustType", "EditTypeCode", "BtnCustType", QStringLiteral("cust"), QStringLiteral("往来单位分类"));
    f->addSearch();
    f->addStretch();
    setExportMessages(GridExport::NoDataMessages::Report);
    // The window listens to both invoice and payment targets, matching sums that combine invoices
    // with money paid or received against them.
    listenTo({ CommandTarget::Invoice, CommandTarget::Payment });
    start();
}

InvoiceSummaryFilter TFrmRCustInvoiceCount::filter() const
{
    InvoiceSummaryFilter f;
    f.prefix = m_mode;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.partner = filterBar()->text("EditCust");
    f.typeCode = filterBar()->text("EditTypeCode");
    return f;
}
