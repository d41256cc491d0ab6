/*
 * Edits one receipt or payment. The constructor either creates a new document or loads a stored
 * one, throwing when it is gone, then builds the toolbar, header boxes and line grid and shows the
 * document. Choosing a partner replaces the lines with that partner's open items; the user then
 * types amounts per line or lets 按顺序结账 spread a total over them in grid order. Saving checks the
 * header, stores a new or changed document, re-reads the stored lines and emits saved. m_doc is
 * the one copy that the header boxes and grid edits write back into.
 */
#include "money/ui/TfrmAddPay.h"

#include "app/DbError.h"
#include "app/Session.h"
#include "app/ui/AppIcons.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FillCombo.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmSelectDate.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBillType.h"
#include "money/ui/TfrmPayMoney.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The single name given to both ApplyGridLayout and AttachGridLayoutMenu for this grid.
const QString kLayout = QStringLiteral("pay");

// The grid's fields: the stored ones and the item's values beside them.
const QStringList kFields { QStringLiteral("relationbill"), QStringLiteral("adddate"), QStringLiteral("type"),
    QStringLiteral("paytype"), QStringLiteral("tmon"), QStringLiteral("paied"), QStringLiteral("free"),
    QStringLiteral("nopay"), QStringLiteral("paymoney"), QStringLiteral("freemoney"), QStringLiteral("detailmemo") };

// An invalid date, as on a line without one, shows as an empty cell rather than a formatted null
// date.
QVariant dateCell(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QString());
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Editable so that a name not in the list can be typed; NoInsert keeps typed text out of the item
// list.
QComboBox* combo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(180);
    return c;
}
} // namespace

