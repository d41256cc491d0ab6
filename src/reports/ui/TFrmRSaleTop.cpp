/*
 * Builds the sales ranking window on GridWindow, naming its window, stored layout and key column,
 * then adds the sale and sale-return bill commands and the goods-and-period filter boxes before
 * starting. The rows come from query() in the header, which passes the filter read here.
 */
#include "reports/ui/TFrmRSaleTop.h"

#include "app/ui/FilterBar.h"
#include "reports/ui/GoodsPeriodFilters.h"

TFrmRSaleTop::TFrmRSaleTop(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRSaleTop"), QStringLiteral("销售排行"), QStringLiteral("saletop"),
            QStringLiteral("DBGridSaleTop"), QStringLiteral("goodscode"), QString(), QSize(1000, 600) },
        parent)
    , m_dm(db)
{
    addCommand("AddSaleBill", QStringLiteral("新增销售出库单"), QStringLiteral("销"), AppIcons::Group::Sale);
    addCommand("AddSaleBack", QStringLiteral("新增销售退货单"), QStringLiteral("退"), AppIcons::Group::Sale);
    AddGoodsPeriodFilters(filters());
    setExportMessages(GridExport::NoDataMessages::Report);
    start();
}

GoodsReportFilter TFrmRSaleTop::filter() const
{
    // GoodsPeriodFilter reads the boxes that AddGoodsPeriodFilters put on the bar, so the two must
    // be changed together.
    return GoodsPeriodFilter(filterBar());
}
