#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the account report covers.
struct AccountFilter {
    QDate from;
    QDate to;
    QString account; // one account by its whole name; empty: every account
};

// The account report ("账户报表") over the money movements of vCash: receipts and payments, other
// income and expense, and each account's opening balance (dated before any business date).
// Nothing is stored: two workstations can run it at once.
class TdmRAccount {
public:
    explicit TdmRAccount(const Database& db)
        : m_db(db)
    {
    }

    // The names of tAccount in ascending order, each once (the account box).
    QStringList accountNames() const;

    // One row per account, by name: every account of tAccount and every account name movements
    // carry, passing the filter. name; startmon (the signed sum of its movements before `from`),
    // inmon and outmon (money in and out from `from` to `to`, both included), endmon = startmon +
    // inmon - outmon.
    QSqlQuery openSummary(const AccountFilter& filter) const;

    // The ledger: an opening row dated the day before `from` ("期初", remain = the signed sum of
    // everything before `from`), one row per movement from `from` to `to` by date and number with
    // its running balance, and a closing row dated `to` ("期末", remain = the signed sum up to
    // `to`). Columns adddate, billtype, inmon, outmon, remain, account, cashtype, memo, user, and
    // billcode (empty on the opening and closing rows). With an account named the ledger is that
    // account's alone; without, one running balance runs over all accounts together.
    QSqlQuery openLedger(const AccountFilter& filter) const;
    int ledgerCount(const AccountFilter& filter) const;

private:
    QString summarySql(const AccountFilter& filter, QVariantList* params) const;
    QString ledgerSql(const AccountFilter& filter, QVariantList* params) const;

    Database m_db;
};
