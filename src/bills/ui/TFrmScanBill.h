#pragma once

#include "app/ui/MasterDetailWindow.h"
#include "bills/TdmBillBrowse.h"

#include <functional>

class BillStateDelegate;

// "查看单据": the bills of the editor's kind. "编辑(&E)" (or a double-click) hands the chosen
// bill to the editor and closes (accepted); closing otherwise rejects.
class TFrmScanBill : public MasterDetailWindow {
    Q_OBJECT

public:
    TFrmScanBill(const Database& db, const QString& kindName, std::function<void(const QString& billcode)> chosen,
        QWidget* parent = nullptr);

    DataGrid* bills() const { return grid(); }
    const BillStateDelegate* colours() const { return m_colours; }
    int billCount() const { return recordCount(); }
    TdmBillBrowse::Filter filter() const;

public slots:
    void BtnSearchClick() { reload(); }
    void BtnEditClick();

protected:
    QSqlQuery query() override { return m_dm.OpenBills(filter()); }
    int count() override { return m_dm.CountBills(filter()); }
    QSqlQuery lineQuery(int row) override;
    void rowAction() override { BtnEditClick(); }

private:
    TdmBillBrowse m_dm;
    QString m_kind;
    std::function<void(const QString&)> m_chosen;
    BillStateDelegate* m_colours = nullptr;
};
