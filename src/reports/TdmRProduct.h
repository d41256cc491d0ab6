#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QHash>
#include <QString>

// What the products page filters on. Empty boxes give no condition.
struct ProductFilter {
    QDate from;
    QDate to;
    QString goodsCode; // the whole code
    QString goodsName; // anywhere in the name, letter case ignored
};

// What the materials page filters on.
struct MaterialFilter {
    QDate from;
    QDate to;
    QString productCode; // the whole code of the product the material went into
    QString materialCode; // the whole code of the material
    QString materialName; // anywhere in the material's name
};

// The production report: what production bills made (their goods lines) and what they consumed
// (their material lines), each line by line or summed per goods. Audited and unaudited bills alike.
class TdmRProduct {
public:
    explicit TdmRProduct(const Database& db)
        : m_db(db)
    {
    }

    enum class View { Detail, Summary };

    // The layout keys of the four views: "产品明细", "产品汇总", "材料明细", "材料汇总".
    static QString productLayout(View view);
    static QString materialLayout(View view);

    // Detail: every column of the production bills' goods lines (vBillDetail) dated in the range,
    // by date, number and line. Summary: one row per goods, by code: goodscode, goodsname,
    // goodsunit, units, tnum (sum of number), tmon (sum of money).
    QSqlQuery openProducts(const ProductFilter& filter, View view) const;
    // Detail: every column of the material lines (vProductDetail) dated in the range with money =
    // number × price, by date, number and line. Summary: per material, by code: goodscode,
    // goodsname, goodsunit, units, tnum (sum of number), tmon (sum of number × price).
    QSqlQuery openMaterials(const MaterialFilter& filter, View view) const;

    // The row count and the sums of the quantity and amount columns of a view, in one aggregate
    // query (the grid reads the rows in chunks). Sums by column name: number and money (detail) or
    // tnum and tmon (summary).
    struct Totals {
        qint64 count = 0;
        QHash<QString, double> sums;
    };
    Totals productTotals(const ProductFilter& filter, View view) const;
    Totals materialTotals(const MaterialFilter& filter, View view) const;

    // The name of a goods; empty when there is no such goods.
    QString goodsName(const QString& goodsCode) const;

private:
    QString productSql(const ProductFilter& filter, View view, QVariantList* params) const;
    QString materialSql(const MaterialFilter& filter, View view, QVariantList* params) const;
    Totals totals(const QString& sql, const QVariantList& params, View view) const;

    Database m_db;
};
