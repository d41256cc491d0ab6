#pragma once

#include "masterdata/TdmAccount.h"

#include <QDialog>

class DataGrid;
class QAction;
class QLabel;

// "账户管理": the list of money accounts.
class TFrmSetAccount : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSetAccount(const Database& db, QWidget* parent = nullptr);
    ~TFrmSetAccount() override;

    // The account list that is open, if any: the main commands AddAccount, EditAccount and
    // DelAccount work on it.
    static TFrmSetAccount* current();

    DataGrid* grid() const { return m_grid; }
    // Re-reads the accounts and makes the one with that id current (0: keep the row).
    void reload(qint64 selectId = 0);

public slots:
    void AddAccountExecute();
    void EditAccountExecute();
    void DelAccountExecute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();

private:
    qint64 currentId() const;

    Database m_db;
    TdmAccount m_dm;
    DataGrid* m_grid = nullptr;
    QLabel* m_count = nullptr;
};
