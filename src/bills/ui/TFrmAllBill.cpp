#include "bills/ui/TFrmAllBill.h"

#include "app/ui/GridLayoutMenu.h"
#include "app/DbError.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FillCombo.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/BillStateDelegate.h"
#include "bills/ui/CurrentBill.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kHeaders = QStringLiteral("billtop");
const QString kLines = QStringLiteral("bill");

QDateEdit* dateBox(QWidget* parent, const QString& name, const QDate& day)
{
    auto* d = new QDateEdit(day, parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QComboBox* comboBox(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setMinimumWidth(110);
    return c;
}
} // namespace

TFrmAllBill::TFrmAllBill(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmAllBill"));
    setWindowTitle(QStringLiteral("单据查询"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1080, 660);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 0);
    auto* panel = new QHBoxLayout;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    auto label = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label(QStringLiteral("查询日期")), 0, 0);
    auto* dates = new QHBoxLayout;
    DateTimePicker1 = dateBox(this, QStringLiteral("DateTimePicker1"), QDate::currentDate().addDays(-30));
    DateTimePicker2 = dateBox(this, QStringLiteral("DateTimePicker2"), QDate::currentDate());
    BtnDate = new QToolButton(this);
    BtnDate->setObjectName(QStringLiteral("BtnDate"));
    BtnDate->setText(QStringLiteral("…"));
    BtnDate->setToolTip(QStringLiteral("Month View"));
    DateRangeMenu::attach(BtnDate, DateTimePicker1, DateTimePicker2);
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(DateTimePicker2);
    dates->addWidget(BtnDate);
    grid->addLayout(dates, 0, 1);
    grid->addWidget(label(QStringLiteral("往来单位")), 0, 2);
    auto* cust = new QHBoxLayout;
    EditCust = new QLineEdit(this);
    EditCust->setObjectName(QStringLiteral("EditCust"));
    BtnCust = new QToolButton(this);
    BtnCust->setObjectName(QStringLiteral("BtnCust"));
    BtnCust->setText(QStringLiteral("…"));
    cust->addWidget(EditCust, 1);
    cust->addWidget(BtnCust);
    grid->addLayout(cust, 0, 3);
    grid->addWidget(label(QStringLiteral("仓    库")), 0, 4);
    ComboDepot = comboBox(this, QStringLiteral("ComboDepot"));
    grid->addWidget(ComboDepot, 0, 5);
    grid->addWidget(label(QStringLiteral("单据类型")), 1, 0);
    ComboBillType = comboBox(this, QStringLiteral("ComboBillType"));
    grid->addWidget(ComboBillType, 1, 1);
    grid->addWidget(label(QStringLiteral("单    号")), 1, 2);
    EditBillCode = new QLineEdit(this);
    EditBillCode->setObjectName(QStringLiteral("EditBillCode"));
    grid->addWidget(EditBillCode, 1, 3);
    grid->addWidget(label(QStringLiteral("经 办 人")), 1, 4);
    ComboUser = comboBox(this, QStringLiteral("ComboUser"));
    grid->addWidget(ComboUser, 1, 5);
    grid->setColumnStretch(3, 1);
    panel->addLayout(grid, 1);

    auto* state = new QGroupBox(QStringLiteral("审核状态"), this);
    state->setObjectName(QStringLiteral("RadioGroup1"));
    auto* stateRow = new QVBoxLayout(state);
    stateRow->setContentsMargins(8, 2, 8, 2);
    stateRow->setSpacing(0);
    RadioAll = new QRadioButton(QStringLiteral("全部"), state);
    RadioAll->setObjectName(QStringLiteral("RadioAll"));
    RadioChecked = new QRadioButton(QStringLiteral("已审核"), state);
    RadioChecked->setObjectName(QStringLiteral("RadioChecked"));
    RadioUnchecked = new QRadioButton(QStringLiteral("未审核"), state);
    RadioUnchecked->setObjectName(QStringLiteral("RadioUnchecked"));
    RadioAll->setChecked(true);
    auto* group = new QButtonGroup(this);
    for (QRadioButton* r : { RadioAll, RadioChecked, RadioUnchecked }) {
        stateRow->addWidget(r);
        group->addButton(r);
    }
    panel->addWidget(state);

    auto* buttons = new QVBoxLayout;
    BtnSearch = new QPushButton(QStringLiteral("查询(&S)"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnEdit = new QPushButton(QStringLiteral("修改(&E)"), this);
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    BtnDel = new QPushButton(QStringLiteral("删除(&D)"), this);
    BtnDel->setObjectName(QStringLiteral("BtnDel"));
    for (QPushButton* b : { BtnSearch, BtnEdit, BtnDel }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    panel->addLayout(buttons);
    top->addLayout(panel);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh2 = new DataGrid(split);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    for (DataGrid* g : { DBGridEh1, DBGridEh2 })
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    m_colours = new BillStateDelegate(DBGridEh1, QColor(70, 50, 214), QColor(247, 19, 27));
    DBGridEh1->setItemDelegate(m_colours);
    split->addWidget(DBGridEh1);
    split->addWidget(DBGridEh2);
    split->setSizes({ 330, 250 });
    top->addWidget(split, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusLabel = new QLabel(status);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    status->addWidget(StatusLabel);
    top->addWidget(status);

    try {
        FillCombo(ComboDepot, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
        FillCombo(ComboUser, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
        FillCombo(ComboBillType, m_db, QStringLiteral("tBillType"), QStringLiteral("name"));
        for (QComboBox* c : { ComboDepot, ComboUser, ComboBillType }) {
            if (c->count() == 0 || !c->itemText(0).isEmpty())
                c->insertItem(0, QString()); // no filter
            c->setCurrentIndex(0);
        }
        ApplyGridLayout(DBGridEh1, m_db, kHeaders);
        ApplyGridLayout(DBGridEh2, m_db, kLines);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }

    connect(BtnSearch, &QPushButton::clicked, this, &TFrmAllBill::BtnSearchClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmAllBill::BtnEditClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFrmAllBill::BtnDelClick);
    connect(group, &QButtonGroup::buttonClicked, this, [this] { BtnSearchClick(); });
    connect(BtnCust, &QToolButton::clicked, this, [this] {
        if (!Pickers::PartnerPicker)
            return;
        QPointer<QLineEdit> box(EditCust);
        Pickers::PartnerPicker(this, QStringLiteral("FrmAllBill"), [box](const QString& name) {
            if (box)
                box->setText(name);
        });
    });
    connect(DBGridEh1, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { BtnEditClick(); });
    AttachGridLayoutMenu(DBGridEh1, m_db, kHeaders);
    AttachGridLayoutMenu(DBGridEh2, m_db, kLines);

    BtnSearchClick();
}

TdmBillBrowse::Filter TFrmAllBill::filter() const
{
    TdmBillBrowse::Filter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.depot = ComboDepot->currentText().trimmed();
    f.partner = EditCust->text().trimmed();
    f.kindName = ComboBillType->currentText().trimmed();
    f.billcode = EditBillCode->text().trimmed();
    f.user = ComboUser->currentText().trimmed();
    f.audit = RadioChecked->isChecked() ? TdmBillBrowse::Audit::Audited
        : RadioUnchecked->isChecked()   ? TdmBillBrowse::Audit::Unaudited
                                        : TdmBillBrowse::Audit::All;
    return f;
}

void TFrmAllBill::BtnSearchClick()
{
    search(QString());
}

void TFrmAllBill::search(const QString& keep)
{
    const TdmBillBrowse::Filter f = filter();
    try {
        DBGridEh1->setQuery(m_dm.OpenBills(f));
        m_count = m_dm.CountBills(f);
    } catch (const DbError& e) {
        DBGridEh1->closeData();
        m_count = 0;
        Prompter::instance().error(this, e.message());
    }
    StatusLabel->setText(QStringLiteral("当前共有%1条单据记录").arg(m_count));
    int current = DBGridEh1->rowCount() > 0 ? 0 : -1;
    for (int r = 0; !keep.isEmpty() && r < DBGridEh1->rowCount(); ++r)
        if (DBGridEh1->value(r, QStringLiteral("billcode")).toString().trimmed() == keep)
            current = r;
    if (current >= 0)
        DBGridEh1->setCurrentRow(current);
    showLines();
}

void TFrmAllBill::showLines()
{
    const int row = DBGridEh1->currentRow();
    try {
        // Reading the lines again also brings their footer sums up to date.
        DBGridEh2->setQuery(m_dm.OpenLines(row < 0 ? QString() : DBGridEh1->value(row, "billcode").toString()));
        DBGridEh2->fetchAll();
    } catch (const DbError& e) {
        DBGridEh2->closeData();
        Prompter::instance().error(this, e.message());
    }
}

void TFrmAllBill::runKindAction(const QString& prefix)
{
    const int row = DBGridEh1->currentRow();
    std::optional<QString> suffix;
    QString code;
    if (row >= 0) {
        code = DBGridEh1->value(row, QStringLiteral("billcode")).toString().trimmed();
        try {
            suffix = m_dm.ActionNameOf(DBGridEh1->value(row, QStringLiteral("billtype")).toString());
        } catch (const DbError& e) {
            Prompter::instance().error(this, e.message());
            return;
        }
    }
    const QString name = suffix && !suffix->isEmpty() ? prefix + *suffix : QString();
    QAction* action = name.isEmpty() ? nullptr : FindAction(name);
    // Without a main window (tests, a window opened alone) the command's handler runs directly.
    if (code.isEmpty() || name.isEmpty() || (!action && !CommandRegistry::has(name))) {
        Prompter::instance().warn(this, QStringLiteral("没有单据！"));
        return;
    }
    CurrentBill::set(code);
    QPointer<TFrmAllBill> self(this);
    if (action) {
        if (!action->isEnabled())
            return; // the user holds no right to it
        action->trigger();
    } else {
        CommandRegistry::run(name, this);
    }
    // The bill may have been changed or deleted meanwhile.
    if (self)
        self->search(code);
}

void TFrmAllBill::BtnEditClick()
{
    runKindAction(QStringLiteral("Edit"));
}

void TFrmAllBill::BtnDelClick()
{
    runKindAction(QStringLiteral("Del"));
}

