#pragma once

#include "app/Sql.h"

#include <QList>
#include <QString>

// One thing a check of the books found wrong, in words for the operator.
struct BooksFinding {
    enum class Area { Integrity, Stock, Posting, OpenItems };
    Area area = Area::Integrity;
    QString text;
};

// Checks that the books agree with themselves, reading only:
//  - the embedded database file is sound (SQLite's integrity check);
//  - the stock table tDepot is what replaying the journal tInOut through the posting rule gives
//    (the cost only where no stock cost adjustment has set it by hand);
//  - every audited bill is in the journal with the movements its lines make (vCount), and no
//    unaudited or missing bill has movements left there;
//  - per partner and side, the open items (vAllPayBill) add up to the balance: what the items
//    amount to less what the partner's receipts or payments settled and wrote off; a line that
//    settles an item of another partner or side, or has no document, is named.
class BooksCheck {
public:
    using Area = BooksFinding::Area;

    explicit BooksCheck(const Database& db)
        : m_db(db)
    {
    }

    // "数据库文件", "库存", "单据记账", "往来账款".
    static QString areaName(Area area);

    QList<BooksFinding> integrity() const;
    QList<BooksFinding> stock() const;
    QList<BooksFinding> posting() const;
    QList<BooksFinding> openItems() const;

    // Every check in the order above. A check the database cannot run (a damaged file) is
    // reported as a finding of its area and the others still run.
    QList<BooksFinding> all() const;

private:
    Database m_db;
};
