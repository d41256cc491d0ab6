#pragma once

#include "app/Sql.h"

#include <QDialog>
#include <memory>

class DataGrid;
class TdmBillType;

// The list of bill kinds ("单据列表"); a double click opens the kind's settings.
class TFrmBillType : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBillType(const Database& db, QWidget* parent = nullptr);
    ~TFrmBillType() override;

    DataGrid* grid() const { return DBGridEh1; }
    // Re-reads the kinds (after a save of the settings).
    void Refresh();
    // Opens the settings of the current kind.
    void EditCurrent();

private:
    Database m_db;
    std::unique_ptr<TdmBillType> m_kinds;
    DataGrid* DBGridEh1;
};
