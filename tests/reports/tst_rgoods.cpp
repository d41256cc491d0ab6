/*
 * Checks three TdmRGoods reports (opening stock, the movement summary over a period, and the
 * running stock detail of one goods) plus its depot totals and its bill-kind action lookup. The
 * fixture is a set of bills, production materials and opening rows. movements() turns the audited
 * ones into signed stock moves, and that one list feeds both the tDepot rows written in
 * initTestCase and the figures expected by expectedMovement and expectedDetail. Each data-driven
 * test checks the expected row count first, then compares the report's rows, formatted as text,
 * with the recomputation.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "reports/TdmRGoods.h"

#include <QtTest>
#include <algorithm>
#include <memory>

// Opening stock, the goods movement summary and the stock detail of one goods on both databases.
// Expected figures are worked out here from the fixture's bills, not read through the reports' SQL.
namespace {
// Goods are written with a type code and no stock limits. G3 moves only before the tested periods.
struct Goods {
    const char* code;
    const char* name;
    const char* model;
    const char* type;
};
// One bill carrying a single detail line of one goods; check 1 marks it audited.
struct Line {
    const char* bill;
    const char* kind;
    QDate date;
    const char* depot;
    const char* cust; // a transfer's receiving depot
    int check;
    const char* code;
    double number;
    double price;
};
// Materials of a production bill (the bill's depot when none is given).
struct Material {
    const char* bill;
    const char* code;
    const char* depot;
    double number;
    double price;
};
// These are rows of tStart. G9 is not in kGoods, so the opening report has to keep goods that have
// no tGoods row.
struct Start {
    const char* code;
    const char* depot;
    double qty;
    double price;
};

// The default period is March 2024, which period() uses.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

const QList<Goods> kGoods {
    { "G1", "螺丝 O'Brien", "50% 细", "0001" },
    { "G2", "垫片", "M6", "000101" },
    { "G3", "闲置A品", "", "0002" },
    { "G4", "半成品_A", "", "0002" },
};
// CG1 lies before March and XS2 after it, so they feed only the opening and current stock. CG3 and
// SC2 are unaudited. XD1 is an order, whose sign of 0 keeps it out of stock.
const QList<Line> kLines {
    { "CG1", "采购入库", QDate(2024, 1, 10), "主仓", "甲", 1, "G1", 10, 2 },
    { "CG2", "采购入库", QDate(2024, 3, 2), "主仓", "甲", 1, "G1", 5, 2 },
    { "CG3", "采购入库", QDate(2024, 3, 3), "分仓", "甲", 0, "G1", 4, 2.5 },
    { "CT1", "采购退货", QDate(2024, 3, 4), "主仓", "甲", 1, "G1", 2, 2 },
    { "DB1", "仓库调拨", QDate(2024, 3, 5), "主仓", "分仓", 1, "G1", 3, 2 },
    { "PD1", "库存盘点", QDate(2024, 3, 6), "主仓", "", 1, "G1", 1, 2 },
    { "XS1", "销售出库", QDate(2024, 3, 7), "主仓", "乙", 1, "G1", 6, 5 },
    { "XT1", "销售退货", QDate(2024, 3, 8), "主仓", "乙", 1, "G1", 1, 5 },
    { "SC1", "生产加工", QDate(2024, 3, 9), "主仓", "", 1, "G4", 2, 10 },
    { "SC2", "生产加工", QDate(2024, 3, 10), "主仓", "", 0, "G4", 1, 10 },
    { "XS2", "销售出库", QDate(2024, 4, 5), "主仓", "乙", 1, "G1", 1, 5 },
    { "XS3", "销售出库", QDate(2024, 3, 12), "分仓", "乙", 1, "G2", 2, 3 },
    { "XD1", "销售订单", QDate(2024, 3, 12), "主仓", "乙", 1, "G1", 50, 5 },
    { "QR1", "其他入库", QDate(2023, 6, 1), "主仓", "甲", 1, "G3", 7, 1 },
};
// These are the materials consumed by SC1 and SC2. Only SC1 is audited, so only its two lines
// leave stock.
const QList<Material> kMaterials {
    { "SC1", "G1", "", 4, 2 },
    { "SC1", "G2", "分仓", 1, 1.5 },
    { "SC2", "G1", "", 9, 2 },
};
const QList<Start> kStart {
    { "G1", "主仓", 5, 2 },
    { "G2", "分仓", 3, 1 },
    { "G1", "分仓", 1, 2.5 },
    { "G9", "主仓", 1, 1 },
};

// Case-insensitive substring match where an empty part matches everything; % and _ get no special
// meaning.
bool contains(const QString& text, const QString& part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}
// Formats a figure with two decimals through Money, as the reports' columns are formatted.
QString n(double v)
{
    return Money(v).toString(2);
}

// Gives the stock direction of each bill kind. A kind not listed yields 0, like the order kind,
// and movements() then skips it; initTestCase checks these against tBillType.
int signOf(const QString& kind)
{
    static const QHash<QString, int> signs { { "采购入库", 1 }, { "采购退货", -1 }, { "仓库调拨", -1 },
        { "库存盘点", 1 }, { "销售出库", -1 }, { "销售退货", 1 }, { "生产加工", 1 }, { "销售订单", 0 },
        { "其他入库", 1 } };
    return signs.value(kind);
}
// Finds the line carrying the given bill code, or nullptr when none does.
const Line* lineOfBill(const QString& bill)
{
    for (const Line& l : kLines)
        if (l.bill == bill)
            return &l;
    return nullptr;
}

// One stock movement as audit posts it.
struct Move {
    QDate date;
    QString bill;
    QString kind;
    QString depot;
    QString code;
    int sign; // +1 into the depot, -1 out of it
    double number;
    double qty() const { return sign * number; }
};
QList<Move> movements()
{
    QList<Move> out;
    for (const Line& l : kLines) {
        // Unaudited bills and zero-sign kinds do not move stock.
        const int sign = signOf(l.kind);
        if (l.check != 1 || sign == 0)
            continue;
        out << Move { l.date, l.bill, l.kind, l.depot, l.code, sign, l.number };
        // A transfer issues from the bill's depot and receives the same quantity into the depot
        // held in cust, so DB1 yields −3 in 主仓 and +3 in 分仓.
        if (l.kind == QString("仓库调拨"))
            out << Move { l.date, l.bill, l.kind, l.cust, l.code, -sign, l.number };
    }
    // Each material of an audited production bill is an issue dated with the bill, taken from its
    // own depot or else the bill's. SC1 takes 4 G1 from 主仓 and 1 G2 from 分仓.
    for (const Material& m : kMaterials) {
        const Line* b = lineOfBill(m.bill);
        if (b->check == 1)
            out << Move { b->date, b->bill, b->kind, *m.depot ? QString(m.depot) : QString(b->depot), m.code, -1,
                m.number };
    }
    return out;
}
} // namespace

Q_DECLARE_METATYPE(GoodsReportFilter)

class TestRGoods : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // Builds a filter that holds only a date range, March by default.
    static GoodsReportFilter period(const QDate& from = kFrom, const QDate& to = kTo)
    {
        GoodsReportFilter f;
        f.from = from;
        f.to = to;
        return f;
    }

    // The movement summary worked out from the fixture: "code depotqty startqty endqty
    // stockbill stockback stockqty stockamt product productamt material materialamt salebill
    // saleback saleqty saleamt" per goods.
    static QStringList expectedMovement(const GoodsReportFilter& f)
    {
        QStringList out;
        const QList<Move> moves = movements();
        // Every goods passing the code and name filters gets a row, whether it moved or not.
        for (const Goods& g : kGoods) {
            if (!contains(g.code, f.goodsCode) || !contains(g.name, f.goodsName))
                continue;
            double depot = 0, start = 0, end = 0;
            // depotqty sums all of the goods' moves, including those after the period; startqty
            // sums those before from, and endqty those up to to. For G1 in March these come to 4,
            // 10 and 5.
            for (const Move& m : moves)
                if (m.code == g.code) {
                    depot += m.qty();
                    if (m.date < f.from)
                        start += m.qty();
                    if (m.date <= f.to)
                        end += m.qty();
                }
            QHash<QString, double> qty, amt;
            // Bill quantities and amounts are totalled per kind over the period whether audited or
            // not, so the unaudited CG3 adds 4 to G1's purchases.
            for (const Line& l : kLines)
                if (l.code == QString(g.code) && l.date >= f.from && l.date <= f.to) {
                    qty[l.kind] += l.number;
                    amt[l.kind] += l.number * l.price;
                }
            double material = 0, materialAmt = 0;
            // Materials count only for audited production bills dated within the period.
            for (const Material& m : kMaterials) {
                const Line* b = lineOfBill(m.bill);
                if (m.code == QString(g.code) && b->check == 1 && b->date >= f.from && b->date <= f.to) {
                    material += m.number;
                    materialAmt += m.number * m.price;
                }
            }
            // The purchase and sales nets subtract returns in both quantity and amount. G1's sales
            // give 6 − 1 = 5 and 30 − 5 = 25.
            out << QStringList { g.code, n(depot), n(start), n(end), n(qty["采购入库"]), n(qty["采购退货"]),
                n(qty["采购入库"] - qty["采购退货"]), n(amt["采购入库"] - amt["采购退货"]), n(qty["生产加工"]),
                n(amt["生产加工"]), n(material), n(materialAmt), n(qty["销售出库"]), n(qty["销售退货"]),
                n(qty["销售出库"] - qty["销售退货"]), n(amt["销售出库"] - amt["销售退货"]) }
                       .join(u' ');
        }
        return out;
    }
    QStringList movement(const GoodsReportFilter& f) const
    {
        QSqlQuery q = TdmRGoods(db()).openMovement(f);
        QStringList out;
        // This field order must match the column order expectedMovement builds.
        const QStringList fields { "depotqty", "startqty", "endqty", "stockbillqty", "stockbackqty", "stockqty",
            "stockamt", "productqty", "productamt", "materialqty", "materialamt", "salebillqty", "salebackqty",
            "saleqty", "saleamt" };
        while (q.next()) {
            QStringList row { q.value("goodscode").toString() };
            for (const QString& field : fields)
                row << Money(q.value(field)).toString(2);
            out << row.join(u' ');
        }
        return out;
    }

    // The detail of one goods worked out from the fixture: "date bill kind depot in out balance",
    // ordered by date and bill, receipts before issues within a bill; the balance is the stock
    // in the matching depots after the row's bill.
    static QStringList expectedDetail(const QString& code, const GoodsReportFilter& f)
    {
        QList<Move> moves;
        // Moves outside the depot filter or after to are dropped. Those before from are kept so
        // they carry into the balance.
        for (const Move& m : movements())
            if (m.code == code && contains(m.depot, f.depot) && m.date <= f.to)
                moves << m;
        auto in = [](const Move& m) { return m.sign == 1 ? m.number : 0.0; };
        // The sort goes by date, then bill code, then receipts before issues, then depot; the
        // stable sort keeps fixture order on full ties. This puts DB1's receipt into 分仓 ahead of
        // its issue from 主仓.
        std::stable_sort(moves.begin(), moves.end(), [&in](const Move& a, const Move& b) {
            if (a.date != b.date)
                return a.date < b.date;
            if (a.bill != b.bill)
                return a.bill < b.bill;
            if (in(a) != in(b))
                return in(a) > in(b);
            return a.depot < b.depot;
        });
        QStringList out;
        for (const Move& m : std::as_const(moves)) {
            // Rows before from and rows of other kinds are not shown, but they still count in the
            // balance of every row that is shown.
            if (m.date < f.from || !contains(m.kind, f.billType))
                continue;
            double balance = 0;
            // The balance covers every move up to the end of the row's bill, so all rows of one
            // bill show the same figure. Both DB1 rows show 13, because its −3 and +3 cancel.
            for (const Move& o : std::as_const(moves))
                if (o.date < m.date || (o.date == m.date && o.bill <= m.bill))
                    balance += o.qty();
            out << QStringList { m.date.toString(Qt::ISODate), m.bill, m.kind, m.depot, n(in(m)),
                n(m.sign == -1 ? m.number : 0.0), n(balance) }
                       .join(u' ');
        }
        return out;
    }
    QStringList detail(const QString& code, const GoodsReportFilter& f) const
    {
        QSqlQuery q = TdmRGoods(db()).openDetail(code, f);
        QStringList out;
        while (q.next())
            out << QStringList { DateValue(q.value("adddate")).toString(Qt::ISODate), q.value("billcode").toString(),
                q.value("billtype").toString(), q.value("depotname").toString(), Money(q.value("inqty")).toString(2),
                Money(q.value("outqty")).toString(2), Money(q.value("balance")).toString(2) }
                       .join(u' ');
        return out;
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole class and is filled once here.
        m_t = std::make_unique<TestDb>();
        for (const Goods& g : kGoods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodstype, typecode) "
                               "values (?, ?, ?, '个', '类', ?)"),
                { g.code, g.name, g.model, g.type });
        for (const Line& l : kLines) {
            // The fixture's signs are those the bill kinds carry.
            QCOMPARE(ScalarSql(db(), QStringLiteral("select \"sign\" from tBillType where \"name\" = ?"), { l.kind })
                         .toInt(),
                signOf(l.kind));
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, ?, ?, ?, ?, ?)"),
                { l.bill, l.date, l.cust, l.depot, l.kind, signOf(l.kind), l.check });
            // inprice is written equal to the line price.
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", \"money\", inprice) "
                               "values (?, ?, ?, ?, ?, ?)"),
                { l.bill, l.code, l.price, l.number, Money(l.number * l.price).toVariant(), l.price });
        }
        // Every material row names G4 as its product, and an empty depot is written as it stands.
        for (const Material& m : kMaterials)
            ExecSql(db(),
                QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, depotname, price, "
                               "\"number\", inprice) values (?, 'G4', ?, ?, ?, ?, ?)"),
                { m.bill, m.code, m.depot, m.price, m.number, m.price });
        for (const Start& s : kStart)
            ExecSql(db(), QStringLiteral("insert into tStart (goodscode, depotname, qty, price) values (?, ?, ?, ?)"),
                { s.code, s.depot, s.qty, s.price });
        // The stock as the audits of those bills left it.
        QMap<QPair<QString, QString>, double> stock;
        // tDepot receives the per-depot sum of the moves, all at a price of 2. G1 ends with
        // 10+5−2−3+1−6+1−1−4 = 1 in 主仓 and 3 in 分仓.
        for (const Move& m : movements())
            stock[{ m.depot, m.code }] += m.qty();
        for (auto it = stock.cbegin(); it != stock.cend(); ++it)
            ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, 2)"),
                { it.key().first, it.key().second, it.value() });
    }
    void cleanupTestCase() { m_t.reset(); }

    void openingStock_data()
    {
        QTest::addColumn<GoodsReportFilter>("filter");
        QTest::addColumn<QStringList>("rows");
        // startmon is each tStart row's quantity times its price: 5×2, 3×1, 1×2.5 and 1×1.
        const QStringList all { "G1 主仓 10.00", "G2 分仓 3.00", "G1 分仓 2.50", "G9 主仓 1.00" };
        QTest::newRow("all, in import order, unknown goods kept") << GoodsReportFilter {} << all;
        GoodsReportFilter f;
        // Unlike the stock list, typeCode here matches the category exactly, so G2 in 000101 is
        // left out.
        f.typeCode = "0001";
        QTest::newRow("the category itself, not below it") << f << QStringList { "G1 主仓 10.00", "G1 分仓 2.50" };
        f = {};
        f.depot = "分仓";
        QTest::newRow("depot whole") << f << QStringList { "G2 分仓 3.00", "G1 分仓 2.50" };
        // Here the depot filter must name the depot in full.
        f.depot = "分";
        QTest::newRow("depot part matches nothing") << f << QStringList {};
        f = {};
        // 1 is part of G1's code only.
        f.goodsCode = "1";
        QTest::newRow("code part") << f << QStringList { "G1 主仓 10.00", "G1 分仓 2.50" };
        f = {};
        f.goodsName = "O'Brien";
        QTest::newRow("apostrophe") << f << QStringList { "G1 主仓 10.00", "G1 分仓 2.50" };
        f = {};
        f.model = "50%";
        QTest::newRow("percent literally") << f << QStringList { "G1 主仓 10.00", "G1 分仓 2.50" };
        // 5% is not a substring of 50% 细, so only a report treating % as a wildcard would match
        // here.
        f.model = "5%";
        QTest::newRow("percent is no wildcard") << f << QStringList {};
    }
    void openingStock()
    {
        QFETCH(GoodsReportFilter, filter);
        QFETCH(QStringList, rows);
        QSqlQuery q = TdmRGoods(db()).openStart(filter);
        QStringList out;
        while (q.next())
            out << QStringList { q.value("goodscode").toString(), q.value("depotname").toString(),
                Money(q.value("startmon")).toString(2) }
                       .join(u' ');
        QCOMPARE(out, rows);
        // With true as the second argument, openStart returns no rows.
        QVERIFY(!TdmRGoods(db()).openStart(filter, true).next());
    }

    void movementSummary_data()
    {
        QTest::addColumn<GoodsReportFilter>("filter");
        QTest::addColumn<int>("rows");
        // All four goods have a row in every period, moved or not.
        QTest::newRow("March") << period() << 4;
        QTest::newRow("from the first bill on") << period(QDate(2024, 1, 1), QDate(2024, 12, 31)) << 4;
        // In 2023 only G3's receipt moves stock. The other goods show zeros there, yet depotqty
        // still carries their current stock.
        QTest::newRow("a quiet period: zeros and the stock") << period(QDate(2023, 1, 1), QDate(2023, 12, 31)) << 4;
        GoodsReportFilter f = period();
        f.goodsName = "O'Brien";
        QTest::newRow("apostrophe") << f << 1;
        // Only G4's name holds _A. G3's 闲置A品 would also match if _ were a wildcard.
        f.goodsName = "_A";
        QTest::newRow("underscore literally") << f << 1;
        f.goodsName = {};
        // Lower-case g matches every code.
        f.goodsCode = "g";
        QTest::newRow("code part, any case") << f << 4;
    }
    void movementSummary()
    {
        QFETCH(GoodsReportFilter, filter);
        QFETCH(int, rows);
        const QStringList expected = expectedMovement(filter);
        QCOMPARE(expected.size(), rows);
        QCOMPARE(movement(filter), expected);
    }

    // The figures the recomputation must agree on, spelt out once for March.
    void movementFigures()
    {
        const QStringList rows = movement(period());
        // G1: 10 before March; in March +5 −2 (−3 +3 transfer) +1 −6 +1 −4 material leaves 5; one
        // more sold in April leaves 4 now. The unaudited receipt counts as bought, not as stock. G3
        // moved only in 2023: its stock carries through the quiet month.
        QCOMPARE(rows.value(0),
            QStringLiteral("G1 4.00 10.00 5.00 9.00 2.00 7.00 16.00 0.00 0.00 4.00 8.00 6.00 1.00 5.00 25.00"));
        QCOMPARE(rows.value(2),
            QStringLiteral("G3 7.00 7.00 7.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"));
        // G4's product quantity counts the unaudited SC2 too, 2 + 1 = 3 at 10 each, while its
        // stock holds only SC1's 2.
        QCOMPARE(rows.value(3),
            QStringLiteral("G4 2.00 0.00 2.00 0.00 0.00 0.00 0.00 3.00 30.00 0.00 0.00 0.00 0.00 0.00 0.00"));
    }

    void goodsDetail_data()
    {
        QTest::addColumn<GoodsReportFilter>("filter");
        QTest::addColumn<int>("rows");
        // Eight G1 moves fall in March, counting DB1's transfer as two rows.
        QTest::newRow("March, all depots") << period() << 8;
        GoodsReportFilter f = period();
        f.depot = "分";
        // Only DB1's receipt into 分仓 remains, and its balance counts 分仓 moves alone, giving 3.
        QTest::newRow("one depot: its own balance") << f << 1;
        f = period();
        f.billType = "库存盘点";
        // PD1 alone is listed, but its balance of 14 includes the moves of every other kind.
        QTest::newRow("one kind, balance of all kinds") << f << 1;
        f.billType = "生产";
        // 生产 is part of 生产加工, which picks SC1's material issue.
        QTest::newRow("kind part") << f << 1;
        // The year adds CG1 in January and XS2 in April.
        QTest::newRow("the year") << period(QDate(2024, 1, 1), QDate(2024, 12, 31)) << 10;
        f = period();
        f.depot = "O'Brien";
        // No depot name contains the text, and the apostrophe must not break the query.
        QTest::newRow("apostrophe in the depot box") << f << 0;
    }
    void goodsDetail()
    {
        QFETCH(GoodsReportFilter, filter);
        QFETCH(int, rows);
        const QStringList expected = expectedDetail("G1", filter);
        QCOMPARE(expected.size(), rows);
        QCOMPARE(detail("G1", filter), expected);
    }

    // The running balance spelt out: 10 brought forward, then each bill of March in turn; a
    // transfer moves stock between depots and leaves the balance over both; the count's quantity
    // shows as received.
    void goodsDetailBalance()
    {
        QCOMPARE(detail("G1", period()),
            (QStringList { "2024-03-02 CG2 采购入库 主仓 5.00 0.00 15.00",
                "2024-03-04 CT1 采购退货 主仓 0.00 2.00 13.00", "2024-03-05 DB1 仓库调拨 分仓 3.00 0.00 13.00",
                "2024-03-05 DB1 仓库调拨 主仓 0.00 3.00 13.00", "2024-03-06 PD1 库存盘点 主仓 1.00 0.00 14.00",
                "2024-03-07 XS1 销售出库 主仓 0.00 6.00 8.00", "2024-03-08 XT1 销售退货 主仓 1.00 0.00 9.00",
                "2024-03-09 SC1 生产加工 主仓 0.00 4.00 5.00" }));
    }

    void goodsDepots()
    {
        // depotamt is tDepot's quantity times its price of 2: G1 has 1 in 主仓 and 3 in 分仓.
        QSqlQuery q = TdmRGoods(db()).openDetailDepots("G1");
        QStringList out;
        while (q.next())
            out << q.value("depotname").toString() + u' ' + Money(q.value("depotamt")).toString(2);
        QCOMPARE(out, (QStringList { "主仓 2.00", "分仓 6.00" }));
    }

    void actionOfKind()
    {
        // Maps a bill kind to an action name; an unknown kind gives an empty string.
        QCOMPARE(TdmRGoods(db()).actionNameOf("库存盘点"), QStringLiteral("Pandian"));
        QVERIFY(TdmRGoods(db()).actionNameOf("没有").isEmpty());
    }
};

QTEST_MAIN(TestRGoods)
#include "tst_rgoods.moc"
