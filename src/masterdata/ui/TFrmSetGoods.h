#pragma once

#include "masterdata/TdmGoods.h"

#include <QDialog>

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
class TFrmSetGoods : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSetGoods(const Database& db, QWidget* parent = nullptr);
    ~TFrmSetGoods() override;

    // The goods list that is open, if any.
    static TFrmSetGoods* current();

    DataGrid* grid() const { return DBGridEh1; }
    const TdmGoods& goods() const { return m_goods; }
    const TdmGoods::ListFilter& filter() const { return m_filter; }
    // How many goods the list holds (all of them, not only the rows read so far).
    int goodsCount() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // The id of the current row; 0 when there is none.
    qint64 currentId() const;
    // The category of the selected tree node; both empty when the root or nothing is selected.
    QString selectedTypeCode() const { return m_typeCode; }
    QString selectedTypeName() const { return m_typeName; }

    // Re-reads the list with the present filters; the goods with `selectId` becomes the current
    // row when it is listed, otherwise the row stays where it was.
    void reload(qint64 selectId = 0);
    // Moves the current row (the editor's navigator); false when it cannot move.
    enum class Move { First, Prior, Next, Last };
    bool moveCurrent(Move where);
    // The codes of the marked rows.
    QStringList markedCodes() const;

public slots:
    void AddGoodsExecute();
    void EditGoodsExecute();
    void DelGoodsExecute();
    void FieldShowExecute();
    void SaveFieldExecute();
    void ExcelExecute();
    void PrintExecute();
    void SelectAllExecute();
    void ChangeTypeExecute();
    // What the main window's DelGoods does while the list is open.
    void DeleteCurrent();

private:
    void treeNodeChosen(QTreeWidgetItem* item);
    void searchColumnChosen();
    void sortChanged();
    void searchTextChanged();
    // Runs a command of the main window (rights apply); without a main window, its handler.
    void runCommand(const QString& name);
    // Makes the goods current when it is listed; `readOn`: read further rows to find it.
    void selectGoods(qint64 id, bool readOn);
    void showCount();

    Database m_db;
    TdmGoods m_goods;
    TdmGoods::ListFilter m_filter;
    int m_count = 0;
    QString m_typeCode;
    QString m_typeName;

    QTreeWidget* TreeView1 = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    QComboBox* ComboKey = nullptr;
    QLineEdit* EditKey = nullptr;
    QLabel* StatusLabel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* AddGoods = nullptr;
    QAction* EditGoods = nullptr;
    QAction* DelGoods = nullptr;
    QAction* FieldShow = nullptr;
    QAction* SaveField = nullptr;
    QAction* Excel = nullptr;
    QAction* Print = nullptr;
    QAction* CloseFrm = nullptr;
    QAction* SelectAll = nullptr;
    QAction* ChangeType = nullptr;
};
