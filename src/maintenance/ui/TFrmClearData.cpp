/*
 * Dialog for resetting the database. A group box offers keeping the basic information (checked at
 * start) or deleting all data. The initialise button calls run, which asks for confirmation and
 * then passes the choice to TdmMaintenance::clearData.
 */
#include "maintenance/ui/TFrmClearData.h"

#include "app/DbError.h"
#include "app/ui/Prompter.h"
#include "maintenance/TdmMaintenance.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmClearData::TFrmClearData(const Database& db, const ConnectionSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("FrmClearData"));
    setWindowTitle(QStringLiteral("数据初始化"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    auto* top = new QVBoxLayout(this);
    // SetFixedSize sizes the dialog to its layout's size hint and keeps it there.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* note = new QLabel(QStringLiteral("建议初始化之前做好数据备份"), this);
    note->setObjectName(QStringLiteral("Label1"));
    top->addWidget(note);
    auto* box = new QGroupBox(this);
    auto* choices = new QVBoxLayout(box);
    m_keep = new QRadioButton(QStringLiteral("保留基本信息"), box);
    m_keep->setObjectName(QStringLiteral("RadioKeep"));
    // The two radio buttons share a parent and are auto-exclusive, so only m_keep is stored:
    // deleting everything is its unchecked state. The lesser choice is the default.
    m_keep->setChecked(true);
    auto* all = new QRadioButton(QStringLiteral("删除所有数据"), box);
    all->setObjectName(QStringLiteral("RadioAll"));
    choices->addWidget(m_keep);
    choices->addWidget(all);
    top->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* Button2 = new QPushButton(QStringLiteral("初始化"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* Button1 = new QPushButton(QStringLiteral("取消"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    top->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &TFrmClearData::run);
    connect(Button1, &QPushButton::clicked, this, &TFrmClearData::reject);
}

void TFrmClearData::run()
{
    // Answering No returns before anything changes.
    if (!Prompter::instance().askYesNo(this, QStringLiteral("数据库即将被清空，请在清空前做好备份！")))
        return;
    try {
        // The cursor is restored in both branches, so a thrown DbError doesn't leave the wait
        // cursor set.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // true keeps the basic information; false deletes it too.
        TdmMaintenance(m_db, m_settings).clearData(m_keep->isChecked());
        QApplication::restoreOverrideCursor();
        Prompter::instance().inform(this, QStringLiteral("初始化成功！"));
    } catch (const DbError& e) {
        QApplication::restoreOverrideCursor();
        Prompter::instance().error(this, QStringLiteral("初始化失败，数据没有改变：") + e.message());
    }
}
