#include "TestDb.h"
#include "app/DbError.h"
#include "bills/BomExplode.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QtTest>

#include <memory>

// Production from bills of materials: the materials of a product with their stock and cost as the
// pick, a bill's depot and the bills' own stock read them; the product line and its material lines;
// rescaling; and a production bill saved, audited and un-audited through the real posting.
//
// Stock of the fixture, made by audited purchases: M1 10 at 1.5 in D2 and 3 at 2 in D1, M2 4 at 3
// in D1; M3 nowhere. Bills of materials: P = 2 M1 from D2 + 1 M2 from D1; R = 0.5 M3 from D1;
// Q has none.

class TestProduction : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;

    const Database& db() const { return m_testDb->db(); }
    BillKind kind(const QString& name) const { return *TdmBillType(db()).KindByName(name); }

    Bill newBill(const QString& kindName, const QString& depot) const
    {
        Bill b;
        b.header.adddate = QDate(2024, 3, 5);
        b.header.custname = QStringLiteral("供应商甲");
        b.header.depotname = depot;
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.setBillcode(TdmBill(db()).NewBillNumber(kind(kindName), b.header.adddate));
        return b;
    }

    void purchase(const QString& depot, const QList<std::tuple<QString, double, QString>>& lines)
    {
        Bill b = newBill(QStringLiteral("采购入库"), depot);
        for (const auto& [code, qty, price] : lines) {
            BillLine l;
            l.goodscode = code;
            l.number = qty;
            l.price = Money(price);
            l.billcode = b.header.billcode;
            TdmBill::RecalcLine(l);
            b.lines << l;
        }
        QVERIFY(TdmBill(db()).SaveBill(b, kind(QStringLiteral("采购入库")), true, {}).saved());
        QVERIFY(TdmInOut(db()).Audit(b.header.billcode).done);
    }

    StockValue depotRow(const QString& depot, const QString& goods) const
    {
        return TdmBill(db()).RunningStock(goods, depot);
    }

    static const BomExplode::Material* find(const QList<BomExplode::Material>& list, const QString& code)
    {
        for (const BomExplode::Material& m : list)
            if (m.goodscode == code)
                return &m;
        return nullptr;
    }

    BillLine productLine(const QString& code) const
    {
        BillLine l;
        l.goodscode = code;
        l.billcode = QStringLiteral("SC202403050001");
        l.smallnumber = 1;
        return l;
    }

