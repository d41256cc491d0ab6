/*
 * Sets up the money account list: GridWindow gets the window's names, count text and size, the
 * three account commands are added, and Account is made the target table and the table listened
 * to, all before start().
 */
#include "masterdata/ui/TFrmSetAccount.h"

#include "app/ui/CommandTarget.h"

TFrmSetAccount::TFrmSetAccount(const Database& db, QWidget* parent)
    : GridWindow(db,
        { QStringLiteral("FrmSetAccount"), QStringLiteral("账户管理"), QStringLiteral("account"),
            QStringLiteral("DBGridAccount"), QStringLiteral("id"), QStringLiteral("共有%1条账户信息"),
            QSize(860, 460) },
        parent)
    , m_dm(db)
{
    addCommand("AddAccount", QStringLiteral("新增(&A)"), QStringLiteral("新"), AppIcons::Group::Basic);
    addCommand("EditAccount", QStringLiteral("编辑(&E)"), QStringLiteral("编"), AppIcons::Group::Basic);
    addCommand("DelAccount", QStringLiteral("删除(&D)"), QStringLiteral("删"), AppIcons::Group::Sale);
    setTargetTable(CommandTarget::Account);
    listenTo({ CommandTarget::Account });
    start();
}
