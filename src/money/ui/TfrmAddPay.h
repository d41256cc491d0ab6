#pragma once

#include "money/TdmPay.h"

#include <QDialog>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "收款单" / "付款单": a receipt or payment settled against the open items of one partner. A new
// one becomes an existing one with its first save and stays open.
class TfrmAddPay : public QDialog {
    Q_OBJECT

public:
    // `sign` 1 for a receipt, -1 for a payment; an empty number opens a new one. Throws DbError
    // when the number given is not stored.
    TfrmAddPay(const Database& db, int sign, const QString& billcode, QWidget* parent = nullptr);

    bool isNew() const { return m_isNew; }
    // A payment the bill editor recorded with its bill: shown, not edited here.
    bool isReadOnly() const { return m_readOnly; }
    const PayDocument& document() const { return m_doc; }
    DataGrid* grid() const { return m_grid; }

public slots:
    void actAutoAddExecute();
    void actSaveExecute();
    void actOpenBillExecute();
    void PanRQClick();
    void SelectCustExecute();

signals:
    // The receipt or payment was stored under this number (lists re-read).
    void saved(const QString& billcode);

private:
    void fillCombos();
    void showHeader();
    void showLines();
    void partnerChanged(const QString& text);
    void lineEdited(int row, const QString& field);
    void setDate(const QDate& date);
    PayHeader headerFromBoxes() const;
    void setReadOnly();

    Database m_db;
    TdmPay m_dm;
    PayDocument m_doc;
    bool m_isNew = true;
    bool m_readOnly = false;
    bool m_showing = false; // lines being put into the grid: edits are not the user's

    QLabel* m_title = nullptr;
    QLabel* PanelBH = nullptr;
    QPushButton* PanRQ = nullptr;
    QComboBox* ComboCust = nullptr;
    QToolButton* m_selectCust = nullptr;
    QComboBox* ComboCashType = nullptr;
    QComboBox* ComboAccount = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* edtMaker = nullptr;
    QLineEdit* edtMemo = nullptr;
    DataGrid* m_grid = nullptr;
    QAction* actAutoAdd = nullptr;
    QAction* actSave = nullptr;
    QAction* actOpenBill = nullptr;
};
