/*
 * Lists the materials a product needs: the grid gets its stored layout, then a MaterialGrid
 * attached to it is filled with the materials BomExplode lists for the product with each
 * material's own depot stock, together with the quantity passed in.
 */
#include "bills/ui/TfrmProductDetail.h"

#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "bills/BomExplode.h"
#include "bills/ui/MaterialGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProductDetail::TfrmProductDetail(const Database& db, const QString& productcode, double quantity, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProductDetail"));
    setWindowTitle(QStringLiteral("原料明细列表"));
    resize(900, 420);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    auto* close = new QPushButton(QStringLiteral("退出(&Q)"), this);
    close->setObjectName(QStringLiteral("BtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addWidget(DBGridEh1, 1);
    top->addLayout(buttons);

    ApplyGridLayout(DBGridEh1, db, QStringLiteral("productdetail"));
    auto* rows = new MaterialGrid(DBGridEh1);
    // A DbError from BomExplode passes out of the constructor to the caller.
    rows->show(BomExplode(db).Materials(productcode, BomExplode::Stock::OwnDepot), quantity);
}
