/*
 * Edits the list of materials that make up one product, kept in memory and written to the database
 * on request. The constructor builds the page, fills the category tree and grid layouts, restores
 * the window size and then calls setProduct, which loads the product's saved rows into m_rows.
 * Candidate goods come from m_dm.openCandidates, narrowed by m_filter, which holds the typed text
 * and the category that was double-clicked. Adding or editing opens a TFrmAddMaterialConfirm
 * window whose callback changes m_rows and marks the row in m_unsaved. These two lists always stay
 * the same length. Saving writes only the marked rows, but deleting a saved row hits the database
 * at once.
 */
#include "bills/ui/TFrmAddMaterial.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TDMSoftinfo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FillTree.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddMaterialConfirm.h"
#include "masterdata/ui/CategoryBrowse.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The config section shared by the size read in the constructor and the size written in done.
const QString kSizeSection = QStringLiteral("AddMaterial");
// Lower bounds on the window size: the constructor raises smaller stored sizes to these, and done
// stores these when the window is at or below them.
constexpr int kMinWidth = 803;
constexpr int kMinHeight = 673;

// Asked by mayDropUnsaved before closing or switching product while any row is still marked
// unsaved.
const QString kUnsavedQuestion = QStringLiteral("原材料尚未保存，是否放弃修改？");

// Display-only boxes: the user cannot type in them, and only setProduct and showCandidate fill
// them.
QLineEdit* shownBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// The function keys work as shortcuts without Alt. Because auto-default is off, a focused button
// does not become the dialog's default, so Enter in the find box does not press it.
QPushButton* button(QWidget* parent, const char* name, const QString& text, Qt::Key key)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setShortcut(QKeySequence(key));
    b->setAutoDefault(false);
    return b;
}

// The text of the "操作说明" tab. It describes the filtering, the add, edit, delete and save buttons,
// and the rule that additions and edits are written only on save.
const char* kHelp
    = "1. 在左边的货品分类中双击一个类别，右边只列出该类别（含下级类别）的原材料和半成品；双击根节点列出全部。\n"
      "2. 在“查找原材料:”中输入编码、名称或拼音简码，列表随输入即时筛选。\n"
      "3. 选中一个原材料，按“添加原材料(F5)”或双击它，选择所在仓库并输入数量后确认。\n"
      "4. 在已有的原材料中选中一行，按“编辑原材料(F6)”或双击它可修改仓库和数量；"
      "按“删除原材料(F7)”立即删除。\n"
      "5. 添加和修改的原材料在按“保存配料单(F8)”后才写入，退出前请先保存。\n"
      "6. 数量是生产一个单位产品所需的原材料数量；生产产品时从所选仓库中减去。";
} // namespace

