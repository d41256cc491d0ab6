/*
 * Lets the operator narrow the goods list by a category tree and four search boxes, then hands
 * chosen goods to the caller through the Caller callbacks. Every change of a search box or tree
 * node rewrites m_filter and calls reload, which asks m_dm for the totals and the row query and
 * gives both to the grid. Picks go through Button2Click and pickRow. For the bill editor the
 * dialog stays open and drops each goods the caller took; for any other caller it picks one row
 * and accepts. done saves the grid layout however the dialog closes.
 */
#include "bills/ui/TFrmSelectGoods.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FillTree.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBillType.h"
#include "masterdata/ui/CategoryBrowse.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Name under which the grid layout is read, offered in the grid's menu and saved on close.
const QString kLayout = QStringLiteral("selectgoods");
} // namespace

TFrmSelectGoods::TFrmSelectGoods(const Database& db, const Caller& caller, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
    , m_caller(caller)
{
    setObjectName(QStringLiteral("FrmSelectGoods"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    resize(980, 600);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);

    auto* boxes = new QHBoxLayout;
    // Builds one labelled search box; each box's textChanged calls searchChanged, so every
    // keystroke re-reads the list with all four texts.
    auto box = [this, boxes](const QString& name, const QString& caption) {
        boxes->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setClearButtonEnabled(true);
        e->setMinimumWidth(110);
        boxes->addWidget(e, 1);
        boxes->addSpacing(8);
        connect(e, &QLineEdit::textChanged, this, [this] { searchChanged(); });
        return e;
    };
    EditGoodsCode = box(QStringLiteral("EditGoodsCode"), QStringLiteral("货品编码"));
    EditGoodsName = box(QStringLiteral("EditGoodsName"), QStringLiteral("货品名称"));
    EditGoodsUnit = box(QStringLiteral("EditGoodsUnit"), QStringLiteral("规格型号"));
    EditPinYin = box(QStringLiteral("EditPinYin"), QStringLiteral("拼音简码"));
    Button2 = new QPushButton(QStringLiteral("选择(&S)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Only the pick button is default, so Enter picks; the other two buttons are kept from
    // becoming default when they get focus.
    Button2->setDefault(true);
    Btn_Add = new QPushButton(QStringLiteral("新增货品(&A)"), this);
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Add->setAutoDefault(false);
    BtnClose = new QPushButton(QStringLiteral("关闭(&C)"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    boxes->addWidget(Button2);
    boxes->addWidget(Btn_Add);
    boxes->addWidget(BtnClose);
    top->addLayout(boxes);

    auto* split = new QSplitter(Qt::Horizontal, this);
    TreeView1 = new QTreeWidget(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    DBGridEh1 = new DataGrid(split);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    split->addWidget(TreeView1);
    split->addWidget(DBGridEh1);
    // The grid takes any extra width; the tree starts at 180 of the 980 pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({ 180, 800 });
    top->addWidget(split, 1);

    PopupMenu1 = AttachGridLayoutMenu(DBGridEh1, m_db, kLayout);
    // A double-click on a row picks the same way as the pick button.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { Button2Click(); });
    connect(Button2, &QPushButton::clicked, this, &TFrmSelectGoods::Button2Click);
    connect(Btn_Add, &QPushButton::clicked, this, &TFrmSelectGoods::BtnAddClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    // New goods may be added here exactly when the user may add goods at all.
    if (QAction* add = FindAction(QStringLiteral("AddGoods")))
        Btn_Add->setEnabled(add->isEnabled());
    else
        Btn_Add->setEnabled(static_cast<bool>(Pickers::GoodsEditor));

    setWindowTitle(QStringLiteral("选择商品"));
    // The depot always comes from the caller. The caller's category filter applies only outside
    // the bill editor; there, a bill kind that is found supplies its goods kinds instead.
    m_filter.depot = m_caller.depot;
    if (!pickingForBill()) {
        m_filter.showCategory = m_caller.showCategory;
        m_filter.hideCategory = m_caller.hideCategory;
    }
    // A DbError from any of the three reads skips the rest of this block, so the tree or layout
    // may stay unfilled, yet the list is still read below.
    try {
        if (pickingForBill() && !m_caller.kindName.isEmpty()) {
            if (const std::optional<BillKind> k = TdmBillType(m_db).KindByName(m_caller.kindName)) {
                m_kind = *k;
                setWindowTitle(QStringLiteral("选择商品-") + m_kind.caption);
                m_filter.showCategory = m_kind.showCategory;
            }
        }
        FillTree(TreeView1, m_db, QStringLiteral("goods"), QStringLiteral("分类信息"));
        ApplyGridLayout(DBGridEh1, m_db, kLayout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // Both signals may fire for one click; treeNodeChosen ignores a node whose code equals the
    // current filter, so the list is read only once.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { treeNodeChosen(item); });
    reload();
    DBGridEh1->setFocus();
}

void TFrmSelectGoods::reload()
{
    try {
        // The rows come in chunks as the grid scrolls; the footer's count and sums over every goods
        // listed come from one aggregate query.
        const TdmSelectGoods::Totals t = m_dm.ListTotals(m_filter);
        DBGridEh1->setQuery(m_dm.OpenList(m_filter), DataGrid::FooterTotals { t.count, t.sums });
    } catch (const DbError& e) {
        // On failure the grid drops its data, so it shows no rows left over from an earlier
        // filter.
        DBGridEh1->closeData();
        Prompter::instance().error(this, e.message());
    }
}

QStringList TFrmSelectGoods::listedCodes() const
{
    QStringList out;
    // Fetches every chunk first; otherwise rowCount would count only the rows read so far.
    DBGridEh1->fetchAll();
    for (int r = 0; r < DBGridEh1->rowCount(); ++r)
        out << DBGridEh1->value(r, QStringLiteral("goodscode")).toString();
    return out;
}

void TFrmSelectGoods::treeNodeChosen(QTreeWidgetItem* item)
{
    // A null item (no current node) clears the category filter.
    const QString code = item ? CategoryBrowse::of(item).code : QString();
    if (code == m_filter.typeCode)
        return;
    m_filter.typeCode = code;
    reload();
}

void TFrmSelectGoods::searchChanged()
{
    m_filter.goodsCode = EditGoodsCode->text();
    m_filter.goodsName = EditGoodsName->text();
    m_filter.goodsUnit = EditGoodsUnit->text();
    m_filter.pinyin = EditPinYin->text();
    reload();
}

bool TFrmSelectGoods::pickRow(int row)
{
    const QString code = DBGridEh1->value(row, QStringLiteral("goodscode")).toString().trimmed();
    // A goods the caller already holds is refused before the callback, so it is never handed over
    // twice.
    if (m_caller.holds && m_caller.holds(code)) {
        Prompter::instance().inform(this, QStringLiteral("该商品已选择！"));
        return false;
    }
    // Without a picked callback nothing is handed over, but the row still counts as picked when
    // the caller has no holds check.
    if (m_caller.picked)
        m_caller.picked({ code });
    // A product whose quantity was not confirmed is not on the bill: it stays in the list.
    return !m_caller.holds || m_caller.holds(code);
}

void TFrmSelectGoods::Button2Click()
{
    if (DBGridEh1->rowCount() == 0)
        return;
    // Two or more marked rows are picked together; otherwise only the current row is picked, and
    // with no current row nothing happens.
    QList<int> rows = DBGridEh1->selectedRows();
    if (rows.size() < 2) {
        const int r = DBGridEh1->currentRow();
        if (r < 0)
            return;
        rows = { r };
    }
    if (!pickingForBill()) {
        // A report window takes one goods and the picker closes.
        pickRow(rows.first());
        accept();
        return;
    }
    // The caller may close the picker from its callback.
    QPointer<TFrmSelectGoods> self(this);
    // Rows the caller refused or did not take stay in the list.
    QList<int> picked;
    for (int r : std::as_const(rows)) {
        if (!self)
            return;
        if (pickRow(r))
            picked << r;
    }
    if (!self)
        return;
    // Picked goods leave the list (not the database), last row first so the others keep their places.
    for (auto it = picked.crbegin(); it != picked.crend(); ++it)
        DBGridEh1->removeRow(*it);
}

void TFrmSelectGoods::BtnAddClick()
{
    // Both conditions are checked again because the slot is public and can be called while the
    // button is disabled.
    if (!Btn_Add->isEnabled() || !Pickers::GoodsEditor)
        return;
    QPointer<TFrmSelectGoods> self(this);
    // The editor reports back later; the QPointer keeps a picker that has since closed from being
    // reloaded.
    Pickers::GoodsEditor(this, [self](const QString&) {
        if (self)
            self->reload();
    });
}

void TFrmSelectGoods::done(int result)
{
    try {
        // Saves the layout whether the dialog was accepted or rejected, before QDialog::done
        // closes it.
        SaveGridLayout(DBGridEh1, m_db, kLayout, false);
    } catch (const DbError&) {
        // The layout stays as it was; nothing the operator has to act on.
    }
    QDialog::done(result);
}
