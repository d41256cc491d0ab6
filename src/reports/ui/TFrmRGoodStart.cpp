/*
 * Builds the opening-stock report window. It has a goods, depot and category filter bar, whose
 * texts filter() copies into a GoodsReportFilter on each load. The rows are keyed by their id
 * column.
 */
#include "reports/ui/TFrmRGoodStart.h"

#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"

TFrmRGoodStart::TFrmRGoodStart(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRGoodStart"), QStringLiteral("货品期初报表"), QStringLiteral("RGoodStart"),
            QStringLiteral("DBGridStart"), QStringLiteral("id"), QString(), QSize(1000, 560) },
        parent)
    , m_dm(db)
{
    FilterBar* f = filters();
    f->addGoods();
    f->addDepot();
    f->newLine();
    f->addCategory();
    // The search button is named actCount, as in the stock window.
    f->addSearch("actCount");
    f->addStretch();
    // The rows keep the order of the import; the title markers only mark.
    grid()->setSortOnTitleClick(false);
    setExportMessages(GridExport::NoDataMessages::Report);
    start();
}

GoodsReportFilter TFrmRGoodStart::filter() const
{
    GoodsReportFilter f;
    f.goodsCode = filterBar()->text("EditGoodsCode");
    f.goodsName = filterBar()->text("EditGoodsName");
    f.model = filterBar()->text("EditStandard");
    f.depot = filterBar()->text("ComboDepot");
    // The category is taken straight from the code box EditTypeCode, with no check of the name
    // box.
    f.typeCode = filterBar()->text("EditTypeCode");
    return f;
}
