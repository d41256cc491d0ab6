#pragma once

#include "app/ui/GridWindow.h"
#include "money/TdmInvoice.h"

// "往来单位收票汇总" (mode "SP") and "往来单位开票汇总" (mode "KP"): per partner, the money paid or
// received against the invoices received or issued, before, within and up to the end of a period.
class TFrmRCustInvoiceCount : public GridWindow {
    Q_OBJECT

public:
    TFrmRCustInvoiceCount(const Database& db, const QString& invoiceMode, QWidget* parent = nullptr);

    InvoiceSummaryFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openSummary(filter()); }

private:
    TdmInvoice m_dm;
    QString m_mode;
};
