#include "masterdata/ui/TFrmSetCust.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/TextRoutines.h"
#include "app/ui/AppIcons.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FillTree.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/ui/TFrmAddCust.h"
#include "masterdata/ui/TFrmBatchEdit.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
QPointer<TFrmSetCust> g_current;
const QString kLayout = QStringLiteral("cust");
const QString kTreeTitle = QStringLiteral("往来单位分类");
} // namespace

TFrmSetCust* TFrmSetCust::current()
{
    return g_current.data();
}

void TFrmSetCust::OpenPicker(QWidget* caller, const QString& callerName, Picked picked)
{
    try {
        auto* list = new TFrmSetCust(Session::current().db, caller);
        list->setCaller(callerName, std::move(picked));
        WindowHost::open(list);
    } catch (const DbError& e) {
        Prompter::instance().error(caller, e.message());
    }
}

TFrmSetCust::TFrmSetCust(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmSetCust"));
    setWindowTitle(QStringLiteral("往来单位信息"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(1000, 600);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    auto action = [&](const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
                      void (TFrmSetCust::*slot)()) {
        auto* a = tools->addAction(AppIcons::tile(group, glyph), text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    SelectCust = action("SelectCust", QStringLiteral("选择(&O)"), QStringLiteral("选"), AppIcons::Group::Purchase,
        &TFrmSetCust::SelectCustExecute);
    SelectCust->setVisible(false);
    action("AddCust", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic,
        &TFrmSetCust::AddCustExecute);
    action("EditCust", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        &TFrmSetCust::EditCustExecute);
    action("DelCust", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        &TFrmSetCust::DelCustExecute);
    tools->addSeparator();
    action("FieldShow", QStringLiteral("显示设置(&F)"), QStringLiteral("列"), AppIcons::Group::System,
        &TFrmSetCust::FieldShowExecute);
    action("SaveField", QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System,
        &TFrmSetCust::SaveFieldExecute);
    action(
        "Excel", QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Report, &TFrmSetCust::ExcelExecute);
    action(
        "Print", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report, &TFrmSetCust::PrintExecute);
    auto* close
        = tools->addAction(AppIcons::tile(AppIcons::Group::Help, QStringLiteral("关")), QStringLiteral("关闭(&C)"));
    close->setObjectName(QStringLiteral("CloseFrm"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    tools->addSeparator();

    auto* search = new QWidget(tools);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(6, 0, 6, 0);
    searchRow->addWidget(new QLabel(QStringLiteral("查询："), search));
    ComboKey = new QComboBox(search);
    ComboKey->setObjectName(QStringLiteral("ComboKey"));
    ComboKey->setMinimumWidth(110);
    EditKey = new QLineEdit(search);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setMinimumWidth(160);
    EditKey->setClearButtonEnabled(true);
    searchRow->addWidget(ComboKey);
    searchRow->addWidget(EditKey);
    tools->addWidget(search);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(180);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { treeClicked(item); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridCust"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] {
        if (m_picked)
            SelectCustExecute();
        else
            EditCustExecute();
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto* selectAll = PopupMenu1->addAction(QStringLiteral("全选"));
    selectAll->setObjectName(QStringLiteral("SelectAll"));
    connect(selectAll, &QAction::triggered, this, &TFrmSetCust::SelectAllExecute);
    auto* changeType = PopupMenu1->addAction(QStringLiteral("批量修改分类"));
    changeType->setObjectName(QStringLiteral("ChangeType"));
    connect(changeType, &QAction::triggered, this, &TFrmSetCust::ChangeTypeExecute);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu1->popup(m_grid->viewport()->mapToGlobal(pos)); });

    auto* split = new QSplitter(this);
    split->addWidget(TreeView1);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 1);
    split->setSizes({ 200, 800 });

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
    top->addWidget(split, 1);
    top->addWidget(status);

    ApplyGridLayout(m_grid, m_db, kLayout);
    ComboKey->addItems(m_dm.searchTitles());
    // The first column of the layout is searched until the user chooses another.
    m_filter.searchField = m_dm.searchField(ComboKey->currentText());
    connect(ComboKey, &QComboBox::currentIndexChanged, this, [this] { searchColumnChosen(); });
    connect(EditKey, &QLineEdit::textChanged, this, &TFrmSetCust::searchTextChanged);
    loadTree();
    reload();
    g_current = this;
}

TFrmSetCust::~TFrmSetCust() = default;

void TFrmSetCust::setCaller(const QString& callerName, Picked picked)
{
    m_callerName = callerName;
    m_picked = std::move(picked);
    SelectCust->setVisible(bool(m_picked));
}

void TFrmSetCust::loadTree()
{
    const QSignalBlocker block(TreeView1);
    FillTree(TreeView1, m_db, QStringLiteral("cust"), kTreeTitle);
}

void TFrmSetCust::treeClicked(QTreeWidgetItem* item)
{
    const QString code = TreeNodeCode(item);
    const QString name = code.isEmpty() ? QString() : TextAfterLast(item->text(0), QStringLiteral("-"));
    if (code == m_typeCode && name == m_typeName)
        return;
    m_typeCode = code;
    m_typeName = name;
    m_filter.typeCode = code;
    reload();
}

void TFrmSetCust::searchColumnChosen()
{
    try {
        m_filter.searchField = m_dm.searchField(ComboKey->currentText());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    if (!m_filter.searchText.isEmpty())
        reload();
}

void TFrmSetCust::searchTextChanged(const QString& text)
{
    m_filter.searchText = text;
    reload();
}

void TFrmSetCust::reload(qint64 selectId)
{
    const int oldRow = m_grid->currentRow();
    try {
        m_grid->setQuery(m_dm.openList(m_filter));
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
    m_count->setText(QStringLiteral("共有%1条往来单位记录").arg(m_grid->rowCount()));
}

QList<qint64> TFrmSetCust::listedIds() const
{
    QList<qint64> ids;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        ids << m_grid->value(r, QStringLiteral("id")).toLongLong();
    return ids;
}

qint64 TFrmSetCust::currentId() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_grid->value(row, QStringLiteral("id")).toLongLong();
}

void TFrmSetCust::AddCustExecute()
{
    try {
        auto* editor = new TFrmAddCust(m_db, this, {}, -1, this);
        QPointer<TFrmSetCust> self(this);
        connect(editor, &TFrmAddCust::saved, this, [self](qint64 id) {
            if (self)
                self->reload(id);
        });
        WindowHost::open(editor);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetCust::EditCustExecute()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    try {
        auto* editor = new TFrmAddCust(m_db, this, listedIds(), row, this);
        QPointer<TFrmSetCust> self(this);
        connect(editor, &TFrmAddCust::saved, this, [self](qint64 id) {
            if (self)
                self->reload(id);
        });
        WindowHost::open(editor);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        reload();
    }
}

void TFrmSetCust::DelCustExecute()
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

void TFrmSetCust::SelectCustExecute()
{
    const int row = m_grid->currentRow();
    if (!m_picked || row < 0)
        return;
    const QString name = m_grid->value(row, QStringLiteral("custname")).toString().trimmed();
    // The caller may close or reopen windows; hand the name over once this list is done with it.
    const Picked picked = m_picked;
    accept();
    picked(name);
}

void TFrmSetCust::FieldShowExecute()
{
    QPointer<TFrmSetCust> self(this);
    WindowHost::open(new TFrmFieldShow(m_db, kLayout, this), [self](int result) {
        // The chosen columns show at once rather than the next time the list opens.
        if (!self || result != QDialog::Accepted)
            return;
        try {
            ApplyGridLayout(self->m_grid, self->m_db, kLayout);
        } catch (const DbError& e) {
            Prompter::instance().error(self, e.message());
        }
        self->reload();
    });
}

void TFrmSetCust::SaveFieldExecute()
{
    try {
        SaveGridLayout(m_grid, m_db, kLayout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetCust::ExcelExecute()
{
    ExportGridToExcel(m_grid, windowTitle());
}

void TFrmSetCust::PrintExecute()
{
    PrintGrid(windowTitle(), m_grid);
}

void TFrmSetCust::SelectAllExecute()
{
    m_grid->selectAll();
}

void TFrmSetCust::ChangeTypeExecute()
{
    QStringList names;
    const QList<int> rows = m_grid->selectedRows();
    for (int row : rows)
        names << m_grid->value(row, QStringLiteral("custname")).toString();
    const TdmCustom dm = m_dm;
    auto* batch = new TFrmBatchEdit(
        QStringLiteral("cust"), int(rows.size()),
        [dm, names](const QString& code, const QString& name) { dm.changeCategory(names, code, name); }, this);
    QPointer<TFrmSetCust> self(this);
    WindowHost::open(batch, [self](int result) {
        if (self && result == QDialog::Accepted)
            self->reload();
    });
}
