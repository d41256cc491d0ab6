/*
 * Shows a product's materials in a DataGrid and also serves as that grid's item delegate. show
 * fills the rows for a quantity made, and initStyleOption reads each row's stock and need back
 * from the grid so that short rows are painted red.
 */
#include "bills/ui/MaterialGrid.h"

#include "app/ui/DataGrid.h"

MaterialGrid::MaterialGrid(DataGrid* grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
    grid->setItemDelegate(this);
}

void MaterialGrid::show(const QList<BomExplode::Material>& materials, double quantity)
{
    static const QStringList fields = { QStringLiteral("goodscode"), QStringLiteral("goodsname"),
        QStringLiteral("goodsunit"), QStringLiteral("units"), QStringLiteral("depotname"), QStringLiteral("number"),
        QStringLiteral("neednum"), QStringLiteral("depotnum"), QStringLiteral("price"), QStringLiteral("money") };
    // The current row is kept across setRows and clamped to the new count, so row 7 with 5 new
    // rows lands on row 4.
    const int row = m_grid->currentRow();
    QList<QVariantList> rows;
    rows.reserve(materials.size());
    for (const BomExplode::Material& m : materials)
        rows << QVariantList { m.goodscode, m.goodsname, m.goodsunit, m.units, m.depotname, m.basenumber,
            m.need(quantity), m.depotnum, m.price.toDouble(), m.money(quantity).toDouble() };
    m_grid->setRows(fields, rows);
    if (!rows.isEmpty())
        m_grid->setCurrentRow(qBound(0, row, int(rows.size()) - 1));
    m_grid->viewport()->update();
}

bool MaterialGrid::isShort(int row) const
{
    // Both cells are compared as doubles, so a blank or non-numeric cell reads as 0.
    return m_grid->value(row, QStringLiteral("depotnum")).toDouble()
        < m_grid->value(row, QStringLiteral("neednum")).toDouble();
}

void MaterialGrid::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (isShort(index.row()))
        option->palette.setColor(QPalette::Text, Qt::red);
}
