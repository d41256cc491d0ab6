#pragma once

#include "app/Sql.h"
#include "reports/TdmRProduct.h"

#include <QDialog>

class DataGrid;
class FilterBar;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;

// "生产加工查询": what production bills made (page "生产产品查询") and what materials they used
// (page "配料信息查询"), each page with its own dates, filters, view (明细 or 汇总), grid and count.
// The layout, export and print commands act on the page shown.
class TFrmRProduct : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRProduct(const Database& db, QWidget* parent = nullptr);

    int currentPage() const;
    DataGrid* grid(int page) const;
    // The layout of the view shown: "产品明细", "产品汇总", "材料明细" or "材料汇总".
    QString layoutKey() const;
    ProductFilter productFilter() const;
    MaterialFilter materialFilter() const;

public slots:
    void actSearch1Execute();
    void actSearch2Execute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();

private:
    struct Page {
        FilterBar* filters = nullptr;
        QButtonGroup* view = nullptr;
        DataGrid* grid = nullptr;
        QLabel* count = nullptr;
    };

    QWidget* makePage(int index);
    TdmRProduct::View view(int page) const;
    QString layoutOf(int page) const;
    void run(int page);
    // The goods picker offering finished goods (`rawMaterials` false) or raw materials only; the
    // picked goods' code and name go into the two boxes (the name box may be null).
    void pickGoods(const QString& callerName, bool rawMaterials, QLineEdit* code, QLineEdit* name);

    Database m_db;
    TdmRProduct m_dm;
    QToolBar* m_tools = nullptr;
    QTabWidget* m_pages = nullptr;
    Page m_page[2];
};
