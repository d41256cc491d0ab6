#pragma once

#include "app/Money.h"
#include "app/Sql.h"
#include "bills/BillLine.h"
#include "bills/MaterialLine.h"
#include "bills/StockValue.h"

#include <QList>
#include <QString>
#include <optional>

// A product's bill of materials (tBOMDetail) as production bills read it: the materials with
// their stock and cost, the product's cost, the material lines of a production bill and the goods
// lines a bill takes from a bill of materials. Read only; each list is one query, whatever the
// number of materials.
class BomExplode {
public:
    explicit BomExplode(const Database& db)
        : m_db(db)
    {
    }

    // Where the stock and the cost of the materials are read.
    enum class Stock {
        OwnDepot, // running stock (tDepot) in the depot each material is drawn from
        InDepot, // running stock (tDepot) in one given depot, whatever the material's own depot
        AllDepots, // bill-derived stock (vCount) summed over every depot
    };

    // One material of a product with its stock and cost; 0 and 0 without stock.
    struct Material {
        qint64 id = 0; // the bill-of-materials row, in entry order
        QString goodscode;
        QString goodsname, goodsunit, units, bigunits; // empty when the goods record is gone
        double conversion = 0;
        QString depotname; // the depot the material is drawn from
        double basenumber = 0; // per one unit of product
        double depotnum = 0; // stock where it was read
        Money price; // unit cost where it was read

        // What making `quantity` products needs, and what that costs.
        double need(double quantity) const { return RoundQuantity(basenumber * quantity); }
        Money money(double quantity) const { return price.times(need(quantity)); }
        bool isShort(double quantity) const { return depotnum < need(quantity); }
    };

    // The product record as the quantity dialog shows it, with its stock in a depot.
    struct Product {
        QString goodscode, goodsname, goodsunit, units, memo, goodscategory;
        double depotnum = 0;
    };

    // True when the goods has at least one material.
    bool HasBom(const QString& productcode) const;
    // The goods with its running stock in `depot`; none when the goods does not exist.
    std::optional<Product> ProductInfo(const QString& productcode, const QString& depot) const;
    // The materials of a product in entry order. `depot` is read for Stock::InDepot only.
    QList<Material> Materials(const QString& productcode, Stock stock, const QString& depot = QString()) const;

    // Cost of one product: Σ unit cost × quantity per product (0 without materials).
    static Money ProductCost(const QList<Material>& materials);
    // True when some material has less stock than `quantity` products need.
    static bool IsShort(const QList<Material>& materials, double quantity);
    // The refusal of a quantity to make, empty when it may be made: a number above 0 within the
    // range every quantity is held to.
    static QString QuantityProblem(double quantity);

    // Makes `product` the product line of a production bill for `quantity`: its price and cost
    // are the product cost, and its material lines (replacing those it had in `materials`) are
    // appended in entry order with quantity per product × `quantity`, the material's cost and its
    // stock where it was read.
    static void MakeProduct(
        BillLine& product, double quantity, const QList<Material>& bom, QList<MaterialLine>& materials);
    // The goods lines a bill takes from a bill of materials: one per material with its quantity
    // per product as the small number, cost and stock where they were read, discount 1 and the
    // quantity left at 0 for the operator.
    static QList<BillLine> LinesOf(const QList<Material>& bom, const QString& billcode);

private:
    Database m_db;
};
