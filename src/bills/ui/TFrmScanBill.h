#pragma once

#include "app/Sql.h"
#include "bills/TdmBillBrowse.h"

#include <QDialog>
#include <functional>

class BillStateDelegate;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "查看单据": the bills of the editor's kind. "编辑(&E)" (or a double-click) hands the chosen
// bill to the editor and closes (accepted); closing otherwise rejects.
class TFrmScanBill : public QDialog {
    Q_OBJECT

public:
    TFrmScanBill(const Database& db, const QString& kindName, std::function<void(const QString& billcode)> chosen,
        QWidget* parent = nullptr);

    DataGrid* bills() const { return DBGridEh1; }
    DataGrid* lines() const { return DBGridEh2; }
    const BillStateDelegate* colours() const { return m_colours; }
    int billCount() const { return m_count; }
    TdmBillBrowse::Filter filter() const;

public slots:
    void BtnSearchClick();
    void BtnEditClick();

private:
    void showLines();

    Database m_db;
    TdmBillBrowse m_dm;
    QString m_kind;
    std::function<void(const QString&)> m_chosen;
    int m_count = 0;
    BillStateDelegate* m_colours = nullptr;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QToolButton* BtnDate = nullptr;
    QLineEdit* EditCust = nullptr;
    QToolButton* BtnCust = nullptr;
    QComboBox* cbbDepot = nullptr;
    QComboBox* cbbUser = nullptr;
    QLineEdit* edtBillCode = nullptr;
    QPushButton* BtnSearch = nullptr;
    QPushButton* BtnEdit = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QLabel* StatusLabel = nullptr;
};
