#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class DataGrid;

// Draws each bill row of a header grid in the colour of its audit state (the row's "check").
class BillStateDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    BillStateDelegate(DataGrid* grid, const QColor& audited, const QColor& unaudited);

    // The colour a row is drawn in.
    QColor rowColor(int row) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
    QColor m_audited;
    QColor m_unaudited;
};
