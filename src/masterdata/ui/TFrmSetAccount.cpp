#include "masterdata/ui/TFrmSetAccount.h"

#include "app/DbError.h"
#include "app/ui/AppIcons.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/ui/TFrmAddAccount.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QPointer<TFrmSetAccount> g_current;
const QString kLayout = QStringLiteral("account");
} // namespace

TFrmSetAccount* TFrmSetAccount::current()
{
    return g_current.data();
}

TFrmSetAccount::TFrmSetAccount(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmSetAccount"));
    setWindowTitle(QStringLiteral("账户管理"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(860, 460);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    auto action = [&](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                      void (TFrmSetAccount::*slot)()) {
        auto* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        // The three account commands are the main window's: the user's rights decide whether they run.
        if (QAction* main = FindAction(QLatin1String(name)))
            a->setEnabled(main->isEnabled());
        return a;
    };
    action("AddAccount", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic,
        &TFrmSetAccount::AddAccountExecute);
    action("EditAccount", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        &TFrmSetAccount::EditAccountExecute);
    action("DelAccount", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        &TFrmSetAccount::DelAccountExecute);
    tools->addSeparator();
    action("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        &TFrmSetAccount::FieldShowExecute);
    action("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        &TFrmSetAccount::SaveFieldExecute);
    action("Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report,
        &TFrmSetAccount::ExcelExecute);
    action("Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report,
        &TFrmSetAccount::PrintExecute);
    tools->addSeparator();
    auto* close
        = tools->addAction(AppIcons::tile(AppIcons::Group::Help, QStringLiteral("关")), QStringLiteral("关闭(&C)"));
    close->setObjectName(QStringLiteral("CloseFrm"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridAccount"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFrmSetAccount::EditAccountExecute);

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
    top->addWidget(m_grid, 1);
    top->addWidget(status);

    ApplyGridLayout(m_grid, m_db, kLayout);
    reload();
    g_current = this;
}

TFrmSetAccount::~TFrmSetAccount() = default;

void TFrmSetAccount::reload(qint64 selectId)
{
    const int oldRow = m_grid->currentRow();
    try {
        m_grid->setQuery(m_dm.openList());
        m_grid->fetchAll();
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    int row = oldRow < 0 ? 0 : qMin(oldRow, m_grid->rowCount() - 1);
    if (selectId > 0)
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (m_grid->value(r, QStringLiteral("id")).toLongLong() == selectId)
                row = r;
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentRow(row);
    m_count->setText(QStringLiteral("共有%1条账户信息").arg(m_grid->rowCount()));
}

qint64 TFrmSetAccount::currentId() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_grid->value(row, QStringLiteral("id")).toLongLong();
}

void TFrmSetAccount::AddAccountExecute()
{
    auto* editor = new TFrmAddAccount(m_db, 0, this);
    QPointer<TFrmSetAccount> self(this);
    connect(editor, &TFrmAddAccount::saved, this, [self](qint64 id) {
        if (self)
            self->reload(id);
    });
    WindowHost::open(editor);
}

void TFrmSetAccount::EditAccountExecute()
{
    const qint64 id = currentId();
    if (id <= 0)
        return;
    try {
        auto* editor = new TFrmAddAccount(m_db, id, this);
        QPointer<TFrmSetAccount> self(this);
        connect(editor, &TFrmAddAccount::saved, this, [self](qint64 savedId) {
            if (self)
                self->reload(savedId);
        });
        WindowHost::open(editor);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        reload();
    }
}

void TFrmSetAccount::DelAccountExecute()
{
    const qint64 id = currentId();
    if (id <= 0 || !ConfirmDelete(this))
        return;
    try {
        m_dm.remove(id);
    } catch (const RecordInUse& e) {
        Prompter::instance().inform(this, e.message());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    reload();
}

void TFrmSetAccount::FieldShowExecute()
{
    QPointer<TFrmSetAccount> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, kLayout, this), [self](int result) {
        // The chosen columns show at once rather than the next time the list opens.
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

void TFrmSetAccount::SaveFieldExecute()
{
    try {
        SaveGridLayout(m_grid, m_db, kLayout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetAccount::ExcelExecute()
{
    ExportGridToExcel(m_grid, windowTitle());
}

void TFrmSetAccount::PrintExecute()
{
    PrintGrid(windowTitle(), m_grid);
}
