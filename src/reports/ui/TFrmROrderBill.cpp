/*
 * Builds the order report window for purchase or sales orders. The kind fixed in the constructor
 * picks the caption and the follow-up bill shortcut. It is passed to every query together with
 * state() and filter(). The filter bar holds dates, partner, depot, operator, goods, bill code and
 * a three-way state group.
 */
#include "reports/ui/TFrmROrderBill.h"

#include "app/ListRoutines.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/Prompter.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {
QString kindOf(const QString& kind)
{
    // Only the exact text 销售订单 keeps the sales kind. Anything else, for example "销售", becomes
    // 采购订单.
    return kind == QStringLiteral("销售订单") ? kind : QStringLiteral("采购订单");
}
} // namespace

TFrmROrderBill::TFrmROrderBill(const Database& db, const QString& reportKind, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmROrderBill"), kindOf(reportKind) + QStringLiteral("报表"), QStringLiteral("rorderbill"),
            QStringLiteral("DBGrid1"), QStringLiteral("billcode"), QStringLiteral("共有%1条记录"), QSize(1180, 640) },
        parent)
    , m_dm(db)
    , m_kind(kindOf(reportKind))
{
    // A purchase order is followed by a stock-in bill, and a sales order by a sale-out bill.
    if (m_kind == QStringLiteral("采购订单"))
        addCommand("AddStockBill", QStringLiteral("新增采购入库单"), QStringLiteral("入"), AppIcons::Group::Purchase);
    else
        addCommand("AddSaleBill", QStringLiteral("新增销售出库单"), QStringLiteral("出"), AppIcons::Group::Sale);

    QStringList partners;
    try {
        // A failed partner read is reported, and the combo is left empty.
        partners = ComboItems(db, QStringLiteral("tCustom"), QStringLiteral("custname"));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartnerCombo("ComboCust", "SelectCust", QStringLiteral("往来单位"), partners);
    f->addDepot();
    f->addOperator();
    f->newLine();
    f->addGoodsBoxes({});
    f->addText("EditBillCode", QStringLiteral("单据号码"));
    f->addSearch();
    f->addStretch();
    m_state = f->addChoiceGroup("RadioGroupState", QString(),
        { { "RadioAll", QStringLiteral("全部") }, { "RadioDone", QStringLiteral("已完成") },
            { "RadioOpen", QStringLiteral("未完成") } });
    // A state button reruns the query at once.
    connect(m_state, &QButtonGroup::buttonClicked, this, [this] { reload(); });

    // Title clicks mark the columns; the rows keep the query's order.
    grid()->setSortOnTitleClick(false);
    listenTo({ CommandTarget::Bill });
    start();
}

TdmRBill::OrderState TFrmROrderBill::state() const
{
    // The state is read from the checked button's object name. Renaming RadioDone or RadioOpen
    // would therefore turn that choice into All. With no group, or no button checked, the result
    // is All.
    const QAbstractButton* b = m_state ? m_state->checkedButton() : nullptr;
    if (b && b->objectName() == QLatin1String("RadioDone"))
        return TdmRBill::OrderState::Done;
    if (b && b->objectName() == QLatin1String("RadioOpen"))
        return TdmRBill::OrderState::Open;
    return TdmRBill::OrderState::All;
}

BillReportFilter TFrmROrderBill::filter() const
{
    BillReportFilter f;
    const FilterBar* b = filterBar();
    f.from = b->from();
    f.to = b->to();
    f.partner = b->text("ComboCust");
    f.goodsCode = b->text("EditGoodsCode");
    f.goodsName = b->text("EditGoodsName");
    f.goodsUnit = b->text("EditGoodsUnit");
    f.depot = b->text("ComboDepot");
    f.user = b->text("ComboUser");
    // Unlike the bill window's filter, this one also sets billCode, taken from EditBillCode.
    f.billCode = b->text("EditBillCode");
    return f;
}
