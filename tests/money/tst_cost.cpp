/*
 * Runs TdmCost against one shared TestDb whose tCost and tPayDetail tables are emptied before
 * every test and data row. Each test builds a CostInput with the input helper, takes a number from
 * newNumber, then calls check, save, load, remove or openList and compares what comes back. A
 * refused save shows up as a DbError whose message must equal checkMessage of the check result,
 * and tCost must then hold no row. The last test reads saved adjustments back through
 * TdmPay::LoadOpenItems and allocates against them with AllocateInOrder.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "money/TdmCost.h"
#include "money/TdmPay.h"

#include <QtTest>
#include <memory>

// Receivable and payable adjustments on both databases: the save checks in their order, storing
// and editing, the list filters, numbering, and the adjustment as an open item.
class TestCost : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // Valid only between initTestCase and cleanupTestCase, while m_t holds the TestDb.
    const Database& db() const { return m_t->db(); }

    // Fixes the date at 2024-03-05 and leaves billcode and memo to the caller. The text fields go
    // in untrimmed, so the tests can see how save and check treat spaces and number text.
    static CostInput input(const QString& partner, const QString& fk, const QString& sk, const QString& user)
    {
        CostInput in;
        in.adddate = QDate(2024, 3, 5);
        in.custname = partner;
        in.fkText = fk;
        in.skText = sk;
        in.user = user;
        return in;
    }
    // Keeps the order openList returns, so the list comparisons check order as well as membership.
    QStringList listed(const CostFilter& f) const
    {
        QSqlQuery q = TdmCost(db()).openList(f);
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("billcode")).toString();
        return out;
    }

private slots:
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    // QtTest calls this before every test function and every data row. Each one therefore starts
    // with no adjustments and no receipt lines, including the line that saveEditDelete adds.
    void init()
    {
        ExecSql(db(), QStringLiteral("delete from tCost"));
        ExecSql(db(), QStringLiteral("delete from tPayDetail"));
    }

    // Each failing row breaks several rules at once to show which check is reported first. A blank
    // partner wins over zero amounts and an empty handler, and zero amounts win over an empty
    // handler. The passing rows show that the both-zero rule works on the text: 0.00 with 0 saves.
    // They also show that an empty box or a negative amount is accepted.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("fk");
        QTest::addColumn<QString>("sk");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("no partner comes first") << " "
                                                << "0"
                                                << "0"
                                                << ""
                                                << "往来单位不能为空，请选择往来单位！";
        QTest::newRow("both 0 before the handler") << "客户甲"
                                                   << "0"
                                                   << "0"
                                                   << ""
                                                   << "应收应付不能同时为0！";
        QTest::newRow("no handler") << "客户甲"
                                    << "0"
                                    << "10"
                                    << " "
                                    << "经办人不能为空！";
        QTest::newRow("0.00 is not the text 0") << "客户甲"
                                                << "0.00"
                                                << "0"
                                                << "张三"
                                                << "";
        QTest::newRow("0 with 0.00") << "客户甲"
                                     << "0"
                                     << "0.00"
                                     << "张三"
                                     << "";
        QTest::newRow("negative receivable") << "客户甲"
                                             << "0"
                                             << "-50"
                                             << "张三"
                                             << "";
        QTest::newRow("empty box reads as 0") << "客户甲"
                                              << ""
                                              << "12.5"
                                              << "张三"
                                              << "";
        QTest::newRow("not a number") << "客户甲"
                                      << "1-2"
                                      << "0"
                                      << "张三"
                                      << "请输入正确的数值！";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, partner);
        QFETCH(QString, fk);
        QFETCH(QString, sk);
        QFETCH(QString, user);
        QFETCH(QString, message);
        const TdmCost cost(db());
        CostInput in = input(partner, fk, sk, user);
        in.billcode = cost.newNumber();
        // The message from check alone must match before save is tried. The failing branch then
        // requires save to throw that same message.
        QCOMPARE(TdmCost::checkMessage(TdmCost::check(in)), message);
        if (message.isEmpty()) {
            // With no clash on the number, save returns the code it was given.
            QCOMPARE(cost.save(in, true), in.billcode);
            const CostRecord r = *cost.load(in.billcode);
            // Stored amounts must equal what amountFromText makes of the same text, so an empty
            // box or 0.00 must parse there as well.
            QCOMPARE(r.fkcost, *TdmCost::amountFromText(fk));
            QCOMPARE(r.skcost, *TdmCost::amountFromText(sk));
            return;
        }
        try {
            cost.save(in, true);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        // The refused save must leave no row behind.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCost")).toInt(), 0);
    }

    void saveEditDelete()
    {
        const TdmCost cost(db());
        // Spaces around partner, handler and memo check that save stores them trimmed.
        CostInput in = input(
            QStringLiteral(" 客户甲 "), QStringLiteral("0"), QStringLiteral("200.05"), QStringLiteral(" 张三 "));
        // With a date the number is CC, then the date as 20240305, then a four-digit sequence that
        // starts at 0001.
        in.billcode = cost.newNumber(QDate(2024, 3, 5));
        QCOMPARE(in.billcode, QStringLiteral("CC202403050001"));
        in.memo = QStringLiteral(" 运费 ");
        cost.save(in, true);
        // The sequence advances only once a number is stored: after the save the same date yields
        // 0002.
        QCOMPARE(cost.newNumber(QDate(2024, 3, 5)), QStringLiteral("CC202403050002"));

        CostRecord r = *cost.load(in.billcode);
        QCOMPARE(r.custname, QStringLiteral("客户甲"));
        QCOMPARE(r.user, QStringLiteral("张三"));
        QCOMPARE(r.memo, QStringLiteral("运费"));
        QCOMPARE(r.adddate, QDate(2024, 3, 5));
        QCOMPARE(r.skcost, Money("200.05"));
        QVERIFY(r.fkcost.isZero());

        // Edit under the same number.
        in.fkText = QStringLiteral("-3");
        in.adddate = QDate(2024, 3, 9);
        // An edit (false) updates the row in place and returns the same code, so the row count
        // stays 1.
        QCOMPARE(cost.save(in, false), in.billcode);
        r = *cost.load(in.billcode);
        QCOMPARE(r.fkcost, Money(-3));
        QCOMPARE(r.adddate, QDate(2024, 3, 9));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCost")).toInt(), 1);

        // A receipt line naming the adjustment stays when it is deleted.
        ExecSql(db(),
            QStringLiteral(
                "insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values ('SK1', ?, 50, 0)"),
            { in.billcode });
        QVERIFY(cost.remove(in.billcode));
        QVERIFY(!cost.load(in.billcode));
        // A second remove finds nothing and returns false.
        QVERIFY(!cost.remove(in.billcode));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail")).toInt(), 1);
        // Editing one that was deleted meanwhile stores nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, cost.save(in, false));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCost")).toInt(), 0);
    }

    // A new adjustment whose number was taken meanwhile is stored under the next one.
    void numberTakenIsRenumbered()
    {
        const TdmCost cost(db());
        CostInput in
            = input(QStringLiteral("客户甲"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("张三"));
        // The number comes from newNumber and is then occupied by another partner's row before
        // saving.
        in.billcode = cost.newNumber();
        ExecSql(db(), QStringLiteral("insert into tCost (billcode, custname) values (?, '别人')"), { in.billcode });
        const QString stored = cost.save(in, true);
        // save returns the code it actually used, and the other row keeps its own partner.
        QVERIFY(stored != in.billcode);
        QCOMPARE(cost.load(stored)->custname, QStringLiteral("客户甲"));
        QCOMPARE(cost.load(in.billcode)->custname, QStringLiteral("别人"));
    }

    void listFilters_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("codes");
        // Checked against the four rows added in listFilters. 2024-03-01 and 2024-03-10 are both
        // listed, and 2024-02-28 is outside every range. abc matches ABC 公司 and abc 100%, while %
        // matches only the latter.
        QTest::newRow("both ends included") << QDate(2024, 3, 1) << QDate(2024, 3, 10) << ""
                                            << QStringList { "CC202403010001", "CC202403050001", "CC202403100001" };
        QTest::newRow("inside") << QDate(2024, 3, 2) << QDate(2024, 3, 9) << "" << QStringList { "CC202403050001" };
        QTest::newRow("partner part, any case")
            << QDate(2024, 1, 1) << QDate(2024, 12, 31) << "abc" << QStringList { "CC202403010001", "CC202403100001" };
        QTest::newRow("percent taken literally")
            << QDate(2024, 1, 1) << QDate(2024, 12, 31) << "%" << QStringList { "CC202403100001" };
    }
    void listFilters()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, partner);
        QFETCH(QStringList, codes);
        // Inserts a raw tCost row with skcost 1 and fkcost 0; only code, date and partner vary.
        auto add = [&](const char* code, QDate d, const char* cust) {
            ExecSql(db(),
                QStringLiteral(
                    "insert into tCost (billcode, adddate, custname, skcost, fkcost) values (?, ?, ?, 1, 0)"),
                { QString::fromUtf8(code), d, QString::fromUtf8(cust) });
        };
        // The rows are inserted out of date order, so the expected lists also check that openList
        // sorts them by date and code, which agree here.
        add("CC202403050001", QDate(2024, 3, 5), "客户乙");
        add("CC202403010001", QDate(2024, 3, 1), "ABC 公司");
        add("CC202403100001", QDate(2024, 3, 10), "abc 100%");
        add("CC202402280001", QDate(2024, 2, 28), "客户丙");
        // The braces fill CostFilter in the order from, to, partner.
        QCOMPARE(listed({ from, to, partner }), codes);
    }

    // As open items: a receivable of 200, a receivable of -50 settled first by allocation, both
    // amounts as one receivable item of their sum, a payable one on the supplier side.
    void adjustmentsAsOpenItems()
    {
        const TdmCost cost(db());
        // Each save takes the next number for its own date. The four adjustments are dated
        // 2024-03-01 to 2024-03-04 and come back in that order.
        auto save = [&](const char* fk, const char* sk, QDate d) {
            CostInput in
                = input(QStringLiteral("客户甲"), QString::fromUtf8(fk), QString::fromUtf8(sk), QStringLiteral("张三"));
            in.adddate = d;
            in.billcode = cost.newNumber(d);
            return cost.save(in, true);
        };
        const QString plus = save("0", "200", QDate(2024, 3, 1));
        const QString minus = save("0", "-50", QDate(2024, 3, 2));
        const QString both = save("20", "30", QDate(2024, 3, 3));
        const QString payable = save("80", "0", QDate(2024, 3, 4));

        // Side 1 lists three items. The adjustment with only a payable amount does not appear on
        // this side.
        QList<PayLine> items = TdmPay(db()).LoadOpenItems(QStringLiteral("客户甲"), 1);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].relationbill, plus);
        QCOMPARE(items[0].tmon, Money(200));
        QCOMPARE(items[1].relationbill, minus);
        QCOMPARE(items[1].tmon, Money(-50));
        QCOMPARE(items[1].paytype, QStringLiteral("-"));
        QCOMPARE(items[2].relationbill, both);
        QCOMPARE(items[2].tmon, Money(50));
        QCOMPARE(items[2].type, QStringLiteral("应收调整"));
        // Allocating 100: the -50 item is settled in full first, which frees another 50. The 150
        // then goes to the 200 item, and nothing is left for the item of 50.
        TdmPay::AllocateInOrder(items, Money(100));
        QCOMPARE(items[0].paymoney, Money(150));
        QCOMPARE(items[1].paymoney, Money(-50));
        QCOMPARE(items[2].paymoney, Money());

        // Side -1 shows only the adjustment with 80 payable and 0 receivable.
        const QList<PayLine> supplier = TdmPay(db()).LoadOpenItems(QStringLiteral("客户甲"), -1);
        QCOMPARE(supplier.size(), 1);
        QCOMPARE(supplier[0].relationbill, payable);
        QCOMPARE(supplier[0].type, QStringLiteral("应付调整"));
        QCOMPARE(supplier[0].tmon, Money(80));
    }
};

QTEST_GUILESS_MAIN(TestCost)
#include "tst_cost.moc"
