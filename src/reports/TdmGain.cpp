/*
 * Computes the business analysis from bills, payment documents and other cash. overview counts
 * bill heads and sums lines per bill kind, then adds receipts, payments and other income and
 * expense. sales groups sales lines by day or by month for the charts. overviewTexts turns the
 * figures into the (name, text) pairs shown and printed. billWhere opens the where clause and
 * appends its date and depot parameters first, so each caller adds its own parameters after them
 * in placeholder order.
 */
#include "reports/TdmGain.h"

#include "app/ListFilter.h"

#include <QHash>
#include <QSqlQuery>

namespace {
// Five kinds are matched exactly. The two prefixes are matched with like and startsWith, so every
// kind beginning with them counts toward receivable, payable and the margin.
const QString kPurchase = QStringLiteral("采购入库");
const QString kPurchaseReturn = QStringLiteral("采购退货");
const QString kSale = QStringLiteral("销售出库");
const QString kSaleReturn = QStringLiteral("销售退货");
const QString kTransfer = QStringLiteral("仓库调拨");
const QString kPurchasePrefix = QStringLiteral("采购");
const QString kSalesPrefix = QStringLiteral("销售");

// "b.adddate in the range", then the depot when one is given.
QString billWhere(const GainFilter& f, bool withDepot, QVariantList* params)
{
    // Both ends are inclusive. The depot condition is added only when asked for and the trimmed
    // name is not blank.
    QString where = QStringLiteral("b.adddate >= ? and b.adddate <= ?");
    *params << ListFilter::dateParam(f.from) << ListFilter::dateParam(f.to);
    const QString depot = f.depot.trimmed();
    if (withDepot && !depot.isEmpty()) {
        where += QStringLiteral(" and b.depotname = ?");
        *params << depot;
    }
    return where;
}

// Sums of the goods lines of one bill kind.
struct KindSums {
    double number = 0;
    Money money;
    Money signedMoney; // Σ money × sign
    Money signedValue; // Σ price × sign × number × discount
    Money signedCost; // Σ cost price × sign × number × discount
};

// Returns one entry per bill kind that has lines in range. A kind with no lines is absent, and the
// value() lookup in overview then yields a KindSums of zeros. A null discount counts as 1 and a
// null cost price as 0, so an uncosted line adds value but no cost.
QHash<QString, KindSums> lineSums(const Database& db, const GainFilter& f, bool withDepot)
{
    QVariantList params;
    const QString where = billWhere(f, withDepot, &params);
    // These three follow billWhere's two or three parameters, matching the order of the
    // placeholders in the where clause.
    params << kTransfer << kPurchasePrefix + QStringLiteral("%") << kSalesPrefix + QStringLiteral("%");
    const QString sql
        = QStringLiteral("select b.billtype, sum(d.\"number\"), %1, %2, %3, %4 "
                         "from tBill b join tBillDetail d on d.billcode = b.billcode "
                         "where %5 and (b.billtype = ? or b.billtype like ? or b.billtype like ?) "
                         "group by b.billtype")
              .arg(db.round4(QStringLiteral("sum(d.\"money\")")),
                  db.round4(QStringLiteral("sum(d.\"money\" * b.\"sign\")")),
                  db.round4(QStringLiteral("sum(d.price * b.\"sign\" * d.\"number\" * coalesce(d.discount, 1))")),
                  db.round4(QStringLiteral(
                      "sum(coalesce(d.inprice, 0) * b.\"sign\" * d.\"number\" * coalesce(d.discount, 1))")),
                  where);
    QSqlQuery q = OpenSql(db, sql, params);
    QHash<QString, KindSums> out;
    while (q.next()) {
        KindSums s;
        s.number = q.value(1).toDouble();
        s.money = Money(q.value(2));
        s.signedMoney = Money(q.value(3));
        s.signedValue = Money(q.value(4));
        s.signedCost = Money(q.value(5));
        out.insert(q.value(0).toString(), s);
    }
    return out;
}

QString plainNumber(double v)
{
    // Zero is handled apart so that -0.0 also prints "0". The 'g' format with 15 significant
    // digits gives "3" for 3 and "2.5" for 2.5, with no trailing zeros.
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15);
}
} // namespace

