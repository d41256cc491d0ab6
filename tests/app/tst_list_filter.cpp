/*
 * Seeds two rows per table whose names differ only where a typed % or _ would act as an SQL
 * wildcard. It then asks five data modules to count and list with the typed text, and requires
 * both results to equal the expected number. patterns() checks ListFilter's escaping directly: %,
 * _ and the backslash get a backslash before them, and the contains form adds % on both sides.
 */
#include "TestDb.h"
#include "app/ListFilter.h"
#include "bills/TdmBillBrowse.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"
#include "money/TdmCost.h"
#include "money/TdmRCash.h"

#include <QtTest>
#include <functional>

// A text typed into a list's search box is found anywhere, letter case ignored, and a % or _ in
// it matches only itself, in every list module; each module's count agrees with its list.
class TestListFilter : public QObject {
    Q_OBJECT

private slots:
    void patterns()
    {
        QCOMPARE(ListFilter::containsPattern(QStringLiteral("a%b_c\\")), QStringLiteral("%a\\%b\\_c\\\\%"));
        QCOMPARE(ListFilter::prefixPattern(QStringLiteral("01_")), QStringLiteral("01\\_%"));
        QVERIFY(ListFilter::dateParam(QDate()).isNull());
    }

    void typedWildcards_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        // Unescaped, 50% would also match 500折扣AxB (50 followed by anything), and A_B would match
        // AxB. Escaped, %% matches neither name, where raw it would match every row.
        QTest::newRow("percent") << "50%" << 1;
        QTest::newRow("underscore") << "A_B" << 1;
        QTest::newRow("letter case") << "a_b" << 1;
        // 折 appears in both names, so every module must find two.
        QTest::newRow("plain") << "折" << 2;
        QTest::newRow("none") << "%%" << 0;
    }

    void typedWildcards()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        TestDb t;
        const Database& db = t.db();
        const QDate day = QDate::currentDate();
        // Two names: "50%折扣A_B" holds the characters literally, "500折扣AxB" would match them as wildcards.
        for (const QString& name : { QStringLiteral("50%折扣A_B"), QStringLiteral("500折扣AxB") }) {
            // Codes 1 and 2 tell the two rows apart, and each table gets its own code prefix.
            const QString code = name.left(3) == QLatin1String("50%") ? QStringLiteral("1") : QStringLiteral("2");
            ExecSql(db, QStringLiteral("insert into tCost (billcode, adddate, custname) values (?, ?, ?)"),
                { QStringLiteral("CC") + code, day, name });
            ExecSql(db, QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, ?, 1)"),
                { QStringLiteral("SK") + code, day, name });
            ExecSql(db, QStringLiteral("insert into tPayDetail (billcode, paymoney) values (?, 1)"),
                { QStringLiteral("SK") + code });
            ExecSql(db, QStringLiteral("insert into tCustom (custcode, custname) values (?, ?)"),
                { QStringLiteral("KH") + code, name });
            ExecSql(db, QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                { QStringLiteral("G") + code, name });
            ExecSql(db,
                QStringLiteral("insert into tBill (billcode, adddate, custname, billtype, \"check\") "
                               "values (?, ?, ?, '采购入库', 0)"),
                { QStringLiteral("CG") + code, day, name });
        }

        // Each entry names a module and returns two numbers for the same filter, limited to today
        // and the typed text: its count, and the number of rows its list query yields.
        const QList<std::pair<const char*, std::function<std::pair<int, int>()>>> modules {
            { "adjustments",
                [&] {
                    TdmCost dm(db);
                    const CostFilter f { day, day, typed };
                    return std::pair { dm.count(f), rows(dm.openList(f)) };
                } },
            { "receipts",
                [&] {
                    TdmRCash dm(db);
                    const CashFilter f { day, day, typed, QStringLiteral("全部") };
                    return std::pair { dm.count(f), rows(dm.openList(f)) };
                } },
            { "partners",
                [&] {
                    TdmCustom dm(db);
                    CustomFilter f;
                    f.searchField = QStringLiteral("custname");
                    f.searchText = typed;
                    return std::pair { dm.count(f), rows(dm.openList(f)) };
                } },
            { "goods",
                [&] {
                    TdmGoods dm(db);
                    TdmGoods::ListFilter f;
                    f.searchField = QStringLiteral("goodsname");
                    f.searchText = typed;
                    return std::pair { dm.countList(f), rows(dm.openList(f)) };
                } },
            { "bills",
                [&] {
                    TdmBillBrowse dm(db);
                    TdmBillBrowse::Filter f;
                    f.from = day;
                    f.to = day;
                    f.partner = typed;
                    return std::pair { dm.CountBills(f), rows(dm.OpenBills(f)) };
                } },
        };
        for (const auto& [name, run] : modules) {
            const auto [counted, listed] = run();
            // The module name is the failure message, so a mismatch shows which list disagrees.
            QVERIFY2(counted == expected, name);
            QVERIFY2(listed == expected, name);
        }
    }

private:
    // Counts by stepping through the result, since QSqlQuery::size() returns -1 with drivers that
    // cannot report it.
    static int rows(QSqlQuery q)
    {
        int n = 0;
        while (q.next())
            ++n;
        return n;
    }
};

QTEST_MAIN(TestListFilter)
#include "tst_list_filter.moc"
