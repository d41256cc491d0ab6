#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <optional>

// One invoice received ("收票", numbers "SP…") or issued ("开票", numbers "KP…"): a row of tInvoice.
struct InvoiceRecord {
    QString cashcode;
    QString oldbill;
    QDate adddate;
    QString billtype;
    QString custname;
    Money money;
    QString user;
    QString memo;
};

// What the invoice editor hands over: its boxes as typed.
struct InvoiceInput {
    QString cashcode;
    QString oldbill;
    QDate adddate;
    QString custname;
    QString moneyText;
    QString user;
    QString memo;
};

// What the invoice list shows.
struct InvoiceFilter {
    QDate from;
    QDate to;
    QString partner; // matched anywhere in the partner name; empty: all
    QString kind; // "收票", "开票"; anything else ("全部"): both
};

// What the partner invoice summary covers.
struct InvoiceSummaryFilter {
    QString prefix; // "SP": payments against invoices received; "KP": receipts against invoices issued
    QDate from;
    QDate to;
    QString partner; // matched anywhere in the partner name; empty: all
    QString typeCode; // partner category code prefix; empty: all
};

// Invoices received from suppliers and issued to customers: numbering, the amount still to
// invoice of a partner, the record with its save checks, and deletion.
class TdmInvoice {
public:
    // The checks of a save, in the order they run (a number taken meanwhile is handled by save).
    enum class Check { Ok, NoPartner, NoHandler, BadAmount, TooLarge };

    explicit TdmInvoice(const Database& db)
        : m_db(db)
    {
    }

    // "SP" → "收票", "KP" → "开票"; empty for any other prefix.
    static QString kindOfPrefix(const QString& prefix);
    // "收票" → "SP", "开票" → "KP"; empty for any other kind.
    static QString prefixOfKind(const QString& kind);

    // The number of a new invoice of the prefix's kind (NewDocNumber on tInvoice.cashcode).
    QString newNumber(const QString& prefix, QDate day = QDate::currentDate()) const;
    bool numberTaken(const QString& cashcode) const;

    // What is still to invoice for a partner, over all dates: for "SP" what was paid to it, for
    // "KP" what was received from it, less its invoices of that kind. Payment lines are signed
    // like the item they settle, so money refunded on a return lowers the figure. None when the
    // partner has no receipt or payment lines of that side.
    std::optional<Money> stillToInvoice(const QString& prefix, const QString& partner) const;

    // The invoices dated from..to (both included) of the filter's kind and partner, by date and
    // number: every column of tInvoice.
    QSqlQuery openList(const InvoiceFilter& filter) const;
    int count(const InvoiceFilter& filter) const;

    // One row per partner of tCustom passing the filter, by name: custname; qcmon and qcpay, the
    // money paid (SP) or received (KP) and the invoices of that kind before the period; bqmon and
    // bqpay, the same within it; qmmon and qmpay, up to its end; wpay = qmmon - qmpay, what is
    // still to invoice at the end. Missing sums read 0.
    QSqlQuery openSummary(const InvoiceSummaryFilter& filter) const;

    std::optional<InvoiceRecord> load(const QString& cashcode) const;

    // The checks of a save in order: partner, handler, then the amount must read as a number of
    // 0 or more (an empty box reads as 0) that the databases can keep.
    static Check check(const InvoiceInput& input);
    static QString checkMessage(Check check);
    // An amount box as stored: empty reads as 0; none when the text is no number.
    static std::optional<Money> amountFromText(const QString& text);

    // Stores the invoice of the prefix's kind in one transaction, texts trimmed: a new one (isNew)
    // is inserted and takes a fresh number when its number was taken meanwhile; an existing one
    // is updated under its number and keeps its kind. Returns the number stored. Throws DbError
    // when a check fails, an edited one is no longer stored, or the database refuses.
    QString save(const QString& prefix, const InvoiceInput& input, bool isNew) const;
    // False when the number is not stored.
    bool remove(const QString& cashcode) const;

private:
    QString listSql(const InvoiceFilter& filter, QVariantList* params) const;
    void insertNumbered(const QString& prefix, QString& code, const QVariantList& values) const;

    Database m_db;
};