GainFigures TdmGain::overview(const GainFilter& f) const
{
    GainFigures g;

    // Bill heads of the five kinds, counted whether they have lines or not.
    {
        QVariantList params;
        const QString where = billWhere(f, true, &params);
        params << kPurchase << kPurchaseReturn << kSale << kSaleReturn << kTransfer;
        QSqlQuery q = OpenSql(m_db,
            QStringLiteral("select b.billtype, count(*) from tBill b where %1 and b.billtype in (?, ?, ?, ?, ?) "
                           "group by b.billtype")
                .arg(where),
            params);
        while (q.next()) {
            const QString kind = q.value(0).toString();
            const qint64 n = q.value(1).toLongLong();
            if (kind == kPurchase)
                g.purchase.bills = n;
            else if (kind == kPurchaseReturn)
                g.purchaseReturn.bills = n;
            else if (kind == kSale)
                g.sale.bills = n;
            else if (kind == kSaleReturn)
                g.saleReturn.bills = n;
            else if (kind == kTransfer)
                g.transfer.bills = n;
        }
    }

    const QHash<QString, KindSums> inDepot = lineSums(m_db, f, true);
    auto fill = [&inDepot](BillFigures& b, const QString& kind) {
        const KindSums s = inDepot.value(kind);
        b.number = s.number;
        b.money = s.money;
    };
    fill(g.purchase, kPurchase);
    fill(g.purchaseReturn, kPurchaseReturn);
    fill(g.sale, kSale);
    fill(g.saleReturn, kSaleReturn);
    fill(g.transfer, kTransfer);
    Money receivable, payable;
    // The signed sums of all sales-prefixed kinds net against each other; likewise the
    // purchase-prefixed kinds. For example, −500 and +100 give −400, shown as 400.
    for (auto it = inDepot.cbegin(); it != inDepot.cend(); ++it) {
        if (it.key().startsWith(kSalesPrefix))
            receivable += it.value().signedMoney;
        else if (it.key().startsWith(kPurchasePrefix))
            payable += it.value().signedMoney;
    }
    g.receivable = receivable.abs();
    g.payable = payable.abs();

    // The margin is that of every depot, whatever depot is chosen.
    const QHash<QString, KindSums> all = f.depot.trimmed().isEmpty() ? inDepot : lineSums(m_db, f, false);
    Money value, cost;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key().startsWith(kSalesPrefix)) {
            value += it.value().signedValue;
            cost += it.value().signedCost;
        }
    g.salesAmount = value.abs();
    g.salesCost = cost.abs();

    // Receipts (sign 1) and payments (sign -1): documents, and the sums of their lines.
    const QVariantList range { ListFilter::dateParam(f.from), ListFilter::dateParam(f.to) };
    {
        QSqlQuery q = OpenSql(m_db,
            QStringLiteral("select \"sign\", count(*) from tPay where adddate >= ? and adddate <= ? group by \"sign\""),
            range);
        // Sign 1 counts as receipts and every other sign adds to payments, which is why this
        // accumulates with += rather than assigning.
        while (q.next())
            (q.value(0).toInt() == 1 ? g.receipts : g.payments) += q.value(1).toLongLong();
        q = OpenSql(m_db,
            QStringLiteral("select p.\"sign\", %1 from tPay p join tPayDetail d on d.billcode = p.billcode "
                           "where p.adddate >= ? and p.adddate <= ? and p.\"sign\" in (1, -1) group by p.\"sign\"")
                .arg(m_db.round4(QStringLiteral("sum(d.paymoney)"))),
            range);
        // This query keeps only signs 1 and −1, so each group is assigned exactly once.
        while (q.next())
            (q.value(0).toInt() == 1 ? g.received : g.paid) = Money(q.value(1));
    }
    // Other income (sign 1) and expense (sign -1).
    {
        QSqlQuery q = OpenSql(m_db,
            QStringLiteral("select \"sign\", count(*), %1 from tOtherCash where adddate >= ? and adddate <= ? "
                           "and \"sign\" in (1, -1) group by \"sign\"")
                .arg(m_db.round4(QStringLiteral("sum(\"money\")"))),
            range);
        while (q.next()) {
            // Signs are limited to 1 and −1 in the query, so every row is either income or
            // expense.
            const bool income = q.value(0).toInt() == 1;
            (income ? g.incomeBills : g.expenseBills) = q.value(1).toLongLong();
            (income ? g.income : g.expense) = Money(q.value(2));
        }
    }
    return g;
}

