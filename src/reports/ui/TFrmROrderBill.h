#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRBill.h"

class QButtonGroup;

// "采购订单报表", "销售订单报表": the order lines of a period with the quantity ordered, the quantity
// fulfilled by later bills and what is still open; 全部, 已完成 or 未完成 lines.
class TFrmROrderBill : public GridWindow {
    Q_OBJECT

public:
    TFrmROrderBill(const Database& db, const QString& reportKind, QWidget* parent = nullptr);

    QString reportKind() const { return m_kind; }
    TdmRBill::OrderState state() const;
    BillReportFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openOrders(m_kind, state(), filter()); }

private:
    TdmRBill m_dm;
    QString m_kind;
    QButtonGroup* m_state = nullptr;
};
