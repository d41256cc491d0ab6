#pragma once

#include "bills/BomExplode.h"

#include <QStyledItemDelegate>

class DataGrid;

// A grid of the materials of a product, laid out by "BOMdetail1" or "productdetail": per material
// its quantity per product ("number"), what the quantity made needs ("neednum"), the stock and
// cost where it was read and the amount. Rows whose stock is below the need are drawn in red.
class MaterialGrid : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Becomes the grid's delegate.
    explicit MaterialGrid(DataGrid* grid);

    void show(const QList<BomExplode::Material>& materials, double quantity);
    bool isShort(int row) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
};
