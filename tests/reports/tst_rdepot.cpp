/*
 * Checks the stock list and stock alarm queries of TdmRDepot against a small fixture. initTestCase
 * loads goods, per-depot stock and audited and unaudited bills once into a TestDb that every test
 * reads. stockList recomputes each row in expectedStock from the same constant tables and compares
 * it, as formatted text, with the rows openStock returns. The alarm tests compare openWarn rows
 * and warnCount against fixed lists. The fixture tables and the row counts in the _data functions
 * must change together.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "reports/TdmRDepot.h"

#include <QtTest>
#include <map>
#include <memory>

// The stock list and the stock alarm on both databases. Expected figures are worked out here from
// the fixture's own rows, not read back through the report's SQL.
namespace {
// Each entry becomes a tGoods row; up and down are written to depotup and depotdown.
struct Goods {
    const char* code;
    const char* name;
    const char* model;
    const char* type;
    double up;
    double down;
};
// One tDepot row holds the quantity and unit price of a goods in one depot. A goods may have rows
// in several depots, and the expected list sums them.
struct Stock {
    const char* depot;
    const char* code;
    double qty;
    double price;
};
// One bill with a single detail line. check is the audit flag written to the bill, and only sales
// lines with check 1 count as sold in the expected list.
struct Line {
    const char* bill;
    const char* kind;
    QDate date;
    const char* depot;
    int check;
    const char* code;
    double number;
    double price;
};

// G3 has no stock row, so it never appears in the stock list. The codes starting with W are the
// alarm cases.
const QList<Goods> kGoods {
    { "G1", "螺丝 O'Brien", "50% 细", "0001", 0, 0 },
    { "G2", "垫片", "M6", "000101", 0, 0 },
    { "G3", "螺母_A", "M8", "0002", 0, 10 },
    { "G4", "50%折扣品", "大", "0002", 0, 0 },
    { "W2", "上限货", "", "0003", 100, 0 },
    { "W3", "下限货", "", "0003", 0, 5 },
    { "W4", "负库存", "", "0003", 0, 0 },
};
// G2's two depots cancel to zero, which exercises the zero-quantity average. W4 is the only goods
// whose total is negative.
const QList<Stock> kStock {
    { "主仓", "G1", 10, 2 },
    { "分仓", "G1", 30, 4 },
    { "主仓", "G2", 5, 3 },
    { "分仓", "G2", -5, 1 },
    { "主仓", "G4", 1000, 1.5 },
    { "分仓", "W2", 1000, 1 },
    { "主仓", "W3", 5, 1 },
    { "主仓", "W4", -1, 1 },
};
// The 5 March receipt is entered first, so the earliest date wins over the lower line id.
const QList<Line> kLines {
    { "CG2", "采购入库", QDate(2024, 3, 5), "主仓", 1, "G1", 4, 12 },
    { "CG1", "采购入库", QDate(2024, 3, 1), "主仓", 1, "G1", 6, 10 },
    { "XS1", "销售出库", QDate(2024, 3, 6), "主仓", 1, "G1", 5, 10 },
    { "XS2", "销售出库", QDate(2024, 3, 7), "分仓", 0, "G1", 7, 10 },
    { "XS3", "销售出库", QDate(2023, 1, 7), "分仓", 1, "G1", 1, 9.99 },
    { "XT1", "销售退货", QDate(2024, 3, 8), "主仓", 1, "G1", 2, 10 },
    { "XS4", "销售出库", QDate(2024, 3, 8), "主仓", 1, "G4", 3, 0.1 },
};

// Case-insensitive substring match where an empty part matches everything. % and _ are ordinary
// characters here, which is what the literal-wildcard rows expect of the report.
bool contains(const QString& text, const QString& part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}
} // namespace

// Lets DepotFilter serve as a QTest data column.
Q_DECLARE_METATYPE(DepotFilter)

class TestRDepot : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // The stock list worked out from the fixture: "code depotnum avgprice depotmon stockprice
    // saleqty salemon" per goods, by code.
    static QStringList expectedStock(const DepotFilter& f)
    {
        QStringList out;
        for (const Goods& g : kGoods) {
            // Code, name and model are matched as substrings and the category as a prefix, so
            // typeCode 0001 also takes G2 in 000101.
            if (!contains(g.code, f.goodsCode) || !contains(g.name, f.goodsName) || !contains(g.model, f.model)
                || !QString(g.type).startsWith(f.typeCode))
                continue;
            double qty = 0, value = 0;
            bool any = false;
            // Only stock rows in depots whose name contains the depot filter count. A goods with
            // no such row is dropped rather than listed with zeros.
            for (const Stock& s : kStock)
                if (s.code == QString(g.code) && contains(s.depot, f.depot)) {
                    any = true;
                    qty += s.qty;
                    value += s.qty * s.price;
                }
            if (!any)
                continue;
            // The average cost is stock value over quantity, or 0 when the quantities cancel. G1
            // gives (10×2 + 30×4) / 40 = 3.50 and G2 gives 0.
            const double avg = qty == 0 ? 0 : value / qty;
            QString first;
            QDate firstDate;
            double saleQty = 0, saleMon = 0;
            for (const Line& l : kLines) {
                if (l.code != QString(g.code))
                    continue;
                // The first receipt price is that of the goods' earliest-dated purchase, whatever
                // the depot filter or audit state. CG1 on 1 March beats CG2, so G1 shows 10.00; a
                // goods with no purchase gets '-'.
                if (l.kind == QString("采购入库") && (!firstDate.isValid() || l.date < firstDate)) {
                    firstDate = l.date;
                    first = Money(l.price).toString(2);
                }
                // Sales count only audited issues in the filtered depots. For G1 overall, XS1
                // (5×10) and XS3 (1×9.99) give 6.00 and 59.99; the unaudited XS2 is left out.
                if (l.kind == QString("销售出库") && l.check == 1 && contains(l.depot, f.depot)) {
                    saleQty += l.number;
                    saleMon += l.number * l.price;
                }
            }
            // The stock value is printed as average times quantity. A goods whose quantities
            // cancel therefore shows 0.00 even though its rows hold value, as G2 does.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(g.code, Money(qty).toString(2), Money(avg).toString(2), Money(avg * qty).toString(2),
                           first.isEmpty() ? QStringLiteral("-") : first, Money(saleQty).toString(2),
                           Money(saleMon).toString(2));
        }
        return out;
    }
    QStringList stock(const DepotFilter& f) const
    {
        // Renders each report row in the same text layout as expectedStock so that whole lists
        // compare. A null stockprice prints '-'.
        QSqlQuery q = TdmRDepot(db()).openStock(f);
        QStringList out;
        auto m = [&q](const char* c) { return Money(q.value(QLatin1String(c))).toString(2); };
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(q.value("goodscode").toString(), m("depotnum"), m("avgprice"), m("depotmon"),
                           q.value("stockprice").isNull() ? QStringLiteral("-") : m("stockprice"), m("saleqty"),
                           m("salemon"));
        return out;
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole class; the tests only read this fixture.
        m_t = std::make_unique<TestDb>();
        for (const Goods& g : kGoods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, typecode, depotup, "
                               "depotdown, outprice) values (?, ?, ?, '个', ?, ?, ?, 20)"),
                { g.code, g.name, g.model, g.type, g.up, g.down });
        for (const Stock& s : kStock)
            ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, ?)"),
                { s.depot, s.code, s.qty, s.price });
        for (const Line& l : kLines) {
            // Receipts and sales returns add to stock and every other kind here subtracts; the
            // sign is stored on the bill.
            const int sign = QString(l.kind).contains(QStringLiteral("入库")) || l.kind == QString("销售退货") ? 1 : -1;
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, '客户', ?, ?, ?, ?)"),
                { l.bill, l.date, l.depot, l.kind, sign, l.check });
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", \"money\") "
                               "values (?, ?, ?, ?, ?)"),
                { l.bill, l.code, l.price, l.number, Money(l.number * l.price).toVariant() });
        }
    }
    void cleanupTestCase() { m_t.reset(); }

    void stockList_data()
    {
        QTest::addColumn<DepotFilter>("filter");
        QTest::addColumn<int>("rows");
        // Six goods have stock rows; G3 has none.
        QTest::newRow("everything") << DepotFilter {} << 6;
        // 主 matches only 主仓, which holds G1, G2, G4, W3 and W4.
        QTest::newRow("one depot: sales of that depot only") << DepotFilter { {}, {}, {}, {}, "主" } << 5;
        QTest::newRow("other depot") << DepotFilter { {}, {}, {}, {}, "分" } << 3;
        QTest::newRow("category and below") << DepotFilter { {}, {}, {}, "0001", {} } << 2;
        QTest::newRow("apostrophe in the name") << DepotFilter { {}, "O'Brien", {}, {}, {} } << 1;
        QTest::newRow("percent taken literally") << DepotFilter { {}, "50%", {}, {}, {} } << 1;
        QTest::newRow("percent in the model") << DepotFilter { {}, {}, "50%", {}, {} } << 1;
        // No code contains an underscore, so a report treating _ as a single-character wildcard
        // would return rows here.
        QTest::newRow("underscore taken literally") << DepotFilter { "_", {}, {}, {}, {} } << 0;
        // The match ignores case, so w finds W2, W3 and W4.
        QTest::newRow("code part") << DepotFilter { "w", {}, {}, {}, {} } << 3;
    }
    void stockList()
    {
        QFETCH(DepotFilter, filter);
        QFETCH(int, rows);
        const QStringList expected = expectedStock(filter);
        // The recomputation is checked first, so a fixture change that alters the count fails here
        // instead of shifting both sides alike.
        QCOMPARE(expected.size(), rows);
        QCOMPARE(stock(filter), expected);
    }

    // The figures the recomputation must agree on, spelt out once.
    void stockListFigures()
    {
        const QStringList all = stock(DepotFilter {});
        QVERIFY(all.contains(QStringLiteral("G1 40.00 3.50 140.00 10.00 6.00 59.99")));
        QVERIFY(all.contains(QStringLiteral("G2 0.00 0.00 0.00 - 0.00 0.00")));
    }

    // With true as the second argument, openStock returns no rows even though stock exists.
    void notRunYet() { QVERIFY(!TdmRDepot(db()).openStock(DepotFilter {}, true).next()); }

    void alarm_data()
    {
        QTest::addColumn<DepotFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        // W2 holds 1000 against an upper limit of 100, and W4 is below zero. Neither W3, sitting
        // exactly on its lower limit of 5, nor G3, with a lower limit of 10 and no stock row, is
        // listed.
        QTest::newRow("all depots") << DepotFilter {} << QStringList { "W2 1000", "W4 -1" };
        QTest::newRow("one depot") << DepotFilter { {}, {}, {}, {}, "主" } << QStringList { "W4 -1" };
        // Unlike the stock list, the alarm's code filter must match the whole code, so W alone
        // finds nothing.
        QTest::newRow("whole code only") << DepotFilter { "W", {}, {}, {}, {} } << QStringList {};
        QTest::newRow("code") << DepotFilter { "W2", {}, {}, {}, {} } << QStringList { "W2 1000" };
        QTest::newRow("apostrophe") << DepotFilter { "O'Brien", "O'Brien", {}, {}, {} } << QStringList {};
    }
    void alarm()
    {
        QFETCH(DepotFilter, filter);
        QFETCH(QStringList, rows);
        QSqlQuery q = TdmRDepot(db()).openWarn(filter);
        QStringList out;
        while (q.next())
            out << q.value("goodscode").toString() + u' ' + QString::number(q.value("tnum").toDouble());
        QCOMPARE(out, rows);
        // The count the alarm reports must equal the number of rows it lists.
        QCOMPARE(TdmRDepot(db()).warnCount(filter), rows.size());
    }
};

QTEST_MAIN(TestRDepot)
#include "tst_rdepot.moc"
