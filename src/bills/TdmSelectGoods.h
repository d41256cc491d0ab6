#pragma once

#include "app/Money.h"
#include "app/Sql.h"
#include "bills/BillKind.h"
#include "bills/BillLine.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// The goods picker's data: the goods list with the stock and cost of the bill's depot (one joined
// query, however many goods), and the line a pick adds to a bill.
class TdmSelectGoods {
public:
    explicit TdmSelectGoods(const Database& db)
        : m_db(db)
    {
    }

    // What narrows the list. Every text is matched anywhere in its column, letter case ignored.
    struct Filter {
        QString goodsCode; // EditGoodsCode
        QString goodsName; // EditGoodsName
        QString goodsUnit; // EditGoodsUnit (model, 规格型号)
        QString pinyin; // EditPinYin
        QString typeCode; // a category: its goods and those of every category below; empty: all
        QString showCategory; // the kind's goods kinds as stored ("'原材料','成品'"); empty: all
        QString hideCategory; // a goods kind left out (goods of no kind stay); empty: none
        QString depot; // stock and cost of this depot; empty: summed over every depot
        QString code; // exactly this goods (the row a pick reads); empty: any

        bool operator==(const Filter&) const = default;
    };

    // The goods list in entry order: id, goodscode, goodsname, goodsunit, units, bigunits,
    // conversion, py, goodscategory, barcode, inprice, outprice, avgprice (the running average
    // cost in the depot) and depotnum (the quantity there); both 0 when the goods has no stock row.
    QSqlQuery OpenList(const Filter& filter) const;
    QString listSql(const Filter& filter, QVariantList* params) const;

    // What the list's footer shows, from one aggregate query over the same filter: the number of
    // goods and the sums of the numeric columns (inprice, outprice, avgprice, depotnum, conversion).
    struct Totals {
        qint64 count = 0;
        QHash<QString, double> sums; // by column name
    };
    Totals ListTotals(const Filter& filter) const;

    // A search box's text as a pattern that finds it anywhere in a column: "%" and "_" typed by the
    // operator stand for themselves (escaped with "\", the escape character of the list query).
    static QString ContainsPattern(const QString& text);

    // The goods kinds of a stored ShowCategory list, quotes and blanks removed.
    static QStringList CategoryNames(const QString& showCategory);

    // One row of the list, as a pick reads it.
    struct Row {
        QString goodscode, goodsname, goodsunit, units, bigunits;
        double conversion = 0;
        Money inprice, outprice, avgprice;
        double depotnum = 0;
    };
    // The line a pick appends to a bill of `kind`: small number 1, big number 0, quantity 0,
    // discount 1; the price remembered for the kind, partner and goods when `memoryPrice` is on
    // and one is remembered, else the row's column named by the kind's DefaultPrice (0 for an
    // unknown name); the cost is the price for kinds that bring goods in (sign 1), else the
    // row's average cost; the stock is the row's.
    BillLine PickLine(
        const Row& row, const BillKind& kind, const QString& partner, bool memoryPrice, const QString& billcode) const;
    // The same line for a goods picked from the list of `depot`, its row read as the list shows it.
    // None when the goods does not exist.
    std::optional<BillLine> PickLine(const QString& goodscode, const QString& depot, const BillKind& kind,
        const QString& partner, bool memoryPrice, const QString& billcode) const;

private:
    Database m_db;
};
