/*
 * Exercises TdmRCash against a small fixed set of payment documents. initTestCase builds a TestDb
 * and writes four tPay headers, each with its tPayDetail lines, through addPay; after that the
 * data is only read. Each test opens the list or the count with a CashFilter. rows flattens every
 * listed row into "billcode billtype tmon", so the data-driven filters test can compare whole
 * result lists in order and check that count agrees with the number of rows.
 */
#include "TestDb.h"
#include "money/TdmPay.h"
#include "money/TdmRCash.h"

#include <QtTest>
#include <memory>

// The receipts-and-payments list on both databases: one row per document with the sum of its
// lines, dates, partner and type filters, the count and the commands of a row.
class TestRCash : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // Needs m_t, which exists only between initTestCase and cleanupTestCase.
    const Database& db() const { return m_t->db(); }

    // Writes one header with fixed account, cash type, memo, user and maker. Its sign comes from
    // TdmPay::signOfNumber applied to the code. It then writes one detail line per entry of lines,
    // each with freemoney 0.
    void addPay(const QString& code, const QDate& date, const QString& partner, const QStringList& lines) const
    {
        ExecSql(db(),
            QStringLiteral(
                "insert into tPay (billcode, adddate, custname, account, cashtype, \"memo\", \"user\", maker, "
                "\"sign\") values (?, ?, ?, '基本户', '现金', '备注', '张三', 'admin', ?)"),
            { code, date, partner, TdmPay::signOfNumber(code) });
        // Numbers the detail lines' relationbill within one document; the pre-increment makes the
        // first one XS1, then XS2 and so on.
        int n = 0;
        // Each string is parsed by Money. For example { "0.1", "0.2", "0" } gives three lines that
        // the list sums to 0.30, and { "100", "-30" } gives 70.00, so a negative line subtracts.
        for (const QString& l : lines)
            ExecSql(db(),
                QStringLiteral(
                    "insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values (?, ?, ?, 0)"),
                { code, QStringLiteral("XS%1").arg(++n), Money(l).toVariant() });
    }
    // "billcode billtype tmon" of each row listed.
    QStringList rows(const CashFilter& f) const
    {
        QSqlQuery q = TdmRCash(db()).openList(f);
        QStringList out;
        // Keeps the order openList returns; the expected lists in filters_data are in date order,
        // so the list's order is part of what is compared.
        while (q.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(q.value(QStringLiteral("billcode")).toString(),
                           q.value(QStringLiteral("billtype")).toString(),
                           Money(q.value(QStringLiteral("tmon"))).toString(2));
        return out;
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        // The Feb 28 document lies outside the 1–10 March window of most rows and shows up only in
        // "earlier days".
        addPay(QStringLiteral("SK202403010001"), QDate(2024, 3, 1), QStringLiteral("客户甲"), { "0.1", "0.2", "0" });
        addPay(QStringLiteral("FK202403050001"), QDate(2024, 3, 5), QStringLiteral("供应商 A"), { "100", "-30" });
        addPay(QStringLiteral("SK202403100001"), QDate(2024, 3, 10), QStringLiteral("客户乙"), { "50" });
        addPay(QStringLiteral("SK202402280001"), QDate(2024, 2, 28), QStringLiteral("客户甲"), { "7" });
    }
    void cleanupTestCase() { m_t.reset(); }

    void filters_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rows");
        const QDate d1(2024, 3, 1), d2(2024, 3, 10);
        // Both ends are inclusive: the documents dated exactly d1 and d2 are listed, and the Feb
        // 28 one is not.
        QTest::newRow("all, both ends included")
            << d1 << d2 << ""
            << "全部"
            << QStringList { "SK202403010001 收款 0.30", "FK202403050001 付款 70.00", "SK202403100001 收款 50.00" };
        QTest::newRow("receipts") << d1 << d2 << ""
                                  << "收款" << QStringList { "SK202403010001 收款 0.30", "SK202403100001 收款 50.00" };
        QTest::newRow("payments") << d1 << d2 << ""
                                  << "付款" << QStringList { "FK202403050001 付款 70.00" };
        // The lower-case "a" matches the partner whose name ends in an upper-case A, so the
        // partner filter matches part of the name in any case.
        QTest::newRow("partner part, any case") << d1 << d2 << "a"
                                                << "全部" << QStringList { "FK202403050001 付款 70.00" };
        // The partner part matches only the receipt partners, so asking for payments at the same
        // time leaves nothing.
        QTest::newRow("partner and type") << d1 << d2 << "客户"
                                          << "付款" << QStringList {};
        // Moving the window back to Feb 1–Mar 1 with the partner filter keeps exactly that
        // partner's two receipts, oldest first.
        QTest::newRow("earlier days") << QDate(2024, 2, 1) << QDate(2024, 3, 1) << "客户甲"
                                      << "全部"
                                      << QStringList { "SK202402280001 收款 7.00", "SK202403010001 收款 0.30" };
    }
    void filters()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, partner);
        QFETCH(QString, type);
        QFETCH(QStringList, rows);
        const CashFilter f { from, to, partner, type };
        QCOMPARE(this->rows(f), rows);
        // The same filter goes to count, so count must filter exactly as openList does.
        QCOMPARE(TdmRCash(db()).count(f), rows.size());
    }

    void headerColumns()
    {
        // Null QStrings for partner and type still list the single document of 5 March, so they
        // narrow nothing.
        QSqlQuery q = TdmRCash(db()).openList({ QDate(2024, 3, 5), QDate(2024, 3, 5), QString(), QString() });
        QVERIFY(q.next());
        QCOMPARE(DateValue(q.value(QStringLiteral("adddate"))), QDate(2024, 3, 5));
        QCOMPARE(q.value(QStringLiteral("custname")).toString(), QStringLiteral("供应商 A"));
        QCOMPARE(q.value(QStringLiteral("maker")).toString(), QStringLiteral("admin"));
        QCOMPARE(q.value(QStringLiteral("account")).toString(), QStringLiteral("基本户"));
        QCOMPARE(q.value(QStringLiteral("cashtype")).toString(), QStringLiteral("现金"));
        QCOMPARE(q.value(QStringLiteral("memo")).toString(), QStringLiteral("备注"));
        QCOMPARE(q.value(QStringLiteral("user")).toString(), QStringLiteral("张三"));
        QVERIFY(!q.next());
    }

    void actionNames()
    {
        // Both names are built from the code's two-letter prefix: SK gives EditSKBill and FK gives
        // DelFKBill.
        QCOMPARE(TdmRCash::editActionName(QStringLiteral("SK202403010001")), QStringLiteral("EditSKBill"));
        QCOMPARE(TdmRCash::deleteActionName(QStringLiteral("FK202403050001")), QStringLiteral("DelFKBill"));
    }
};

QTEST_GUILESS_MAIN(TestRCash)
#include "tst_rcash.moc"
