/*
 * Shows the goods list with its category tree and a search row. Adding, editing and deleting are
 * the main window's commands, added here and run through runCommand. Tree nodes, the search
 * column, the search text and the grid's sort markers all write into m_filter, and reload() reads
 * the list again through query() and countList(). The grid reads rows in chunks, so selectKey,
 * moveCurrent, DeleteCurrent and SelectAllExecute fetch more rows when they need rows beyond those
 * already read. The batch category change passes the marked goods codes to a copy of TdmGoods.
 */
#include "masterdata/ui/TFrmSetGoods.h"

#include "app/ui/CommandTarget.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/TextRoutines.h"
#include "app/ui/AppIcons.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FillTree.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "masterdata/RecordInUse.h"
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
const QString kTreeTitle = QStringLiteral("货品分类");
} // namespace

TFrmSetGoods::TFrmSetGoods(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmSetGoods"), QStringLiteral("货品信息"), QStringLiteral("goods"),
            QStringLiteral("DBGridEh1"), QStringLiteral("id"), QStringLiteral("共有%1条货品记录"), QSize(1000, 620),
            QStringLiteral("StatusLabel"), true, false },
        parent)
    , m_goods(db)
{
    // The main window's goods commands: a command the user has no right to is greyed out.
    addCommand("AddGoods", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic);
    addCommand("EditGoods", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic);
    addCommand("DelGoods", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    setBody(split);
    TreeView1 = new QTreeWidget(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    split->addWidget(TreeView1);
    split->addWidget(grid());
    // The tree keeps its width when the window is resized, and the grid takes the extra space.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({ 200, 800 });
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A title click re-reads the list sorted by the database instead of reading and sorting every
    // row here: with many goods the grid keeps reading a chunk at a time.
    grid()->setSortOnTitleClick(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SelectAll = PopupMenu1->addAction(QStringLiteral("全选"));
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    ChangeType = PopupMenu1->addAction(QStringLiteral("批量修改分类"));
    ChangeType->setObjectName(QStringLiteral("ChangeType"));
    connect(SelectAll, &QAction::triggered, this, &TFrmSetGoods::SelectAllExecute);
    connect(ChangeType, &QAction::triggered, this, &TFrmSetGoods::ChangeTypeExecute);
    // A sort chosen on the grid reaches the database through sortChanged and m_filter.order.
    connect(grid(), &DataGrid::sortMarkersChanged, this, [this] { sortChanged(); });
    connect(grid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu1->popup(grid()->viewport()->mapToGlobal(pos)); });

    // The tree is filled before its signals are connected further down, so filling it does not
    // call treeNodeChosen.
    FillTree(TreeView1, db, QStringLiteral("goods"), kTreeTitle);
    ComboKey = new QComboBox(this);
    ComboKey->setObjectName(QStringLiteral("ComboKey"));
    ComboKey->setMinimumWidth(100);
    ComboKey->addItems(m_goods.searchCaptions());
    // With no search captions, m_filter.searchField keeps its default value.
    if (ComboKey->count() > 0) {
        ComboKey->setCurrentIndex(0);
        m_filter.searchField = m_goods.searchField(ComboKey->currentText());
    }
    setTargetTable(CommandTarget::Goods);
    listenTo({ CommandTarget::Goods });
    // All change signals are connected after start(), so setting up the controls triggers no
    // reloads.
    start();

    auto* search = new QWidget(toolBar());
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(8, 0, 8, 0);
    searchRow->addWidget(new QLabel(QStringLiteral("查询："), search));
    ComboKey->setParent(search);
    searchRow->addWidget(ComboKey);
    EditKey = new QLineEdit(search);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setMinimumWidth(160);
    EditKey->setClearButtonEnabled(true);
    searchRow->addWidget(EditKey);
    toolBar()->addSeparator();
    toolBar()->addWidget(search);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    connect(ComboKey, &QComboBox::currentIndexChanged, this, [this] { searchColumnChosen(); });
    connect(EditKey, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
}

TFrmSetGoods::~TFrmSetGoods() = default;

qint64 TFrmSetGoods::currentId() const
{
    const int row = grid()->currentRow();
    return row < 0 ? 0 : grid()->value(row, QStringLiteral("id")).toLongLong();
}

// The goods asked for is looked for as far as it takes; the row that was current only among the
// rows read (in entry order that is cheap: reading stops once the ids pass it).
bool TFrmSetGoods::selectKey(const QVariant& key, bool asked)
{
    // Ids of 0 or less never match a row.
    const qint64 id = key.toLongLong();
    if (id <= 0)
        return false;
    DataGridModel* model = grid()->gridModel();
    // Only when neither the filter nor the grid asks for a sort does the code treat the rows as
    // arriving in id order.
    const bool inIdOrder = m_filter.order.isEmpty() && grid()->activeSortText().isEmpty();
    const bool readOn = asked || inIdOrder;
    for (int row = 0;; ++row) {
        if (row >= grid()->rowCount()) {
            // In id order, read on only while the goods may still be ahead.
            if (!readOn || !model->canFetchMore()
                || (inIdOrder && row > 0 && grid()->value(row - 1, QStringLiteral("id")).toLongLong() > id))
                return false;
            model->fetchMore();
            // A fetch that added no rows ends the search, so the loop cannot spin forever.
            if (row >= grid()->rowCount())
                return false;
        }
        if (grid()->value(row, QStringLiteral("id")).toLongLong() == id) {
            grid()->setCurrentRow(row);
            return true;
        }
    }
}

bool TFrmSetGoods::moveCurrent(Move where)
{
    const int rows = grid()->rowCount();
    // An empty list cannot move.
    if (rows == 0)
        return false;
    // With no current row (-1), First, Prior and Next all land on row 0.
    const int row = grid()->currentRow();
    int target = row;
    switch (where) {
    case Move::First:
        target = 0;
        break;
    case Move::Prior:
        target = qMax(0, row - 1);
        break;
    case Move::Next:
        // At the last row read, one more chunk is fetched so that Next can step into it.
        if (row + 1 >= grid()->rowCount() && grid()->gridModel()->canFetchMore())
            grid()->gridModel()->fetchMore();
        // If no rows follow, the target stays on the current row and the call returns false.
        target = qMin(grid()->rowCount() - 1, row + 1);
        break;
    case Move::Last:
        // Every row is read first, so Last reaches the true end of the list and not just the end
        // of the chunk.
        grid()->fetchAll();
        target = grid()->rowCount() - 1;
        break;
    }
    if (target == row)
        return false;
    grid()->setCurrentRow(target);
    return true;
}

QStringList TFrmSetGoods::markedCodes() const
{
    QStringList codes;
    // Only rows already read can be selected. SelectAllExecute fetches every row first so that its
    // marks cover the whole list.
    for (int row : grid()->selectedRows())
        codes << grid()->value(row, QStringLiteral("goodscode")).toString();
    return codes;
}

void TFrmSetGoods::treeNodeChosen(QTreeWidgetItem* item)
{
    QString code, name;
    // Only a node with a parent selects a category; the root node or no node shows the whole list.
    if (item && item->parent()) {
        code = TreeNodeCode(item);
        name = TextAfterLast(item->text(0), QStringLiteral("-"));
    }
    // byCategory is compared too, so a node change that leaves the code the same can still switch
    // the filter.
    if (code == m_typeCode && name == m_typeName && m_filter.byCategory == !code.isEmpty())
        return;
    m_typeCode = code;
    m_typeName = name;
    m_filter.byCategory = !code.isEmpty();
    m_filter.typeCode = code;
    reload();
}

void TFrmSetGoods::sortChanged()
{
    QList<TdmGoods::SortKey> order;
    for (const DataGrid::SortMarker& m : grid()->sortMarkers())
        order.append({ m.field, m.up });
    // An unchanged sort order causes no reload.
    if (order == m_filter.order)
        return;
    m_filter.order = order;
    reload();
}

void TFrmSetGoods::searchColumnChosen()
{
    try {
        m_filter.searchField = m_goods.searchField(ComboKey->currentText());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // With an empty search box the column choice filters nothing, so no reload is needed.
    if (!EditKey->text().isEmpty())
        reload();
}

void TFrmSetGoods::searchTextChanged()
{
    m_filter.searchText = EditKey->text();
    reload();
}

void TFrmSetGoods::AddGoodsExecute()
{
    // The list's slots run the main window's commands instead of opening an editor themselves.
    runCommand(QStringLiteral("AddGoods"));
}
void TFrmSetGoods::EditGoodsExecute()
{
    runCommand(QStringLiteral("EditGoods"));
}
void TFrmSetGoods::DelGoodsExecute()
{
    runCommand(QStringLiteral("DelGoods"));
}

void TFrmSetGoods::DeleteCurrent()
{
    const qint64 id = currentId();
    // isEmpty counts the whole list, not only the rows read.
    if (isEmpty() || id <= 0)
        return;
    if (!ConfirmDelete(this))
        return;
    // The row after the deleted one (or before it, at the end) becomes current.
    const int row = grid()->currentRow();
    // At the last row read, the next chunk is fetched so that the row after the deleted one can be
    // found.
    if (row + 1 >= grid()->rowCount() && grid()->gridModel()->canFetchMore())
        grid()->gridModel()->fetchMore();
    // For example, deleting row 4 of 5 rows, with no more to read, takes row 3's id. Deleting the
    // only row leaves 0.
    qint64 nextId = 0;
    if (row + 1 < grid()->rowCount())
        nextId = grid()->value(row + 1, QStringLiteral("id")).toLongLong();
    else if (row > 0)
        nextId = grid()->value(row - 1, QStringLiteral("id")).toLongLong();
    try {
        m_goods.deleteGoods({ id });
    } catch (const RecordInUse& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    // The neighbour's id is taken before the delete, since the deleted row's position cannot be
    // known after the reload.
    reload(nextId);
}

void TFrmSetGoods::SelectAllExecute()
{
    // Every row is read before selecting, so "全选" marks the whole list and not only the rows read
    // so far.
    grid()->fetchAll();
    grid()->selectAll();
}

void TFrmSetGoods::ChangeTypeExecute()
{
    const QStringList codes = markedCodes();
    const TdmGoods goods = m_goods;
    auto* w = new TFrmBatchEdit(
        QStringLiteral("goods"), static_cast<int>(codes.size()),
        [goods, codes](const QString& code, const QString& name) { goods.changeCategory(codes, code, name); }, this);
    QPointer<TFrmSetGoods> self(this);
    // The reload runs only if the list still exists, and only when the batch dialog accepted after
    // a successful write.
    WindowHost::open(w, [self](int result) {
        if (self && result == QDialog::Accepted)
            self->reload();
    });
}
