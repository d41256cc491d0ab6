#pragma once

#include "app/Money.h"
#include "app/Sql.h"
#include "bills/Bill.h"
#include "bills/BillKind.h"
#include "bills/StockValue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The bill data module: reads and writes bills (tBill, tBillDetail, tProductDetail), computes
// line amounts, remembers prices, values stock and runs the data side of saving and deleting.
// Windows hold a Bill, edit it, and hand it back here; nothing is cached between calls.
//
// Saving a bill, as the editor does it (messages titled "提示" unless said otherwise):
//   1. CheckSave(bill, kind, isNew, fuchuku, payment): duplicate number (renumbers the bill and
//      returns the notice "单号重复，请重新保存！" to show), stock of the lines and of the
//      materials for new bills, the audited bill for edits, then lines, partner, depot, person in
//      charge, payment box, values and price limits. Show the notices; when it is not ok() show
//      its message under its title, focus its control and stop.
//   2. SaveBill(bill, kind, isNew, payment): price limits, remembered prices, the payment
//      document and the bill in one transaction. Show the notices, then the refusal or
//      "保存成功!". A DbError means nothing was written ("保存过程出现问题，请检出数据并联系管理员！").
class TdmBill {
public:
    explicit TdmBill(const Database& db)
        : m_db(db)
    {
    }

    // ---- reading ----

    // The header of a bill; none when no bill has the number.
    std::optional<BillHeader> Header(const QString& billcode) const;
    // The bill with its goods lines and material lines, lines in stored order. The goods columns
    // of all lines come from one joined query. Throws DbError when the bill does not exist.
    Bill LoadBill(const QString& billcode) const;
    QList<BillLine> Lines(const QString& billcode) const;
    QList<MaterialLine> Materials(const QString& billcode) const;

    // ---- numbers ----

    // The number of a new bill of the kind: its logo, the day as yyyymmdd, a four-digit sequence.
    QString NewBillNumber(const BillKind& kind, QDate day = QDate::currentDate()) const;
    bool NumberTaken(const QString& billcode) const;
    // The order number a relation label names: its last 14 GBK bytes when the label is longer than
    // the 10 bytes of "相关单据："; empty otherwise.
    static QString RelationBillOfLabel(const QString& label);

    // ---- line values ----

    // The value of a typed number: 0 for an empty text and for any text holding a character
    // other than "-", "." and the digits (an exponent included), or that is still no number.
    static double NumberOfText(const QString& text);
    static Money MoneyOfText(const QString& text);
    // The text form a quantity is judged by (15 significant digits, as the grid shows it).
    static QString NumberText(double value);
    // Line recalculation: each of bignumber, conversion, smallnumber, number, price and discount
    // whose text form is not a plain number becomes 0; then money := price × discount × number,
    // rounded half to even to 4 places.
    static void RecalcLine(BillLine& line);
    // The bill amount: the sum of the lines' amounts.
    static Money BillAmount(const QList<BillLine>& lines);
    // After the quantity of a product line changed: its material lines get basenumber × quantity;
    // other products' materials are left alone.
    static void ScaleMaterials(QList<MaterialLine>& materials, const BillLine& product);

    // A goods with its bill-derived stock in a depot (vCount), as the barcode box and a depot
    // change read it.
    struct GoodsStock {
        QString goodscode, goodsname, goodsunit, units, bigunits, barcode, py, goodscategory;
        double conversion = 0;
        Money inprice, outprice; // the goods' reference prices
        Money avgprice; // average cost of the stock in the depot, 0 without stock
        double depotnum = 0; // stock in the depot, 0 without stock
    };
    std::optional<GoodsStock> GoodsWithStock(const QString& goodscode, const QString& depot) const;
    // The line a goods code adds to a bill (AddLineByCode): quantity 1 (small number 1, big number
    // 0), discount 1, cost and stock from vCount in the depot, the price remembered for the kind and
    // partner when memoryPrice is on and one is remembered, else the kind's DefaultPrice column.
    // The amount is computed. None when the goods does not exist.
    std::optional<BillLine> LineByCode(const QString& goodscode, const QString& depot, const BillKind& kind,
        const QString& partner, bool memoryPrice, const QString& billcode) const;
    // Refreshes a line for another depot (depot change of a new bill): price, quantity 1,
    // discount 1, cost and stock as for a new line; the line keeps its id, goods and remark.
    // False when its goods no longer exists (the line is left as it was).
    bool RefreshLine(
        BillLine& line, const QString& depot, const BillKind& kind, const QString& partner, bool memoryPrice) const;
    // The goods code of a barcode box entry: the goods whose barcode or code is the text; empty
    // when there is none ("货品条码或编码不存在，请检查货品资料时候有该条码货品！").
    QString GoodsCodeOfBarcode(const QString& text) const;

    // ---- price memory (tMemoryPrice) ----

    std::optional<Money> MemoryPrice(const QString& kindName, const QString& partner, const QString& goodscode) const;
    // Updates the remembered price, or adds it when there is none. Runs in the caller's transaction
    // when one is open.
    void RememberPrice(
        const QString& kindName, const QString& partner, const QString& goodscode, const Money& price) const;

    // ---- stock valuations ----

