/*
 * Builds the goods-count window for one of the modes TdmRBill knows. The mode fixed in the
 * constructor supplies the caption, the layout key (the mode string itself), the partner label and
 * the query's mode name. The filters are a date range, a partner combo filled from tCustom, an
 * operator and the goods code and name, and filter() reads them on each load.
 */
#include "reports/ui/TFrmRCustGoodCount.h"

#include "app/ListRoutines.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/Prompter.h"

namespace {
TdmRBill::GoodsCountMode modeOf(const QString& mode)
{
    // Unknown mode names fall back to RCustGoodCount. That second lookup is dereferenced without a
    // check, so the name must stay known.
    if (const std::optional<TdmRBill::GoodsCountMode> m = TdmRBill::goodsCountMode(mode))
        return *m;
    return *TdmRBill::goodsCountMode(QStringLiteral("RCustGoodCount"));
}
} // namespace

TFrmRCustGoodCount::TFrmRCustGoodCount(const Database& db, const QString& reportMode, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRCustGoodCount"), modeOf(reportMode).caption, modeOf(reportMode).mode,
            QStringLiteral("DBGrid1"), QStringLiteral("goodscode"), QString(), QSize(1080, 600) },
        parent)
    , m_dm(db)
    , m_mode(modeOf(reportMode))
{
    QStringList partners;
    try {
        // Partner names come from tCustom.custname. On a database error the message is shown, the
        // combo stays empty and the window still opens.
        partners = ComboItems(db, QStringLiteral("tCustom"), QStringLiteral("custname"));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartnerCombo("ComboCust", "actSelectCust", m_mode.partnerLabel, partners);
    f->addOperator();
    f->newLine();
    FilterBar::GoodsBoxes goods;
    goods.spec = nullptr;
    // filter() reads only the goods code and name from these boxes; it never reads a unit or a
    // depot.
    f->addGoodsBoxes(goods);
    f->addSearch("btnSearch");
    f->addStretch();

    setExportKind(ExportKind::General);
    // Title clicks do not reorder the rows.
    grid()->setSortOnTitleClick(false);
    listenTo({ CommandTarget::Bill });
    start();
}

BillReportFilter TFrmRCustGoodCount::filter() const
{
    BillReportFilter f;
    const FilterBar* b = filterBar();
    f.from = b->from();
    f.to = b->to();
    f.partner = b->text("ComboCust");
    f.goodsCode = b->text("EditGoodsCode");
    f.goodsName = b->text("EditGoodsName");
    f.user = b->text("ComboUser");
    return f;
}
