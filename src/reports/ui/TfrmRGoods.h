#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRGoods.h"

// "商品变动情况": per goods, the stock at both ends of a period and what was bought, produced,
// consumed and sold within it. "查看明细" (or a double click) opens the goods' stock detail.
class TfrmRGoods : public GridWindow {
    Q_OBJECT

public:
    explicit TfrmRGoods(const Database& db, QWidget* parent = nullptr);

    GoodsReportFilter filter() const;

public slots:
    void ShowBillExecute();

protected:
    QSqlQuery query() override { return m_dm.openMovement(filter()); }
    void rowAction() override { ShowBillExecute(); }

private:
    TdmRGoods m_dm;
};