TfrmAddPay::TfrmAddPay(const Database& db, int sign, const QString& billcode, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_dm(db)
{
    setObjectName(QStringLiteral("frmAddPay"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(1000, 600);

    // A blank or whitespace-only number starts a new document of the given sign made by the
    // current user. Otherwise the stored one is loaded, and a missing one throws, so the dialog is
    // never built.
    const QString code = billcode.trimmed();
    if (code.isEmpty()) {
        m_doc = m_dm.newPayment(sign, Session::current().userName);
    } else {
        std::optional<PayDocument> doc = m_dm.LoadPayment(code);
        if (!doc)
            throw DbError(QStringLiteral("单据 %1 已不存在").arg(code));
        m_doc = *doc;
        m_isNew = false;
    }
    // The title follows the document's own sign, which for a loaded document comes from storage,
    // not from the sign argument.
    const QString title = TdmPay::title(m_doc.header.sign);
    setWindowTitle(title);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(22, 22));
    actAutoAdd = tools->addAction(
        AppIcons::tile(AppIcons::Group::Finance, QStringLiteral("结")), QStringLiteral("按顺序结账"));
    actAutoAdd->setObjectName(QStringLiteral("actAutoAdd"));
    connect(actAutoAdd, &QAction::triggered, this, &TfrmAddPay::actAutoAddExecute);
    actSave
        = tools->addAction(AppIcons::tile(AppIcons::Group::Basic, QStringLiteral("存")), QStringLiteral("保存单据"));
    actSave->setObjectName(QStringLiteral("actSave"));
    connect(actSave, &QAction::triggered, this, &TfrmAddPay::actSaveExecute);
    tools->addSeparator();
    auto* close = tools->addAction(AppIcons::tile(AppIcons::Group::Help, QStringLiteral("关")), QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("actClose"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    // actOpenBill gets no toolbar button; the grid's double click triggers it.
    actOpenBill = new QAction(QStringLiteral("查看单据"), this);
    actOpenBill->setObjectName(QStringLiteral("actOpenBill"));
    connect(actOpenBill, &QAction::triggered, this, &TfrmAddPay::actOpenBillExecute);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("PanelTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont tf = m_title->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    m_title->setFont(tf);

    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("PanelHead"));
    PanelBH = new QLabel(head);
    PanelBH->setObjectName(QStringLiteral("PanelBH"));
    PanelBH->setFrameShape(QFrame::StyledPanel);
    PanelBH->setMinimumWidth(180);
    PanelBH->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PanRQ = new QPushButton(head);
    PanRQ->setObjectName(QStringLiteral("PanRQ"));
    PanRQ->setToolTip(QStringLiteral("修改日期"));
    PanRQ->setMinimumWidth(120);
    PanRQ->setAutoDefault(false);
    PanRQ->setCursor(Qt::PointingHandCursor);
    connect(PanRQ, &QPushButton::clicked, this, &TfrmAddPay::PanRQClick);

    ComboCust = combo("ComboCust", head);
    m_selectCust = new QToolButton(head);
    m_selectCust->setObjectName(QStringLiteral("SelectCust"));
    m_selectCust->setText(QStringLiteral("..."));
    m_selectCust->setToolTip(QStringLiteral("选择往来单位"));
    connect(m_selectCust, &QToolButton::clicked, this, &TfrmAddPay::SelectCustExecute);
    ComboCashType = combo("ComboCashType", head);
    ComboAccount = combo("ComboAccount", head);
    ComboUser = combo("ComboUser", head);
    edtMaker = new QLineEdit(head);
    edtMaker->setObjectName(QStringLiteral("edtMaker"));
    edtMaker->setReadOnly(true);
    edtMemo = new QLineEdit(head);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    // The memo's limit of 200 is set after LimitBoxes, so it is the limit that stays on the box.
    LimitBoxes(this, QStringLiteral("tPay"), { { "ComboCust", "custname" }, { "edtMemo", "memo" } });
    edtMemo->setMaxLength(200);

    auto* custBox = new QHBoxLayout;
    custBox->setSpacing(2);
    custBox->addWidget(ComboCust, 1);
    custBox->addWidget(m_selectCust);
    auto* grid = new QGridLayout(head);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->addWidget(caption(QStringLiteral("单号"), head), 0, 0);
    grid->addWidget(PanelBH, 0, 1);
    grid->addWidget(caption(QStringLiteral("日期"), head), 0, 2);
    grid->addWidget(PanRQ, 0, 3, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("往来单位:"), head), 1, 0);
    grid->addLayout(custBox, 1, 1);
    grid->addWidget(caption(QStringLiteral("支付方式:"), head), 1, 2);
    grid->addWidget(ComboCashType, 1, 3);
    grid->addWidget(caption(QStringLiteral("账    户:"), head), 1, 4);
    grid->addWidget(ComboAccount, 1, 5);
    grid->addWidget(caption(QStringLiteral("经 办 人:"), head), 2, 0);
    grid->addWidget(ComboUser, 2, 1);
    grid->addWidget(caption(QStringLiteral("制 单 人:"), head), 2, 2);
    grid->addWidget(edtMaker, 2, 3);
    grid->addWidget(caption(QStringLiteral("备    注:"), head), 2, 4);
    grid->addWidget(edtMemo, 2, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The order of the lines is the order "按顺序结账" settles them in: titles do not re-sort.
    m_grid->setSortOnTitleClick(false);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Grid edits go to lineEdited, which writes them back into m_doc.lines.
    connect(m_grid, &DataGrid::cellEdited, this, &TfrmAddPay::lineEdited);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        // A double click on an amount cell edits it; elsewhere it opens the item.
        const QModelIndex index = m_grid->currentIndex();
        // The check uses the current index, not the row argument; an editable cell returns here
        // and is left to the edit triggers.
        if (index.isValid() && (m_grid->model()->flags(index) & Qt::ItemIsEditable))
            return;
        // The row is made current first because actOpenBillExecute reads the current row.
        m_grid->setCurrentRow(row);
        actOpenBill->trigger();
    });
    AttachGridLayoutMenu(m_grid, m_db, kLayout);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto* hint = new QLabel(QStringLiteral("双击查看相关单据,期初在往来单位资料里查看"), status);
    hint->setObjectName(QStringLiteral("LabelHint"));
    status->addWidget(hint);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(tools);
    top->addWidget(m_title);
    top->addWidget(head);
    top->addWidget(m_grid, 1);
    top->addWidget(status);

    ApplyGridLayout(m_grid, m_db, kLayout);
    m_grid->setEditable(true);
    fillCombos();
    showHeader();
    showLines();
    // Connected only after showHeader has filled the partner box, so opening an existing document
    // does not replace its lines with the partner's open items.
    connect(ComboCust, &QComboBox::currentTextChanged, this, &TfrmAddPay::partnerChanged);
    // An existing document with no payment type and a single line whose item's payment number is
    // this document's own number is the payment recorded with that bill. It is shown read-only.
    if (!m_isNew && m_doc.header.cashtype.isEmpty() && m_doc.lines.size() == 1
        && m_dm.BillPaymentNumber(m_doc.lines.first().relationbill) == m_doc.header.billcode)
        setReadOnly();
    ArrangeTabOrder(this, true);
    ComboCust->setFocus();
}

void TfrmAddPay::fillCombos()
{
    FillCombo(ComboCust, m_db, QStringLiteral("tCustom"), QStringLiteral("custname"));
    // Payment types and handlers both come from tType's names, with the last argument choosing the
    // cashtype or employee entries.
    FillCombo(ComboCashType, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("cashtype"));
    FillCombo(ComboAccount, m_db, QStringLiteral("tAccount"), QStringLiteral("name"));
    FillCombo(ComboUser, m_db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
}

void TfrmAddPay::showHeader()
{
    const PayHeader& h = m_doc.header;
    PanelBH->setText(h.billcode);
    setDate(h.adddate);
    // The blocker keeps filling the partner box from reaching partnerChanged, which would replace
    // the lines.
    const QSignalBlocker block(ComboCust);
    ComboCust->setEditText(h.custname);
    ComboCashType->setEditText(h.cashtype);
    ComboAccount->setEditText(h.account);
    ComboUser->setEditText(h.user);
    edtMaker->setText(h.maker);
    edtMemo->setText(h.memo);
}

// The date is written into the document as well as onto the button, so the picker's choice is the
// one saved.
void TfrmAddPay::setDate(const QDate& date)
{
    m_doc.header.adddate = date;
    PanRQ->setText(date.toString(QStringLiteral("yyyy-MM-dd")));
}

void TfrmAddPay::showLines()
{
    QList<QVariantList> rows;
    rows.reserve(m_doc.lines.size());
    for (const PayLine& l : std::as_const(m_doc.lines))
        rows << QVariantList { l.relationbill, dateCell(l.itemDate), l.type, l.paytype, l.tmon.toDouble(),
            l.paied.toDouble(), l.free.toDouble(), l.nopay.toDouble(), l.paymoney.toDouble(), l.freemoney.toDouble(),
            l.detailmemo };
    // m_showing is raised during the refill so lineEdited ignores any cellEdited signals the grid
    // sends for it.
    m_showing = true;
    // The current row is kept and clamped to the new row count. For example, row 7 becomes row 2
    // when only 3 lines remain; with no lines, no row is set.
    const int row = m_grid->currentRow();
    m_grid->setRows(kFields, rows);
    if (!rows.isEmpty())
        m_grid->setCurrentRow(qBound(0, row, int(rows.size()) - 1));
    m_showing = false;
}

void TfrmAddPay::partnerChanged(const QString& text)
{
    // A blank partner keeps the current lines, and a read-only document never reloads them.
    if (text.trimmed().isEmpty() || m_readOnly)
        return;
    try {
        // The open items replace every line, amounts already typed included; on a load error the
        // lines are emptied so no item of another partner stays.
        m_doc.lines = m_dm.LoadOpenItems(text, m_doc.header.sign);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
        m_doc.lines.clear();
    }
    // The lines of the partner before are dropped: on an existing one the save deletes them.
    m_grid->setCurrentRow(0);
    showLines();
}

void TfrmAddPay::lineEdited(int row, const QString& field)
{
    // Edits from showLines' own refill, and rows outside the document's lines, are ignored.
    if (m_showing || row < 0 || row >= m_doc.lines.size())
        return;
    PayLine& line = m_doc.lines[row];
    const QVariant v = m_grid->value(row, field);
    // Only the two amount fields and the line memo are taken back into the line; other columns are
    // not written.
    if (field == QLatin1String("paymoney") || field == QLatin1String("freemoney")) {
        bool ok = true;
        Money m;
        // Typed text is parsed as money with blank read as zero, so clearing a paymoney cell
        // stores 0; non-string values are converted directly.
        if (v.typeId() == QMetaType::QString)
            m = Money::parse(v.toString().trimmed().isEmpty() ? QStringLiteral("0") : v.toString().trimmed(), &ok);
        else
            m = Money(v);
        if (!ok) {
            // Not a number: the cell goes back to what the line holds.
            m = field == QLatin1String("paymoney") ? line.paymoney : line.freemoney;
        }
        if (field == QLatin1String("paymoney"))
            line.paymoney = m;
        else
            line.freemoney = m;
        // The cell is rewritten with the amount kept, so "abc" typed over 120.50 puts 120.5 back.
        // m_showing is raised so this write is not taken as another edit.
        m_showing = true;
        m_grid->setValue(row, field, m.toDouble());
        m_showing = false;
    } else if (field == QLatin1String("detailmemo")) {
        line.detailmemo = v.toString();
    }
}

PayHeader TfrmAddPay::headerFromBoxes() const
{
    PayHeader h = m_doc.header;
    h.custname = ComboCust->currentText().trimmed();
    h.cashtype = ComboCashType->currentText().trimmed();
    h.account = ComboAccount->currentText().trimmed();
    h.user = ComboUser->currentText().trimmed();
    h.memo = edtMemo->text().trimmed();
    h.maker = edtMaker->text().trimmed();
    return h;
}

void TfrmAddPay::actAutoAddExecute()
{
    if (m_readOnly)
        return;
    // The QPointer lets the callback tell whether this dialog was closed before an amount came
    // back; it then does nothing.
    QPointer<TfrmAddPay> self(this);
    WindowHost::open(new TfrmPayMoney(
        [self](Money amount) {
            if (!self)
                return;
            // The amount is spread over m_doc.lines directly, and the grid is then refilled from
            // them.
            TdmPay::AllocateInOrder(self->m_doc.lines, amount);
            self->showLines();
        },
        this));
}

void TfrmAddPay::actSaveExecute()
{
    if (m_readOnly)
        return;
    // A cell still being typed in counts.
    m_grid->setFocus();
    const PayHeader h = headerFromBoxes();
    // The check sees the header as typed and the line count. On a failure the message is shown and
    // focus goes to the box that failed; other failures are only reported.
    const TdmPay::Check check = TdmPay::check(h, m_doc.lines.size());
    if (check != TdmPay::Check::Ok) {
        Prompter::instance().inform(this, TdmPay::checkMessage(check));
        switch (check) {
        case TdmPay::Check::NoPartner:
            ComboCust->setFocus();
            break;
        case TdmPay::Check::NoHandler:
            ComboUser->setFocus();
            break;
        case TdmPay::Check::NoCashType:
            ComboCashType->setFocus();
            break;
        case TdmPay::Check::NoAccount:
            ComboAccount->setFocus();
            break;
        default:
            break;
        }
        return;
    }
    // The save works on a copy, so m_doc keeps its old header if saving throws; only on success is
    // the header, with any number the save gave it, copied back.
    PayDocument doc = m_doc;
    doc.header = h;
    try {
        if (m_isNew) {
            const TdmPay::SaveResult r = m_dm.SaveNewPayment(doc);
            // The renumbered flag only adds a message; the code goes on as on any successful save
            // and shows the number doc.header now holds.
            if (r.renumbered)
                Prompter::instance().inform(this, QStringLiteral("单号重复，请重新保存！"));
        } else {
            m_dm.SavePaymentChanges(doc);
        }
    } catch (const DbError& e) {
        // A storage error is logged with its text but shown only as a general message. The dialog
        // keeps its state, so saving can be tried again.
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().show(this, QStringLiteral("错误"),
            QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"), Prompter::Icon::Warning);
        return;
    }
    m_doc.header = doc.header;
    // After the first save the dialog edits the stored document, so a further save goes to
    // SavePaymentChanges.
    m_isNew = false;
    PanelBH->setText(m_doc.header.billcode);
    // The items' settled and open amounts now count this document's lines.
    try {
        if (std::optional<PayDocument> stored = m_dm.LoadPayment(m_doc.header.billcode)) {
            m_doc.lines = stored->lines;
            showLines();
        }
    } catch (const DbError& e) {
        // A failed re-read is only logged; the save has already succeeded, and the lines shown
        // before stay.
        qWarning("%s", qPrintable(e.message()));
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功!"));
    emit saved(m_doc.header.billcode);
}

void TfrmAddPay::actOpenBillExecute()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_doc.lines.size())
        return;
    const PayLine& line = m_doc.lines.at(row);
    // Opening-balance lines and lines with no type have no document to open.
    if (line.type.contains(QStringLiteral("期初")) || line.type.isEmpty())
        return;
    if (line.type.contains(QStringLiteral("调整"))) {
        // The Cost target is pointed at the adjustment's number only for the EditCost action, and
        // what it held before is put back afterwards.
        const QVariant before = CommandTarget::get(CommandTarget::Cost);
        CommandTarget::set(CommandTarget::Cost, line.relationbill);
        RunAction(QStringLiteral("EditCost"));
        CommandTarget::set(CommandTarget::Cost, before);
        return;
    }
    try {
        // The bill kind is looked up by the line's type name. An unknown kind, or one without an
        // action name, does nothing; otherwise "Edit" plus the action name runs with the Bill
        // target set to the line's item number.
        const std::optional<BillKind> kind = TdmBillType(m_db).KindByName(line.type);
        if (!kind || kind->actionName.isEmpty())
            return;
        CommandTarget::set(CommandTarget::Bill, line.relationbill);
        RunAction(QStringLiteral("Edit") + kind->actionName);
    } catch (const DbError& e) {
        Prompter::instance().error(this, e.message());
    }
}

void TfrmAddPay::PanRQClick()
{
    if (m_readOnly)
        return;
    QPointer<TfrmAddPay> self(this);
    auto* picker = new TFrmSelectDate(
        [self](const QDate& d) {
            if (self)
                self->setDate(d);
        },
        this);
    // The calendar starts on the document's date, and the choice comes back through setDate.
    picker->calendar()->setSelectedDate(m_doc.header.adddate);
    WindowHost::open(picker);
}

void TfrmAddPay::SelectCustExecute()
{
    // With no partner picker installed, or on a read-only document, the button does nothing.
    if (!Pickers::PartnerPicker || m_readOnly)
        return;
    QPointer<TfrmAddPay> self(this);
    Pickers::PartnerPicker(this, QStringLiteral("frmAddPay"), [self](const QString& name) {
        if (self)
            self->ComboCust->setEditText(name);
    });
}

void TfrmAddPay::setReadOnly()
{
    // The action and click slots also check m_readOnly, so they stay inert even when called
    // directly rather than through their disabled widgets.
    m_readOnly = true;
    for (QWidget* w :
        std::initializer_list<QWidget*> { ComboCust, m_selectCust, ComboCashType, ComboAccount, ComboUser, edtMemo })
        w->setEnabled(false);
    PanRQ->setEnabled(false);
    m_grid->setEditable(false);
    actAutoAdd->setEnabled(false);
    actSave->setEnabled(false);
    // The hint is found by object name because no member keeps it.
    if (auto* hint = findChild<QLabel*>(QStringLiteral("LabelHint")))
        hint->setText(QStringLiteral("随单据收付的款项，请在单据中查看"));
}
