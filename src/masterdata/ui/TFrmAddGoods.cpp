/*
 * Builds and drives the goods editor dialog. The constructor lays out one tab of captioned boxes
 * and loads the soft options and unit lists. It then either fills the form with defaults for new
 * goods or shows the goods list's current row. input() gathers the boxes into a GoodsInput;
 * SaveExecute runs it through TdmGoods check and save, refreshes the list and calls the saved
 * callback. In edit mode the navigator moves the list's current row and showGoods reloads the
 * boxes from the database. m_list is a QPointer, so once the list is closed every step that needs
 * it does nothing.
 */
#include "masterdata/ui/TFrmAddGoods.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/TextRoutines.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "masterdata/ui/TFrmSetGoods.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The goods types offered until restrictGoodsCategories replaces them; resetForNew preselects
// kDefaultCategory whenever it is among the current items.
const QStringList kGoodsCategories { QStringLiteral("原材料"), QStringLiteral("半成品"), QStringLiteral("成品") };
const QString kDefaultCategory = QStringLiteral("成品");
} // namespace

TFrmAddGoods::TFrmAddGoods(const Database& db, Mode mode, TFrmSetGoods* list, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_goods(db)
    , m_mode(mode)
    , m_list(list)
{
    setObjectName(QStringLiteral("FrmAddGoods"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QStringLiteral("货品信息"));
    top->addWidget(pages, 1);

    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Every caption is right-aligned so that it sits against the box beside it.
    auto label = [page](const QString& text) {
        auto* l = new QLabel(text, page);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // Each logical column takes two grid columns: put(3, 1, ...) places the caption in grid column
    // 2 and the widget in column 3. The stretch on columns 1 and 3 gives spare width to the
    // widgets, not the captions.
    auto put = [&](int row, int col, const QString& caption, QWidget* w) {
        grid->addWidget(label(caption), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
    };

    EditGoodsCode = box(QStringLiteral("EditGoodsCode"), 50);
    EditBarcode = box(QStringLiteral("EditBarcode"), 50);
    EditGoodsName = box(QStringLiteral("EditGoodsName"), 100);
    EditPY = box(QStringLiteral("EditPY"), 50);
    EditGoodsUnit = box(QStringLiteral("EditGoodsUnit"), 100);
    ComboGoodsCategory = new QComboBox(page);
    ComboGoodsCategory->setObjectName(QStringLiteral("ComboGoodsCategory"));
    ComboGoodsCategory->addItems(kGoodsCategories);
    EditGoodsType = box(QStringLiteral("EditGoodsType"), 50);
    // The trailing action and the double click caught in eventFilter open the same picker; the
    // double click only reaches eventFilter because the filter is installed on this box just
    // below.
    QAction* pick = EditGoodsType->addAction(
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("ActPickCategory"));
    pick->setToolTip(QStringLiteral("选择货品类别"));
    connect(pick, &QAction::triggered, this, &TFrmAddGoods::PickCategory);
    EditGoodsType->installEventFilter(this);
    EditTypeCode = box(QStringLiteral("EditTypeCode"), 50);
    // The hidden box carries the picked category's code alongside the shown name; it is still
    // filled by showGoods, the picker and resetForNew, and read by input().
    EditTypeCode->hide();
    ComboUnits = new QComboBox(page);
    ComboUnits->setObjectName(QStringLiteral("ComboUnits"));
    ComboUnits->setEditable(true);
    ComboBigUnits = new QComboBox(page);
    ComboBigUnits->setObjectName(QStringLiteral("ComboBigUnits"));
    ComboBigUnits->setEditable(true);
    EditConversion = box(QStringLiteral("EditConversion"), 20);
    LabelUnit = new QLabel(page);
    LabelUnit->setObjectName(QStringLiteral("LabelUnit"));
    LabelUnit->setMinimumWidth(40);
    // The conversion rate and the unit label share one grid cell, the label sized to stay readable
    // next to the stretching box.
    auto* conversionRow = new QWidget(page);
    auto* conversionLayout = new QHBoxLayout(conversionRow);
    conversionLayout->setContentsMargins(0, 0, 0, 0);
    conversionLayout->addWidget(EditConversion, 1);
    conversionLayout->addWidget(LabelUnit);
    // Stock limits and prices are number boxes: digits and points only, right-aligned, at most 20
    // characters.
    EditDepotUp = numberBox(QStringLiteral("EditDepotUp"));
    EditDepotDown = numberBox(QStringLiteral("EditDepotDown"));
    EditInPrice = numberBox(QStringLiteral("EditInPrice"));
    EditOutPrice = numberBox(QStringLiteral("EditOutPrice"));
    EditInPriceLimit = numberBox(QStringLiteral("EditInPriceLimit"));
    EditOutPriceLimit = numberBox(QStringLiteral("EditOutPriceLimit"));
    EditPrice1 = numberBox(QStringLiteral("EditPrice1"));
    EditPrice2 = numberBox(QStringLiteral("EditPrice2"));
    EditMemo = box(QStringLiteral("EditMemo"), 200);
    EditMaker = box(QStringLiteral("EditMaker"), 50);
    EditMaker->setReadOnly(true);
    EditEditor = box(QStringLiteral("EditEditor"), 50);
    EditEditor->setReadOnly(true);

    put(0, 0, QStringLiteral("货品编码"), EditGoodsCode);
    put(0, 1, QStringLiteral("货品条码"), EditBarcode);
    put(1, 0, QStringLiteral("货品名称"), EditGoodsName);
    put(1, 1, QStringLiteral("拼音简码"), EditPY);
    put(2, 0, QStringLiteral("规格型号"), EditGoodsUnit);
    put(2, 1, QStringLiteral("货品类型"), ComboGoodsCategory);
    put(3, 0, QStringLiteral("货品类别"), EditGoodsType);
    put(3, 1, QStringLiteral("货品单位"), ComboUnits);
    put(4, 0, QStringLiteral("大 单 位"), ComboBigUnits);
    put(4, 1, QStringLiteral("换 算 率"), conversionRow);
    put(5, 0, QStringLiteral("库存上限"), EditDepotUp);
    put(5, 1, QStringLiteral("库存下限"), EditDepotDown);
    put(6, 0, QStringLiteral("参考进价"), EditInPrice);
    put(6, 1, QStringLiteral("参考售价"), EditOutPrice);
    put(7, 0, QStringLiteral("进价上限"), EditInPriceLimit);
    put(7, 1, QStringLiteral("销售下限"), EditOutPriceLimit);
    put(8, 0, QStringLiteral("参考价一"), EditPrice1);
    put(8, 1, QStringLiteral("参考价二"), EditPrice2);
    // The memo spans grid columns 1 to 3, the full width right of its caption.
    grid->addWidget(label(QStringLiteral("备    注")), 9, 0);
    grid->addWidget(EditMemo, 9, 1, 1, 3);
    put(10, 0, QStringLiteral("创 建 人"), EditMaker);
    put(10, 1, QStringLiteral("修 改 人"), EditEditor);
    // Row 11 takes the spare height, so the filled rows stay packed at the top of the page.
    grid->setRowStretch(11, 1);

    auto* bottom = new QHBoxLayout;
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    // Each navigator button is a tool button with a standard icon, wired straight to the given
    // slot of this dialog.
    auto navButton
        = [&](const QString& name, QStyle::StandardPixmap icon, const QString& tip, void (TFrmAddGoods::*slot)()) {
              auto* b = new QToolButton(DBNavigator1);
              b->setObjectName(name);
              b->setIcon(style()->standardIcon(icon));
              b->setToolTip(tip);
              nav->addWidget(b);
              connect(b, &QToolButton::clicked, this, slot);
          };
    navButton(QStringLiteral("NavFirst"), QStyle::SP_MediaSkipBackward, QStringLiteral("第一条"),
        &TFrmAddGoods::NavFirstClick);
    navButton(QStringLiteral("NavPrior"), QStyle::SP_MediaSeekBackward, QStringLiteral("上一条"),
        &TFrmAddGoods::NavPriorClick);
    navButton(
        QStringLiteral("NavNext"), QStyle::SP_MediaSeekForward, QStringLiteral("下一条"), &TFrmAddGoods::NavNextClick);
    navButton(QStringLiteral("NavLast"), QStyle::SP_MediaSkipForward, QStringLiteral("最后一条"),
        &TFrmAddGoods::NavLastClick);
    bottom->addWidget(DBNavigator1);
    bottom->addStretch();
    Save = new QPushButton(QStringLiteral("保存(&S)"), this);
    Save->setObjectName(QStringLiteral("Save"));
    Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter in a box must not save by accident.
    Save->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    bottom->addWidget(Save);
    bottom->addWidget(Cancel);
    top->addLayout(bottom);

    connect(Save, &QPushButton::clicked, this, &TFrmAddGoods::SaveExecute);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only typing renews the pinyin code: a stored one is shown as it was saved.
    connect(EditGoodsName, &QLineEdit::textEdited, this,
        [this](const QString& name) { EditPY->setText(PinyinInitials(name)); });
    // The label beside the conversion rate mirrors the unit combo as a unit is typed or picked.
    connect(ComboUnits, &QComboBox::currentTextChanged, LabelUnit, &QLabel::setText);
    LimitBoxes(this, QStringLiteral("tGoods"));

    // The options must be loaded before resetForNew below, which reads goodsCodeCheck and
    // goodsCode. bigUnit alone decides whether the big-unit combo and the conversion rate can be
    // edited.
    m_options = TDMSoftinfo(m_db).load();
    FillCombo(ComboUnits, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("units"));
    FillCombo(ComboBigUnits, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("units"));
    ComboBigUnits->setEnabled(m_options.bigUnit);
    EditConversion->setEnabled(m_options.bigUnit);

    // Add mode has nothing to navigate, so the navigator is hidden and the form starts with
    // defaults.
    if (m_mode == Mode::Add) {
        setWindowTitle(QStringLiteral("新增货品资料"));
        DBNavigator1->hide();
        resetForNew();
    } else {
        // With a list, edit mode shows its current row at once. Without one, the navigator is
        // hidden and the boxes stay empty until editGoods is called.
        DBNavigator1->setVisible(m_list != nullptr);
        if (m_list)
            showCurrent();
    }
    ArrangeTabOrder(this);
    resize(640, 440);
}

QLineEdit* TFrmAddGoods::box(const QString& name, int maxLength)
{
    // Boxes are created as children of the dialog; adding them to the page's grid later reparents
    // them to the page.
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QLineEdit* TFrmAddGoods::numberBox(const QString& name)
{
    QLineEdit* e = box(name, 20);
    // Digits and the point only; any other key is swallowed.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

void TFrmAddGoods::restrictGoodsCategories(const QStringList& categories)
{
    // In add mode the first given type becomes current, or none for an empty list. For example,
    // {"成品", "半成品"} selects index 0.
    ComboGoodsCategory->clear();
    ComboGoodsCategory->addItems(categories);
    if (m_mode == Mode::Add)
        ComboGoodsCategory->setCurrentIndex(categories.isEmpty() ? -1 : 0);
}

void TFrmAddGoods::resetForNew()
{
    // Clearing the id and the loaded code keeps goodsId() at zero for new goods.
    m_id = 0;
    m_loadedCode.clear();
    // With goodsCodeCheck on, the next code is proposed from the goodsCode option, and a database
    // error empties the box and reports it. With it off, the code box is left as it was.
    if (m_options.goodsCodeCheck) {
        try {
            EditGoodsCode->setText(m_goods.nextGoodsCode(m_options.goodsCode));
        } catch (const DbError& e) {
            EditGoodsCode->clear();
            Prompter::instance().error(this, e.message());
        }
    }
    EditGoodsName->clear();
    EditGoodsUnit->clear();
    EditBarcode->clear();
    ComboUnits->setCurrentText(QString());
    ComboBigUnits->setCurrentText(QString());
    EditPY->clear();
    LabelUnit->clear();
    // The conversion rate and, below, every number box restart at "0" rather than empty.
    EditConversion->setText(QStringLiteral("0"));
    // New goods take the name and code of the open list's tree selection; without a list, no
    // category is set.
    if (m_list) {
        EditGoodsType->setText(m_list->selectedTypeName());
        EditTypeCode->setText(m_list->selectedTypeCode());
    } else {
        EditGoodsType->clear();
        EditTypeCode->clear();
    }
    // Default type: "成品" when present, else the first item, else none. With only {"半成品"} offered,
    // findText gives -1 and index 0 is chosen.
    const int category = ComboGoodsCategory->findText(kDefaultCategory);
    ComboGoodsCategory->setCurrentIndex(category >= 0 ? category : (ComboGoodsCategory->count() > 0 ? 0 : -1));
    for (QLineEdit* e : { EditDepotUp, EditDepotDown, EditInPrice, EditOutPrice, EditInPriceLimit, EditOutPriceLimit,
             EditPrice1, EditPrice2 })
        e->setText(QStringLiteral("0"));
    EditMemo->clear();
    // Creator and editor both show the session user for new goods; the two boxes are read-only.
    EditMaker->setText(Session::current().userName);
    EditEditor->setText(Session::current().userName);
    EditGoodsName->setFocus();
}

void TFrmAddGoods::editGoods(qint64 id)
{
    // Dropping the list stops both navigation and the list reload after a save, so only this one
    // goods is edited.
    m_mode = Mode::Edit;
    m_list = nullptr;
    DBNavigator1->hide();
    showGoods(id);
}

void TFrmAddGoods::showCurrent()
{
    // When the list has no current row (id not above zero), the boxes keep their previous content.
    if (m_list && m_list->currentId() > 0)
        showGoods(m_list->currentId());
}

void TFrmAddGoods::showGoods(qint64 id)
{
    GoodsInput g;
    try {
        // On a load error the id, the loaded code and every box keep the previous goods.
        g = m_goods.load(id);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    m_id = id;
    // The loaded code is kept apart from the code box, which can be edited before saving, and goes
    // to the check in edit mode.
    m_loadedCode = g.goodsCode;
    setWindowTitle(QStringLiteral("编辑货品资料【%1/%2/%3】").arg(g.goodsCode, g.goodsName, g.goodsUnit));
    EditGoodsCode->setText(g.goodsCode);
    EditGoodsName->setText(g.goodsName);
    EditGoodsUnit->setText(g.goodsUnit);
    EditBarcode->setText(g.barcode);
    ComboUnits->setCurrentText(g.units);
    LabelUnit->setText(g.units);
    ComboBigUnits->setCurrentText(g.bigUnits);
    EditConversion->setText(g.conversion);
    EditPY->setText(g.py);
    EditGoodsType->setText(g.goodsType);
    EditTypeCode->setText(g.typeCode);
    // A stored type missing from the combo's items gives index -1, so no type is selected.
    ComboGoodsCategory->setCurrentIndex(ComboGoodsCategory->findText(g.goodsCategory));
    EditDepotUp->setText(g.depotUp);
    EditDepotDown->setText(g.depotDown);
    EditInPrice->setText(g.inPrice);
    EditOutPrice->setText(g.outPrice);
    EditInPriceLimit->setText(g.inPriceLimit);
    EditOutPriceLimit->setText(g.outPriceLimit);
    EditPrice1->setText(g.price1);
    EditPrice2->setText(g.price2);
    EditMemo->setText(g.memo);
    EditMaker->setText(g.maker);
    EditEditor->setText(g.editor);
}

// Every value is copied as raw box text, numbers included, without trimming.
GoodsInput TFrmAddGoods::input() const
{
    GoodsInput g;
    g.goodsCode = EditGoodsCode->text();
    g.goodsName = EditGoodsName->text();
    g.goodsUnit = EditGoodsUnit->text();
    g.barcode = EditBarcode->text();
    g.units = ComboUnits->currentText();
    g.bigUnits = ComboBigUnits->currentText();
    g.conversion = EditConversion->text();
    g.py = EditPY->text();
    g.goodsType = EditGoodsType->text();
    g.typeCode = EditTypeCode->text();
    g.goodsCategory = ComboGoodsCategory->currentText();
    g.depotUp = EditDepotUp->text();
    g.depotDown = EditDepotDown->text();
    g.inPrice = EditInPrice->text();
    g.outPrice = EditOutPrice->text();
    g.inPriceLimit = EditInPriceLimit->text();
    g.outPriceLimit = EditOutPriceLimit->text();
    g.price1 = EditPrice1->text();
    g.price2 = EditPrice2->text();
    g.memo = EditMemo->text();
    g.maker = EditMaker->text();
    g.editor = EditEditor->text();
    return g;
}

void TFrmAddGoods::SaveExecute()
{
    const GoodsInput g = input();
    TdmGoods::Check c;
    try {
        // Edit mode passes the loaded code and add mode an empty string. A database error during
        // the check aborts the save with the error shown.
        c = m_goods.check(g, m_mode == Mode::Edit ? m_loadedCode : QString());
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        return;
    }
    if (!c.ok()) {
        // The check's title picks the prompt: "警告" gets a warning box, any other title an
        // information box.
        if (c.title == QStringLiteral("警告"))
            Prompter::instance().warn(this, c.message, c.title);
        else
            Prompter::instance().inform(this, c.message, c.title);
        // Focus goes to the field the check names. A code failure may also empty the code box, and
        // every other field lands on the stock lower limit box.
        switch (c.field) {
        case TdmGoods::Check::Field::Code:
            if (c.clearField)
                EditGoodsCode->clear();
            EditGoodsCode->setFocus();
            break;
        case TdmGoods::Check::Field::Name:
            EditGoodsName->setFocus();
            break;
        default:
            EditDepotDown->setFocus();
            break;
        }
        return;
    }

    bool saved = false;
    qint64 id = 0;
    try {
        // Add mode passes id 0 and edit mode the loaded id, with the current user as the one
        // saving. A failure is logged and shown as a generic save failure; nothing else changes.
        id = m_goods.save(g, m_mode == Mode::Edit ? m_id : 0, Session::current().userName);
        saved = true;
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
    }
    if (saved) {
        Prompter::instance().inform(this, QStringLiteral("保存成功！"));
        // The list re-reads and is handed the saved id, and the callback receives the trimmed
        // code, not the raw box text.
        if (m_list)
            m_list->reload(id);
        if (m_saved)
            m_saved(g.goodsCode.trimmed());
    }
    EditGoodsName->setFocus();
    // Saved or not, a new goods form starts over and an edited one closes.
    if (m_mode == Mode::Add)
        resetForNew();
    else
        accept();
}

void TFrmAddGoods::PickCategory()
{
    // Without a registered picker, the action and the double click do nothing.
    if (!Pickers::CategoryPicker)
        return;
    // The picker may answer after this dialog is gone; the QPointer turns that late call into a
    // no-op instead of a write to deleted boxes.
    QPointer<TFrmAddGoods> self(this);
    Pickers::CategoryPicker(
        this, QStringLiteral("FrmAddGoods"), QStringLiteral("goods"), [self](const QString& code, const QString& name) {
            if (!self)
                return;
            self->EditGoodsType->setText(name);
            self->EditTypeCode->setText(code);
        });
}

bool TFrmAddGoods::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the category box opens the picker and is consumed, so the line edit never
    // handles it; any other event goes on as usual.
    if (watched == EditGoodsType && event->type() == QEvent::MouseButtonDblClick) {
        PickCategory();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmAddGoods::NavFirstClick()
{
    // The boxes are reloaded only when moveCurrent returns true. A null list, whether closed or
    // dropped by editGoods, makes the button do nothing.
    if (m_list && m_list->moveCurrent(TFrmSetGoods::Move::First))
        showCurrent();
}

void TFrmAddGoods::NavPriorClick()
{
    // Same rule as NavFirstClick, one row back.
    if (m_list && m_list->moveCurrent(TFrmSetGoods::Move::Prior))
        showCurrent();
}

void TFrmAddGoods::NavNextClick()
{
    // Same rule as NavFirstClick, one row forward.
    if (m_list && m_list->moveCurrent(TFrmSetGoods::Move::Next))
        showCurrent();
}

void TFrmAddGoods::NavLastClick()
{
    // Same rule as NavFirstClick, to the last row.
    if (m_list && m_list->moveCurrent(TFrmSetGoods::Move::Last))
        showCurrent();
}
