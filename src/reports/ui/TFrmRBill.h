#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRBill.h"

class QButtonGroup;

// "采购单据查询", "销售单据查询", "部门单据查询": the lines of a report word's bills and three
// summaries (by partner, by goods, by operator), each view with its own grid layout. A double
// click on a line of the detail opens its bill in the editor of its kind.
class TFrmRBill : public GridWindow {
    Q_OBJECT

public:
    TFrmRBill(const Database& db, const QString& reportKind, QWidget* parent = nullptr);

    QString reportKind() const { return m_kind.word; }
    QString inBillType() const { return m_kind.inType; }
    QString backBillType() const { return m_kind.backType; }
    TdmRBill::View view() const;
    BillReportFilter filter() const;

public slots:
    // 查询: the current view again, the caption as it is.
    void BtnSearchClick();
    // Another view: its layout, its caption and its rows.
    void RadioGroup1Click(int index);
    // The bill of the current detail line, through the Edit command of its kind.
    void EditBill();

protected:
    QSqlQuery query() override;
    std::optional<DataGrid::FooterTotals> totals() override;
    void rowAction() override { EditBill(); }

private:
    TdmRBill m_dm;
    TdmRBill::Kind m_kind;
    QButtonGroup* m_views = nullptr;
};
