#pragma once

#include "bills/TdmChangDepotPrice.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class DataGrid;

// "调整成本价": one stock cost adjustment, a new one (empty number) or a stored one. The caller
// may preset a depot and a goods to list first.
class TfrmChangeDepotPrice : public QDialog {
    Q_OBJECT

public:
    // Throws DbError when the number given is not stored.
    TfrmChangeDepotPrice(const Database& db, const QString& billcode = QString(), const QString& depot = QString(),
        const QString& goodscode = QString(), QWidget* parent = nullptr);

    bool isAddMode() const { return m_isNew; }
    // The document as the window shows it (the lines with their typed new costs).
    PriceDoc document() const;

public slots:
    void AddGoodsExecute(); // "添加货品": the goods picker with this window as caller
    void DelGoodsExecute(); // "删除货品": the current line, without asking
    void SaveExecute(); // "保存"
    void QuitExecute(); // "退出(&Q)"
    // Appends lines for the goods in the order given; a goods already listed is refused.
    void AddGoods(const QStringList& codes);

signals:
    void saved(const QString& billcode);

protected:
    void reject() override;

private:
    void showLines();
    void readLines();
    void depotChanged();
    bool editing() const;

    TdmChangDepotPrice m_dm;
    Database m_db;
    bool m_isNew = true;
    bool m_closing = false;
    PriceDoc m_doc;
    QLabel* PanelBH = nullptr;
    QLabel* PanRQ = nullptr;
    QComboBox* ComboDepot = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* EditMaker = nullptr;
    QLineEdit* EditMemo = nullptr;
    DataGrid* DBGridEh1 = nullptr;
};