QList<SalesPoint> TdmGain::sales(const GainFilter& f, bool byMonth) const
{
    QVariantList params;
    const QString where = billWhere(f, true, &params);
    params << kSalesPrefix + QStringLiteral("%");
    // Orders (sign 0) move nothing and make no bar.
    const QString key = byMonth ? QStringLiteral("substr(%1, 1, 7)").arg(m_db.asText(QStringLiteral("b.adddate")))
                                : QStringLiteral("b.adddate");
    // The line quantities and amounts are multiplied by the bill's sign and then by −1. Sign 0
    // bills are excluded in the where clause.
    const QString sql = QStringLiteral("select %1 as k, sum(b.\"sign\" * d.\"number\" * -1), %2 "
                                       "from tBill b join tBillDetail d on d.billcode = b.billcode "
                                       "where %3 and b.billtype like ? and b.\"sign\" <> 0 group by %1 order by %1")
                            .arg(key, m_db.round4(QStringLiteral("sum(b.\"sign\" * d.\"money\" * -1)")), where);
    QSqlQuery q = OpenSql(m_db, sql, params);
    QList<SalesPoint> out;
    while (q.next()) {
        SalesPoint p;
        if (byMonth) {
            const QString ym = q.value(0).toString(); // "2024-03"
            // "2024-03" becomes "2024-" plus the month read as an int, i.e. "2024-3".
            p.label = ym.left(4) + u'-' + QString::number(ym.mid(5, 2).toInt());
        } else {
            p.label = DateValue(q.value(0)).toString(QStringLiteral("yyyy-MM-dd"));
        }
        p.quantity = q.value(1).toDouble();
        p.amount = Money(q.value(2));
        out << p;
    }
    return out;
}

QList<SalesPoint> TdmGain::salesByDay(const GainFilter& filter) const
{
    return sales(filter, false);
}

QList<SalesPoint> TdmGain::salesByMonth(const GainFilter& filter) const
{
    return sales(filter, true);
}

QString TdmGain::amountText(const Money& amount)
{
    // Whole cents toward zero: the digits past the second are dropped, not rounded.
    return Money::fromUnits(amount.units() / 100 * 100).toString(2);
}

QString TdmGain::quantityText(double number)
{
    return plainNumber(number);
}

QList<QPair<QString, QString>> TdmGain::overviewTexts(const GainFigures& g)
{
    QList<QPair<QString, QString>> out;
    // Each helper appends, so the output order is the order of the calls below.
    auto count = [&out](const char* name, qint64 n) { out.append({ QLatin1String(name), QString::number(n) }); };
    auto qty = [&out](const char* name, double n) { out.append({ QLatin1String(name), plainNumber(n) }); };
    auto amount = [&out](const char* name, const Money& m) { out.append({ QLatin1String(name), amountText(m) }); };
    // A linear search of the pairs appended so far; it returns an empty string for a name not yet
    // appended. Every difference must therefore come after both of its operands.
    auto shown = [&out](const char* name) {
        for (const auto& [n, t] : std::as_const(out))
            if (n == QLatin1String(name))
                return t;
        return QString();
    };
    // The totals are worked out from the texts already shown, as the operator reads them.
    auto qtyDiff
        = [&](const char* name, const char* a, const char* b) { qty(name, shown(a).toDouble() - shown(b).toDouble()); };
    // Working on the cut texts can differ from cutting the true difference. 1.001 less 0.009 is
    // 0.992, which would show 0.99, but the shown 1.00 less 0.00 gives 1.00.
    auto amountDiff
        = [&](const char* name, const char* a, const char* b) { amount(name, Money(shown(a)) - Money(shown(b))); };

    count("CGBill", g.purchase.bills);
    qty("CGNum", g.purchase.number);
    amount("CGMon", g.purchase.money);
    count("CTBill", g.purchaseReturn.bills);
    qty("CTNum", g.purchaseReturn.number);
    amount("CTMon", g.purchaseReturn.money);
    qtyDiff("CGAllNum", "CGNum", "CTNum");
    amountDiff("CGAllMon", "CGMon", "CTMon");
    count("XSBill", g.sale.bills);
    qty("XSNum", g.sale.number);
    amount("XSMon", g.sale.money);
    count("XTBill", g.saleReturn.bills);
    qty("XTNum", g.saleReturn.number);
    amount("XTMon", g.saleReturn.money);
    qtyDiff("XSAllNum", "XSNum", "XTNum");
    amountDiff("XSAllMon", "XSMon", "XTMon");
    count("DBBill", g.transfer.bills);
    qty("DBNum", g.transfer.number);
    amount("DBMon", g.transfer.money);
    count("SKBill", g.receipts);
    amount("YSMon", g.receivable);
    amount("SSMon", g.received);
    count("FKBill", g.payments);
    amount("YFMon", g.payable);
    amount("SFMon", g.paid);
    count("SRBill", g.incomeBills);
    amount("SRMon", g.income);
    count("ZCBill", g.expenseBills);
    amount("ZCMon", g.expense);
    // StockAllMon carries the sales amount and SaleAllMon the cost; these are the names the
    // layout's boxes use.
    amount("StockAllMon", g.salesAmount);
    amount("SaleAllMon", g.salesCost);
    // The margin is the shown sales amount less the shown cost, so it always agrees with the two
    // figures printed beside it.
    amountDiff("Gain", "StockAllMon", "SaleAllMon");
    return out;
}
