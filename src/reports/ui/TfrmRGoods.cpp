/*
 * Builds the goods movement window, whose rows are filtered by a date range and by goods code and
 * name boxes. Enter in either box, or the search command, reloads the rows. The 查看明细 tool and a
 * row double click both open TfrmRGoodsDetail for the current goods over the same dates.
 */
#include "reports/ui/TfrmRGoods.h"

#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "reports/ui/TfrmRGoodsDetail.h"

#include <QLineEdit>

TfrmRGoods::TfrmRGoods(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("frmRGoods"), QStringLiteral("商品变动情况"), QStringLiteral("rgoods"),
            QStringLiteral("DBGridGoods"), QStringLiteral("goodscode"), QString(), QSize(1180, 600) },
        parent)
    , m_dm(db)
{
    addTool("actShowBill", QStringLiteral("查看明细"), QStringLiteral("明"), AppIcons::Group::Report,
        [this] { ShowBillExecute(); });
    FilterBar* f = filters();
    f->addDateRange();
    QLineEdit* code = f->addText("edtGoodsCode", QStringLiteral("货品编号"));
    QLineEdit* name = f->addText("edtGoodsName", QStringLiteral("货品名称"));
    f->addSearch();
    f->addStretch();
    // Enter in either box runs the query.
    connect(code, &QLineEdit::returnPressed, this, [this] { reload(); });
    connect(name, &QLineEdit::returnPressed, this, [this] { reload(); });
    grid()->setSortOnTitleClick(false);
    setExportMessages(GridExport::NoDataMessages::Report);
    listenTo({ QStringLiteral("tBill"), QStringLiteral("tDepot") });
    start();
}

GoodsReportFilter TfrmRGoods::filter() const
{
    GoodsReportFilter f;
    f.from = filterBar()->from();
    f.to = filterBar()->to();
    f.goodsCode = filterBar()->text("edtGoodsCode");
    f.goodsName = filterBar()->text("edtGoodsName");
    return f;
}

void TfrmRGoods::ShowBillExecute()
{
    // An empty or blank key, as with no current row, opens nothing.
    const QString code = currentKey().toString().trimmed();
    if (code.isEmpty())
        return;
    // The detail gets no depot, so its depot box starts blank. It opens on this window's dates
    // instead of its own default of the first of January to today.
    showDialog(new TfrmRGoodsDetail(db(), code, QString(), filterBar()->from(), filterBar()->to(), this));
}
