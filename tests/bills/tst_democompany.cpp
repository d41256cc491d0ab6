/*
 * Generates a demo company once on the shared test database in initTestCase and checks it in
 * several ways. The counts the generator returns are kept in m_made. fingerprint and
 * stockAndJournal turn a database into lists of text lines for comparison: the seed and refusal
 * tests compare fingerprints, and the posting test compares stockAndJournal before and after
 * re-posting every bill. Tests that need a fresh database make their own named TestDb, and
 * theCommand runs the qozt-demo program found next to the test folder.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "bills/TdmInOut.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

// The demo company on both databases: the same seed gives the same company, every bill is
// audited and the stock is what its journal replays to, the batch posting it uses leaves what
// auditing bill after bill leaves, a database with data is refused, and the qozt-demo command.
class TestDemoCompany : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Counts reported by the generation in initTestCase, checked against the tables.
    DemoResult m_made;

    const Database& db() const { return m_t->db(); }
    // Scalar query with 0 as the fallback; the static form also serves the extra databases that
    // later tests create.
    static int count(const Database& db, const QString& sql) { return ScalarSql(db, sql, {}, 0).toInt(); }
    int count(const QString& sql) const { return count(db(), sql); }

    // A small company keeps each run quick; only the seed varies between calls.
    static DemoOptions small(quint32 seed)
    {
        DemoOptions o;
        o.bills = 400;
        o.goods = 40;
        o.partners = 8;
        o.years = 2;
        o.seed = seed;
        return o;
    }

    // What a company adds up to: counts and sums of every table the generator fills, rounded so
    // that both databases print them alike.
    static QStringList fingerprint(const Database& db)
    {
        QStringList out;
        const QStringList sums {
            QStringLiteral("select count(*), sum(length(goodsname)), sum(inprice), min(py) from tGoods"),
            QStringLiteral("select count(*), min(custname), sum(startmoneys), sum(startmoneyf) from tCustom"),
            QStringLiteral("select count(*), min(billcode), max(billcode), min(adddate), count(distinct billtype) "
                           "from tBill"),
            QStringLiteral(
                "select count(*), sum(\"number\"), sum(\"money\"), sum(inprice * \"number\") from tBillDetail"),
            QStringLiteral("select count(*), sum(\"number\"), sum(price) from tProductDetail"),
            QStringLiteral("select count(*), sum(qty), sum(price) from tDepot"),
            QStringLiteral("select count(*), sum(qty * flag) from tInOut"),
            QStringLiteral("select count(*), sum(paymoney), sum(freemoney) from tPayDetail"),
            QStringLiteral("select count(*), sum(skcost), sum(fkcost) from tCost"),
            QStringLiteral("select count(*), sum(\"money\") from tInvoice"),
            QStringLiteral("select count(*), sum(\"money\" * \"sign\") from tOtherCash"),
            QStringLiteral("select count(*), sum(\"number\") from tBOMDetail"),
        };
        for (const QString& sql : sums) {
            QSqlQuery q = OpenSql(db, sql);
            QStringList row;
            // A query that returns no row adds an empty line for that table.
            if (q.next())
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    bool number = false;
                    // Each value that parses as a number prints with two decimals, so 12 and 12.0
                    // both give 12.00 whichever database returned them; names and dates stay as
                    // text.
                    const double d = v.toString().toDouble(&number);
                    row << (number ? QString::number(d, 'f', 2) : v.toString());
                }
            out << row.join(u'|');
        }
        return out;
    }

    // Stock rows by depot and goods, then journal entries in id order, then each line's inprice in
    // id order, with money to four decimals; the id order makes the comparison depend on posting
    // order too.
    QStringList stockAndJournal() const
    {
        QStringList out;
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
        for (QSqlQuery q = OpenSql(db(), QStringLiteral("select id, inprice from tBillDetail order by id")); q.next();)
            out << QStringLiteral("l %1 %2").arg(q.value(0).toString(), Money(q.value(1)).toString(4));
        return out;
    }

    static QString demoProgram()
    {
        // qozt-demo is looked for in the parent of the test binary's folder.
        return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../qozt-demo"));
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        QList<int> seen;
        DemoOptions o = small(7);
        // The progress callback must always report 400 as the total, never go backwards, and
        // finish on 400.
        o.progress = [&](int done, int total) {
            QCOMPARE(total, 400);
            seen << done;
        };
        m_made = GenerateDemoCompany(db(), o);
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 400);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    }
    void cleanupTestCase() { m_t.reset(); }

    void theCompanyIsWholeAndAudited()
    {
        QCOMPARE(m_made.bills, 400);
        QCOMPARE(count(QStringLiteral("select count(*) from tBill")), m_made.bills);
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail")), m_made.lines);
        QCOMPARE(count(QStringLiteral("select count(*) from tPay")), m_made.payments);
        QVERIFY(m_made.payments > 0);
        // Between 6 and 14 lines per bill on average: 400 bills need more than 2400 and fewer than
        // 5600 lines.
        QVERIFY(m_made.lines > 6 * m_made.bills && m_made.lines < 14 * m_made.bills);
        // A null check counts as not audited, so every bill must have check 1.
        QCOMPARE(count(QStringLiteral("select count(*) from tBill where coalesce(\"check\", 0) <> 1")), 0);
        // Every kind of the bill kind table occurs, with its own sign.
        QCOMPARE(count(QStringLiteral("select count(distinct billtype) from tBill")),
            count(QStringLiteral("select count(*) from tBillType")));
        // Each bill's sign must equal the sign of its kind in tBillType.
        QCOMPARE(count(QStringLiteral("select count(*) from tBill b join tBillType k on k.\"name\" = b.billtype "
                                      "where k.\"sign\" <> b.\"sign\"")),
            0);
        // Every one of these tables gets at least one row.
        for (const char* table : { "tCost", "tInvoice", "tOtherCash", "tBOM", "tAccount" })
            QVERIFY2(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) > 0, table);
        // Production takes its materials from the bill of materials of each product made.
        QVERIFY(count(QStringLiteral("select count(*) from tProductDetail")) > 0);
        QCOMPARE(
            count(QStringLiteral("select count(*) from tProductDetail p where not exists (select 1 from "
                                 "tBOMDetail m where m.productcode = p.productcode and m.goodscode = p.goodscode)")),
            0);
        // Names and codes as the operator sees them: Chinese names with their initials, partners
        // on both sides, documents that name only records that exist.
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods where py is null or py = '' or py like '% %'")), 0);
        // Partner type codes fall under exactly two distinct two-character prefixes.
        QCOMPARE(count(QStringLiteral("select count(distinct substr(typecode, 1, 2)) from tCustom")), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail d where not exists "
                                      "(select 1 from tGoods g where g.goodscode = d.goodscode)")),
            0);
        // A non-empty custname must name a partner or, failing that, a tType entry.
        QCOMPARE(count(QStringLiteral("select count(*) from tBill b where b.custname <> '' and not exists "
                                      "(select 1 from tCustom c where c.custname = b.custname) and not exists "
                                      "(select 1 from tType t where t.\"name\" = b.custname)")),
            0);
        // The lines were written with their bill's head, exactly as the head has it.
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail d left join tBill b on b.billcode = d.billcode "
                                      "where b.billcode is null or d.btype <> b.billtype or d.bdate <> b.adddate "
                                      "or coalesce(d.bcust, '') <> coalesce(b.custname, '') "
                                      "or d.bdepot <> b.depotname or d.buser <> b.\"user\" or d.bsign <> b.\"sign\"")),
            0);
        // No receipt or payment settles more than its bill.
        QCOMPARE(count(QStringLiteral("select count(*) from vAllPayBill where openmoney * payflag < 0")), 0);
        // Issues never take more than the bills before them brought in.
        QCOMPARE(count(QStringLiteral("select count(*) from tDepot where qty < 0")), 0);
    }

    void theStockIsWhatTheJournalReplaysTo()
    {
        const auto replay = TdmInOut::Replay(TdmInOut(db()).Journal());
        // Replay and tDepot must have the same number of keys, so the loop over tDepot rows also
        // covers the replay.
        QCOMPARE(replay.size(), count(QStringLiteral("select count(*) from tDepot")));
        for (QSqlQuery q = OpenSql(db(), QStringLiteral("select depotname, goodscode, qty, price from tDepot"));
             q.next();) {
            const StockValue v = replay.value({ q.value(0).toString(), q.value(1).toString() });
            QCOMPARE(v.qty, q.value(2).toDouble());
            QCOMPARE(v.price, Money(q.value(3)));
        }
        // The report view agrees with the stock table.
        QCOMPARE(count(QStringLiteral("select count(*) from tDepot d where abs(d.qty - coalesce((select "
                                      "sum(v.\"number\" * v.\"sign\") from vCount v where v.depotname = d.depotname "
                                      "and v.goodscode = d.goodscode), 0)) > 0.0001")),
            0);
    }

    // Batch posting leaves what auditing one bill after the other leaves, for every kind.
    void batchPostingEqualsAuditsOneByOne()
    {
        // What the generator's posting left, kept for comparison.
        const QStringList batch = stockAndJournal();
        // The reset and re-audit below run inside this transaction, which is not committed here.
        Transaction tr(db());
        // Undoes every posting: bills un-audited, line inprice zeroed, journal and stock emptied,
        // so the audits start from nothing.
        ExecSql(db(), QStringLiteral("update tBill set \"check\" = 0"));
        ExecSql(db(), QStringLiteral("update tBillDetail set inprice = 0"));
        ExecSql(db(), QStringLiteral("delete from tInOut"));
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        const TdmInOut posting(db());
        // Audited in date order, then code order, so each issue meets the receipts dated before
        // it.
        for (QSqlQuery q = OpenSql(db(), QStringLiteral("select billcode from tBill order by adddate, billcode"));
             q.next();)
            QVERIFY(posting.Audit(q.value(0).toString()).done);
        QCOMPARE(stockAndJournal(), batch);
        // A second batch over audited and unknown bills posts nothing and names each.
        const TdmInOut::BatchResult r = posting.AuditBatch({ QStringLiteral("XS-NONE"), QStringLiteral("X") });
        QCOMPARE(r.posted, 0);
        QCOMPARE(r.failures.size(), 2);
        QCOMPARE(r.failures[0].reason, QStringLiteral("单据不存在！"));
        // The smallest code was audited by the loop above, so it is refused as a repeat.
        const QString audited = ScalarSql(db(), QStringLiteral("select min(billcode) from tBill")).toString();
        const TdmInOut::BatchResult again = posting.AuditBatch({ audited });
        QCOMPARE(again.failures.size(), 1);
        QCOMPARE(again.failures[0].reason, QStringLiteral("此单据已经审核，不能重复审核！"));
        // Refused batches leave stock, journal and line prices unchanged.
        QCOMPARE(stockAndJournal(), batch);
    }

    void theSameSeedGivesTheSameCompany()
    {
        // Separately named databases, so the shared company stays untouched.
        TestDb same(true, QStringLiteral("demo_same"));
        GenerateDemoCompany(same.db(), small(7));
        QCOMPARE(fingerprint(same.db()), fingerprint(db()));
        TestDb other(true, QStringLiteral("demo_other"));
        GenerateDemoCompany(other.db(), small(8));
        // Seed 8 must change at least one fingerprint line.
        QVERIFY(fingerprint(other.db()) != fingerprint(db()));
    }

    void aCompanyEndsOnTheDayAsked()
    {
        // Every dated document lies within the years that end on the given day, whatever today is.
        TestDb fixed(true, QStringLiteral("demo_fixed_day"));
        DemoOptions o = small(3);
        o.bills = 120;
        o.years = 1;
        // The test takes 2023-03-01 as the first allowed day for one year ending on the leap day
        // 2024-02-29.
        o.today = QDate(2024, 2, 29);
        GenerateDemoCompany(fixed.db(), o);
        const QDate first(2023, 3, 1);
        for (const char* table : { "tBill", "tPay", "tCost", "tInvoice", "tOtherCash" }) {
            QSqlQuery q = OpenSql(
                fixed.db(), QStringLiteral("select min(adddate), max(adddate) from %1").arg(QLatin1String(table)));
            QVERIFY(q.next());
            const QDate from = q.value(0).toDate();
            const QDate to = q.value(1).toDate();
            QVERIFY2(from.isValid() && to.isValid(), table);
            QVERIFY2(from >= first && to <= o.today,
                qPrintable(QStringLiteral("%1: %2 to %3")
                               .arg(QLatin1String(table), from.toString(Qt::ISODate), to.toString(Qt::ISODate))));
        }
        const QDate lastBill = ScalarSql(fixed.db(), QStringLiteral("select max(adddate) from tBill"), {}).toDate();
        // The last bill falls within the final week, so the company really reaches the given day.
        QVERIFY(lastBill >= o.today.addDays(-7));
    }

    void aDatabaseWithDataIsRefused()
    {
        const QStringList before = fingerprint(db());
        try {
            // Generating on a database that already holds data must throw a message containing
            // 空数据库 and leave every fingerprint line as it was.
            GenerateDemoCompany(db(), small(7));
            QFAIL("a second company was made");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("空数据库")), qPrintable(e.message()));
        }
        QCOMPARE(fingerprint(db()), before);
        // Options that make no company are refused before anything is written.
        TestDb empty(true, QStringLiteral("demo_empty"));
        DemoOptions bad = small(1);
        // Zero goods must be refused before anything is written, which the empty tGoods shows.
        bad.goods = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, GenerateDemoCompany(empty.db(), bad));
        QCOMPARE(count(empty.db(), QStringLiteral("select count(*) from tGoods")), 0);
    }

    void theCommand()
    {
        // The database Config.ini names, then a refusal of the same one, then bad usage.
        TestDb target(true, QStringLiteral("demo_cmd"));
        QProcess p;
        // The program is pointed at the target's program folder with --home and reports on
        // standard error.
        p.start(demoProgram(),
            { QStringLiteral("--bills"), QStringLiteral("60"), QStringLiteral("--goods"), QStringLiteral("20"),
                QStringLiteral("--partners"), QStringLiteral("4"), QStringLiteral("--seed"), QStringLiteral("3"),
                QStringLiteral("--home"), target.programFolder() });
        QVERIFY2(p.waitForFinished(120000), qPrintable(demoProgram()));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString said = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("60 bills")), qPrintable(said));
        QCOMPARE(count(target.db(), QStringLiteral("select count(*) from tBill where \"check\" = 1")), 60);

        // Same target a second time: exit code 1, the refusal message, and the 60 bills left
        // untouched.
        p.start(demoProgram(),
            { QStringLiteral("--bills"), QStringLiteral("60"), QStringLiteral("--home"), target.programFolder() });
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("空数据库")));
        QCOMPARE(count(target.db(), QStringLiteral("select count(*) from tBill")), 60);

        // Usage errors exit with 2: a non-numeric count, no database given, and an unknown option.
        for (const QStringList& args :
            { QStringList { QStringLiteral("--bills"), QStringLiteral("x"), QStringLiteral("a.db") },
                QStringList { QStringLiteral("--bills"), QStringLiteral("5") },
                QStringList { QStringLiteral("--frobnicate"), QStringLiteral("a.db") } }) {
            p.start(demoProgram(), args);
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 2);
        }

        // A file that does not exist yet is made a new database; a failure leaves no file.
        if (db().isPostgres())
            return;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("new/demo.db"));
        // Neither the file nor its folder new exists yet, and the run must still succeed and leave
        // the file.
        p.start(demoProgram(),
            { QStringLiteral("--bills"), QStringLiteral("30"), QStringLiteral("--goods"), QStringLiteral("15"),
                QStringLiteral("--partners"), QStringLiteral("3"), file });
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QFile::exists(file));
        const QString failed = dir.filePath(QStringLiteral("failed.db"));
        // A run with two goods must exit with 1 and leave no file behind.
        p.start(demoProgram(), { QStringLiteral("--goods"), QStringLiteral("2"), failed });
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(!QFile::exists(failed));
    }
};

QTEST_GUILESS_MAIN(TestDemoCompany)
#include "tst_democompany.moc"
