#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRJXC.h"

// "销售排行": the goods sold in a period with net quantity, revenue, cost and gross margin, the best
// seller last; read on 查询.
class TFrmRSaleTop : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRSaleTop(const Database& db, QWidget* parent = nullptr);

    GoodsReportFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openSaleTop(filter(), !searched()); }

private:
    TdmRJXC m_dm;
};
