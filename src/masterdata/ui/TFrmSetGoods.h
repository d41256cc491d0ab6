#pragma once

#include "app/ui/GridWindow.h"
#include "masterdata/TdmGoods.h"

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// "货品信息": the goods list with its category tree and search box. While it is open the goods
// editor and the batch category change work on its rows.
class TFrmSetGoods : public GridWindow {
    Q_OBJECT

public:
    explicit TFrmSetGoods(const Database& db, QWidget* parent = nullptr);
    ~TFrmSetGoods() override;

    // The goods list that is open, if any.

    const TdmGoods& goods() const { return m_goods; }
    const TdmGoods::ListFilter& filter() const { return m_filter; }
    // How many goods the list holds (all of them, not only the rows read so far).
    int goodsCount() const { return recordCount(); }
    bool isEmpty() const { return recordCount() == 0; }
    // The id of the current row; 0 when there is none.
    qint64 currentId() const;
    // The category of the selected tree node; both empty when the root or nothing is selected.
    QString selectedTypeCode() const { return m_typeCode; }
    QString selectedTypeName() const { return m_typeName; }

    // Moves the current row (the editor's navigator); false when it cannot move.
    enum class Move { First, Prior, Next, Last };
    bool moveCurrent(Move where);
    // The codes of the marked rows.
    QStringList markedCodes() const;

public slots:
    void AddGoodsExecute();
    void EditGoodsExecute();
    void DelGoodsExecute();
    void SelectAllExecute();
    void ChangeTypeExecute();
    // What the main window's DelGoods does while the list is open.
    void DeleteCurrent();

protected:
    QSqlQuery query() override { return m_goods.openList(m_filter); }
    int count() override { return m_goods.countList(m_filter); }
    void rowAction() override { EditGoodsExecute(); }
    bool selectKey(const QVariant& key, bool asked) override;

private:
    void treeNodeChosen(QTreeWidgetItem* item);
    void searchColumnChosen();
    void sortChanged();
    void searchTextChanged();
    TdmGoods m_goods;
    TdmGoods::ListFilter m_filter;
    QString m_typeCode;
    QString m_typeName;

    QTreeWidget* TreeView1 = nullptr;
    QComboBox* ComboKey = nullptr;
    QLineEdit* EditKey = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* SelectAll = nullptr;
    QAction* ChangeType = nullptr;
};
