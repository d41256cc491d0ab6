/*
 * Reads a product's bill of materials, its goods record and the stock and cost of each material,
 * one parameterised query per call, and turns the result into production-bill lines. HasBom,
 * ProductInfo and Materials query the database; ProductCost, IsShort, QuantityProblem, MakeProduct
 * and LinesOf are static and work only on the Material list that Materials returned. Codes and
 * depot names are trimmed before they are bound, null texts are bound as empty ones, and null
 * numbers from the outer joins read as 0. Materials chooses its stock source by the Stock mode:
 * the running stock of the material's own depot, that of one given depot, or a sum over the bills
 * of every depot.
 */
#include "bills/BomExplode.h"

#include "app/ValueChecks.h"
#include "bills/TdmBill.h"

namespace {

// Maps a null QString to an empty one so that the bound parameter is an empty text rather than a
// null value.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// Columns that come from a left join with no matching row are null; they read as 0 here, so a
// material without stock has stock 0 and cost 0.
double dbl(const QVariant& v)
{
    return v.isNull() ? 0 : v.toDouble();
}

} // namespace

bool BomExplode::HasBom(const QString& productcode) const
{
    // True when at least one tBOMDetail row names the product; the count comes back as 0 when
    // there are none.
    return ScalarSql(m_db, QStringLiteral("select count(*) from tBOMDetail where productcode = ?"),
               { text(productcode.trimmed()) }, 0)
               .toLongLong()
        > 0;
}

std::optional<BomExplode::Product> BomExplode::ProductInfo(const QString& productcode, const QString& depot) const
{
    // The left join keeps the goods row when the depot holds no stock row for it, and the stock
    // then reads as 0; no row at all means the goods does not exist.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select g.goodscode, g.goodsname, g.goodsunit, g.units, g.\"memo\", g.goodscategory, d.qty "
                       "from tGoods g left join tDepot d on d.goodscode = g.goodscode and d.depotname = ? "
                       "where g.goodscode = ?"),
        { text(depot.trimmed()), text(productcode.trimmed()) });
    if (!q.next())
        return std::nullopt;
    Product p;
    p.goodscode = q.value(0).toString().trimmed();
    p.goodsname = q.value(1).toString();
    p.goodsunit = q.value(2).toString();
    p.units = q.value(3).toString();
    p.memo = q.value(4).toString();
    p.goodscategory = q.value(5).toString();
    p.depotnum = RoundQuantity(dbl(q.value(6)));
    return p;
}

QList<BomExplode::Material> BomExplode::Materials(const QString& productcode, Stock stock, const QString& depot) const
{
    const QString product = text(productcode.trimmed());
    const QString head = QStringLiteral(
        "select b.id, b.goodscode, g.goodsname, g.goodsunit, g.units, b.depotname, b.\"number\", s.qty, s.price, "
        "g.bigunits, g.conversion "
        "from tBOMDetail b left join tGoods g on g.goodscode = b.goodscode ");
    const QString tail = QStringLiteral(" where b.productcode = ? order by b.id");
    QString sql;
    QVariantList params;
    switch (stock) {
    case Stock::OwnDepot:
        sql = head + QStringLiteral("left join tDepot s on s.goodscode = b.goodscode and s.depotname = b.depotname")
            + tail;
        params = { product };
        break;
    case Stock::InDepot:
        // The depot placeholder comes before the product placeholder in the SQL text, so the
        // parameters are bound in the order depot, product.
        sql = head + QStringLiteral("left join tDepot s on s.goodscode = b.goodscode and s.depotname = ?") + tail;
        params = { text(depot.trimmed()), product };
        break;
    case Stock::AllDepots:
        // The average cost of what the audited bills brought in and took out, over every depot;
        // only the product's materials are summed.
        sql = head
            + QStringLiteral("left join (select goodscode, sum(\"number\" * \"sign\") as qty, "
                             "sum(\"number\" * inprice * \"sign\") as price from vCount "
                             "where goodscode in (select goodscode from tBOMDetail where productcode = ?) "
                             "group by goodscode) s on s.goodscode = b.goodscode")
            + tail;
        params = { product, product };
        break;
    }
    QList<Material> out;
    for (QSqlQuery q = OpenSql(m_db, sql, params); q.next();) {
        Material m;
        m.id = q.value(0).toLongLong();
        m.goodscode = q.value(1).toString().trimmed();
        m.goodsname = q.value(2).toString();
        m.goodsunit = q.value(3).toString();
        m.units = q.value(4).toString();
        m.depotname = q.value(5).toString().trimmed();
        m.basenumber = dbl(q.value(6));
        // Columns 9 and 10 are read by their place in the select list, after the stock columns.
        m.bigunits = q.value(9).toString();
        m.conversion = dbl(q.value(10));
        m.depotnum = RoundQuantity(dbl(q.value(7)));
        // In AllDepots mode column 8 holds a value, not a unit cost: a stock of 40 valued at 200
        // gives a cost of 5, and a stock of 0 gives a cost of 0 instead of a division by zero. The
        // divisor is the rounded stock.
        if (stock == Stock::AllDepots)
            m.price = m.depotnum == 0 ? Money() : Money(dbl(q.value(8)) / m.depotnum);
        else
            m.price = Money(q.value(8));
        out << m;
    }
    return out;
}

