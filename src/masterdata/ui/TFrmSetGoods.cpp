#include "masterdata/ui/TFrmSetGoods.h"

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
const QString kLayout = QStringLiteral("goods");
const QString kTreeTitle = QStringLiteral("货品分类");
QPointer<TFrmSetGoods> g_current;
} // namespace

TFrmSetGoods::TFrmSetGoods(const Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_goods(db)
{
    setObjectName(QStringLiteral("FrmSetGoods"));
    setWindowTitle(QStringLiteral("货品信息"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(1000, 620);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(24, 24));
    auto action = [this](const QString& name, const QString& text, const QString& glyph, AppIcons::Group group) {
        auto* a = new QAction(AppIcons::tile(group, glyph), text, this);
        a->setObjectName(name);
        return a;
    };
    AddGoods
        = action(QStringLiteral("AddGoods"), QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic);
    EditGoods
        = action(QStringLiteral("EditGoods"), QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic);
    DelGoods
        = action(QStringLiteral("DelGoods"), QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale);
    FieldShow = action(
        QStringLiteral("FieldShow"), QStringLiteral("显示设置(&F)"), QStringLiteral("设"), AppIcons::Group::System);
    SaveField = action(
        QStringLiteral("SaveField"), QStringLiteral("保存显示(&S)"), QStringLiteral("存"), AppIcons::Group::System);
    Excel = action(QStringLiteral("Excel"), QStringLiteral("导出(&E)"), QStringLiteral("导"), AppIcons::Group::Finance);
    Print = action(QStringLiteral("Print"), QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report);
    CloseFrm
        = action(QStringLiteral("CloseFrm"), QStringLiteral("关闭(&C)"), QStringLiteral("关"), AppIcons::Group::Help);
    tools->addAction(AddGoods);
    tools->addAction(EditGoods);
    tools->addAction(DelGoods);
    tools->addSeparator();
    tools->addAction(FieldShow);
    tools->addAction(SaveField);
    tools->addAction(Excel);
    tools->addAction(Print);
    tools->addSeparator();
    tools->addAction(CloseFrm);
    tools->addSeparator();
    auto* search = new QWidget(tools);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(8, 0, 8, 0);
    searchRow->addWidget(new QLabel(QStringLiteral("查询："), search));
    ComboKey = new QComboBox(search);
    ComboKey->setObjectName(QStringLiteral("ComboKey"));
    ComboKey->setMinimumWidth(100);
    searchRow->addWidget(ComboKey);
    EditKey = new QLineEdit(search);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setMinimumWidth(160);
    EditKey->setClearButtonEnabled(true);
    searchRow->addWidget(EditKey);
    tools->addWidget(search);
    top->addWidget(tools);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter1"));
    TreeView1 = new QTreeWidget(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A title click re-reads the list sorted by the database instead of reading and sorting every
    // row here: with many goods the grid keeps reading a chunk at a time.
    DBGridEh1->setSortOnTitleClick(false);
    split->addWidget(TreeView1);
    split->addWidget(DBGridEh1);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({ 200, 800 });
    top->addWidget(split, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    StatusLabel = new QLabel(status);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    status->addWidget(StatusLabel);
    top->addWidget(status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SelectAll = PopupMenu1->addAction(QStringLiteral("全选"));
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    ChangeType = PopupMenu1->addAction(QStringLiteral("批量修改分类"));
    ChangeType->setObjectName(QStringLiteral("ChangeType"));

    // The main window's goods commands appear here as they are there: a command the user has no
    // right to is greyed out.
    for (QAction* mirror : { AddGoods, EditGoods, DelGoods })
        if (QAction* main = FindAction(mirror->objectName()))
            mirror->setEnabled(main->isEnabled());

    connect(AddGoods, &QAction::triggered, this, &TFrmSetGoods::AddGoodsExecute);
    connect(EditGoods, &QAction::triggered, this, &TFrmSetGoods::EditGoodsExecute);
    connect(DelGoods, &QAction::triggered, this, &TFrmSetGoods::DelGoodsExecute);
    connect(FieldShow, &QAction::triggered, this, &TFrmSetGoods::FieldShowExecute);
    connect(SaveField, &QAction::triggered, this, &TFrmSetGoods::SaveFieldExecute);
    connect(Excel, &QAction::triggered, this, &TFrmSetGoods::ExcelExecute);
    connect(Print, &QAction::triggered, this, &TFrmSetGoods::PrintExecute);
    connect(CloseFrm, &QAction::triggered, this, &QDialog::reject);
    connect(SelectAll, &QAction::triggered, this, &TFrmSetGoods::SelectAllExecute);
    connect(ChangeType, &QAction::triggered, this, &TFrmSetGoods::ChangeTypeExecute);
    connect(DBGridEh1, &DataGrid::sortMarkersChanged, this, [this] { sortChanged(); });
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { EditGoodsExecute(); });
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenu1->popup(DBGridEh1->viewport()->mapToGlobal(pos)); });

    ApplyGridLayout(DBGridEh1, m_db, kLayout);
    FillTree(TreeView1, m_db, QStringLiteral("goods"), kTreeTitle);
    ComboKey->addItems(m_goods.searchCaptions());
    if (ComboKey->count() > 0) {
        ComboKey->setCurrentIndex(0);
        m_filter.searchField = m_goods.searchField(ComboKey->currentText());
    }
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    connect(ComboKey, &QComboBox::currentIndexChanged, this, [this] { searchColumnChosen(); });
    connect(EditKey, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });

    reload();
    g_current = this;
}

TFrmSetGoods::~TFrmSetGoods()
{
    if (g_current == this)
        g_current = nullptr;
}

TFrmSetGoods* TFrmSetGoods::current()
{
    return g_current.data();
}

qint64 TFrmSetGoods::currentId() const
{
    const int row = DBGridEh1->currentRow();
    return row < 0 ? 0 : DBGridEh1->value(row, QStringLiteral("id")).toLongLong();
}

void TFrmSetGoods::reload(qint64 selectId)
{
    const qint64 keep = selectId > 0 ? selectId : currentId();
    try {
        DBGridEh1->setQuery(m_goods.openList(m_filter));
        m_count = m_goods.countList(m_filter);
    } catch (const DbError& e) {
        DBGridEh1->closeData();
        m_count = 0;
        showCount();
        Prompter::instance().error(this, e.message());
        return;
    }
    showCount();
    // The goods asked for is looked for as far as it takes; the row that was current only among
    // the rows read (in entry order that is cheap: reading stops once the ids pass it).
    if (keep > 0)
        selectGoods(keep, selectId > 0 || (m_filter.order.isEmpty() && DBGridEh1->activeSortText().isEmpty()));
}

void TFrmSetGoods::showCount()
{
    StatusLabel->setText(QStringLiteral("共有%1条货品记录").arg(m_count));
}

void TFrmSetGoods::selectGoods(qint64 id, bool readOn)
{
    DataGridModel* model = DBGridEh1->gridModel();
    const bool inIdOrder = m_filter.order.isEmpty() && DBGridEh1->activeSortText().isEmpty();
    for (int row = 0;; ++row) {
        if (row >= DBGridEh1->rowCount()) {
            // In id order, read on only while the goods may still be ahead.
            if (!readOn || !model->canFetchMore()
                || (inIdOrder && row > 0 && DBGridEh1->value(row - 1, QStringLiteral("id")).toLongLong() > id))
                return;
            model->fetchMore();
            if (row >= DBGridEh1->rowCount())
                return;
        }
        if (DBGridEh1->value(row, QStringLiteral("id")).toLongLong() == id) {
            DBGridEh1->setCurrentRow(row);
            return;
        }
    }
}

bool TFrmSetGoods::moveCurrent(Move where)
{
    const int rows = DBGridEh1->rowCount();
    if (rows == 0)
        return false;
    const int row = DBGridEh1->currentRow();
    int target = row;
    switch (where) {
    case Move::First:
        target = 0;
        break;
    case Move::Prior:
        target = qMax(0, row - 1);
        break;
    case Move::Next:
        if (row + 1 >= DBGridEh1->rowCount() && DBGridEh1->gridModel()->canFetchMore())
            DBGridEh1->gridModel()->fetchMore();
        target = qMin(DBGridEh1->rowCount() - 1, row + 1);
        break;
    case Move::Last:
        DBGridEh1->fetchAll();
        target = DBGridEh1->rowCount() - 1;
        break;
    }
    if (target == row)
        return false;
    DBGridEh1->setCurrentRow(target);
    return true;
}

QStringList TFrmSetGoods::markedCodes() const
{
    QStringList codes;
    for (int row : DBGridEh1->selectedRows())
        codes << DBGridEh1->value(row, QStringLiteral("goodscode")).toString();
    return codes;
}

void TFrmSetGoods::treeNodeChosen(QTreeWidgetItem* item)
{
    QString code, name;
    if (item && item->parent()) {
        code = TreeNodeCode(item);
        name = TextAfterLast(item->text(0), QStringLiteral("-"));
    }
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
    for (const DataGrid::SortMarker& m : DBGridEh1->sortMarkers())
        order.append({ m.field, m.up });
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
    if (!EditKey->text().isEmpty())
        reload();
}

void TFrmSetGoods::searchTextChanged()
{
    m_filter.searchText = EditKey->text();
    reload();
}

void TFrmSetGoods::runCommand(const QString& name)
{
    if (QAction* main = FindAction(name)) {
        if (main->isEnabled())
            main->trigger();
        return;
    }
    CommandRegistry::run(name, this);
}

void TFrmSetGoods::AddGoodsExecute()
{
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
    if (isEmpty() || id <= 0)
        return;
    if (!ConfirmDelete(this))
        return;
    // The row after the deleted one (or before it, at the end) becomes current.
    const int row = DBGridEh1->currentRow();
    if (row + 1 >= DBGridEh1->rowCount() && DBGridEh1->gridModel()->canFetchMore())
        DBGridEh1->gridModel()->fetchMore();
    qint64 nextId = 0;
    if (row + 1 < DBGridEh1->rowCount())
        nextId = DBGridEh1->value(row + 1, QStringLiteral("id")).toLongLong();
    else if (row > 0)
        nextId = DBGridEh1->value(row - 1, QStringLiteral("id")).toLongLong();
    try {
        m_goods.deleteGoods({ id });
    } catch (const RecordInUse& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    reload(nextId);
}

void TFrmSetGoods::FieldShowExecute()
{
    try {
        WindowHost::open(new TFrmFieldShow(m_db, kLayout, this));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetGoods::SaveFieldExecute()
{
    try {
        SaveGridLayout(DBGridEh1, m_db, kLayout, true);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TFrmSetGoods::ExcelExecute()
{
    ExportGridToExcel(DBGridEh1, windowTitle());
}

void TFrmSetGoods::PrintExecute()
{
    PrintGrid(windowTitle(), DBGridEh1);
}

void TFrmSetGoods::SelectAllExecute()
{
    DBGridEh1->fetchAll();
    DBGridEh1->selectAll();
}

void TFrmSetGoods::ChangeTypeExecute()
{
    const QStringList codes = markedCodes();
    const TdmGoods goods = m_goods;
    auto* w = new TFrmBatchEdit(
        QStringLiteral("goods"), static_cast<int>(codes.size()),
        [goods, codes](const QString& code, const QString& name) { goods.changeCategory(codes, code, name); }, this);
    QPointer<TFrmSetGoods> self(this);
    WindowHost::open(w, [self](int result) {
        if (self && result == QDialog::Accepted)
            self->reload();
    });
}
