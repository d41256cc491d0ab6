#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>

// What the partner balance report covers.
struct CustCashFilter {
    QString mode; // "SK": receivables (customers owe us); "FK": payables (we owe suppliers)
    QDate from;
    QDate to;
    QString partner; // matched anywhere in the partner name, letter case ignored; empty: all
    QString typeCode; // partner category: the category and everything below it; empty: all
};

// Receivables ("应收账款汇总") and payables ("应付账款汇总") per partner. A partner's figures are
// those of the open items that receipts and payments settle, so that its balance at the end of
// the period is what is still open on its items:
//   - the opening amount of the partner record, on the side where its opening item is;
//   - the trade bills of the side, a delivery or receipt adding its amount, a return subtracting;
//   - the adjustments of the side with the amount of their item;
//   - settled: what the receipts (SK) or payments (FK) of the partner put on its items, money
//     paid and amounts written off alike.
class TdmRCustCash {
public:
    explicit TdmRCustCash(const Database& db)
        : m_db(db)
    {
    }

    // "SK" or "FK"; anything else is refused.
    static bool validMode(const QString& mode);
    static QString caption(const QString& mode); // "应收账款汇总" or "应付账款汇总"
    static QString layoutKey(const QString& mode); // "skcashcount" or "fkcashcount"

    // One row per partner of tCustom passing the partner and category filters, by name, partners
    // of every kind with zeros where nothing applies: custname; qcmon (due before the period:
    // opening, bills and adjustments dated before `from`), qcpay (settled before the period),
    // bqmon and bqpay (the same from `from` to `to`, both included), qmmon = qcmon + bqmon,
    // qmpay = qcpay + bqpay, wpay = qmmon - qmpay (outstanding at the end). Throws DbError for an
    // unknown mode.
    QSqlQuery openBalances(const CustCashFilter& filter) const;

private:
    QString balancesSql(const CustCashFilter& filter, QVariantList* params) const;

    Database m_db;
};
