/*
 * Runs the stock repair of TdmCheckDepot from a small dialog. The constructor shows the bill count
 * and enables the start button only for users MayRepair accepts. btn1Click calls Repair with a
 * progress callback that moves the bar, pumps events and reports whether to go on; CancelExecute
 * sets m_cancel during a run and closes the dialog otherwise. Bills that could not be posted are
 * listed after a finished run.
 */
#include "bills/ui/TFrmCheckDepot.h"

#include "app/DbError.h"
#include "app/ui/Prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCheckDepot::TFrmCheckDepot(const Database& db, const QString& userName, QWidget* parent)
    : QDialog(parent)
    , m_dm(db)
    , m_user(userName)
{
    setObjectName(QStringLiteral("FrmCheckDepot"));
    setWindowTitle(QStringLiteral("库存自动修正"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setStyleSheet(QStringLiteral("color: blue"));
    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    btn1 = new QPushButton(QStringLiteral("库存修正"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    connect(btn1, &QPushButton::clicked, this, &TFrmCheckDepot::btn1Click);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmCheckDepot::CancelExecute);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lbl1);
    top->addWidget(pb1);
    top->addLayout(buttons);
    resize(420, 130);

    btn1->setEnabled(TdmCheckDepot::MayRepair(userName));
    const int count = m_dm.BillCount();
    lbl1->setText(QStringLiteral("当前共有") + QString::number(count) + QStringLiteral("条单据记录"));
    // The bar runs from 0 to count-1 so the last bill fills it; with no bills the range is 0 to 0.
    pb1->setRange(0, qMax(0, count - 1));
    pb1->setValue(0);
}

void TFrmCheckDepot::btn1Click()
{
    // Checked here too and not only through the button's enabled state, because the slot can be
    // called directly; m_running also blocks a second start while processEvents runs.
    if (m_running || !TdmCheckDepot::MayRepair(m_user))
        return;
    Prompter& p = Prompter::instance();
    if (m_dm.HasCostAdjustments() && !p.askYesNo(this, TdmCheckDepot::AdjustmentsWarning()))
        return;
    m_running = true;
    m_cancel = false;
    btn1->setEnabled(false);
    TdmCheckDepot::Report report;
    bool failed = false;
    try {
        // done-1 maps the count onto the 0..total-1 range, e.g. done 10 of 10 sets 9, the maximum;
        // processEvents keeps 取消 clickable, and returning false asks Repair to stop.
        report = m_dm.Repair(m_user, [this](int done, int total) {
            pb1->setRange(0, qMax(0, total - 1));
            pb1->setValue(done - 1);
            QApplication::processEvents();
            return !m_cancel;
        });
    } catch (const DbError& e) {
        failed = true;
        p.error(this, e.message());
    }
    m_running = false;
    // After an error or a cancel the bar is reset and the button enabled again, so the repair can
    // be started once more.
    if (failed || report.cancelled) {
        if (report.cancelled)
            p.inform(this, QStringLiteral("库存修正已取消，库存未作改动。"));
        pb1->setValue(0);
        btn1->setEnabled(true);
        return;
    }
    // A completed run can still have bills that were not posted; each is listed as its code and
    // reason before the done message.
    if (!report.failures.isEmpty()) {
        QStringList lines;
        for (const TdmCheckDepot::Failure& f : report.failures)
            lines << f.billcode + QStringLiteral("：") + f.reason;
        p.warn(this, QStringLiteral("以下单据未能审核：\n") + lines.join(u'\n'));
    }
    p.inform(this, TdmCheckDepot::DoneMessage());
}

void TFrmCheckDepot::CancelExecute()
{
    if (m_running) {
        // Only raises the flag; the running repair sees it at its next progress callback.
        m_cancel = true;
        return;
    }
    reject();
}
