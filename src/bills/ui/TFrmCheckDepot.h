#pragma once

#include "bills/TdmCheckDepot.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// "库存自动修正": stock repair. Only "admin" may start it; the progress bar follows the bills
// posted and "取消" during the run stops it with the stock left as it was.
class TFrmCheckDepot : public QDialog {
    Q_OBJECT

public:
    TFrmCheckDepot(const Database& db, const QString& userName, QWidget* parent = nullptr);

public slots:
    void btn1Click(); // "库存修正"
    void CancelExecute(); // stops a running repair, else closes

private:
    TdmCheckDepot m_dm;
    QString m_user;
    bool m_running = false;
    bool m_cancel = false;
    QProgressBar* pb1 = nullptr;
    QLabel* lbl1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnCancel = nullptr;
};
