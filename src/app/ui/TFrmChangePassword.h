/*
 * Declares the change-password dialog, which keeps a database handle and the user's name and
 * builds its edits and buttons as children in the constructor.
 */
#pragma once

#include "app/Sql.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "修改密码": the current user changes his own password.
class TFrmChangePassword : public QDialog {
    Q_OBJECT
public:
    TFrmChangePassword(const Database& db, const QString& userName, QWidget* parent = nullptr);

private:
    void BtnOKClick();

    Database m_db;
    QString m_userName;
    QLineEdit* EditUserName = nullptr;
    QLineEdit* EditOldPass = nullptr;
    QLineEdit* EditNewPass = nullptr;
    QLineEdit* EditNewPass2 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
