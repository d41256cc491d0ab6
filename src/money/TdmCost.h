#pragma once

#include "app/Money.h"
#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <optional>

// One receivable and payable adjustment (a row of tCost, numbers "CC…").
struct CostRecord {
    QString billcode;
    QDate adddate;
    QString custname;
    Money fkcost; // change of the payable, may be negative
    Money skcost; // change of the receivable, may be negative
    QString user; // handler (an employee)
    QString memo;
};

// What the adjustment editor hands over: its boxes as typed.
struct CostInput {
    QString billcode;
    QDate adddate;
    QString custname;
    QString fkText; // "应付调整"
    QString skText; // "应收调整"
    QString user;
    QString memo;
};

// What the adjustment list shows.
struct CostFilter {
    QDate from;
    QDate to;
    QString partner; // matched anywhere in the partner name, letter case ignored; empty: all
};

// Receivable and payable adjustments: the list, the record with its save checks, numbering
// and deletion. An adjustment is an open item that receipts and payments settle: a receivable
// item when skcost is not 0, else a payable one, of the amount skcost + fkcost.
class TdmCost {
public:
    // The checks of a save, in the order they run.
    enum class Check { Ok, NoPartner, BothZero, NoHandler, BadAmount };

    explicit TdmCost(const Database& db)
        : m_db(db)
    {
    }

    // The number of a new adjustment (NewDocNumber with "CC" on tCost).
    QString newNumber(QDate day = QDate::currentDate()) const;

    // The adjustments dated from..to (both included) whose partner name contains the filter's
    // text, by date and number (every column of tCost).
    QSqlQuery openList(const CostFilter& filter) const;
    // The number of rows openList gives.
    int count(const CostFilter& filter) const;
    std::optional<CostRecord> load(const QString& billcode) const;

    // The checks of a save in order: partner, both amount boxes exactly "0" ("0.00" with "0"
    // passes), handler, then the amounts must read as numbers (an empty box reads as 0).
    static Check check(const CostInput& input);
    static QString checkMessage(Check check);

    // Stores the adjustment in one transaction, texts trimmed: a new one (isNew) is inserted and
    // takes a fresh number when its number was taken meanwhile; an existing one is updated under
    // its number. Returns the number stored. Throws DbError when a check fails, an edited one is
    // no longer stored, or the database refuses; nothing is written then.
    QString save(const CostInput& input, bool isNew) const;
    // Deletes an adjustment; receipt and payment lines that name it are left as they are.
    // False when the number is not stored.
    bool remove(const QString& billcode) const;

    // An amount box as stored: empty reads as 0; none when the text is no number.
    static std::optional<Money> amountFromText(const QString& text);

private:
    void insertNumbered(QString& code, const QVariantList& values) const;
    QString listSql(const CostFilter& filter, QVariantList* params) const;

    Database m_db;
};
