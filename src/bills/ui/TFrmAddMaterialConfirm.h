#pragma once

#include "app/Sql.h"
#include "bills/TdmBom.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The material line dialog: the material's code, name, model and unit, the depot it is
// drawn from and its quantity per one unit of product. Confirming hands the row to `apply`, which
// either keeps it for a later save or writes it at once.
class TFrmAddMaterialConfirm : public QDialog {
    Q_OBJECT

public:
    // `apply` receives the confirmed row. A DbRefusal it throws is shown and the dialog stays; any
    // other DbError is a failed save: it is reported and the dialog closes. With `savedMessage`
    // "保存成功！" is shown after `apply` (the row was written).
    TFrmAddMaterialConfirm(const Database& db, const QString& title, const BomMaterial& row,
        std::function<void(const BomMaterial&)> apply, bool savedMessage, QWidget* parent = nullptr);

    // The row as the boxes give it now (depot trimmed; the quantity as far as it is a number).
    BomMaterial material() const;

public slots:
    void BtnOKClick();

private:
    BomMaterial m_row;
    std::function<void(const BomMaterial&)> m_apply;
    bool m_savedMessage = false;

    QLineEdit* EditGoodsCode = nullptr;
    QLineEdit* EditGoodsName = nullptr;
    QLineEdit* EditGoodsUnit = nullptr;
    QLineEdit* EditUnits = nullptr;
    QComboBox* ComboDepot = nullptr;
    QLineEdit* EditNumber = nullptr;
    QLabel* LabelNote = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};
