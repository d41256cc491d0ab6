/*
 * Shows products in the upper grid and, in the lower grid, the materials of the current product,
 * reloaded on each change of current row. The product list follows ComboKey's search field,
 * EditKey's text and the finished/semi-finished choice. Product commands open TFrmAddGoods limited
 * to product categories, and they follow the enabled state of the main goods actions. Adding
 * materials opens TFrmAddMaterial. Editing one opens TFrmAddMaterialConfirm, which writes the row
 * at once through a copy of the data module, and a delete is written after confirmation. The
 * window size is kept in the config's BomSize section, never below 562×480.
 */
#include "bills/ui/TFrmBOM.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/BillPrint.h"
#include "bills/ui/TFrmAddMaterial.h"
#include "bills/ui/TFrmAddMaterialConfirm.h"
#include "masterdata/ui/TFrmAddGoods.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kSizeSection = QStringLiteral("BomSize");
// The smallest window size that is read or stored.
constexpr int kMinWidth = 562;
constexpr int kMinHeight = 480;

// Defaults to 900×620 when there is no config or no stored keys. Each side is raised to its
// minimum, so a stored width of 400 gives 562.
QSize storedSize()
{
    int w = 900, h = 620;
    if (IniFile* ini = Session::current().config) {
        w = ini->readInteger(kSizeSection, QStringLiteral("width"), w);
        h = ini->readInteger(kSizeSection, QStringLiteral("height"), h);
    }
    return QSize(qMax(w, kMinWidth), qMax(h, kMinHeight));
}

// A product command may be used exactly when the user may use the goods command.
void followRight(QAction* action, const char* goodsCommand)
{
    // With no such main action, the product action keeps its default enabled state. The connection
    // keeps both in step when rights change later.
    if (QAction* main = FindAction(QLatin1String(goodsCommand))) {
        action->setEnabled(main->isEnabled());
        QObject::connect(main, &QAction::enabledChanged, action, &QAction::setEnabled);
    }
}

// Adds an action to the materials toolbar. The bar is the connection's context object, so the
// callback is dropped along with the bar.
QAction* materialTool(QToolBar* bar, const char* name, const QString& text, const QString& glyph, AppIcons::Group group,
    std::function<void()> run)
{
    QAction* a = bar->addAction(AppIcons::tile(group, glyph), text);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, bar, std::move(run));
    return a;
}
} // namespace

