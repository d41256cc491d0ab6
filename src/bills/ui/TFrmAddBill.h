#pragma once

#include "app/Sql.h"
#include "app/TDMSoftinfo.h"
#include "bills/Bill.h"
#include "bills/BillKind.h"
#include "bills/TdmBill.h"

#include <QDate>
#include <QDialog>
#include <functional>

class DataGrid;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TdmBillType;

// The bill editor: one window for every goods bill of every kind, driven by the kind the main
// window's kind module is positioned on. New mode proposes a number and the defaults; edit mode
// opens a saved bill. While it is open it is the current bill editor: the audit and un-audit
// commands, the goods picker and order import act on it.
class TFrmAddBill : public QDialog {
    Q_OBJECT
public:
    // `kinds` is positioned on the kind and stays the caller's. Edit mode opens `billcode`.
    TFrmAddBill(const Database& db, TdmBillType* kinds, bool isNew, const QString& billcode = QString(),
        QWidget* parent = nullptr);
    ~TFrmAddBill() override;

    // The editor open now, if any.
    static TFrmAddBill* current();

    // Hooks of windows built elsewhere: the bill list of the kind ("查看单据") and printing.
    inline static std::function<void(TFrmAddBill* editor)> ScanBillOpener;
    inline static std::function<void(TFrmAddBill* editor)> BillPrinter;
    // The bill-of-materials window opened from the editor (InputFromBOM): double-clicking a
    // product there calls AddLinesFromBom on the editor; the window stays open.
    inline static std::function<void(TFrmAddBill* editor)> BomWindowOpener;

    bool isNew() const { return m_isNew; }
    const BillKind& kind() const { return m_kind; }
    QString kindName() const { return m_kind.name; }
    int kindSign() const { return m_kind.sign; }
    QString billcode() const;
    QString depot() const;
    QString partner() const;
    const Bill& bill() const { return m_bill; }
    DataGrid* grid() const { return DBGridEh1; }
    QDate billDate() const { return m_date; }
    void setBillDate(const QDate& date);

    // Adds the line of a goods (append) unless the bill holds it already ("该商品已选择！"):
    // quantity 1, cost and stock as the bill's stock reads them (the barcode box).
    bool AddLineByCode(const QString& goodscode);
    // The goods picker's result: one line per goods not on the bill yet, as the picker builds it
    // (quantity 0, the cost by the kind's direction, the stock of the depot).
    void AddPickedGoods(const QStringList& goodsCodes);
    // Appends one goods line per material of a product (lines from a bill of materials): its
    // quantity per product as the small number, the stock and cost of the bill's depot, the
    // quantity left for the operator. False when nothing was added.
    bool AddLinesFromBom(const QString& productcode);
    // True when the bill shown differs from what was loaded, saved or started.
    bool hasUnsavedChanges() const;
    // False while the bill is audited: its lines and header take no edits.
    bool editingAllowed() const { return !m_readOnly; }
    // Starts a new bill from an order: its depot, partner and person in charge, the given lines
    // (the quantities still open) and the order's number as the relation.
    void StartFromOrder(const BillHeader& order, const QList<BillLine>& lines);
    // Opens a saved bill of this kind in edit mode (the bill list of the kind).
    void LoadBill(const QString& billcode);

public slots:
    void actAddBillExecute();
    void actQueryExecute();
    void SaveExecute();
    void BtnCheckClick();
    void BtnRelationClick();
    void ExcelBillExecute();
    void PrintBillExecute();
    void actCloseExecute();
    void addgoodsExecute();
    void delgoodsExecute();
    void SelectAllExecute();
    void InputFromBOMExecute();
    // "显示产品信息": the materials of the current product line.
    void ShowProductDetailExecute();
    void SelectCustExecute();
    void SelectDepartExecute();
    void SelectDepotExecute();
    void ToggleBarCode();
    void PanRQClick();
    // Audit and un-audit of the bill open (the main window's Check* and UnCheck* commands).
    void Audit();
    void UnAudit();
    // Esc, "关闭(&Q)" and the window's close button: a bill with unsaved changes asks first.
    void reject() override;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void FormShow(const QString& billcode);
    void fillLists();
    void applyDefaults();
    void showHeader();
    void setupModeControls();
    void setupPaymentBox();
    void resetForNew();
    void refreshGrid();
    void updateAmounts();
    void updatePayable();
    void setCheckAction(const QString& actionName);
    void updateTitle();
    void collectHeader();
    void onCellEdited(int row, const QString& field);
    void onDepotChanged();
    void onBarCode();
    // Production: asks how many of the first product to make (the quantity dialog), appends it
    // with its materials when accepted and goes on with the rest.
    void pickProducts(QList<BillLine> products);
    // Production: `line` (quantity 1, added by code or refreshed for a depot) with the product
    // cost and materials of its bill of materials as the bills' stock values them.
    void makeProductOfOne(BillLine& line);
    void saveFormSize();
    void setEditingAllowed(bool on);
    QString stateKey() const;
    void markClean();
    QAction* editorAction(const QString& name) const;

    Database m_db;
    TdmBillType* m_kinds;
    TdmBill m_dm;
    BillKind m_kind;
    SoftOptions m_options;
    Bill m_bill;
    QDate m_date;
    bool m_isNew = true;
    bool m_saveAllowed = true;
    bool m_loading = false;
    bool m_readOnly = false;
    QString m_cleanState;
    QString m_lastDepot;
    QString m_checkAction;

    QWidget* PanelTop = nullptr;
    QLabel* lblBillCaption = nullptr;
    QWidget* PanelFields = nullptr;
    QLabel* PanelBH = nullptr;
    QToolButton* PanRQ = nullptr;
    QLabel* lblCustName = nullptr;
    QComboBox* ComboCust = nullptr;
    QToolButton* BtnSelectCust = nullptr;
    QComboBox* ComboUser = nullptr;
    QLineEdit* EditMaker = nullptr;
    QLineEdit* EditMemo = nullptr;
    QComboBox* ComboDepot = nullptr;
    QLabel* lblRelationBill = nullptr;
    QGroupBox* PanelPay = nullptr;
    QLineEdit* EditBillamt = nullptr;
    QLineEdit* EditDisamt = nullptr;
    QLineEdit* EditPaidamt = nullptr;
    QLineEdit* EditPayamt = nullptr;
    QComboBox* cbbAccount = nullptr;
    // The tool bar shows and hides its widgets through these.
    QAction* m_checkItem = nullptr;
    QAction* m_relationItem = nullptr;
    QPushButton* BtnCheck = nullptr;
    QPushButton* BtnRelation = nullptr;
    QWidget* PanelBarCode = nullptr;
    QLineEdit* EditBarCode = nullptr;
    DataGrid* DBGridEh1 = nullptr;
};
