#pragma once

#include "money/TdmRCash.h"

#include <QDialog>

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// "往来账务": the receipts and payments of a period, one row each with the sum of its lines; the
// current row's document is edited and deleted through the main window's commands.
class TFrmRCash : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRCash(const Database& db, QWidget* parent = nullptr);
    ~TFrmRCash() override;

    // The list that is open, if any: the receipt and payment commands re-read it.
    static TFrmRCash* current();

    DataGrid* grid() const { return m_grid; }
    CashFilter filter() const;
    // Runs the query of the filter boxes again; the row of that number becomes current when listed.
    void reload(const QString& selectBillcode = QString());

public slots:
    void BtnSearchClick();
    void EditCashExecute();
    void DelCashExecute();
    void SelectCustExecute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();

private:
    QString currentBillcode() const;

    Database m_db;
    TdmRCash m_dm;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QLineEdit* EditCust = nullptr;
    QComboBox* ComboType = nullptr;
    DataGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
};
