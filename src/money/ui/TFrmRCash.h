#pragma once

#include "app/ui/GridWindow.h"
#include "money/TdmRCash.h"

// "往来账务": the receipts and payments of a period, one row each with the sum of its lines; the
// current row's document is edited and deleted through the main window's commands of its kind.
class TFrmRCash : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRCash(const Database& db, QWidget* parent = nullptr);

    CashFilter filter() const;

public slots:
    void EditCashExecute();
    void DelCashExecute();

protected:
    QSqlQuery query() override { return m_dm.openList(filter()); }
    int count() override { return m_dm.count(filter()); }
    void rowAction() override { EditCashExecute(); }

private:
    TdmRCash m_dm;
};
