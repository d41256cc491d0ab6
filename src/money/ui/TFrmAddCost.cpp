/*
 * A dialog that edits one TdmCost adjustment. The constructor builds the form and fills the
 * handler list. With a blank billcode it asks m_dm for a fresh number; otherwise it loads the
 * stored record and clears m_isNew. SaveExecute gathers every box into a CostInput and lets
 * TdmCost::check reject it with a message and a focus move; only then does it call m_dm.save with
 * m_isNew. A successful save emits saved with the number save returns and accepts the dialog.
 * Creating the dialog can throw DbError when the given number no longer loads.
 */
#include "money/ui/TFrmAddCost.h"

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
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Trims trailing zeros from the four-decimal text. If toString(4) yields "12.5000", the loop
// leaves "12.5". If it yields "200.0000", the loop leaves "200." and the point is then chopped to
// give "200".
QString amountText(const Money& m)
{
    // Whole amounts read "0", "200"; others keep their decimals.
    QString t = m.toString(4);
    // Trimming runs only when there is a point, so a whole "200" never loses its zeros to become
    // "2".
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t;
}
} // namespace

TFrmAddCost::TFrmAddCost(const Database& db, const QString& billcode, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_db(db)
{
    setObjectName(QStringLiteral("FrmAddCost"));
    setWindowTitle(QStringLiteral("应收应付调整"));
    // Drops the title-bar help button that dialogs get by default.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("TabSheet1"));
    // The object names set here are the ones LimitBoxes pairs with table columns below, so each
    // box needs its name.
    auto edit = [box](const char* name) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(220);
        return e;
    };
    EditBillCode = edit("EditBillCode");
    // The number always comes from newNumber or the stored record, never from typing.
    EditBillCode->setReadOnly(true);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), box);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    EditCust = edit("EditCust");
    EditCust->setMaxLength(50);
    auto* selectCust = new QToolButton(box);
    selectCust->setObjectName(QStringLiteral("SelectCust"));
    selectCust->setText(QStringLiteral("..."));
    connect(selectCust, &QToolButton::clicked, this, &TFrmAddCost::SelectCustExecute);
    auto* custRow = new QHBoxLayout;
    custRow->setSpacing(2);
    custRow->addWidget(EditCust, 1);
    custRow->addWidget(selectCust);
    // Digits, the point and the minus sign only.
    const QRegularExpression amount(QStringLiteral("[-0-9.]*"));
    EditFK = edit("EditFK");
    // The validator is parented to its box and goes with it. It limits which characters can be
    // typed, not how they are arranged; TdmCost::check judges the text on save.
    EditFK->setValidator(new QRegularExpressionValidator(amount, EditFK));
    EditFK->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditSK = edit("EditSK");
    EditSK->setValidator(new QRegularExpressionValidator(amount, EditSK));
    EditSK->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboUser = new QComboBox(box);
    ComboUser->setObjectName(QStringLiteral("ComboUser"));
    ComboUser->setEditable(true);
    // Typed names are not added to the list, but currentText still returns them, and SaveExecute
    // reads that.
    ComboUser->setInsertPolicy(QComboBox::NoInsert);
    EditMemo = edit("EditMemo");
    // Runs after EditCust, EditFK and EditSK exist, since it names them. The memo is not in the
    // list, so it gets its own limit next.
    LimitBoxes(
        this, QStringLiteral("tCost"), { { "EditCust", "custname" }, { "EditFK", "fkcost" }, { "EditSK", "skcost" } });
    EditMemo->setMaxLength(200);

    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("单    号"), EditBillCode);
    form->addRow(QStringLiteral("制单日期"), DateTimePicker1);
    form->addRow(QStringLiteral("往来单位"), custRow);
    form->addRow(QStringLiteral("应付调整"), EditFK);
    form->addRow(QStringLiteral("应收调整"), EditSK);
    form->addRow(QStringLiteral("经 办 人"), ComboUser);
    form->addRow(QStringLiteral("备    注"), EditMemo);

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("LabelPage"));
    QFont f = m_page->font();
    f.setBold(true);
    m_page->setFont(f);

    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    save->setObjectName(QStringLiteral("Save"));
    // With auto-default off, Enter in a box presses neither Save nor Cancel.
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TFrmAddCost::SaveExecute);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("CloseFrm"));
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
    // A billcode that is only whitespace also opens a new adjustment.
    const QString code = billcode.trimmed();
    if (code.isEmpty()) {
        EditBillCode->setText(m_dm.newNumber());
        EditFK->setText(QStringLiteral("0"));
        EditSK->setText(QStringLiteral("0"));
        // FillCombo may have left a first name showing; a new adjustment starts with no handler.
        ComboUser->setEditText(QString());
        m_page->setText(QStringLiteral("新增"));
    } else {
        const std::optional<CostRecord> r = m_dm.load(code);
        if (!r)
            throw DbError(QStringLiteral("调整单 %1 已不存在").arg(code));
        m_isNew = false;
        EditBillCode->setText(r->billcode);
        // An invalid stored date falls back to today instead of showing the editor's minimum date.
        DateTimePicker1->setDate(r->adddate.isValid() ? r->adddate : QDate::currentDate());
        EditCust->setText(r->custname);
        EditFK->setText(amountText(r->fkcost));
        EditSK->setText(amountText(r->skcost));
        ComboUser->setEditText(r->user);
        EditMemo->setText(r->memo);
        m_page->setText(QStringLiteral("编辑-") + r->custname);
    }
    // Called once every box exists, so the tab order covers them all.
    ArrangeTabOrder(this, true);
    EditCust->setFocus();
}

void TFrmAddCost::SelectCustExecute()
{
    // Without a registered picker, the button does nothing.
    if (!Pickers::PartnerPicker)
        return;
    // The picker may call back after the dialog is gone; the QPointer turns null when EditCust is
    // destroyed, so the text is then not set.
    QPointer<QLineEdit> edit(EditCust);
    Pickers::PartnerPicker(this, QStringLiteral("FrmAddCost"), [edit](const QString& name) {
        if (edit)
            edit->setText(name);
    });
}

void TFrmAddCost::SaveExecute()
{
    // Amounts go in as raw text; parsing and validation are left to TdmCost::check and save.
    CostInput in;
    in.billcode = EditBillCode->text();
    in.adddate = DateTimePicker1->date();
    in.custname = EditCust->text();
    in.fkText = EditFK->text();
    in.skText = EditSK->text();
    in.user = ComboUser->currentText();
    in.memo = EditMemo->text();
    const TdmCost::Check check = TdmCost::check(in);
    if (check != TdmCost::Check::Ok) {
        Prompter::instance().inform(this, TdmCost::checkMessage(check));
        // Only a missing partner or handler moves focus; other failures leave it where it was.
        if (check == TdmCost::Check::NoPartner)
            EditCust->setFocus();
        else if (check == TdmCost::Check::NoHandler)
            ComboUser->setFocus();
        return;
    }
    QString code;
    try {
        // Passing m_isNew lets save tell a new adjustment from a stored one.
        code = m_dm.save(in, m_isNew);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().saveFailed(this);
        // On a failed save the dialog closes as rejected, so the typed values are lost and saved
        // is not emitted.
        reject();
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功！"));
    // Emitted before accept, while the dialog is still open, with the number save returned.
    emit saved(code);
    accept();
}
