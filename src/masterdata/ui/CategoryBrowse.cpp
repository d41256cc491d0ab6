/*
 * Turns a clicked browse-tree node into a category filter with a typecode prefix condition.
 */
#include "masterdata/ui/CategoryBrowse.h"

#include "app/TextRoutines.h"

#include <QTreeWidgetItem>

QString CategoryBrowse::sqlCondition() const
{
    return isAll() ? QString() : QStringLiteral(" and typecode like ?");
}

CategoryBrowse CategoryBrowse::of(const QTreeWidgetItem* item)
{
    if (!item || !item->parent())
        return {};
    const QString caption = item->text(0);
    // Example: the caption "0102-Drinks" gives the code "0102" and the name "Drinks".
    return { TextBefore(caption, QStringLiteral("-")), TextAfterLast(caption, QStringLiteral("-")) };
}
