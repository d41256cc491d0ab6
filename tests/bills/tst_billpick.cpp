/*
 * Tests three bill data modules against a fresh test database: the goods picker (TdmSelectGoods),
 * order import (TdmChooseBill) and the bill browser (TdmBillBrowse). init() builds a new TestDb
 * before every test function and every data row, then seeds four goods in a two-level category
 * tree and three stock rows, one of them negative; cleanup() drops the database. addGoods and
 * addStock write rows straight into the tables. save() creates bills through TdmBill::SaveBill, so
 * they get real bill numbers and computed line amounts. column() flattens one field of a query
 * into a list, so each comparison checks both membership and order.
 */
#include "TestDb.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillBrowse.h"
#include "bills/TdmBillType.h"
#include "bills/TdmChooseBill.h"
#include "bills/TdmInOut.h"
#include "bills/TdmSelectGoods.h"

#include <QSqlRecord>
#include <QtTest>
#include <memory>

// The data of the goods picker, order import and the bill browsers.

namespace {
// Two depot names; A001 has stock in both, so per-depot stock can be told apart from stock summed
// over all depots.
const QString kDepot = QStringLiteral("总仓");
const QString kOther = QStringLiteral("分仓");

// Looks up a bill kind by its display name and aborts the whole run with qFatal when it is
// missing, since nothing after it can work without the kind.
BillKind kindOf(const Database& db, const QString& name)
{
    const std::optional<BillKind> k = TdmBillType(db).KindByName(name);
    if (!k)
        qFatal("no kind");
    return *k;
}

// Takes the query by value and steps it to the end, returning the field's values in row order; a
// query with no rows gives an empty list.
QStringList column(QSqlQuery q, const QString& field)
{
    QStringList out;
    while (q.next())
        out << q.value(field).toString();
    return out;
}
} // namespace

// Registering Filter as a metatype is what lets it be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TdmSelectGoods::Filter)

class TestBillPick : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Valid only between init() and cleanup(), which create and destroy the database.
    const Database& db() const { return m_t->db(); }

    // The small and big unit names are fixed for every goods; conversion defaults to 0, which
    // splitUnits treats as having no big unit.
    void addGoods(const QString& code, const QString& name, const QString& unit, const QString& py,
        const QString& typecode, const QString& category, double inprice, double outprice, double conversion = 0)
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, py, typecode, goodscategory, units, "
                           "bigunits, conversion, inprice, outprice) values (?, ?, ?, ?, ?, ?, '个', '箱', ?, ?, ?)"),
            { code, name, unit, py, typecode, category, conversion, inprice, outprice });
    }
    // Writes one tDepot row of quantity and cost price for a goods in one depot; a goods may have
    // rows in several depots or in none.
    void addStock(const QString& depot, const QString& code, double qty, double price)
    {
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, ?)"),
            { depot, code, qty, price });
    }
    // Saves a bill through the bill data module; returns its number.
    QString save(const QString& kindName, const QDate& day, const QString& partner, const QString& depot,
        const QList<std::pair<QString, double>>& lines, const QString& relation = QString(), double price = 3)
    {
        // Numbers are generated per kind and day, so each saved bill gets its own code from
        // NewBillNumber.
        const BillKind kind = kindOf(db(), kindName);
        TdmBill bills(db());
        Bill b;
        b.header.billcode = bills.NewBillNumber(kind, day);
        b.header.adddate = day;
        b.header.custname = partner;
        b.header.depotname = depot;
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.header.billtype = kind.name;
        b.header.relationbill = relation;
        // Every line uses the same price (3 by default) and discount 1, and RecalcLine derives the
        // amounts; for example 10 units at 3 give the money 30 that browse() checks.
        for (const auto& [code, qty] : lines) {
            BillLine l;
            l.billcode = b.header.billcode;
            l.goodscode = code;
            l.price = Money(price);
            l.number = qty;
            l.discount = 1;
            TdmBill::RecalcLine(l);
            b.lines << l;
        }
        const TdmBill::SaveResult r = bills.SaveBill(b, kind, true, {});
        // A failed save aborts the run, because each test builds its expectations on the bill
        // existing.
        if (!r.saved())
            qFatal("not saved");
        return b.header.billcode;
    }

