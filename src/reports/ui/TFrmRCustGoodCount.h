#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRBill.h"

// "客户商品汇总", "供应商商品汇总", "经办人采购汇总", "经办人销售汇总": the goods each partner or
// operator bought or sold in a period, returns apart, over audited bills only.
class TFrmRCustGoodCount : public GridWindow {
    Q_OBJECT

public:
    TFrmRCustGoodCount(const Database& db, const QString& reportMode, QWidget* parent = nullptr);

    QString reportMode() const { return m_mode.mode; }
    BillReportFilter filter() const;

protected:
    QSqlQuery query() override { return m_dm.openGoodsCount(m_mode.mode, filter()); }

private:
    TdmRBill m_dm;
    TdmRBill::GoodsCountMode m_mode;
};
