/*
 * Qt Test cases for TdmChangDepotPrice, which writes a stock cost adjustment document and applies
 * its new costs. init clears the price documents, stock and journal, then seeds three stock rows:
 * G1 in depots A and B at cost 4, and G2 in A at 2.5; G3 exists as goods only. The doc helper
 * builds a document through the module: the next number, fixed header fields, and one line per
 * code from lineFor for the chosen depot. Tests check save, reload and re-save, the order of
 * validation messages, and that a failed save leaves prices and documents unchanged.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmChangDepotPrice.h"

#include <QtTest>
#include <memory>

// Stock cost adjustments on both databases: the new cost lands in the one depot only, quantities
// and the journal stay, the save checks in their order, duplicates and numbering.
class TestChangeDepotPrice : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // -1 comes back when the depot has no row for the goods, which sets a missing row apart from a
    // zero cost.
    double depotPrice(const QString& depot, const QString& code) const
    {
        return ScalarSql(
            db(), QStringLiteral("select price from tDepot where depotname = ? and goodscode = ?"), { depot, code }, -1)
            .toDouble();
    }
    double depotQty(const QString& depot, const QString& code) const
    {
        return ScalarSql(
            db(), QStringLiteral("select qty from tDepot where depotname = ? and goodscode = ?"), { depot, code }, -1)
            .toDouble();
    }
    // newNumber is asked again on each call; with no save in between, two documents get the same
    // number.
    PriceDoc doc(const QString& depot, const QStringList& codes) const
    {
        TdmChangDepotPrice dm(db());
        PriceDoc d;
        d.billcode = dm.newNumber();
        d.adddate = QDate(2024, 5, 6);
        d.depotname = depot;
        d.maker = QStringLiteral("admin");
        d.username = QStringLiteral("张三");
        // lineFor's result is dereferenced without a check, so it must hold a value for every code
        // passed.
        for (const QString& c : codes)
            d.lines << *dm.lineFor(c, depot);
        return d;
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        for (const char* g : { "G1", "G2", "G3" })
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit) values (?, ?, ?)"),
                { QLatin1String(g), QStringLiteral("货品") + QLatin1String(g), QStringLiteral("个") });
    }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        ExecSql(db(), QStringLiteral("delete from tPriceMaster"));
        ExecSql(db(), QStringLiteral("delete from tPriceDetail"));
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        ExecSql(db(), QStringLiteral("delete from tInOut"));
        const QString ins = QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, ?)");
        ExecSql(db(), ins, { QStringLiteral("A"), QStringLiteral("G1"), 10.0, 4.0 });
        ExecSql(db(), ins, { QStringLiteral("B"), QStringLiteral("G1"), 7.0, 4.0 });
        ExecSql(db(), ins, { QStringLiteral("A"), QStringLiteral("G2"), 3.0, 2.5 });
    }

    void adjustsOneDepotOnly()
    {
        TdmChangDepotPrice dm(db());
        // G1 has stock in A, while G3 has no stock row anywhere.
        PriceDoc d = doc(QStringLiteral("A"), { QStringLiteral("G1"), QStringLiteral("G3") });
        QCOMPARE(d.lines[0].oldprice, Money("4.00"));
        QCOMPARE(d.lines[0].depotqty, 10.0);
        QCOMPARE(d.lines[0].newprice, Money("4.00")); // a new line starts at the current cost
        QCOMPARE(d.lines[1].oldprice, Money()); // no stock row: cost 0, stock 0
        d.lines[0].newprice = Money("5.00");
        d.lines[1].newprice = Money("9.00");
        // true is passed for a new document; re-saving a loaded one below passes false.
        const QString code = dm.save(d, true);
        QVERIFY(code.startsWith(QLatin1String("TJ")));
        // Only A/G1 takes the new cost of 5; B/G1, the quantities and A/G2 stay as seeded.
        QCOMPARE(depotPrice(QStringLiteral("A"), QStringLiteral("G1")), 5.0);
        QCOMPARE(depotPrice(QStringLiteral("B"), QStringLiteral("G1")), 4.0);
        QCOMPARE(depotQty(QStringLiteral("A"), QStringLiteral("G1")), 10.0);
        QCOMPARE(depotQty(QStringLiteral("B"), QStringLiteral("G1")), 7.0);
        QCOMPARE(depotPrice(QStringLiteral("A"), QStringLiteral("G2")), 2.5);
        // The goods without a stock row gets none.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tDepot where goodscode = 'G3'")).toInt(), 0);
        // An adjustment writes no journal rows.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tInOut")).toInt(), 0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select billtype from tPriceMaster where billcode = ?"), { code })
                     .toString(),
            QStringLiteral("调成本价"));

        // Reopened later, the old cost is the current one, the new cost the stored one.
        ExecSql(db(), QStringLiteral("update tDepot set price = 6 where depotname = 'A' and goodscode = 'G1'"));
        const std::optional<PriceDoc> again = dm.load(code);
        QVERIFY(again);
        QCOMPARE(again->lines.size(), 2);
        QCOMPARE(again->lines[0].goodscode, QStringLiteral("G1"));
        QCOMPARE(again->lines[0].oldprice, Money("6.00"));
        QCOMPARE(again->lines[0].newprice, Money("5.00"));
        QCOMPARE(again->username, QStringLiteral("张三"));

        // Editing replaces the lines under the same number.
        PriceDoc edited = *again;
        // Dropping the G3 line and setting 4.50 leaves one detail line, and A/G1 takes 4.5.
        edited.lines.removeLast();
        edited.lines[0].newprice = Money("4.50");
        QCOMPARE(dm.save(edited, false), code);
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPriceDetail where billcode = ?"), { code }).toInt(),
            1);
        QCOMPARE(depotPrice(QStringLiteral("A"), QStringLiteral("G1")), 4.5);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPriceMaster")).toInt(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("message");
        // With no lines, the empty depot and handler are not reported: lines are checked first,
        // then the depot, then the handler.
        QTest::newRow("no lines before no depot") << 0 << ""
                                                  << "" << false << "没有明细数据，不能保存!";
        QTest::newRow("no depot before no user") << 1 << " "
                                                 << "" << false << "请填写仓库!";
        QTest::newRow("no user") << 1 << "A"
                                 << " " << false << "请填写经办人!";
        QTest::newRow("goods twice") << 1 << "A"
                                     << "张三" << true << "该货品已经录入，请不要重复录入！";
    }
    void refusals()
    {
        QFETCH(int, lines);
        QFETCH(QString, depot);
        QFETCH(QString, user);
        QFETCH(bool, duplicate);
        QFETCH(QString, message);
        // Documents are always built for depot A; the depot and handler are then replaced by the
        // row's values.
        PriceDoc d = doc(QStringLiteral("A"), lines ? QStringList { QStringLiteral("G1") } : QStringList());
        d.depotname = depot;
        d.username = user;
        if (!d.lines.isEmpty())
            d.lines[0].newprice = Money("8.00");
        // addProblem refuses G1, which is already a line, and accepts G2; the copied line then
        // makes the document itself hold a duplicate.
        if (duplicate) {
            QCOMPARE(TdmChangDepotPrice::addProblem(d, QStringLiteral("G1")), message);
            QVERIFY(TdmChangDepotPrice::addProblem(d, QStringLiteral("G2")).isEmpty());
            d.lines << d.lines[0];
        } else {
            // check followed by checkMessage must give the same text that save throws.
            QCOMPARE(TdmChangDepotPrice::checkMessage(TdmChangDepotPrice::check(d)), message);
        }
        // The save must throw DbError with that message and write nothing.
        try {
            TdmChangDepotPrice(db()).save(d, true);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPriceMaster")).toInt(), 0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPriceDetail")).toInt(), 0);
        QCOMPARE(depotPrice(QStringLiteral("A"), QStringLiteral("G1")), 4.0);
    }

    void takenNumberMovesOnAndBadValueWritesNothing()
    {
        TdmChangDepotPrice dm(db());
        PriceDoc first = doc(QStringLiteral("A"), { QStringLiteral("G1") });
        PriceDoc second = doc(QStringLiteral("A"), { QStringLiteral("G2") });
        // Neither document is saved yet, so both carry the same number.
        QCOMPARE(first.billcode, second.billcode);
        const QString a = dm.save(first, true);
        QVERIFY(dm.numberTaken(a));
        // The first save took the number, so the second moves on to another number and gets its
        // own detail line.
        const QString b = dm.save(second, true);
        QVERIFY(a != b);
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPriceDetail where billcode = ?"), { b }).toInt(), 1);

        PriceDoc bad = doc(QStringLiteral("A"), { QStringLiteral("G1"), QStringLiteral("G2") });
        bad.lines[0].newprice = Money("7.00");
        // One unit past MaxStoredUnits; the valid 7.00 on the first line must not be written
        // either, so A/G1 stays at 4 and there are still two documents.
        bad.lines[1].newprice = Money::fromUnits(Money::MaxStoredUnits + 1);
        QVERIFY_THROWS_EXCEPTION(DbError, dm.save(bad, true));
        QCOMPARE(depotPrice(QStringLiteral("A"), QStringLiteral("G1")), 4.0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPriceMaster")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestChangeDepotPrice)
#include "tst_changedepotprice.moc"
