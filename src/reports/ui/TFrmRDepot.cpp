/*
 * Builds the stock window. It holds a filter bar of goods, depot and category, shortcuts for
 * stock-count and transfer bills, and a cost-adjustment tool. filter() reads the bar on each load.
 * ChangePriceExecute and DetailExecute both use the current row's goods code together with the
 * depot box. The first requires a depot to be chosen; the second passes the depot text even when
 * it is empty.
 */
#include "reports/ui/TFrmRDepot.h"

#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "bills/ui/TfrmChangeDepotPrice.h"
#include "reports/ui/TfrmRGoodsDetail.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>

TFrmRDepot::TFrmRDepot(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRDepot"), QStringLiteral("库存情况"), QStringLiteral("depotnumber"),
            QStringLiteral("DBGridDepot"), QStringLiteral("goodscode"), QString(), QSize(1080, 600) },
        parent)
    , m_dm(db)
{
    addCommand("AddPandian", QStringLiteral("新增库存盘点单"), QStringLiteral("盘"), AppIcons::Group::Warehouse);
    addCommand("AddDiaobo", QStringLiteral("新增仓库调拨单"), QStringLiteral("调"), AppIcons::Group::Warehouse);
    addSeparator();
    // The price tool is a local action that calls ChangePriceExecute, unlike the command shortcuts
    // above it.
    QAction* price = addTool("actChangePrice", QStringLiteral("调整成本价"), QStringLiteral("价"),
        AppIcons::Group::Warehouse, [this] { ChangePriceExecute(); });
    // Open to the operators who may adjust stock costs, as the main window's command is.
    if (QAction* main = FindAction(QStringLiteral("ChangeDepotPrice"))) {
        // If the main window has no action of that name, the tool stays enabled.
        price->setEnabled(main->isEnabled());
        connect(main, &QAction::enabledChanged, price, &QAction::setEnabled);
    }
    FilterBar* f = filters();
    f->addGoods();
    f->addDepot();
    f->newLine();
    f->addCategory();
    // The search button here is named actCount.
    f->addSearch("actCount");
    f->addStretch();
    setExportMessages(GridExport::NoDataMessages::Report);
    start();
}

DepotFilter TFrmRDepot::filter() const
{
    DepotFilter f;
    f.goodsCode = filterBar()->text("EditGoodsCode");
    f.goodsName = filterBar()->text("EditGoodsName");
    f.model = filterBar()->text("EditStandard");
    f.typeCode = filterBar()->text("EditTypeCode");
    f.depot = filterBar()->text("ComboDepot");
    return f;
}

void TFrmRDepot::ChangePriceExecute()
{
    auto* depot = filterBar()->findChild<QComboBox*>(QStringLiteral("ComboDepot"));
    // The depot is checked before the goods. With no depot, the operator is warned and focus moves
    // to the combo if it is found, even when no row is current.
    if (filterBar()->text("ComboDepot").isEmpty()) {
        Prompter::instance().warn(this, QStringLiteral("请选择仓库！"), QCoreApplication::applicationName());
        if (depot)
            depot->setFocus();
        return;
    }
    // currentKey is the goodscode column named in the setup. A blank code does nothing.
    const QString code = currentKey().toString().trimmed();
    if (code.isEmpty())
        return;
    // The adjustment starts with the depot chosen here and the current goods; saved, the list shows
    // the new costs.
    Guarded(this, [&] {
        // The editor gets an empty first text, the chosen depot and the goods code. openEditor is
        // given the editor's saved signal.
        openEditor(new TfrmChangeDepotPrice(db(), QString(), filterBar()->text("ComboDepot"), code, this),
            &TfrmChangeDepotPrice::saved);
    });
}

void TFrmRDepot::DetailExecute()
{
    const QString code = currentKey().toString().trimmed();
    if (code.isEmpty())
        return;
    // Null QDates are passed for the period, and an empty depot text is passed as it is.
    showDialog(new TfrmRGoodsDetail(db(), code, filterBar()->text("ComboDepot"), QDate(), QDate(), this));
}
