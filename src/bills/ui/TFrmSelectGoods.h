#pragma once

#include "app/Sql.h"
#include "bills/BillKind.h"
#include "bills/TdmSelectGoods.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "选择商品": the goods picker. From the bill editor it stays open for many picks: each pick hands
// the goods to the caller and drops it from the list; a goods the bill already holds is refused.
// Report windows use it to choose one goods (it closes after the pick).
class TFrmSelectGoods : public QDialog {
    Q_OBJECT

public:
    struct Caller {
        QString name; // the caller's window name: "FrmAddBill" for the bill editor
        QString kindName; // the bill kind of the editor (its goods kinds and caption); empty: none
        QString depot; // the stock shown is this depot's
        QString partner;
        // Report windows: the goods kinds offered (as a bill kind stores them, "'原材料'") and a goods
        // kind left out; both empty: every goods.
        QString showCategory;
        QString hideCategory;
        // True when the caller already holds the goods (the bill has a line of it).
        std::function<bool(const QString& goodsCode)> holds;
        // Receives each pick (one goods code).
        std::function<void(const QStringList& goodsCodes)> picked;
    };

    TFrmSelectGoods(const Database& db, const Caller& caller, QWidget* parent = nullptr);

    DataGrid* grid() const { return DBGridEh1; }
    const TdmSelectGoods::Filter& filter() const { return m_filter; }
    bool pickingForBill() const { return m_caller.name == u"FrmAddBill"; }
    // The goods code of each row listed (every row, read to the end).
    QStringList listedCodes() const;

    // Re-reads the list with the filters as they are.
    void reload();

public slots:
    // Pick (double-click or "选择(&S)"): the marked rows, or the current one.
    void Button2Click();
    // "新增货品(&A)": the goods editor in add mode; the list is read again afterwards.
    void BtnAddClick();

protected:
    void done(int result) override;

private:
    void treeNodeChosen(QTreeWidgetItem* item);
    void searchChanged();
    bool pickRow(int row);

    Database m_db;
    TdmSelectGoods m_dm;
    Caller m_caller;
    BillKind m_kind;
    TdmSelectGoods::Filter m_filter;

    QLineEdit* EditGoodsCode = nullptr;
    QLineEdit* EditGoodsName = nullptr;
    QLineEdit* EditGoodsUnit = nullptr;
    QLineEdit* EditPinYin = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Btn_Add = nullptr;
    QPushButton* BtnClose = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    DataGrid* DBGridEh1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
};
