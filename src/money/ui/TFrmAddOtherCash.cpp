/*
 * A dialog that edits one TdmOtherCash record, whose side is fixed by prefix. The constructor
 * checks the prefix through kindOfPrefix and builds the form. It fills the item list for that side
 * and the account, payment-type and handler lists, then clears their edit text. After that it
 * either takes a fresh number or loads the stored record. SaveExecute follows the same order as
 * the other editors: a new number must still be free, then TdmOtherCash::check must pass, and only
 * then does save run with m_prefix and m_isNew. The caption label keeps the kind text from
 * construction on.
 */
#include "money/ui/TFrmAddOtherCash.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/FillCombo.h"
#include "app/ui/Prompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Trims trailing zeros, for example from "80.5000" to "80.5" and from "80.0000" through "80." to
// "80".
QString amountText(const Money& m)
{
    QString t = m.toString(4);
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        // The point goes only after the zeros, so "80.0000" ends as "80", not "80.".
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}

// Typed text stays in the edit field but is never added to the list; SaveExecute reads
// currentText.
QComboBox* editableCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(220);
    return c;
}
} // namespace

TFrmAddOtherCash::TFrmAddOtherCash(const Database& db, const QString& prefix, const QString& cashcode, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_prefix(prefix)
{
    // An empty kind means an unknown prefix, and the kind becomes the fixed caption.
    const QString kind = TdmOtherCash::kindOfPrefix(prefix);
    if (kind.isEmpty())
        throw DbError(QStringLiteral("未知的收支类型：%1").arg(prefix));
    setObjectName(QStringLiteral("FrmAddOtherCash"));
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
    ComboOtherCashName = editableCombo(box, "ComboOtherCashName");
    ComboAccount = editableCombo(box, "ComboAccount");
    ComboCashType = editableCombo(box, "ComboCashType");
    // Digits and the point only: the kind gives the direction, the amount is never negative.
    EditMoney = edit("EditMoney");
    // The validator limits characters only; the check on save judges the whole text.
    EditMoney->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), EditMoney));
    EditMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboUser = editableCombo(box, "ComboUser");
    EditMemo = edit("EditMemo");
    // Runs once the named boxes exist, since LimitBoxes finds them by object name.
    LimitBoxes(this, QStringLiteral("tOtherCash"),
        { { "EditOldBill", "oldbill" }, { "EditMoney", "money" }, { "EditMemo", "memo" } });

    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("单    号"), EditCashCode);
    form->addRow(QStringLiteral("原始单号"), EditOldBill);
    form->addRow(QStringLiteral("制单日期"), DateTimePicker1);
    form->addRow(QStringLiteral("项目名称"), ComboOtherCashName);
    form->addRow(QStringLiteral("账   户"), ComboAccount);
    form->addRow(QStringLiteral("支付方式"), ComboCashType);
    form->addRow(QStringLiteral("金    额"), EditMoney);
    form->addRow(QStringLiteral("经 办 人"), ComboUser);
    form->addRow(QStringLiteral("备    注"), EditMemo);

    m_page = new QLabel(kind, this);
    m_page->setObjectName(QStringLiteral("LabelPage"));
    QFont f = m_page->font();
    f.setBold(true);
    m_page->setFont(f);

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("Save"));
    // With auto-default off, Enter in a box does not press Save or Cancel.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFrmAddOtherCash::SaveExecute);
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

    // Prefix "ZC" asks itemNames for one type string and every other accepted prefix for the
    // other. These are the same strings the list window's type buttons carry.
    ComboOtherCashName->addItems(
        m_dm.itemNames(prefix == QLatin1String("ZC") ? QStringLiteral("费用") : QStringLiteral("收入")));
    ComboAccount->addItems(m_dm.accountNames());
    FillCombo(ComboCashType, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("cashtype"));
    FillCombo(ComboUser, db, QStringLiteral("tType"), QStringLiteral("name"), QStringLiteral("employee"));
    // Filling a combo can show its first entry. Clearing all four means a new record starts blank,
    // and a stored one shows only its own values, set below.
    for (QComboBox* c : { ComboOtherCashName, ComboAccount, ComboCashType, ComboUser })
        c->setEditText(QString());
    // Whitespace-only numbers count as blank and open a new record.
    const QString code = cashcode.trimmed();
    if (code.isEmpty()) {
        setWindowTitle(QStringLiteral("新增"));
        EditCashCode->setText(m_dm.newNumber(prefix));
        EditMoney->setText(QStringLiteral("0"));
    } else {
        const std::optional<OtherCashRecord> r = m_dm.load(code);
        if (!r)
            throw DbError(QStringLiteral("收支单 %1 已不存在").arg(code));
        m_isNew = false;
        setWindowTitle(QStringLiteral("编辑"));
        EditCashCode->setText(r->cashcode);
        EditOldBill->setText(r->oldbill);
        // An invalid stored date falls back to today.
        DateTimePicker1->setDate(r->adddate.isValid() ? r->adddate : QDate::currentDate());
        ComboOtherCashName->setEditText(r->othercashname);
        ComboAccount->setEditText(r->account);
        ComboCashType->setEditText(r->cashtype);
        EditMoney->setText(amountText(r->money));
        ComboUser->setEditText(r->user);
        EditMemo->setText(r->memo);
    }
    ArrangeTabOrder(this, true);
    // Focus starts on the item, the first box after the number, source number and date.
    ComboOtherCashName->setFocus();
}

QString TFrmAddOtherCash::pageCaption() const
{
    // The kind text set at construction; nothing in this dialog changes it afterwards.
    return m_page->text();
}

void TFrmAddOtherCash::SaveExecute()
{
    OtherCashInput in;
    in.cashcode = EditCashCode->text();
    in.oldbill = EditOldBill->text();
    in.adddate = DateTimePicker1->date();
    in.othercashname = ComboOtherCashName->currentText();
    in.account = ComboAccount->currentText();
    in.cashtype = ComboCashType->currentText();
    in.moneyText = EditMoney->text();
    in.user = ComboUser->currentText();
    in.memo = EditMemo->text();
    try {
        // For a new record the number may have been used since construction. It is replaced,
        // nothing is saved, and the user must save again. This runs before the field check.
        if (m_isNew && m_dm.numberTaken(in.cashcode)) {
            Prompter::instance().inform(this, QStringLiteral("单号有重复！请重新保存！"));
            EditCashCode->setText(m_dm.newNumber(m_prefix));
            return;
        }
    } catch (const DbError& e) {
        // A failed lookup leaves the dialog open with its values.
        Prompter::instance().warn(this, e.message(), QStringLiteral("错误"));
        return;
    }
    const TdmOtherCash::Check check = TdmOtherCash::check(in);
    if (check != TdmOtherCash::Check::Ok) {
        Prompter::instance().inform(this, TdmOtherCash::checkMessage(check));
        switch (check) {
        case TdmOtherCash::Check::NoItem:
            ComboOtherCashName->setFocus();
            break;
        case TdmOtherCash::Check::NoHandler:
            ComboUser->setFocus();
            break;
        case TdmOtherCash::Check::NoAccount:
            ComboAccount->setFocus();
            break;
        case TdmOtherCash::Check::NoCashType:
            ComboCashType->setFocus();
            break;
        // Every other failed check, including any kind added later, is taken to concern the
        // amount.
        default:
            EditMoney->setFocus();
        }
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
