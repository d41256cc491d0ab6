#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>

// What the goods reports filter on. Empty boxes give no condition; typed text is matched
// literally (an apostrophe, % or _ is just a character).
struct GoodsReportFilter {
    QDate from;
    QDate to;
    QString goodsCode;
    QString goodsName;
    QString model; // 规格型号
    QString depot;
    QString typeCode; // a category code
    QString billType; // the bill-kind filter of the stock detail
};

// Opening stock ("货品期初报表"), the goods movement summary of a period ("商品变动情况") and the
// stock detail of one goods ("库存明细表").
class TdmRGoods {
public:
    explicit TdmRGoods(const Database& db)
        : m_db(db)
    {
    }

    // The imported opening stock rows in the order they were imported: the tStart columns (id,
    // goodscode, depotname, qty, price), startmon (qty × price) and the goods' goodsname, goodsunit,
    // units, goodstype, typecode. The code, name and model match anywhere, the depot whole, the
    // category exactly (not the categories below it). `none`: the columns without rows.
    QSqlQuery openStart(const GoodsReportFilter& filter, bool none = false) const;

    // Every goods whose code and name match (anywhere), by code: goodscode, goodsname, depotqty
    // (the stock now, all depots), startqty and endqty (the stock before the first and after the
    // last day of the period, as the audited movements left it), and over the bills of the period,
    // audited or not:
    // stockbillqty, stockbackqty, stockqty, stockamt (purchase receipts less returns), productqty,
    // productamt (produced), materialqty, materialamt (consumed by audited production), salebillqty,
    // salebackqty, saleqty, saleamt (sales deliveries less returns). Zeros where nothing moved.
    QSqlQuery openMovement(const GoodsReportFilter& filter) const;

    // The audited stock movements of one goods in the period, in date and bill order: adddate,
    // billcode, billtype, custname, inqty, outqty, price, money, depotname, user, maker and balance
    // (the stock in the matching depots after that bill). The depot and the bill kind match
    // anywhere in their names.
    QSqlQuery openDetail(const QString& goodsCode, const GoodsReportFilter& filter) const;
    // The goods' stock rows by depot: depotname, goodscode, qty, price, goodsname, goodsunit, units
    // and depotamt (qty × price).
    QSqlQuery openDetailDepots(const QString& goodsCode) const;

    // The action suffix of a bill kind (tBillType.actionname); empty when the kind has none.
    QString actionNameOf(const QString& billType) const;

    // number × sign of a movement row; the aliases are the tables' with their dots.
    static QString signedQty(const QString& signAlias, const QString& numberAlias);

private:
    Database m_db;
};
