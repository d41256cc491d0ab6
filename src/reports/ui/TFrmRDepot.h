#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRDepot.h"

// "库存情况": the stock of each goods over the chosen depots with its average cost and its sales;
// the rows are read only on 查询.
class TFrmRDepot : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRDepot(const Database& db, QWidget* parent = nullptr);

    DepotFilter filter() const;

public slots:
    // "调整成本价": the cost adjustment of the current goods in the chosen depot.
    void ChangePriceExecute();
    // Double click: the stock detail of the current goods in the depot chosen, from New Year on.
    void DetailExecute();

protected:
    QSqlQuery query() override { return m_dm.openStock(filter(), !searched()); }
    void rowAction() override { DetailExecute(); }

private:
    TdmRDepot m_dm;
};
