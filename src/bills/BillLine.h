#pragma once

#include "app/Money.h"

#include <QString>

// One goods line of a bill (tBillDetail) with the goods columns it shows.
struct BillLine {
    qint64 id = 0; // 0 for a line not yet saved; ids give the order of the lines
    QString billcode;
    QString goodscode;
    Money price;
    double number = 0; // quantity in the base unit; may be negative
    double discount = 1; // price factor, 1 for none
    Money money; // price × discount × number, rounded to 4 places
    double smallnumber = 0; // the quantity as whole large units and remaining base units
    double bignumber = 0;
    QString detailnote;
    Money inprice; // unit cost: stock cost when entered, fixed at audit
    double depotnum = 0; // stock of the goods in the bill's depot when the line was entered

    // From the goods record, not stored with the line (empty when the goods is gone).
    QString goodsname;
    QString goodsunit;
    QString units;
    QString bigunits;
    double conversion = 0;
};
