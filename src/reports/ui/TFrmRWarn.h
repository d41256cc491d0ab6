#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRDepot.h"

// "库存报警": the goods whose stock is above their upper or below their lower limit.
class TFrmRWarn : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRWarn(const Database& db, QWidget* parent = nullptr);

    DepotFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openWarn(filter()); }
    int count() override { return m_dm.warnCount(filter()); }

private:
    TdmRDepot m_dm;
};
