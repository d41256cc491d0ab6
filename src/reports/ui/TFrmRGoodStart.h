#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRGoods.h"

// "货品期初报表": the opening stock rows as they were imported; the rows are read only on 查询.
class TFrmRGoodStart : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRGoodStart(const Database& db, QWidget* parent = nullptr);

    GoodsReportFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openStart(filter(), !searched()); }

private:
    TdmRGoods m_dm;
};
