/*
 * Tests the bill data module on a database made once for the class and emptied before each test,
 * which then holds goods G1 and G2. Pure functions come first: line amounts, number parsing,
 * materials scaling and the relation label. Tests then save bills with SaveBill, often audit them
 * with TdmInOut to build stock, and read back through the module's look-ups or plain SQL counts.
 * Later tests cover checks, renumbering when a number is taken, the day's number limit, payments,
 * edits, and failed saves that must write nothing. The last tests check bill kind settings, the
 * kind list, and partner name lists.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "masterdata/TdmGoods.h"

#include <QtTest>

#include <memory>

// The bill data module: line values, remembered prices, stock valuations, loading, saving with
// its checks and renumbering, and the bill kinds with their settings.

class TestBillData : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;

    const Database& db() const { return m_testDb->db(); }
    TdmBill dm() const { return TdmBill(db()); }
    BillKind kind(const QString& name) const { return *TdmBillType(db()).KindByName(name); }

    // Runs a scalar query and reads it as an int, with 0 when there is no value.
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return ScalarSql(db(), sql, params, 0).toInt();
    }

    // Each goods item gets the name "货品" plus its code, the spec "规格" plus its code, units 个 in
    // boxes of 12, and the barcode "69" plus its code. Prices and limits are given as Money text,
    // and a limit of "0" means no limit.
    void addGoods(const QString& code, const QString& in = "0", const QString& out = "0", const QString& inLimit = "0",
        const QString& outLimit = "0")
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, bigunits, conversion, inprice, "
                           "outprice, inpricelimit, outpricelimit, barcode) values (?, ?, ?, ?, ?, 12, ?, ?, ?, ?, ?)"),
            { code, QStringLiteral("货品") + code, QStringLiteral("规格") + code, QStringLiteral("个"),
                QStringLiteral("箱"), Money(in).toVariant(), Money(out).toVariant(), Money(inLimit).toVariant(),
                Money(outLimit).toVariant(), QStringLiteral("69") + code });
    }

    // Amount set by RecalcLine from price, discount and number, e.g. 2 at 1.5 is 3; depotnum is
    // the stock the line reports.
    static BillLine line(const QString& goods, double number, const char* price, double depotnum = 0)
    {
        BillLine l;
        l.goodscode = goods;
        l.goodsname = QStringLiteral("货品") + goods;
        l.number = number;
        l.price = Money(price);
        l.depotnum = depotnum;
        TdmBill::RecalcLine(l);
        return l;
    }

    // The partner " 供应商甲 " has blanks on both sides, which the saves trim. An explicit code is
    // used as given; otherwise the bill takes the kind's next number.
    Bill bill(const QString& kindName, const QList<BillLine>& lines, const QString& code = QString()) const
    {
        Bill b;
        b.header.adddate = QDate(2024, 3, 5);
        b.header.custname = QStringLiteral(" 供应商甲 ");
        b.header.depotname = QStringLiteral("D1");
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.header.memo = QStringLiteral("备注");
        b.lines = lines;
        b.setBillcode(code.isEmpty() ? dm().NewBillNumber(kind(kindName)) : code);
        return b;
    }

    // Saves a new bill and returns its number; fails the test when it is not saved.
    QString save(Bill& b, const QString& kindName, const TdmBill::PaymentBox& pay = {})
    {
        // true saves the bill as new. The SaveResult's message is printed before the empty number
        // is returned.
        const TdmBill::SaveResult r = dm().SaveBill(b, kind(kindName), true, pay);
        if (!r.saved())
            qWarning("%s", qPrintable(r.message));
        return r.saved() ? b.header.billcode : QString();
    }

private slots:
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }
    void init()
    {
        for (const char* t : { "tGoods", "tBill", "tBillDetail", "tProductDetail", "tDepot", "tInOut", "tPay",
                 "tPayDetail", "tMemoryPrice" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // G1 is bought at 3 and sold at 5, G2 at 2 and 4; neither has a price limit.
        addGoods(QStringLiteral("G1"), "3", "5");
        addGoods(QStringLiteral("G2"), "2", "4");
    }

    // ---- line values ----

    void recalc_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("money");
        QTest::addColumn<double>("numberAfter");
        // 2.5 × 0.9 × 4 = 9.
        QTest::newRow("price × discount × number") << "2.5" << 0.9 << 4.0 << "9" << 4.0;
        // With Money, 0.1 × 3 gives exactly 0.3, where plain doubles give 0.30000000000000004.
        QTest::newRow("no binary noise") << "0.1" << 1.0 << 3.0 << "0.3" << 3.0;
        // 19.99 × 0.95 × 3 = 56.9715, and all four decimal places are kept.
        QTest::newRow("four places kept") << "19.99" << 0.95 << 3.0 << "56.9715" << 3.0;
        QTest::newRow("negative quantity, negative amount") << "3" << 1.0 << -2.0 << "-6" << -2.0;
        // 0.0001 × 0.5 = 0.00005, halfway between 0 and 0.0001, so it rounds to the even 0.
        QTest::newRow("tie rounds to even, down") << "0.0001" << 0.5 << 1.0 << "0" << 1.0;
        // 0.0003 × 0.5 = 0.00015, halfway, so it rounds to the even 0.0002.
        QTest::newRow("tie rounds to even, up") << "0.0003" << 0.5 << 1.0 << "0.0002" << 1.0;
        // A quantity whose text form has an exponent is no plain number: it becomes 0.
        QTest::newRow("tiny quantity resets") << "5" << 1.0 << 1e-20 << "0" << 0.0;
        // 1e16 is also reset to 0, so the amount is 0 too.
        QTest::newRow("huge quantity resets") << "5" << 1.0 << 1e16 << "0" << 0.0;
        // 10000 × 0.00001 = 0.1, and the quantity is kept.
        QTest::newRow("smallest plain quantity stays") << "10000" << 1.0 << 0.00001 << "0.1" << 0.00001;
    }
    // Besides the amount and quantity, RecalcLine resets the conversion of 1e-30 to 0 and leaves
    // bignumber at 2.
    void recalc()
    {
        QFETCH(QString, price);
        QFETCH(double, discount);
        QFETCH(double, number);
        QFETCH(QString, money);
        QFETCH(double, numberAfter);
        BillLine l;
        l.price = Money(price);
        l.discount = discount;
        l.number = number;
        l.conversion = 1e-30; // not a plain number either
        l.bignumber = 2;
        TdmBill::RecalcLine(l);
        QCOMPARE(l.money.toString(4), Money(money).toString(4));
        QCOMPARE(l.number, numberAfter);
        QCOMPARE(l.conversion, 0.0);
        QCOMPARE(l.bignumber, 2.0);
    }

    // Only plain decimal text gives a value. Empty text, letters, exponents, misplaced signs and
    // full-width digits all give 0. MoneyOfText must agree with NumberOfText on every row.
    void numberOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("blanks around") << " 7 " << 7.0;
        QTest::newRow("negative") << "-3.5" << -3.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "12a" << 0.0;
        QTest::newRow("exponent") << "1e5" << 0.0;
        QTest::newRow("only the right characters, still no number") << "1-2" << 0.0;
        QTest::newRow("full-width digits") << "１２" << 0.0;
    }
    void numberOfText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TdmBill::NumberOfText(text), value);
        QCOMPARE(TdmBill::MoneyOfText(text), Money(value));
    }

    void billAmountAndMaterials()
    {
        // 2 × 1.5 + 3 × 0.1 = 3.3.
        const QList<BillLine> lines { line("G1", 2, "1.5"), line("G2", 3, "0.1") };
        QCOMPARE(TdmBill::BillAmount(lines), Money("3.3"));

        // Making 3 of a product whose bill of materials holds 2 of M: 6; changed to 5: 10.
        QList<MaterialLine> materials(3);
        materials[0].productcode = "P";
        materials[0].basenumber = 2;
        materials[1].productcode = "P";
        materials[1].basenumber = 0.5;
        materials[2].productcode = "Q";
        materials[2].basenumber = 4;
        materials[2].number = 4;
        BillLine product = line("P", 3, "0");
        // Only the materials of product P are scaled, each by basenumber × product number.
        // Material Q keeps its 4 even though its basenumber is also 4.
        TdmBill::ScaleMaterials(materials, product);
        QCOMPARE(materials[0].number, 6.0);
        product.number = 5;
        TdmBill::ScaleMaterials(materials, product);
        QCOMPARE(materials[0].number, 10.0);
        QCOMPARE(materials[1].number, 2.5);
        QCOMPARE(materials[2].number, 4.0);
        materials[0].price = Money("1.25");
        // A material's money is number × price: 10 × 1.25 = 12.5.
        QCOMPARE(materials[0].money(), Money("12.5"));
    }

    void relationLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("relation");
        QTest::newRow("label alone stores nothing") << "相关单据："
                                                    << "";
        QTest::newRow("with an order number") << "相关单据：CD202403050001"
                                              << "CD202403050001";
        QTest::newRow("empty") << ""
                               << "";
    }
    void relationLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, relation);
        // Returns the text after the label prefix: the bare label gives an empty relation, and so
        // does empty text.
        QCOMPARE(TdmBill::RelationBillOfLabel(label), relation);
    }

    // ---- remembered prices and the line a goods code adds ----

    void memoryPrice()
    {
        // Prices are kept per kind, partner and goods. The second price for 甲 replaces the first,
        // so four calls leave three rows. An empty partner is a key of its own, and another kind
        // finds nothing.
        const TdmBill d = dm();
        QVERIFY(!d.MemoryPrice("采购入库", "甲", "G1"));
        d.RememberPrice("采购入库", "甲", "G1", Money("3.5"));
        d.RememberPrice("采购入库", "甲", "G1", Money("3.75"));
        d.RememberPrice("采购入库", "乙", "G1", Money("4"));
        d.RememberPrice("销售出库", QString(), "G1", Money("9")); // a kind without a partner field
        QCOMPARE(count("select count(*) from tMemoryPrice"), 3);
        QCOMPARE(*d.MemoryPrice("采购入库", "甲", "G1"), Money("3.75"));
        QCOMPARE(*d.MemoryPrice("采购入库", "乙", "G1"), Money("4"));
        QCOMPARE(*d.MemoryPrice("销售出库", "", "G1"), Money("9"));
        QVERIFY(!d.MemoryPrice("采购退货", "甲", "G1"));
    }

    void lineByCode_data()
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<bool>("memory");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("price");
        QTest::newRow("purchase price") << "采购入库" << false << ""
                                        << "3";
        QTest::newRow("sale price") << "销售出库" << false << ""
                                    << "5";
        QTest::newRow("average cost from the bills") << "其他出库" << false << ""
                                                     << "4";
        // Purchases default to the goods' purchase price 3, sales to the sale price 5, and 其他出库 to
        // the average stock cost 4. A remembered price is used only when the memory option is on;
        // with the option on and nothing remembered, the default applies.
        QTest::newRow("remembered price") << "采购入库" << true << "3.9"
                                          << "3.9";
        QTest::newRow("nothing remembered: the default") << "采购入库" << true << ""
                                                         << "3";
        QTest::newRow("option off: remembered price unused") << "销售出库" << false << "8"
                                                             << "5";
    }
    // Builds stock of 20 at an average cost of 4, optionally remembers a price for the partner,
    // then asks for the line one G1 scan adds.
    void lineByCode()
    {
        QFETCH(QString, kindName);
        QFETCH(bool, memory);
        QFETCH(QString, remembered);
        QFETCH(QString, price);
        // Stock of G1 in D1 from audited bills: 10 at 3 and 10 at 5, so 20 at an average of 4.
        for (const char* p : { "3", "5" }) {
            Bill b = bill("采购入库", { line("G1", 10, p) });
            // Each bill is saved and audited at once, so its stock counts before LineByCode reads
            // it.
            QVERIFY(TdmInOut(db()).Audit(save(b, "采购入库")).done);
        }
        if (!remembered.isEmpty())
            dm().RememberPrice(kindName, "客户甲", "G1", Money(remembered));

        // The partner " 客户甲" with a leading blank still finds the price remembered under "客户甲".
        // The new line has number 1, discount 1, an amount equal to its price, and the given bill
        // code.
        const std::optional<BillLine> l = dm().LineByCode("G1", "D1", kind(kindName), " 客户甲", memory, "XS1");
        QVERIFY(l);
        QCOMPARE(l->price, Money(price));
        QCOMPARE(l->billcode, QStringLiteral("XS1"));
        QCOMPARE(l->number, 1.0);
        QCOMPARE(l->smallnumber, 1.0);
        QCOMPARE(l->bignumber, 0.0);
        QCOMPARE(l->discount, 1.0);
        // inprice is the average cost: (10 × 3 + 10 × 5) / 20 = 4.
        QCOMPARE(l->inprice, Money("4"));
        QCOMPARE(l->depotnum, 20.0);
        QCOMPARE(l->money, Money(price));
        QCOMPARE(l->goodsname, QStringLiteral("货品G1"));
        QCOMPARE(l->bigunits, QStringLiteral("箱"));
        QCOMPARE(l->conversion, 12.0);

        // Another depot has no stock; a depot change refreshes the line for it.
        BillLine moved = *l;
        moved.number = 7;
        // Moving the line to D2, which has no stock, zeroes its stock and cost and resets the
        // changed number of 7 back to 1.
        QVERIFY(dm().RefreshLine(moved, "D2", kind(kindName), "客户甲", memory));
        QCOMPARE(moved.depotnum, 0.0);
        QCOMPARE(moved.inprice, Money());
        QCOMPARE(moved.number, 1.0);
        // An unknown goods code gives no line.
        QVERIFY(!dm().LineByCode("NONE", "D1", kind(kindName), "", memory, "XS1"));
    }

    void barcode()
    {
        // A barcode is trimmed before the look-up. A goods code is accepted too, and an unknown
        // text gives an empty code.
        QCOMPARE(dm().GoodsCodeOfBarcode(" 69G2 "), QStringLiteral("G2"));
        QCOMPARE(dm().GoodsCodeOfBarcode("G1"), QStringLiteral("G1"));
        QCOMPARE(dm().GoodsCodeOfBarcode("unknown"), QString());
    }

    // ---- stock valuations and the goods look-ups ----

    void stockValuations()
    {
        const TdmBill d = dm();
        // With nothing audited, both valuations are an empty StockValue.
        QCOMPARE(d.RunningStock("G1", "D1"), StockValue {});
        QCOMPARE(d.BillStock("G1", "D1"), StockValue {});
        // In D1: 10 at 3 and 10 at 5 make 20 at 4; selling 5 leaves 15, still at 4. D2 gets 2 at
        // 1.
        for (const auto& [kindName, number, price, depot] :
            { std::tuple { "采购入库", 10.0, "3", "D1" }, std::tuple { "采购入库", 10.0, "5", "D1" },
                std::tuple { "销售出库", 5.0, "9", "D1" }, std::tuple { "采购入库", 2.0, "1", "D2" } }) {
            Bill b = bill(kindName, { line("G1", number, price) });
            b.header.depotname = depot;
            QVERIFY(TdmInOut(db()).Audit(save(b, kindName)).done);
        }
        // The running stock and the stock recomputed from bills agree on 15 at 4.
        QCOMPARE(d.RunningStock("G1", "D1"), (StockValue { 15, Money("4") }));
        QCOMPARE(d.BillStock("G1", "D1"), (StockValue { 15, Money("4") }));
        // Every depot together: 15 at 4 and 2 at 1 are 17 worth 62.
        QCOMPARE(d.BillStock("G1", ""), (StockValue { 17, Money("3.6471") }));

        // The goods module reads the same stock. An unknown depot D9 gives 0, and an unknown goods
        // code opens nothing.
        const TdmGoods goods(db());
        QCOMPARE(goods.StockQty("G1", "D1"), 15.0);
        QCOMPARE(goods.StockPrice("G1", "D1"), Money("4"));
        QCOMPARE(goods.StockQty("G1", "D9"), 0.0);
        QCOMPARE(goods.OpenGoods("G2")->value("goodsname").toString(), QStringLiteral("货品G2"));
        QVERIFY(!goods.OpenGoods("NONE"));
    }

    // ---- loading ----

    void loadBill()
    {
        // A production bill with G1 on two separate lines, a relation number, and one material
        // line for G1 in depot D2.
        Bill b = bill("生产加工", { line("G1", 2, "1"), line("G2", 3, "2"), line("G1", 1, "3") });
        b.header.relationbill = "CD202403050001";
        MaterialLine m;
        m.productcode = "G1";
        m.goodscode = "G2";
        m.number = 4;
        m.basenumber = 2;
        m.price = m.inprice = Money("1.5");
        m.depotname = "D2";
        b.materials << m;
        b.setBillcode(b.header.billcode);
        const QString code = save(b, "生产加工");
        // G2 is deleted after the save. Its line and material still load, but with empty goods
        // columns, as the name checks below show.
        ExecSql(db(), "delete from tGoods where goodscode = 'G2'"); // a goods deleted since

        const Bill loaded = dm().LoadBill(code);
        QCOMPARE(loaded.header.id, b.header.id);
        QCOMPARE(loaded.header.adddate, QDate(2024, 3, 5));
        // The partner comes back trimmed. The sign is 1, and the audit text is the unaudited one.
        QCOMPARE(loaded.header.custname, QStringLiteral("供应商甲"));
        QCOMPARE(loaded.header.billtype, QStringLiteral("生产加工"));
        QCOMPARE(loaded.header.sign, 1);
        QCOMPARE(loaded.header.relationbill, QStringLiteral("CD202403050001"));
        QCOMPARE(loaded.header.ischeck(), QStringLiteral("未审核"));
        QCOMPARE(loaded.lines.size(), 3);
        QStringList order, names;
        for (const BillLine& l : loaded.lines) {
            order << l.goodscode + u'=' + l.price.toString(0);
            names << l.goodsname;
            QCOMPARE(l.billcode, code);
        }
        // Lines load in the order saved, and the two G1 lines stay separate.
        QCOMPARE(order, (QStringList { "G1=1", "G2=2", "G1=3" }));
        QCOMPARE(names, (QStringList { "货品G1", "", "货品G1" }));
        QCOMPARE(loaded.lines[0].goodsunit, QStringLiteral("规格G1"));
        QCOMPARE(loaded.lines[0].units, QStringLiteral("个"));
        // The G2 line's stored amount is 3 × 2 = 6.
        QCOMPARE(loaded.lines[1].money, Money("6"));
        QCOMPARE(loaded.materials.size(), 1);
        QCOMPARE(loaded.materials[0].depotname, QStringLiteral("D2"));
        QCOMPARE(loaded.materials[0].basenumber, 2.0);
        QCOMPARE(loaded.materials[0].goodsname, QString());
        // An unknown number throws DbError rather than returning an empty bill.
        QVERIFY_THROWS_EXCEPTION(DbError, dm().LoadBill("NONE"));
    }

    // ---- saving ----

    void saveNew()
    {
        Bill b = bill("采购入库", { line("G1", 2, "3.5"), line("G2", 1, "2") });
        const QString code = save(b, "采购入库");
        // The number is the kind's logo plus today's date, not the bill's date of 2024-03-05.
        QVERIFY(code.startsWith("CG" + QDate::currentDate().toString("yyyyMMdd")));
        // The header and each line get database ids written back into the bill, in line order.
        QVERIFY(b.header.id > 0 && b.lines[0].id > 0 && b.lines[1].id > b.lines[0].id);
        QSqlQuery q = OpenSql(db(),
            "select custname, billtype, \"sign\", \"check\", relationbill, depotname, \"user\" from tBill where "
            "billcode = ?",
            { code });
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("供应商甲"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("采购入库"));
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toInt(), 0);
        // An empty relation is stored as NULL. The sign is 1 and check is 0, meaning unaudited.
        QVERIFY(q.value(4).isNull());
        QCOMPARE(q.value(5).toString(), QStringLiteral("D1"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("张三"));
        QCOMPARE(count("select count(*) from tBillDetail where billcode = ?", { code }), 2);
        // The first line's stored amount is 2 × 3.5 = 7.
        QCOMPARE(
            Money(ScalarSql(db(), "select \"money\" from tBillDetail where id = ?", { b.lines[0].id })), Money("7"));
        // Every line's price is remembered, whatever the option; no payment without an amount.
        QCOMPARE(*dm().MemoryPrice("采购入库", "供应商甲", "G1"), Money("3.5"));
        QCOMPARE(*dm().MemoryPrice("采购入库", "供应商甲", "G2"), Money("2"));
        QCOMPARE(count("select count(*) from tPay"), 0);
    }

    void priceLimits_data()
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("inLimit");
        QTest::addColumn<QString>("outLimit");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        const QString buy = QStringLiteral("货品G3(G3)采购价格%1大于采购限价%2!\n请重新输入采购价格，再保存单据！");
        const QString sell = QStringLiteral("货品G3(G3)销售价格%1小于销售限价%2!\n请重新输入销售价格，再保存单据！");
        // The purchase limit is strict: 10.5 over a limit of 10 fails, while exactly 10 passes.
        QTest::newRow("above the purchase limit") << "采购入库"
                                                  << "10"
                                                  << "0"
                                                  << "10.5" << buy.arg("10.5", "10");
        // Purchase orders are held to the purchase limit as well.
        QTest::newRow("purchase orders too") << "采购订单"
                                             << "10"
                                             << "0"
                                             << "12" << buy.arg("12", "10");
        QTest::newRow("at the purchase limit") << "采购入库"
                                               << "10"
                                               << "0"
                                               << "10"
                                               << "";
        // A limit of 0 means no limit, even for a price of 999.
        QTest::newRow("purchase limit 0 is none") << "采购退货"
                                                  << "0"
                                                  << "0"
                                                  << "999"
                                                  << "";
        // The sales limit is strict too: 4.99 under 5 fails, while exactly 5 passes.
        QTest::newRow("below the sales limit") << "销售出库"
                                               << "0"
                                               << "5"
                                               << "4.99" << sell.arg("4.99", "5");
        QTest::newRow("exactly at the sales limit") << "销售出库"
                                                    << "0"
                                                    << "5"
                                                    << "5"
                                                    << "";
        QTest::newRow("sales limit 0 is none") << "销售退货"
                                               << "0"
                                               << "0"
                                               << "0.01"
                                               << "";
        // 其他入库 is checked against neither limit, even with a price of 50 over an in-limit of 1.
        QTest::newRow("other kinds have no limits") << "其他入库"
                                                    << "1"
                                                    << "100"
                                                    << "50"
                                                    << "";
    }
    void priceLimits()
    {
        QFETCH(QString, kindName);
        QFETCH(QString, inLimit);
        QFETCH(QString, outLimit);
        QFETCH(QString, price);
        QFETCH(QString, message);
        addGoods("G3", "0", "0", inLimit, outLimit);
        // G1 at 1 has no limit. Only G3, at the row's price, can break one.
        Bill b = bill(kindName, { line("G1", 1, "1"), line("G3", 1, price.toLatin1()) });
        TdmBill::PaymentBox pay;
        // A payment of 1 to 现金 is recorded only for kinds that have a payment box.
        pay.record = kind(kindName).hasPaymentBox();
        pay.account = "现金";
        pay.paid = Money("1");
        const TdmBill::SaveResult r = dm().SaveBill(b, kind(kindName), true, pay);
        QCOMPARE(r.message, message);
        QCOMPARE(r.saved(), message.isEmpty());
        // A refusal writes nothing: no bill, no remembered price, no payment.
        const int written = message.isEmpty() ? 1 : 0;
        QCOMPARE(count("select count(*) from tBill"), written);
        QCOMPARE(count("select count(*) from tMemoryPrice"), 2 * written);
        QCOMPARE(count("select count(*) from tPay"), pay.record ? written : 0);
    }

    void stockCheck()
    {
        // Each line's depotnum is the stock the check compares against. G1 asks 5 of 3 and 4 of
        // 1.5; G2 asks 2 of 2, which passes.
        Bill b = bill("销售出库", { line("G1", 5, "1", 3), line("G2", 2, "1", 2), line("G1", 4, "1", 1.5) });
        TdmBill::PreCheck c = dm().CheckBeforeSave(b, kind("销售出库"), true, false);
        QCOMPARE(c.title, QStringLiteral("错误"));
        // Every short sale line is reported, one message line each, under the title 错误.
        QCOMPARE(c.message,
            QStringLiteral("货品货品G1(G1)库存数量不足！该货品库存数量为3,您所要求的出库数量为5\n"
                           "货品货品G1(G1)库存数量不足！该货品库存数量为1.5,您所要求的出库数量为4\n"));
        // The fourth argument set to true lets the same short bill pass.
        QVERIFY(dm().CheckBeforeSave(b, kind("销售出库"), true, true).ok()); // fuchuku 1
        QVERIFY(dm().CheckBeforeSave(b, kind("采购入库"), true, false).ok()); // goods come in
        QVERIFY(dm().CheckBeforeSave(b, kind("销售订单"), true, false).ok()); // no movement

        // Production: the first short material stops the save.
        Bill p = bill("生产加工", { line("G1", 1, "1") });
        // G2 needs 2 of 5, which passes. M1 needs 4 of 1 and M2 needs 9 of 0; only M1, the first
        // short material, is reported.
        for (const auto& [goods, number, depotnum] :
            { std::tuple { "G2", 2.0, 5.0 }, std::tuple { "M1", 4.0, 1.0 }, std::tuple { "M2", 9.0, 0.0 } }) {
            MaterialLine m;
            m.goodscode = goods;
            m.goodsname = QStringLiteral("料") + goods;
            m.number = number;
            m.depotnum = depotnum;
            p.materials << m;
        }
        c = dm().CheckBeforeSave(p, kind("生产加工"), true, false);
        QCOMPARE(c.message, QStringLiteral("原材料料M1(M1)库存数量不足！\n该货品库存数量为1,您所要求的出库数量为4"));
        QVERIFY(dm().CheckBeforeSave(p, kind("生产加工"), true, true).ok());

        // Editing: only an audited bill is refused; stock is not tested again.
        Bill saved = bill("销售出库", { line("G1", 5, "1", 0) });
        save(saved, "销售出库");
        QVERIFY(dm().CheckBeforeSave(saved, kind("销售出库"), false, false).ok());
        QVERIFY(TdmInOut(db()).Audit(saved.header.billcode).done);
        c = dm().CheckBeforeSave(saved, kind("销售出库"), false, false);
        QCOMPARE(c.message, QStringLiteral("此单据已经审核，不允许修改！"));
    }

    // A number taken before the save is found by the check; one taken after the check by the
    // unique index. Either way the bill is saved under the next number with all its lines and
    // its payment, and no number is ever stored twice.
    void renumber_data()
    {
        QTest::addColumn<bool>("checkFirst");
        QTest::newRow("found by the check") << true;
        QTest::newRow("taken after the check") << false;
    }
    // The other bill takes the first free number. Then b is given that same number, with three
    // lines and one material line. When checkFirst is true, CheckBeforeSave renumbers b and its
    // lines before the save. Otherwise SaveBill meets the unique index and renumbers during the
    // save. Either way exactly one notice comes back, from whichever step renumbered.
    void renumber()
    {
        QFETCH(bool, checkFirst);
        const BillKind k = kind("采购入库");
        const QString first = dm().NewBillNumber(k);
        Bill other = bill("采购入库", { line("G2", 1, "2") });
        QCOMPARE(save(other, "采购入库"), first);

        Bill b = bill("采购入库", { line("G1", 1, "3"), line("G2", 2, "2"), line("G1", 4, "3") }, first);
        b.materials << MaterialLine {};
        b.setBillcode(first);
        QStringList notices;
        if (checkFirst) {
            const TdmBill::PreCheck c = dm().CheckBeforeSave(b, k, true, false);
            QVERIFY(c.ok());
            notices = c.notices;
            QVERIFY(b.header.billcode != first);
            for (const BillLine& l : b.lines)
                QCOMPARE(l.billcode, b.header.billcode);
        }
        // The box records 5 paid from 现金 with no discount.
        TdmBill::PaymentBox pay { true, "现金", Money("5"), Money() };
        const TdmBill::SaveResult r = dm().SaveBill(b, k, true, pay);
        QVERIFY(r.saved());
        notices += r.notices;
        QCOMPARE(notices, QStringList { "单号重复，请重新保存！" });
        const QString second = b.header.billcode;
        // The first 10 characters, 2 of logo and 8 of date, match. The last 4 are the day's
        // sequence, which moved from 0001 to 0002.
        QCOMPARE(second.left(10), first.left(10));
        QCOMPARE(second.right(4), QStringLiteral("0002"));
        QCOMPARE(count("select count(*) from tBill where billcode = ?", { first }), 1);
        QCOMPARE(count("select count(*) from tBillDetail where billcode = ?", { first }), 1);
        QCOMPARE(count("select count(*) from tBillDetail where billcode = ?", { second }), 3);
        QCOMPARE(count("select count(*) from tProductDetail where billcode = ?", { second }), 1);
        for (const BillLine& l : b.lines)
            QCOMPARE(l.billcode, second);
        // One payment, naming the number the bill was saved under.
        QCOMPARE(count("select count(*) from tPay"), 1);
        // The single payment names the number the bill was finally saved under, not the first one.
        QCOMPARE(ScalarSql(db(), "select relationbill from tPayDetail").toString(), second);
        QCOMPARE(ScalarSql(db(), "select billcode from tPay").toString(), r.paymentCode);
    }

    // The day's numbers run out at 9999: a save whose number was taken then is refused with the
    // limit, and writes nothing.
    void renumberAtTheDaysLimit()
    {
        const BillKind k = kind("采购入库");
        // Today's number 9999 for the kind is stored directly, so a save meant for it has no next
        // number to take.
        const QString last = k.logo + QDate::currentDate().toString("yyyyMMdd") + "9999";
        ExecSql(db(), "insert into tBill (billcode, billtype, \"check\") values (?, ?, 0)", { last, k.name });
        Bill b = bill("采购入库", { line("G1", 1, "3") }, last);
        try {
            dm().SaveBill(b, k, true, { true, "现金", Money("1"), Money() });
            QFAIL("saved past the day's last number");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("9999"), qPrintable(e.message()));
        }
        // The bill keeps its number. Only the inserted row remains, and no line, price or payment
        // was written.
        QCOMPARE(b.header.billcode, last);
        QCOMPARE(count("select count(*) from tBill"), 1);
        for (const char* t : { "tBillDetail", "tMemoryPrice", "tPay", "tPayDetail" })
            QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0);
    }

    void payment()
    {
        Bill b = bill("采购入库", { line("G1", 10, "9") });
        // An account of " 银行 " with blanks, 50 paid and a discount of 2.
        const TdmBill::SaveResult r
            = dm().SaveBill(b, kind("采购入库"), true, { true, " 银行 ", Money("50"), Money("2") });
        QVERIFY(r.saved());
        QVERIFY(r.paymentCode.startsWith("FK"));
        QSqlQuery q = OpenSql(db(), "select account, custname, \"sign\", \"user\", maker from tPay where billcode = ?",
            { r.paymentCode });
        QVERIFY(q.next());
        // The account and the partner are trimmed. The sign is -1, the payment code starts with
        // FK, and the handler and maker come from the bill header.
        QCOMPARE(q.value(0).toString(), QStringLiteral("银行"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("供应商甲"));
        QCOMPARE(q.value(2).toInt(), -1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("张三"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("admin"));
        q = OpenSql(
            db(), "select relationbill, paymoney, freemoney from tPayDetail where billcode = ?", { r.paymentCode });
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), b.header.billcode);
        QCOMPARE(Money(q.value(1)), Money("50"));
        QCOMPARE(Money(q.value(2)), Money("2"));

        // Paid and discount both 0: no document.
        Bill zero = bill("采购入库", { line("G1", 1, "9") });
        // With paid and discount both 0, no payment is written even though record is true, so tPay
        // still holds one row.
        QVERIFY(dm().SaveBill(zero, kind("采购入库"), true, { true, "", Money(), Money() }).paymentCode.isEmpty());
        QCOMPARE(count("select count(*) from tPay"), 1);
    }

    void saveChanges()
    {
        // Three lines; the edit keeps the first, drops the second, and adds a new one.
        Bill b = bill("其他入库", { line("G1", 1, "1"), line("G2", 2, "2"), line("G1", 3, "3") });
        const QString code = save(b, "其他入库");
        const qint64 keptId = b.lines[0].id;
        const qint64 droppedId = b.lines[1].id;

        Bill e = dm().LoadBill(code);
        e.header.memo = " 改过 ";
        e.lines[0].number = 7;
        TdmBill::RecalcLine(e.lines[0]);
        e.lines.removeAt(1);
        e.lines << line("G2", 5, "1.1");
        // false saves as an edit of the loaded bill. The memo is stored trimmed, and no second
        // bill is made.
        const TdmBill::SaveResult r = dm().SaveBill(e, kind("其他入库"), false, {});
        QVERIFY(r.saved());
        QCOMPARE(ScalarSql(db(), "select \"memo\" from tBill where billcode = ?", { code }).toString(),
            QStringLiteral("改过"));
        QCOMPARE(count("select count(*) from tBill"), 1);
        const Bill after = dm().LoadBill(code);
        QCOMPARE(after.lines.size(), 3);
        // The kept line keeps its id and has the new amount of 7 × 1 = 7. The added line's new id
        // is written back into e, and the dropped line's row is gone.
        QCOMPARE(after.lines[0].id, keptId);
        QCOMPARE(after.lines[0].money, Money("7"));
        QVERIFY(after.lines[2].id > 0 && after.lines[2].id == e.lines[2].id);
        QCOMPARE(after.lines[2].billcode, code);
        QCOMPARE(count("select count(*) from tBillDetail where id = ?", { droppedId }), 0);

        // Audited in the meantime by another workstation: the change is refused, nothing moves.
        QVERIFY(TdmInOut(db()).Audit(code).done);
        e.header.memo = "再改";
        e.lines.clear();
        // An edit of a bill audited in the meantime returns the Audited status. Its lines and memo
        // stay as they were stored.
        const TdmBill::SaveResult refused = dm().SaveBill(e, kind("其他入库"), false, {});
        QCOMPARE(refused.status, TdmBill::SaveResult::Status::Audited);
        QCOMPARE(refused.message, QStringLiteral("此单据已经审核，不允许修改！"));
        QCOMPARE(count("select count(*) from tBillDetail where billcode = ?", { code }), 3);
        QCOMPARE(ScalarSql(db(), "select \"memo\" from tBill where billcode = ?", { code }).toString(),
            QStringLiteral("改过"));
    }

    // A save the database refuses halfway writes nothing, and leaves no statement of it allocated
    // on the server (PostgreSQL will not free one inside the failed transaction).
    void failedSave()
    {
        // Any driver warning about a statement that could not be freed fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to free statement")));
        Bill a = bill("其他入库", { line("G1", 1, "1") });
        const QString first = save(a, "其他入库");
        Bill b = bill("其他入库", { line("G2", 2, "2"), line("G1", 3, "1") });
        const QString second = save(b, "其他入库");
        QVERIFY(!first.isEmpty() && !second.isEmpty());

        Bill e = dm().LoadBill(second);
        e.lines[0].number = 9;
        TdmBill::RecalcLine(e.lines[0]);
        // The edited lines change too. The checks below show the second bill's two lines and the
        // first line's number of 2 are left untouched.
        e.setBillcode(first); // the number of the other bill: the unique index refuses it
        QVERIFY_THROWS_EXCEPTION(DbError, dm().SaveBill(e, kind("其他入库"), false, {}));
        QCOMPARE(count("select count(*) from tBill where billcode = ?", { first }), 1);
        QCOMPARE(count("select count(*) from tBillDetail where billcode = ?", { second }), 2);
        QCOMPARE(ScalarSql(db(), "select \"number\" from tBillDetail where id = ?", { e.lines[0].id }).toDouble(), 2.0);
        // No prepared statement may remain on the PostgreSQL server after the rollback.
        if (db().isPostgres())
            QCOMPARE(count("select count(*) from pg_prepared_statements"), 0);
        // The connection goes on working.
        QVERIFY(dm().Header(second).has_value());
    }

    // ---- bill kinds ----

    void kindSettingsChecks_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("semi");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        const int none = int(TdmBillType::Check::Field::None);
        const int caption = int(TdmBillType::Check::Field::Caption);
        const int logo = int(TdmBillType::Check::Field::Logo);
        const int category = int(TdmBillType::Check::Field::Category);
        const QString logoMessage = QStringLiteral("单据标识长度必须为2位！");
        // An empty caption is reported first, even with a one-letter logo and no goods kind
        // ticked.
        QTest::newRow("empty caption first") << ""
                                             << "X" << false << false << false << caption << "单据标题不能为空！";
        // A caption of blanks is not empty, so it passes.
        QTest::newRow("blank caption passes") << "  "
                                              << "CG" << true << false << false << none << "";
        QTest::newRow("two letters") << "单"
                                     << "AB" << false << false << true << none << "";
        // The logo length is counted in bytes: one Chinese character counts as two and passes,
        // while two characters count as four and fail.
        QTest::newRow("one Chinese character is 2 bytes") << "单"
                                                          << "采" << false << true << false << none << "";
        QTest::newRow("one letter") << "单"
                                    << "A" << true << true << true << logo << logoMessage;
        QTest::newRow("three letters") << "单"
                                       << "ABC" << true << true << true << logo << logoMessage;
        QTest::newRow("two Chinese characters") << "单"
                                                << "采购" << true << true << true << logo << logoMessage;
        // The logo is trimmed before counting, so " A" is one byte and fails.
        QTest::newRow("a blank does not count") << "单"
                                                << " A" << true << true << true << logo << logoMessage;
        // At least one of raw material, semi-finished and finished must be ticked.
        QTest::newRow("no goods kind") << "单"
                                       << "AB" << false << false << false << category << "显示类型至少要选择一项！";
    }
    void kindSettingsChecks()
    {
        QFETCH(QString, caption);
        QFETCH(QString, logo);
        QFETCH(bool, raw);
        QFETCH(bool, semi);
        QFETCH(bool, finished);
        QFETCH(int, field);
        QFETCH(QString, message);
        // The settings are caption, logo, the three goods kinds, and showNegative last; false
        // here.
        const TdmBillType::Check c = TdmBillType::CheckSettings({ caption, logo, raw, semi, finished, false });
        QCOMPARE(int(c.field), field);
        QCOMPARE(c.message, message);
    }

    void kindSettingsSave()
    {
        TdmBillType types(db());
        QVERIFY(types.OpenKind("其他入库"));
        const BillKindSettings old = TdmBillType::SettingsOf(types.kind());
        QVERIFY(old.rawMaterial && old.semiFinished && old.finished && old.showNegative);

        // Saves a blank caption, a logo with blanks, only finished goods, and showNegative off.
        types.SaveSettings("其他入库", { "  ", " QX ", false, false, true, false });
        // The caption and logo are stored trimmed. The category list is the quoted 成品, and
        // showDepot becomes 1 because showNegative is off.
        QCOMPARE(types.kind().caption, QString());
        QCOMPARE(types.kind().logo, QStringLiteral("QX"));
        QCOMPARE(types.kind().showCategory, QStringLiteral("'成品'"));
        QCOMPARE(types.kind().showDepot, 1);
        const BillKindSettings now = TdmBillType::SettingsOf(types.kind());
        QVERIFY(!now.rawMaterial && !now.semiFinished && now.finished && !now.showNegative);
        // The categories are quoted and comma-joined in the order raw, semi-finished, finished,
        // skipping unticked ones.
        QCOMPARE(
            TdmBillType::CategoryList({ "", "", true, true, true, true }), QStringLiteral("'原材料','半成品','成品'"));
        QCOMPARE(TdmBillType::CategoryList({ "", "", true, false, true, true }), QStringLiteral("'原材料','成品'"));

        // A refused save writes nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, types.SaveSettings("其他入库", { "标题", "Q", true, true, true, true }));
        QCOMPARE(types.KindByName("其他入库")->logo, QStringLiteral("QX"));
        types.SaveSettings("其他入库", { "其他入库单", "QR", true, true, true, true });
        // With showNegative on, showDepot is stored as 0.
        QCOMPARE(types.KindByName("其他入库")->showDepot, 0);
    }

    void kindList()
    {
        // An extra kind with an empty name is inserted. It is left out of both lists, which still
        // give 13 kinds.
        ExecSql(
            db(), "insert into tBillType (\"name\", caption, logo, \"sign\", showdepot) values ('', '空', 'ZZ', 0, 0)");
        TdmBillType types(db());
        const QList<BillKind> kinds = types.Kinds();
        QCOMPARE(kinds.size(), 13);
        QSqlQuery q = types.OpenList();
        int rows = 0;
        while (q.next()) {
            ++rows;
            QVERIFY(!q.value("name").toString().isEmpty());
            // Each row's showzero text is ShowZeroText of that row's showdepot value.
            QCOMPARE(q.value("showzero").toString(), TdmBillType::ShowZeroText(q.value("showdepot").toInt()));
        }
        QCOMPARE(rows, 13);
        // The extra kind is removed, because init does not clear tBillType.
        ExecSql(db(), "delete from tBillType where \"name\" = ''");

        const BillKind cg = kind("采购入库");
        QVERIFY(cg.hasPaymentBox() && cg.isPurchase() && !cg.isSale() && cg.hasPartner());
        QVERIFY(!kind("其他入库").hasPaymentBox());
        QVERIFY(kind("销售订单").isSale());
        QVERIFY(!kind("库存盘点").hasPartner());
        // An unknown kind opens nothing and leaves kind() invalid.
        QVERIFY(!types.OpenKind("无此单据"));
        QVERIFY(!types.kind().isValid());
    }

    void partnerNames()
    {
        // The department list is trimmed and holds only department rows, not the depot row. The
        // customer 乙公司, inserted twice, appears once.
        ExecSql(db(), "delete from tType where \"type\" = 'department'");
        ExecSql(db(), "delete from tCustom");
        ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('department', '02', ' 生产部 ')");
        ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('department', '01', '销售部')");
        ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('depot', '01', '主仓')");
        int n = 0;
        for (const char* c : { "乙公司", "甲公司", "乙公司" })
            ExecSql(db(), "insert into tCustom (custcode, custname) values (?, ?)",
                { QString::number(++n), QString::fromUtf8(c) });
        const TdmBillType types(db());
        QCOMPARE(types.PartnerNames(kind("部门领料")), (QStringList { "生产部", "销售部" }));
        const QStringList custs = types.PartnerNames(kind("采购入库"));
        QCOMPARE(custs.size(), 2);
        QVERIFY(custs.contains("甲公司") && custs.contains("乙公司"));
        // A kind without a partner lists no names.
        QCOMPARE(types.PartnerNames(kind("库存盘点")), QStringList());
        BillKind bad = kind("采购入库");
        bad.custTable = "tCustom; drop table tBill";
        // A kind whose partner table is not a plain table name makes the look-up throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, types.PartnerNames(bad));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBillData)
#include "tst_billdata.moc"
