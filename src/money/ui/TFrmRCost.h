#pragma once

#include "money/TdmCost.h"

#include <QDialog>

class DataGrid;
class QDateEdit;
class QLabel;
class QLineEdit;

// "应收应付款调整": the adjustments of a period, with their editor and deletion.
class TFrmRCost : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRCost(const Database& db, QWidget* parent = nullptr);
    ~TFrmRCost() override;

    // The list that is open, if any: AddCost, EditCost and DelCost work on it.
    static TFrmRCost* current();

    DataGrid* grid() const { return m_grid; }
    CostFilter filter() const;
    // Runs the query again; the row of that number becomes current when listed.
    void reload(const QString& selectBillcode = QString());

public slots:
    void BtnSearchClick();
    void AddCostExecute();
    void EditCostExecute();
    void DelCostExecute();
    void SelectCustExecute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();

private:
    QString currentBillcode() const;

    Database m_db;
    TdmCost m_dm;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* EditCust = nullptr;
    DataGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
};
