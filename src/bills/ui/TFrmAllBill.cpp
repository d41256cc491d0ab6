/*
 * Browses saved bills of every kind in a master-detail window. filter() turns the filter bar into
 * a TdmBillBrowse::Filter; query() and count() feed the bills grid from it, and lineQuery feeds
 * the lines grid for the current row. Edit and delete do not touch the data here. runKindAction
 * looks up the bill kind's action suffix, sets the bill code as the Bill command target, runs the
 * kind's main-window command, and then reloads with that code.
 */
#include "bills/ui/TFrmAllBill.h"

#include "app/DbError.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Prompter.h"
#include "bills/ui/BillStateDelegate.h"

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

TFrmAllBill::TFrmAllBill(const Database& db, QWidget* parent)
    : MasterDetailWindow(db,
        { QStringLiteral("FrmAllBill"), QStringLiteral("单据查询"), QStringLiteral("billtop"),
            QStringLiteral("DBGridEh1"), QStringLiteral("billcode"), QStringLiteral("当前共有%1条单据记录"),
            QSize(1080, 660), QStringLiteral("StatusLabel") },
        QStringLiteral("DBGridEh2"), QStringLiteral("bill"), parent)
    , m_dm(db)
{
    FilterBar* f = filters();
    f->addDateRange();
    f->addPartner();
    f->addDepot();
    f->newLine();
    f->addLookup("ComboBillType", QStringLiteral("单据类型"), QStringLiteral("tBillType"), QStringLiteral("name"));
    f->addText("EditBillCode", QStringLiteral("单    号"));
    f->addOperator();
    QButtonGroup* state = f->addChoiceGroup("RadioGroup1", QStringLiteral("审核状态"),
        { { "RadioAll", QStringLiteral("全部") }, { "RadioChecked", QStringLiteral("已审核") },
            { "RadioUnchecked", QStringLiteral("未审核") } });
    // Clicking any audit-state choice reruns the search at once.
    connect(state, &QButtonGroup::buttonClicked, this, [this] { BtnSearchClick(); });
    f->addSearch("BtnSearch", QStringLiteral("查询(&S)"), true);
    connect(f->addButton("BtnEdit", QStringLiteral("修改(&E)"), true), &QPushButton::clicked, this,
        &TFrmAllBill::BtnEditClick);
    connect(f->addButton("BtnDel", QStringLiteral("删除(&D)"), true), &QPushButton::clicked, this,
        &TFrmAllBill::BtnDelClick);

    m_colours = new BillStateDelegate(grid(), QColor(70, 50, 214), QColor(247, 19, 27));
    grid()->setItemDelegate(m_colours);
    listenTo({ CommandTarget::Bill });
    // query() and count() read the filter bar, so start() comes only after every filter has been
    // added.
    start();
}

TdmBillBrowse::Filter TFrmAllBill::filter() const
{
    TdmBillBrowse::Filter f;
    FilterBar* bar = filterBar();
    f.from = bar->from();
    f.to = bar->to();
    f.depot = bar->text("ComboDepot");
    f.partner = bar->text("EditCust");
    f.kindName = bar->text("ComboBillType");
    f.billcode = bar->text("EditBillCode");
    f.user = bar->text("ComboUser");
    // RadioChecked gives Audited and RadioUnchecked gives Unaudited; RadioAll, or no choice at
    // all, gives All.
    f.audit = bar->findChild<QRadioButton*>(QStringLiteral("RadioChecked"))->isChecked() ? TdmBillBrowse::Audit::Audited
        : bar->findChild<QRadioButton*>(QStringLiteral("RadioUnchecked"))->isChecked() ? TdmBillBrowse::Audit::Unaudited
                                                                                       : TdmBillBrowse::Audit::All;
    return f;
}

QSqlQuery TFrmAllBill::lineQuery(int row)
{
    // With no current row an empty bill code is passed.
    return m_dm.OpenLines(row < 0 ? QString() : grid()->value(row, QStringLiteral("billcode")).toString());
}

void TFrmAllBill::BtnSearchClick()
{
    reload();
}

void TFrmAllBill::runKindAction(const QString& prefix)
{
    const int row = grid()->currentRow();
    // Stays empty when there is no current row, which leads to the warning below.
    std::optional<QString> suffix;
    QString code;
    if (row >= 0) {
        code = grid()->value(row, QStringLiteral("billcode")).toString().trimmed();
        try {
            suffix = m_dm.ActionNameOf(grid()->value(row, QStringLiteral("billtype")).toString());
        } catch (const DbError& e) {
            Prompter::instance().error(this, e.message());
            return;
        }
    }
    // The command name is the prefix plus the kind's suffix: "Del" with suffix S gives "DelS". A
    // missing or empty suffix gives no name.
    const QString name = suffix && !suffix->isEmpty() ? prefix + *suffix : QString();
    // The name must exist as a main-window action or as a registered command. Otherwise the same
    // "没有单据！" warning is shown as when no bill is selected.
    if (code.isEmpty() || name.isEmpty() || (!FindAction(name) && !CommandRegistry::has(name))) {
        Prompter::instance().warn(this, QStringLiteral("没有单据！"));
        return;
    }
    CommandTarget::set(CommandTarget::Bill, code);
    // RunCommand may close this window while it runs. The QPointer becomes null then, and the
    // reload is skipped.
    QPointer<TFrmAllBill> self(this);
    RunCommand(name, this);
    // The bill may have been changed or deleted meanwhile.
    if (self)
        self->reload(code);
}

void TFrmAllBill::BtnEditClick()
{
    runKindAction(QStringLiteral("Edit"));
}

void TFrmAllBill::BtnDelClick()
{
    runKindAction(QStringLiteral("Del"));
}
