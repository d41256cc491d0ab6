#pragma once

#include "app/ui/MasterDetailWindow.h"
#include "bills/TdmBillBrowse.h"

class BillStateDelegate;

// "单据查询": saved bills of every kind with the lines of the current one. A bill is opened or
// deleted through its kind's main-window actions ("Edit"/"Del" + the kind's action suffix), so
// rights apply as they do everywhere else.
class TFrmAllBill : public MasterDetailWindow {
    Q_OBJECT

public:
    explicit TFrmAllBill(const Database& db, QWidget* parent = nullptr);

    DataGrid* bills() const { return grid(); }
    const BillStateDelegate* colours() const { return m_colours; }
    // How many bills the filters give (all of them, not only the rows read so far).
    int billCount() const { return recordCount(); }
    TdmBillBrowse::Filter filter() const;

public slots:
    // "查询(&S)"; also run when the window opens and when the audit state changes.
    void BtnSearchClick();
    // "修改(&E)" and double-click: the kind's Edit action on the current bill.
    void BtnEditClick();
    // "删除(&D)": the kind's Del action on the current bill.
    void BtnDelClick();

protected:
    QSqlQuery query() override { return m_dm.OpenBills(filter()); }
    int count() override { return m_dm.CountBills(filter()); }
    QSqlQuery lineQuery(int row) override;
    void rowAction() override { BtnEditClick(); }

private:
    void runKindAction(const QString& prefix);

    TdmBillBrowse m_dm;
    BillStateDelegate* m_colours = nullptr;
};
