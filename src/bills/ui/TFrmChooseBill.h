#pragma once

#include "app/ui/MasterDetailWindow.h"
#include "bills/TdmChooseBill.h"

#include <functional>

// "选择相关单据": the open orders of the related kind with their open lines. Double-clicking an
// order hands its import (header and lines with the quantities still open) to the caller and
// closes; Esc closes without importing.
class TFrmChooseBill : public MasterDetailWindow {
    Q_OBJECT

public:
    TFrmChooseBill(const Database& db, const QString& relationKind,
        std::function<void(const TdmChooseBill::Import&)> imported, QWidget* parent = nullptr);

    DataGrid* orders() const { return grid(); }
    // The orders listed (all of them).
    int orderCount() const { return recordCount(); }
    TdmChooseBill::Filter filter() const;

public slots:
    // "查询(&S)": the orders by the filters; also run when the window opens.
    void BtnSearchClick() { reload(); }
    // Imports the current order and closes; nothing when the list is empty.
    void ImportCurrent();

protected:
    QSqlQuery query() override { return m_dm.OpenOrders(filter()); }
    int count() override { return m_dm.CountOrders(filter()); }
    QSqlQuery lineQuery(int row) override;
    void rowAction() override { ImportCurrent(); }

private:
    TdmChooseBill m_dm;
    QString m_kind;
    std::function<void(const TdmChooseBill::Import&)> m_imported;
};
