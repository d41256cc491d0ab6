/*
 * A dialog that edits one TdmInvoice record of the side given by prefix. The constructor rejects a
 * prefix for which kindOfPrefix returns nothing. It then either takes a fresh number for that
 * prefix or loads the stored invoice. Choosing a partner through the registered picker leads to
 * partnerChosen, which fills the amount from stillToInvoice and, for a new invoice, rewrites the
 * caption. SaveExecute first makes sure a new number is still free and then runs
 * TdmInvoice::check. Only after that does it call save with m_prefix and m_isNew, emitting saved
 * on success.
 */
#include "money/ui/TFrmAddInvoice.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Pickers.h"
#include "app/ui/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Same zero trimming as a whole amount or a minimal decimal. Here it formats both the stored
// amount and the amount still to invoice.
QString amountText(const Money& m)
{
    QString t = m.toString(4);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}
} // namespace

TFrmAddInvoice::TFrmAddInvoice(const Database& db, const QString& prefix, const QString& cashcode, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_prefix(prefix)
{
    // An empty kind means the prefix is unknown. The kind text is also the caption of a new
    // invoice.
    const QString kind = TdmInvoice::kindOfPrefix(prefix);
    if (kind.isEmpty())
        throw DbError(QStringLiteral("未知的发票类型：%1").arg(prefix));
    setObjectName(QStringLiteral("FrmAddInvoice"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("TabSheet1"));
    auto edit = [box](const char* name) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(220);
        return e;
    };
    EditCashCode = edit("EditCashCode");
    // The number always comes from newNumber or the stored record.
    EditCashCode->setReadOnly(true);
    EditOldBill = edit("EditOldBill");
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), box);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EditCust = edit("EditCust");
    auto* selectCust = new QToolButton(box);
    selectCust->setObjectName(QStringLiteral("SelectCust"));
    selectCust->setText(QStringLiteral("..."));
    connect(selectCust, &QToolButton::clicked, this, &TFrmAddInvoice::SelectCustExecute);
    auto* custRow = new QHBoxLayout;
    custRow->setSpacing(2);
    custRow->addWidget(EditCust, 1);
    custRow->addWidget(selectCust);
    // Digits and the point only: an invoice amount is never negative.
    EditMoney = edit("EditMoney");
    // The validator only limits characters; the check on save judges the whole text.
    EditMoney->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), EditMoney));
    EditMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboUser = new QComboBox(box);
    ComboUser->setObjectName(QStringLiteral("ComboUser"));
    ComboUser->setEditable(true);
    ComboUser->setInsertPolicy(QComboBox::NoInsert);
    Memo = new QPlainTextEdit(box);
    Memo->setObjectName(QStringLiteral("Memo"));
    // Tab moves to the next widget instead of being typed into the memo.
    Memo->setTabChangesFocus(true);
    Memo->setFixedHeight(60);
    // Runs after the named boxes exist, since LimitBoxes finds them by object name.
    LimitBoxes(this, QStringLiteral("tInvoice"),
        { { "EditOldBill", "oldbill" }, { "EditCust", "custname" }, { "EditMoney", "money" } });

    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("单    号"), EditCashCode);
    form->addRow(QStringLiteral("原始单号"), EditOldBill);
    form->addRow(QStringLiteral("制单日期"), DateTimePicker1);
    form->addRow(QStringLiteral("往来单位"), custRow);
    form->addRow(QStringLiteral("金    额"), EditMoney);
    form->addRow(QStringLiteral("经 办 人"), ComboUser);
    form->addRow(QStringLiteral("备    注"), Memo);

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("LabelPage"));
    QFont f = m_page->font();
    f.setBold(true);
    m_page->setFont(f);

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("Save"));
    // With auto-default off, Enter in a box does not press Save or Cancel.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFrmAddInvoice::SaveExecute);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(m_page);
    top->addWidget(box);
    top->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    FillCombo(ComboUser, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
    // Whitespace-only numbers count as blank and open a new invoice.
    const QString code = cashcode.trimmed();
    if (code.isEmpty()) {
        setWindowTitle(QStringLiteral("新增"));
        EditCashCode->setText(m_dm.newNumber(prefix));
        EditMoney->setText(QStringLiteral("0"));
        // Clears any name FillCombo put in the edit text, so a new invoice has no handler.
        ComboUser->setEditText(QString());
        m_page->setText(kind);
    } else {
        const std::optional<InvoiceRecord> r = m_dm.load(code);
        if (!r)
            throw DbError(QStringLiteral("发票 %1 已不存在").arg(code));
        m_isNew = false;
        setWindowTitle(QStringLiteral("编辑"));
        EditCashCode->setText(r->cashcode);
        EditOldBill->setText(r->oldbill);
        // An invalid stored date falls back to today.
        DateTimePicker1->setDate(r->adddate.isValid() ? r->adddate : QDate::currentDate());
        EditCust->setText(r->custname);
        EditMoney->setText(amountText(r->money));
        ComboUser->setEditText(r->user);
        Memo->setPlainText(r->memo);
        // A stored invoice shows its kind and partner, for example kind plus "-" plus the partner
        // name.
        m_page->setText(kind + QStringLiteral("-") + r->custname);
    }
    ArrangeTabOrder(this, true);
    EditCust->setFocus();
}

