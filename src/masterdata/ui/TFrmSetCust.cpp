/*
 * Shows the partner list with its category tree beside it and a search row in the toolbar.
 * Choosing a tree node, a search column or search text writes into m_filter, and reload() reads
 * the list again through query() and count(). In pick mode, set by setCaller with a callback, the
 * "选择" tool appears and a double click hands the partner's name back. The context menu offers
 * select-all and the batch category change, which passes the selected partners' names to a
 * TdmCustom copy. Add and Edit open TFrmAddCust, and Edit also passes the listed ids and the
 * current row.
 */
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
const QString kTreeTitle = QStringLiteral("往来单位分类");
} // namespace

void TFrmSetCust::OpenPicker(QWidget* caller, const QString& callerName, Picked picked)
{
    try {
        // A DbError while building or opening the list is shown over the caller, and no list
        // opens.
        auto* list = new TFrmSetCust(Session::current().db, caller);
        list->setCaller(callerName, std::move(picked));
        WindowHost::open(list);
    } catch (const DbError& e) {
        Prompter::instance().error(caller, e.message());
    }
}

TFrmSetCust::TFrmSetCust(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmSetCust"), QStringLiteral("往来单位信息"), QStringLiteral("cust"),
            QStringLiteral("DBGridCust"), QStringLiteral("id"), QStringLiteral("共有%1条往来单位记录"),
            QSize(1000, 600), QStringLiteral("LabelCount"), true, false },
        parent)
    , m_dm(db)
{
    SelectCust = addTool("SelectCust", QStringLiteral("选择(&O)"), QStringLiteral("选"), AppIcons::Group::Purchase,
        [this] { SelectCustExecute(); });
    // Stays hidden until setCaller supplies a callback.
    SelectCust->setVisible(false);
    addTool("AddCust", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic,
        [this] { AddCustExecute(); });
    addTool("EditCust", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic,
        [this] { EditCustExecute(); });
    addTool("DelCust", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale,
        [this] { DelCustExecute(); });

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(180);
    // Both signals lead to treeClicked, which returns early when the node is unchanged, so one
    // click does not reload twice.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { treeClicked(item); });
    auto* split = new QSplitter(this);
    setBody(split);
    split->addWidget(TreeView1);
    split->addWidget(grid());
    split->setStretchFactor(1, 1);
    split->setSizes({ 200, 800 });
    // Extended selection lets several rows be marked for the batch category change.
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto* selectAll = PopupMenu1->addAction(QStringLiteral("全选"));
    selectAll->setObjectName(QStringLiteral("SelectAll"));
    connect(selectAll, &QAction::triggered, this, &TFrmSetCust::SelectAllExecute);
    auto* changeType = PopupMenu1->addAction(QStringLiteral("批量修改分类"));
    changeType->setObjectName(QStringLiteral("ChangeType"));
    connect(changeType, &QAction::triggered, this, &TFrmSetCust::ChangeTypeExecute);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(pos)); });

    ComboKey = new QComboBox(this);
    ComboKey->setObjectName(QStringLiteral("ComboKey"));
    ComboKey->setMinimumWidth(110);
    ComboKey->addItems(m_dm.searchTitles());
    // The first column of the layout is searched until the user chooses another.
    m_filter.searchField = m_dm.searchField(ComboKey->currentText());
    // The tree is filled and the search field is set before start(), so the first load already
    // uses m_filter.
    loadTree();
    listenTo({ QStringLiteral("tCustom") });
    start();

    auto* search = new QWidget(toolBar());
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(6, 0, 6, 0);
    searchRow->addWidget(new QLabel(QStringLiteral("查询："), search));
    EditKey = new QLineEdit(search);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setMinimumWidth(160);
    EditKey->setClearButtonEnabled(true);
    // ComboKey was created early because its first caption was needed for m_filter.searchField,
    // and it is moved into the search row only now.
    ComboKey->setParent(search);
    searchRow->addWidget(ComboKey);
    searchRow->addWidget(EditKey);
    toolBar()->addSeparator();
    toolBar()->addWidget(search);
    // Connected after start(), so filling the combo during construction triggers no reloads.
    connect(ComboKey, &QComboBox::currentIndexChanged, this, [this] { searchColumnChosen(); });
    connect(EditKey, &QLineEdit::textChanged, this, &TFrmSetCust::searchTextChanged);
}

