#pragma once

#include "app/Sql.h"

#include <QDialog>

class IniFile;
class QCheckBox;
class QLineEdit;

// The company dialog "公司信息": edits the company row printed on bills. Opened once after
// start-up with another caption; its check box decides whether that happens next time.
class TFrmCompany : public QDialog {
    Q_OBJECT
public:
    // `config` receives Config/ShowCompany when the dialog closes (may be null).
    TFrmCompany(const Database& db, IniFile* config, bool atStartup, QWidget* parent = nullptr);

    void done(int result) override;

public slots:
    void SaveExecute();

private:
    void build();
    void FormShow();

    Database m_db;
    IniFile* m_config;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_contact = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_zip = nullptr;
    QLineEdit* m_tel = nullptr;
    QLineEdit* m_fax = nullptr;
    QLineEdit* m_email = nullptr;
    QCheckBox* m_showAtStart = nullptr;
};
