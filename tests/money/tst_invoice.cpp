/*
 * Exercises TdmInvoice against one shared TestDb whose tInvoice, tPay and tPayDetail tables are
 * emptied before every test. The pay helper writes tPay headers with a sign plus one tPayDetail
 * line per amount, which gives stillToInvoice and openSummary something to read. Invoices enter
 * either through save with a kind prefix, SP or KP, or as raw inserts. A refused save throws a
 * DbError whose message equals checkMessage of the check result, and tInvoice must stay empty
 * afterwards. Numbers from newNumber carry the prefix, the date and a sequence, and save replaces
 * a number that is already taken.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "money/TdmInvoice.h"

#include <QtTest>
#include <memory>

// Invoices on both databases: the amount still to invoice, the save checks in their order,
// kinds kept on edit, deletion and numbering.
class TestInvoice : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // Valid only between initTestCase and cleanupTestCase, while m_t holds the TestDb.
    const Database& db() const { return m_t->db(); }

    // A receipt (sign 1) or payment (sign -1) of one line per amount.
    void pay(const QString& code, int sign, const QString& partner, const QList<double>& lines)
    {
        // Every header is dated 2024-03-05 as text, and each amount becomes its own tPayDetail row
        // under the same code.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, ?, ?)"),
            { code, QStringLiteral("2024-03-05"), partner, sign });
        for (double m : lines)
            ExecSql(db(), QStringLiteral("insert into tPayDetail (billcode, paymoney) values (?, ?)"), { code, m });
    }
    // Fixes the date at 2024-03-06 and leaves cashcode and oldbill to the caller; the texts go in
    // untrimmed.
    static InvoiceInput input(const QString& partner, const QString& money, const QString& user)
    {
        InvoiceInput in;
        in.adddate = QDate(2024, 3, 6);
        in.custname = partner;
        in.moneyText = money;
        in.user = user;
        return in;
    }

private slots:
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    // Runs before every test and data row. tCustom is not cleared here, only in partnerSummary.
    void init()
    {
        for (const char* table : { "tInvoice", "tPay", "tPayDetail" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    // 1000 paid to a supplier with 600 received leaves 400; the other side and other partners
    // do not count; a refunded return lowers what was paid; deleting an invoice raises it again.
    void stillToInvoice()
    {
        const TdmInvoice inv(db());
        // Before any payment exists, stillToInvoice returns no value at all rather than zero.
        QVERIFY(!inv.stillToInvoice(QStringLiteral("SP"), QStringLiteral("供应商甲")));
        pay(QStringLiteral("FK202403050001"), -1, QStringLiteral("供应商甲"), { 700, 300 });
        pay(QStringLiteral("SK202403050001"), 1, QStringLiteral("供应商甲"), { 50 });
        pay(QStringLiteral("FK202403050002"), -1, QStringLiteral("供应商乙"), { 999 });
        // Only this partner's payments count: 700 + 300 = 1000. The receipt of 50 and the other
        // partner's 999 are left out.
        QCOMPARE(*inv.stillToInvoice(QStringLiteral("SP"), QStringLiteral("供应商甲")), Money(1000));
        const QString a = inv.save(QStringLiteral("SP"), input(QStringLiteral("供应商甲"), "450", "张三"), true);
        inv.save(QStringLiteral("SP"), input(QStringLiteral("供应商甲"), "150", "张三"), true);
        // An issued invoice to the same partner is of the other side.
        inv.save(QStringLiteral("KP"), input(QStringLiteral("供应商甲"), "20", "张三"), true);
        // For SP, 1000 paid less 450 + 150 in received invoices leaves 400. For KP, the 50
        // received less the 20 issued leaves 30.
        QCOMPARE(*inv.stillToInvoice(QStringLiteral("SP"), QStringLiteral("供应商甲")), Money(400));
        QCOMPARE(*inv.stillToInvoice(QStringLiteral("KP"), QStringLiteral("供应商甲")), Money(30));
        // No receipts at all: nothing to propose, invoices or not.
        QVERIFY(!inv.stillToInvoice(QStringLiteral("KP"), QStringLiteral("供应商乙")));
        // A purchase return refunded: its line is negative and lowers what was paid.
        pay(QStringLiteral("FK202403050003"), -1, QStringLiteral("供应商甲"), { -100 });
        // The refund makes the paid total 1000 - 100 = 900, and 900 - 600 = 300.
        QCOMPARE(*inv.stillToInvoice(QStringLiteral("SP"), QStringLiteral("供应商甲")), Money(300));
        QVERIFY(inv.remove(a));
        // Removing the invoice of 450 gives 900 - 150 = 750, and a second remove of the same code
        // returns false.
        QCOMPARE(*inv.stillToInvoice(QStringLiteral("SP"), QStringLiteral("供应商甲")), Money(750));
        QVERIFY(!inv.remove(a));
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message"); // empty: saved
        // The first row fails all three checks and must report the partner. The second row fails
        // the handler and the amount and must report the handler. A bad number and a negative one
        // share one message, while an empty box and an amount with surrounding spaces both save.
        QTest::newRow("partner first") << " "
                                       << "x"
                                       << ""
                                       << "往来单位不能为空！";
        QTest::newRow("handler before the amount") << "甲"
                                                   << "x"
                                                   << " "
                                                   << "经办人不能为空！";
        QTest::newRow("not a number") << "甲"
                                      << "1.2.3"
                                      << "张三"
                                      << "请输入正确的金额（0或更大的数值）！";
        QTest::newRow("negative") << "甲"
                                  << "-5"
                                  << "张三"
                                  << "请输入正确的金额（0或更大的数值）！";
        QTest::newRow("empty reads as 0") << "甲"
                                          << ""
                                          << "张三"
                                          << "";
        QTest::newRow("amount") << "甲"
                                << " 12.34 "
                                << "张三"
                                << "";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, partner);
        QFETCH(QString, money);
        QFETCH(QString, user);
        QFETCH(QString, message);
        const TdmInvoice inv(db());
        InvoiceInput in = input(partner, money, user);
        in.cashcode = inv.newNumber(QStringLiteral("KP"));
        // check alone must give the expected message. In the failing branch, save must throw the
        // same text and store nothing.
        QCOMPARE(TdmInvoice::checkMessage(TdmInvoice::check(in)), message);
        if (message.isEmpty()) {
            QCOMPARE(inv.save(QStringLiteral("KP"), in, true), in.cashcode);
            // The stored amount is compared with amountFromText of the same text, so empty and
            // space-padded input must parse there too.
            QCOMPARE(inv.load(in.cashcode)->money, *TdmInvoice::amountFromText(money));
            return;
        }
        try {
            inv.save(QStringLiteral("KP"), in, true);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tInvoice")).toInt(), 0);
    }

    // An amount beyond what the databases keep is refused with a message naming it.
    void absurdAmountRefused()
    {
        const TdmInvoice inv(db());
        try {
            // 1e30 parses as a number, so the refusal must come from the size limit. Its message
            // equals the TooLarge text and differs from the BadAmount one.
            inv.save(QStringLiteral("SP"), input(QStringLiteral("甲"), "1e30", "张三"), true);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), TdmInvoice::checkMessage(TdmInvoice::Check::TooLarge));
            QVERIFY(e.message() != TdmInvoice::checkMessage(TdmInvoice::Check::BadAmount));
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tInvoice")).toInt(), 0);
    }

    void editKeepsKind()
    {
        const TdmInvoice inv(db());
        InvoiceInput in = input(QStringLiteral(" 供应商甲 "), "100", QStringLiteral(" 张三 "));
        // Numbers run separately per kind. The first SP for 2024-03-06 is SP202403060001, and
        // after it is saved SP moves on to 0002 while KP still starts at 0001.
        in.cashcode = inv.newNumber(QStringLiteral("SP"), QDate(2024, 3, 6));
        QCOMPARE(in.cashcode, QStringLiteral("SP202403060001"));
        // Padded text for partner, handler and oldbill checks that save trims all three.
        in.oldbill = QStringLiteral(" No.778 ");
        QCOMPARE(inv.save(QStringLiteral("SP"), in, true), in.cashcode);
        QCOMPARE(inv.newNumber(QStringLiteral("SP"), QDate(2024, 3, 6)), QStringLiteral("SP202403060002"));
        QCOMPARE(inv.newNumber(QStringLiteral("KP"), QDate(2024, 3, 6)), QStringLiteral("KP202403060001"));
        InvoiceRecord r = *inv.load(in.cashcode);
        QCOMPARE(r.billtype, QStringLiteral("收票"));
        QCOMPARE(r.custname, QStringLiteral("供应商甲"));
        QCOMPARE(r.oldbill, QStringLiteral("No.778"));
        QCOMPARE(r.user, QStringLiteral("张三"));
        in.moneyText = QStringLiteral("80");
        // Even through the other kind's command, an edit keeps the stored kind.
        inv.save(QStringLiteral("KP"), in, false);
        r = *inv.load(in.cashcode);
        QCOMPARE(r.billtype, QStringLiteral("收票"));
        QCOMPARE(r.money, Money(80));
        QVERIFY(inv.remove(in.cashcode));
        // After removal an edit has no row to update, so it must throw without inserting one.
        QVERIFY_THROWS_EXCEPTION(DbError, inv.save(QStringLiteral("SP"), in, false));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tInvoice")).toInt(), 0);
    }

    // The list: both dates included, the kind, the partner part (a percent sign taken literally).
    void listFilters()
    {
        // SP3, dated 2024-03-11, falls just outside the range every query below uses. KP1's
        // partner name holds a literal percent sign.
        ExecSql(db(),
            QStringLiteral("insert into tInvoice (cashcode, adddate, billtype, custname) values "
                           "('SP1', '2024-03-01', '收票', '甲厂'), ('KP1', '2024-03-05', '开票', '乙%店'), "
                           "('SP2', '2024-03-10', '收票', '乙店'), ('SP3', '2024-03-11', '收票', '甲厂')"));
        const TdmInvoice inv(db());
        // Uses the range 2024-03-01 to 2024-03-10. It appends a marker when count disagrees with
        // the rows listed, so any mismatch fails the comparison.
        auto listed = [&](const QString& kind, const QString& partner) {
            const InvoiceFilter f { QDate(2024, 3, 1), QDate(2024, 3, 10), partner, kind };
            QSqlQuery q = inv.openList(f);
            QStringList out;
            while (q.next())
                out << q.value(QStringLiteral("cashcode")).toString();
            if (inv.count(f) != out.size())
                out << QStringLiteral("count differs");
            return out;
        };
        // Rows come back in date order. The first kind text lists both kinds, and each other kind
        // lists only its own rows.
        QCOMPARE(listed(QStringLiteral("全部"), QString()), QStringList({ "SP1", "KP1", "SP2" }));
        QCOMPARE(listed(QStringLiteral("收票"), QString()), QStringList({ "SP1", "SP2" }));
        QCOMPARE(listed(QStringLiteral("开票"), QString()), QStringList({ "KP1" }));
        QCOMPARE(listed(QStringLiteral("全部"), QStringLiteral("乙")), QStringList({ "KP1", "SP2" }));
        // % matches only the name that contains a percent sign, not every name.
        QCOMPARE(listed(QStringLiteral("全部"), QStringLiteral("%")), QStringList({ "KP1" }));
    }

    // Paid 1000 before the period and 500 in it, invoices received of 800 before and 600 in it;
    // receipts and invoices issued do not count for "SP"; a partner with nothing lists zeros.
    void partnerSummary()
    {
        // The summary also lists 客户乙, which has nothing but its tCustom row, so its partners come
        // from that table; the table is reset to exactly these two.
        ExecSql(db(), QStringLiteral("delete from tCustom"));
        for (const char* name : { "供应商甲", "客户乙" })
            ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values (?, ?)"),
                { QString::fromUtf8(name), QString::fromUtf8(name) });
        auto payOn = [&](const QString& code, int sign, const QString& day, double m) {
            ExecSql(db(),
                QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, '供应商甲', ?)"),
                { code, day, sign });
            ExecSql(db(), QStringLiteral("insert into tPayDetail (billcode, paymoney) values (?, ?)"), { code, m });
        };
        // For the period 2024-03-01 to 2024-03-31, FK1 falls before it and FK2, on the last day,
        // falls inside it.
        payOn(QStringLiteral("FK1"), -1, QStringLiteral("2024-02-20"), 1000);
        payOn(QStringLiteral("FK2"), -1, QStringLiteral("2024-03-31"), 500);
        payOn(QStringLiteral("FK3"), -1, QStringLiteral("2024-04-01"), 70); // after the period
        payOn(QStringLiteral("SK1"), 1, QStringLiteral("2024-03-05"), 999);
        ExecSql(db(),
            QStringLiteral(
                "insert into tInvoice (cashcode, adddate, billtype, custname, \"money\") values "
                "('SP1', '2024-02-28', '收票', '供应商甲', 800), ('SP2', '2024-03-01', '收票', '供应商甲', 600), "
                "('KP1', '2024-03-02', '开票', '供应商甲', 33)"));
        // For SP, before the period 1000 was paid (qcmon) and 800 invoiced (qcpay). Inside it, the
        // figures are 500 and 600. At the end they are 1500 and 1400, and wpay is 1500 - 1400 =
        // 100. FK3, SK1 and KP1 add nothing to SP.
        const InvoiceSummaryFilter f { QStringLiteral("SP"), QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {} };
        QSqlQuery q = TdmInvoice(db()).openSummary(f);
        QStringList rows;
        while (q.next()) {
            QStringList r { q.value(QStringLiteral("custname")).toString() };
            for (const char* c : { "qcmon", "qcpay", "bqmon", "bqpay", "qmmon", "qmpay", "wpay" })
                r << Money(q.value(QLatin1String(c))).toString(0);
            rows << r.join(u' ');
        }
        QCOMPARE(rows, QStringList({ "供应商甲 1000 800 500 600 1500 1400 100", "客户乙 0 0 0 0 0 0 0" }));
        // For KP with partner part 甲, only 供应商甲 is listed. The receipt of 999 and the issued 33
        // both fall in the period, leaving 999 - 33 = 966.
        InvoiceSummaryFilter kp = f;
        kp.prefix = QStringLiteral("KP");
        kp.partner = QStringLiteral("甲");
        q = TdmInvoice(db()).openSummary(kp);
        QVERIFY(q.next());
        QCOMPARE(Money(q.value(QStringLiteral("bqmon"))), Money(999));
        QCOMPARE(Money(q.value(QStringLiteral("bqpay"))), Money(33));
        QCOMPARE(Money(q.value(QStringLiteral("wpay"))), Money(966));
        QVERIFY(!q.next());
    }

    void numberTakenIsRenumbered()
    {
        const TdmInvoice inv(db());
        InvoiceInput in = input(QStringLiteral("客户甲"), "5", QStringLiteral("张三"));
        // A raw row occupies the KP number before saving. Save must pick another number that still
        // starts with KP and leave the raw row alone.
        in.cashcode = inv.newNumber(QStringLiteral("KP"));
        ExecSql(db(), QStringLiteral("insert into tInvoice (cashcode, custname, billtype) values (?, '别人', '开票')"),
            { in.cashcode });
        const QString stored = inv.save(QStringLiteral("KP"), in, true);
        QVERIFY(stored != in.cashcode);
        QVERIFY(stored.startsWith(QStringLiteral("KP")));
        QCOMPARE(inv.load(stored)->custname, QStringLiteral("客户甲"));
        QCOMPARE(inv.load(in.cashcode)->custname, QStringLiteral("别人"));
    }
};

QTEST_GUILESS_MAIN(TestInvoice)
#include "tst_invoice.moc"