    // Running stock (tDepot): what audit maintains; 0 and 0 when the goods never moved there.
    StockValue RunningStock(const QString& goodscode, const QString& depot) const;
    // Bill-derived stock (vCount): quantity Σ number × sign, cost Σ number × inprice × sign ÷ that
    // quantity (0 when the quantity is 0). An empty depot sums every depot.
    StockValue BillStock(const QString& goodscode, const QString& depot) const;

    // ---- saving ----

    // The editor's payment box: a payment or receipt is recorded with a new bill of a trade kind
    // when paid or discount is not 0.
    struct PaymentBox {
        bool record = false; // box shown and editable (new bill of a trade kind)
        QString account;
        Money paid;
        Money discount;
    };

    // The first steps of CheckSave.
    struct PreCheck {
        QStringList notices; // to show first, in order ("单号重复，请重新保存！")
        QString title; // of the stop: "错误" for short stock, else "提示"
        QString message; // empty: go on
        bool ok() const { return message.isEmpty(); }
    };
    // New bills: a number taken is replaced by the next one (header and every line), then the
    // stock check of the lines (kinds with sign -1 when fuchuku is off; every short line in one
    // message), then for production the first short material line. Edits: refused when the bill
    // is audited ("此单据已经审核，不允许修改！").
    PreCheck CheckBeforeSave(Bill& bill, const BillKind& kind, bool isNew, bool fuchuku) const;
    // Every check of a save, in the order the editor runs them, stopping at the first that fails:
    // CheckBeforeSave (its notices and renumbering included), then "没有明细数据，不能保存!",
    // the partner of a kind that has one ("请填写往来单位!", ComboCust), the depot
    // ("请填写仓库!", ComboDepot), the person in charge ("请填写经办人!", ComboUser), the payment
    // box of a new trade bill (no account "请选择账户信息！", cbbAccount; paid and discount above
    // the bill amount "支付金额不对！", EditPaidamt; a box with paid and discount 0 records
    // nothing and payment.record becomes false), the values of the bill (BillValuesProblem) and
    // the price limits (PriceLimitMessage). Throws DbError when the database cannot be read.
    struct SaveCheck {
        enum class Failure { None, Before, NoLines, Partner, Depot, Handler, Account, PaidAmount, Values, PriceLimit };
        Failure failure = Failure::None;
        QStringList notices; // to show first, in order
        QString title = QStringLiteral("提示"); // of the message: "错误" for short stock
        QString message; // empty: the bill may be saved
        QString focus; // objectName of the control to focus, empty for none
        bool ok() const { return failure == Failure::None; }
    };
    SaveCheck CheckSave(Bill& bill, const BillKind& kind, bool isNew, bool fuchuku, PaymentBox& payment) const;
    // The single checks, for whoever needs one alone.
    static QString StockShortage(const Bill& bill, const BillKind& kind, bool fuchuku);
    static QString MaterialShortage(const Bill& bill, const BillKind& kind, bool fuchuku);
    // The first line priced above the purchase limit (kinds with "采购") or below the sales limit
    // (kinds with "销售") of its goods; a limit of 0 is none. Empty when every line passes.
    QString PriceLimitMessage(const Bill& bill, const BillKind& kind) const;

    struct SaveResult {
        enum class Status { Saved, PriceRefused, Audited };
        Status status = Status::Saved;
        QString message; // the refusal, titled "提示"
        QStringList notices; // "单号重复，请重新保存！" when the number was taken meanwhile
        QString paymentCode; // the payment or receipt recorded with the bill, if any
        bool saved() const { return status == Status::Saved; }
    };
    // Writes the bill in one transaction: price limits (a refusal writes nothing), the remembered
    // price of every line (whatever the option, in goods order), the lines and material lines,
    // the payment document, then the header with the kind's name and sign (texts trimmed). A new
    // bill whose number is taken meanwhile (the unique index catches what the check missed) takes
    // the next free number, header, lines and payment line with it, until the day's 9999 are
    // used up (DbError with the limit). An edit writes the header's columns and the lines as they
    // are now (new ones added, dropped ones deleted) and is refused when the bill was audited
    // meanwhile. A deadlock with another workstation runs the save again whole. Sets the ids of
    // the header and lines. Throws DbError on failure; nothing is written then.
    SaveResult SaveBill(Bill& bill, const BillKind& kind, bool isNew, const PaymentBox& payment) const;

    // ---- deleting ----

    enum class DeleteResult { Deleted, Audited, Missing };
    // Deletes an unaudited bill with its goods lines and material lines in one transaction (run
    // again whole after a deadlock).
    // Audited bills are kept (AuditedDeleteMessage). Payments made with the bill stay.
    DeleteResult DeleteBill(const QString& billcode) const;
    static QString AuditedDeleteMessage() { return QStringLiteral("已审核单据不允许删除!"); }

private:
    void rememberPrices(const QString& kindName, const QString& partner, const QList<BillLine>& lines) const;
    void insertLines(QList<BillLine>& lines, QList<MaterialLine>& materials) const;
    bool insertHeader(Bill& bill, const BillKind& kind, const QString& paymentCode) const;
    bool writeChanges(Bill& bill, const BillKind& kind) const;
    void fillLine(
        BillLine& line, const GoodsStock& g, const BillKind& kind, const QString& partner, bool memoryPrice) const;

    Database m_db;
};
