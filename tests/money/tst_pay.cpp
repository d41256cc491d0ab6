/*
 * Tests TdmPay on the shared TestDb. LoadOpenItems builds a partner's open items from opening
 * amounts in tCustom, bills in tBill and tBillDetail, and adjustments in tCost. AllocateInOrder
 * spreads money over those items, and SaveNewPayment, SavePaymentChanges and DeletePayment write
 * tPay and tPayDetail, which LoadOpenItems then subtracts. The helpers write the source rows
 * straight into the tables, and init empties all six tables before each test, so expected lists
 * and numbers depend only on that test's rows. Sign 1 is the side numbered SK, and sign -1 the
 * side numbered FK.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/TdmConnection.h"
#include "money/TdmPay.h"

#include <QThread>
#include <QtTest>
#include <memory>

// Receipts and payments against open items, on both databases: the open-item set, allocation in
// order, saving with its checks and renumbering, editing, deletion, and what the bill editor and
// the audit read of the payments made for a bill.
class TestPay : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // Shortcut to the connection owned by m_t; it is usable only between initTestCase and
    // cleanupTestCase.
    const Database& db() const { return m_t->db(); }

    // A bill with one goods line per amount, written directly (as the bill editor stores it).
    void addBill(const QString& code, const QString& kind, const QDate& date, const QString& partner,
        const QStringList& amounts) const
    {
        // The sign is -1 for kinds ending in 出库 and for 采购退货, and 1 otherwise. \"check\" is
        // written as 1 for every bill.
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", \"check\") "
                           "values (?, ?, ?, '总仓', ?, ?, 1)"),
            { code, date, partner, kind,
                kind.endsWith(QStringLiteral("出库")) || kind == QStringLiteral("采购退货") ? -1 : 1 });
        // Each amount becomes a line of price times 1 at discount 1, so the bill's total is the
        // sum of its amounts: 60 + 40.25 = 100.25 in openItemKinds.
        for (const QString& a : amounts)
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                               "values (?, 'HP0001', ?, 1, 1, ?)"),
                { code, Money(a).toVariant(), Money(a).toVariant() });
    }
    // Writes one tCost row for the partner; openItemKinds shows on which side each combination of
    // the two amounts lands.
    void addCost(
        const QString& code, const QDate& date, const QString& partner, const QString& sk, const QString& fk) const
    {
        ExecSql(db(),
            QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                           "values (?, ?, ?, ?, ?, '张三')"),
            { code, date, partner, Money(sk).toVariant(), Money(fk).toVariant() });
    }
    // Both opening amounts default to 0, which gives the partner no opening item; the partner code
    // serves as that item's number.
    void addPartner(const QString& code, const QString& name, const QString& startS = QStringLiteral("0"),
        const QString& startF = QStringLiteral("0")) const
    {
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname, startmoneys, startmoneyf) values (?, ?, ?, ?)"),
            { code, name, Money(startS).toVariant(), Money(startF).toVariant() });
    }
    // Builds a new document the way the tests need it: a fresh number and sign from newPayment, a
    // header that passes every save check, and one line for each open item on the side given by
    // sign, with nothing allocated yet.
    PayDocument receipt(const QString& partner, int sign = 1) const
    {
        PayDocument doc = TdmPay(db()).newPayment(sign, QStringLiteral("admin"));
        doc.header.custname = partner;
        doc.header.user = QStringLiteral("张三");
        doc.header.cashtype = QStringLiteral("现金");
        doc.header.account = QStringLiteral("基本户");
        doc.lines = TdmPay(db()).LoadOpenItems(partner, sign);
        return doc;
    }
    // "code:open" of each open item of a partner, in the order listed.
    QStringList openList(const QString& partner, int sign) const
    {
        QStringList out;
        // nopay is what is still open, so a settled item either drops out of this list or shows
        // its remainder.
        for (const PayLine& l : TdmPay(db()).LoadOpenItems(partner, sign))
            out << l.relationbill + u':' + l.nopay.toString(2);
        return out;
    }
    static QList<Money> amounts(const QString& list)
    {
        QList<Money> out;
        // Empty parts are skipped, so an empty string gives no items, as the "no items" row needs.
        for (const QString& s : list.split(u',', Qt::SkipEmptyParts))
            out << Money(s.trimmed());
        return out;
    }
    static QString text(const QList<Money>& list)
    {
        QStringList out;
        // Two decimals, the form used by the data rows.
        for (const Money& m : list)
            out << m.toString(2);
        return out.join(u',');
    }
    // Days of one fixed month, so the order of bills by date is known.
    static QDate day(int d) { return QDate(2024, 3, d); }

private slots:
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        // Every table the helpers and saves touch is emptied, so numbers start again at the first
        // sequence and open items come only from the current test.
        for (const char* table : { "tBill", "tBillDetail", "tPay", "tPayDetail", "tCost", "tCustom" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    void allocateInOrder_data()
    {
        // open is the list of open amounts, amount the money to spread, pay the expected share of
        // each item and left the remainder. Negative items (returns) are taken in full wherever
        // they stand and add their size to the money, then positive items are filled in order. In
        // "a return later in the list", 200 + 50 = 250 pays 100, -50, then 150 of the 200. The
        // first item the money cannot cover takes what is left, and items after it get 0.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("pay");
        QTest::addColumn<QString>("left");
        QTest::newRow("first item not covered takes the rest") << "100,300,50"
                                                               << "350"
                                                               << "100.00,250.00,0.00"
                                                               << "0.00";
        QTest::newRow("a return raises the money") << "-50,100,200"
                                                   << "200"
                                                   << "-50.00,100.00,150.00"
                                                   << "0.00";
        QTest::newRow("a return later in the list") << "100,-50,200"
                                                    << "200"
                                                    << "100.00,-50.00,150.00"
                                                    << "0.00";
        QTest::newRow("more than is open") << "100,300,50"
                                           << "500"
                                           << "100.00,300.00,50.00"
                                           << "50.00";
        QTest::newRow("exactly what is open") << "100,300,50"
                                              << "450"
                                              << "100.00,300.00,50.00"
                                              << "0.00";
        QTest::newRow("an item equal to the money stops") << "100,300,50"
                                                          << "100"
                                                          << "100.00,0.00,0.00"
                                                          << "0.00";
        QTest::newRow("nothing: only returns settle") << "-50,100"
                                                      << "0"
                                                      << "-50.00,50.00"
                                                      << "0.00";
        QTest::newRow("settled items are passed") << "0,100"
                                                  << "30"
                                                  << "0.00,30.00"
                                                  << "0.00";
        QTest::newRow("cents add up exactly") << "0.1,0.2"
                                              << "0.3"
                                              << "0.10,0.20"
                                              << "0.00";
        QTest::newRow("no items") << ""
                                  << "10"
                                  << ""
                                  << "10.00";
    }
    void allocateInOrder()
    {
        QFETCH(QString, open);
        QFETCH(QString, amount);
        // This form takes bare amounts and returns each share plus the remainder. The form used on
        // document lines writes paymoney into the lines and returns only the remainder.
        const TdmPay::Allocation a = TdmPay::AllocateInOrder(amounts(open), Money(amount));
        QTEST(text(a.pay), "pay");
        QTEST(a.unallocated.toString(2), "left");
    }

    // The three kinds of items, the sides they belong to, their signed amounts and their order.
    void openItemKinds()
    {
        const QString cust = QStringLiteral("客户甲");
        addPartner(QStringLiteral("KH0001"), cust, QStringLiteral("500"));
        addBill(QStringLiteral("XS202403050001"), QStringLiteral("销售出库"), day(5), cust, { "60", "40.25" });
        addBill(QStringLiteral("XT202403060001"), QStringLiteral("销售退货"), day(6), cust, { "30" });
        addBill(QStringLiteral("XS202403020001"), QStringLiteral("销售出库"), day(2), cust, { "10" });
        addBill(QStringLiteral("XD202403020001"), QStringLiteral("销售订单"), day(2), cust, { "999" });
        addBill(QStringLiteral("CG202403040001"), QStringLiteral("采购入库"), day(4), cust, { "70" });
        addCost(QStringLiteral("CC202403050001"), day(5), cust, "200", "0");
        addCost(QStringLiteral("CC202403070001"), day(7), cust, "-50", "0");
        addCost(QStringLiteral("CC202403080001"), day(8), cust, "30", "20");
        addCost(QStringLiteral("CC202403090001"), day(9), cust, "0", "80");
        addCost(QStringLiteral("CC202403100001"), day(10), QStringLiteral("客户乙"), "100", "0");

        // For the receivable side the sales order bill, the purchase, the adjustment of the other
        // partner and the adjustment with only its fkcost set are left out. The sales return and
        // the negative adjustment appear with negative amounts, and the adjustment with 30 and 20
        // appears once as 50.
        const QList<PayLine> items = TdmPay(db()).LoadOpenItems(cust, 1);
        QStringList got;
        for (const PayLine& l : items)
            got << QStringLiteral("%1 %2 %3%4 %5")
                       .arg(l.relationbill, l.type, l.paytype, l.tmon.toString(2), l.nopay.toString(2));
        const QStringList want {
            QStringLiteral("KH0001 期初应收 +500.00 500.00"),
            QStringLiteral("XS202403020001 销售出库 +10.00 10.00"),
            QStringLiteral("CC202403050001 应收调整 +200.00 200.00"),
            QStringLiteral("XS202403050001 销售出库 +100.25 100.25"),
            QStringLiteral("XT202403060001 销售退货 --30.00 -30.00"),
            QStringLiteral("CC202403070001 应收调整 --50.00 -50.00"),
            QStringLiteral("CC202403080001 应收调整 +50.00 50.00"),
        };
        QCOMPARE(got, want);
        // The opening item has a null itemDate, while bills carry their own date.
        QCOMPARE(items.first().itemDate, QDate());
        QCOMPARE(items.at(1).itemDate, day(2));
        // A freshly loaded item has nothing allocated. With no receipts stored, the amount open
        // before this document equals what is open now.
        for (const PayLine& l : items) {
            QVERIFY(l.paymoney.isZero());
            QCOMPARE(l.openBefore, l.nopay);
        }

        // The supplier side of the same partner: its purchase and the payable adjustment.
        QCOMPARE(openList(cust, -1),
            (QStringList { QStringLiteral("CG202403040001:70.00"), QStringLiteral("CC202403090001:80.00") }));
        // An empty partner name gives no items at all rather than every partner's.
        QVERIFY(TdmPay(db()).LoadOpenItems(QString(), 1).isEmpty());
    }

    // Both opening amounts make one payable item of their sum; a partner code is its number.
    void bothOpeningAmounts()
    {
        addPartner(QStringLiteral("KH0002"), QStringLiteral("两边"), QStringLiteral("100"), QStringLiteral("50"));
        // Neither opening amount makes a receivable item; their sum 100 + 50 = 150 appears once,
        // on the payable side.
        QVERIFY(TdmPay(db()).LoadOpenItems(QStringLiteral("两边"), 1).isEmpty());
        const QList<PayLine> items = TdmPay(db()).LoadOpenItems(QStringLiteral("两边"), -1);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].relationbill, QStringLiteral("KH0002"));
        QCOMPARE(items[0].type, QStringLiteral("期初应付"));
        QCOMPARE(items[0].tmon, Money(150));
    }

    // A receipt on the opening balance reduces the receivable; settled items leave the list;
    // every listed item gets a line, also those settling 0; deleting reopens everything.
    void saveSettleAndDelete()
    {
        const QString cust = QStringLiteral("客户甲");
        addPartner(QStringLiteral("KH0001"), cust, QStringLiteral("500"));
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "100" });
        addBill(QStringLiteral("XS202403020001"), QStringLiteral("销售出库"), day(2), cust, { "300" });
        addBill(QStringLiteral("XS202403030001"), QStringLiteral("销售出库"), day(3), cust, { "50" });
        const TdmPay pay(db());

        PayDocument doc = receipt(cust);
        // Four lines: the opening 500 of KH0001 and the three bills, in that order.
        QCOMPARE(doc.lines.size(), 4);
        // 650 pays 500 and 100, puts the remaining 50 on the 300 bill, gives 0 to the last bill
        // and leaves nothing over.
        QCOMPARE(TdmPay::AllocateInOrder(doc.lines, Money(650)), Money());
        QCOMPARE(text({ doc.lines[0].paymoney, doc.lines[1].paymoney, doc.lines[2].paymoney, doc.lines[3].paymoney }),
            QStringLiteral("500.00,100.00,50.00,0.00"));
        // Of the 50 on the 300 bill, 10 becomes a discount and 40 is paid, so 300 - 40 - 10 = 250
        // stays open.
        doc.lines[2].freemoney = Money(10);
        doc.lines[2].paymoney = Money(40);
        doc.lines[2].detailmemo = QStringLiteral("抹零");
        const QString number = doc.header.billcode;
        const TdmPay::SaveResult saved = pay.SaveNewPayment(doc);
        // The number proposed by newPayment is kept when it is still free, and renumbered stays
        // false.
        QCOMPARE(saved.billcode, number);
        QVERIFY(!saved.renumbered);
        // All four lines are stored, including the one settling 0.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail where billcode = ?"), { number }).toInt(),
            4);
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select \"sign\" from tPay where billcode = ?"), { number }).toInt(), 1);

        // The opening amount and the first bill are settled and leave the list; the last bill
        // received 0 and stays open in full.
        QCOMPARE(openList(cust, 1),
            (QStringList { QStringLiteral("XS202403020001:250.00"), QStringLiteral("XS202403030001:50.00") }));

        // The stored receipt with its items' values; the line on the last bill settles 0.
        const PayDocument back = *pay.LoadPayment(number);
        QCOMPARE(back.header.custname, cust);
        // The header date was never set by the test, so it is the current day given by newPayment.
        QCOMPARE(back.header.adddate, QDate::currentDate());
        QCOMPARE(back.header.sign, 1);
        QCOMPARE(back.lines.size(), 4);
        QCOMPARE(back.lines[0].relationbill, QStringLiteral("KH0001"));
        QCOMPARE(back.lines[0].paied, Money(500));
        QCOMPARE(back.lines[0].nopay, Money());
        QCOMPARE(back.lines[0].openBefore, Money(500));
        QCOMPARE(back.lines[2].free, Money(10));
        QCOMPARE(back.lines[2].detailmemo, QStringLiteral("抹零"));
        QCOMPARE(back.lines[3].relationbill, QStringLiteral("XS202403030001"));
        QVERIFY(back.lines[3].paymoney.isZero());
        // Any stored line naming the bill counts, even the one paying 0.
        QVERIFY(pay.BillHasPayments(QStringLiteral("XS202403030001")));
        QVERIFY(!pay.BillHasPayments(QStringLiteral("XS209912310001")));

        // Deleting removes header and lines and reopens all four items in full. A second delete,
        // and loading a deleted or empty number, report nothing.
        QVERIFY(pay.DeletePayment(number));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail")).toInt(), 0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPay")).toInt(), 0);
        QCOMPARE(openList(cust, 1),
            (QStringList { QStringLiteral("KH0001:500.00"), QStringLiteral("XS202403010001:100.00"),
                QStringLiteral("XS202403020001:300.00"), QStringLiteral("XS202403030001:50.00") }));
        QVERIFY(!pay.BillHasPayments(QStringLiteral("XS202403030001")));
        QVERIFY(!pay.DeletePayment(number));
        QVERIFY(!pay.LoadPayment(number));
        QVERIFY(!pay.LoadPayment(QString()));
    }

    // More items than one statement writes or reads: every line is stored and read back with its item.
    void manyItems()
    {
        const QString cust = QStringLiteral("大客户");
        constexpr int kBills = 1201;
        {
            // All bills are written in one transaction, committed before the receipt is built;
            // their dates cycle over 90 days, so many bills share a date.
            Transaction tr(db());
            for (int i = 1; i <= kBills; ++i)
                addBill(QStringLiteral("XS%1").arg(i, 12, 10, QLatin1Char('0')), QStringLiteral("销售出库"),
                    QDate(2024, 1, 1).addDays(i % 90), cust, { "1.5" });
            tr.commit();
        }
        const TdmPay pay(db());
        PayDocument doc = receipt(cust);
        QCOMPARE(doc.lines.size(), kBills);
        // 1000 at 1.5 a bill settles 666 bills (999) and puts the last 1 on the next bill, leaving
        // nothing unallocated.
        QCOMPARE(TdmPay::AllocateInOrder(doc.lines, Money(1000)), Money());
        pay.SaveNewPayment(doc);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail")).toInt(), kBills);

        const PayDocument back = *pay.LoadPayment(doc.header.billcode);
        QCOMPARE(back.lines.size(), kBills);
        Money paid, open;
        int settled = 0;
        for (const PayLine& l : back.lines) {
            QCOMPARE(l.type, QStringLiteral("销售出库"));
            QCOMPARE(l.tmon, Money("1.5"));
            QCOMPARE(l.openBefore, Money("1.5"));
            paid += l.paymoney;
            open += l.nopay;
            settled += l.nopay.isZero() ? 1 : 0;
        }
        QCOMPARE(paid, Money(1000));
        // The open total is 1201 x 1.5 - 1000 = 1801.5 - 1000 = 801.5, and 1201 - 666 = 535 bills
        // stay listed.
        QCOMPARE(open, Money("801.5"));
        QCOMPARE(settled, 666);
        QCOMPARE(pay.LoadOpenItems(cust, 1).size(), kBills - 666);
    }

    // Amounts of cents settle exactly: a bill of 0.1 + 0.2 is settled by 0.3, and by 0.1 then 0.2.
    void centsSettleExactly()
    {
        const QString cust = QStringLiteral("客户丙");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "0.1", "0.2" });
        addBill(QStringLiteral("XS202403020001"), QStringLiteral("销售出库"), day(2), cust, { "0.3" });
        const TdmPay pay(db());
        PayDocument a = receipt(cust);
        // 0.3 settles the first bill of 0.1 + 0.2 exactly and leaves 0 for the second one.
        TdmPay::AllocateInOrder(a.lines, Money("0.3"));
        pay.SaveNewPayment(a);
        QCOMPARE(openList(cust, 1), QStringList { QStringLiteral("XS202403020001:0.30") });
        // Two further receipts of 0.1 and 0.2 settle the second bill. The list ends empty only if
        // these sums compare exactly equal to 0.3.
        for (const char* part : { "0.1", "0.2" }) {
            PayDocument b = receipt(cust);
            TdmPay::AllocateInOrder(b.lines, Money(part));
            pay.SaveNewPayment(b);
        }
        QVERIFY(openList(cust, 1).isEmpty());
    }

    void saveChecksInOrder_data()
    {
        // Each row fills more of the header than the one before, so each message is the first
        // failing check: partner, handler, payment method, account, then whether there is any
        // line. Partner and method made only of spaces count as empty.
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("cashtype");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "请选择往来单位！";
        QTest::newRow("partner blank") << "  "
                                       << "张三"
                                       << "现金"
                                       << "基本户"
                                       << "请选择往来单位！";
        QTest::newRow("no handler") << "客户甲"
                                    << ""
                                    << ""
                                    << ""
                                    << "请选择经办人！";
        QTest::newRow("no method") << "客户甲"
                                   << "张三"
                                   << " "
                                   << ""
                                   << "请选择支付方式！";
        QTest::newRow("no account") << "客户甲"
                                    << "张三"
                                    << "现金"
                                    << ""
                                    << "请选择账户信息！";
        // A partner with no open item gives no lines.
        QTest::newRow("no lines") << "客户甲"
                                  << "张三"
                                  << "现金"
                                  << "基本户"
                                  << "没有付款记录！";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, partner);
        QFETCH(QString, user);
        QFETCH(QString, cashtype);
        QFETCH(QString, account);
        QFETCH(QString, message);
        // The partner exists with zero opening amounts and no bills, so even a complete header
        // loads no lines.
        addPartner(QStringLiteral("KH0001"), QStringLiteral("客户甲"));
        const TdmPay pay(db());
        PayDocument doc = pay.newPayment(1, QStringLiteral("admin"));
        doc.header.custname = partner;
        doc.header.user = user;
        doc.header.cashtype = cashtype;
        doc.header.account = account;
        doc.lines = pay.LoadOpenItems(partner, 1);
        // The static check, given the header and the line count, and the save must report the same
        // message, and tPay stays empty.
        QCOMPARE(TdmPay::checkMessage(TdmPay::check(doc.header, doc.lines.size())), message);
        try {
            pay.SaveNewPayment(doc);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPay")).toInt(), 0);
    }

    // A number stored meanwhile is replaced by the next one; the unique index refuses a copy.
    void numberTakenIsRenumbered()
    {
        const QString cust = QStringLiteral("客户甲");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "100" });
        const TdmPay pay(db());
        PayDocument doc = receipt(cust);
        const QString proposed = doc.header.billcode;
        // A proposed receipt number is SK, then the current day as yyyyMMdd, then a sequence.
        QVERIFY(proposed.startsWith(QStringLiteral("SK") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        // The proposed number is stored first under another partner, as if another save had taken
        // it meanwhile.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, custname, \"sign\") values (?, '别人', 1)"),
            { proposed });
        TdmPay::AllocateInOrder(doc.lines, Money(100));
        const TdmPay::SaveResult r = pay.SaveNewPayment(doc);
        QVERIFY(r.renumbered);
        QVERIFY(r.billcode != proposed);
        // The new number is written back into the document header as well as returned; it is the
        // next sequence, 0002.
        QCOMPARE(doc.header.billcode, r.billcode);
        QCOMPARE(r.billcode.right(4), QStringLiteral("0002"));
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPay where billcode = ?"), { proposed }).toInt(), 1);
        // The earlier row keeps the proposed number and its own partner.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select custname from tPay where billcode = ?"), { proposed }).toString(),
            QStringLiteral("别人"));
        // The lines are stored under the new number along with the header.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select relationbill from tPayDetail where billcode = ?"), { r.billcode })
                .toString(),
            QStringLiteral("XS202403010001"));
        // A second row with the same billcode is refused by the database itself.
        QVERIFY_THROWS_EXCEPTION(DbError,
            ExecSql(db(), QStringLiteral("insert into tPay (billcode, \"sign\") values (?, 1)"), { proposed }));
    }

    // Another workstation stores the same number between the check and the insert: the unique
    // index refuses ours, and it is saved under the next number. Needs a server that lets the
    // second writer wait for the first.
    void numberTakenByConcurrentWriter()
    {
        if (!db().isPostgres())
            QSKIP("needs two concurrent writers (PostgreSQL)");
        const QString cust = QStringLiteral("客户甲");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "100" });
        const TdmPay pay(db());
        PayDocument doc = receipt(cust);
        const QString proposed = doc.header.billcode;
        // Set by the other thread, with release and acquire ordering, once its connection has
        // inserted the proposed number inside a transaction not yet committed.
        QAtomicInt inserted;
        const ConnectionSettings settings = m_t->settings();
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                // The thread opens its own named connection from the same settings, since the test
                // connection is not shared across threads.
                const Database second = TdmConnection::open(settings, QStringLiteral("other"), false);
                Transaction tr(second);
                ExecSql(second, QStringLiteral("insert into tPay (billcode, custname, \"sign\") values (?, '别人', 1)"),
                    { proposed });
                inserted.storeRelease(1);
                // The other transaction stays open for 400 ms. The save that runs meanwhile waits
                // on the unique index and is refused once this commits, so it moves to the next
                // number.
                QThread::msleep(400);
                tr.commit();
            }
            // The inner block ends the transaction and the Database before the connection is
            // closed by name.
            TdmConnection::close(QStringLiteral("other"));
        }));
        other->start();
        // The save starts only after the row is inserted. Because that row is uncommitted, a
        // lookup before the insert cannot see it, and the conflict comes from the insert itself.
        while (!inserted.loadAcquire())
            QThread::msleep(5);
        const TdmPay::SaveResult r = pay.SaveNewPayment(doc);
        // Joining the thread makes sure its row is committed before the counts below.
        other->wait();
        QVERIFY(r.billcode != proposed);
        // The other writer's row keeps the proposed number, and the single line of this receipt is
        // stored under the new one.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPay where billcode = ?"), { proposed }).toInt(), 1);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail where billcode = ?"), { r.billcode })
                     .toInt(),
            1);
    }

    // Editing: the amounts open before this receipt are what it may settle again; a change of
    // partner replaces the lines; the header is rewritten.
    void editExisting()
    {
        const QString a = QStringLiteral("客户甲"), b = QStringLiteral("客户乙");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), a, { "100" });
        addBill(QStringLiteral("XS202403020001"), QStringLiteral("销售出库"), day(2), a, { "300" });
        addBill(QStringLiteral("XS202403030001"), QStringLiteral("销售出库"), day(3), b, { "80" });
        const TdmPay pay(db());
        PayDocument doc = receipt(a);
        // 150 settles the 100 bill and puts 50 on the 300 bill.
        TdmPay::AllocateInOrder(doc.lines, Money(150));
        pay.SaveNewPayment(doc);

        PayDocument back = *pay.LoadPayment(doc.header.billcode);
        // openBefore is the amount open without this receipt, 100 and 300, which is what an edit
        // may settle again.
        QCOMPARE(back.lines[0].nopay, Money());
        QCOMPARE(back.lines[0].openBefore, Money(100));
        QCOMPARE(back.lines[1].nopay, Money(250));
        QCOMPARE(back.lines[1].openBefore, Money(300));
        // Settling again with a discount on the first item: the discount is not paid as well.
        back.lines[0].freemoney = Money(5);
        // With 5 discounted on the first item only 95 is paid there and 300 settles the second, so
        // 400 - 95 - 300 = 5 stays unallocated.
        QCOMPARE(TdmPay::AllocateInOrder(back.lines, Money(400)), Money(5));
        QCOMPARE(back.lines[0].paymoney, Money(95));
        QCOMPARE(back.lines[1].paymoney, Money(300));
        // The memo is stored trimmed, and the new date replaces the old one.
        back.header.memo = QStringLiteral(" 改过 ");
        back.header.adddate = day(20);
        pay.SavePaymentChanges(back);
        QVERIFY(openList(a, 1).isEmpty());
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select \"memo\" from tPay where billcode = ?"), { doc.header.billcode })
                .toString(),
            QStringLiteral("改过"));
        QCOMPARE(DateValue(ScalarSql(
                     db(), QStringLiteral("select adddate from tPay where billcode = ?"), { doc.header.billcode })),
            day(20));

        // Another partner: the old lines go, the new partner's items come.
        back.header.custname = b;
        // The lines are reloaded for the new partner; saving replaces the stored lines, so the
        // first partner's bills reopen in full.
        back.lines = pay.LoadOpenItems(b, 1);
        TdmPay::AllocateInOrder(back.lines, Money(80));
        pay.SavePaymentChanges(back);
        QCOMPARE(openList(a, 1),
            (QStringList { QStringLiteral("XS202403010001:100.00"), QStringLiteral("XS202403020001:300.00") }));
        QVERIFY(openList(b, 1).isEmpty());

        // A receipt deleted meanwhile is not written back as lines without a header.
        pay.DeletePayment(doc.header.billcode);
        QVERIFY_THROWS_EXCEPTION(DbError, pay.SavePaymentChanges(back));
        // No lines were written for the deleted receipt.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPayDetail")).toInt(), 0);
    }

    // A payment: the supplier side, sign -1, "FK"; a purchase return settles negative.
    void paymentToSupplier()
    {
        const QString sup = QStringLiteral("供应商甲");
        addBill(QStringLiteral("CG202403010001"), QStringLiteral("采购入库"), day(1), sup, { "100" });
        addBill(QStringLiteral("CG202403020001"), QStringLiteral("采购入库"), day(2), sup, { "200" });
        addBill(QStringLiteral("CT202403030001"), QStringLiteral("采购退货"), day(3), sup, { "50" });
        const TdmPay pay(db());
        PayDocument doc = receipt(sup, -1);
        QVERIFY(doc.header.billcode.startsWith(QStringLiteral("FK")));
        // The return is taken in full and adds 50, so 200 + 50 pays 100 on the first purchase and
        // 150 on the second, which keeps 50 open.
        TdmPay::AllocateInOrder(doc.lines, Money(200));
        QCOMPARE(text({ doc.lines[0].paymoney, doc.lines[1].paymoney, doc.lines[2].paymoney }),
            QStringLiteral("100.00,150.00,-50.00"));
        pay.SaveNewPayment(doc);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select \"sign\" from tPay")).toInt(), -1);
        QCOMPARE(openList(sup, -1), QStringList { QStringLiteral("CG202403020001:50.00") });
        // signOfNumber reads the side from the number's prefix, and the loaded header agrees with
        // it.
        QCOMPARE(TdmPay::signOfNumber(doc.header.billcode), -1);
        QCOMPARE(pay.LoadPayment(doc.header.billcode)->header.sign, -1);
    }

    // The bill editor records the payment made with a bill; reopening the bill reads it back.
    void recordBillPayment_data()
    {
        // Purchase kinds record under FK with sign -1 and sales kinds under SK with sign 1. For
        // both returns the paid and discount amounts are stored negated.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("stored"); // paymoney,freemoney
        QTest::newRow("purchase receipt: payment") << "采购入库"
                                                   << "FK" << -1 << "90.00,10.00";
        QTest::newRow("sales delivery: receipt") << "销售出库"
                                                 << "SK" << 1 << "90.00,10.00";
        QTest::newRow("purchase return: refund received") << "采购退货"
                                                          << "FK" << -1 << "-90.00,-10.00";
        QTest::newRow("sales return: refund paid") << "销售退货"
                                                   << "SK" << 1 << "-90.00,-10.00";
    }
    void recordBillPayment()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        QFETCH(int, sign);
        QFETCH(QString, stored);
        const QString bill = QStringLiteral("DJ202403010001");
        // The bill is dated today and totals 100.
        addBill(bill, kind, QDate::currentDate(), QStringLiteral("往来甲"), { "100" });
        const TdmPay pay(db());
        // Before anything is recorded, the bill has no paid sums and no payment number.
        QVERIFY(!pay.BillPaidSums(bill));
        QVERIFY(pay.BillPaymentNumber(bill).isEmpty());

        BillPayment p;
        p.billcode = bill;
        p.billtype = kind;
        p.custname = QStringLiteral("往来甲");
        p.account = QStringLiteral("基本户");
        p.user = QStringLiteral("张三");
        p.maker = QStringLiteral("admin");
        p.paid = Money(90);
        p.free = Money(10);
        QString number;
        {
            // RecordBillPayment is called inside a transaction that the test commits before
            // reading tPay.
            Transaction tr(db());
            number = pay.RecordBillPayment(p);
            tr.commit();
        }
        QVERIFY(number.startsWith(prefix));
        QSqlQuery h = OpenSql(db(),
            QStringLiteral(
                "select \"sign\", custname, account, \"user\", maker, cashtype, \"memo\" from tPay where billcode = ?"),
            { number });
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toInt(), sign);
        QCOMPARE(h.value(2).toString(), QStringLiteral("基本户"));
        QCOMPARE(h.value(3).toString(), QStringLiteral("张三"));
        // A payment recorded with a bill leaves cashtype and memo empty.
        QVERIFY(h.value(5).toString().isEmpty());
        QVERIFY(h.value(6).toString().isEmpty());
        QSqlQuery d = OpenSql(db(),
            QStringLiteral("select relationbill, paymoney, freemoney from tPayDetail where billcode = ?"), { number });
        // Exactly one line, naming the bill, with the sums as given or negated for returns.
        QVERIFY(d.next());
        QCOMPARE(d.value(0).toString(), bill);
        QCOMPARE(Money(d.value(1)).toString(2) + u',' + Money(d.value(2)).toString(2), stored);
        QVERIFY(!d.next());

        // Paid in full with its bill: no longer open, on whichever side it lies.
        QVERIFY(openList(QStringLiteral("往来甲"), 1).isEmpty());
        QVERIFY(openList(QStringLiteral("往来甲"), -1).isEmpty());
        // Reopened, the bill shows what it recorded (read-only), and knows the document.
        const std::optional<PaidSums> sums = pay.BillPaidSums(bill);
        QVERIFY(sums);
        QCOMPARE(sums->paid, Money(90));
        QCOMPARE(sums->free, Money(10));
        QCOMPARE(pay.BillPaymentNumber(bill), number);
        QVERIFY(pay.BillHasPayments(bill));
    }

    // Nothing paid, nothing recorded; a receipt made in the receipt window is not the bill's own.
    void billPaymentOnlyWhenPaid()
    {
        const QString cust = QStringLiteral("客户甲");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "100" });
        const TdmPay pay(db());
        BillPayment p;
        p.billcode = QStringLiteral("XS202403010001");
        p.billtype = QStringLiteral("销售出库");
        {
            Transaction tr(db());
            // With paid and free left at their defaults, nothing is recorded and an empty number
            // comes back.
            QVERIFY(pay.RecordBillPayment(p).isEmpty());
            tr.commit();
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tPay")).toInt(), 0);

        PayDocument doc = receipt(cust);
        TdmPay::AllocateInOrder(doc.lines, Money(30));
        pay.SaveNewPayment(doc);
        // A receipt saved through SaveNewPayment is not the bill's payment number, yet
        // BillPaidSums still counts its 30.
        QVERIFY(pay.BillPaymentNumber(QStringLiteral("XS202403010001")).isEmpty());
        QCOMPARE(pay.BillPaidSums(QStringLiteral("XS202403010001"))->paid, Money(30));
    }

    // A line settling 0 still names its bill: the bill has payment records (no un-audit).
    void zeroLineStillBlocksUnaudit()
    {
        const QString cust = QStringLiteral("客户甲");
        addBill(QStringLiteral("XS202403010001"), QStringLiteral("销售出库"), day(1), cust, { "100" });
        addBill(QStringLiteral("XS202403020001"), QStringLiteral("销售出库"), day(2), cust, { "100" });
        const TdmPay pay(db());
        PayDocument doc = receipt(cust);
        // 100 settles the first bill, and the second gets a line of 0.
        TdmPay::AllocateInOrder(doc.lines, Money(100));
        pay.SaveNewPayment(doc);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select paymoney from tPayDetail where relationbill = ?"),
                     { QStringLiteral("XS202403020001") })
                     .toDouble(),
            0.0);
        // BillHasPayments is true while BillPaidSums reports 0 paid.
        QVERIFY(pay.BillHasPayments(QStringLiteral("XS202403020001")));
        QCOMPARE(pay.BillPaidSums(QStringLiteral("XS202403020001"))->paid, Money());
    }

    void amountFromText_data()
    {
        // Surrounding spaces are ignored and a leading minus is accepted. Text made only of
        // digits, '.' and '-' can still fail as a whole, and letters, an exponent or an empty text
        // give no value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("amount");
        QTest::newRow("whole") << "350" << true << "350.00";
        QTest::newRow("cents") << " 0.30 " << true << "0.30";
        QTest::newRow("negative") << "-20" << true << "-20.00";
        QTest::newRow("characters pass, form fails") << "1-2.3" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("exponent is not a digit") << "3e2" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void amountFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // Invalid text gives no value rather than zero, so callers can tell it apart from an
        // amount of 0.
        const std::optional<Money> m = TdmPay::AmountFromText(text);
        QCOMPARE(m.has_value(), valid);
        if (valid)
            QTEST(m->toString(2), "amount");
    }
};

// Runs the test class with a non-GUI application object.
QTEST_GUILESS_MAIN(TestPay)
#include "tst_pay.moc"
