#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>

// What the receipts-and-payments list shows.
struct CashFilter {
    QDate from;
    QDate to;
    QString partner; // matched anywhere in the partner name, letter case ignored; empty: all
    QString type; // "收款" receipts only, "付款" payments only, anything else ("全部"): both
};

// The receipts-and-payments list ("往来账务"): one row per receipt or payment with the sum of
// its lines, from which they are edited and deleted.
class TdmRCash {
public:
    explicit TdmRCash(const Database& db)
        : m_db(db)
    {
    }

    // One row per receipt or payment dated from..to (both included) that passes the filter, by
    // date and number: billcode, adddate, maker, custname, account, cashtype, memo, user,
    // tmon (sum of its lines' paymoney) and billtype ("收款" or "付款", by the number's prefix).
    QSqlQuery openList(const CashFilter& filter) const;
    // The number of rows openList gives ("共有" N "条往来账务记录").
    int count(const CashFilter& filter) const;

    // The main-window commands that edit and delete the document of a row: "Edit"/"Del" + the
    // first two characters of its number + "Bill" (EditSKBill, DelFKBill, …).
    static QString editActionName(const QString& billcode);
    static QString deleteActionName(const QString& billcode);

private:
    QString listSql(const CashFilter& filter, QVariantList* params) const;

    Database m_db;
};
