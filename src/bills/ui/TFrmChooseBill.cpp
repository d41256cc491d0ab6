#include "bills/ui/TFrmChooseBill.h"

#include "app/ui/GridLayoutMenu.h"
#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FillCombo.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kOrders = QStringLiteral("billtop1");
const QString kLines = QStringLiteral("choosebilldetail");

QDateEdit* dateBox(QWidget* parent, const QString& name, const QDate& day)
{
    auto* d = new QDateEdit(day, parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}
} // namespace

TFrmChooseBill::TFrmChooseBill(const Database& db, const QString& relationKind,
    std::function<void(const TdmChooseBill::Import&)> imported, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
    , m_kind(relationKind)
    , m_imported(std::move(imported))
{
    setObjectName(QStringLiteral("FrmChooseBill"));
    setWindowTitle(QStringLiteral("选择相关单据"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(900, 580);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 0);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("查询日期"), this));
    DateTimePicker1 = dateBox(this, QStringLiteral("DateTimePicker1"), QDate::currentDate().addDays(-30));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    DateTimePicker2 = dateBox(this, QStringLiteral("DateTimePicker2"), QDate::currentDate());
    filters->addWidget(DateTimePicker2);
    BtnDate = new QToolButton(this);
    BtnDate->setObjectName(QStringLiteral("BtnDate"));
    BtnDate->setText(QStringLiteral("…"));
    BtnDate->setToolTip(QStringLiteral("Month View"));
    DateRangeMenu::attach(BtnDate, DateTimePicker1, DateTimePicker2);
    filters->addWidget(BtnDate);
    filters->addSpacing(10);
    filters->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    EditCust = new QLineEdit(this);
    EditCust->setObjectName(QStringLiteral("EditCust"));
    filters->addWidget(EditCust, 1);
    BtnCust = new QToolButton(this);
    BtnCust->setObjectName(QStringLiteral("BtnCust"));
    BtnCust->setText(QStringLiteral("…"));
    filters->addWidget(BtnCust);
    filters->addSpacing(10);
    filters->addWidget(new QLabel(QStringLiteral("仓    库"), this));
    ComboDepot = new QComboBox(this);
    ComboDepot->setObjectName(QStringLiteral("ComboDepot"));
    ComboDepot->setEditable(true);
    ComboDepot->setMinimumWidth(100);
    filters->addWidget(ComboDepot);
    filters->addWidget(new QLabel(QStringLiteral("经 办 人"), this));
    ComboUser = new QComboBox(this);
    ComboUser->setObjectName(QStringLiteral("ComboUser"));
    ComboUser->setEditable(true);
    ComboUser->setMinimumWidth(90);
    filters->addWidget(ComboUser);
    BtnSearch = new QPushButton(QStringLiteral("查询(&S)"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setAutoDefault(false);
    filters->addWidget(BtnSearch);
    top->addLayout(filters);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh2 = new DataGrid(split);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    for (DataGrid* g : { DBGridEh1, DBGridEh2 })
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    split->addWidget(DBGridEh1);
    split->addWidget(DBGridEh2);
    split->setSizes({ 300, 220 });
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
        for (QComboBox* c : { ComboDepot, ComboUser }) {
            c->insertItem(0, QString()); // no filter
            c->setCurrentIndex(0);
        }
        ApplyGridLayout(DBGridEh1, m_db, kOrders);
        ApplyGridLayout(DBGridEh2, m_db, kLines);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }

    connect(BtnSearch, &QPushButton::clicked, this, &TFrmChooseBill::BtnSearchClick);
    connect(BtnCust, &QToolButton::clicked, this, [this] {
        if (!Pickers::PartnerPicker)
            return;
        QPointer<QLineEdit> box(EditCust);
        Pickers::PartnerPicker(this, QStringLiteral("FrmChooseBill"), [box](const QString& name) {
            if (box)
                box->setText(name);
        });
    });
    connect(DBGridEh1, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { ImportCurrent(); });
    AttachGridLayoutMenu(DBGridEh1, m_db, kOrders);
    AttachGridLayoutMenu(DBGridEh2, m_db, kLines);

    BtnSearchClick();
}

void TFrmChooseBill::BtnSearchClick()
{
    TdmChooseBill::Filter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.kindName = m_kind;
    f.depot = ComboDepot->currentText().trimmed();
    f.partner = EditCust->text().trimmed();
    f.user = ComboUser->currentText().trimmed();
    try {
        DBGridEh1->setQuery(m_dm.OpenOrders(f));
        DBGridEh1->fetchAll();
        m_count = DBGridEh1->rowCount();
    } catch (const DbError& e) {
        DBGridEh1->closeData();
        m_count = 0;
        Prompter::instance().error(this, e.message());
    }
    StatusLabel->setText(QStringLiteral("当前共有%1条单据记录").arg(m_count));
    if (m_count > 0)
        DBGridEh1->setCurrentRow(0);
    showLines();
}

void TFrmChooseBill::showLines()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0) {
        DBGridEh2->closeData();
        return;
    }
    try {
        DBGridEh2->setQuery(m_dm.OpenOrderLines(DBGridEh1->value(row, QStringLiteral("billcode")).toString()));
        DBGridEh2->fetchAll();
    } catch (const DbError& e) {
        DBGridEh2->closeData();
        Prompter::instance().error(this, e.message());
    }
}

void TFrmChooseBill::ImportCurrent()
{
    const int row = DBGridEh1->currentRow();
    if (m_count == 0 || row < 0)
        return;
    const QString code = DBGridEh1->value(row, QStringLiteral("billcode")).toString();
    std::optional<TdmChooseBill::Import> imp;
    try {
        imp = m_dm.ImportOrder(code, QString());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    if (!imp)
        return;
    if (m_imported)
        m_imported(*imp);
    accept();
}