TFrmBOM::TFrmBOM(const Database& db, QWidget* parent, ProductPicked picked)
    : GridWindow(db,
        { QStringLiteral("FrmBOM"), QStringLiteral("产品组装BOM单"), TdmBom::ProductLayout,
            QStringLiteral("DBGridProduct"), QStringLiteral("goodscode"), QStringLiteral("共有%1个产品"),
            storedSize() },
        parent)
    , m_dm(db)
    , m_picked(std::move(picked))
{
    // Add, edit and delete product each follow the matching goods command.
    followRight(addTool("AddProduct", QStringLiteral("新增产品"), QStringLiteral("增"), AppIcons::Group::Production,
                    [this] { AddProductExecute(); }),
        "AddGoods");
    followRight(addTool("EditProduct", QStringLiteral("修改产品"), QStringLiteral("改"), AppIcons::Group::Production,
                    [this] { EditProductExecute(); }),
        "EditGoods");
    followRight(addTool("DelProduct", QStringLiteral("删除产品"), QStringLiteral("删"), AppIcons::Group::Sale,
                    [this] { DelProductExecute(); }),
        "DelGoods");
    addSeparator();
    addTool("PrintProduct", QStringLiteral("打印(&P)"), QStringLiteral("印"), AppIcons::Group::Report,
        [this] { PrintProductExecute(); });

    // The search panel.
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto* search = new QWidget(body);
    search->setObjectName(QStringLiteral("PanelSearch"));
    auto* searchLayout = new QHBoxLayout(search);
    searchLayout->setContentsMargins(6, 4, 6, 4);
    searchLayout->addWidget(new QLabel(QStringLiteral("查询："), search));
    ComboKey = new QComboBox(search);
    ComboKey->setObjectName(QStringLiteral("ComboKey"));
    ComboKey->setMinimumWidth(110);
    try {
        ComboKey->addItems(m_dm.searchCaptions());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // If the captions fail to load, the combo is empty and searchField receives empty text.
    ComboKey->setCurrentIndex(ComboKey->count() > 0 ? 0 : -1);
    searchLayout->addWidget(ComboKey);
    EditKey = new QLineEdit(search);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setClearButtonEnabled(true);
    EditKey->setMinimumWidth(160);
    searchLayout->addWidget(EditKey);
    auto* find = new QPushButton(QStringLiteral("查找产品"), search);
    find->setObjectName(QStringLiteral("BtnFind"));
    find->setAutoDefault(false);
    searchLayout->addWidget(find);
    searchLayout->addSpacing(16);
    RadioGroup = new QButtonGroup(search);
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, search);
        r->setObjectName(QLatin1String(name));
        RadioGroup->addButton(r);
        searchLayout->addWidget(r);
        return r;
    };
    RadioAll = radio("RadioAll", QStringLiteral("全部"));
    RadioFinished = radio("RadioFinished", QStringLiteral("成品"));
    RadioSemi = radio("RadioSemi", QStringLiteral("半成品"));
    // Checked before buttonToggled is connected below, so no search runs here; start() does the
    // first load.
    RadioAll->setChecked(true);
    searchLayout->addStretch(1);
    bodyLayout->addWidget(search);

    // Products above, the current product's materials below.
    auto* split = new QSplitter(Qt::Vertical, body);
    split->setObjectName(QStringLiteral("Splitter1"));
    bodyLayout->addWidget(split, 1);
    setBody(body);
    split->addWidget(grid());
    auto* lower = new QWidget(split);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    ToolBarMaterial = new QToolBar(lower);
    ToolBarMaterial->setObjectName(QStringLiteral("ToolBarMaterial"));
    ToolBarMaterial->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBarMaterial->setIconSize(QSize(16, 16));
    materialTool(ToolBarMaterial, "AddMaterial", QStringLiteral("新增原材料"), QStringLiteral("增"),
        AppIcons::Group::Production, [this] { AddMaterialExecute(); });
    materialTool(ToolBarMaterial, "EditMaterial", QStringLiteral("修改原材料"), QStringLiteral("改"),
        AppIcons::Group::Production, [this] { EditMaterialExecute(); });
    materialTool(ToolBarMaterial, "DelMaterial", QStringLiteral("删除原材料"), QStringLiteral("删"),
        AppIcons::Group::Sale, [this] { DelMaterialExecute(); });
    ToolBarMaterial->addSeparator();
    materialTool(ToolBarMaterial, "FieldShowMaterial", QStringLiteral("显示设置"), QStringLiteral("列"),
        AppIcons::Group::System, [this] {
            QPointer<TFrmBOM> self(this);
            // On acceptance the material layout is applied again and the materials reloaded, so
            // changed columns show at once. self guards against the window closing while the
            // dialog is open.
            WindowHost::open(new TFrmFieldShow(this->db(), TdmBom::MaterialLayout, this), [self](int result) {
                if (!self || result != QDialog::Accepted)
                    return;
                Guarded(self, [&] { ApplyGridLayout(self->DBGridMaterial, self->db(), TdmBom::MaterialLayout); });
                self->showMaterials();
            });
        });
    materialTool(ToolBarMaterial, "SaveFieldMaterial", QStringLiteral("保存显示"), QStringLiteral("存"),
        AppIcons::Group::System,
        [this] { Guarded(this, [&] { SaveGridLayout(DBGridMaterial, this->db(), TdmBom::MaterialLayout, true); }); });
    lowerLayout->addWidget(ToolBarMaterial);
    DBGridMaterial = new DataGrid(lower);
    DBGridMaterial->setObjectName(QStringLiteral("DBGridMaterial"));
    DBGridMaterial->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMaterial->setSelectionMode(QAbstractItemView::SingleSelection);
    lowerLayout->addWidget(DBGridMaterial, 1);
    split->addWidget(lower);
    // Initial heights for the product and material panes.
    split->setSizes({ 330, 250 });
    try {
        ApplyGridLayout(DBGridMaterial, db, TdmBom::MaterialLayout);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
    // After a layout change from the grid's menu, the materials are reloaded.
    AttachGridLayoutMenu(DBGridMaterial, db, TdmBom::MaterialLayout, [this] { showMaterials(); });

    connect(find, &QPushButton::clicked, this, &TFrmBOM::SearchExecute);
    connect(EditKey, &QLineEdit::returnPressed, this, &TFrmBOM::SearchExecute);
    // buttonToggled fires for the button turned off and for the one turned on. Acting only on `on`
    // gives one search per change.
    connect(RadioGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            SearchExecute();
    });
    // Each change of current product reloads the lower grid.
    connect(grid(), &DataGrid::currentRowChanged, this, [this] { showMaterials(); });
    connect(DBGridMaterial, &DataGrid::rowDoubleClicked, this, [this] { EditMaterialExecute(); });

    listenTo({ QStringLiteral("tGoods"), QStringLiteral("tBOMDetail") });
    start();
    // The product print takes "打印(&P)"; the frame's grid print would be a second one.
    if (QAction* gridPrint = toolBar()->findChild<QAction*>(QStringLiteral("Print")))
        toolBar()->removeAction(gridPrint);
    if (QAction* close = findChild<QAction*>(QStringLiteral("CloseFrm")))
        close->setText(QStringLiteral("退出(&Q)"));
}

