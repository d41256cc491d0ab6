/*
 * Lets the user enter, view, save, audit and print one bill of a single kind. The constructor
 * builds the tool bar, header fields, payment box and line grid, then shows either a fresh bill
 * with a new number or a stored one. m_bill holds the lines and materials: refreshGrid refills the
 * grid from it and onCellEdited writes edits back, while collectHeader copies the header boxes in
 * only when saving. m_loading keeps the depot handler quiet while boxes are filled, m_readOnly
 * blocks every line change on audited bills, and stateKey snapshots decide whether closing must
 * ask.
 */
#include "bills/ui/TFrmAddBill.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FillCombo.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmSelectDate.h"
#include "app/ui/WindowHost.h"
#include "bills/BillValues.h"
#include "bills/BomExplode.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "bills/TdmSelectGoods.h"
#include "bills/ui/TFrmBOMDetail.h"
#include "bills/ui/TfrmProductDetail.h"
#include "money/TdmPay.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The editor most recently constructed. QPointer turns null by itself when that editor is deleted,
// and the destructor and done also clear it.
QPointer<TFrmAddBill> g_current;

// The name under which the grid's column layout is stored and applied.
const QString kLayout = QStringLiteral("bill");
// Grid columns in the same order as rowOf's values; onCellEdited relies on a field's index here
// matching its position in rowOf.
const QStringList kFields = { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
    QStringLiteral("units"), QStringLiteral("bigunits"), QStringLiteral("conversion"), QStringLiteral("bignumber"),
    QStringLiteral("smallnumber"), QStringLiteral("number"), QStringLiteral("price"), QStringLiteral("discount"),
    QStringLiteral("money"), QStringLiteral("inprice"), QStringLiteral("depotnum"), QStringLiteral("detailnote") };

// Money values go into the grid as doubles.
QVariantList rowOf(const BillLine& l)
{
    return { l.goodscode, l.goodsname, l.goodsunit, l.units, l.bigunits, l.conversion, l.bignumber, l.smallnumber,
        l.number, l.price.toDouble(), l.discount, l.money.toDouble(), l.inprice.toDouble(), l.depotnum, l.detailnote };
}

// Runs a main-window command: through the main window's action (rights apply) when there is
// one, else straight through the registry (tools and tests without a main window).
bool runMainAction(const QString& name)
{
    if (TFrmMain::instance())
        return RunAction(name);
    return CommandRegistry::run(name, nullptr);
}

// Uses the caption of the named main-window action when it exists and has text. Otherwise a name
// starting with UnCheck, in any case, gets the un-audit caption and every other name gets the
// audit caption.
QString actionCaption(const QString& name)
{
    if (QAction* a = FindAction(name); a && !a->text().isEmpty())
        return a->text();
    return name.startsWith(QStringLiteral("UnCheck"), Qt::CaseInsensitive) ? QStringLiteral("反审")
                                                                           : QStringLiteral("审核");
}

Prompter& prompt()
{
    return Prompter::instance();
}
} // namespace

