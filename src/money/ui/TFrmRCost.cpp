#include "money/ui/TFrmRCost.h"

#include "app/DbError.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "money/ui/CurrentCost.h"
#include "money/ui/TFrmAddCost.h"

#include <QAction>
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
QPointer<TFrmRCost> g_current;
const QString kLayout = QStringLiteral("cost");

QDateEdit* datePicker(const char* name, const QDate& date, QWidget* parent)
{
    auto* d = new QDateEdit(date, parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}
} // namespace

TFrmRCost* TFrmRCost::current()
{
    return g_current.data();
}

TFrmRCost::TFrmRCost(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmRCost"));
    setWindowTitle(QStringLiteral("应收应付款调整"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(960, 560);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    auto action = [&](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                      void (TFrmRCost::*slot)()) {
        auto* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        // The three adjustment commands are the main window's: the user's rights decide.
        if (QAction* main = FindAction(QLatin1String(name)))
            a->setEnabled(main->isEnabled());
        return a;
    };
    action("AddCost", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Finance,
        &TFrmRCost::AddCostExecute);
    action("EditCost", QStringLiteral("修改(&E)"), QStringLiteral("改"), AppIcons::Group::Finance,
        &TFrmRCost::EditCostExecute);
    action(
        "DelCost", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale, &TFrmRCost::DelCostExecute);
    tools->addSeparator();
    action("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        &TFrmRCost::FieldShowExecute);
    action("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        &TFrmRCost::SaveFieldExecute);
    action(
        "Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report, &TFrmRCost::ExcelExecute);
    action(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, &TFrmRCost::PrintExecute);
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
    connect(selectCust, &QToolButton::clicked, this, &TFrmRCost::SelectCustExecute);
    auto* search = new QPushButton(QStringLiteral("查询"), panel);
    search->setObjectName(QStringLiteral("BtnSearch"));
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TFrmRCost::BtnSearchClick);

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
    filters->addWidget(search);
    filters->addStretch();

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridCost"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFrmRCost::EditCostExecute);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { CurrentCost::set(currentBillcode()); });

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

TFrmRCost::~TFrmRCost()
{
    CurrentCost::set(QString());
}

CostFilter TFrmRCost::filter() const
{
    CostFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.partner = EditCust->text().trimmed();
    return f;
}

void TFrmRCost::reload(const QString& selectBillcode)
{
    const QString keep = selectBillcode.isEmpty() ? currentBillcode() : selectBillcode;
    const int oldRow = m_grid->currentRow();
    try {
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
    CurrentCost::set(currentBillcode());
    m_count->setText(QStringLiteral("共有%1条记录").arg(m_grid->rowCount()));
}

QString TFrmRCost::currentBillcode() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : m_grid->value(row, QStringLiteral("billcode")).toString().trimmed();
}

void TFrmRCost::BtnSearchClick()
{
    reload();
}

void TFrmRCost::AddCostExecute()
{
    try {
        auto* editor = new TFrmAddCost(m_db, QString(), this);
        QPointer<TFrmRCost> self(this);
        connect(editor, &TFrmAddCost::saved, this, [self](const QString& code) {
            if (self)
                self->reload(code);
        });
        WindowHost::open(editor);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmRCost::EditCostExecute()
{
    const QString code = currentBillcode();
    if (code.isEmpty())
        return;
    try {
        auto* editor = new TFrmAddCost(m_db, code, this);
        QPointer<TFrmRCost> self(this);
        connect(editor, &TFrmAddCost::saved, this, [self](const QString& saved) {
            if (self)
                self->reload(saved);
        });
        WindowHost::open(editor);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        reload();
    }
}

void TFrmRCost::DelCostExecute()
{
    const QString code = currentBillcode();
    if (code.isEmpty() || !ConfirmDelete(this))
        return;
    try {
        m_dm.remove(code);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    reload();
}

void TFrmRCost::SelectCustExecute()
{
    if (!Pickers::PartnerPicker)
        return;
    QPointer<QLineEdit> edit(EditCust);
    Pickers::PartnerPicker(this, QStringLiteral("FrmRCost"), [edit](const QString& name) {
        if (edit)
            edit->setText(name);
    });
}

void TFrmRCost::FieldShowExecute()
{
    QPointer<TFrmRCost> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, kLayout, this), [self](int result) {
        if (!self || result != QDialog::Accepted)
            return;
        try {
            ApplyGridLayout(self->m_grid, self->m_db, kLayout);
            self->reload();
        } catch (const DbError& e) {
            Prompter::instance().error(self, e.message());
        }
    });
}

void TFrmRCost::SaveFieldExecute()
{
    try {
        SaveGridLayout(m_grid, m_db, kLayout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmRCost::ExcelExecute()
{
    ExportGridToExcel(m_grid, windowTitle());
}

void TFrmRCost::PrintExecute()
{
    PrintGrid(windowTitle(), m_grid);
}