QString TFrmAddInvoice::pageCaption() const
{
    // This is the label's current text, which partnerChosen may have replaced since construction.
    return m_page->text();
}

void TFrmAddInvoice::SelectCustExecute()
{
    if (!Pickers::PartnerPicker)
        return;
    // The callback calls a member, so it holds a QPointer to the dialog and does nothing if the
    // dialog was destroyed first.
    QPointer<TFrmAddInvoice> self(this);
    Pickers::PartnerPicker(this, QStringLiteral("FrmAddInvoice"), [self](const QString& name) {
        if (self)
            self->partnerChosen(name);
    });
}

void TFrmAddInvoice::partnerChosen(const QString& name)
{
    // The name is set before the query, so it stays even when the query fails.
    EditCust->setText(name);
    std::optional<Money> due;
    try {
        // Returns no value when the partner has nothing on this side to invoice.
        due = m_dm.stillToInvoice(m_prefix, name);
    } catch (const DbError& e) {
        Prompter::instance().warn(this, e.message(), QStringLiteral("错误"));
        return;
    }
    // This also overwrites the amount of a stored invoice. With no value the box is cleared, not
    // set to "0".
    EditMoney->setText(due ? amountText(*due) : QString());
    if (m_isNew) {
        const QString amount = due ? amountText(*due) : QStringLiteral("0");
        // The caption changes only for a new invoice and shows "0" when nothing is due. Prefix
        // "SP" takes the first wording; every other accepted prefix takes the second.
        m_page->setText(m_prefix == QLatin1String("SP")
                ? QStringLiteral("付款【") + name + QStringLiteral("】未收票金额") + amount
                : QStringLiteral("收款【") + name + QStringLiteral("】未开票金额") + amount);
    }
}

void TFrmAddInvoice::SaveExecute()
{
    InvoiceInput in;
    in.cashcode = EditCashCode->text();
    in.oldbill = EditOldBill->text();
    in.adddate = DateTimePicker1->date();
    in.custname = EditCust->text();
    in.moneyText = EditMoney->text();
    in.user = ComboUser->currentText();
    in.memo = Memo->toPlainText();
    try {
        // For a new invoice, the number taken at construction may have been used since. The box
        // gets a fresh number and nothing is saved until Save is clicked again. This runs before
        // the field check, so the number can change even when other fields are wrong.
        if (m_isNew && m_dm.numberTaken(in.cashcode)) {
            Prompter::instance().inform(this, QStringLiteral("单号重复！请再次点击保存！"));
            EditCashCode->setText(m_dm.newNumber(m_prefix));
            return;
        }
    } catch (const DbError& e) {
        // A failed lookup leaves the dialog open with its values.
        Prompter::instance().warn(this, e.message(), QStringLiteral("错误"));
        return;
    }
    const TdmInvoice::Check check = TdmInvoice::check(in);
    if (check != TdmInvoice::Check::Ok) {
        Prompter::instance().inform(this, TdmInvoice::checkMessage(check));
        // Any failure other than a missing partner or handler is taken to concern the amount, and
        // focus goes there.
        if (check == TdmInvoice::Check::NoPartner)
            EditCust->setFocus();
        else if (check == TdmInvoice::Check::NoHandler)
            ComboUser->setFocus();
        else
            EditMoney->setFocus();
        return;
    }
    QString code;
    try {
        code = m_dm.save(m_prefix, in, m_isNew);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        // On a failed save the dialog closes as rejected and saved is not emitted.
        reject();
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功！"));
    // Emitted while the dialog is still open, with the number save returned.
    emit saved(code);
    accept();
}
