/*
 * Colours the rows of a bill grid by audit state: each cell's text colour comes from its row's
 * "check" value, where 1 means audited.
 */
#include "bills/ui/BillStateDelegate.h"

#include "app/ui/DataGrid.h"

BillStateDelegate::BillStateDelegate(DataGrid* grid, const QColor& audited, const QColor& unaudited)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
    , m_audited(audited)
    , m_unaudited(unaudited)
{
}

QColor BillStateDelegate::rowColor(int row) const
{
    // Any other value, including a missing one that converts to 0, gives the unaudited colour.
    return m_grid->value(row, QStringLiteral("check")).toInt() == 1 ? m_audited : m_unaudited;
}

void BillStateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = rowColor(index.row());
    option->palette.setColor(QPalette::Text, c);
}