TFrmBOM::~TFrmBOM()
{
    // showMaterials is this window's own: nothing may call it once the window is being taken down.
    grid()->disconnect(this);
    DBGridMaterial->disconnect(this);
}

QString TFrmBOM::currentProduct() const
{
    // Empty when there is no current row. Material add and print then do nothing, and
    // openMaterials receives an empty code.
    return grid()->currentRow() < 0 ? QString()
                                    : grid()->currentValue(QStringLiteral("goodscode")).toString().trimmed();
}

TdmBom::ProductFilter TFrmBOM::productFilter() const
{
    TdmBom::ProductFilter f;
    f.searchField = m_dm.searchField(ComboKey->currentText());
    f.searchText = EditKey->text().trimmed();
    f.kind = RadioFinished->isChecked() ? TdmBom::Kind::Finished
        : RadioSemi->isChecked()        ? TdmBom::Kind::SemiFinished
                                        : TdmBom::Kind::All;
    return f;
}

QSqlQuery TFrmBOM::query()
{
    return m_dm.openProducts(productFilter());
}

void TFrmBOM::SearchExecute()
{
    reload();
}

void TFrmBOM::rowAction()
{
    const QString code = currentProduct();
    // Hands the current product's code to the callback given at construction, if any.
    if (m_picked && !code.isEmpty())
        m_picked(code);
}

void TFrmBOM::showMaterials()
{
    // Guards calls made before the materials grid exists.
    if (!DBGridMaterial)
        return;
    try {
        DBGridMaterial->setQuery(m_dm.openMaterials(currentProduct()));
        // All rows are read at once rather than as the grid scrolls.
        DBGridMaterial->fetchAll();
    } catch (const DbError& e) {
        // On failure the grid is closed, rather than left showing the previous product's
        // materials.
        DBGridMaterial->closeData();
        Prompter::instance().error(this, e.message());
    }
}

// ---- products ----

void TFrmBOM::openProductEditor(qint64 id)
{
    auto* editor = new TFrmAddGoods(db(), id > 0 ? TFrmAddGoods::Mode::Edit : TFrmAddGoods::Mode::Add, nullptr, this);
    // Only finished and semi-finished categories are offered.
    QStringList categories { TdmBom::Finished, TdmBom::SemiFinished };
    if (id > 0) {
        // A goods listed under 全部 keeps its own kind unless the operator changes it.
        const QString own = grid()->currentValue(QStringLiteral("goodscategory")).toString().trimmed();
        // A product whose own category C is neither of the two gets C added, so editing it does
        // not force a category change.
        if (!own.isEmpty() && !categories.contains(own))
            categories << own;
    }
    editor->restrictGoodsCategories(categories);
    if (id > 0)
        editor->editGoods(id);
    QPointer<TFrmBOM> self(this);
    // After a save the list is reloaded, given the saved code.
    editor->setSavedCallback([self](const QString& code) {
        if (self)
            self->reload(code);
    });
    showDialog(editor);
}

