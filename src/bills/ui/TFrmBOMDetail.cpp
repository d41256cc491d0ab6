/*
 * Builds the dialog that asks how many of a product a production bill makes: read-only product
 * fields, one editable quantity box and a grid of the product's materials. The constructor reads
 * the product through BomExplode, with its stock in the bill's depot, and reads its materials with
 * the stock of each material's own depot. It then wires the quantity box so every edit redraws the
 * grid through MaterialGrid and recomputes m_short. BtnOKClick checks the quantity and that flag
 * before accepting, and the caller then reads quantity() and materials().
 */
#include "bills/ui/TFrmBOMDetail.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/Prompter.h"
#include "bills/TdmBill.h"
#include "bills/ui/MaterialGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmBOMDetail::TFrmBOMDetail(
    const Database& db, const QString& productcode, const QString& billDepot, bool allowNegative, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_allowNegative(allowNegative)
{
    setObjectName(QStringLiteral("FrmBOMDetail"));
    setWindowTitle(QStringLiteral("产品添加"));
    resize(900, 540);

    auto* product = new QGroupBox(QStringLiteral("生产产品信息"), this);
    auto* fields = new QGridLayout(product);
    // Each call puts a caption in grid column col*2 and a read-only box in col*2+1, so two
    // caption/box pairs share a row; e.g. row 1, col 1 places the caption in column 2 and the box
    // in column 3.
    auto box = [this, product, fields](const char* name, const QString& caption, int row, int col) {
        fields->addWidget(new QLabel(caption, product), row, col * 2);
        auto* e = new QLineEdit(product);
        e->setObjectName(QLatin1String(name));
        SetReadOnlyBox(e, true);
        fields->addWidget(e, row, col * 2 + 1);
        return e;
    };
    EditGoodsCode = box("EditGoodsCode", QStringLiteral("商品编号:"), 0, 0);
    EditGoodsName = box("EditGoodsName", QStringLiteral("商品名称:"), 0, 1);
    EditGoodsUnit = box("EditGoodsUnit", QStringLiteral("规格型号:"), 1, 0);
    EditUnits = box("EditUnits", QStringLiteral("单    位:"), 1, 1);
    EditDepotNum = box("EditDepotNum", QStringLiteral("当前库存:"), 2, 0);
    EditMemo = box("EditMemo", QStringLiteral("备    注:"), 2, 1);
    EditNumber = box("EditNumber", QStringLiteral("生产数量:"), 3, 0);
    // The quantity is the only box the user types in; the helper made it read-only like the rest,
    // so it is opened again here.
    SetReadOnlyBox(EditNumber, false);
    // Pairs the box named EditNumber with the number column of tBillDetail; the pairing goes by
    // object name, which is why the helper sets one on every box.
    LimitBoxes(this, QStringLiteral("tBillDetail"), { { "EditNumber", "number" } });

    auto* bom = new QGroupBox(QStringLiteral("该产品包含配料信息"), this);
    auto* bomLayout = new QVBoxLayout(bom);
    DBGridEh1 = new DataGrid(bom);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    bomLayout->addWidget(DBGridEh1);
    // The row painter is handed the grid and captured by the quantity slot below, which calls it
    // on every edit.
    auto* rows = new MaterialGrid(DBGridEh1);

    BtnOK = new QPushButton(QStringLiteral("确定(&F5)"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    // Auto-default is off on both buttons, so Enter in the quantity box presses neither; F5 and F4
    // are the keyboard route.
    BtnOK->setAutoDefault(false);
    BtnClose = new QPushButton(QStringLiteral("退出(&F4)"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnClose);

    auto* top = new QVBoxLayout(this);
    top->addWidget(product);
    top->addWidget(bom, 1);
    top->addLayout(buttons);

    // Each shortcut action is added to the dialog with window context, so F5 and F4 work wherever
    // focus sits inside it.
    auto key = [this](Qt::Key k, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(k));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    key(Qt::Key_F5, &TFrmBOMDetail::BtnOKClick);
    key(Qt::Key_F4, &QDialog::reject);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmBOMDetail::BtnOKClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    // A missing product throws out of the constructor, so no half-filled dialog is ever shown.
    const BomExplode bomData(db);
    const std::optional<BomExplode::Product> p = bomData.ProductInfo(productcode, billDepot);
    if (!p)
        throw DbError(QStringLiteral("货品%1不存在").arg(productcode));
    // Materials are read by the code the lookup returned, and their stock comes from each
    // material's own depot rather than billDepot.
    m_materials = bomData.Materials(p->goodscode, BomExplode::Stock::OwnDepot);
    ApplyGridLayout(DBGridEh1, db, QStringLiteral("BOMdetail1"));
    EditGoodsCode->setText(p->goodscode);
    EditGoodsName->setText(p->goodsname);
    EditGoodsUnit->setText(p->goodsunit);
    EditUnits->setText(p->units);
    EditDepotNum->setText(TdmBill::NumberText(p->depotnum));
    EditMemo->setText(p->memo);

    // Every change of the quantity marks the rows again.
    connect(EditNumber, &QLineEdit::textChanged, this, [this, rows] {
        // The redraw and the shortage check use the same quantity, so the rows drawn red and the
        // refusal in BtnOKClick agree.
        const double q = quantity();
        rows->show(m_materials, q);
        m_short = BomExplode::IsShort(m_materials, q);
    });
    // Setting the text fires the slot above, so the grid is drawn and m_short set for a quantity
    // of 1 before the dialog shows; this only works because the connect comes first.
    EditNumber->setText(QStringLiteral("1"));
    ArrangeTabOrder(this);
    EditNumber->setFocus();
    EditNumber->selectAll();
}

double TFrmBOMDetail::quantity() const
{
    // Spaces around the typed number are dropped before parsing.
    return TdmBill::NumberOfText(EditNumber->text().trimmed());
}

void TFrmBOMDetail::BtnOKClick()
{
    const double q = quantity();
    // QuantityProblem decides first; an empty string means the quantity passes, and only then is
    // the shortage considered.
    QString refusal = BomExplode::QuantityProblem(q);
    // m_short holds the result of the last edit and is not recomputed here; with allowNegative a
    // short quantity is accepted anyway.
    if (refusal.isEmpty() && !m_allowNegative && m_short)
        refusal = QStringLiteral("原材料库存不足!");
    if (!refusal.isEmpty()) {
        Prompter::instance().inform(this, refusal);
        // Focus goes back to the quantity and the dialog stays open for a correction.
        EditNumber->setFocus();
        return;
    }
    accept();
}