private slots:
    void initTestCase()
    {
        m_testDb = std::make_unique<TestDb>();
        for (const auto& [code, category] : { std::pair { "P", "成品" }, { "Q", "成品" }, { "R", "半成品" },
                 { "M1", "原材料" }, { "M2", "原材料" }, { "M3", "原材料" } })
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory) "
                               "values (?, ?, ?, '个', ?)"),
                { QString::fromUtf8(code), QStringLiteral("货品") + QString::fromUtf8(code),
                    QStringLiteral("规格") + QString::fromUtf8(code), QString::fromUtf8(category) });
        for (const auto& [product, material, number, depot] :
            { std::tuple { "P", "M1", 2.0, "D2" }, { "P", "M2", 1.0, "D1" }, { "R", "M3", 0.5, "D1" } })
            ExecSql(db(),
                QStringLiteral(
                    "insert into tBOMDetail (productcode, goodscode, \"number\", depotname) values (?, ?, ?, ?)"),
                { QString::fromUtf8(product), QString::fromUtf8(material), number, QString::fromUtf8(depot) });
        purchase(QStringLiteral("D2"), { { "M1", 10, "1.5" } });
        purchase(QStringLiteral("D1"), { { "M2", 4, "3" }, { "M1", 3, "2" } });
    }
    void cleanupTestCase() { m_testDb.reset(); }

    // The same bill of materials valued where each reader needs it: every material in its own
    // depot (the pick), all in the bill's depot (lines from a bill of materials), and the bills'
    // average over every depot (a product added by code).
    void materials_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<double>("m1Qty");
        QTest::addColumn<QString>("m1Price");
        QTest::addColumn<double>("m2Qty");
        QTest::addColumn<QString>("m2Price");
        QTest::addColumn<QString>("cost");
        QTest::newRow("own depot") << int(BomExplode::Stock::OwnDepot) << "" << 10.0 << "1.5" << 4.0 << "3"
                                   << "6";
        QTest::newRow("bill's depot") << int(BomExplode::Stock::InDepot) << "D1" << 3.0 << "2" << 4.0 << "3"
                                      << "7";
        QTest::newRow("depot without stock") << int(BomExplode::Stock::InDepot) << "D9" << 0.0 << "0" << 0.0 << "0"
                                             << "0";
        // M1: (10 × 1.5 + 3 × 2) / 13 = 1.6154.
        QTest::newRow("all depots") << int(BomExplode::Stock::AllDepots) << "" << 13.0 << "1.6154" << 4.0 << "3"
                                    << "6.2308";
    }
    void materials()
    {
        QFETCH(int, stock);
        QFETCH(QString, depot);
        QFETCH(double, m1Qty);
        QFETCH(QString, m1Price);
        QFETCH(double, m2Qty);
        QFETCH(QString, m2Price);
        QFETCH(QString, cost);
        const QList<BomExplode::Material> bom
            = BomExplode(db()).Materials(QStringLiteral("P"), BomExplode::Stock(stock), depot);
        QCOMPARE(bom.size(), 2);
        QCOMPARE(bom[0].goodscode, QStringLiteral("M1")); // entry order
        QCOMPARE(bom[0].goodsname, QStringLiteral("货品M1"));
        QCOMPARE(bom[0].depotname, QStringLiteral("D2"));
        QCOMPARE(bom[0].basenumber, 2.0);
        QCOMPARE(bom[0].depotnum, m1Qty);
        QCOMPARE(bom[0].price, Money(m1Price));
        QCOMPARE(bom[1].depotnum, m2Qty);
        QCOMPARE(bom[1].price, Money(m2Price));
        QCOMPARE(BomExplode::ProductCost(bom), Money(cost));
    }

    // A product without materials costs nothing and makes no material lines; a material without a
    // stock row reads stock 0 at cost 0 and is short as soon as any of it is needed.
    void withoutBomOrStock()
    {
        const BomExplode bomData(db());
        QVERIFY(bomData.HasBom(QStringLiteral("P")));
        QVERIFY(!bomData.HasBom(QStringLiteral("Q")));
        QVERIFY(bomData.Materials(QStringLiteral("Q"), BomExplode::Stock::OwnDepot).isEmpty());

        QList<MaterialLine> materials;
        BillLine q = productLine(QStringLiteral("Q"));
        BomExplode::MakeProduct(q, 3, bomData.Materials(QStringLiteral("Q"), BomExplode::Stock::OwnDepot), materials);
        QCOMPARE(q.number, 3.0);
        QCOMPARE(q.price, Money());
        QVERIFY(materials.isEmpty());

        for (BomExplode::Stock s : { BomExplode::Stock::OwnDepot, BomExplode::Stock::AllDepots }) {
            const QList<BomExplode::Material> r = bomData.Materials(QStringLiteral("R"), s);
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].depotnum, 0.0);
            QCOMPARE(r[0].price, Money());
            QVERIFY(r[0].isShort(1));
            QVERIFY(!r[0].isShort(0));
            QVERIFY(BomExplode::IsShort(r, 2));
        }
        // P needs 2 M1 of the 10 in D2 and 1 M2 of the 4 in D1 per product.
        const QList<BomExplode::Material> p = bomData.Materials(QStringLiteral("P"), BomExplode::Stock::OwnDepot);
        QVERIFY(!BomExplode::IsShort(p, 4));
        QVERIFY(BomExplode::IsShort(p, 4.5));
        QVERIFY(find(p, QStringLiteral("M2"))->isShort(4.5));
        QVERIFY(!find(p, QStringLiteral("M1"))->isShort(4.5));
    }

    // 3 of P makes 6 of M1 (2 per product); 5 of P makes 10. Another product's materials stay,
    // and making P again replaces its materials instead of adding them twice.
    void materialLinesFollowTheQuantity()
    {
        const BomExplode bomData(db());
        QList<MaterialLine> materials;
        BillLine p = productLine(QStringLiteral("P"));
        BillLine r = productLine(QStringLiteral("R"));
        BomExplode::MakeProduct(p, 3, bomData.Materials(QStringLiteral("P"), BomExplode::Stock::OwnDepot), materials);
        BomExplode::MakeProduct(r, 2, bomData.Materials(QStringLiteral("R"), BomExplode::Stock::OwnDepot), materials);
        QCOMPARE(p.price, Money(6));
        QCOMPARE(p.inprice, Money(6));
        QCOMPARE(p.money, Money(18));
        QCOMPARE(materials.size(), 3);
        const MaterialLine& m1 = materials[0];
        QCOMPARE(m1.goodscode, QStringLiteral("M1"));
        QCOMPARE(m1.productcode, QStringLiteral("P"));
        QCOMPARE(m1.billcode, p.billcode);
        QCOMPARE(m1.number, 6.0);
        QCOMPARE(m1.basenumber, 2.0);
        QCOMPARE(m1.price, Money("1.5"));
        QCOMPARE(m1.inprice, Money("1.5"));
        QCOMPARE(m1.depotname, QStringLiteral("D2"));
        QCOMPARE(m1.depotnum, 10.0);

        p.number = 5;
        TdmBill::ScaleMaterials(materials, p);
        QCOMPARE(materials[0].number, 10.0);
        QCOMPARE(materials[1].number, 5.0);
        QCOMPARE(materials[2].number, 1.0); // R's M3: 0.5 × 2, untouched

        BomExplode::MakeProduct(p, 1, bomData.Materials(QStringLiteral("P"), BomExplode::Stock::AllDepots), materials);
        QCOMPARE(materials.size(), 3);
        QCOMPARE(p.price, Money("6.2308"));
        double m1Total = 0;
        for (const MaterialLine& m : materials)
            if (m.goodscode == u"M1")
                m1Total += m.number;
        QCOMPARE(m1Total, 2.0);
    }

    void quantityProblem_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction") << 2.5 << "";
        QTest::newRow("zero") << 0.0 << "生产数量必须大于0！";
        QTest::newRow("negative") << -1.0 << "生产数量必须大于0！";
        QTest::newRow("not a number") << qQNaN() << "生产数量不是有效的数值";
        QTest::newRow("too large") << 1e12 << "生产数量超出允许的范围（不能超过99999999999.9999）";
    }
    void quantityProblem()
    {
        QFETCH(double, quantity);
        QFETCH(QString, message);
        QCOMPARE(BomExplode::QuantityProblem(quantity), message);
    }

    // Lines from a bill of materials on any bill: one per material, its quantity per product as
    // the small number, stock and cost of the bill's depot, the quantity left to the operator.
    void linesFromBom()
    {
        const QList<BillLine> lines = BomExplode::LinesOf(
            BomExplode(db()).Materials(QStringLiteral("P"), BomExplode::Stock::InDepot, QStringLiteral("D1")),
            QStringLiteral("XS202403050001"));
        QCOMPARE(lines.size(), 2);
        const BillLine& m1 = lines[0];
        QCOMPARE(m1.goodscode, QStringLiteral("M1"));
        QCOMPARE(m1.billcode, QStringLiteral("XS202403050001"));
        QCOMPARE(m1.goodsname, QStringLiteral("货品M1"));
        QCOMPARE(m1.smallnumber, 2.0);
        QCOMPARE(m1.bignumber, 0.0);
        QCOMPARE(m1.number, 0.0);
        QCOMPARE(m1.discount, 1.0);
        QCOMPARE(m1.price, Money(2));
        QCOMPARE(m1.inprice, Money(2));
        QCOMPARE(m1.depotnum, 3.0);
        QCOMPARE(m1.money, Money());
        QCOMPARE(lines[1].smallnumber, 1.0);
        QCOMPARE(lines[1].price, Money(3));
    }

    // A production bill made as the editor makes it: too many for the materials is refused at save,
    // 3 of P saves, audit puts P into D1 at its cost and takes each material out of its own depot,
    // un-audit gives everything back.
    void productionBillPostsAndRestores()
    {
        const BillKind production = kind(QStringLiteral("生产加工"));
        const BomExplode bomData(db());
        Bill b = newBill(production.name, QStringLiteral("D1"));
        b.header.custname.clear();
        BillLine p = productLine(QStringLiteral("P"));
        p.billcode = b.header.billcode;
        BomExplode::MakeProduct(p, 5, bomData.Materials(QStringLiteral("P"), BomExplode::Stock::OwnDepot), b.materials);
        b.lines << p;
        TdmBill::PaymentBox box;
        TdmBill::SaveCheck check = TdmBill(db()).CheckSave(b, production, true, false, box);
        QVERIFY(!check.ok());
        QVERIFY2(check.message.startsWith(QStringLiteral("原材料货品M2(M2)库存数量不足！")), qPrintable(check.message));
        QVERIFY(TdmBill(db()).CheckSave(b, production, true, true, box).ok()); // stock may go negative

        b.lines[0].number = 3;
        TdmBill::RecalcLine(b.lines[0]);
        TdmBill::ScaleMaterials(b.materials, b.lines[0]);
        check = TdmBill(db()).CheckSave(b, production, true, false, box);
        QVERIFY2(check.ok(), qPrintable(check.message));
        QVERIFY(TdmBill(db()).SaveBill(b, production, true, box).saved());
        const QString code = b.header.billcode;
        const Bill stored = TdmBill(db()).LoadBill(code);
        QCOMPARE(stored.materials.size(), 2);
        QCOMPARE(stored.materials[0].number, 6.0);
        QCOMPARE(stored.materials[0].basenumber, 2.0);
        QCOMPARE(stored.lines[0].price, Money(6));

        const StockValue m1D1 = depotRow(QStringLiteral("D1"), QStringLiteral("M1"));
        QVERIFY(TdmInOut(db()).Audit(code).done);
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("P")), (StockValue { 3, Money(6) }));
        QCOMPARE(depotRow(QStringLiteral("D2"), QStringLiteral("M1")), (StockValue { 4, Money("1.5") }));
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("M2")), (StockValue { 1, Money(3) }));
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("M1")), m1D1); // drawn from D2 only
        // The bills' own stock says the same.
        QCOMPARE(TdmBill(db()).BillStock(QStringLiteral("P"), QStringLiteral("D1")), (StockValue { 3, Money(6) }));
        QCOMPARE(TdmBill(db()).BillStock(QStringLiteral("M1"), QStringLiteral("D2")).qty, 4.0);

        QVERIFY(TdmInOut(db()).UnAudit(code).done);
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("P")).qty, 0.0);
        QCOMPARE(depotRow(QStringLiteral("D2"), QStringLiteral("M1")), (StockValue { 10, Money("1.5") }));
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("M2")), (StockValue { 4, Money(3) }));
        QCOMPARE(depotRow(QStringLiteral("D1"), QStringLiteral("M1")), m1D1);
        QCOMPARE(TdmBill(db()).BillStock(QStringLiteral("P"), QStringLiteral("D1")).qty, 0.0);

        QCOMPARE(TdmBill(db()).DeleteBill(code), TdmBill::DeleteResult::Deleted);
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tProductDetail where billcode = ?"), { code }).toInt(),
            0);
    }
};

QTEST_GUILESS_MAIN(TestProduction)
#include "tst_production.moc"
