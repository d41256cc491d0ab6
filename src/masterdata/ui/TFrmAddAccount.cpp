/*
 * Dialog that adds or edits one account through TdmAccount. The constructor builds the boxes with
 * their lengths and the amount validator. It then either clears them (id 0) or fills them from the
 * stored account, throwing DbError when that account no longer exists. SaveExecute checks the
 * name, builds an AccountRecord from the boxes, saves it and emits saved. In add mode it then
 * clears the boxes for the next account; in edit mode it closes the dialog.
 */
#include "masterdata/ui/TFrmAddAccount.h"

#include "app/DbError.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/BoxLimits.h"
#include "app/ui/Prompter.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFrmAddAccount::TFrmAddAccount(const Database& db, qint64 id, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_id(id)
{
    setObjectName(QStringLiteral("FrmAddAccount"));
    // Removes the title-bar help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("TabSheet1"));
    // Every box is a child of the group box, named after its member and given a fixed minimum
    // width.
    auto edit = [box](const char* name, int maxLength) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(260);
        return e;
    };
    EditName = edit("EditName", 50);
    EditAccount = edit("EditAccount", 50);
    EditStartMoney = edit("EditStartMoney", 20);
    // A number with decimals; four places are what an amount keeps.
    EditStartMoney->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,15}(\\.[0-9]{0,4})?")), EditStartMoney));
    EditStartMoney->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditBankName = edit("EditBankName", 50);
    EditMemo = edit("EditMemo", 200);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("账户名称"), EditName);
    form->addRow(QStringLiteral("账    号"), EditAccount);
    form->addRow(QStringLiteral("期初余额"), EditStartMoney);
    form->addRow(QStringLiteral("开 户 行"), EditBankName);
    form->addRow(QStringLiteral("备    注"), EditMemo);

    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("LabelPage"));
    QFont f = m_page->font();
    f.setBold(true);
    m_page->setFont(f);

    Save = new QPushButton(QStringLiteral("保存(&S)"), this);
    Save->setObjectName(QStringLiteral("Save"));
    // With autoDefault off, Enter does not press Save by itself; keyPressEvent decides what Enter
    // does.
    Save->setAutoDefault(false);
    Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
    connect(Save, &QPushButton::clicked, this, &TFrmAddAccount::SaveExecute);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Save);
    buttons->addWidget(Cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(m_page);
    top->addWidget(box);
    top->addLayout(buttons);
    // The dialog keeps the size of its contents and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Runs after every box exists and before any stored value is filled in.
    LimitBoxes(this, QStringLiteral("tAccount"));

    if (m_id == 0) {
        setWindowTitle(QStringLiteral("账户管理"));
        m_page->setText(QStringLiteral("新增"));
        clearBoxes();
    } else {
        // An account deleted since the list was read makes the constructor throw rather than show
        // empty boxes.
        const std::optional<AccountRecord> r = m_dm.load(m_id);
        if (!r)
            throw DbError(QStringLiteral("要编辑的账户已不存在"));
        setWindowTitle(QStringLiteral("账户管理(%1)").arg(r->name));
        m_page->setText(QStringLiteral("编辑"));
        EditName->setText(r->name);
        EditAccount->setText(r->account);
        // The stored amount is shown through amountText, the same class whose amountFromText reads
        // it back on save.
        EditStartMoney->setText(TdmAccount::amountText(r->startMoney));
        EditBankName->setText(r->bankname);
        EditMemo->setText(r->memo);
    }
    ArrangeTabOrder(this, true);
    EditName->setFocus();
}

void TFrmAddAccount::clearBoxes()
{
    for (QLineEdit* e : { EditName, EditAccount, EditStartMoney, EditBankName, EditMemo })
        e->clear();
    EditName->setFocus();
}

void TFrmAddAccount::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on from box to box; in the last one (the remark) it saves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on any other widget is consumed here as well, so QDialog never receives it and
        // cannot accept or reject the dialog through it.
        if (focusWidget() == EditMemo)
            SaveExecute();
        else if (qobject_cast<QLineEdit*>(focusWidget()))
            focusNextChild();
        else if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
            b->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmAddAccount::SaveExecute()
{
    // The name is checked after trimming, so a name of spaces only is refused. The text is then
    // passed on as typed.
    if (EditName->text().trimmed().isEmpty()) {
        Prompter::instance().inform(this, QStringLiteral("账号名不能为空!"));
        EditName->setFocus();
        return;
    }
    qint64 id = 0;
    // A DbError from reading the amount or from saving lands in the catch. No success message or
    // signal follows, and the dialog is closed with reject.
    try {
        AccountRecord r;
        r.id = m_id;
        r.name = EditName->text();
        r.account = EditAccount->text();
        r.startMoney = TdmAccount::amountFromText(EditStartMoney->text());
        r.bankname = EditBankName->text();
        r.memo = EditMemo->text();
        id = m_dm.save(r);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        Prompter::instance().show(this, QStringLiteral("提示"),
            QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"), Prompter::Icon::Critical);
        reject();
        return;
    }
    Prompter::instance().inform(this, QStringLiteral("保存成功！"));
    emit saved(id);
    // Add mode stays open with cleared boxes for the next account. Edit mode closes with accept.
    if (m_id == 0)
        clearBoxes();
    else
        accept();
}
