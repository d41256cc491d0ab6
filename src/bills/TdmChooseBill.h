#pragma once

#include "app/Sql.h"
#include "bills/BillLine.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <optional>

// Order import: the open orders of a kind with what is still to deliver (vChooseBill: tnum
// ordered, fnum delivered by the bills made from the order), and the lines a new bill takes
// from one of them.
class TdmChooseBill {
public:
    explicit TdmChooseBill(const Database& db)
        : m_db(db)
    {
    }

    struct Filter {
        QDate from, to; // the order's date, both days included
        QString kindName; // the order kind ("采购订单", "销售订单")
        QString depot; // exact; empty: every depot
        QString partner; // matched anywhere in the partner's name, letter case ignored
        QString user; // person in charge, exact
    };

    // The orders with anything still to deliver: adddate, billcode, custname, memo, user, maker,
    // depotname, billtype and wnum, the sum of what is open; by date and number.
    QSqlQuery OpenOrders(const Filter& filter) const;
    int CountOrders(const Filter& filter) const;
    // The open lines of an order: every column of vChooseBill and wnum = tnum - fnum, in line order.
    QSqlQuery OpenOrderLines(const QString& orderCode) const;

    // What a new bill takes from an order.
    struct Import {
        QString orderCode; // becomes the bill's relationbill
        QString depotname;
        QString custname;
        QString user;
        QList<BillLine> lines; // one per open line
    };
    // The order's header and one line per open order line: its goods, price and discount, the
    // open quantity split into large and base units, the bill-derived stock of the goods in the
    // order's depot (one joined query), the amount computed; the cost is left for the audit.
    // None when the order does not exist.
    std::optional<Import> ImportOrder(const QString& orderCode, const QString& billcode) const;

    // A quantity as whole large units and the base units left: 30 with 12 to the large unit is
    // 2 and 6; a conversion of 0 gives 0 large units.
    static void SplitUnits(double number, double conversion, double* big, double* small);

private:
    QString ordersSql(const Filter& filter, QVariantList* params) const;

    Database m_db;
};
