#pragma once

#include "app/ui/GridWindow.h"
#include "money/TdmCost.h"

// "应收应付款调整": the adjustments of a period. Adding, editing and deleting are the main window's
// commands AddCost, EditCost and DelCost, run on the current row.
class TFrmRCost : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRCost(const Database& db, QWidget* parent = nullptr);

    CostFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openList(filter()); }
    int count() override { return m_dm.count(filter()); }
    void rowAction() override { runCommand(QStringLiteral("EditCost")); }

private:
    TdmCost m_dm;
};
