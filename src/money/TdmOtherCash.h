#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// One other income ("收入", numbers "SR…", sign 1) or expense ("支出", numbers "ZC…", sign -1).
struct OtherCashRecord {
    QString cashcode;
    QString oldbill;
    QDate adddate;
    QString othercashname;
    QString othercashtype;
    QString account;
    QString cashtype;
    Money money;
    QString user;
    QString memo;
    int sign = 1;
};

// What the editor hands over: its boxes as typed.
struct OtherCashInput {
    QString cashcode;
    QString oldbill;
    QDate adddate;
    QString othercashname;
    QString account;
    QString cashtype;
    QString moneyText;
    QString user;
    QString memo;
};

// What the list shows.
struct OtherCashFilter {
    QDate from;
    QDate to;
    QString type; // "费用": expense only; "收入": income only; anything else ("全部"): both
    QString item; // exact item name; empty: all
};

// Other income and expense: the list, the items of a type, the record with its save checks,
// numbering and deletion. The rows count as account movements through the view vCash.
class TdmOtherCash {
public:
    enum class Check { Ok, NoItem, NoHandler, NoAccount, NoCashType, BadAmount, TooLarge };

    explicit TdmOtherCash(const Database& db)
        : m_db(db)
    {
    }

    // "SR" → "收入", "ZC" → "支出"; empty for any other prefix.
    static QString kindOfPrefix(const QString& prefix);
    // "SR" → 1, "ZC" → -1; 0 for any other prefix.
    static int signOfPrefix(const QString& prefix);
    // "支出" → "ZC", anything else → "SR".
    static QString prefixOfKind(const QString& kind);

    QString newNumber(const QString& prefix, QDate day = QDate::currentDate()) const;
    bool numberTaken(const QString& cashcode) const;

    // Every column of tOtherCash plus tmon, the signed amount, dated from..to (both included),
    // of the filter's type and item, by date and number.
    QSqlQuery openList(const OtherCashFilter& filter) const;
    int count(const OtherCashFilter& filter) const;
    // The items offered for a list type: "费用" the expense items, "收入" the income items,
    // otherwise both; by name.
    QStringList itemNames(const QString& type) const;
    // The distinct account names, in name order.
    QStringList accountNames() const;

    std::optional<OtherCashRecord> load(const QString& cashcode) const;

    // In order: item, handler, account, payment method, then the amount must be a number of 0
    // or more that the databases keep (an empty box reads as 0).
    static Check check(const OtherCashInput& input);
    static QString checkMessage(Check check);
    static std::optional<Money> amountFromText(const QString& text);

    // Stores the entry of the prefix's kind and sign in one transaction: a new one takes a fresh
    // number when its number was taken meanwhile; an existing one keeps its kind and sign.
    // Returns the number stored; throws DbError when a check fails or the database refuses.
    QString save(const QString& prefix, const OtherCashInput& input, bool isNew) const;
    bool remove(const QString& cashcode) const;

private:
    QString listSql(const OtherCashFilter& filter, QVariantList* params) const;
    void insertNumbered(const QString& prefix, QString& code, const QVariantList& values) const;

    Database m_db;
};