private slots:
    // Seed goods: A001 and A002 in categories 0101 and 0102, B001 in 02 and C001 in 0201. Only
    // A001 has a conversion (12), which pickLine and orderImport rely on.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        addGoods(QStringLiteral("A001"), QStringLiteral("螺丝钉"), QStringLiteral("M3x10"), QStringLiteral("lsd"),
            QStringLiteral("0101"), QStringLiteral("原材料"), 1.5, 2.5, 12);
        addGoods(QStringLiteral("A002"), QStringLiteral("螺母"), QStringLiteral("M3"), QStringLiteral("lm"),
            QStringLiteral("0102"), QStringLiteral("原材料"), 0.5, 0.8);
        addGoods(QStringLiteral("B001"), QStringLiteral("机箱"), QStringLiteral("ATX"), QStringLiteral("jx"),
            QStringLiteral("02"), QStringLiteral("成品"), 100, 150);
        addGoods(QStringLiteral("C001"), QStringLiteral("主板"), QStringLiteral("B760"), QStringLiteral("zb"),
            QStringLiteral("0201"), QStringLiteral("半成品"), 500, 700);
        // Stock: A001 has 40 at 1.25 in the main depot and 10 at 2 in the other one, B001 has -2
        // at 90, and A002 and C001 have no stock rows at all.
        addStock(kDepot, QStringLiteral("A001"), 40, 1.25);
        addStock(kOther, QStringLiteral("A001"), 10, 2);
        addStock(kDepot, QStringLiteral("B001"), -2, 90);
    }
    void cleanup() { m_t.reset(); }

    // ---- goods picker ----

    void pickerFilters_data()
    {
        QTest::addColumn<TdmSelectGoods::Filter>("filter");
        QTest::addColumn<QStringList>("codes");
        using F = TdmSelectGoods::Filter;
        // Builds a filter on the main depot, then lets each row's lambda set the one or two fields
        // it tests.
        auto f = [](auto set) {
            F x;
            x.depot = kDepot;
            set(x);
            return x;
        };
        // The expected lists are in goods-code order, so every row also checks the ordering of the
        // result.
        QTest::newRow("all") << f([](F&) {}) << QStringList { "A001", "A002", "B001", "C001" };
        // A category code selects itself and everything below it: "01" takes 0101 and 0102, and
        // "02" takes 02 and 0201.
        QTest::newRow("category and below") << f([](F& x) { x.typeCode = "01"; }) << QStringList { "A001", "A002" };
        QTest::newRow("category 02") << f([](F& x) { x.typeCode = "02"; }) << QStringList { "B001", "C001" };
        QTest::newRow("leaf category") << f([](F& x) { x.typeCode = "0102"; }) << QStringList { "A002" };
        // Code, model and pinyin searches ignore case and match a part of the field: "a00" matches
        // A001 and A002.
        QTest::newRow("code") << f([](F& x) { x.goodsCode = "a00"; }) << QStringList { "A001", "A002" };
        QTest::newRow("name") << f([](F& x) { x.goodsName = "螺"; }) << QStringList { "A001", "A002" };
        QTest::newRow("model, case ignored") << f([](F& x) { x.goodsUnit = "atx"; }) << QStringList { "B001" };
        QTest::newRow("pinyin") << f([](F& x) { x.pinyin = "LS"; }) << QStringList { "A001" };
        // Two search boxes narrow the result together: the name matches A001 and A002, the model
        // "x10" only A001's M3x10.
        QTest::newRow("two boxes combine") << f([](F& x) {
            x.goodsName = "螺";
            x.goodsUnit = "x10";
        }) << QStringList { "A001" };
        // The code matches only B001 and the pinyin only A001, so the combined result is empty.
        QTest::newRow("two boxes, nothing") << f([](F& x) {
            x.goodsCode = "B";
            x.pinyin = "lsd";
        }) << QStringList {};
        // showCategory is a list of quoted goods categories joined by commas; only goods whose
        // category is in the list are shown.
        QTest::newRow("kinds of the bill kind")
            << f([](F& x) { x.showCategory = "'原材料','成品'"; }) << QStringList { "A001", "A002", "B001" };
        QTest::newRow("one kind") << f([](F& x) { x.showCategory = "'半成品'"; }) << QStringList { "C001" };
        // A search text holding a quote and SQL must match literally; here it matches nothing,
        // rather than every row.
        QTest::newRow("quote in a search text is a text")
            << f([](F& x) { x.goodsName = "' or 1=1 --"; }) << QStringList {};
        // The category list keeps B001 and C001, and the category code 0201 narrows that to C001.
        QTest::newRow("kind list and category") << f([](F& x) {
            x.showCategory = "'成品','半成品'";
            x.typeCode = "0201";
        }) << QStringList { "C001" };
    }
    void pickerFilters()
    {
        QFETCH(TdmSelectGoods::Filter, filter);
        QFETCH(QStringList, codes);
        QCOMPARE(column(TdmSelectGoods(db()).OpenList(filter), "goodscode"), codes);
    }

    // What the operator types is looked for as typed: "%", "_" and "\\" are no wildcards.
    void pickerSearchTakesTextAsTyped()
    {
        // Three goods whose names and models contain the SQL LIKE wildcard characters and a
        // backslash.
        addGoods("D001", "折扣50%", "A_1", "d50", "03", "成品", 1, 2);
        addGoods("D002", "折扣500", "AB1", "d500", "03", "成品", 1, 2);
        addGoods("D003", "路径\\盘", "A\\1", "lj", "03", "成品", 1, 2);
        const TdmSelectGoods dm(db());
        // Each tuple holds a name search, a model search and the codes expected. "%" and "_" alone
        // match only the goods that really contain them, not every row. "折扣5" is a plain part of
        // two names, so it matches both D001 and D002.
        for (const auto& [name, unit, codes] : { std::tuple { "50%", "", QStringList { "D001" } },
                 std::tuple { "%", "", QStringList { "D001" } }, std::tuple { "", "A_1", QStringList { "D001" } },
                 std::tuple { "", "_", QStringList { "D001" } }, std::tuple { "\\", "", QStringList { "D003" } },
                 std::tuple { "折扣5", "", QStringList { "D001", "D002" } } }) {
            TdmSelectGoods::Filter f;
            // Category 03 keeps the other seed goods out of the results. No depot is set here.
            f.typeCode = QStringLiteral("03");
            f.goodsName = QString::fromUtf8(name);
            f.goodsUnit = QString::fromUtf8(unit);
            QCOMPARE(column(dm.OpenList(f), "goodscode"), codes);
            // The footer count must agree with the list for the same filter, wildcard characters
            // included.
            QCOMPARE(dm.ListTotals(f).count, qint64(codes.size()));
        }
    }

    // The footer's count and sums come from one query over the same filter as the list.
    void pickerTotals()
    {
        const TdmSelectGoods dm(db());
        TdmSelectGoods::Filter f;
        f.depot = kDepot;
        TdmSelectGoods::Totals t = dm.ListTotals(f);
        // All four goods are counted, including those without stock. The sums are plain column
        // totals over the listed rows: stock 40 + (-2) = 38, cost 1.25 + 90 = 91.25, purchase
        // prices 1.5 + 0.5 + 100 + 500 = 602, and sale prices 2.5 + 0.8 + 150 + 700 = 853.3.
        QCOMPARE(t.count, qint64(4));
        QCOMPARE(t.sums.value("depotnum"), 38.0);
        QCOMPARE(t.sums.value("avgprice"), 91.25);
        QCOMPARE(t.sums.value("inprice"), 602.0);
        QCOMPARE(t.sums.value("outprice"), 853.3);
        // Category 01 leaves A001 and A002, and only A001 has stock (40).
        f.typeCode = QStringLiteral("01");
        t = dm.ListTotals(f);
        QCOMPARE(t.count, qint64(2));
        QCOMPARE(t.sums.value("depotnum"), 40.0);
        // When nothing matches, the count is 0 and the sums come back as 0.
        f.goodsName = QStringLiteral("nothing");
        t = dm.ListTotals(f);
        QCOMPARE(t.count, qint64(0));
        QCOMPARE(t.sums.value("depotnum"), 0.0);
    }

    void pickerStockAndCost_data()
    {
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("cost");
        // Stock and cost are taken from the row of the filtered depot. A goods without such a row
        // still appears, with 0 stock and 0 cost.
        QTest::newRow("stock row") << kDepot << "A001" << 40.0 << 1.25;
        QTest::newRow("other depot") << kOther << "A001" << 10.0 << 2.0;
        QTest::newRow("negative stock") << kDepot << "B001" << -2.0 << 90.0;
        QTest::newRow("no stock row") << kDepot << "A002" << 0.0 << 0.0;
        QTest::newRow("no row in that depot") << kOther << "B001" << 0.0 << 0.0;
        // Without a depot (report callers) each goods is listed once, with the stock of all depots.
        QTest::newRow("every depot") << QString() << "A001" << 50.0 << 1.4;
    }
    void pickerStockAndCost()
    {
        QFETCH(QString, depot);
        QFETCH(QString, code);
        QFETCH(double, qty);
        QFETCH(double, cost);
        TdmSelectGoods::Filter f;
        f.depot = depot;
        QSqlQuery q = TdmSelectGoods(db()).OpenList(f);
        // Counting all rows as well as the matches checks that the stock lookup neither drops
        // goods nor repeats one: there must be exactly 4 rows and one row for the code.
        int rows = 0, found = 0;
        while (q.next()) {
            ++rows;
            if (q.value("goodscode").toString() != code)
                continue;
            ++found;
            QCOMPARE(q.value("depotnum").toDouble(), qty);
            QCOMPARE(Money(q.value("avgprice")), Money(cost));
        }
        QCOMPARE(found, 1);
        QCOMPARE(rows, 4);
    }

    void pickLine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QString>("remembered"); // price in tMemoryPrice for the partner, or empty
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("inprice");
        // The row: inprice 1.5, outprice 2.5, average cost 1.25, stock 40.
        QTest::newRow("purchase: inprice, cost = price") << "采购入库" << false << ""
                                                         << "1.5"
                                                         << "1.5";
        QTest::newRow("sale: outprice, cost = average") << "销售出库" << false << ""
                                                        << "2.5"
                                                        << "1.25";
        // A price remembered for the partner replaces the default only when the memory option is
        // on. For a sale it sets the price, while the cost stays the average.
        QTest::newRow("remembered, option on") << "采购入库" << true << "1.8"
                                               << "1.8"
                                               << "1.8";
        QTest::newRow("remembered, option off") << "采购入库" << false << "1.8"
                                                << "1.5"
                                                << "1.5";
        QTest::newRow("option on, nothing remembered") << "销售出库" << true << ""
                                                       << "2.5"
                                                       << "1.25";
        QTest::newRow("sale with remembered") << "销售出库" << true << "3"
                                              << "3"
                                              << "1.25";
    }
    void pickLine()
    {
        QFETCH(QString, kind);
        QFETCH(bool, memory);
        QFETCH(QString, remembered);
        QFETCH(QString, price);
        QFETCH(QString, inprice);
        const BillKind k = kindOf(db(), kind);
        const QString partner = QStringLiteral("华强公司");
        // Rows with a remembered price also store a different price (9) for another partner, which
        // must never be picked.
        if (!remembered.isEmpty()) {
            TdmBill(db()).RememberPrice(k.name, partner, QStringLiteral("A001"), Money(remembered));
            // Another partner's price plays no part.
            TdmBill(db()).RememberPrice(k.name, QStringLiteral("别家"), QStringLiteral("A001"), Money(9));
        }
        TdmSelectGoods::Filter f;
        f.depot = kDepot;
        f.goodsCode = QStringLiteral("A001");
        // The picker row is filled from the list query the way a caller would, then handed to
        // PickLine.
        QSqlQuery q = TdmSelectGoods(db()).OpenList(f);
        QVERIFY(q.next());
        TdmSelectGoods::Row row;
        row.goodscode = q.value("goodscode").toString();
        row.goodsname = q.value("goodsname").toString();
        row.conversion = q.value("conversion").toDouble();
        row.inprice = Money(q.value("inprice"));
        row.outprice = Money(q.value("outprice"));
        row.avgprice = Money(q.value("avgprice"));
        row.depotnum = q.value("depotnum").toDouble();
        const BillLine l = TdmSelectGoods(db()).PickLine(row, k, partner, memory, QStringLiteral("CG202403050001"));
        QCOMPARE(l.goodscode, QStringLiteral("A001"));
        QCOMPARE(l.goodsname, QStringLiteral("螺丝钉"));
        QCOMPARE(l.billcode, QStringLiteral("CG202403050001"));
        QCOMPARE(l.price, Money(price));
        QCOMPARE(l.inprice, Money(inprice));
        // A picked line starts with one small unit, no big units, number 0, discount 1 and empty
        // money. It carries the depot stock (40) and the conversion (12) from the row.
        QCOMPARE(l.smallnumber, 1.0);
        QCOMPARE(l.bignumber, 0.0);
        QCOMPARE(l.number, 0.0);
        QCOMPARE(l.discount, 1.0);
        QCOMPARE(l.money, Money());
        QCOMPARE(l.depotnum, 40.0);
        QCOMPARE(l.conversion, 12.0);
    }

    void categoryNames()
    {
        // The quote marks and surrounding spaces are stripped and the names keep their order; an
        // empty string gives an empty list.
        QCOMPARE(TdmSelectGoods::CategoryNames(QStringLiteral("'原材料','半成品','成品'")),
            (QStringList { "原材料", "半成品", "成品" }));
        QCOMPARE(TdmSelectGoods::CategoryNames(QStringLiteral(" '成品' ")), QStringList { "成品" });
        QCOMPARE(TdmSelectGoods::CategoryNames(QString()), QStringList {});
    }

    // ---- order import ----

    void orderImport()
    {
        // Three days back, so the orders and receipts fall inside the -30-day-to-today window, and
        // o3 (one day later) still does.
        const QDate day = QDate::currentDate().addDays(-3);
        // Order 1: A001 30 (20 delivered), B001 5 (all delivered); order 2 fully delivered;
        // order 3 untouched, another depot.
        const QString o1 = save("采购订单", day, "华强公司", kDepot, { { "A001", 30 }, { "B001", 5 } });
        const QString o2 = save("采购订单", day, "华强公司", kDepot, { { "A002", 4 } });
        const QString o3 = save("采购订单", day.addDays(1), "远方商行", kOther, { { "C001", 2 } });
        // The receipts are linked to their orders through the relation field. o1's A001 gets 12 +
        // 6 + 2 = 20 of 30, and its B001 gets all 5; o2 is received in full.
        save("采购入库", day, "华强公司", kDepot, { { "A001", 12 }, { "B001", 5 } }, o1);
        save("采购入库", day, "华强公司", kDepot, { { "A001", 6 } }, o1);
        save("采购入库", day, "华强公司", kDepot, { { "A001", 2 } }, o1);
        save("采购入库", day, "华强公司", kDepot, { { "A002", 4 } }, o2);
        // An audited receipt gives A001 stock in the depot (bill-derived: 12 + 6 + 2 audited below).
        TdmChooseBill c(db());
        TdmChooseBill::Filter f;
        f.from = day.addDays(-30);
        f.to = QDate::currentDate();
        f.kindName = QStringLiteral("采购订单");
        // Only orders with something still open are listed, so o2 drops out.
        QCOMPARE(column(c.OpenOrders(f), "billcode"), (QStringList { o1, o3 }));
        {
            QSqlQuery q = c.OpenOrders(f);
            QVERIFY(q.next());
            // o1's open quantity is 30 - 20 = 10 of A001; B001 adds nothing because it was
            // delivered in full.
            QCOMPARE(q.value("wnum").toDouble(), 10.0);
            QCOMPARE(q.value("custname").toString(), QStringLiteral("华强公司"));
        }
        // Filters: depot, partner text, person in charge, dates, kind.
        TdmChooseBill::Filter g = f;
        // The depot, partner text, person and date filters each cut the list. Every bill was saved
        // by 张三, so 李四 matches none. A "to" date of `day` drops o3, which is dated a day later.
        g.depot = kOther;
        QCOMPARE(column(c.OpenOrders(g), "billcode"), QStringList { o3 });
        g = f;
        g.partner = QStringLiteral("远方");
        QCOMPARE(column(c.OpenOrders(g), "billcode"), QStringList { o3 });
        g = f;
        g.user = QStringLiteral("李四");
        QCOMPARE(column(c.OpenOrders(g), "billcode"), QStringList {});
        g = f;
        g.to = day;
        QCOMPARE(column(c.OpenOrders(g), "billcode"), QStringList { o1 });
        g = f;
        g.kindName = QStringLiteral("销售订单");
        QCOMPARE(column(c.OpenOrders(g), "billcode"), QStringList {});

        // Only the open line, with what is left.
        QSqlQuery lines = c.OpenOrderLines(o1);
        QVERIFY(lines.next());
        QCOMPARE(lines.value("goodscode").toString(), QStringLiteral("A001"));
        QCOMPARE(lines.value("wnum").toDouble(), 10.0);
        QVERIFY(!lines.next());

        // The open quantities above were checked before any receipt was audited, so they come from
        // the linked receipts alone. The audits are needed for the stock figure checked in the
        // import below.
        for (const QString& code :
            column(OpenSql(db(), "select billcode from tBill where billtype = '采购入库'"), "billcode"))
            QVERIFY(TdmInOut(db()).Audit(code).done);
        // The import copies o1's depot, partner and person, and makes one line per open goods
        // under the new bill number.
        const std::optional<TdmChooseBill::Import> imp = c.ImportOrder(o1, QStringLiteral("CG-NEW"));
        QVERIFY(imp);
        QCOMPARE(imp->orderCode, o1);
        QCOMPARE(imp->depotname, kDepot);
        QCOMPARE(imp->custname, QStringLiteral("华强公司"));
        QCOMPARE(imp->user, QStringLiteral("张三"));
        QCOMPARE(imp->lines.size(), 1);
        const BillLine& l = imp->lines.first();
        QCOMPARE(l.billcode, QStringLiteral("CG-NEW"));
        QCOMPARE(l.goodscode, QStringLiteral("A001"));
        // The 10 open units split by conversion 12 into 0 big and 10 small units; money is 10 × 3
        // = 30 at the order's price.
        QCOMPARE(l.number, 10.0);
        QCOMPARE(l.conversion, 12.0);
        QCOMPARE(l.bignumber, 0.0);
        QCOMPARE(l.smallnumber, 10.0);
        QCOMPARE(l.price, Money(3));
        QCOMPARE(l.money, Money(30));
        QCOMPARE(l.depotnum, 20.0); // bill-derived stock: the three audited receipts
        // An order number that does not exist gives an empty result instead of an import.
        QVERIFY(!c.ImportOrder(QStringLiteral("XX"), QString()));
    }

    void splitUnits_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("conversion");
        QTest::addColumn<double>("big");
        QTest::addColumn<double>("small");
        // Big units are the whole number of conversions in the quantity and small units the
        // remainder: 30 by 12 gives 2 and 6. With conversion 0 everything stays in small units,
        // and 2.5 by 2 gives 1 and 0.5.
        QTest::newRow("30 by 12") << 30.0 << 12.0 << 2.0 << 6.0;
        QTest::newRow("exact") << 24.0 << 12.0 << 2.0 << 0.0;
        QTest::newRow("less than one") << 5.0 << 12.0 << 0.0 << 5.0;
        QTest::newRow("no conversion") << 30.0 << 0.0 << 0.0 << 30.0;
        QTest::newRow("fraction") << 2.5 << 2.0 << 1.0 << 0.5;
    }
    void splitUnits()
    {
        QFETCH(double, number);
        QFETCH(double, conversion);
        QFETCH(double, big);
        QFETCH(double, small);
        // Both outputs start at -1, so the test shows that SplitUnits writes each of them.
        double b = -1, s = -1;
        TdmChooseBill::SplitUnits(number, conversion, &b, &s);
        QCOMPARE(b, big);
        QCOMPARE(s, small);
    }

    // ---- bill browser ----

    void browse()
    {
        const QDate today = QDate::currentDate();
        // cg is two days old and audited, xs is from today and not audited, and old is 40 days
        // back in the other depot, outside the default 30-day window.
        const QString cg = save("采购入库", today.addDays(-2), "华强公司", kDepot, { { "A001", 10 }, { "A002", 4 } });
        const QString xs = save("销售出库", today, "远方商行", kDepot, { { "A001", 3 } });
        const QString old = save("采购入库", today.addDays(-40), "华强公司", kOther, { { "B001", 1 } });
        QVERIFY(TdmInOut(db()).Audit(cg).done);

        TdmBillBrowse b(db());
        TdmBillBrowse::Filter f;
        f.from = today.addDays(-30);
        f.to = today;
        // The bills are listed oldest first, and CountBills must agree with the list for every
        // filter.
        QCOMPARE(column(b.OpenBills(f), "billcode"), (QStringList { cg, xs }));
        QCOMPARE(b.CountBills(f), 2);
        // The audit state comes back as a display text per bill rather than a flag.
        QCOMPARE(column(b.OpenBills(f), "ischeck"), (QStringList { "已审核", "未审核" }));

        struct Case {
            const char* name;
            std::function<void(TdmBillBrowse::Filter&)> set;
            QStringList codes;
        };
        const QList<Case> cases = {
            { "audited", [](auto& x) { x.audit = TdmBillBrowse::Audit::Audited; }, { cg } },
            { "not audited", [](auto& x) { x.audit = TdmBillBrowse::Audit::Unaudited; }, { xs } },
            { "kind", [](auto& x) { x.kindName = "销售出库"; }, { xs } },
            { "partner text", [](auto& x) { x.partner = "华强"; }, { cg } },
            { "depot", [](auto& x) { x.depot = kOther; }, {} },
            { "number part, case ignored", [&](auto& x) { x.billcode = xs.mid(0, 2).toLower(); }, { xs } },
            { "person", [](auto& x) { x.user = "张三"; }, { cg, xs } },
            { "other person", [](auto& x) { x.user = "李四"; }, {} },
            { "wider dates", [&](auto& x) { x.from = today.addDays(-40); }, { old, cg, xs } },
            { "one day", [&](auto& x) { x.from = x.to = today; }, { xs } },
        };
        // Each case copies the base filter and changes one field, so it tests that field alone
        // against the same three bills.
        for (const Case& c : cases) {
            TdmBillBrowse::Filter g = f;
            c.set(g);
            QCOMPARE(column(b.OpenBills(g), "billcode"), c.codes);
            QCOMPARE(b.CountBills(g), c.codes.size());
        }

        // The lines come back in saved order with the goods name joined in. A001's 10 units at 3
        // give money 30.
        QSqlQuery lines = b.OpenLines(cg);
        QVERIFY(lines.next());
        QCOMPARE(lines.value("goodscode").toString(), QStringLiteral("A001"));
        QCOMPARE(lines.value("goodsname").toString(), QStringLiteral("螺丝钉"));
        QCOMPARE(lines.value("number").toDouble(), 10.0);
        QCOMPARE(Money(lines.value("money")), Money(30));
        QCOMPARE(Money(lines.value("inprice")), Money(3)); // fixed by the audit
        QVERIFY(lines.next());
        QCOMPARE(lines.value("goodscode").toString(), QStringLiteral("A002"));
        QVERIFY(!lines.next());

        // Maps a bill kind name to the name of its action; an unknown kind gives an empty
        // optional.
        QCOMPARE(b.ActionNameOf(QStringLiteral("采购入库")), std::optional<QString>(QStringLiteral("StockBill")));
        QCOMPARE(b.ActionNameOf(QStringLiteral("销售出库")), std::optional<QString>(QStringLiteral("SaleBill")));
        QVERIFY(!b.ActionNameOf(QStringLiteral("没有的类型")));
    }
};

QTEST_GUILESS_MAIN(TestBillPick)
#include "tst_billpick.moc"
