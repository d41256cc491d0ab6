/*
 * Lists orders of one bill type that still have undelivered quantity, and turns the open lines of
 * one order into lines for a new bill. The open quantity is tnum - fnum from vChooseBill, and it
 * counts only above kOpen. ordersSql builds the query shared by OpenOrders and CountOrders,
 * appending each parameter in placeholder order.
 */
#include "bills/TdmChooseBill.h"

#include "app/ListFilter.h"
#include "bills/StockValue.h"
#include "bills/TdmBill.h"

#include <cmath>

namespace {
// Quantities are floating point: what is left below this counts as delivered.
const QString kOpen = QStringLiteral("0.000001");

// A null value counts as 0.
double dbl(const QVariant& v)
{
    return v.isNull() ? 0 : v.toDouble();
}
} // namespace

QString TdmChooseBill::ordersSql(const Filter& f, QVariantList* params) const
{
    QString conditions;
    *params = { ListFilter::dateParam(f.from), ListFilter::dateParam(f.to), f.kindName };
    if (!f.depot.isEmpty()) {
        conditions += QStringLiteral(" and depotname = ?");
        *params << f.depot;
    }
    conditions += ListFilter::contains(m_db, QStringLiteral("custname"), f.partner, params);
    if (!f.user.isEmpty()) {
        conditions += QStringLiteral(" and \"user\" = ?");
        *params << f.user;
    }
    // Lines are summed per order, so an order is listed when the total remaining over its lines
    // exceeds kOpen.
    return QStringLiteral("select * from (select adddate, billcode, custname, \"memo\", \"user\", maker, depotname, "
                          "billtype, sum(tnum - fnum) as wnum from vChooseBill "
                          "where adddate >= ? and adddate <= ? and billtype = ?%1 "
                          "group by adddate, billcode, custname, \"memo\", \"user\", maker, depotname, billtype) a "
                          "where wnum > %2")
        .arg(conditions, kOpen);
}

QSqlQuery TdmChooseBill::OpenOrders(const Filter& f) const
{
    QVariantList params;
    // The ordering is added here, so CountOrders counts the same rows without it.
    return OpenSql(m_db, ordersSql(f, &params) + QStringLiteral(" order by adddate, billcode"), params);
}

int TdmChooseBill::CountOrders(const Filter& f) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, ordersSql(f, &params), params);
}

QSqlQuery TdmChooseBill::OpenOrderLines(const QString& orderCode) const
{
    return OpenSql(m_db,
        QStringLiteral("select v.*, v.tnum - v.fnum as wnum from vChooseBill v "
                       "where v.billcode = ? and v.tnum - v.fnum > %1 order by v.id")
            .arg(kOpen),
        { orderCode });
}

// Example: number 25 with conversion 12 gives big 2 and small 1. With conversion 0, big is 0 and
// small is the whole number. trunc rounds toward zero, so -25 gives big -2 and small -1.
void TdmChooseBill::SplitUnits(double number, double conversion, double* big, double* small)
{
    *big = conversion == 0 ? 0 : std::trunc(number / conversion);
    *small = RoundQuantity(number - conversion * *big);
}

std::optional<TdmChooseBill::Import> TdmChooseBill::ImportOrder(const QString& orderCode, const QString& billcode) const
{
    QSqlQuery h = OpenSql(m_db,
        QStringLiteral("select billcode, depotname, custname, \"user\" from tBill where billcode = ?"), { orderCode });
    // An unknown order code gives no import.
    if (!h.next())
        return std::nullopt;
    Import imp;
    imp.orderCode = h.value(0).toString().trimmed();
    imp.depotname = h.value(1).toString().trimmed();
    imp.custname = h.value(2).toString().trimmed();
    imp.user = h.value(3).toString().trimmed();

    // The stock figure sums number * sign from vCount for the order's depot. A goods with no rows
    // there gets null, which dbl reads as 0.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select v.goodscode, v.goodsname, v.goodsunit, v.units, v.bigunits, v.conversion, v.price, "
                       "v.discount, v.tnum - v.fnum as wnum, s.qty "
                       "from vChooseBill v left join (select goodscode, sum(\"number\" * \"sign\") as qty from vCount "
                       "where depotname = ? group by goodscode) s on s.goodscode = v.goodscode "
                       "where v.billcode = ? and v.tnum - v.fnum > %1 order by v.id")
            .arg(kOpen),
        { imp.depotname, orderCode });
    while (q.next()) {
        BillLine l;
        // Each imported line carries the new bill's code, not the order's.
        l.billcode = billcode;
        l.goodscode = q.value(0).toString().trimmed();
        l.goodsname = q.value(1).toString();
        l.goodsunit = q.value(2).toString();
        l.units = q.value(3).toString();
        l.bigunits = q.value(4).toString();
        l.conversion = dbl(q.value(5));
        l.price = Money(q.value(6));
        // A null discount means no discount, taken as 1.
        l.discount = q.value(7).isNull() ? 1 : q.value(7).toDouble();
        // The quantity imported is what remains undelivered on the order line.
        l.number = RoundQuantity(dbl(q.value(8)));
        SplitUnits(l.number, l.conversion, &l.bignumber, &l.smallnumber);
        l.depotnum = RoundQuantity(dbl(q.value(9)));
        // This is called once every field is filled, so it works from the imported values.
        TdmBill::RecalcLine(l);
        imp.lines << l;
    }
    return imp;
}
