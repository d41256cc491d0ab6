#include "money/ui/TFrmRCash.h"

#include "app/DbError.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "money/ui/CurrentPayment.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QPointer<TFrmRCash> g_current;
const QString kLayout = QStringLiteral("cash");

QDateEdit* datePicker(const char* name, const QDate& date, QWidget* parent)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}
} // namespace

TFrmRCash* TFrmRCash::current()
{
    return g_current.data();
}

TFrmRCash::TFrmRCash(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmRCash"));
    setWindowTitle(QStringLiteral("往来账务"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(1080, 600);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    // Shortcuts to the main window's commands: they run exactly as from the main window.
    auto shortcut = [&](const char* name, const QString& text, const QString& glyph) {
        auto* a = tools->addAction(AppIcons::tile(AppIcons::Group::Finance, glyph), text);
        a->setObjectName(QLatin1String(name));
        const QString command = QLatin1String(name);
        connect(a, &QAction::triggered, this, [command] { RunAction(command); });
        if (QAction* main = FindAction(command))
            a->setEnabled(main->isEnabled());
    };
    shortcut("AddFKBill", QStringLiteral("新增付款单"), QStringLiteral("付"));
    shortcut("AddSKBill", QStringLiteral("新增收款单"), QStringLiteral("收"));
    tools->addSeparator();
    auto action = [&](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                      void (TFrmRCash::*slot)()) {
        auto* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("EditCash", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        &TFrmRCash::EditCashExecute);
    action(
        "DelCash", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale, &TFrmRCash::DelCashExecute);
    tools->addSeparator();
    action("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        &TFrmRCash::FieldShowExecute);
    action("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        &TFrmRCash::SaveFieldExecute);
    action(
        "Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report, &TFrmRCash::ExcelExecute);
    action(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, &TFrmRCash::PrintExecute);
    tools->addSeparator();
    auto* close
        = tools->addAction(AppIcons::tile(AppIcons::Group::Help, QStringLiteral("关")), QStringLiteral("关闭(&C)"));
    close->setObjectName(QStringLiteral("CloseFrm"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelFilter"));
    const QDate today = QDate::currentDate();
    DateTimePicker1 = datePicker("DateTimePicker1", today.addDays(-30), panel);
    DateTimePicker2 = datePicker("DateTimePicker2", today, panel);
    auto* monthView = new QToolButton(panel);
    monthView->setObjectName(QStringLiteral("BtnMonthView"));
    monthView->setText(QStringLiteral("▼"));
    monthView->setToolTip(QStringLiteral("Month View"));
    DateRangeMenu::attach(monthView, DateTimePicker1, DateTimePicker2);
    EditCust = new QLineEdit(panel);
    EditCust->setObjectName(QStringLiteral("EditCust"));
    EditCust->setMinimumWidth(160);
    auto* selectCust = new QToolButton(panel);
    selectCust->setObjectName(QStringLiteral("SelectCust"));
    selectCust->setText(QStringLiteral("..."));
    connect(selectCust, &QToolButton::clicked, this, &TFrmRCash::SelectCustExecute);
    ComboType = new QComboBox(panel);
    ComboType->setObjectName(QStringLiteral("ComboType"));
    ComboType->addItems({ QStringLiteral("全部"), QStringLiteral("付款"), QStringLiteral("收款") });
    auto* search = new QPushButton(QStringLiteral("查询"), panel);
    search->setObjectName(QStringLiteral("BtnSearch"));
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TFrmRCash::BtnSearchClick);

    auto* filters = new QHBoxLayout(panel);
    filters->setContentsMargins(8, 6, 8, 6);
    filters->addWidget(new QLabel(QStringLiteral("查询日期"), panel));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(QStringLiteral("至"), panel));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(monthView);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("往来单位"), panel));
    filters->addWidget(EditCust);
    filters->addWidget(selectCust);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("类型"), panel));
    filters->addWidget(ComboType);
    filters->addSpacing(12);
    filters->addWidget(search);
    filters->addStretch();

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridCash"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFrmRCash::EditCashExecute);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { CurrentPayment::set(currentBillcode()); });

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_count = new QLabel(status);
    m_count->setObjectName(QStringLiteral("LabelCount"));
    status->addWidget(m_count);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(tools);
    top->addWidget(panel);
    top->addWidget(m_grid, 1);
    top->addWidget(status);

    ApplyGridLayout(m_grid, m_db, kLayout);
    g_current = this;
    reload();
    ArrangeTabOrder(this, true);
}

TFrmRCash::~TFrmRCash()
{
    CurrentPayment::set(QString());
}

CashFilter TFrmRCash::filter() const
{
    CashFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.partner = EditCust->text().trimmed();
    f.type = ComboType->currentText();
    return f;
}

void TFrmRCash::reload(const QString& selectBillcode)
{
    const QString keep = selectBillcode.isEmpty() ? currentBillcode() : selectBillcode;
    const int oldRow = m_grid->currentRow();
    try {
        ApplyGridLayout(m_grid, m_db, kLayout);
        m_grid->setQuery(m_dm.openList(filter()));
        m_grid->fetchAll();
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    int row = -1;
    for (int r = 0; r < m_grid->rowCount() && !keep.isEmpty(); ++r)
        if (m_grid->value(r, QStringLiteral("billcode")).toString().trimmed() == keep)
            row = r;
    if (row < 0 && m_grid->rowCount() > 0)
        row = qBound(0, oldRow, m_grid->rowCount() - 1);
    if (row >= 0)
        m_grid->setCurrentRow(row);
    CurrentPayment::set(currentBillcode());
    m_count->setText(QStringLiteral("共有%1条往来账务记录").arg(m_grid->rowCount()));
}

QString TFrmRCash::currentBillcode() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : m_grid->value(row, QStringLiteral("billcode")).toString().trimmed();
}

void TFrmRCash::BtnSearchClick()
{
    reload();
}

void TFrmRCash::EditCashExecute()
{
    const QString code = currentBillcode();
    if (code.isEmpty())
        return;
    CurrentPayment::set(code);
    RunAction(TdmRCash::editActionName(code));
}

void TFrmRCash::DelCashExecute()
{
    const QString code = currentBillcode();
    if (code.isEmpty())
        return;
    CurrentPayment::set(code);
    RunAction(TdmRCash::deleteActionName(code));
}

void TFrmRCash::SelectCustExecute()
{
    if (!Pickers::PartnerPicker)
        return;
    QPointer<QLineEdit> edit(EditCust);
    Pickers::PartnerPicker(this, QStringLiteral("FrmRCash"), [edit](const QString& name) {
        if (edit)
            edit->setText(name);
    });
}

void TFrmRCash::FieldShowExecute()
{
    QPointer<TFrmRCash> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, kLayout, this), [self](int result) {
        if (self && result == QDialog::Accepted)
            self->reload();
    });
}

void TFrmRCash::SaveFieldExecute()
{
    try {
        SaveGridLayout(m_grid, m_db, kLayout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmRCash::ExcelExecute()
{
    ExportGridToExcel(m_grid, windowTitle(), GridExport::NoDataMessages::Report);
}

void TFrmRCash::PrintExecute()
{
    PrintGrid(windowTitle(), m_grid);
}
