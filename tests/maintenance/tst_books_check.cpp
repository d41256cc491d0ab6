/*
 * Builds one set of books through the program's own posting, then checks two things: BooksCheck
 * finds nothing in those books, and each planted disagreement is reported under the right area
 * with the expected text. fixture() empties the tables and rebuilds the same bills, audits,
 * un-audit, cost adjustment and payments before every case, so no case sees another's planted
 * change. Only the goods rows from initTestCase and the TestDb connection last across the class.
 * Bills are written unaudited by bill(), and TdmInOut::Audit writes their journal rows. Payments,
 * the cost document and the price adjustment are inserted directly.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "bills/TdmInOut.h"
#include "maintenance/BooksCheck.h"

#include <QtTest>
#include <memory>

// The check of the books on both databases: books kept through the posting and the money
// documents (audit, un-audit, transfer, production, a cost adjustment, returns, opening
// balances, adjustments) pass; each kind of disagreement planted behind the program's back is
// found and named.
class TestBooksCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // An unaudited bill: "<kind> <depot> <partner> <goods>*<qty>@<price> ...".
    void bill(const QString& code, const QString& spec)
    {
        // The spec is split on spaces: field 0 is the bill type name, 1 the depot, 2 the partner,
        // and each later field is one line. For example "G1*10@3" splits into goods G1, quantity
        // 10 and price 3.
        const QStringList p = spec.split(u' ', Qt::SkipEmptyParts);
        // The sign is read from tBillType by the type's name, so each bill carries the sign its
        // type has in the program's own table.
        const int sign
            = ScalarSql(db(), QStringLiteral("select \"sign\" from tBillType where \"name\" = ?"), { p[0] }).toInt();
        // Every bill goes in with check 0, so it stays unaudited until audit() posts it; all bills
        // share one fixed date.
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", billtype, "
                           "\"sign\", \"check\") values (?, ?, ?, ?, 't', 't', ?, ?, 0)"),
            { code, QDate(2024, 3, 1), p[2], p[1], p[0], sign });
        for (qsizetype i = 3; i < p.size(); ++i) {
            const QStringList g = p[i].split(u'*');
            const QStringList qp = g[1].split(u'@');
            const Money price(qp[1]);
            const double qty = qp[0].toDouble();
            // Line money is price times quantity, e.g. 10 at 3 gives 30. Discount is 1, and cost
            // and depot quantity are 0, left for the audit to set.
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "inprice, depotnum) values (?, ?, ?, ?, 1, ?, 0, 0)"),
                { code, g[0], price.toVariant(), qty, Money(price.toDouble() * qty).toVariant() });
        }
    }
    // The journal rows that the check compares against are written by this audit, not by the test.
    void audit(const QString& code) { QVERIFY(TdmInOut(db()).Audit(code).done); }
    void pay(const QString& code, const QString& partner, int sign, const QList<QPair<QString, QString>>& lines)
    {
        // Receipts and payments share tPay. fixture() uses sign 1 for the customer receipt and -1
        // for the supplier payment.
        ExecSql(db(),
            QStringLiteral(
                "insert into tPay (billcode, adddate, custname, account, \"sign\") values (?, ?, ?, '现金', ?)"),
            { code, QDate(2024, 3, 2), partner, sign });
        // Each pair names the item settled and the amount paid on it. As SK1 shows, an item may be
        // a bill code, a partner code standing for its opening balance, or a cost document code.
        for (const auto& [item, amount] : lines)
            ExecSql(db(),
                QStringLiteral("insert into tPayDetail (billcode, relationbill, paymoney, freemoney) "
                               "values (?, ?, ?, 0)"),
                { code, item, Money(amount).toVariant() });
    }

    void fixture()
    {
        // Every table the fixture writes is emptied first, so each call starts from the same
        // books. tGoods is not in the list because initTestCase fills it once.
        for (const char* t : { "tBill", "tBillDetail", "tProductDetail", "tDepot", "tInOut", "tPriceMaster",
                 "tPriceDetail", "tPay", "tPayDetail", "tCost", "tCustom" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Opening balances: 客户甲 has 100 receivable and 供应商乙 has 50 payable. SK1 later settles C1
        // against that 100.
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname, startmoneys, startmoneyf) values "
                           "('C1', '客户甲', 100, 0), ('S1', '供应商乙', 0, 50)"));
        bill(QStringLiteral("B1"), QStringLiteral("采购入库 A 供应商乙 G1*10@3 G2*5@2"));
        bill(QStringLiteral("B2"), QStringLiteral("销售出库 A 客户甲 G1*4@9"));
        bill(QStringLiteral("B3"), QStringLiteral("销售退货 A 客户甲 G1*1@9"));
        // The transfer puts B in the partner slot. The planted findings below then name B as a
        // depot holding 2 of G2.
        bill(QStringLiteral("B4"), QStringLiteral("仓库调拨 A B G2*2@0"));
        bill(QStringLiteral("B5"), QStringLiteral("生产加工 A 车间 G3*1@0"));
        // The production line consumes one G2 at cost 2 in A. A's G2 then ends at 5 bought, minus
        // 2 transferred, minus 1 used: the quantity 2 the cost finding expects.
        ExecSql(db(),
            QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, price, \"number\", "
                           "inprice, depotname) values ('B5', 'G3', 'G2', 2, 1, 2, '')"));
        bill(QStringLiteral("B6"), QStringLiteral("采购订单 A 供应商乙 G1*7@3"));
        for (const char* c : { "B1", "B2", "B3", "B4", "B5", "B6" })
            audit(QLatin1String(c));
        // Un-audited again: its reversing movements stay in the journal.
        QVERIFY(TdmInOut(db()).UnAudit(QStringLiteral("B3")).done);
        // A stock cost adjustment sets the cost without a journal row.
        ExecSql(db(), QStringLiteral("insert into tPriceMaster (billcode, depotname) values ('TJ1', 'A')"));
        ExecSql(
            db(), QStringLiteral("insert into tPriceDetail (billcode, goodscode, newprice) values ('TJ1', 'G1', 5)"));
        // The depot row is set to TJ1's new price. G1's cost of 5 then differs from its purchase
        // price, yet the books still pass, so the planted cost case uses G2 instead.
        ExecSql(db(), QStringLiteral("update tDepot set price = 5 where depotname = 'A' and goodscode = 'G1'"));
        ExecSql(db(),
            QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost) "
                           "values ('CC1', ?, '客户甲', 10, 0)"),
            { QDate(2024, 3, 1) });
        // SK1 settles 30 of B2, all 100 of C1's opening balance and 4 of CC1, 134 in all.
        pay(QStringLiteral("SK1"), QStringLiteral("客户甲"), 1,
            { { QStringLiteral("B2"), QStringLiteral("30") }, { QStringLiteral("C1"), QStringLiteral("100") },
                { QStringLiteral("CC1"), QStringLiteral("4") } });
        pay(QStringLiteral("FK1"), QStringLiteral("供应商乙"), -1, { { QStringLiteral("B1"), QStringLiteral("20") } });
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole class. Goods go in here only once, since fixture() never
        // clears tGoods.
        m_t = std::make_unique<TestDb>();
        for (const char* g : { "G1", "G2", "G3" })
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                { QLatin1String(g), QLatin1String(g) });
    }
    void cleanupTestCase() { m_t.reset(); }

    void booksKeptByTheProgramPass()
    {
        fixture();
        QStringList found;
        for (const BooksFinding& f : BooksCheck(db()).all())
            found << f.text;
        // Comparing against an empty list makes a failure print every finding's text.
        QCOMPARE(found, QStringList());
    }

    void plantedDisagreementIsFound_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("expected");
        // Areas pass through the data table as int, and the test casts each finding's area the
        // same way before comparing.
        const int stock = int(BooksFinding::Area::Stock);
        const int posting = int(BooksFinding::Area::Posting);
        const int money = int(BooksFinding::Area::OpenItems);
        // B held 2 of G2 from the transfer. Adding 1 makes the table say 3 while the journal still
        // gives 2.
        QTest::newRow("stock quantity changed")
            << "update tDepot set qty = qty + 1 where depotname = 'B' and goodscode = 'G2'" << stock
            << "仓库“B”货品“G2”：库存表为 数量 3 成本 2.0000，按出入库流水应为 数量 2 成本 2.0000";
        QTest::newRow("stock cost changed where no adjustment was made")
            << "update tDepot set price = 7 where depotname = 'A' and goodscode = 'G2'" << stock
            << "仓库“A”货品“G2”：库存表为 数量 2 成本 7.0000";
        QTest::newRow("stock row deleted") << "delete from tDepot where depotname = 'A' and goodscode = 'G3'" << stock
                                           << "仓库“A”货品“G3”：库存表为 数量 0";
        QTest::newRow("stock row of nothing")
            << "insert into tDepot (depotname, goodscode, qty, price) values ('C', 'G1', 1, 1)" << stock
            << "仓库“C”货品“G1”：库存表为 数量 1 成本 1.0000，按出入库流水应为 数量 0";
        QTest::newRow("marked audited, never posted")
            << "insert into tBill (billcode, billtype, \"sign\", depotname, \"check\") values ('B9', '其他入库', 1, "
               "'A', 1);"
               "insert into tBillDetail (billcode, goodscode, \"number\", price) values ('B9', 'G1', 2, 1)"
            << posting << "单据 B9（其他入库）已审核，但没有记入出入库流水：仓库“A”货品“G1”按单据 2，流水中 0";
        // B3 was un-audited in the fixture and its reversing rows stay in the journal, so marking
        // it audited by hand leaves journal and bill apart.
        QTest::newRow("audited again by hand after an un-audit")
            << "update tBill set \"check\" = 1 where billcode = 'B3'" << posting
            << "单据 B3（销售退货）的出入库流水与单据不符";
        // B2 sold 4 of G1 from A, which is the -4 still in the journal.
        QTest::newRow("posted, then marked unaudited")
            << "update tBill set \"check\" = 0 where billcode = 'B2'" << posting
            << "单据 B2（销售出库）未审核，但出入库流水中还有它的数量：仓库“A”货品“G1”按单据 0，流水中 -4";
        QTest::newRow("line changed after audit") << "update tBillDetail set \"number\" = 3 where billcode = 'B4'"
                                                  << posting << "仓库“B”货品“G2”按单据 3，流水中 2";
        QTest::newRow("posted bill deleted")
            << "delete from tBill where billcode = 'B5'" << posting << "出入库流水中有单据 B5 的记录，但没有这张单据";
        QTest::newRow("receipt moved to another partner")
            << "update tPay set custname = '供应商乙' where billcode = 'SK1'" << money
            << "收付款单 SK1（往来单位“供应商乙”，应收）结算的 B2 不是该单位的应收项目";
        QTest::newRow("receipt lines without their document")
            << "delete from tPay where billcode = 'FK1'" << money
            << "收付款明细属于单据 FK1，但没有这张收付款单（结算 B1）";
        QTest::newRow("settled adjustment deleted") << "delete from tCost where billcode = 'CC1'" << money
                                                    << "收付款单 SK1（往来单位“客户甲”）结算的 CC1 已不存在";
    }
    void plantedDisagreementIsFound()
    {
        QFETCH(QString, sql);
        QFETCH(int, area);
        QFETCH(QString, expected);
        // Each row starts from freshly built books, so only its own planted change differs.
        fixture();
        for (const QString& s : sql.split(u';'))
            ExecSql(db(), s);
        const QList<BooksFinding> found = BooksCheck(db()).all();
        QStringList texts;
        bool seen = false;
        for (const BooksFinding& f : found) {
            texts << f.text;
            // A finding counts only if its area equals the row's and its text contains the
            // expected text. Other findings caused by the same plant do not fail the row.
            seen = seen || (int(f.area) == area && f.text.contains(expected));
        }
        QVERIFY2(seen, qPrintable(texts.join(u'\n')));
    }

    // A receipt that moved to another partner leaves both partners' open items off their balance.
    void balancesOfBothPartnersAreNamed()
    {
        fixture();
        // The same plant as the "receipt moved to another partner" row, read through openItems()
        // alone.
        ExecSql(db(), QStringLiteral("update tPay set custname = '供应商乙' where billcode = 'SK1'"));
        QStringList texts;
        for (const BooksFinding& f : BooksCheck(db()).openItems())
            texts << f.text;
        QVERIFY2(
            texts.contains(QStringLiteral(
                "往来单位“客户甲”应收：未结项目合计 3.0000，余额（项目金额 137.0000 减收付款 0.0000）为 137.0000")),
            qPrintable(texts.join(u'\n')));
        // 供应商乙 now carries SK1's 30, 100 and 4 as 134 received against no items of its own, so its
        // balance is -134.
        QVERIFY2(
            texts.contains(QStringLiteral(
                "往来单位“供应商乙”应收：未结项目合计 0.0000，余额（项目金额 0.0000 减收付款 134.0000）为 -134.0000")),
            qPrintable(texts.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestBooksCheck)
#include "tst_books_check.moc"
