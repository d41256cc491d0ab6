/*
 * Wraps the shared Prompter's yes/no question for deleting one record.
 */
#include "app/ui/DeleteConfirm.h"

#include "app/ui/Prompter.h"

bool ConfirmDelete(QWidget* parent)
{
    return Prompter::instance().askYesNo(parent, QStringLiteral("您确定要删除这条记录吗？"));
}
