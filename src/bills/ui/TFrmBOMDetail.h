#pragma once

#include "app/Sql.h"
#include "bills/BomExplode.h"

#include <QDialog>

class DataGrid;
class QLineEdit;
class QPushButton;

// "产品添加": how many of a product a production bill makes. Shows the product with its stock in
// the bill's depot and its materials with the stock and cost of each material's own depot; a
// material whose stock is below what the quantity needs is drawn in red and, unless stock may go
// negative, keeps the dialog open. Accepted, quantity() and materials() make the product line.
class TFrmBOMDetail : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the product or its materials cannot be read.
    TFrmBOMDetail(const Database& db, const QString& productcode, const QString& billDepot, bool allowNegative,
        QWidget* parent = nullptr);

    double quantity() const;
    const QList<BomExplode::Material>& materials() const { return m_materials; }
    // True when some material is short for the quantity typed.
    bool isShort() const { return m_short; }
    DataGrid* grid() const { return DBGridEh1; }

public slots:
    // "确定(&F5)".
    void BtnOKClick();

private:
    void refreshRows();

    Database m_db;
    bool m_allowNegative;
    QList<BomExplode::Material> m_materials;
    bool m_short = false;

    QLineEdit* EditGoodsCode = nullptr;
    QLineEdit* EditGoodsName = nullptr;
    QLineEdit* EditGoodsUnit = nullptr;
    QLineEdit* EditUnits = nullptr;
    QLineEdit* EditDepotNum = nullptr;
    QLineEdit* EditMemo = nullptr;
    QLineEdit* EditNumber = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnClose = nullptr;
};