// The options are loaded before FormShow, which uses their defaults, and FormShow runs last, once
// every widget exists.
TFrmAddBill::TFrmAddBill(const Database& db, TdmBillType* kinds, bool isNew, const QString& billcode, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_kinds(kinds)
    , m_dm(db)
    , m_kind(kinds->kind())
    , m_isNew(isNew)
{
    setObjectName(QStringLiteral("FrmAddBill"));
    // The new editor becomes current at once, even before it is shown.
    g_current = this;
    m_options = TDMSoftinfo(db).load();
    build();
    LimitBoxes(this, QStringLiteral("tBill"),
        { { "ComboCust", "custname" }, { "ComboDepot", "depotname" }, { "EditBarCode", "tGoods.barcode" },
            { "EditPaidamt", "tPayDetail.paymoney" }, { "EditDisamt", "tPayDetail.freemoney" } });
    // Without a config file the editor opens at 900 by 600.
    if (IniFile* ini = Session::current().config) {
        const int w = ini->readInteger(QStringLiteral("FormSize"), QStringLiteral("width"), 900);
        const int h = ini->readInteger(QStringLiteral("FormSize"), QStringLiteral("height"), 600);
        // A saved size is never used below 700 by 480; saveFormSize writes back the same minimums.
        resize(qMax(w, 700), qMax(h, 480));
    } else {
        resize(900, 600);
    }
    FormShow(billcode);
}

TFrmAddBill::~TFrmAddBill()
{
    if (g_current == this)
        g_current = nullptr;
}

TFrmAddBill* TFrmAddBill::current()
{
    return g_current.data();
}

// Finds an editor action by object name, ignoring case, and gives null for a name no action has.
QAction* TFrmAddBill::editorAction(const QString& name) const
{
    for (QAction* a : actions())
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void TFrmAddBill::build()
{
    // Every action is added to the dialog with a widget-with-children shortcut context, so its
    // keys work anywhere inside this editor but not in other windows.
    auto act = [this](const char* name, const QString& text, const QList<QKeySequence>& keys, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    QAction* aAdd = act("actAddBill", QStringLiteral("新增单据"), {}, &TFrmAddBill::actAddBillExecute);
    QAction* aQuery = act("actQuery", QStringLiteral("查看单据"), {}, &TFrmAddBill::actQueryExecute);
    QAction* aSave
        = act("Save", QStringLiteral("保存单据"), { QKeySequence(Qt::CTRL | Qt::Key_S) }, &TFrmAddBill::SaveExecute);
    QAction* aExcel = act("ExcelBill", QStringLiteral("导出Excel"), {}, &TFrmAddBill::ExcelBillExecute);
    QAction* aPrint = act("PrintBill", QStringLiteral("打印单据"), {}, &TFrmAddBill::PrintBillExecute);
    QAction* aProduct
        = act("actShowProductDetail", QStringLiteral("显示产品信息"), {}, &TFrmAddBill::ShowProductDetailExecute);
    QAction* aClose = act("actClose", QStringLiteral("关闭(&Q)"), {}, &TFrmAddBill::actCloseExecute);
    QAction* aGoods = act("addgoods", QStringLiteral("添加货品"),
        { QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_T) }, &TFrmAddBill::addgoodsExecute);
    QAction* aDel = act("delgoods", QStringLiteral("删除货品"),
        { QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_D) }, &TFrmAddBill::delgoodsExecute);
    act("SelectAll", QStringLiteral("全选"), { QKeySequence(Qt::CTRL | Qt::Key_A) }, &TFrmAddBill::SelectAllExecute);
    act("InputFromBOM", QStringLiteral("通过产品配料单选择"), { QKeySequence(Qt::CTRL | Qt::Key_B) },
        &TFrmAddBill::InputFromBOMExecute);
    // The three picker actions have no text; they are reached by name, through the kind's
    // selectCust and the picker button.
    act("SelectCust", QString(), {}, &TFrmAddBill::SelectCustExecute);
    act("SelectDepart", QString(), {}, &TFrmAddBill::SelectDepartExecute);
    act("SelectDepot", QString(), {}, &TFrmAddBill::SelectDepotExecute);
    act("actBarCode", QStringLiteral("条码或编码录入"), { QKeySequence(Qt::Key_F5) }, &TFrmAddBill::ToggleBarCode);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(aAdd);
    tools->addAction(aSave);
    tools->addAction(aQuery);
    // Audit and relation are push buttons placed on the tool bar as widgets; the tool bar actions
    // returned for them are kept so that resetForNew and LoadBill can hide or show them.
    BtnCheck = new QPushButton(QStringLiteral("审核"), this);
    BtnCheck->setObjectName(QStringLiteral("BtnCheck"));
    BtnCheck->setFocusPolicy(Qt::NoFocus); // a tool bar button, as the tool bar's own
    connect(BtnCheck, &QPushButton::clicked, this, &TFrmAddBill::BtnCheckClick);
    m_checkItem = tools->addWidget(BtnCheck);
    BtnRelation = new QPushButton(QStringLiteral("选择单据"), this);
    BtnRelation->setObjectName(QStringLiteral("BtnRelation"));
    BtnRelation->setFocusPolicy(Qt::NoFocus);
    connect(BtnRelation, &QPushButton::clicked, this, &TFrmAddBill::BtnRelationClick);
    m_relationItem = tools->addWidget(BtnRelation);
    tools->addAction(aExcel);
    tools->addAction(aPrint);
    tools->addAction(aProduct);
    tools->addSeparator();
    tools->addAction(aClose);

    // Header panel: title, number and date, then the fields beside the payment box.
    PanelTop = new QWidget(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    lblBillCaption = new QLabel(PanelTop);
    lblBillCaption->setObjectName(QStringLiteral("lblBillCaption"));
    QFont big = lblBillCaption->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblBillCaption->setFont(big);
    lblBillCaption->setAlignment(Qt::AlignCenter);
    // The fields stand in their own panel so that Tab runs through them, row by row, before it
    // reaches the payment box beside them.
    PanelFields = new QWidget(PanelTop);
    PanelFields->setObjectName(QStringLiteral("PanelFields"));
    PanelBH = new QLabel(PanelFields);
    PanelBH->setObjectName(QStringLiteral("PanelBH"));
    PanelBH->setFrameShape(QFrame::StyledPanel);
    PanelBH->setMinimumWidth(130);
    PanRQ = new QToolButton(PanelFields);
    PanRQ->setObjectName(QStringLiteral("PanRQ"));
    PanRQ->setAutoRaise(true); // raised while the mouse is over it
    PanRQ->setToolTip(QStringLiteral("修改日期"));
    PanRQ->setMinimumWidth(100);
    connect(PanRQ, &QToolButton::clicked, this, &TFrmAddBill::PanRQClick);

    // These boxes are editable but never insert typed text as a new item, so their lists stay as
    // loaded.
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(PanelFields);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(140);
        return c;
    };
    lblCustName = new QLabel(PanelFields);
    lblCustName->setObjectName(QStringLiteral("lblCustName"));
    ComboCust = combo("ComboCust");
    BtnSelectCust = new QToolButton(PanelFields);
    BtnSelectCust->setObjectName(QStringLiteral("BtnSelectCust"));
    BtnSelectCust->setText(QStringLiteral("…"));
    ComboUser = combo("ComboUser");
    EditMaker = new QLineEdit(PanelFields);
    EditMaker->setObjectName(QStringLiteral("EditMaker"));
    SetReadOnlyBox(EditMaker, true);
    EditMemo = new QLineEdit(PanelFields);
    EditMemo->setObjectName(QStringLiteral("EditMemo"));
    ComboDepot = combo("ComboDepot");
    lblRelationBill = new QLabel(QStringLiteral("相关单据："), PanelFields);
    lblRelationBill->setObjectName(QStringLiteral("lblRelationBill"));
    // A kind without partner leaves its place empty, so the other fields stay where they are.
    for (QWidget* w : { static_cast<QWidget*>(lblCustName), static_cast<QWidget*>(ComboCust),
             static_cast<QWidget*>(BtnSelectCust) }) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // Every text change, whether typed or set by code, reaches onDepotChanged, which filters out
    // loading and unchanged text itself.
    connect(ComboDepot, &QComboBox::currentTextChanged, this, [this] { onDepotChanged(); });

    auto* fields = new QGridLayout(PanelFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    auto* custRow = new QHBoxLayout;
    custRow->setSpacing(2);
    custRow->addWidget(ComboCust, 1);
    custRow->addWidget(BtnSelectCust);
    fields->addWidget(new QLabel(QStringLiteral("单    号:"), PanelFields), 0, 0);
    fields->addWidget(PanelBH, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("日    期:"), PanelFields), 0, 2);
    fields->addWidget(PanRQ, 0, 3, Qt::AlignLeft);
    fields->addWidget(lblRelationBill, 0, 4, 1, 2);
    fields->addWidget(lblCustName, 1, 0);
    fields->addLayout(custRow, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("仓    库:"), PanelFields), 1, 2);
    fields->addWidget(ComboDepot, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("经 办 人:"), PanelFields), 1, 4);
    fields->addWidget(ComboUser, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("备    注:"), PanelFields), 2, 0);
    fields->addWidget(EditMemo, 2, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("制 单 人:"), PanelFields), 2, 4);
    fields->addWidget(EditMaker, 2, 5);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnStretch(5, 1);

    PanelPay = new QGroupBox(PanelTop);
    PanelPay->setObjectName(QStringLiteral("PanelPay"));
    auto* pay = new QGridLayout(PanelPay);
    pay->setContentsMargins(6, 4, 6, 4);
    pay->setVerticalSpacing(2);
    auto money = [this](const char* name, bool readOnly) {
        auto* e = new QLineEdit(PanelPay);
        e->setObjectName(QLatin1String(name));
        SetReadOnlyBox(e, readOnly);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
        return e;
    };
    EditBillamt = money("EditBillamt", true);
    EditDisamt = money("EditDisamt", false);
    EditPaidamt = money("EditPaidamt", false);
    EditPayamt = money("EditPayamt", true);
    cbbAccount = new QComboBox(PanelPay);
    cbbAccount->setObjectName(QStringLiteral("cbbAccount"));
    cbbAccount->setMinimumWidth(110);
    pay->addWidget(new QLabel(QStringLiteral("单据金额:"), PanelPay), 0, 0);
    pay->addWidget(EditBillamt, 0, 1);
    pay->addWidget(new QLabel(QStringLiteral("折让金额:"), PanelPay), 0, 2);
    pay->addWidget(EditDisamt, 0, 3);
    pay->addWidget(new QLabel(QStringLiteral("实付金额:"), PanelPay), 1, 0);
    pay->addWidget(EditPaidamt, 1, 1);
    pay->addWidget(new QLabel(QStringLiteral("应付金额:"), PanelPay), 1, 2);
    pay->addWidget(EditPayamt, 1, 3);
    pay->addWidget(new QLabel(QStringLiteral("账    户:"), PanelPay), 2, 0);
    pay->addWidget(cbbAccount, 2, 1, 1, 3);
    // The payable amount is recomputed on each keystroke in either editable money box.
    connect(EditDisamt, &QLineEdit::textChanged, this, [this] { updatePayable(); });
    connect(EditPaidamt, &QLineEdit::textChanged, this, [this] { updatePayable(); });
    for (QLineEdit* e : { EditDisamt, EditPaidamt })
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!e->isReadOnly())
                e->setText(TdmBill::MoneyOfText(e->text()).toString(m_options.dotMoney));
        });

    auto* headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->addWidget(PanelFields, 1);
    headRow->addWidget(PanelPay);
    auto* top = new QVBoxLayout(PanelTop);
    top->setContentsMargins(8, 2, 8, 2);
    top->setSpacing(2);
    top->addWidget(lblBillCaption);
    top->addLayout(headRow);

    PanelBarCode = new QWidget(this);
    PanelBarCode->setObjectName(QStringLiteral("PanelBarCode"));
    auto* bc = new QHBoxLayout(PanelBarCode);
    bc->setContentsMargins(8, 0, 8, 0);
    bc->addWidget(new QLabel(QStringLiteral("条码或编码录入"), PanelBarCode));
    EditBarCode = new QLineEdit(PanelBarCode);
    EditBarCode->setObjectName(QStringLiteral("EditBarCode"));
    bc->addWidget(EditBarCode, 1);
    // The bar code row starts hidden; the F5 action toggles it.
    PanelBarCode->hide();
    connect(EditBarCode, &QLineEdit::returnPressed, this, &TFrmAddBill::onBarCode);

    auto* lineButtons = new QHBoxLayout;
    lineButtons->setContentsMargins(8, 0, 8, 0);
    // Each button triggers its action and follows that action's enabled state, so closing the
    // action in setEditingAllowed also greys the button.
    auto button = [this, lineButtons](const char* name, const QString& text, QAction* a) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
        lineButtons->addWidget(b);
    };
    button("BtnAddGoods", QStringLiteral("添加货品(&F2)"), aGoods);
    button("BtnDelGoods", QStringLiteral("删除货品(&F3)"), aDel);
    lineButtons->addStretch();
    button("BtnClose", QStringLiteral("关闭(&C)"), aClose);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setRecordNumbers(true);
    DBGridEh1->setEditable(true);
    DBGridEh1->setSortOnTitleClick(false); // rows stay in line order: they are the bill's lines
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(DBGridEh1, &DataGrid::cellEdited, this, &TFrmAddBill::onCellEdited);
    // A double click edits an editable cell; elsewhere on the grid it opens the goods picker.
    DBGridEh1->viewport()->installEventFilter(this);
    // After a layout change from the grid's menu, the rows are refilled.
    AttachGridLayoutMenu(DBGridEh1, m_db, kLayout, [this] { refreshGrid(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 4);
    v->setSpacing(4);
    v->addWidget(tools);
    v->addWidget(PanelTop);
    v->addWidget(PanelBarCode);
    v->addLayout(lineButtons);
    v->addWidget(DBGridEh1, 1);

    // Tab follows the form as it is read: number, date, partner, depot, person in charge, remark,
    // the payment box, then the grid; read-only boxes are passed over.
    ArrangeTabOrder(this, true);
}

bool TFrmAddBill::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex index = DBGridEh1->indexAt(me->position().toPoint());
        // Consuming the event keeps the grid from reacting to it as well; right and middle double
        // clicks, and those on editable cells, pass through.
        if (me->button() == Qt::LeftButton && !(index.isValid() && (index.flags() & Qt::ItemIsEditable))) {
            addgoodsExecute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- showing ----

void TFrmAddBill::FormShow(const QString& billcode)
{
    // m_loading is raised while the lists are filled, so the depot handler ignores the text
    // changes that filling causes.
    m_loading = true;
    setWindowTitle(m_kind.caption);
    lblBillCaption->setText(m_kind.caption);
    lblCustName->setText(m_kind.custName);
    lblCustName->setVisible(m_kind.hasPartner());
    ComboCust->setVisible(m_kind.hasPartner());
    fillLists();
    ApplyGridLayout(DBGridEh1, m_db, kLayout);
    // The picker button carries the editor action the kind names; none hides it.
    BtnSelectCust->disconnect();
    // An empty selectCust, or a name that no action carries, hides the button, as does a kind
    // without partner.
    QAction* pick = m_kind.selectCust.isEmpty() ? nullptr : editorAction(m_kind.selectCust);
    if (pick && m_kind.hasPartner())
        connect(BtnSelectCust, &QToolButton::clicked, pick, &QAction::trigger);
    BtnSelectCust->setVisible(pick && m_kind.hasPartner());
    // The product detail command is offered only for production kinds.
    editorAction(QStringLiteral("actShowProductDetail"))->setVisible(m_kind.isProduction());
    m_loading = false;

    if (m_isNew) {
        resetForNew();
    } else {
        LoadBill(billcode);
    }
}

void TFrmAddBill::fillLists()
{
    try {
        if (m_kind.hasPartner()) {
            // The typed partner is kept across the refill, so reloading the list does not clear
            // the choice.
            const QString keep = ComboCust->currentText();
            ComboCust->clear();
            ComboCust->addItems(m_kinds->PartnerNames(m_kind));
            ComboCust->setCurrentText(keep);
        }
        FillCombo(ComboUser, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
        FillCombo(ComboDepot, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("depot"));
        FillCombo(cbbAccount, m_db, QStringLiteral("tAccount"), QStringLiteral("name"));
    } catch (const DbError& e) {
        prompt().error(this, e.message());
    }
}

void TFrmAddBill::applyDefaults()
{
    // The default depot is set for every kind, before the partner check.
    ComboDepot->setCurrentText(m_options.defaultDepot);
    const QString label = m_kind.custName;
    if (!m_kind.hasPartner())
        return;
    // The partner label's wording picks the default. The checks run in turn, so a label holding
    // more than one of these characters ends on the last match: department over customer over
    // supplier.
    if (label.contains(QStringLiteral("供")))
        ComboCust->setCurrentText(m_options.defaultSupply);
    if (label.contains(QStringLiteral("客")))
        ComboCust->setCurrentText(m_options.defaultCust);
    if (label.contains(QStringLiteral("部")))
        ComboCust->setCurrentText(m_options.defaultDepart);
}

void TFrmAddBill::resetForNew()
{
    // Clears the form to a fresh bill of the same kind. The number is requested after the date is
    // set, because it depends on the kind and the date; on failure the message shows and the
    // number stays empty.
    m_loading = true;
    m_isNew = true;
    m_bill = Bill();
    ComboDepot->setCurrentText(QString());
    if (m_kind.hasPartner())
        ComboCust->setCurrentText(QString());
    EditMemo->clear();
    ComboUser->setCurrentText(QString());
    // The relation button and label show only for kinds that name a relation bill type.
    const bool relation = !m_kind.relationBillType.isEmpty();
    m_relationItem->setVisible(relation);
    lblRelationBill->setVisible(relation);
    lblRelationBill->setText(QStringLiteral("相关单据："));
    setWindowTitle(m_kind.caption);
    setBillDate(QDate::currentDate());
    try {
        m_bill.setBillcode(m_dm.NewBillNumber(m_kind, m_date));
    } catch (const DbError& e) {
        prompt().error(this, e.message());
    }
    PanelBH->setText(m_bill.header.billcode);
    EditMaker->setText(Session::current().userName);
    // A new bill has no audit, print or export until it is saved.
    m_checkItem->setVisible(false);
    editorAction(QStringLiteral("PrintBill"))->setVisible(false);
    editorAction(QStringLiteral("ExcelBill"))->setVisible(false);
    applyDefaults();
    m_lastDepot = ComboDepot->currentText();
    m_loading = false;
    setEditingAllowed(true);
    refreshGrid();
    setupPaymentBox();
    // The clean snapshot is taken last, so the defaults filled in here do not count as unsaved
    // changes.
    markClean();
    ComboDepot->setFocus();
}

void TFrmAddBill::LoadBill(const QString& billcode)
{
    // On a load failure the message is shown and the form keeps its previous contents.
    try {
        m_bill = m_dm.LoadBill(billcode);
    } catch (const DbError& e) {
        prompt().error(this, e.message());
        return;
    }
    m_loading = true;
    m_isNew = false;
    const BillHeader& h = m_bill.header;
    PanelBH->setText(h.billcode);
    setBillDate(h.adddate);
    if (m_kind.hasPartner())
        ComboCust->setCurrentText(h.custname);
    ComboDepot->setCurrentText(h.depotname);
    m_lastDepot = h.depotname;
    ComboUser->setCurrentText(h.user);
    EditMemo->setText(h.memo);
    EditMaker->setText(h.maker);
    const bool relation = !m_kind.relationBillType.isEmpty();
    m_relationItem->setVisible(relation);
    lblRelationBill->setVisible(relation);
    lblRelationBill->setText(QStringLiteral("相关单据：") + h.relationbill);
    editorAction(QStringLiteral("PrintBill"))->setVisible(true);
    editorAction(QStringLiteral("ExcelBill"))->setVisible(true);
    updateTitle();
    m_checkItem->setVisible(true);
    // An audited bill's button carries the un-audit action and its editing is closed; otherwise
    // the button carries the audit action.
    setCheckAction(h.audited() ? m_kind.uncheckAction : m_kind.checkAction);
    setEditingAllowed(!h.audited());
    m_loading = false;
    refreshGrid();
    setupPaymentBox();
    // The loaded state is the clean state, so closing straight away does not ask.
    markClean();
}

void TFrmAddBill::setEditingAllowed(bool on)
{
    // An audited bill is shown, not edited: its lines, header boxes and goods commands stay
    // closed until it is un-audited. Audit, un-audit, export and print keep working.
    m_readOnly = !on;
    DBGridEh1->setEditable(on);
    for (QWidget* w : { static_cast<QWidget*>(ComboCust), static_cast<QWidget*>(ComboDepot),
             static_cast<QWidget*>(ComboUser), static_cast<QWidget*>(BtnSelectCust), static_cast<QWidget*>(PanRQ) })
        w->setEnabled(on);
    SetReadOnlyBox(EditMemo, !on);
    SetReadOnlyBox(EditBarCode, !on);
    for (const char* name : { "addgoods", "delgoods", "InputFromBOM" })
        editorAction(QLatin1String(name))->setEnabled(on);
}

QString TFrmAddBill::stateKey() const
{
    // Everything a save would write, as shown.
    QStringList parts { m_date.toString(Qt::ISODate), partner(), depot(), ComboUser->currentText().trimmed(),
        EditMemo->text().trimmed(), TdmBill::MoneyOfText(EditDisamt->text()).toString(4),
        TdmBill::MoneyOfText(EditPaidamt->text()).toString(4), cbbAccount->currentText().trimmed(),
        lblRelationBill->text() };
    for (const BillLine& l : m_bill.lines)
        for (const QVariant& v : rowOf(l))
            parts << v.toString();
    // With a separator, memo ab followed by account c differs from memo a followed by account bc;
    // plain joining would make the two keys equal.
    return parts.join(QChar(0x1f));
}

void TFrmAddBill::markClean()
{
    m_cleanState = stateKey();
}

bool TFrmAddBill::hasUnsavedChanges() const
{
    // Only the values count, so an edit changed back to its old value is no change.
    return stateKey() != m_cleanState;
}

void TFrmAddBill::updateTitle()
{
    if (m_isNew)
        setWindowTitle(m_kind.caption);
    else
        setWindowTitle(
            m_kind.caption + (m_bill.header.audited() ? QStringLiteral("【已审核】") : QStringLiteral("【未审核】")));
}

void TFrmAddBill::setCheckAction(const QString& actionName)
{
    m_checkAction = actionName;
    BtnCheck->setText(actionCaption(actionName));
}

void TFrmAddBill::setupPaymentBox()
{
    const bool box = m_kind.hasPaymentBox();
    PanelPay->setVisible(box);
    PanelTop->setFixedHeight(box ? 128 : 104);
    const int places = m_options.dotMoney;
    // Discount, paid amount and account are editable only on a new bill; a stored bill shows its
    // recorded payment sums read-only.
    SetReadOnlyBox(EditDisamt, !m_isNew);
    SetReadOnlyBox(EditPaidamt, !m_isNew);
    cbbAccount->setEnabled(m_isNew);
    EditDisamt->setText(Money().toString(places));
    EditPaidamt->setText(Money().toString(places));
    if (m_isNew) {
        cbbAccount->setCurrentIndex(-1);
    } else if (box) {
        try {
            // When no sums are found, both boxes stay at zero.
            if (const auto sums = TdmPay(m_db).BillPaidSums(m_bill.header.billcode)) {
                EditDisamt->setText(sums->free.toString(places));
                EditPaidamt->setText(sums->paid.toString(places));
            }
        } catch (const DbError& e) {
            prompt().error(this, e.message());
        }
    }
    updateAmounts();
}

void TFrmAddBill::updateAmounts()
{
    EditBillamt->setText(TdmBill::BillAmount(m_bill.lines).toString(m_options.dotMoney));
    updatePayable();
}

void TFrmAddBill::updatePayable()
{
    // The paid amount counts as well: what the operator reads here is what stays open.
    const Money payable = TdmBill::MoneyOfText(EditBillamt->text()) - TdmBill::MoneyOfText(EditDisamt->text())
        - TdmBill::MoneyOfText(EditPaidamt->text());
    EditPayamt->setText(payable.toString(m_options.dotMoney));
}

void TFrmAddBill::refreshGrid()
{
    // The current row survives the refill, clamped into range; a current row of -1 selects the
    // last line, which is why the adders set -1 before refilling.
    const int row = DBGridEh1->currentRow();
    QList<QVariantList> rows;
    rows.reserve(m_bill.lines.size());
    for (const BillLine& l : m_bill.lines)
        rows << rowOf(l);
    DBGridEh1->setRows(kFields, rows);
    if (!rows.isEmpty())
        DBGridEh1->setCurrentRow(qBound(0, row < 0 ? int(rows.size()) - 1 : row, int(rows.size()) - 1));
    // Every refill also recomputes the bill amount and the payable.
    updateAmounts();
}

// ---- header values ----

QString TFrmAddBill::billcode() const
{
    return m_bill.header.billcode;
}

QString TFrmAddBill::depot() const
{
    return ComboDepot->currentText().trimmed();
}

QString TFrmAddBill::partner() const
{
    // A kind without partner always gives an empty partner, whatever the hidden box holds.
    return m_kind.hasPartner() ? ComboCust->currentText().trimmed() : QString();
}

void TFrmAddBill::setBillDate(const QDate& date)
{
    m_date = date;
    PanRQ->setText(TFrmSelectDate::shortDateText(date));
}

void TFrmAddBill::PanRQClick()
{
    // The date picker may outlive the editor, so the guard skips the update once the editor is
    // gone.
    QPointer<TFrmAddBill> self(this);
    WindowHost::open(new TFrmSelectDate(
        [self](const QDate& d) {
            if (self)
                self->setBillDate(d);
        },
        this));
}

void TFrmAddBill::collectHeader()
{
    // Copies the boxes into m_bill's header, which otherwise stays out of date while the user
    // edits; SaveExecute calls it before checking.
    BillHeader& h = m_bill.header;
    h.adddate = m_date;
    h.custname = partner();
    h.depotname = depot();
    h.user = ComboUser->currentText().trimmed();
    h.maker = EditMaker->text().trimmed();
    h.memo = EditMemo->text().trimmed();
    h.billtype = m_kind.name;
    h.sign = m_kind.sign;
    // The relation number is read from the label only while the label shows for this kind;
    // otherwise the header keeps its loaded value.
    if (lblRelationBill->isVisibleTo(this))
        h.relationbill = TdmBill::RelationBillOfLabel(lblRelationBill->text());
}

// ---- lines ----

bool TFrmAddBill::AddLineByCode(const QString& goodscode)
{
    // Adds one line for a goods code, as from a bar code. A code already on the bill is refused
    // with a message, a closed bill or a code the database gives no line for adds nothing, and the
    // result tells whether a line was added.
    if (m_readOnly)
        return false;
    for (const BillLine& l : std::as_const(m_bill.lines)) {
        if (l.goodscode == goodscode) {
            prompt().inform(this, QStringLiteral("该商品已选择！"));
            return false;
        }
    }
    try {
        auto line
            = m_dm.LineByCode(goodscode, depot(), m_kind, partner(), m_options.memoryPrice, m_bill.header.billcode);
        if (!line)
            return false;
        // A production line is exploded at once for one unit, without the BOM dialog that picked
        // products get.
        if (m_kind.isProduction())
            makeProductOfOne(*line);
        m_bill.lines << *line;
    } catch (const DbError& e) {
        prompt().error(this, e.message());
        return false;
    }
    // Setting -1 before the refill stops refreshGrid from restoring the old row; the new last line
    // is selected afterwards.
    DBGridEh1->setCurrentRow(-1);
    refreshGrid();
    DBGridEh1->setCurrentRow(DBGridEh1->rowCount() - 1);
    return true;
}

void TFrmAddBill::AddPickedGoods(const QStringList& goodsCodes)
{
    // Codes already on the bill are skipped, each with its own message. A database error stops the
    // remaining codes but keeps the lines added so far.
    if (m_readOnly)
        return;
    // One picker serves every code in the batch.
    const TdmSelectGoods picker(m_db);
    QList<BillLine> products;
    for (const QString& code : goodsCodes) {
        const bool held = std::any_of(
            m_bill.lines.cbegin(), m_bill.lines.cend(), [&code](const BillLine& l) { return l.goodscode == code; });
        if (held) {
            prompt().inform(this, QStringLiteral("该商品已选择！"));
            continue;
        }
        try {
            if (const auto line
                = picker.PickLine(code, depot(), m_kind, partner(), m_options.memoryPrice, m_bill.header.billcode)) {
                if (m_kind.isProduction())
                    products << *line;
                else
                    m_bill.lines << *line;
            }
        } catch (const DbError& e) {
            prompt().error(this, e.message());
            break;
        }
    }
    // Production products are held back and go through the BOM dialog one at a time; the grid is
    // refilled there, as each is accepted.
    if (!products.isEmpty()) {
        pickProducts(products);
        return;
    }
    DBGridEh1->setCurrentRow(-1);
    refreshGrid();
    DBGridEh1->setCurrentRow(DBGridEh1->rowCount() - 1);
}

void TFrmAddBill::pickProducts(QList<BillLine> products)
{
    // Opens the BOM dialog for the first product and, when it closes, calls itself on the rest, so
    // the products are asked about in order. If the dialog cannot be built, that product and all
    // after it are dropped.
    if (products.isEmpty() || m_readOnly)
        return;
    // takeFirst removes the product now being asked about, so products keeps only those still to
    // come, and the callback owns its own copy.
    BillLine line = products.takeFirst();
    TFrmBOMDetail* dialog = nullptr;
    try {
        dialog = new TFrmBOMDetail(m_db, line.goodscode, depot(), m_options.fuchuku, this);
    } catch (const DbError& e) {
        prompt().error(this, e.message());
        return;
    }
    QPointer<TFrmAddBill> self(this);
    QPointer<TFrmBOMDetail> d(dialog);
    // The callback checks both the editor and the dialog, as either may be gone by the time it
    // runs; a rejected dialog skips this product but still moves on to the next.
    WindowHost::open(dialog, [self, d, line, products](int result) mutable {
        if (!self)
            return;
        // Not accepted: the product is not added.
        if (result == QDialog::Accepted && d) {
            BomExplode::MakeProduct(line, d->quantity(), d->materials(), self->m_bill.materials);
            self->m_bill.lines << line;
            self->DBGridEh1->setCurrentRow(-1);
            self->refreshGrid();
            self->DBGridEh1->setCurrentRow(self->DBGridEh1->rowCount() - 1);
        }
        self->pickProducts(products);
    });
}

void TFrmAddBill::makeProductOfOne(BillLine& line)
{
    // Materials are read across all depots and scaled for a quantity of one.
    const QList<BomExplode::Material> bom = BomExplode(m_db).Materials(line.goodscode, BomExplode::Stock::AllDepots);
    BomExplode::MakeProduct(line, 1, bom, m_bill.materials);
}

void TFrmAddBill::onCellEdited(int row, const QString& field)
{
    // Writes one edited cell back into its line and recalculates the line. It then rewrites every
    // other cell of the row and leaves the edited cell as typed.
    if (m_readOnly || row < 0 || row >= m_bill.lines.size())
        return;
    BillLine& l = m_bill.lines[row];
    const QVariant typed = DBGridEh1->value(row, field);
    // A number the grid kept as a number is read in its plain form ("100000", not "1e+05").
    const QString text = typed.typeId() == QMetaType::Double ? TdmBill::NumberText(typed.toDouble()) : typed.toString();
    if (const QString refusal = LineEditProblem(l, field, typed); !refusal.isEmpty()) {
        prompt().inform(this, refusal);
        // The refused cell gets back its old value, taken from the unchanged line at the column's
        // position in kFields.
        DBGridEh1->setValue(row, field, rowOf(l).at(kFields.indexOf(field)));
        return;
    }
    if (field == u"number")
        l.number = TdmBill::NumberOfText(text);
    else if (field == u"bignumber")
        l.bignumber = TdmBill::NumberOfText(text);
    else if (field == u"smallnumber")
        l.smallnumber = TdmBill::NumberOfText(text);
    else if (field == u"discount")
        l.discount = TdmBill::NumberOfText(text);
    else if (field == u"price")
        l.price = TdmBill::MoneyOfText(text);
    else if (field == u"detailnote")
        l.detailnote = text;
    else
        return;
    TdmBill::RecalcLine(l);
    // For production bills, a new quantity rescales that product's materials.
    if (field == u"number" && m_kind.isProduction())
        TdmBill::ScaleMaterials(m_bill.materials, l);
    const QVariantList values = rowOf(l);
    for (int i = 0; i < kFields.size(); ++i)
        if (kFields.at(i) != field)
            DBGridEh1->setValue(row, kFields.at(i), values.at(i));
    updateAmounts();
}

void TFrmAddBill::onDepotChanged()
{
    // Only a new bill reprices on a depot change; stored bills and changes made while loading are
    // ignored.
    if (m_loading || !m_isNew)
        return;
    const QString d = depot();
    // m_lastDepot skips text that did not really change, such as the same depot set again.
    if (d == m_lastDepot)
        return;
    m_lastDepot = d;
    try {
        for (BillLine& l : m_bill.lines)
            if (m_dm.RefreshLine(l, d, m_kind, partner(), m_options.memoryPrice) && m_kind.isProduction())
                makeProductOfOne(l); // its materials are made again, not added a second time
    } catch (const DbError& e) {
        prompt().error(this, e.message());
    }
    // The grid is refilled even after an error, showing the lines refreshed before it.
    refreshGrid();
}

void TFrmAddBill::onBarCode()
{
    const QString text = EditBarCode->text().trimmed();
    // Closed bills ignore scans, and an empty box does nothing.
    if (m_readOnly || text.isEmpty())
        return;
    QString code;
    try {
        code = m_dm.GoodsCodeOfBarcode(text);
    } catch (const DbError& e) {
        prompt().error(this, e.message());
        return;
    }
    // An unknown code clears the box so that the next scan starts empty.
    if (code.isEmpty()) {
        prompt().inform(this, QStringLiteral("货品条码或编码不存在，请检查货品资料时候有该条码货品！"));
        EditBarCode->clear();
        return;
    }
    AddLineByCode(code);
    // The box is cleared whether or not AddLineByCode accepted the code.
    EditBarCode->clear();
    EditBarCode->setFocus();
}

void TFrmAddBill::ToggleBarCode()
{
    PanelBarCode->setVisible(!PanelBarCode->isVisible());
    if (PanelBarCode->isVisible())
        EditBarCode->setFocus();
}

void TFrmAddBill::addgoodsExecute()
{
    if (m_readOnly)
        return;
    // A depot must be chosen first, and with remembered prices a partner too, because both are
    // passed to the picker and into each line's lookup.
    if (depot().isEmpty()) {
        prompt().inform(this, QStringLiteral("请选择仓库！"));
        ComboDepot->setFocus();
        return;
    }
    if (m_options.memoryPrice && m_kind.hasPartner() && partner().isEmpty()) {
        prompt().inform(this, QStringLiteral("您已选择了记忆价功能，请选择往来单位或者部门后再选择货品！"));
        return;
    }
    // Without a goods picker installed, nothing happens.
    if (!Pickers::GoodsPicker)
        return;
    QPointer<TFrmAddBill> self(this);
    Pickers::GoodsPicker(
        this, QStringLiteral("FrmAddBill"), m_kind.name, depot(), partner(), [self](const QStringList& codes) {
            if (self)
                self->AddPickedGoods(codes);
        });
}

void TFrmAddBill::delgoodsExecute()
{
    if (m_readOnly || m_bill.lines.isEmpty())
        return;
    QList<int> rows = DBGridEh1->selectedRows();
    // One selected row or none deletes the current line without asking; two or more ask first,
    // showing the count.
    if (rows.size() < 2) {
        const int r = DBGridEh1->currentRow();
        if (r < 0 || r >= m_bill.lines.size())
            return;
        rows = { r };
    } else if (!prompt().askOkCancel(this, QStringLiteral("你确认删除%1吗？").arg(rows.size()))) {
        return;
    }
    // Rows are removed walking backwards; with rows in ascending order, each removal leaves the
    // indices still to come unchanged.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < 0 || *it >= m_bill.lines.size())
            continue;
        const QString code = m_bill.lines.at(*it).goodscode;
        m_bill.lines.removeAt(*it);
        // Materials whose productcode matches the removed goods code are removed along with it.
        if (m_kind.isProduction())
            m_bill.materials.removeIf([&code](const MaterialLine& m) { return m.productcode == code; });
    }
    refreshGrid();
}

void TFrmAddBill::SelectAllExecute()
{
    DBGridEh1->selectAll();
}

void TFrmAddBill::InputFromBOMExecute()
{
    if (m_readOnly)
        return;
    if (BomWindowOpener)
        BomWindowOpener(this);
    else // the window is installed with the bill-of-materials commands
        prompt().inform(this, QStringLiteral("产品配料单窗口尚未安装，暂不能从配料单选择货品。"));
}

bool TFrmAddBill::AddLinesFromBom(const QString& productcode)
{
    // Adds one line per material of the product, with stock taken from the current depot; an empty
    // result adds nothing and returns false.
    if (m_readOnly)
        return false;
    QList<BillLine> lines;
    try {
        lines = BomExplode::LinesOf(
            BomExplode(m_db).Materials(productcode, BomExplode::Stock::InDepot, depot()), m_bill.header.billcode);
    } catch (const DbError& e) {
        prompt().error(this, e.message());
        return false;
    }
    if (lines.isEmpty())
        return false;
    m_bill.lines << lines;
    DBGridEh1->setCurrentRow(-1);
    refreshGrid();
    DBGridEh1->setCurrentRow(DBGridEh1->rowCount() - 1);
    return true;
}

void TFrmAddBill::ShowProductDetailExecute()
{
    const int row = DBGridEh1->currentRow();
    // Only a production line under the cursor opens its detail, at that line's quantity.
    if (!m_kind.isProduction() || row < 0 || row >= m_bill.lines.size())
        return;
    const BillLine& product = m_bill.lines.at(row);
    try {
        WindowHost::open(new TfrmProductDetail(m_db, product.goodscode, product.number, this));
    } catch (const DbError& e) {
        prompt().error(this, e.message());
    }
}

void TFrmAddBill::StartFromOrder(const BillHeader& order, const QList<BillLine>& lines)
{
    // Starts a new bill from an order. The reset gives a fresh number and defaults, and the
    // order's depot, partner and person replace them under m_loading so the lines are not
    // repriced.
    resetForNew();
    m_loading = true;
    ComboDepot->setCurrentText(order.depotname);
    // m_lastDepot is set to the order's depot so that a later change event for the same text does
    // nothing.
    m_lastDepot = depot();
    if (m_kind.hasPartner())
        ComboCust->setCurrentText(order.custname);
    ComboUser->setCurrentText(order.user);
    m_loading = false;
    m_bill.lines = lines;
    for (BillLine& l : m_bill.lines) {
        // Each copied line gets id 0 and this bill's code before recalculation, so it is stored as
        // a new line of this bill.
        l.id = 0;
        l.billcode = m_bill.header.billcode;
        TdmBill::RecalcLine(l);
    }
    lblRelationBill->setText(QStringLiteral("相关单据：") + order.billcode);
    // markClean is not repeated, so the copied order counts as unsaved and closing asks.
    refreshGrid();
}

// ---- partner pickers ----

void TFrmAddBill::SelectCustExecute()
{
    if (!Pickers::PartnerPicker)
        return;
    // The guard drops the chosen name if the box is gone by the time the picker answers.
    QPointer<QComboBox> box(ComboCust);
    Pickers::PartnerPicker(this, QStringLiteral("FrmAddBill"), [box](const QString& name) {
        if (box)
            box->setCurrentText(name);
    });
}

void TFrmAddBill::SelectDepartExecute()
{
    if (!Pickers::ListPicker)
        return;
    QPointer<QComboBox> box(ComboCust);
    Pickers::ListPicker(this, QStringLiteral("FrmAddBill"), QStringLiteral("department"), [box](const QString& name) {
        if (box)
            box->setCurrentText(name);
    });
}

void TFrmAddBill::SelectDepotExecute()
{
    if (!Pickers::ListPicker)
        return;
    QPointer<QComboBox> box(ComboCust);
    Pickers::ListPicker(this, QStringLiteral("FrmAddBill"), QStringLiteral("Depot"), [box](const QString& name) {
        if (box)
            box->setCurrentText(name);
    });
}

// ---- commands ----

void TFrmAddBill::actAddBillExecute()
{
    resetForNew();
}

void TFrmAddBill::actQueryExecute()
{
    // Without an opener installed, the query command does nothing.
    if (ScanBillOpener)
        ScanBillOpener(this);
}

void TFrmAddBill::BtnRelationClick()
{
    // The order import runs only for kinds that name a relation bill type, and only when it is
    // installed.
    if (Pickers::OrderImport && !m_kind.relationBillType.isEmpty())
        Pickers::OrderImport(this, m_kind.relationBillType);
}

void TFrmAddBill::ExcelBillExecute()
{
    ExportGrid(DBGridEh1);
}

void TFrmAddBill::PrintBillExecute()
{
    if (BillPrinter)
        BillPrinter(this);
    else // bill printing is installed by the printing module; say so rather than do nothing
        prompt().inform(this, QStringLiteral("单据打印模板尚未安装，暂不能打印单据。"));
}

void TFrmAddBill::actCloseExecute()
{
    close();
}

void TFrmAddBill::BtnCheckClick()
{
    // Runs whichever audit or un-audit action setCheckAction last stored.
    if (!m_checkAction.isEmpty())
        runMainAction(m_checkAction);
}

void TFrmAddBill::SaveExecute()
{
    // Validates and then saves the bill. m_saveAllowed is set again on each attempt and is cleared
    // by a price-limit failure or a declined save.
    m_saveAllowed = true;
    collectHeader();
    const QString before = m_bill.header.billcode;
    TdmBill::PaymentBox box;
    // The payment box is recorded only for a new bill of a kind that has one.
    box.record = m_kind.hasPaymentBox() && m_isNew;
    if (box.record) {
        box.paid = TdmBill::MoneyOfText(EditPaidamt->text());
        box.discount = TdmBill::MoneyOfText(EditDisamt->text());
        box.account = cbbAccount->currentText().trimmed();
    }
    TdmBill::SaveCheck check;
    try {
        check = m_dm.CheckSave(m_bill, m_kind, m_isNew, m_options.fuchuku, box);
    } catch (const DbError&) {
        prompt().saveFailed(this);
        return;
    }
    for (const QString& n : std::as_const(check.notices))
        prompt().inform(this, n);
    // When the check changed the bill number, the new number is shown and the grid is refilled
    // before anything else.
    if (m_bill.header.billcode != before) {
        PanelBH->setText(m_bill.header.billcode);
        refreshGrid();
    }
    if (!check.ok()) {
        if (check.failure == TdmBill::SaveCheck::Failure::PriceLimit)
            m_saveAllowed = false;
        // A message titled as an error is shown as a warning; any other title only informs.
        if (check.title == u"错误")
            prompt().warn(this, check.message, check.title);
        else
            prompt().inform(this, check.message, check.title);
        // A failed check stops the save and focuses the box it names, when one with that name
        // exists.
        if (QWidget* w = check.focus.isEmpty() ? nullptr : findChild<QWidget*>(check.focus))
            w->setFocus();
        return;
    }
    TdmBill::SaveResult r;
    try {
        r = m_dm.SaveBill(m_bill, m_kind, m_isNew, box);
    } catch (const DbError&) {
        prompt().saveFailed(this);
        QDialog::reject(); // the failed save is abandoned: nothing left to ask about
        return;
    }
    for (const QString& n : std::as_const(r.notices))
        prompt().inform(this, n);
    PanelBH->setText(m_bill.header.billcode);
    // A save that is declined reports its message and leaves the form as it was.
    if (!r.saved()) {
        m_saveAllowed = false;
        prompt().inform(this, r.message);
        return;
    }
    prompt().inform(this, QStringLiteral("保存成功!"));
    // A stored bill is reloaded so the form shows the saved values; a new one offers an audit and
    // then resets for the next bill.
    if (!m_isNew) {
        LoadBill(m_bill.header.billcode);
        return;
    }
    // The saved bill is the one open until the reset, so the audit acts on it.
    m_isNew = false;
    if (prompt().askYesNo(this, QStringLiteral("是否直接进行审核！")))
        runMainAction(m_kind.checkAction);
    resetForNew();
}

void TFrmAddBill::Audit()
{
    // Audits the open bill by its number and then reloads it, so the form shows it closed for
    // editing. A refusal shows its message when it has one, a database error shows a fixed
    // warning, and only success offers printing.
    const QString code = m_bill.header.billcode;
    try {
        const TdmInOut::Result r = TdmInOut(m_db).Audit(code);
        if (!r.done) {
            if (!r.message.isEmpty())
                prompt().inform(this, r.message);
            return;
        }
    } catch (const DbError&) {
        prompt().warn(this, TdmInOut::AuditFailedMessage(), QStringLiteral("错误"));
        return;
    }
    LoadBill(code);
    if (prompt().askYesNo(this, TdmInOut::PrintQuestion()))
        PrintBillExecute();
}

void TFrmAddBill::UnAudit()
{
    // Un-audits the open bill and reloads it so that it opens for editing again; failures are
    // reported as in Audit.
    const QString code = m_bill.header.billcode;
    try {
        const TdmInOut::Result r = TdmInOut(m_db).UnAudit(code);
        if (!r.done) {
            if (!r.message.isEmpty())
                prompt().inform(this, r.message);
            return;
        }
    } catch (const DbError&) {
        prompt().warn(this, TdmInOut::UnAuditFailedMessage(), QStringLiteral("错误"));
        return;
    }
    LoadBill(code);
}

// ---- closing ----

void TFrmAddBill::saveFormSize()
{
    // Stores the size, raised to at least 700 by 480; for example, a width of 650 is saved as 700.
    IniFile* ini = Session::current().config;
    if (!ini)
        return;
    try {
        ini->writeString(QStringLiteral("FormSize"), QStringLiteral("width"),
            width() <= 700 ? QStringLiteral("700") : QString::number(width()));
        ini->writeString(QStringLiteral("FormSize"), QStringLiteral("height"),
            height() <= 480 ? QStringLiteral("480") : QString::number(height()));
    } catch (const DbError&) {
        // The size is a convenience; a read-only Config.ini must not keep the window open.
    }
}

void TFrmAddBill::reject()
{
    // Escape, the close button and the close action all come here; with unsaved changes, the user
    // must confirm before the dialog closes.
    if (hasUnsavedChanges()
        && !prompt().askYesNo(this, QStringLiteral("单据未保存，是否退出？"), QCoreApplication::applicationName()))
        return;
    QDialog::reject();
}

void TFrmAddBill::done(int result)
{
    // Every way the dialog finishes, accepted or rejected, saves the size and stops this editor
    // being current.
    saveFormSize();
    if (g_current == this)
        g_current = nullptr;
    QDialog::done(result);
}
