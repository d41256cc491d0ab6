/*
 * Builds the bill report window for one report word. The constructor resolves the kind, adds the
 * kind's shortcut commands, fills the filter bar using the partner box the database names, and
 * adds a row of view radio buttons. Each search or view change goes through reload, which calls
 * query() with the checked view and the filter read back from the bar. The checked button's id is
 * the one piece of state that view(), the layout key, the caption, totals() and EditBill all read.
 */
#include "reports/ui/TFrmRBill.h"

#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {
// An unknown word gets the settings of the 采购 kind. The second lookup is dereferenced without a
// check, so 采购 has to stay a word that TdmRBill::kindOf knows.
TdmRBill::Kind kindOf(const QString& word)
{
    if (const std::optional<TdmRBill::Kind> k = TdmRBill::kindOf(word))
        return *k;
    return *TdmRBill::kindOf(QStringLiteral("采购"));
}

// "供 应 商:" → "供 应 商": the filter captions carry no colon.
QString labelText(const QString& label)
{
    QString t = label.trimmed();
    // Strips any number of trailing ASCII or full-width colons, so "单位：:" becomes "单位". A label
    // made only of colons or blanks ends up empty and falls back to 往来单位.
    while (t.endsWith(u':') || t.endsWith(u'：'))
        t.chop(1);
    return t.isEmpty() ? QStringLiteral("往来单位") : t;
}
} // namespace

// kindOf runs three times, because the base setup (caption and layout key) is built before m_kind
// exists and cannot read it.
TFrmRBill::TFrmRBill(const Database& db, const QString& reportKind, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmRBill"), kindOf(reportKind).word + QStringLiteral("单据查询"),
            TdmRBill::layoutKey(kindOf(reportKind).word, TdmRBill::View::Detail), QStringLiteral("DBGrid1"),
            QStringLiteral("billcode"), QStringLiteral("共有%1条记录"), QSize(1180, 640) },
        parent)
    , m_dm(db)
    , m_kind(kindOf(reportKind))
{
    // Each shortcut borrows the text of the main window's action of the same name, if there is
    // one. The glyph is the fifth character of that text: "新增采购入库单" gives "入", and a text shorter
    // than five characters gives an empty glyph.
    for (const QString& command : std::as_const(m_kind.shortcuts)) {
        const QAction* main = FindAction(command);
        const QString text = main ? main->text() : command;
        addCommand(command.toLatin1().constData(), text, text.mid(4, 1), AppIcons::Group::Report);
    }

    TdmRBill::PartnerBox partners;
    // A failed lookup is reported, and construction goes on with a default-constructed PartnerBox.
    try {
        partners = m_dm.partnerBox(m_kind.word);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // Only the picker name SelectDepart switches the combo to departments. Any other picker name
    // gets the partner picker and no department tag.
    const bool departments = partners.picker == QLatin1String("SelectDepart");
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartnerCombo("ComboCust", departments ? "SelectDepart" : "SelectCust", labelText(partners.label),
        partners.names, departments ? QStringLiteral("department") : QString());
    f->addDepot();
    f->addOperator();
    f->newLine();
    f->addGoodsBoxes({});
    f->addSearch();
    f->addStretch();

    // The view selector: four choices in four columns.
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 2);
    m_views = new QButtonGroup(box);
    // Button ids are the views' positions in the kind's list. view() maps them back: 1 by partner,
    // 2 by goods, 3 by operator, anything else the detail.
    for (int i = 0; i < m_kind.views.size(); ++i) {
        auto* r = new QRadioButton(m_kind.views.at(i), box);
        r->setObjectName(QStringLiteral("RadioView%1").arg(i));
        row->addWidget(r);
        m_views->addButton(r, i);
    }
    // The first button starts checked, so view() reports the detail view. That matches the detail
    // layout key given to the base.
    m_views->button(0)->setChecked(true);
    f->newLine();
    f->addWidget(box, QString(), 8);
    connect(m_views, &QButtonGroup::idClicked, this, &TFrmRBill::RadioGroup1Click);

    setExportKind(ExportKind::General);
    listenTo({ CommandTarget::Bill });
    start();
    setWindowTitle(m_kind.word + QStringLiteral("单据明细"));
}

TdmRBill::View TFrmRBill::view() const
{
    // The detail view is returned when the buttons do not exist yet (m_views is null) or when none
    // is checked (checkedId gives -1).
    switch (m_views ? m_views->checkedId() : 0) {
    case 1:
        return TdmRBill::View::ByPartner;
    case 2:
        return TdmRBill::View::ByGoods;
    case 3:
        return TdmRBill::View::ByUser;
    default:
        return TdmRBill::View::Detail;
    }
}

BillReportFilter TFrmRBill::filter() const
{
    // The boxes are read again on every call, and each text is taken as the bar returns it, with
    // no trimming here.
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
    return f;
}

QSqlQuery TFrmRBill::query()
{
    return m_dm.open(m_kind.word, view(), filter());
}

std::optional<DataGrid::FooterTotals> TFrmRBill::totals()
{
    // The detail view can hold every line of years; the summaries are one row a member.
    if (view() != TdmRBill::View::Detail)
        return std::nullopt;
    // The count and the sums of t_number and t_money come from one query over the same filter. The
    // footer therefore does not depend on how many lines the grid has read.
    const TdmRBill::DetailTotals t = m_dm.detailTotals(m_kind.word, filter());
    DataGrid::FooterTotals out;
    out.count = t.count;
    out.sums.insert(QStringLiteral("t_number"), t.number);
    out.sums.insert(QStringLiteral("t_money"), t.money);
    return out;
}

void TFrmRBill::BtnSearchClick()
{
    reload();
}

void TFrmRBill::RadioGroup1Click(int index)
{
    // The slot can also be called directly with an index, so the matching button is checked first
    // and view() then sees the new choice. An index with no button leaves the current choice as it
    // was.
    if (QAbstractButton* b = m_views->button(index); b && !b->isChecked())
        b->setChecked(true);
    // The layout key is set before reload, so the rows land in the columns of the new view.
    setLayoutKey(TdmRBill::layoutKey(m_kind.word, view()));
    setWindowTitle(
        m_kind.word + (view() == TdmRBill::View::Detail ? QStringLiteral("单据明细") : QStringLiteral("单据汇总")));
    reload();
}

void TFrmRBill::EditBill()
{
    const int row = grid()->currentRow();
    // Summary rows are not bills, and with no current row there is nothing to open.
    if (view() != TdmRBill::View::Detail || row < 0)
        return;
    const QString code = grid()->value(row, QStringLiteral("billcode")).toString().trimmed();
    QString action;
    try {
        // The row's bill type is mapped to an action name. An action name X leads to the command
        // EditX, and a type with no name ends quietly at the check below.
        action = m_dm.actionNameOf(grid()->value(row, QStringLiteral("billtype")).toString().trimmed());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    if (code.isEmpty() || action.isEmpty())
        return;
    // The bill code is placed on the Bill target before the Edit command runs. This window also
    // listens to that same target.
    CommandTarget::set(CommandTarget::Bill, code);
    RunCommand(QStringLiteral("Edit") + action, this);
}
