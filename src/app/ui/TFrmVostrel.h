#pragma once

#include "app/TdmConnection.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QGroupBox;

// The database configuration program: embedded file or PostgreSQL server, test, create, save.
class TFrmVostrel : public QDialog {
    Q_OBJECT
public:
    // `pgPassPath` empty: libpq's own password file (PGPASSFILE or ~/.pgpass).
    explicit TFrmVostrel(
        const QString& programFolder, const QString& pgPassPath = QString(), QWidget* parent = nullptr);

    // The settings as the window shows them.
    ConnectionSettings settings() const;

private:
    void loadConfig();
    void updateKind();
    void BtnTestClick();
    void BtnCreateClick();
    void BtnSaveClick();
    bool checkInput();

    QString m_folder;
    QString m_pgPass;
    QRadioButton* RadioSQLite = nullptr;
    QRadioButton* RadioPostgreSQL = nullptr;
    QLabel* LabelFile = nullptr;
    QGroupBox* GroupServer = nullptr;
    QLineEdit* EditHost = nullptr;
    QSpinBox* EditPort = nullptr;
    QLineEdit* EditDatabase = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPassword = nullptr;
    QLabel* LabelResult = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnCreate = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnClose = nullptr;
};
