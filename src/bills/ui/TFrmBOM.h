#pragma once

#include "app/ui/GridWindow.h"
#include "bills/TdmBom.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

// "产品组装BOM单": the products (goods of category "成品" or "半成品", or all but raw materials)
// with their search, and the bill of materials of the current product with its own tool bar.
// Opened from a bill editor, a double click on a product hands the product to the editor and the
// window stays open.
class TFrmBOM : public GridWindow {
    Q_OBJECT

public:
    using ProductPicked = std::function<void(const QString& productcode)>;

    TFrmBOM(const Database& db, QWidget* parent = nullptr, ProductPicked picked = {});
    ~TFrmBOM() override;

    DataGrid* materials() const { return DBGridMaterial; }
    // The code of the current product; empty when there is none.
    QString currentProduct() const;
    TdmBom::ProductFilter productFilter() const;

public slots:
    void SearchExecute();
    void AddProductExecute();
    void EditProductExecute();
    void DelProductExecute();
    void PrintProductExecute();
    void AddMaterialExecute();
    void EditMaterialExecute();
    void DelMaterialExecute();

protected:
    QSqlQuery query() override;
    void rowAction() override;
    void afterReload() override { showMaterials(); }
    void done(int result) override;

private:
    void showMaterials();
    void openProductEditor(qint64 id);

    TdmBom m_dm;
    ProductPicked m_picked;

    QComboBox* ComboKey = nullptr;
    QLineEdit* EditKey = nullptr;
    QButtonGroup* RadioGroup = nullptr;
    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioFinished = nullptr;
    QRadioButton* RadioSemi = nullptr;
    QToolBar* ToolBarMaterial = nullptr;
    DataGrid* DBGridMaterial = nullptr;
};
