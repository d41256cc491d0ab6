#pragma once

#include "masterdata/TdmCustom.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// "往来单位信息": the partner list with its category tree, and the partner picker of the windows
// that need a partner's name.
class TFrmSetCust : public QDialog {
    Q_OBJECT

public:
    using Picked = std::function<void(const QString& custName)>;

    explicit TFrmSetCust(const Database& db, QWidget* parent = nullptr);
    ~TFrmSetCust() override;

    // The partner list that is open, if any (the editor takes its category from it).
    static TFrmSetCust* current();
    // Opens the list in pick mode for a caller: the chosen partner's name goes to `picked`.
    static void OpenPicker(QWidget* caller, const QString& callerName, Picked picked);

    // Pick mode: a double click (or "选择") hands the current partner's name to `picked` and closes.
    void setCaller(const QString& callerName, Picked picked);
    QString callerName() const { return m_callerName; }

    DataGrid* grid() const { return m_grid; }
    const CustomFilter& filter() const { return m_filter; }
    // The category of the selected tree node; both empty when the root or nothing is selected.
    QString selectedTypeCode() const { return m_typeCode; }
    QString selectedTypeName() const { return m_typeName; }
    // Re-reads the list with the present filter and makes the row with that id current (0: keep
    // the row).
    void reload(qint64 selectId = 0);
    // The ids of the listed partners in the order shown.
    QList<qint64> listedIds() const;

public slots:
    void AddCustExecute();
    void EditCustExecute();
    void DelCustExecute();
    void SelectCustExecute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();
    void SelectAllExecute();
    void ChangeTypeExecute();

private:
    void treeClicked(QTreeWidgetItem* item);
    void searchColumnChosen();
    void searchTextChanged(const QString& text);
    void loadTree();
    qint64 currentId() const;

    Database m_db;
    TdmCustom m_dm;
    CustomFilter m_filter;
    QString m_typeCode;
    QString m_typeName;
    QString m_callerName;
    Picked m_picked;

    QTreeWidget* TreeView1 = nullptr;
    DataGrid* m_grid = nullptr;
    QComboBox* ComboKey = nullptr;
    QLineEdit* EditKey = nullptr;
    QLabel* m_count = nullptr;
    QAction* SelectCust = nullptr;
    QMenu* PopupMenu1 = nullptr;
};
