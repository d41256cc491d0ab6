/*
 * Builds the purchase-sale-stock window, with shortcuts for a purchase bill and a sale bill plus
 * the shared goods-period filters.
 */
#include "reports/ui/TFrmRJXC.h"

#include "app/ui/FilterBar.h"
#include "reports/ui/GoodsPeriodFilters.h"

TFrmRJXC::TFrmRJXC(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRJXC"), QStringLiteral("进销存报表"), QStringLiteral("jxc"), QStringLiteral("DBGridJXC"),
            QStringLiteral("goodscode"), QString(), QSize(1000, 600) },
        parent)
    , m_dm(db)
{
    addCommand("AddStockBill", QStringLiteral("新增采购入库单"), QStringLiteral("购"), AppIcons::Group::Purchase);
    addCommand("AddSaleBill", QStringLiteral("新增销售出库单"), QStringLiteral("销"), AppIcons::Group::Sale);
    // The bar is built by the same helper family that filter() reads it with, so the box names on
    // both sides stay in step.
    AddGoodsPeriodFilters(filters());
    setExportMessages(GridExport::NoDataMessages::Report);
    start();
}

GoodsReportFilter TFrmRJXC::filter() const
{
    // Each load reads the bar again through GoodsPeriodFilter.
    return GoodsPeriodFilter(filterBar());
}
