/*
 * Fills one test database from four constant tables (bills, bill lines, payments and other cash),
 * then checks TdmGain against figures that expected() and expectedSales() work out from the same
 * tables in plain C++. Both sides are turned into short strings, by describe() or with four
 * places, so a mismatch shows the exact box that differs. The overview and sales tests share one
 * set of filter rows. initTestCase must fill m_t before any query runs. The text and printing
 * tests build GainFigures by hand and read no database.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "reports/GainReport.h"
#include "reports/TdmGain.h"

#include <QtTest>
#include <memory>

// The business analysis on both databases over a small fixture: every figure of the overview and
// the sales per day and per month, with and without a depot, checked against sums worked out here
// from the fixture's rows; and the texts the overview shows.
namespace {
// One tBill row. The sign is -1 for stock leaving, +1 for stock arriving and 0 for orders, and
// check is written as given.
struct Bill {
    const char* code;
    const char* kind;
    QDate date;
    const char* depot;
    int sign;
    int check;
};
// One tBillDetail row. bill must name a code in kBills, or billOf stops the run; inprice feeds
// only the sales cost.
struct Line {
    const char* bill;
    double number;
    double price;
    double discount;
    double inprice;
};
// A tPay head with one tPayDetail row for each entry of lines. Sign 1 makes it a receipt; any
// other sign makes it a payment.
struct Pay {
    const char* code;
    QDate date;
    int sign;
    QList<double> lines;
};
// A tOtherCash row. Sign 1 counts as income; any other sign counts as expense.
struct Other {
    const char* code;
    QDate date;
    int sign;
    double money;
};

// Dates fall around March 2024 and bills use two depots, so each filter row leaves something out.
// The orders (sign 0), the transfer and the department issue sit beside the kinds that are
// counted.
const QList<Bill> kBills {
    { "CG1", "采购入库", QDate(2024, 3, 2), "主仓", 1, 1 },
    { "CG2", "采购入库", QDate(2024, 3, 10), "分仓", 1, 0 },
    { "CT1", "采购退货", QDate(2024, 3, 12), "主仓", -1, 1 },
    { "CD1", "采购订单", QDate(2024, 3, 3), "主仓", 0, 0 },
    { "CG3", "采购入库", QDate(2024, 4, 2), "主仓", 1, 1 },
    { "XS1", "销售出库", QDate(2024, 3, 5), "主仓", -1, 1 },
    { "XS2", "销售出库", QDate(2024, 3, 5), "分仓", -1, 1 },
    { "XS3", "销售出库", QDate(2024, 3, 20), "主仓", -1, 0 },
    { "XS0", "销售出库", QDate(2024, 3, 25), "主仓", -1, 0 }, // no lines: counted as a bill only
    { "XT1", "销售退货", QDate(2024, 3, 21), "主仓", 1, 1 },
    { "XD1", "销售订单", QDate(2024, 3, 22), "主仓", 0, 0 },
    { "XS4", "销售出库", QDate(2024, 4, 3), "主仓", -1, 1 },
    { "XS5", "销售出库", QDate(2024, 10, 8), "分仓", -1, 1 },
    { "DB1", "仓库调拨", QDate(2024, 3, 15), "主仓", -1, 1 },
    { "LL1", "部门领料", QDate(2024, 3, 15), "主仓", -1, 1 },
};
// Prices such as 2.0001 and 9.999 and the 0.9 discount give amounts with more than two places, for
// example XS1: 3 × 9.999 = 29.997.
const QList<Line> kLines {
    { "CG1", 10, 5, 1, 5 },
    { "CG1", 5, 2.0001, 1, 2.0001 },
    { "CG2", 4, 5, 1, 5 },
    { "CT1", 2, 5.5, 1, 5 },
    { "CD1", 100, 5, 1, 0 },
    { "CG3", 7, 5, 1, 5 },
    { "XS1", 3, 9.999, 1, 5 },
    { "XS2", 1.5, 4, 1, 2 },
    { "XS3", 1, 10, 0.9, 5 },
    { "XT1", 5, 10, 1, 5 },
    { "XD1", 7, 10, 1, 0 },
    { "XS4", 2, 10, 1, 5 },
    { "XS5", 1, 8, 1, 5 },
    { "DB1", 2, 5, 1, 5 },
    { "LL1", 9, 1, 1, 1 },
};
// FK2 has no lines, so it counts as a payment while adding nothing to the amount paid.
const QList<Pay> kPays {
    { "SK1", QDate(2024, 3, 6), 1, { 20, 5.5 } },
    { "SK2", QDate(2024, 4, 1), 1, { 7 } },
    { "FK1", QDate(2024, 3, 7), -1, { 30 } },
    { "FK2", QDate(2024, 3, 8), -1, {} },
};
// ZC3 falls on 29 February, just before March, and ZC2 on the last day of March, so both inclusive
// ends of the period are tested; 0.005 and 100.1234 need four places.
const QList<Other> kOthers {
    { "SR1", QDate(2024, 3, 8), 1, 100.1234 },
    { "ZC1", QDate(2024, 3, 9), -1, 20 },
    { "ZC2", QDate(2024, 3, 31), -1, 0.005 },
    { "ZC3", QDate(2024, 2, 29), -1, 50 },
};

// A linear search. An unknown code ends the run with qFatal rather than returning a dummy bill.
const Bill& billOf(const char* code)
{
    for (const Bill& b : kBills)
        if (QLatin1String(b.code) == QLatin1String(code))
            return b;
    qFatal("no bill %s", code);
}
QString kindOf(const Bill& b)
{
    return QString::fromUtf8(b.kind);
}
// Both ends are inclusive, so a bill dated on f.to counts.
bool inPeriod(const QDate& d, const GainFilter& f)
{
    return d >= f.from && d <= f.to;
}
// An empty depot in the filter means every depot.
bool inDepot(const Bill& b, const GainFilter& f)
{
    return f.depot.isEmpty() || f.depot == QString::fromUtf8(b.depot);
}
// The discount scales the quantity. For example, XS3: 10 × (1 × 0.9) = 9.
Money lineMoney(const Line& l)
{
    return Money(l.price).times(l.number * l.discount);
}

// The overview worked out from the fixture.
GainFigures expected(const GainFilter& f)
{
    GainFigures g;
    // Orders and the department issue map to no BillFigures, so they are neither counted as bills
    // nor summed.
    auto figuresOf = [&g](const QString& kind) -> BillFigures* {
        if (kind == u"采购入库")
            return &g.purchase;
        if (kind == u"采购退货")
            return &g.purchaseReturn;
        if (kind == u"销售出库")
            return &g.sale;
        if (kind == u"销售退货")
            return &g.saleReturn;
        if (kind == u"仓库调拨")
            return &g.transfer;
        return nullptr;
    };
    // Bills are counted from kBills, not from lines, so XS0, which has no lines, still adds one
    // sale bill.
    for (const Bill& b : kBills)
        if (BillFigures* x = figuresOf(kindOf(b)); x && inPeriod(b.date, f) && inDepot(b, f))
            ++x->bills;
    Money receivable, payable, value, cost;
    for (const Line& l : kLines) {
        const Bill& b = billOf(l.bill);
        if (!inPeriod(b.date, f))
            continue;
        const QString kind = kindOf(b);
        if (kind.startsWith(u"销售")) { // the margin: every depot
            // Sales orders also start with 销售 but carry sign 0, so they add nothing to the amount
            // or the cost.
            value += Money(l.price * b.sign * l.number * l.discount);
            cost += Money(l.inprice * b.sign * l.number * l.discount);
        }
        // The depot filter applies only after the margin is taken, so a depot row still carries
        // the company-wide sales amount and cost.
        if (!inDepot(b, f))
            continue;
        if (BillFigures* x = figuresOf(kind)) {
            x->number += l.number;
            x->money += lineMoney(l);
        }
        // Deliveries have sign -1 and returns +1, so for March over all depots the receivable sums
        // to -29.997 - 6 - 9 + 50 = 5.003 before abs.
        if (kind.startsWith(u"销售"))
            receivable += Money(lineMoney(l).toDouble() * b.sign);
        if (kind.startsWith(u"采购"))
            payable += Money(lineMoney(l).toDouble() * b.sign);
    }
    // Only magnitudes are compared, so the row where returns exceed deliveries also expects
    // positive figures.
    g.receivable = receivable.abs();
    g.payable = payable.abs();
    g.salesAmount = value.abs();
    g.salesCost = cost.abs();
    // Payments and other cash ignore the depot filter.
    for (const Pay& p : kPays) {
        if (!inPeriod(p.date, f))
            continue;
        ++(p.sign == 1 ? g.receipts : g.payments);
        for (double v : p.lines)
            (p.sign == 1 ? g.received : g.paid) += Money(v);
    }
    for (const Other& o : kOthers) {
        if (!inPeriod(o.date, f))
            continue;
        ++(o.sign == 1 ? g.incomeBills : g.expenseBills);
        (o.sign == 1 ? g.income : g.expense) += Money(o.money);
    }
    return g;
}

// "label quantity amount" per day (byMonth false) or month, in time order.
QStringList expectedSales(const GainFilter& f, bool byMonth)
{
    // QMap orders its keys by date, which gives time order; a month is keyed by its first day.
    QMap<QDate, QPair<double, Money>> sums; // keyed by the day, or the first of the month
    for (const Line& l : kLines) {
        const Bill& b = billOf(l.bill);
        // Orders are dropped by their zero sign. Without that check, XD1 would still create a zero
        // row for 22 March.
        if (!kindOf(b).startsWith(u"销售") || b.sign == 0 || !inPeriod(b.date, f) || !inDepot(b, f))
            continue;
        const QDate key = byMonth ? QDate(b.date.year(), b.date.month(), 1) : b.date;
        // Negating the sign makes deliveries positive and returns negative; 21 March alone gives
        // -5 and -50.
        sums[key].first += -b.sign * l.number;
        sums[key].second += Money(-b.sign * lineMoney(l).toDouble());
    }
    QStringList out;
    // Month labels have no leading zero, for example 2024-3.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out << QStringLiteral("%1 %2 %3")
                   .arg(byMonth ? QStringLiteral("%1-%2").arg(it.key().year()).arg(it.key().month())
                                : it.key().toString(u"yyyy-MM-dd"),
                       Money(it.value().first).toString(4), it.value().second.toString(4));
    return out;
}

// Bill count, quantity and amount joined by slashes, with four places.
QString describe(const BillFigures& b)
{
    return QStringLiteral("%1/%2/%3").arg(b.bills).arg(Money(b.number).toString(4), b.money.toString(4));
}
QStringList describe(const GainFigures& g)
{
    // Listing each figure separately lets QCOMPARE show which box differs.
    return { describe(g.purchase), describe(g.purchaseReturn), describe(g.sale), describe(g.saleReturn),
        describe(g.transfer), QStringLiteral("收%1 付%2").arg(g.receipts).arg(g.payments),
        QStringLiteral("应收%1 实收%2").arg(g.receivable.toString(4), g.received.toString(4)),
        QStringLiteral("应付%1 实付%2").arg(g.payable.toString(4), g.paid.toString(4)),
        QStringLiteral("收入%1/%2").arg(g.incomeBills).arg(g.income.toString(4)),
        QStringLiteral("支出%1/%2").arg(g.expenseBills).arg(g.expense.toString(4)),
        QStringLiteral("销售%1 成本%2").arg(g.salesAmount.toString(4), g.salesCost.toString(4)) };
}
// A name missing from texts yields "(none)", which equals no expected text, so the comparison
// fails visibly instead of matching an empty string.
QString textOf(const QList<QPair<QString, QString>>& texts, const char* name)
{
    for (const auto& [n, t] : texts)
        if (n == QLatin1String(name))
            return t;
    return QStringLiteral("(none)");
}
} // namespace

// Lets GainFilter be a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(GainFilter)

class TestGain : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    const Database& db() const { return m_t->db(); }

private slots:
    void initTestCase()
    {
        // All inserts below go to this one database. The transfer records 分仓 as its customer, and
        // every other bill records 客户甲.
        m_t = std::make_unique<TestDb>();
        for (const Bill& b : kBills)
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, billtype, adddate, depotname, custname, \"sign\", "
                               "\"check\") values (?, ?, ?, ?, ?, ?, ?)"),
                { b.code, kindOf(b), b.date, QString::fromUtf8(b.depot),
                    kindOf(b) == u"仓库调拨" ? QStringLiteral("分仓") : QStringLiteral("客户甲"), b.sign, b.check });
        // The stored money is lineMoney, the same value expected() uses.
        for (const Line& l : kLines)
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\", price, discount, \"money\", "
                               "inprice) values (?, 'G1', ?, ?, ?, ?, ?)"),
                { l.bill, l.number, l.price, l.discount, lineMoney(l).toVariant(), l.inprice });
        for (const Pay& p : kPays) {
            ExecSql(db(),
                QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, '客户甲', ?)"),
                { p.code, p.date, p.sign });
            for (double v : p.lines)
                ExecSql(
                    db(), QStringLiteral("insert into tPayDetail (billcode, paymoney) values (?, ?)"), { p.code, v });
        }
        for (const Other& o : kOthers)
            ExecSql(db(),
                QStringLiteral("insert into tOtherCash (cashcode, adddate, \"sign\", \"money\") values (?, ?, ?, ?)"),
                { o.code, o.date, o.sign, o.money });
    }
    void cleanupTestCase() { m_t.reset(); }

    void overview_data()
    {
        QTest::addColumn<GainFilter>("filter");
        const QDate a(2024, 3, 1), b(2024, 3, 31);
        // The depot rows share March with this row. "unknown depot" matches no bill, so counts
        // drop to zero while money and margin remain. "returns above deliveries" picks 21 March,
        // when only XT1 falls.
        QTest::newRow("March") << GainFilter { a, b, {} };
        // Purchases, sales, transfers and the charts narrow to the depot; money and margin do not.
        QTest::newRow("March, 主仓") << GainFilter { a, b, QStringLiteral("主仓") };
        QTest::newRow("March, 分仓") << GainFilter { a, b, QStringLiteral("分仓") };
        QTest::newRow("March to October") << GainFilter { a, QDate(2024, 10, 31), {} };
        QTest::newRow("returns above deliveries") << GainFilter { QDate(2024, 3, 21), QDate(2024, 3, 21), {} };
        QTest::newRow("no business") << GainFilter { QDate(2025, 1, 1), QDate(2025, 1, 31), {} };
        QTest::newRow("unknown depot") << GainFilter { a, b, QStringLiteral("无此仓") };
    }
    void overview()
    {
        QFETCH(GainFilter, filter);
        TdmGain dm(db());
        QCOMPARE(describe(dm.overview(filter)), describe(expected(filter)));
    }

    // Reuses the overview rows, so each filter is checked on both the overview and the sales
    // series.
    void sales_data() { overview_data(); }
    void sales()
    {
        QFETCH(GainFilter, filter);
        TdmGain dm(db());
        // The daily and the monthly series are checked against the same filter.
        for (bool byMonth : { false, true }) {
            QStringList got;
            for (const SalesPoint& p : byMonth ? dm.salesByMonth(filter) : dm.salesByDay(filter))
                got << QStringLiteral("%1 %2 %3").arg(p.label, Money(p.quantity).toString(4), p.amount.toString(4));
            QCOMPARE(got, expectedSales(filter, byMonth));
        }
    }

    // The months come in time order with no leading zero, October after March.
    void monthLabels()
    {
        QStringList labels;
        // The year has sales in three months. Compared as strings, "2024-10" would sort before
        // "2024-3", so the expected order shows that the months are ordered by date.
        for (const SalesPoint& p : TdmGain(db()).salesByMonth({ QDate(2024, 1, 1), QDate(2024, 12, 31), {} }))
            labels << p.label;
        QCOMPARE(labels, (QStringList { "2024-3", "2024-4", "2024-10" }));
    }

    void amountText_data()
    {
        // Each row pairs an amount given as text with the text amountText must give. Digits past
        // the second place are dropped, and a negative that drops to zero shows no minus sign.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut, not rounded") << "19.999"
                                          << "19.99";
        QTest::newRow("four places") << "12.3456"
                                     << "12.34";
        QTest::newRow("whole") << "7"
                               << "7.00";
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("negative, toward zero") << "-1.239"
                                               << "-1.23";
        QTest::newRow("below a cent") << "-0.0099"
                                      << "0.00";
    }
    void amountText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(TdmGain::amountText(Money(amount)), text);
    }

    // A period without business shows "0" and "0.00" in every box; the totals are differences of
    // the texts shown, so 10.999 less 0.005 shows 10.99 less 0.00.
    void overviewTexts()
    {
        const auto empty
            = TdmGain::overviewTexts(TdmGain(db()).overview({ QDate(2025, 1, 1), QDate(2025, 1, 31), {} }));
        QCOMPARE(empty.size(), 32);
        for (const auto& [name, text] : empty)
            QCOMPARE(text, name.endsWith(u"Mon") || name == u"Gain" ? QStringLiteral("0.00") : QStringLiteral("0"));

        // In the hand-made figures, CGAllNum is 10.5 less 0.25, XSAllNum is 3 less 5, and Gain is
        // 100.00 less 40.00, taken from the truncated texts.
        GainFigures g;
        g.purchase = { 2, 10.5, Money("10.999") };
        g.purchaseReturn = { 1, 0.25, Money("0.005") };
        g.sale = { 1, 3, Money("5") };
        g.saleReturn = { 1, 5, Money("9.999") };
        g.salesAmount = Money("100.009");
        g.salesCost = Money("40.005");
        const auto t = TdmGain::overviewTexts(g);
        QCOMPARE(textOf(t, "CGMon"), QStringLiteral("10.99"));
        QCOMPARE(textOf(t, "CTMon"), QStringLiteral("0.00"));
        QCOMPARE(textOf(t, "CGAllMon"), QStringLiteral("10.99"));
        QCOMPARE(textOf(t, "CGAllNum"), QStringLiteral("10.25"));
        QCOMPARE(textOf(t, "XSAllNum"), QStringLiteral("-2"));
        QCOMPARE(textOf(t, "XSAllMon"), QStringLiteral("-4.99"));
        QCOMPARE(textOf(t, "Gain"), QStringLiteral("60.00"));
    }

    // The printed overview: each figure reaches the object of the same name; objects the data lacks
    // stay empty and names the layout lacks are not printed.
    void printedOverview()
    {
        GainFigures g;
        // Only sales are set; with no returns, XSAllMon equals the truncated 19.99.
        g.sale = { 4, 12, Money("19.999") };
        const auto texts = TdmGain::overviewTexts(g);
        const ReportData data
            = GainReport::data(QStringLiteral("甲公司"), QDate(2024, 3, 1), QDate(2024, 3, 31), texts);
        const ReportLayout layout = GainReport::builtInLayout();
        // Every figure name must have a Memo_ object in the built-in layout.
        for (const auto& [name, text] : texts)
            QVERIFY2(layout.hasObject(QStringLiteral("Memo_") + name), qPrintable(name));
        const ReportResult r = RunReport(layout, data);
        QCOMPARE(r.pages.size(), 1);
        QMap<QString, QString> printed;
        // Only named objects are kept, keyed by name; a later object with the same name replaces
        // an earlier one.
        for (const ReportObject& o : r.pages.first().objects)
            if (!o.name.isEmpty())
                printed.insert(o.name, o.text);
        QCOMPARE(printed.value("Memo_Company"), QStringLiteral("甲公司"));
        QCOMPARE(printed.value("Memo_BillTitle"), QStringLiteral("营业分析"));
        QCOMPARE(printed.value("Memo_Date1"), QStringLiteral("2024-03-01"));
        QCOMPARE(printed.value("Memo_XSBill"), QStringLiteral("4"));
        QCOMPARE(printed.value("Memo_XSMon"), QStringLiteral("19.99"));
        QCOMPARE(printed.value("Memo_XSAllMon"), QStringLiteral("19.99"));
    }
};

QTEST_MAIN(TestGain)
#include "tst_gain.moc"