void TFrmBOM::AddProductExecute()
{
    openProductEditor(0);
}

void TFrmBOM::EditProductExecute()
{
    // With no row, or no id, the id is 0 and nothing opens.
    const qint64 id = grid()->currentRow() < 0 ? 0 : grid()->currentValue(QStringLiteral("id")).toLongLong();
    if (id > 0)
        openProductEditor(id);
}

void TFrmBOM::DelProductExecute()
{
    // deleteCurrent hands over the current row's key, the goodscode field, which is passed as a
    // string.
    deleteCurrent([this](const QVariant& key) { m_dm.deleteProduct(key.toString()); });
}

void TFrmBOM::PrintProductExecute()
{
    const QString code = currentProduct();
    if (!code.isEmpty())
        BillPrint::PrintBom(this, code);
}

// ---- materials ----

void TFrmBOM::AddMaterialExecute()
{
    const QString code = currentProduct();
    if (code.isEmpty())
        return;
    QPointer<TFrmBOM> self(this);
    // The result is ignored. The materials are reloaded either way, because deletes in that window
    // are written at once even when it is cancelled.
    WindowHost::open(new TFrmAddMaterial(db(), code, this), [self](int) {
        if (self)
            self->showMaterials();
    });
}

void TFrmBOM::EditMaterialExecute()
{
    const int r = DBGridMaterial->currentRow();
    if (r < 0)
        return;
    // Every text field is trimmed.
    auto text = [&](const char* field) { return DBGridMaterial->value(r, QLatin1String(field)).toString().trimmed(); };
    BomMaterial row;
    row.id = DBGridMaterial->value(r, QStringLiteral("id")).toLongLong();
    row.productcode = text("productcode");
    row.goodscode = text("goodscode");
    row.goodsname = text("goodsname");
    row.goodsunit = text("goodsunit");
    row.units = text("units");
    row.number = DBGridMaterial->value(r, QStringLiteral("number")).toDouble();
    row.depotname = text("depotname");
    // The title uses the material's name, or the product's name when the material has none.
    const QString name = row.goodsname.isEmpty()
        ? grid()->currentValue(QStringLiteral("goodsname")).toString().trimmed()
        : row.goodsname;
    // The callback holds its own TdmBom copy, not a pointer to this window.
    const TdmBom dm = m_dm;
    QPointer<TFrmBOM> self(this);
    WindowHost::open(new TFrmAddMaterialConfirm(
                         db(), name + QStringLiteral("-原材料修改"), row,
                         [dm](const BomMaterial& m) { dm.saveMaterial(m); }, true, this),
        [self](int) {
            if (self)
                self->showMaterials();
        });
}

void TFrmBOM::DelMaterialExecute()
{
    const int r = DBGridMaterial->currentRow();
    if (r < 0)
        return;
    const qint64 id = DBGridMaterial->value(r, QStringLiteral("id")).toLongLong();
    // Rows without an id, or a declined confirmation, do nothing.
    if (id <= 0 || !ConfirmDelete(this))
        return;
    Guarded(this, [&] { m_dm.deleteMaterial(id); });
    // Reloads even after a failed delete, so the grid shows what is stored.
    showMaterials();
}

void TFrmBOM::done(int result)
{
    if (IniFile* ini = Session::current().config) {
        try {
            // Each side is stored at least at its minimum: a width of 500 is saved as 562.
            ini->writeString(kSizeSection, QStringLiteral("width"),
                width() <= kMinWidth ? QString::number(kMinWidth) : QString::number(width()));
            ini->writeString(kSizeSection, QStringLiteral("height"),
                height() <= kMinHeight ? QString::number(kMinHeight) : QString::number(height()));
        } catch (const DbError&) {
            // The size is a convenience; a read-only Config.ini must not keep the window open.
        }
    }
    // The base handling runs only after the size has been stored.
    GridWindow::done(result);
}
