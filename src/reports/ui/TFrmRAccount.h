#pragma once

#include "app/ui/GridWindow.h"
#include "reports/TdmRAccount.h"

class QButtonGroup;
class QMenu;

// "账户报表": per account the opening balance, money in and out and the closing balance of a period
// ("汇总"), or the movements with their running balance ("明细"). Each view has its own column
// layout; the layout commands work on the layout of the view shown.
class TFrmRAccount : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmRAccount(const Database& db, QWidget* parent = nullptr);

    AccountFilter filter() const;
    bool ledgerShown() const { return m_ledger; }
    // "raccount" or "accountdetail".
    QString layoutKey() const;

public slots:
    // The view selector: shows the view chosen and runs it.
    void ViewChanged();

protected:
    QSqlQuery query() override { return m_ledger ? m_dm.openLedger(filter()) : m_dm.openSummary(filter()); }
    // The summary has a row an account: the rows read are its count; the ledger's rows are counted apart.
    int count() override { return m_ledger ? m_dm.ledgerCount(filter()) : GridWindow::count(); }

private:
    void useLayout();
    void fieldShow();
    void saveField();

    TdmRAccount m_dm;
    QButtonGroup* m_view = nullptr;
    QMenu* m_menu = nullptr;
    bool m_ledger = false;
};
