/*
 * Shows one goods' audited stock movements in the main grid, and its stock in each depot in a
 * second grid below it under a vertical splitter. The period, the depot and the chosen bill kind
 * make the filter that query() in the header passes along with the goods code. After each reload,
 * afterReload reads the depot grid again from the goods code alone. 显示单据 maps the current row's
 * bill type to an editor command name and runs that command.
 */
#include "reports/ui/TfrmRGoodsDetail.h"

#include "app/DbError.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

TfrmRGoodsDetail::TfrmRGoodsDetail(const Database& db, const QString& goodsCode, const QString& depot,
    const QDate& from, const QDate& to, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("frmRGoodsDetail"), QStringLiteral("库存明细表"), QStringLiteral("goodsdetail"),
            QStringLiteral("DBGridDetail"), QStringLiteral("billcode"), QString(), QSize(1080, 640) },
        parent)
    , m_dm(db)
    , m_code(goodsCode.trimmed())
{
    // The tool's own trigger does nothing. Its menu holds the kinds, and the instant popup mode
    // set below opens that menu on a single click.
    m_kindAction
        = addTool("actBillType", QStringLiteral("单据过滤"), QStringLiteral("滤"), AppIcons::Group::Report, [] {});
    auto* kinds = new QMenu(this);
    kinds->setObjectName(QStringLiteral("pmBillType"));
    for (const QString& k : billKinds())
        kinds->addAction(k, this, [this, k] { chooseBillKind(k); });
    m_kindAction->setMenu(kinds);
    // If the toolbar did not make a QToolButton for the action, the menu still works with the
    // default popup mode.
    if (auto* b = qobject_cast<QToolButton*>(toolBar()->widgetForAction(m_kindAction)))
        b->setPopupMode(QToolButton::InstantPopup);
    addTool("actShowBill", QStringLiteral("显示单据"), QStringLiteral("单"), AppIcons::Group::Report,
        [this] { ShowBillExecute(); });

    FilterBar* f = filters();
    f->addDateRange();
    QComboBox* depotBox = f->addDepot("cbDepot");
    f->addSearch("actShow");
    f->addStretch();
    // An empty depot leaves the box on its blank entry.
    depotBox->setCurrentText(depot.trimmed());
    const QDate today = QDate::currentDate();
    // An invalid from gives the period the first of January of this year to today. The to date is
    // used only when from is valid as well, so a valid to with an invalid from still ends today.
    f->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))
        ->setDate(from.isValid() ? from : QDate(today.year(), 1, 1));
    f->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))->setDate(from.isValid() && to.isValid() ? to : today);

    // The goods' stock in each depot under the movements.
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    setBody(split);
    split->addWidget(grid());
    m_depots = new DataGrid(split);
    m_depots->setObjectName(QStringLiteral("DBGridDepot"));
    m_depots->setSelectionBehavior(QAbstractItemView::SelectRows);
    split->addWidget(m_depots);
    split->setSizes({ 420, 160 });
    try {
        // A failure to load the depot grid's saved layout is reported, but the window still opens.
        ApplyGridLayout(m_depots, db, QStringLiteral("goodsdetaildepot"));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // After the depot grid's layout is changed from its menu, the grid is filled again through
    // afterReload.
    AttachGridLayoutMenu(m_depots, db, QStringLiteral("goodsdetaildepot"), [this] { afterReload(); });

    grid()->setSortOnTitleClick(false);
    m_depots->setSortOnTitleClick(false);
    setTargetTable(CommandTarget::Bill);
    setExportMessages(GridExport::NoDataMessages::Report);
    listenTo({ QStringLiteral("tBill"), QStringLiteral("tDepot") });
    start();
}

QStringList TfrmRGoodsDetail::billKinds()
{
    return { QStringLiteral("采购入库"), QStringLiteral("采购退货"), QStringLiteral("销售出库"),
        QStringLiteral("销售退货"), QStringLiteral("其他入库"), QStringLiteral("其他出库"), QStringLiteral("仓库调拨"),
        QStringLiteral("库存盘点"), QStringLiteral("生产加工"), QStringLiteral("生产拆卸"),
        QStringLiteral("全部单据") };
}

void TfrmRGoodsDetail::chooseBillKind(const QString& caption)
{
    // 全部单据 clears the stored kind, so the filter carries no bill type.
    m_billType = caption == QStringLiteral("全部单据") ? QString() : caption;
    m_kindAction->setText(caption);
    reload();
}

GoodsReportFilter TfrmRGoodsDetail::filter() const
{
    GoodsReportFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.depot = filterBar()->text("cbDepot");
    f.billType = m_billType;
    return f;
}

void TfrmRGoodsDetail::afterReload()
{
    // The guard covers any call made while the depot grid does not exist yet.
    if (!m_depots)
        return;
    try {
        m_depots->setQuery(m_dm.openDetailDepots(m_code));
        m_depots->fetchAll();
    } catch (const DbError& e) {
        // On a failed read the depot grid is emptied rather than left showing another read's rows.
        m_depots->closeData();
        Prompter::instance().error(this, e.message());
    }
}

void TfrmRGoodsDetail::ShowBillExecute()
{
    const int row = grid()->currentRow();
    if (row < 0)
        return;
    QString action;
    try {
        // The mapping can fail with a DbError, which is shown before giving up.
        action = m_dm.actionNameOf(grid()->value(row, QStringLiteral("billtype")).toString());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // A kind without an editor of its own opens nothing.
    if (action.isEmpty())
        return;
    // The command name is "Edit" followed by the mapped action name.
    runCommand(QStringLiteral("Edit") + action);
}
