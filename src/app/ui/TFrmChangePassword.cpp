/*
 * Builds the change-password dialog and, on OK, passes the old password and both new entries to
 * TDMUser::changePassword for the user given at construction. A database error is shown and
 * nothing is cleared; a wrong old password or a mismatch clears the offending field and keeps the
 * dialog open; only a successful change closes it with accept.
 */
#include "app/ui/TFrmChangePassword.h"

#include "app/DbError.h"
#include "app/TDMUser.h"
#include "app/ui/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Creates a masked password box with the given object name, at least 180 pixels wide, parented so
// Qt deletes it with the dialog.
QLineEdit* passwordEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    e->setMinimumWidth(180);
    return e;
}
} // namespace

TFrmChangePassword::TFrmChangePassword(const Database& db, const QString& userName, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_userName(userName)
{
    setObjectName(QStringLiteral("FrmChangePassword"));
    setWindowTitle(QStringLiteral("修改密码"));
    // Removes the context help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditUserName = new QLineEdit(userName, this);
    EditUserName->setObjectName(QStringLiteral("EditUserName"));
    EditUserName->setReadOnly(true);
    EditOldPass = passwordEdit(QStringLiteral("EditOldPass"), this);
    EditNewPass = passwordEdit(QStringLiteral("EditNewPass"), this);
    EditNewPass2 = passwordEdit(QStringLiteral("EditNewPass2"), this);
    form->addRow(QStringLiteral("用户名"), EditUserName);
    form->addRow(QStringLiteral("旧密码"), EditOldPass);
    form->addRow(QStringLiteral("新密码"), EditNewPass);
    form->addRow(QStringLiteral("确认新密码"), EditNewPass2);
    top->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmChangePassword::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Focus starts in the old password box because the user name is fixed and read-only.
    EditOldPass->setFocus();
}

void TFrmChangePassword::BtnOKClick()
{
    TDMUser::PasswordChange result;
    try {
        // The name field is for display only: the change always applies to the current user.
        result
            = TDMUser(m_db).changePassword(m_userName, EditOldPass->text(), EditNewPass->text(), EditNewPass2->text());
    } catch (const DbError& e) {
        // A database error leaves every field as typed and the dialog open.
        Prompter::instance().error(this, e.message());
        return;
    }
    switch (result) {
    case TDMUser::PasswordChange::WrongOldPassword:
        Prompter::instance().warn(this, QStringLiteral("密码错误，请重新输入密码！"), QStringLiteral("错误"));
        EditOldPass->clear();
        EditOldPass->setFocus();
        return;
    // A mismatch clears only the confirmation, keeping the old password and the first new one as
    // typed.
    case TDMUser::PasswordChange::Mismatch:
        Prompter::instance().warn(this, QStringLiteral("密码录入不一致，请重新输入！"), QStringLiteral("错误"));
        EditNewPass2->clear();
        EditNewPass2->setFocus();
        return;
    case TDMUser::PasswordChange::Changed:
        break;
    }
    Prompter::instance().inform(this, QStringLiteral("密码修改成功，请妥善保管密码！"));
    accept();
}
