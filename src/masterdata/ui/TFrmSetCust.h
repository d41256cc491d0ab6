#pragma once

#include "app/ui/GridWindow.h"
#include "masterdata/TdmCustom.h"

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
class TFrmSetCust : public GridWindow {
    Q_OBJECT

public:
    using Picked = std::function<void(const QString& custName)>;

    explicit TFrmSetCust(const Database& db, QWidget* parent = nullptr);
    // Opens the list in pick mode for a caller: the chosen partner's name goes to `picked`.
    static void OpenPicker(QWidget* caller, const QString& callerName, Picked picked);

    // Pick mode: a double click (or "选择") hands the current partner's name to `picked` and closes.
    void setCaller(const QString& callerName, Picked picked);
    QString callerName() const { return m_callerName; }

    const CustomFilter& filter() const { return m_filter; }
    // The category of the selected tree node; both empty when the root or nothing is selected.
    QString selectedTypeCode() const { return m_typeCode; }
    QString selectedTypeName() const { return m_typeName; }
    // The ids of the listed partners in the order shown.
    QList<qint64> listedIds() const;

public slots:
    void AddCustExecute();
    void EditCustExecute();
    void DelCustExecute();
    void SelectCustExecute();
    void SelectAllExecute();
    void ChangeTypeExecute();

protected:
    QSqlQuery query() override { return m_dm.openList(m_filter); }
    int count() override { return m_dm.count(m_filter); }
    void rowAction() override;

private:
    void treeClicked(QTreeWidgetItem* item);
    void searchColumnChosen();
    void searchTextChanged(const QString& text);
    void loadTree();
    qint64 currentId() const;

    TdmCustom m_dm;
    CustomFilter m_filter;
    QString m_typeCode;
    QString m_typeName;
    QString m_callerName;
    Picked m_picked;

    QTreeWidget* TreeView1 = nullptr;
    QComboBox* ComboKey = nullptr;
    QLineEdit* EditKey = nullptr;
    QAction* SelectCust = nullptr;
    QMenu* PopupMenu1 = nullptr;
};
