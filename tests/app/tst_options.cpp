/*
 * Checks the two single-row settings stores, TDMSoftinfo for program options and TDMCompany for
 * company details, against a fresh TestDb in each test function. Each test saves and reloads
 * through a store, then reads tSoftInfo or tCompany directly to see what was really written. The
 * cases are round trips with quote-bearing text, a save that would hit two rows and must be undone
 * whole, DbError on empty tables, and a company save that leaves later rows alone.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/TDMCompany.h"
#include "app/TDMSoftinfo.h"

#include <QtTest>

namespace {
// Every field is set. softName and defaultSupply hold an apostrophe, so text spliced into SQL
// would fail. dotNumber is zero, to show a zero survives. memoryPrice is false among true flags,
// so once stored, fuchuku + 10 * memoryprice + 100 * bigunit gives 1 + 0 + 100 = 101.
SoftOptions sample()
{
    SoftOptions o;
    o.softName = QStringLiteral("海峰's 进销存");
    o.dotPrice = 4;
    o.dotNumber = 0;
    o.dotMoney = 3;
    o.goodsCodeCheck = true;
    o.goodsCode = QStringLiteral("SP");
    o.custCodeCheck = true;
    o.custCode = QStringLiteral("KH");
    o.defaultMeterialDepot = QStringLiteral("原料仓");
    o.defaultDepot = QStringLiteral("主仓库");
    o.defaultDepart = QStringLiteral("生产部");
    o.defaultSupply = QStringLiteral("华东'供应");
    o.defaultCust = QStringLiteral("张三商行");
    o.fuchuku = true;
    o.memoryPrice = false;
    o.bigUnit = true;
    return o;
}

// Turns tCompany into one line per row in id order, with the seven columns joined by '|', so a
// test can compare everything after the first line before and after a save.
QString companySnapshot(const Database& db)
{
    QSqlQuery q = OpenSql(
        db, QStringLiteral("select company, contact, address, zip, fax, tel, email from tCompany order by id"));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}
} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void optionsRoundTrip()
    {
        TestDb t;
        TDMSoftinfo dm(t.db());
        // The seeded row, kept for the version texts that save is expected to leave untouched.
        const SoftOptions before = dm.load();
        QCOMPARE(before.version, QStringLiteral("V1.0"));

        SoftOptions o = sample();
        // The version texts are not the dialog's to change.
        o.version = QStringLiteral("V9");
        o.dbVersion = QStringLiteral("9");
        dm.save(o);

        // The V9 and 9 passed to save must be ignored, so the expected result takes the version
        // texts from the stored row.
        SoftOptions expected = sample();
        expected.version = before.version;
        expected.dbVersion = before.dbVersion;
        QCOMPARE(dm.load(), expected);
        // Flags are stored as 1 and 0.
        QCOMPARE(ScalarSql(t.db(), QStringLiteral("select fuchuku + 10 * memoryprice + 100 * bigunit from tSoftInfo"))
                     .toInt(),
            101);

        // And back: every flag off, every text empty.
        SoftOptions cleared = expected;
        cleared.softName.clear();
        cleared.goodsCodeCheck = cleared.custCodeCheck = cleared.fuchuku = cleared.bigUnit = false;
        // memoryPrice goes from false to true while the other flags go from true to false, so
        // every flag is seen changing in both directions across the two saves.
        cleared.memoryPrice = true;
        cleared.defaultSupply.clear();
        cleared.defaultDepot.clear();
        dm.save(cleared);
        QCOMPARE(dm.load(), cleared);
    }

    void failedSaveChangesNothing()
    {
        TestDb t;
        TDMSoftinfo dm(t.db());
        const SoftOptions before = dm.load();
        // A second options row makes the write hit more than the one row: it must be undone whole.
        ExecSql(t.db(), QStringLiteral("insert into tSoftInfo (softname, dotprice) values (?, ?)"),
            { QStringLiteral("第二行"), 7 });
        // The throw alone is not enough: the checks below find the first row still under its old
        // softname and the second row's dotprice still 7.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.save(sample()));
        QCOMPARE(
            ScalarSql(t.db(), QStringLiteral("select count(*) from tSoftInfo where softname = ?"), { before.softName })
                .toInt(),
            1);
        QCOMPARE(ScalarSql(t.db(), QStringLiteral("select dotprice from tSoftInfo where softname = ?"),
                     { QStringLiteral("第二行") })
                     .toInt(),
            7);
        // With the extra row gone, the table is back to one row, and load must return exactly what
        // it did before the failed save.
        ExecSql(t.db(), QStringLiteral("delete from tSoftInfo where softname = ?"), { QStringLiteral("第二行") });
        QCOMPARE(dm.load(), before);
        // The connection is usable afterwards: the transaction was closed.
        dm.save(sample());
        QCOMPARE(dm.load().defaultCust, sample().defaultCust);
    }

    // With both tables emptied, neither store falls back to defaults on load or inserts a row on
    // save: all four calls throw DbError.
    void missingRowsAreErrors()
    {
        TestDb t;
        ExecSql(t.db(), QStringLiteral("delete from tSoftInfo"));
        ExecSql(t.db(), QStringLiteral("delete from tCompany"));
        QVERIFY_THROWS_EXCEPTION(DbError, TDMSoftinfo(t.db()).load());
        QVERIFY_THROWS_EXCEPTION(DbError, TDMSoftinfo(t.db()).save(sample()));
        QVERIFY_THROWS_EXCEPTION(DbError, TDMCompany(t.db()).load());
        QVERIFY_THROWS_EXCEPTION(DbError, TDMCompany(t.db()).save(CompanyInfo()));
    }

    void companyRoundTrip()
    {
        TestDb t;
        TDMCompany dm(t.db());
        CompanyInfo c;
        // Every text field except zip, fax and tel holds an apostrophe, so each of them passes
        // through save and load with a quote in it.
        c.company = QStringLiteral("O'Brien 贸易有限公司");
        c.contact = QStringLiteral("李 '四'");
        c.address = QStringLiteral("上海市 'A' 路 1 号");
        c.zip = QStringLiteral("200000");
        c.fax = QStringLiteral("021-1234");
        c.tel = QStringLiteral("021-5678");
        c.email = QStringLiteral("a'b@example.com");
        dm.save(c);
        const CompanyInfo r = dm.load();
        QCOMPARE(r.company, c.company);
        QCOMPARE(r.contact, c.contact);
        QCOMPARE(r.address, c.address);
        QCOMPARE(r.zip, c.zip);
        QCOMPARE(r.fax, c.fax);
        QCOMPARE(r.tel, c.tel);
        QCOMPARE(r.email, c.email);
        // Save updates the seeded row instead of adding one.
        QCOMPARE(ScalarSql(t.db(), QStringLiteral("select count(*) from tCompany")).toInt(), 1);
    }

    void companySaveTouchesOnlyTheFirstRow()
    {
        TestDb t;
        // Inserted after the seeded row, so in id order it is the second line of the snapshot.
        ExecSql(t.db(), QStringLiteral("insert into tCompany (company) values (?)"), { QStringLiteral("另一行") });
        const QString before = companySnapshot(t.db());
        CompanyInfo c;
        c.company = QStringLiteral("本公司");
        TDMCompany(t.db()).save(c);
        const QString after = companySnapshot(t.db());
        QVERIFY(after.startsWith(QStringLiteral("本公司|")));
        // section(u'\n', 1) is the text from the second line on, here the extra row, which the
        // save must not change.
        QCOMPARE(after.section(u'\n', 1), before.section(u'\n', 1));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