TFrmAddMaterial::TFrmAddMaterial(const Database& db, const QString& productcode, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("FrmAddMaterial"));
    setWindowTitle(QStringLiteral("原材料内容"));
    // Drops the "?" context-help button and adds a maximize button.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(pages, 1);
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabMaterial"));
    pages->addTab(page, QStringLiteral("原材料内容"));
    auto* help = new QLabel(QString::fromUtf8(kHelp), pages);
    help->setObjectName(QStringLiteral("LabelHelp"));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setMargin(12);
    pages->addTab(help, QStringLiteral("操作说明"));
    auto* body = new QVBoxLayout(page);

    // The product.
    GroupProduct = new QGroupBox(page);
    GroupProduct->setObjectName(QStringLiteral("GroupProduct"));
    auto* product = new QHBoxLayout(GroupProduct);
    EditProductCode = shownBox(GroupProduct, "EditProductCode");
    BtnProduct = new QToolButton(GroupProduct);
    BtnProduct->setObjectName(QStringLiteral("BtnProduct"));
    BtnProduct->setText(QStringLiteral("…"));
    EditProductName = shownBox(GroupProduct, "EditProductName");
    EditProductUnit = shownBox(GroupProduct, "EditProductUnit");
    EditProductUnits = shownBox(GroupProduct, "EditProductUnits");
    product->addWidget(new QLabel(QStringLiteral("产品编码:"), GroupProduct));
    product->addWidget(EditProductCode, 2);
    product->addWidget(BtnProduct);
    product->addWidget(new QLabel(QStringLiteral("产品名称:"), GroupProduct));
    product->addWidget(EditProductName, 3);
    product->addWidget(new QLabel(QStringLiteral("规格型号:"), GroupProduct));
    product->addWidget(EditProductUnit, 2);
    product->addWidget(new QLabel(QStringLiteral("单位:"), GroupProduct));
    product->addWidget(EditProductUnits, 1);
    body->addWidget(GroupProduct);

    // The candidates.
    GroupMaterial = new QGroupBox(page);
    GroupMaterial->setObjectName(QStringLiteral("GroupMaterial"));
    auto* material = new QHBoxLayout(GroupMaterial);
    auto* split = new QSplitter(Qt::Horizontal, GroupMaterial);
    TreeView1 = new QTreeWidget(split);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找原材料:"), right));
    EditFind = new QLineEdit(right);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setClearButtonEnabled(true);
    find->addWidget(EditFind, 1);
    rightLayout->addLayout(find);
    DBGridGoods = new DataGrid(right);
    DBGridGoods->setObjectName(QStringLiteral("DBGridGoods"));
    // Single-row selection, so currentRow names exactly one candidate for BtnAddClick and
    // showCandidate.
    DBGridGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridGoods->setSelectionMode(QAbstractItemView::SingleSelection);
    rightLayout->addWidget(DBGridGoods, 1);
    auto* current = new QGridLayout;
    EditGoodsCode = shownBox(right, "EditGoodsCode");
    EditGoodsName = shownBox(right, "EditGoodsName");
    EditGoodsUnit = shownBox(right, "EditGoodsUnit");
    EditUnits = shownBox(right, "EditUnits");
    current->addWidget(new QLabel(QStringLiteral("原材料编码:"), right), 0, 0);
    current->addWidget(EditGoodsCode, 0, 1);
    current->addWidget(new QLabel(QStringLiteral("原材料名称:"), right), 0, 2);
    current->addWidget(EditGoodsName, 0, 3);
    current->addWidget(new QLabel(QStringLiteral("规格型号:"), right), 1, 0);
    current->addWidget(EditGoodsUnit, 1, 1);
    current->addWidget(new QLabel(QStringLiteral("单位:"), right), 1, 2);
    current->addWidget(EditUnits, 1, 3);
    rightLayout->addLayout(current);
    split->addWidget(TreeView1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // Starting widths of the tree and the list. The stretch factor gives any extra width to the
    // list side.
    split->setSizes({ 180, 620 });
    material->addWidget(split);
    body->addWidget(GroupMaterial, 3);

    // The product's materials.
    GroupExisting = new QGroupBox(page);
    GroupExisting->setObjectName(QStringLiteral("GroupExisting"));
    auto* existing = new QVBoxLayout(GroupExisting);
    DBGridMaterial = new DataGrid(GroupExisting);
    DBGridMaterial->setObjectName(QStringLiteral("DBGridMaterial"));
    DBGridMaterial->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMaterial->setSelectionMode(QAbstractItemView::SingleSelection);
    existing->addWidget(DBGridMaterial);
    body->addWidget(GroupExisting, 2);

    auto* buttons = new QHBoxLayout;
    BtnAdd = button(this, "BtnAdd", QStringLiteral("添加原材料(&F5)"), Qt::Key_F5);
    BtnEdit = button(this, "BtnEdit", QStringLiteral("编辑原材料(&F6)"), Qt::Key_F6);
    BtnDel = button(this, "BtnDel", QStringLiteral("删除原材料(&F7)"), Qt::Key_F7);
    BtnSave = button(this, "BtnSave", QStringLiteral("保存配料单(&F8)"), Qt::Key_F8);
    BtnClose = button(this, "BtnClose", QStringLiteral("退出(&F4)"), Qt::Key_F4);
    buttons->addStretch(1);
    for (QPushButton* b : { BtnAdd, BtnEdit, BtnDel, BtnSave, BtnClose })
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(BtnAdd, &QPushButton::clicked, this, &TFrmAddMaterial::BtnAddClick);
    connect(BtnEdit, &QPushButton::clicked, this, &TFrmAddMaterial::BtnEditClick);
    connect(BtnDel, &QPushButton::clicked, this, &TFrmAddMaterial::BtnDelClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmAddMaterial::BtnSaveClick);
    connect(BtnClose, &QPushButton::clicked, this, &TFrmAddMaterial::reject);
    connect(BtnProduct, &QToolButton::clicked, this, &TFrmAddMaterial::BtnProductClick);
    // Double-clicking a candidate adds it, and double-clicking an existing material edits it, the
    // same as F5 and F6.
    connect(DBGridGoods, &DataGrid::rowDoubleClicked, this, [this] { BtnAddClick(); });
    connect(DBGridGoods, &DataGrid::currentRowChanged, this, [this] { showCandidate(); });
    connect(DBGridMaterial, &DataGrid::rowDoubleClicked, this, [this] { BtnEditClick(); });
    // Every edit of the find text re-runs the candidate query at once. The category chosen earlier
    // stays in m_filter, so both narrow the list together.
    connect(EditFind, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filter.text = text.trimmed();
        reloadCandidates();
    });
    // The category is taken from the item's CategoryBrowse data. The typed text is kept, so the
    // list shows the category's goods that also match it.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_filter.typeCode = CategoryBrowse::of(item).code;
        reloadCandidates();
    });

    // A failure here is only reported. The dialog still opens, possibly with an empty tree or an
    // unstyled grid.
    try {
        FillTree(TreeView1, m_db, QStringLiteral("goods"), QStringLiteral("货品分类"));
        ApplyGridLayout(DBGridGoods, m_db, QStringLiteral("goods"));
        ApplyGridLayout(DBGridMaterial, m_db, TdmBom::MaterialLayout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // After the user changes a grid's layout, the candidates are re-queried and the material rows
    // redrawn, so the new columns show.
    AttachGridLayoutMenu(DBGridGoods, m_db, QStringLiteral("goods"), [this] { reloadCandidates(); });
    AttachGridLayoutMenu(DBGridMaterial, m_db, TdmBom::MaterialLayout, [this] { showRows(); });

    // Defaults used when there is no config. For example, a stored width of 600 becomes 803
    // through the qMax below.
    int w = 900, h = 700;
    if (IniFile* ini = Session::current().config) {
        w = ini->readInteger(kSizeSection, QStringLiteral("width"), w);
        h = ini->readInteger(kSizeSection, QStringLiteral("height"), h);
    }
    resize(qMax(w, kMinWidth), qMax(h, kMinHeight));

    // setProduct loads the rows for the existing-materials grid. reloadCandidates then fills the
    // candidate list and the boxes under it.
    setProduct(productcode);
    reloadCandidates();
    EditFind->setFocus();
}

// When no goods matches the code, a placeholder product with id 0 and only the trimmed code is
// used, so the titles and name box come out empty. On a database error m_product keeps its earlier
// value. loadRows at the end throws away any unsaved rows, which is why BtnProductClick asks
// mayDropUnsaved first.
void TFrmAddMaterial::setProduct(const QString& productcode)
{
    try {
        if (const std::optional<BomGoods> g = m_dm.goods(productcode))
            m_product = *g;
        else
            m_product = BomGoods { 0, productcode.trimmed(), {}, {}, {}, {} };
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    const QString name = m_product.goodsname;
    GroupProduct->setTitle(QStringLiteral("产品信息-") + name);
    GroupMaterial->setTitle(name + QStringLiteral("-原材料详细信息"));
    GroupExisting->setTitle(name + QStringLiteral("-已有的原材料"));
    EditProductCode->setText(m_product.goodscode);
    EditProductName->setText(name);
    EditProductUnit->setText(m_product.goodsunit);
    EditProductUnits->setText(m_product.units);
    loadRows();
}

// Replaces m_rows with what the database holds and clears every unsaved mark. A failed read leaves
// an empty list rather than stale rows.
void TFrmAddMaterial::loadRows()
{
    try {
        m_rows = m_dm.materials(m_product.goodscode);
    } catch (const DbError& e) {
        m_rows.clear();
        Prompter::instance().error(this, e.message());
    }
    // One false flag per loaded row. The flags run parallel to m_rows by index.
    m_unsaved = QList<bool>(m_rows.size(), false);
    showRows();
}

// A negative `current` keeps the grid's current row. The choice is clamped into range: with 4 rows
// left, a request for 4 selects row 3.
void TFrmAddMaterial::showRows(int current)
{
    if (current < 0)
        current = DBGridMaterial->currentRow();
    QList<QVariantList> rows;
    for (const BomMaterial& m : std::as_const(m_rows))
        rows << QVariantList { m.id, m.productcode, m.goodscode, m.goodsname, m.goodsunit, m.units, m.number,
            m.depotname };
    DBGridMaterial->setRows({ QStringLiteral("id"), QStringLiteral("productcode"), QStringLiteral("goodscode"),
                                QStringLiteral("goodsname"), QStringLiteral("goodsunit"), QStringLiteral("units"),
                                QStringLiteral("number"), QStringLiteral("depotname") },
        rows);
    if (!m_rows.isEmpty())
        DBGridMaterial->setCurrentRow(qBound(0, current, int(m_rows.size()) - 1));
}

bool TFrmAddMaterial::hasUnsavedRows() const
{
    return m_unsaved.contains(true);
}

// On a query error the grid's data is closed, so no stale candidates remain. A fresh result with
// no current row gets its first row, and the boxes below follow.
void TFrmAddMaterial::reloadCandidates()
{
    try {
        DBGridGoods->setQuery(m_dm.openCandidates(m_filter));
    } catch (const DbError& e) {
        DBGridGoods->closeData();
        Prompter::instance().error(this, e.message());
    }
    if (DBGridGoods->rowCount() > 0 && DBGridGoods->currentRow() < 0)
        DBGridGoods->setCurrentRow(0);
    showCandidate();
}

// With no current row, all four boxes are cleared.
void TFrmAddMaterial::showCandidate()
{
    const int r = DBGridGoods->currentRow();
    auto value = [&](const char* field) {
        return r < 0 ? QString() : DBGridGoods->value(r, QLatin1String(field)).toString().trimmed();
    };
    EditGoodsCode->setText(value("goodscode"));
    EditGoodsName->setText(value("goodsname"));
    EditGoodsUnit->setText(value("goodsunit"));
    EditUnits->setText(value("units"));
}

// Needs both a chosen candidate and a product code. The product itself is refused, and a material
// already listed is offered for editing instead. A new row from newMaterial gets the configured
// default material depot, and nothing happens when either lookup fails or no row comes back.
void TFrmAddMaterial::BtnAddClick()
{
    const int r = DBGridGoods->currentRow();
    if (r < 0 || m_product.goodscode.isEmpty())
        return;
    const QString code = DBGridGoods->value(r, QStringLiteral("goodscode")).toString().trimmed();
    if (code == m_product.goodscode) {
        Prompter::instance().inform(this, QStringLiteral("产品不能作为自己的原材料！"));
        return;
    }
    const int existing = TdmBom::indexOf(m_rows, code);
    if (existing >= 0) {
        if (Prompter::instance().askYesNo(this, QStringLiteral("已经有此原材料，确定要修改？")))
            editRow(existing);
        return;
    }
    std::optional<BomMaterial> row;
    QString depot;
    if (!Guarded(this, [&] {
            row = m_dm.newMaterial(m_product.goodscode, code);
            depot = TDMSoftinfo(m_db).load().defaultMeterialDepot;
        }))
        return;
    if (!row)
        return;
    row->depotname = depot.trimmed();
    // The confirm window can outlive this dialog. The guarded pointer makes the callback do
    // nothing once the dialog is gone.
    QPointer<TFrmAddMaterial> self(this);
    WindowHost::open(new TFrmAddMaterialConfirm(
        m_db, m_product.goodsname + QStringLiteral("-原材料添加"), *row,
        [self](const BomMaterial& m) {
            if (!self)
                return;
            // Another window may have added it meanwhile (a second candidate picked quickly).
            if (TdmBom::indexOf(self->m_rows, m.goodscode) >= 0)
                throw DbRefusal(QStringLiteral("已经有此原材料“%1”，不能重复添加！").arg(m.goodscode));
            self->m_rows << m;
            self->m_unsaved << true;
            // The new row is appended last and marked unsaved, and it becomes the selected row.
            self->showRows(int(self->m_rows.size()) - 1);
        },
        false, this));
}

// Edits a copy of the row in a confirm window. When the row has no goods name, the title uses the
// product's name.
void TFrmAddMaterial::editRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const BomMaterial row = m_rows[index];
    const QString name = row.goodsname.isEmpty() ? m_product.goodsname : row.goodsname;
    QPointer<TFrmAddMaterial> self(this);
    const QString code = row.goodscode;
    WindowHost::open(new TFrmAddMaterialConfirm(
        m_db, name + QStringLiteral("-原材料修改"), row,
        [self, code](const BomMaterial& m) {
            if (!self)
                return;
            const int at = TdmBom::indexOf(self->m_rows, code);
            if (at < 0)
                throw DbRefusal(QStringLiteral("原材料“%1”已被删除！").arg(code));
            self->m_rows[at] = m;
            self->m_unsaved[at] = true;
            self->showRows(at);
        },
        false, this));
}

void TFrmAddMaterial::BtnEditClick()
{
    editRow(DBGridMaterial->currentRow());
}

// A row with an id above 0 is already in the database and is deleted there at once, so saving is
// not needed for it. Rows not yet saved are only dropped from the lists. If the database delete
// fails, both lists stay as they were.
void TFrmAddMaterial::BtnDelClick()
{
    const int r = DBGridMaterial->currentRow();
    if (r < 0 || r >= m_rows.size() || !ConfirmDelete(this))
        return;
    const BomMaterial row = m_rows[r];
    if (row.id > 0 && !Guarded(this, [&] { m_dm.deleteMaterial(row.id); }))
        return;
    m_rows.removeAt(r);
    m_unsaved.removeAt(r);
    // Selects the row that moved into the deleted one's place, or the new last row when the last
    // was removed.
    showRows(r);
}

// Only rows marked unsaved are written, and nothing happens when none are marked. A refusal shows
// its own message, and other errors are logged with a generic notice. In both cases the marks
// stay, so saving can be tried again.
void TFrmAddMaterial::BtnSaveClick()
{
    QList<BomMaterial> changed;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_unsaved[i])
            changed << m_rows[i];
    if (changed.isEmpty())
        return;
    try {
        m_dm.saveMaterials(m_product.goodscode, changed);
    } catch (const DbRefusal& e) {
        Prompter::instance().inform(this, e.message());
        return;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功！"));
    // Reloads after success, which clears the marks and picks up what the database now holds for
    // each row.
    loadRows();
}

// True when nothing is unsaved or the user agrees to drop the changes.
bool TFrmAddMaterial::mayDropUnsaved()
{
    return !hasUnsavedRows() || Prompter::instance().askYesNo(this, kUnsavedQuestion);
}

// The list window is a child of this dialog and is left to WindowHost to show.
void TFrmAddMaterial::BtnProductClick()
{
    // A small list of the products (layout "bom"); a double click switches to the product.
    auto* list = new QDialog(this);
    list->setObjectName(QStringLiteral("FrmSelectProduct"));
    list->setWindowTitle(QStringLiteral("选择产品"));
    list->resize(640, 420);
    auto* layout = new QVBoxLayout(list);
    auto* grid = new DataGrid(list);
    grid->setObjectName(QStringLiteral("DBGridProduct"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid);
    try {
        ApplyGridLayout(grid, m_db, TdmBom::ProductLayout);
        grid->setQuery(m_dm.openProducts({}));
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    QPointer<TFrmAddMaterial> self(this);
    connect(grid, &DataGrid::rowDoubleClicked, list, [self, list, grid](int row) {
        const QString code = grid->value(row, QStringLiteral("goodscode")).toString().trimmed();
        // The list closes on any double-click, even when the product does not change. The same
        // product, an empty code, or a refusal to drop unsaved rows leaves the current product as
        // it is.
        list->accept();
        if (!self || code.isEmpty() || code == self->m_product.goodscode || !self->mayDropUnsaved())
            return;
        self->setProduct(code);
    });
    WindowHost::open(list);
}

// Esc, "退出(F4)" and the close button all come here, and unsaved rows must be confirmed before the
// dialog closes.
void TFrmAddMaterial::reject()
{
    if (!mayDropUnsaved())
        return;
    QDialog::reject();
}

// The size is stored for every result and raised to the minimum: a width of 700 is stored as 803.
void TFrmAddMaterial::done(int result)
{
    if (IniFile* ini = Session::current().config) {
        try {
            ini->writeString(kSizeSection, QStringLiteral("width"),
                width() <= kMinWidth ? QString::number(kMinWidth) : QString::number(width()));
            ini->writeString(kSizeSection, QStringLiteral("height"),
                height() <= kMinHeight ? QString::number(kMinHeight) : QString::number(height()));
        } catch (const DbError&) {
            // The size is a convenience; a read-only Config.ini must not keep the window open.
        }
    }
    QDialog::done(result);
}