Money BomExplode::ProductCost(const QList<Material>& materials)
{
    Money cost;
    // For example, materials at 2.50 × 4 and 1.20 × 1 per product give a product cost of 11.20; an
    // empty list gives 0.
    for (const Material& m : materials)
        cost += m.price.times(m.basenumber);
    return cost;
}

bool BomExplode::IsShort(const QList<Material>& materials, double quantity)
{
    // One material whose stock is below its need for `quantity` is enough; an empty list is never
    // short.
    for (const Material& m : materials)
        if (m.isShort(quantity))
            return true;
    return false;
}

QString BomExplode::QuantityProblem(double quantity)
{
    const QString caption = QStringLiteral("生产数量");
    if (const QString p = ValueChecks::NumberProblem(quantity, caption); !p.isEmpty())
        return p;
    // Written as a negated comparison so that every value not above 0, zero included, is refused;
    // a NaN fails it too.
    if (!(quantity > 0))
        return QStringLiteral("生产数量必须大于0！");
    return {};
}

void BomExplode::MakeProduct(
    BillLine& product, double quantity, const QList<Material>& bom, QList<MaterialLine>& materials)
{
    // The quantity is rounded first, so each material's need is derived from the quantity the line
    // keeps.
    product.number = RoundQuantity(quantity);
    product.price = ProductCost(bom);
    product.inprice = product.price;
    // Recalculation runs after the number, price and cost are set, so it works from the new
    // values.
    TdmBill::RecalcLine(product);
    const QString code = product.goodscode;
    // Material lines already held for this product code are dropped before the new ones are
    // appended, so running this again for the same product replaces its materials instead of
    // doubling them; other products' materials stay.
    materials.removeIf([&code](const MaterialLine& m) { return m.productcode == code; });
    for (const Material& m : bom) {
        MaterialLine l;
        l.billcode = product.billcode;
        l.productcode = code;
        l.goodscode = m.goodscode;
        l.goodsname = m.goodsname;
        l.goodsunit = m.goodsunit;
        l.units = m.units;
        l.basenumber = m.basenumber;
        // Quantity per product × the product line's rounded quantity, rounded again: base 2 for 15
        // products needs 30.
        l.number = m.need(product.number);
        l.price = m.price;
        l.inprice = m.price;
        l.depotname = m.depotname;
        l.depotnum = m.depotnum;
        materials << l;
    }
}

QList<BillLine> BomExplode::LinesOf(const QList<Material>& bom, const QString& billcode)
{
    QList<BillLine> out;
    out.reserve(bom.size());
    for (const Material& m : bom) {
        BillLine l;
        l.billcode = billcode;
        l.goodscode = m.goodscode;
        l.goodsname = m.goodsname;
        l.goodsunit = m.goodsunit;
        l.units = m.units;
        l.bigunits = m.bigunits;
        l.conversion = m.conversion;
        // The per-product quantity goes in as the small number and the quantity is left at 0;
        // bignumber is 0 and discount 1, and recalculation runs on these values.
        l.discount = 1;
        l.bignumber = 0;
        l.smallnumber = m.basenumber;
        l.number = 0;
        l.price = m.price;
        l.inprice = m.price;
        l.depotnum = m.depotnum;
        TdmBill::RecalcLine(l);
        out << l;
    }
    return out;
}
