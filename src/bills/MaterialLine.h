#pragma once

#include "app/Money.h"

#include <QString>

// One material line of a production bill (tProductDetail): a material the product line
// `productcode` consumes, taken from its own depot.
struct MaterialLine {
    qint64 id = 0;
    QString billcode;
    QString productcode;
    QString goodscode;
    Money price;
    double number = 0; // basenumber × the product line's quantity
    double discount = 0; // kept as stored; nothing sets it
    QString detailnote;
    Money inprice; // unit cost posted when the bill is audited
    QString depotname; // depot the material is drawn from (the bill's depot when empty)
    double basenumber = 0; // material per one product, from the bill of materials
    double depotnum = 0; // stock of the material in its depot when the line was made

    // From the goods record.
    QString goodsname;
    QString goodsunit;
    QString units;

    // The line amount is not stored: price × quantity, rounded to 4 places.
    Money money() const { return price.times(number); }
};
