#pragma once

#include "app/ui/GridWindow.h"
#include "money/TdmInvoice.h"

// "发票查询": the invoices of a period. Edit and delete run the main window's invoice commands of
// the current row's kind.
class TFrmRInvoice : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRInvoice(const Database& db, QWidget* parent = nullptr);

    InvoiceFilter filter() const;

public slots:
    void EditCashExecute();
    void DelCashExecute();

protected:
    QSqlQuery query() override { return m_dm.openList(filter()); }
    int count() override { return m_dm.count(filter()); }
    void rowAction() override { EditCashExecute(); }

private:
    // The command of the current row's kind ("Edit" or "Del" + "InvoiceSP"/"InvoiceKP"); empty
    // when there is no row or the row is of another kind.
    QString commandOfRow(const QString& verb) const;

    TdmInvoice m_dm;
};
