#include "bills/ui/TFrmScanBill.h"

#include "app/ui/GridLayoutMenu.h"
#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FillCombo.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/BillStateDelegate.h"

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
} // namespace

TFrmScanBill::TFrmScanBill(
    const Database& db, const QString& kindName, std::function<void(const QString& billcode)> chosen, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
    , m_kind(kindName)
    , m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("FrmScanBill"));
    setWindowTitle(QStringLiteral("查看单据"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1000, 620);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 0);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("查询日期"), this));
    DateTimePicker1 = dateBox(this, QStringLiteral("DateTimePicker1"), QDate::currentDate().addDays(-30));
    DateTimePicker2 = dateBox(this, QStringLiteral("DateTimePicker2"), QDate::currentDate());
    BtnDate = new QToolButton(this);
    BtnDate->setObjectName(QStringLiteral("BtnDate"));
    BtnDate->setText(QStringLiteral("…"));
    BtnDate->setToolTip(QStringLiteral("Month View"));
    DateRangeMenu::attach(BtnDate, DateTimePicker1, DateTimePicker2);
    row1->addWidget(DateTimePicker1);
    row1->addWidget(new QLabel(QStringLiteral("至"), this));
    row1->addWidget(DateTimePicker2);
    row1->addWidget(BtnDate);
    row1->addSpacing(10);
    row1->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    EditCust = new QLineEdit(this);
    EditCust->setObjectName(QStringLiteral("EditCust"));
    row1->addWidget(EditCust, 1);
    BtnCust = new QToolButton(this);
    BtnCust->setObjectName(QStringLiteral("BtnCust"));
    BtnCust->setText(QStringLiteral("…"));
    row1->addWidget(BtnCust);
    BtnSearch = new QPushButton(QStringLiteral("查询(&S)"), this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    row1->addWidget(BtnSearch);
    top->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("仓    库"), this));
    cbbDepot = new QComboBox(this);
    cbbDepot->setObjectName(QStringLiteral("cbbDepot"));
    row2->addWidget(cbbDepot, 1);
    row2->addWidget(new QLabel(QStringLiteral("经 办 人"), this));
    cbbUser = new QComboBox(this);
    cbbUser->setObjectName(QStringLiteral("cbbUser"));
    row2->addWidget(cbbUser, 1);
    row2->addWidget(new QLabel(QStringLiteral("单    号"), this));
    edtBillCode = new QLineEdit(this);
    edtBillCode->setObjectName(QStringLiteral("edtBillCode"));
    row2->addWidget(edtBillCode, 1);
    BtnEdit = new QPushButton(QStringLiteral("编辑(&E)"), this);
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    row2->addWidget(BtnEdit);
    top->addLayout(row2);
    for (QComboBox* c : { cbbDepot, cbbUser }) {
        c->setEditable(true);
        c->setMinimumWidth(110);
    }
    for (QPushButton* b : { BtnSearch, BtnEdit })
        b->setAutoDefault(false);

    auto* split = new QSplitter(Qt::Vertical, this);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_colours = new BillStateDelegate(DBGridEh1, QColor(70, 50, 214), QColor(245, 107, 110));
    DBGridEh1->setItemDelegate(m_colours);
    DBGridEh2 = new DataGrid(split);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    split->addWidget(DBGridEh1);
    split->addWidget(DBGridEh2);
    split->setSizes({ 320, 230 });
    top->addWidget(split, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusLabel = new QLabel(status);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    status->addWidget(StatusLabel);
    top->addWidget(status);

    try {
        FillCombo(cbbDepot, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
        FillCombo(cbbUser, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
        for (QComboBox* c : { cbbDepot, cbbUser }) {
            c->insertItem(0, QString()); // no filter
            c->setCurrentIndex(0);
        }
        ApplyGridLayout(DBGridEh1, m_db, kHeaders);
        ApplyGridLayout(DBGridEh2, m_db, kLines);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }

    connect(BtnSearch, &QPushButton::clicked, this, &TFrmScanBill::BtnSearchClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmScanBill::BtnEditClick);
    connect(BtnCust, &QToolButton::clicked, this, [this] {
        if (!Pickers::PartnerPicker)
            return;
        QPointer<QLineEdit> box(EditCust);
        Pickers::PartnerPicker(this, QStringLiteral("FrmScanBill"), [box](const QString& name) {
            if (box)
                box->setText(name);
        });
    });
    connect(DBGridEh1, &DataGrid::currentRowChanged, this, [this] { showLines(); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { BtnEditClick(); });
    AttachGridLayoutMenu(DBGridEh1, m_db, kHeaders);

    BtnSearchClick();
}

TdmBillBrowse::Filter TFrmScanBill::filter() const
{
    TdmBillBrowse::Filter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.kindName = m_kind;
    f.billcode = edtBillCode->text().trimmed();
    f.depot = cbbDepot->currentText().trimmed();
    f.partner = EditCust->text().trimmed();
    f.user = cbbUser->currentText().trimmed();
    return f;
}

void TFrmScanBill::BtnSearchClick()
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
    if (DBGridEh1->rowCount() > 0)
        DBGridEh1->setCurrentRow(0);
    showLines();
}

void TFrmScanBill::showLines()
{
    const int row = DBGridEh1->currentRow();
    try {
        DBGridEh2->setQuery(
            m_dm.OpenLines(row < 0 ? QString() : DBGridEh1->value(row, QStringLiteral("billcode")).toString()));
        DBGridEh2->fetchAll();
    } catch (const DbError& e) {
        DBGridEh2->closeData();
        Prompter::instance().error(this, e.message());
    }
}

void TFrmScanBill::BtnEditClick()
{
    const int row = DBGridEh1->currentRow();
    if (m_count == 0 || row < 0)
        return;
    const QString code = DBGridEh1->value(row, QStringLiteral("billcode")).toString().trimmed();
    if (m_chosen)
        m_chosen(code);
    accept();
}
