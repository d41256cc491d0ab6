/*
 * Qt Test cases for TdmCheckDepot, which rebuilds stock (tDepot) and the journal (tInOut) by
 * auditing the bills again. The bill helper writes an unaudited header and its lines from a short
 * text spec, and state flattens stock, journal, line costs and audit flags into comparable
 * strings. fixture audits three bills out of date order, alters G2's cost by hand and adds a cost
 * adjustment document, so keeping the old state would differ from a fresh audit. init clears all
 * six tables before each test function.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBillType.h"
#include "bills/TdmCheckDepot.h"
#include "bills/TdmInOut.h"

#include <QtTest>
#include <memory>

// Stock repair on both databases: it leaves what auditing every bill by date and number leaves,
// a cancel or a failure of the whole keeps the previous stock, a bill that cannot post is
// reported and the rest goes on, admin only, and no bills empties the stock.
class TestCheckDepot : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }
    // A null result counts as 0.
    int count(const QString& sql) const { return ScalarSql(db(), sql, {}, 0).toInt(); }

    // An unaudited bill: "<kind> <depot> <goods>*<qty>@<price> ...".
    void bill(const QString& code, QDate day, const QString& spec)
    {
        // The first word is the bill type name and the second the depot; each further word is one
        // line.
        const QStringList head = spec.split(u' ', Qt::SkipEmptyParts);
        const std::optional<BillKind> kind = TdmBillType(db()).KindByName(head[0]);
        // QVERIFY here returns only from this helper, so the caller goes on after a failed lookup.
        QVERIFY(kind);
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", billtype, "
                           "\"sign\", \"check\") values (?, ?, '供应商', ?, 't', 't', ?, ?, 0)"),
            { code, day, head[1], kind->name, kind->sign });
        for (qsizetype i = 2; i < head.size(); ++i) {
            const QStringList g = head[i].split(u'*');
            // "G1*10@3" becomes goods G1, quantity 10 and price 3; a missing price counts as 0.
            const QStringList qp = g[1].split(u'@');
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "inprice, depotnum) values (?, ?, ?, ?, 1, 0, 0, 0)"),
                { code, g[0], Money(QVariant(qp.value(1, QStringLiteral("0")))).toVariant(), qp[0].toDouble() });
        }
    }
    QStringList state() const
    {
        QStringList out;
        // Costs print with four decimals, so 4.5 becomes 4.5000.
        for (QSqlQuery q = OpenSql(db(),
                 QStringLiteral("select depotname, goodscode, qty, price from tDepot order by depotname, goodscode"));
             q.next();)
            out << QStringLiteral("%1/%2 %3@%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                           Money(q.value(3)).toString(4));
        for (QSqlQuery q = OpenSql(db(),
                 QStringLiteral("select billcode, goodscode, qty, inprice, depotname, flag from tInOut order by id"));
             q.next();)
            out << QStringLiteral("j %1 %2 %3 %4 %5 %6")
                       .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                           Money(q.value(3)).toString(4), q.value(4).toString(), q.value(5).toString());
        for (QSqlQuery q
             = OpenSql(db(), QStringLiteral("select billcode, inprice from tBillDetail order by billcode, id"));
             q.next();)
            out << QStringLiteral("l %1 %2").arg(q.value(0).toString(), Money(q.value(1)).toString(4));
        for (QSqlQuery q = OpenSql(db(), QStringLiteral("select billcode, \"check\" from tBill order by billcode"));
             q.next();)
            out << QStringLiteral("b %1 %2").arg(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    // Bills whose numbers do not follow their dates, audited in another order than repair uses.
    void fixture()
    {
        bill(QStringLiteral("B3"), QDate(2024, 1, 3), QStringLiteral("销售出库 A G1*4@9"));
        bill(QStringLiteral("B1"), QDate(2024, 1, 1), QStringLiteral("采购入库 A G1*10@3 G2*5@2"));
        bill(QStringLiteral("B2"), QDate(2024, 1, 2), QStringLiteral("采购入库 A G1*10@6"));
        // A9 has B2's date but sorts first by number, and it is never audited here.
        bill(QStringLiteral("A9"), QDate(2024, 1, 2), QStringLiteral("采购入库 B G2*1@7"));
        const TdmInOut posting(db());
        // The audit order is B3, B2, B1, so the sale of 4 is posted before any purchase.
        for (const char* c : { "B3", "B2", "B1" })
            QVERIFY(posting.Audit(QLatin1String(c)).done);
        ExecSql(db(), QStringLiteral("update tDepot set price = 99 where goodscode = 'G2'")); // a hand adjustment
        // A cost adjustment document makes HasCostAdjustments true.
        ExecSql(db(), QStringLiteral("insert into tPriceMaster (billcode) values ('TJ1')"));
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        for (const char* g : { "G1", "G2" })
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                { QLatin1String(g), QLatin1String(g) });
    }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        for (const char* t : { "tBill", "tBillDetail", "tProductDetail", "tDepot", "tInOut", "tPriceMaster" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    void repairEqualsAFreshAuditInItsOrder()
    {
        fixture();
        TdmCheckDepot dm(db());
        // All four bills count, including the unaudited A9.
        QCOMPARE(dm.BillCount(), 4);
        QVERIFY(dm.HasCostAdjustments());
        QList<int> seen;
        // The callback gets the bills done and the total; returning true goes on, here only while
        // the total is 4.
        const TdmCheckDepot::Report r = dm.Repair(QStringLiteral("admin"), [&](int done, int total) {
            seen << done;
            return total == 4;
        });
        QVERIFY(!r.cancelled);
        QCOMPARE(r.bills, 4);
        QVERIFY(r.failures.isEmpty());
        QCOMPARE(seen, (QList<int> { 1, 2, 3, 4 }));
        const QStringList repaired = state();

        // The same bills audited by hand in date, then number order.
        ExecSql(db(), QStringLiteral("update tBill set \"check\" = 0"));
        ExecSql(db(), QStringLiteral("delete from tInOut"));
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        ExecSql(db(), QStringLiteral("update tBillDetail set inprice = 0"));
        // Date, then number: B1 on 1/1, A9 and B2 on 1/2 with A9 first, then B3.
        for (const char* c : { "B1", "A9", "B2", "B3" })
            QVERIFY(TdmInOut(db()).Audit(QLatin1String(c)).done);
        QCOMPARE(repaired, state());
        QVERIFY(repaired.contains(QStringLiteral("A/G1 16@4.5000"))); // (10×3 + 10×6) ÷ 20, then 4 out
        QVERIFY(repaired.contains(QStringLiteral("A/G2 5@2.0000"))); // the hand adjustment is gone
        QCOMPARE(count(QStringLiteral("select count(*) from tBill where \"check\" = 1")), 4);
        // Replaying the journal gives one entry per stock row.
        const auto replay = TdmInOut::Replay(TdmInOut(db()).Journal());
        QCOMPARE(replay.size(), count(QStringLiteral("select count(*) from tDepot")));
    }

    void cancelAndRefusalKeepTheStock()
    {
        fixture();
        const QStringList before = state();
        TdmCheckDepot dm(db());
        // Returning false once two bills are done cancels the whole repair.
        const TdmCheckDepot::Report r = dm.Repair(QStringLiteral("admin"), [](int done, int) { return done < 2; });
        QVERIFY(r.cancelled);
        QCOMPARE(state(), before);
        // A user other than admin is refused with DbError, and the stock stays.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.Repair(QStringLiteral("张三")));
        QCOMPARE(state(), before);
        // The name check is case-sensitive: Admin may not repair.
        QVERIFY(!TdmCheckDepot::MayRepair(QStringLiteral("Admin")));
    }

    void aFailingBillIsReportedAndTheRestGoesOn()
    {
        bill(QStringLiteral("C1"), QDate(2024, 1, 1), QStringLiteral("采购入库 A G1*10@3"));
        // The second line leaves a sliver of stock whose average cost is beyond any amount.
        bill(QStringLiteral("C2"), QDate(2024, 1, 2), QStringLiteral("采购入库 A G1*5@5 G1*-14.9999@900000000000000"));
        bill(QStringLiteral("C3"), QDate(2024, 1, 3), QStringLiteral("采购入库 A G2*2@4"));
        const TdmCheckDepot::Report r = TdmCheckDepot(db()).Repair(QStringLiteral("admin"));
        // Only C1 and C3 count; C2 stays unaudited and writes no journal rows.
        QCOMPARE(r.bills, 2);
        QCOMPARE(r.failures.size(), 1);
        QCOMPARE(r.failures[0].billcode, QStringLiteral("C2"));
        QVERIFY(!r.failures[0].reason.isEmpty());
        QCOMPARE(state().filter(QStringLiteral("b ")),
            (QStringList { QStringLiteral("b C1 1"), QStringLiteral("b C2 0"), QStringLiteral("b C3 1") }));
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut where billcode = 'C2'")), 0);
        // A/G1 holds only C1's 10 at 3, so C2's first line was not kept either.
        QVERIFY(state().contains(QStringLiteral("A/G1 10@3.0000")));
    }

    void noBillsEmptiesTheTables()
    {
        // Leftover stock and journal rows with no bills behind them.
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('A', 'G1', 3, 1)"));
        ExecSql(db(),
            QStringLiteral("insert into tInOut (billcode, goodscode, qty, price, inprice, depotname, flag) "
                           "values ('X', 'G1', 3, 1, 1, 'A', 1)"));
        const TdmCheckDepot::Report r = TdmCheckDepot(db()).Repair(QStringLiteral("admin"));
        QCOMPARE(r.bills, 0);
        QCOMPARE(count(QStringLiteral("select count(*) from tDepot")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), 0);
    }
};

QTEST_GUILESS_MAIN(TestCheckDepot)
#include "tst_checkdepot.moc"
