#pragma once

#include "app/Sql.h"

#include <QDialog>

class IniFile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: choose an operator, type the password.
class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    // `config` is Config.ini (Login/Username is read and written there); the picture strip
    // comes from the program folder.
    TFrmLogin(const Database& db, IniFile* config, const QString& programFolder, QWidget* parent = nullptr);

    // The stored name of the user last looked up (empty when none was found).
    QString userName() const { return m_userName; }

signals:
    // The dialog has been shown and filled.
    void shownAndFilled();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void BtnOKClick();

    Database m_db;
    IniFile* m_config;
    QString m_userName;
    bool m_typed = false; // the name was typed rather than picked from the list
    bool m_returnInName = false; // Enter was pressed in the name box (it selects a typed name)
    QLabel* m_picture = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* EditPass = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
