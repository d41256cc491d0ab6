#pragma once

#include "app/Sql.h"

#include <QString>

// What the stock reports filter on. Empty boxes give no condition.
struct DepotFilter {
    QString goodsCode; // stock list: anywhere in the code; alarm: the whole code
    QString goodsName; // anywhere in the name
    QString model; // anywhere in the model (规格型号)
    QString typeCode; // stock list: the category and everything below it
    QString depot; // anywhere in the depot name
};

// The stock reports: the stock list by goods ("库存情况") and the stock alarm ("库存报警").
class TdmRDepot {
public:
    explicit TdmRDepot(const Database& db)
        : m_db(db)
    {
    }

    // One row per goods with stock rows in the matching depots, by code: goodscode, goodsname,
    // goodsunit, units, outprice, avgprice (the cost weighted by quantity, 0 when the quantity sums
    // to 0), depotnum, depotmon (avgprice × depotnum), stockprice (the price of the earliest
    // purchase receipt line, the highest line of that day; null when never received), saleqty and
    // salemon (audited sales deliveries of all dates from the matching depots, returns not
    // subtracted). `none`: the same columns without rows (before the first query).
    QSqlQuery openStock(const DepotFilter& filter, bool none = false) const;

    // The goods whose stock in the matching depots is above a non-zero upper limit or below the
    // lower limit, by code: goodscode, goodsname, goodsunit, units, tnum, depotup, depotdown.
    QSqlQuery openWarn(const DepotFilter& filter) const;
    int warnCount(const DepotFilter& filter) const;

private:
    QString warnSql(const DepotFilter& filter, QVariantList* params) const;

    Database m_db;
};