void TFrmSetCust::setCaller(const QString& callerName, Picked picked)
{
    m_callerName = callerName;
    m_picked = std::move(picked);
    SelectCust->setVisible(bool(m_picked));
}

void TFrmSetCust::loadTree()
{
    // Blocks currentItemChanged while FillTree rebuilds the nodes, so filling the tree does not
    // call treeClicked.
    const QSignalBlocker block(TreeView1);
    FillTree(TreeView1, db(), QStringLiteral("cust"), kTreeTitle);
}

void TFrmSetCust::treeClicked(QTreeWidgetItem* item)
{
    const QString code = TreeNodeCode(item);
    // The root, or no node, gives an empty code and therefore an empty name.
    const QString name = code.isEmpty() ? QString() : TextAfterLast(item->text(0), QStringLiteral("-"));
    // The same node chosen again causes no reload.
    if (code == m_typeCode && name == m_typeName)
        return;
    m_typeCode = code;
    m_typeName = name;
    // Only the code goes into the filter; the name is kept for selectedTypeName.
    m_filter.typeCode = code;
    reload();
}

void TFrmSetCust::searchColumnChosen()
{
    try {
        // If the lookup throws, the filter keeps its previous search field.
        m_filter.searchField = m_dm.searchField(ComboKey->currentText());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // With no search text the chosen column has no effect, so no reload is needed.
    if (!m_filter.searchText.isEmpty())
        reload();
}

void TFrmSetCust::searchTextChanged(const QString& text)
{
    m_filter.searchText = text;
    // Every change to the text reloads, and clearing the box reloads the unfiltered list.
    reload();
}

QList<qint64> TFrmSetCust::listedIds() const
{
    QList<qint64> ids;
    // The grid reads in chunks; without fetchAll the ids would stop at the rows read so far.
    grid()->fetchAll(); // the editor walks every listed partner
    for (int r = 0; r < grid()->rowCount(); ++r)
        ids << grid()->value(r, QStringLiteral("id")).toLongLong();
    return ids;
}

qint64 TFrmSetCust::currentId() const
{
    const int row = grid()->currentRow();
    return row < 0 ? 0 : grid()->value(row, QStringLiteral("id")).toLongLong();
}

void TFrmSetCust::AddCustExecute()
{
    try {
        // An empty id list and row -1 open the editor for a new partner.
        openEditor(new TFrmAddCust(db(), this, {}, -1, this), &TFrmAddCust::saved);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetCust::EditCustExecute()
{
    const int row = grid()->currentRow();
    if (row < 0)
        return;
    try {
        openEditor(new TFrmAddCust(db(), this, listedIds(), row, this), &TFrmAddCust::saved);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        // The list is reloaded after a failure, since it may no longer match the database.
        reload();
    }
}

void TFrmSetCust::DelCustExecute()
{
    deleteCurrent([this](const QVariant& id) { m_dm.remove(id.toLongLong()); });
}

void TFrmSetCust::rowAction()
{
    // In pick mode a double click picks the partner instead of editing it.
    if (m_picked)
        SelectCustExecute();
    else
        EditCustExecute();
}

void TFrmSetCust::SelectCustExecute()
{
    const int row = grid()->currentRow();
    if (!m_picked || row < 0)
        return;
    const QString name = grid()->value(row, QStringLiteral("custname")).toString().trimmed();
    // The caller may close or reopen windows; hand the name over once this list is done with it.
    const Picked picked = m_picked;
    accept();
    picked(name);
}

void TFrmSetCust::SelectAllExecute()
{
    grid()->selectAll();
}

void TFrmSetCust::ChangeTypeExecute()
{
    QStringList names;
    // Names, not ids, are collected from the selected rows and given to changeCategory.
    const QList<int> rows = grid()->selectedRows();
    for (int row : rows)
        names << grid()->value(row, QStringLiteral("custname")).toString();
    // The callback captures its own TdmCustom and name list instead of pointing back into this
    // window.
    const TdmCustom dm = m_dm;
    auto* batch = new TFrmBatchEdit(
        QStringLiteral("cust"), int(rows.size()),
        [dm, names](const QString& code, const QString& name) { dm.changeCategory(names, code, name); }, this);
    QPointer<TFrmSetCust> self(this);
    // The reload runs only if this list still exists, and only on Accepted, which TFrmBatchEdit
    // returns after a successful write.
    WindowHost::open(batch, [self](int result) {
        if (self && result == QDialog::Accepted)
            self->reload();
    });
}
