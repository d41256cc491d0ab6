#pragma once

#include "app/ui/GridWindow.h"
#include "masterdata/TdmAccount.h"

// "账户管理": the list of money accounts. Adding, editing and deleting are the main window's
// commands AddAccount, EditAccount and DelAccount, run on the current row.
class TFrmSetAccount : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmSetAccount(const Database& db, QWidget* parent = nullptr);

protected:
    QSqlQuery query() override { return m_dm.openList(); }
    int count() override { return m_dm.count(); }
    void rowAction() override { runCommand(QStringLiteral("EditAccount")); }

private:
    TdmAccount m_dm;
};
