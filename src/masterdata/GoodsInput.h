#pragma once

#include <QString>

// One goods record as the editor's boxes hold it. Numbers stay text until they are saved, so a
// box that holds no number is found (and refused) when the record is written.
struct GoodsInput {
    QString goodsCode;
    QString goodsName;
    QString goodsUnit; // model (规格型号)
    QString barcode;
    QString units;
    QString bigUnits;
    QString conversion; // an empty box leaves the stored rate as it is
    QString py;
    QString goodsType; // category name
    QString typeCode; // category code
    QString goodsCategory; // "原材料", "半成品" or "成品"
    QString depotUp;
    QString depotDown;
    QString inPrice;
    QString outPrice;
    QString inPriceLimit;
    QString outPriceLimit;
    QString price1;
    QString price2;
    QString memo;
    QString maker;
    QString editor;

    bool operator==(const GoodsInput&) const = default;
};
