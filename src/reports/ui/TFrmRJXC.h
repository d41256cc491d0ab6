#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRJXC.h"

// "进销存报表": each goods' net purchases beside its net sales in a period; read on 查询.
class TFrmRJXC : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRJXC(const Database& db, QWidget* parent = nullptr);

    GoodsReportFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openJXC(filter(), !searched()); }

private:
    TdmRJXC m_dm;
};
