#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The header of a receipt (sign 1, numbers "SK…") or a payment (sign -1, numbers "FK…"): a row of tPay.
struct PayHeader {
    QString billcode;
    QDate adddate;
    QString custname; // partner
    QString cashtype; // payment method
    QString account; // money account name
    QString memo;
    QString user; // handler (an employee)
    QString maker;
    int sign = 1;
};

// One line of a receipt or payment: what it settles on one open item (a row of tPayDetail),
// with the item's values beside it.
struct PayLine {
    // Stored.
    QString relationbill; // the item: a bill number, an adjustment number or a partner code (opening balance)
    Money paymoney; // settled on the item; negative on items that run the other way
    Money freemoney; // written off on the item
    QString detailmemo;

    // The item, read from the open-item set (vAllPayBill). An item that no longer exists
    // (its bill or adjustment was deleted) reads as 0 with an empty kind.
    QDate itemDate; // none for opening balances
    QString paytype; // "+" normal, "-" for items that run the other way (returns, negative adjustments)
    Money tmon; // signed amount of the item
    Money paied; // settled on the item by every stored line
    Money free; // written off on the item by every stored line
    Money nopay; // tmon - free - paied: open after every stored line
    QString type; // kind: a bill kind, "应收调整", "应付调整", "期初应收" or "期初应付"
    // Open before this document: nopay plus what this document's own stored line holds.
    // Equal to nopay for a new document and for lines not stored yet.
    Money openBefore;
};

// A receipt or payment with its lines.
struct PayDocument {
    PayHeader header;
    QList<PayLine> lines;
};

// What a bill's payment box shows of the money settled on the bill.
struct PaidSums {
    Money paid;
    Money free;
};

// The payment the bill editor records together with a bill.
struct BillPayment {
    QString billcode; // the bill settled
    QString billtype; // its kind: "采购入库", "采购退货", "销售出库" or "销售退货"
    QString custname;
    QString account;
    QString user;
    QString maker;
    Money paid;
    Money free;
    QDate day = QDate::currentDate();
};

// Receipts and payments settled against the open items of a partner: bills of the four trade
// kinds (with returns), adjustments and opening balances. How much of an item is settled is
// never stored on the item; it is the sum of the lines that name it, read live from the view
// vAllPayBill, so deleting a receipt reopens its items at once.
class TdmPay {
public:
    // The checks of a save, in the order they run.
    enum class Check { Ok, NoPartner, NoHandler, NoCashType, NoAccount, NoLines };

    struct SaveResult {
        QString billcode; // the number stored
        bool renumbered = false; // the proposed number was taken meanwhile ("单号重复，请重新保存！")
    };

    // How an amount spreads over the lines in order.
    struct Allocation {
        QList<Money> pay; // per line, in the order given
        Money unallocated; // money left over after the last line; recorded nowhere
    };

    explicit TdmPay(const Database& db)
        : m_db(db)
    {
    }

    // "SK" for a receipt (sign 1), "FK" for a payment (sign -1).
    static QString prefix(int sign);
    // "收款单" or "付款单".
    static QString title(int sign);
    // The kind of a stored number: 1 for "SK…", -1 for "FK…", 0 for anything else.
    static int signOfNumber(const QString& billcode);

    // The number of a new receipt or payment (NewDocNumber on tPay).
    QString newNumber(int sign, QDate day = QDate::currentDate()) const;
    // A new receipt or payment: a fresh number, dated today, made by maker, no lines.
    PayDocument newPayment(int sign, const QString& maker) const;

    // The stored receipt or payment with its lines and their items' values (one query for the
    // items of all lines); none for an empty number or one not in tPay. Lines come in the order
    // of their items: opening balances first, then by date, then by number.
    std::optional<PayDocument> LoadPayment(const QString& billcode) const;

    // The open items of a partner on one side (sign 1: customer side, for receipts; -1: supplier
    // side, for payments) as new lines settling 0: opening balances first, then by date, then by
    // number. An item is open while its signed amount differs from what is settled and written
    // off, compared to the cent's hundredth. An empty partner has none.
    QList<PayLine> LoadOpenItems(const QString& partner, int sign) const;

    // "按顺序结账": spreads amount over the open amounts in order. Items that run the other way
    // (open < 0) are settled in full first and raise the money by their size; then each positive
    // item in turn is settled in full while the money lasts, and the first it does not cover
    // takes the rest; the lines after it get 0.
    // 100, 300, 50 with 350 give 100, 250, 0; -50, 100, 200 with 200 give -50, 100, 150.
    static Allocation AllocateInOrder(const QList<Money>& open, Money amount);
    // The same over the lines: each line's open amount is its openBefore less the discount it
    // carries; sets paymoney of every line, leaves freemoney as it is. Returns what is left over.
    static Money AllocateInOrder(QList<PayLine>& lines, Money amount);
    // The amount typed in the allocation dialog: only "-", "." and digits, and a number;
    // none otherwise ("请输入正确的数值！").
    static std::optional<Money> AmountFromText(const QString& text);

    static Check check(const PayHeader& header, qsizetype lineCount);
    static QString checkMessage(Check check);

    // Stores a new receipt or payment, header and every line (lines settling 0 included), in one
    // transaction. A number taken meanwhile is replaced by a fresh one of the same prefix (the
    // unique index on tPay.billcode refuses the second copy, so a race renumbers as well) and
    // written into the document. Throws DbError when a check fails or the database refuses;
    // nothing is stored then.
    SaveResult SaveNewPayment(PayDocument& doc) const;
    // Stores the changes of a stored one in one transaction: the header's columns and the lines
    // as they are now (lines dropped by a change of partner are deleted). Throws DbError when a
    // check fails, the document is no longer stored or the database refuses.
    void SavePaymentChanges(const PayDocument& doc) const;
    // Deletes a receipt or payment, header and lines, in one transaction; its items are open
    // again at once. False when the number is not in tPay ("删除失败！").
    bool DeletePayment(const QString& billcode) const;

    // The payment or receipt made with a bill by its editor: a tPay row with no payment method and
    // no memo, dated day, and one line naming the bill. Purchase kinds make a payment ("FK", sign
    // -1), sales kinds a receipt ("SK", sign 1); on a return the line holds -paid and -discount,
    // signed like the item, so the return counts as settled. Nothing when paid and discount are
    // both 0 (returns an empty number). Runs inside the caller's transaction (the bill's save),
    // which must be open; a number taken meanwhile is replaced. Returns the number stored.
    QString RecordBillPayment(const BillPayment& payment) const;
    // The sums settled on and written off a bill by every line naming it, in the bill's own terms
    // (a return's negative line amounts read as positive); none when no line names the bill.
    std::optional<PaidSums> BillPaidSums(const QString& billcode) const;
    // True when any receipt or payment line names the bill, a line settling 0 included: such a
    // bill cannot be un-audited.
    bool BillHasPayments(const QString& billcode) const;
    // The number of the receipt or payment the bill editor recorded with the bill, if any: a
    // document without payment method (the receipt window always stores one) whose only line
    // names the bill. The bill editor shows its amounts read-only.
    QString BillPaymentNumber(const QString& billcode) const;

private:
    QList<PayLine> linesWithItems(const QList<PayLine>& stored) const;
    bool numberTaken(const QString& billcode) const;
    QString insertHeaderRenumbering(PayHeader& header, bool* renumbered) const;
    void insertLines(const QString& billcode, const QList<PayLine>& lines) const;

    Database m_db;
};
