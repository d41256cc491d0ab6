#pragma once

#include "app/Sql.h"

#include <QDialog>

class DataGrid;

// "原料明细列表": the materials of a product line of a production bill, with the stock and cost
// of each material's own depot, what the line's quantity needs of it and the amount.
class TfrmProductDetail : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the materials cannot be read.
    TfrmProductDetail(const Database& db, const QString& productcode, double quantity, QWidget* parent = nullptr);

    DataGrid* grid() const { return DBGridEh1; }

private:
    DataGrid* DBGridEh1 = nullptr;
};
