/*
 * Sets up the stock warning window: goods, depot and search filters on the bar, two warehouse bill
 * commands, and a filter read back from those boxes. Both the row query and the row count in the
 * header use that filter.
 */
#include "reports/ui/TFrmRWarn.h"

#include "app/ui/FilterBar.h"

TFrmRWarn::TFrmRWarn(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRWarn"), QStringLiteral("库存报警"), QStringLiteral("depotwarn"),
            QStringLiteral("DBGridWarn"), QStringLiteral("goodscode"),
            QStringLiteral("有%1种货品超过库存上限或低于库存下限"), QSize(960, 560) },
        parent)
    , m_dm(db)
{
    addCommand("AddInBill", QStringLiteral("新增其他入库单"), QStringLiteral("入"), AppIcons::Group::Warehouse);
    addCommand("AddOutBill", QStringLiteral("新增其他出库单"), QStringLiteral("出"), AppIcons::Group::Warehouse);
    FilterBar* f = filters();
    f->addGoods();
    f->addDepot();
    f->addSearch();
    f->addStretch();
    setExportMessages(GridExport::NoDataMessages::Report);
    // Stock changes when bills are audited.
    listenTo({ QStringLiteral("tBill"), QStringLiteral("tDepot") });
    start();
}

DepotFilter TFrmRWarn::filter() const
{
    // The object names read here must match the ones addGoods and addDepot give their boxes.
    DepotFilter f;
    f.goodsCode = filterBar()->text("EditGoodsCode");
    f.goodsName = filterBar()->text("EditGoodsName");
    f.model = filterBar()->text("EditStandard");
    f.depot = filterBar()->text("ComboDepot");
    return f;
}
