#pragma once

#include "app/Sql.h"
#include "bills/TdmBom.h"

#include <QDialog>
#include <QList>

class DataGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "原材料内容": the materials of one product. Candidates are found by category and by a text
// typed (code, name or pinyin code); rows added or changed here are kept until "保存配料单" writes
// them all in one transaction, while a delete is written at once.
class TFrmAddMaterial : public QDialog {
    Q_OBJECT

public:
    TFrmAddMaterial(const Database& db, const QString& productcode, QWidget* parent = nullptr);

    QString productCode() const { return m_product.goodscode; }
    DataGrid* candidates() const { return DBGridGoods; }
    DataGrid* materials() const { return DBGridMaterial; }
    // The product's materials as the window holds them: the stored rows and those added or
    // changed since the last save.
    const QList<BomMaterial>& rows() const { return m_rows; }
    bool hasUnsavedRows() const;

    // Shows another product's materials (rows not saved are dropped).
    void setProduct(const QString& productcode);

public slots:
    void BtnAddClick(); // F5, or a double click on a candidate
    void BtnEditClick(); // F6, or a double click on a material
    void BtnDelClick(); // F7
    void BtnSaveClick(); // F8
    void BtnProductClick();
    void reject() override; // F4, Esc

protected:
    void done(int result) override;

private:
    void loadRows();
    void showRows(int current = -1);
    void reloadCandidates();
    void showCandidate();
    void editRow(int index);
    // True when no rows wait for a save or the operator lets them go.
    bool mayDropUnsaved();

    Database m_db;
    TdmBom m_dm;
    BomGoods m_product;
    QList<BomMaterial> m_rows;
    QList<bool> m_unsaved; // per row: added or changed since the last save
    TdmBom::CandidateFilter m_filter;

    QGroupBox* GroupProduct = nullptr;
    QGroupBox* GroupMaterial = nullptr;
    QGroupBox* GroupExisting = nullptr;
    QLineEdit* EditProductCode = nullptr;
    QToolButton* BtnProduct = nullptr;
    QLineEdit* EditProductName = nullptr;
    QLineEdit* EditProductUnit = nullptr;
    QLineEdit* EditProductUnits = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* EditFind = nullptr;
    DataGrid* DBGridGoods = nullptr;
    QLineEdit* EditGoodsCode = nullptr;
    QLineEdit* EditGoodsName = nullptr;
    QLineEdit* EditGoodsUnit = nullptr;
    QLineEdit* EditUnits = nullptr;
    DataGrid* DBGridMaterial = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDel = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnClose = nullptr;
};
