/*
 * Tests TdmBill::CheckSave without a window, on a database made once for the class and emptied
 * before each test. A data-driven table applies one change to a valid bill and its payment box,
 * usually with two faults so the first in the check order must win. Each row compares the returned
 * failure, title, message and focus control. Further tests cover a payment box with nothing paid,
 * a kind without a partner, an audited bill, and a number another save has already taken. Helpers
 * build lines with their amount recomputed, and bills numbered by NewBillNumber.
 */
#include "TestDb.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QtTest>

#include <functional>
#include <memory>

// The checks of a bill save, without a window: each failing check with its message, title and
// the control to focus, in the order they run, and a bill that passes them all.

using Failure = TdmBill::SaveCheck::Failure;
using Change = std::function<void(Bill&, TdmBill::PaymentBox&)>;
// Registered as metatypes so lambdas and failure values can be stored in QTest data columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Failure)

class TestBillCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;

    // dm builds a new TdmBill on each call. kind dereferences the look-up unchecked, so tests name
    // only kinds the database holds.
    const Database& db() const { return m_testDb->db(); }
    TdmBill dm() const { return TdmBill(db()); }
    BillKind kind(const QString& name) const { return *TdmBillType(db()).KindByName(name); }

    // The goods name is "货品" followed by the code. RecalcLine sets the amount, so line("G1", 2,
    // "6", 9) is worth 12 and sees 9 in stock.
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

    // A fixed date, partner, depot D1, maker and handler, numbered by NewBillNumber for the kind.
    // Since init empties tBill, that number is free until something saves it.
    Bill bill(const QString& kindName, const QList<BillLine>& lines) const
    {
        Bill b;
        b.header.adddate = QDate(2024, 3, 5);
        b.header.custname = QStringLiteral("客户甲");
        b.header.depotname = QStringLiteral("D1");
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.lines = lines;
        b.setBillcode(dm().NewBillNumber(kind(kindName)));
        return b;
    }

