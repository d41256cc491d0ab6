#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRCustCash.h"

// "应收账款汇总" (mode "SK") and "应付账款汇总" (mode "FK"): per partner, what was due and settled
// before, within and up to the end of a period, and what is outstanding at its end.
class TFrmRCustCashCount : public GridWindow {
    Q_OBJECT

public:
    TFrmRCustCashCount(const Database& db, const QString& balanceMode, QWidget* parent = nullptr);

    QString balanceMode() const { return m_mode; }
    CustCashFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openBalances(filter()); }
    // One row a partner: the rows read are the count (no second pass over the bills).

private:
    TdmRCustCash m_dm;
    QString m_mode;
};
