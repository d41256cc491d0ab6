#pragma once

#include "app/Sql.h"
#include "bills/TdmChooseBill.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "选择相关单据": the open orders of the related kind with their open lines. Double-clicking an
// order hands its import (header and lines with the quantities still open) to the caller and
// closes; Esc closes without importing.
class TFrmChooseBill : public QDialog {
    Q_OBJECT

public:
    TFrmChooseBill(const Database& db, const QString& relationKind,
        std::function<void(const TdmChooseBill::Import&)> imported, QWidget* parent = nullptr);

    DataGrid* orders() const { return DBGridEh1; }
    DataGrid* lines() const { return DBGridEh2; }
    // The orders listed (all of them).
    int orderCount() const { return m_count; }

public slots:
    // "查询(&S)": the orders by the filters; also run when the window opens.
    void BtnSearchClick();
    // Imports the current order and closes; nothing when the list is empty.
    void ImportCurrent();

private:
    void showLines();

    Database m_db;
    TdmChooseBill m_dm;
    QString m_kind;
    std::function<void(const TdmChooseBill::Import&)> m_imported;
    int m_count = 0;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QToolButton* BtnDate = nullptr;
    QLineEdit* EditCust = nullptr;
    QToolButton* BtnCust = nullptr;
    QComboBox* ComboDepot = nullptr;
    QComboBox* ComboUser = nullptr;
    QPushButton* BtnSearch = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QLabel* StatusLabel = nullptr;
};
