#pragma once

#include "app/Sql.h"
#include "bills/TdmBillBrowse.h"

#include <QDialog>

class BillStateDelegate;
class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "单据查询": saved bills of every kind with the lines of the current one. A bill is opened or
// deleted through its kind's main-window actions ("Edit"/"Del" + the kind's action suffix), so
// rights apply as they do everywhere else.
class TFrmAllBill : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAllBill(const Database& db, QWidget* parent = nullptr);

    DataGrid* bills() const { return DBGridEh1; }
    DataGrid* lines() const { return DBGridEh2; }
    const BillStateDelegate* colours() const { return m_colours; }
    // How many bills the filters give (all of them, not only the rows read so far).
    int billCount() const { return m_count; }
    TdmBillBrowse::Filter filter() const;

public slots:
    // "查询(&S)"; also run when the window opens and when the audit state changes.
    void BtnSearchClick();
    // "修改(&E)" and double-click: the kind's Edit action on the current bill.
    void BtnEditClick();
    // "删除(&D)": the kind's Del action on the current bill.
    void BtnDelClick();

private:
    // Reads the bills again; the bill `keep` stays current when it is still listed.
    void search(const QString& keep);
    void runKindAction(const QString& prefix);
    void showLines();

    Database m_db;
    TdmBillBrowse m_dm;
    int m_count = 0;
    BillStateDelegate* m_colours = nullptr;

    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QToolButton* BtnDate = nullptr;
    QLineEdit* EditCust = nullptr;
    QToolButton* BtnCust = nullptr;
    QComboBox* ComboDepot = nullptr;
    QComboBox* ComboBillType = nullptr;
    QLineEdit* EditBillCode = nullptr;
    QComboBox* ComboUser = nullptr;
    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioChecked = nullptr;
    QRadioButton* RadioUnchecked = nullptr;
    QPushButton* BtnSearch = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDel = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    DataGrid* DBGridEh2 = nullptr;
    QLabel* StatusLabel = nullptr;
};