private slots:
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }
    // Clears every table the saves write, so no test sees rows left by another. Then it puts back
    // only G1 with its price limits.
    void init()
    {
        for (const char* t : { "tGoods", "tBill", "tBillDetail", "tProductDetail", "tDepot", "tInOut", "tPay",
                 "tPayDetail", "tMemoryPrice" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // G1 may not be bought above 10 nor sold below 4.
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, bigunits, conversion, inprice, "
                           "outprice, inpricelimit, outpricelimit) values (?, ?, '', '个', '箱', 1, ?, ?, ?, ?)"),
            { QStringLiteral("G1"), QStringLiteral("货品G1"), Money("3").toVariant(), Money("5").toVariant(),
                Money("10").toVariant(), Money("4").toVariant() });
    }

    // Every check alone: a valid new bill with one fault, and what the check returns. Where
    // several faults are present the first in the save's order wins.
    void check_data()
    {
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<Change>("change");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString sale = QStringLiteral("销售出库"), buy = QStringLiteral("采购入库");
        const QString tip = QStringLiteral("提示");
        // With no change, the purchase bill of one line and a box recording to account 现金 passes.
        QTest::newRow("passes") << buy << Change([](Bill&, TdmBill::PaymentBox&) {}) << Failure::None << tip
                                << QString() << QString();
        // The sale asks for 5 with 3 in stock and also lacks a partner. The stock failure wins
        // under the title 错误, with no control to focus.
        QTest::newRow("short stock, before the header checks")
            << sale << Change([](Bill& b, TdmBill::PaymentBox&) {
                   b.lines = { line("G1", 5, "6", 3) };
                   b.header.custname.clear();
               })
            << Failure::Before << QStringLiteral("错误")
            << QStringLiteral("货品货品G1(G1)库存数量不足！该货品库存数量为3,您所要求的出库数量为5\n") << QString();
        // No lines together with no partner: the empty bill is reported first.
        QTest::newRow("no lines, before the partner") << buy << Change([](Bill& b, TdmBill::PaymentBox&) {
            b.lines.clear();
            b.header.custname.clear();
        }) << Failure::NoLines << tip << QStringLiteral("没有明细数据，不能保存!")
                                                      << QString();
        // A partner of blanks counts as missing, and is reported before the cleared depot.
        QTest::newRow("partner, before the depot") << buy << Change([](Bill& b, TdmBill::PaymentBox&) {
            b.header.custname = QStringLiteral("  ");
            b.header.depotname.clear();
        }) << Failure::Partner << tip << QStringLiteral("请填写往来单位!")
                                                   << QStringLiteral("ComboCust");
        QTest::newRow("depot, before the handler") << buy << Change([](Bill& b, TdmBill::PaymentBox&) {
            b.header.depotname.clear();
            b.header.user.clear();
        }) << Failure::Depot << tip << QStringLiteral("请填写仓库!")
                                                   << QStringLiteral("ComboDepot");
        // A missing handler wins over a paid sum of 1 that has no account.
        QTest::newRow("handler, before the payment box") << buy << Change([](Bill& b, TdmBill::PaymentBox& p) {
            b.header.user.clear();
            p.paid = Money("1");
        }) << Failure::Handler << tip << QStringLiteral("请填写经办人!")
                                                         << QStringLiteral("ComboUser");
        // The account is cleared, and a discount of 1 alone, with nothing paid, already needs an
        // account.
        QTest::newRow("paid without an account") << buy << Change([](Bill&, TdmBill::PaymentBox& p) {
            p.account.clear();
            p.discount = Money("1");
        }) << Failure::Account << tip << QStringLiteral("请选择账户信息！")
                                                 << QStringLiteral("cbbAccount");
        // Paid 12 plus discount 0.0001 on an amount of 12 makes 12.0001, above the amount.
        QTest::newRow("paid above the amount") << buy << Change([](Bill&, TdmBill::PaymentBox& p) {
            p.paid = Money("12");
            p.discount = Money("0.0001");
        }) << Failure::PaidAmount << tip << QStringLiteral("支付金额不对！")
                                               << QStringLiteral("EditPaidamt");
        // Paid 11 plus discount 1 makes exactly the amount of 12, which passes.
        QTest::newRow("paid exactly the amount passes") << buy << Change([](Bill&, TdmBill::PaymentBox& p) {
            p.paid = Money("11");
            p.discount = Money("1");
        }) << Failure::None << tip << QString() << QString();
        // The quantity 1e12 is past the allowed maximum. The price of 20 would also break the
        // purchase limit of 10, but the range check runs first.
        QTest::newRow("value out of range, before the price limit") << buy << Change([](Bill& b, TdmBill::PaymentBox&) {
            b.lines = { line("G1", 1, "20") };
            b.lines[0].number = 1e12;
        }) << Failure::Values << tip << QStringLiteral("第1行数量超出允许的范围（不能超过99999999999.9999）")
                                                                    << QString();
        // 10.5 is above G1's purchase limit of 10. The partner, depot and handler are all set, so
        // only the limit fails.
        QTest::newRow("purchase above the limit")
            << buy << Change([](Bill& b, TdmBill::PaymentBox&) { b.lines = { line("G1", 1, "10.5") }; })
            << Failure::PriceLimit << tip
            << QStringLiteral("货品G1(G1)采购价格10.5大于采购限价10!\n"
                              "请重新输入采购价格，再保存单据！")
            << QString();
        // 3.5 is below the sales limit of 4; with 9 in stock for 1 sold, the stock check passes.
        QTest::newRow("sale below the limit")
            << sale << Change([](Bill& b, TdmBill::PaymentBox&) { b.lines = { line("G1", 1, "3.5", 9) }; })
            << Failure::PriceLimit << tip
            << QStringLiteral("货品G1(G1)销售价格3.5小于销售限价4!\n"
                              "请重新输入销售价格，再保存单据！")
            << QString();
    }
    // Builds the row's kind of bill with one G1 line (2 at 6, amount 12, 9 in stock) and a box
    // that records to 现金, applies the row's change, and checks the bill as new. ok() must agree
    // with a None failure.
    void check()
    {
        QFETCH(QString, kindName);
        QFETCH(Change, change);
        QFETCH(Failure, failure);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Bill b = bill(kindName, { line("G1", 2, "6", 9) }); // amount 12
        TdmBill::PaymentBox pay;
        pay.record = true;
        pay.account = QStringLiteral("现金");
        change(b, pay);
        // The fourth argument is false. The CheckBeforeSave tests show that in this case a short
        // stock is reported.
        const TdmBill::SaveCheck c = dm().CheckSave(b, kind(kindName), true, false, pay);
        QCOMPARE(c.failure, failure);
        QCOMPARE(c.ok(), failure == Failure::None);
        QCOMPARE(c.title, title);
        QCOMPARE(c.message, message);
        QCOMPARE(c.focus, focus);
    }

    // A box with nothing paid records nothing; a kind without a partner needs none; an audited
    // bill is refused before anything else.
    void boxPartnerAndAudit()
    {
        Bill b = bill("采购入库", { line("G1", 1, "6") });
        TdmBill::PaymentBox pay;
        pay.record = true;
        // The box asked to record but nothing was paid. The check passes and clears record, so no
        // payment document would be written.
        QVERIFY(dm().CheckSave(b, kind("采购入库"), true, false, pay).ok());
        QVERIFY(!pay.record);

        // The production kind has no partner, so the same bill passes with its partner cleared.
        const BillKind noPartner = kind("生产加工");
        QVERIFY(!noPartner.hasPartner());
        Bill p = bill("生产加工", { line("G1", 1, "6") });
        p.header.custname.clear();
        TdmBill::PaymentBox none;
        QVERIFY(dm().CheckSave(p, noPartner, true, false, none).ok());

        TdmBill::PaymentBox box;
        QVERIFY(dm().SaveBill(b, kind("采购入库"), true, box).saved());
        QVERIFY(TdmInOut(db()).Audit(b.header.billcode).done);
        // With its lines cleared, the bill would fail for having no lines if it were new. As a
        // saved, audited bill it is refused with the audited message first.
        b.lines.clear();
        // false checks the bill as an edit of the saved one.
        const TdmBill::SaveCheck c = dm().CheckSave(b, kind("采购入库"), false, false, box);
        QCOMPARE(c.failure, Failure::Before);
        QCOMPARE(c.message, QStringLiteral("此单据已经审核，不允许修改！"));
    }

    // A number taken meanwhile: the bill is renumbered and the notice comes with a passing check.
    void renumberNotice()
    {
        // The first save takes the number. The second bill is given the same number, and the check
        // passes while changing that bill's number in place and adding the notice.
        Bill first = bill("采购入库", { line("G1", 1, "6") });
        TdmBill::PaymentBox box;
        QVERIFY(dm().SaveBill(first, kind("采购入库"), true, box).saved());
        Bill b = bill("采购入库", { line("G1", 1, "6") });
        b.setBillcode(first.header.billcode);
        const TdmBill::SaveCheck c = dm().CheckSave(b, kind("采购入库"), true, false, box);
        QVERIFY(c.ok());
        QCOMPARE(c.notices, QStringList { QStringLiteral("单号重复，请重新保存！") });
        QVERIFY(b.header.billcode != first.header.billcode);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBillCheck)
#include "tst_billcheck.moc"
