/*
 * Checks the purchase-sale summary (openJXC) and the sales ranking (openSaleTop) of TdmRJXC
 * against rows recomputed in C++ from a fixed fixture of goods and one-line bills. initTestCase
 * writes each fixture line as its own bill and detail row. Each test then formats the query rows
 * and the recomputed rows into the same space-separated strings, so one QStringList compare checks
 * both values and order. The recomputation uses signOf to turn a bill kind into +1, -1 or 0. It
 * filters with whole matches for codes and depots and case-insensitive substrings for names and
 * models.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "reports/TdmRJXC.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

// The purchase-sale summary and the sales ranking on both databases. Expected rows are worked out
// here from the fixture's bills, not read through the reports' SQL.
namespace {
// One goods record; the name and model hold an apostrophe, a percent sign and an underscore so the
// filter rows can check these are matched as plain text.
struct Goods {
    const char* code;
    const char* name;
    const char* model;
};
// One fixture bill with a single detail line; number × price is the line's money, and check is
// written to the bill's check column.
struct Line {
    const char* bill;
    const char* kind;
    QDate date;
    const char* depot;
    int check;
    const char* code;
    double number;
    double price;
    double cost; // the cost price posted on the line
};

// The March period used by most rows; linePasses includes both ends.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

const QList<Goods> kGoods {
    { "J1", "螺丝 O'Brien", "50% 细" },
    { "J2", "垫片", "M6" },
    { "J3", "闲置品", "" },
    { "J4", "包装_A", "" },
    { "J5", "螺母", "M8" },
};
// Includes one line outside March on each side (CG0 in February, XS4 in April), two orders, an
// other-issue and returns, so each exclusion rule changes some figure.
const QList<Line> kLines {
    { "CG0", "采购入库", QDate(2024, 2, 20), "主仓", 1, "J1", 100, 2, 2 },
    { "CG1", "采购入库", QDate(2024, 3, 2), "主仓", 1, "J1", 6, 2, 2 },
    { "CG2", "采购入库", QDate(2024, 3, 3), "分仓", 0, "J1", 4, 2.5, 0 },
    { "CT1", "采购退货", QDate(2024, 3, 4), "主仓", 1, "J1", 3, 2, 2 },
    { "CD1", "采购订单", QDate(2024, 3, 5), "主仓", 0, "J1", 50, 2, 0 },
    { "QC1", "其他出库", QDate(2024, 3, 5), "主仓", 1, "J1", 7, 2, 2 },
    { "XS1", "销售出库", QDate(2024, 3, 6), "主仓", 1, "J1", 4, 5, 2 },
    { "XT1", "销售退货", QDate(2024, 3, 7), "主仓", 1, "J1", 1, 5, 2 },
    { "XD1", "销售订单", QDate(2024, 3, 8), "主仓", 0, "J1", 20, 5, 0 },
    { "XS2", "销售出库", QDate(2024, 3, 9), "分仓", 0, "J2", 6, 3, 3.5 },
    { "XS3", "销售出库", QDate(2024, 3, 10), "主仓", 1, "J4", 2, 10, 4 },
    { "XT2", "销售退货", QDate(2024, 3, 11), "主仓", 1, "J4", 2, 10, 4 },
    { "XS4", "销售出库", QDate(2024, 4, 2), "主仓", 1, "J2", 100, 3, 3 },
    { "XS5", "销售出库", QDate(2024, 3, 12), "主仓", 1, "J5", 6, 1.25, 1 },
    { "XS6", "销售出库", QDate(2024, 3, 31), "分仓", 1, "J5", 1, 0.5, 1 },
};

// Maps a bill kind to its stock direction. Orders map to 0, so their quantities vanish from every
// sum, and a kind missing from the table also yields 0 through QHash::value.
int signOf(const QString& kind)
{
    static const QHash<QString, int> signs { { "采购入库", 1 }, { "采购退货", -1 }, { "采购订单", 0 },
        { "其他出库", -1 }, { "销售出库", -1 }, { "销售退货", 1 }, { "销售订单", 0 } };
    return signs.value(kind);
}
// An empty filter part matches everything; otherwise it is a case-insensitive substring match, so
// "o'brien" would also find J1.
bool contains(const QString& text, const QString& part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}
// Whole-value match used for codes and depots: "J" or "主" match nothing, unlike contains.
bool whole(const QString& text, const QString& wanted)
{
    return wanted.isEmpty() || text == wanted;
}
// Formats through Money to two decimals, as jxc and ranking format the query's values, so both
// sides round the same way.
QString n(double v)
{
    return Money(v).toString(2);
}
// Returns null for an unknown code; every code in kLines is in kGoods.
const Goods* goodsOf(const QString& code)
{
    for (const Goods& g : kGoods)
        if (g.code == code)
            return &g;
    return nullptr;
}
bool goodsPasses(const Goods& g, const GoodsReportFilter& f)
{
    return whole(g.code, f.goodsCode) && contains(g.name, f.goodsName) && contains(g.model, f.model);
}
bool linePasses(const Line& l, const GoodsReportFilter& f)
{
    return l.date >= f.from && l.date <= f.to && whole(l.depot, f.depot);
}
} // namespace

// Registers the filter type so QTest::addColumn and QFETCH can carry it in the data table.
Q_DECLARE_METATYPE(GoodsReportFilter)

class TestRJXC : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // A filter with only the March dates set; every other field keeps GoodsReportFilter's default.
    static GoodsReportFilter period()
    {
        GoodsReportFilter f;
        f.from = kFrom;
        f.to = kTo;
        return f;
    }

    // "code innum inmon outnum outmon" per goods, by code.
    static QStringList expectedJXC(const GoodsReportFilter& f)
    {
        QStringList out;
        // Every goods that passes the goods filter gets a row even with no lines, which is why J3
        // shows zeros and why a depot or date filter never changes the row count.
        for (const Goods& g : kGoods) {
            if (!goodsPasses(g, f))
                continue;
            double innum = 0, inmon = 0, outnum = 0, outmon = 0;
            for (const Line& l : kLines) {
                if (l.code != QString(g.code) || !linePasses(l, f))
                    continue;
                const int sign = signOf(l.kind);
                // Purchase kinds add their sign, so a purchase return subtracts. Sales kinds
                // subtract it, turning a delivery (-1) into a positive issue and a sales return
                // into a negative one, and 其他出库 has neither prefix and is left out. For J1 in
                // March, receipts are 6 + 4 − 3 = 7 with money 12 + 10 − 6 = 16.
                if (QString(l.kind).startsWith(QStringLiteral("采购"))) {
                    innum += l.number * sign;
                    inmon += l.number * l.price * sign;
                } else if (QString(l.kind).startsWith(QStringLiteral("销售"))) {
                    outnum -= l.number * sign;
                    outmon -= l.number * l.price * sign;
                }
            }
            out << QStringList { g.code, n(innum), n(inmon), n(outnum), n(outmon) }.join(u' ');
        }
        return out;
    }
    QStringList jxc(const GoodsReportFilter& f) const
    {
        // Rows are compared in the query's order against kGoods order, which is code order here.
        QSqlQuery q = TdmRJXC(db()).openJXC(f);
        QStringList out;
        while (q.next())
            out << QStringList { q.value("goodscode").toString(), Money(q.value("innum")).toString(2),
                Money(q.value("inmon")).toString(2), Money(q.value("outnum")).toString(2),
                Money(q.value("outmon")).toString(2) }
                       .join(u' ');
        return out;
    }

    // "code tnum tmon tinprice tgain rate", the smallest net quantity first, ties by code.
    static QStringList expectedRanking(const GoodsReportFilter& f)
    {
        // Per-goods accumulator; cost sums number × posted cost with the same sign as tmon.
        struct Row {
            QString code;
            double tnum = 0, tmon = 0, cost = 0;
        };
        QList<Row> rows;
        for (const Line& l : kLines) {
            const Goods* g = goodsOf(l.code);
            // Only sales kinds count, and a row is created on the first matching line. Goods with
            // no sale in range (J3, or J2 when only 主仓 is asked) are therefore absent rather than
            // zero.
            if (!QString(l.kind).startsWith(QStringLiteral("销售")) || !linePasses(l, f) || !goodsPasses(*g, f))
                continue;
            auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.code == l.code; });
            if (it == rows.end())
                it = rows.insert(rows.end(), Row { l.code });
            const int sign = signOf(l.kind);
            it->tnum -= l.number * sign;
            it->tmon -= l.number * l.price * sign;
            it->cost -= l.number * l.cost * sign;
        }
        // Ascending net quantity with ties broken by code: in March J4 (0) comes before J1 (3), J2
        // (6) and J5 (7).
        std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.tnum != b.tnum ? a.tnum < b.tnum : a.code < b.code; });
        QStringList out;
        for (const Row& r : std::as_const(rows)) {
            const double gain = r.tmon - r.cost;
            // Zero revenue gives "0%" instead of dividing by zero; otherwise the margin is rounded
            // to two decimals. For J2, gain 18 − 21 = −3, −3 / 18 × 10000 = −1666.67, rounded to
            // −1667, shown as −16.67%.
            const QString rate = Money(r.tmon).isZero()
                ? QStringLiteral("0%")
                : QString::number(std::round(gain / r.tmon * 10000) / 100, 'f', 2) + u'%';
            out << QStringList { r.code, n(r.tnum), n(r.tmon), n(r.cost), n(gain), rate }.join(u' ');
        }
        return out;
    }
    QStringList ranking(const GoodsReportFilter& f) const
    {
        // The rate column is read as text, so the report must produce the same string, percent
        // sign included.
        QSqlQuery q = TdmRJXC(db()).openSaleTop(f);
        QStringList out;
        while (q.next())
            out << QStringList { q.value("goodscode").toString(), Money(q.value("tnum")).toString(2),
                Money(q.value("tmon")).toString(2), Money(q.value("tinprice")).toString(2),
                Money(q.value("tgain")).toString(2), q.value("rate").toString() }
                       .join(u' ');
        return out;
    }

private slots:
    void initTestCase()
    {
        // Each line is inserted as its own bill, so bill counts equal line counts.
        m_t = std::make_unique<TestDb>();
        for (const Goods& g : kGoods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units) values (?, ?, ?, '个')"),
                { g.code, g.name, g.model });
        for (const Line& l : kLines) {
            // Fails early if the database's bill type table gives a kind a different sign than
            // signOf, since every expectation depends on it.
            QCOMPARE(ScalarSql(db(), QStringLiteral("select \"sign\" from tBillType where \"name\" = ?"), { l.kind })
                         .toInt(),
                signOf(l.kind));
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, '客户', ?, ?, ?, ?)"),
                { l.bill, l.date, l.depot, l.kind, signOf(l.kind), l.check });
            // An unposted line has no cost yet.
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", \"money\", inprice) "
                               "values (?, ?, ?, ?, ?, ?)"),
                { l.bill, l.code, l.price, l.number, Money(l.number * l.price).toVariant(),
                    l.cost == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(l.cost) });
        }
    }
    void cleanupTestCase() { m_t.reset(); }

    void filters_data()
    {
        QTest::addColumn<GoodsReportFilter>("filter");
        QTest::addColumn<int>("summaryRows");
        QTest::addColumn<int>("rankingRows");
        // March: all 5 goods in the summary, 4 in the ranking because J3 sold nothing.
        QTest::newRow("March") << period() << 5 << 4;
        GoodsReportFilter f = period();
        f.depot = "主仓";
        // The depot filters lines, not goods, so all 5 summary rows remain. J2, sold in March only
        // from 分仓, drops out of the ranking.
        QTest::newRow("one depot: lines, not goods") << f << 5 << 3;
        f.depot = "主";
        // A depot prefix matches no line: 5 summary rows of zeros and an empty ranking.
        QTest::newRow("depot whole") << f << 5 << 0;
        f = period();
        f.goodsCode = "J1";
        QTest::newRow("code") << f << 1 << 1;
        f.goodsCode = "J";
        QTest::newRow("code whole") << f << 0 << 0;
        f = period();
        f.goodsName = "O'Brien";
        QTest::newRow("apostrophe") << f << 1 << 1;
        f = period();
        // "50%" must match the model "50% 细" as text, and "5%" below must match nothing, so the
        // report may not treat % as a wildcard.
        f.model = "50%";
        QTest::newRow("percent literally") << f << 1 << 1;
        f.model = "5%";
        QTest::newRow("percent no wildcard") << f << 0 << 0;
        f = period();
        // "_A" finds only 包装_A (J4), which is sold and fully returned.
        f.goodsName = "_A";
        QTest::newRow("underscore literally") << f << 1 << 1;
        f = period();
        // February holds only the purchase CG0, so the ranking is empty while all goods keep a
        // summary row.
        f.from = QDate(2024, 2, 1);
        f.to = QDate(2024, 2, 29);
        QTest::newRow("before: purchases only") << f << 5 << 0;
        // From February to year end, XS4 in April joins J2's sales, and the ranking still has 4
        // goods.
        f.to = QDate(2024, 12, 31);
        QTest::newRow("the year") << f << 5 << 4;
    }
    void filters()
    {
        QFETCH(GoodsReportFilter, filter);
        QFETCH(int, summaryRows);
        QFETCH(int, rankingRows);
        // The count is checked on the recomputation first, so a wrong expectation shows as a count
        // mismatch rather than two equal lists.
        const QStringList summary = expectedJXC(filter);
        QCOMPARE(summary.size(), summaryRows);
        QCOMPARE(jxc(filter), summary);
        const QStringList ranks = expectedRanking(filter);
        QCOMPARE(ranks.size(), rankingRows);
        QCOMPARE(ranking(filter), ranks);
    }

    // The figures the recomputation must agree on, spelt out for March.
    void figures()
    {
        // J1: receipts 6 + 4 (unaudited too) − return 3; the order, the other issue and February
        // count nothing; deliveries 4 − return 1. J3 moved nothing.
        QCOMPARE(jxc(period()),
            (QStringList { "J1 7.00 16.00 3.00 15.00", "J2 0.00 0.00 6.00 18.00", "J3 0.00 0.00 0.00 0.00",
                "J4 0.00 0.00 0.00 0.00", "J5 0.00 0.00 7.00 8.00" }));
        // Sold and fully returned: revenue 0 and "0%"; the best seller last; J2 sells below cost;
        // the sales order adds neither quantity nor cost.
        QCOMPARE(ranking(period()),
            (QStringList { "J4 0.00 0.00 0.00 0.00 0%", "J1 3.00 15.00 6.00 9.00 60.00%",
                "J2 6.00 18.00 21.00 -3.00 -16.67%", "J5 7.00 8.00 7.00 1.00 12.50%" }));
    }

    // Equal quantities sold keep one order: by goods code.
    void rankingTies()
    {
        GoodsReportFilter f = period();
        // Ending on the 30th drops XS6, leaving J2 and J5 both at 6 sold, so the code decides
        // their order.
        f.to = QDate(2024, 3, 30);
        QCOMPARE(ranking(f).size(), 4);
        QVERIFY(ranking(f).at(2).startsWith(QStringLiteral("J2 6.00")));
        QVERIFY(ranking(f).at(3).startsWith(QStringLiteral("J5 6.00")));
    }

    void notRunYet()
    {
        // With the second argument true, both queries return no rows even though the fixture has
        // March data.
        QVERIFY(!TdmRJXC(db()).openJXC(period(), true).next());
        QVERIFY(!TdmRJXC(db()).openSaleTop(period(), true).next());
    }
};

QTEST_MAIN(TestRJXC)
#include "tst_rjxc.moc"
