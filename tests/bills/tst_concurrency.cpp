/*
 * Stress-tests concurrent bill work and unit-checks the conflict detection and retry helpers it
 * relies on. conflictErrors checks which database error codes count as conflicts. retryAttempts
 * drives RetryTransaction with a body that always conflicts, one that succeeds late and one that
 * fails plainly. deadlockIsRetried forces a real two-row deadlock on PostgreSQL. eightWorkstations
 * starts kWorkers threads, each running workstation on its own connection until a deadline; they
 * report into m_failures, m_savedNumbers and m_duplicates under m_mutex, and after the joins the
 * totals of each Outcome are checked against tBill, tBillDetail and the journal.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QtTest>

#include <QMutex>
#include <QSqlError>
#include <atomic>
#include <latch>
#include <thread>

// Eight workstations at once on one database, each with its own connection: they save bills of
// three kinds over the same goods and depots with their lines in opposite orders (so remembered
// prices and stock rows are met in opposite orders), take numbers that collide, edit, delete,
// audit and un-audit. Nothing may fail but the program's own refusals, no number may be stored
// twice, and the journal must rebuild the stock table.

namespace {

// Number of worker threads in eightWorkstations, one connection each; also the lower bound the
// total number of saves must reach.
constexpr int kWorkers = 8;
// Goods codes used by every bill line; eightWorkstations inserts them into tGoods before any
// thread starts.
const char* const kGoods[] = { "G1", "G2", "G3", "G4", "G5" };

// Counters for one workstation, written only by its own thread and summed after the joins, so they
// need no lock.
struct Outcome {
    int saves = 0;
    // Counts saves that came back with at least one notice; it is only printed, never asserted.
    int renumbered = 0;
    int audits = 0;
    int unaudits = 0;
    int edits = 0;
    int deletes = 0;
};

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Guards m_failures, m_savedNumbers, m_duplicates and m_lastNumber, which all worker threads
    // share.
    QMutex m_mutex;
    QStringList m_failures;
    QSet<QString> m_savedNumbers; // every number a save reported, over all workstations
    // Numbers a save reported while the set still held them from another save; must stay empty.
    QStringList m_duplicates;
    QString m_lastNumber; // the number saved last by anyone: taken again on purpose now and then

    const Database& db() const { return m_testDb->db(); }

    // Scalar query on the main connection, with 0 passed as the fallback value.
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return ScalarSql(db(), sql, params, 0).toInt();
    }

    // Called from worker threads, hence the lock; keeps every refusal so the test can show the
    // first ones.
    void fail(int worker, const QString& what)
    {
        QMutexLocker lock(&m_mutex);
        m_failures << QStringLiteral("workstation %1: %2").arg(worker).arg(what);
    }

    // One workstation: works on its own bills until the deadline.
    void workstation(int w, qint64 deadlineMs, Outcome& out)
    {
        // Connection name for this thread alone, closed after the loop whether it ended by
        // deadline or by exception.
        const QString name = QStringLiteral("concurrency_%1").arg(w);
        try {
            // Each thread gets its own connection, so the eight run separate transactions against
            // one database.
            const Database d = m_testDb->openSecond(name);
            const TdmBill bills(d);
            const TdmInOut posting(d);
            const TdmBillType kinds(d);
            // Looked up once per thread and cycled by (i + w) % 3, so neighbouring workstations
            // start on different kinds.
            const BillKind kindList[] = { *kinds.KindByName(QStringLiteral("采购入库")),
                *kinds.KindByName(QStringLiteral("销售出库")), *kinds.KindByName(QStringLiteral("仓库调拨")) };
            QElapsedTimer clock;
            clock.start();
            QStringList open; // saved, not audited
            // Audited bills waiting to be un-audited; an un-audited one goes back on open, so a
            // bill can be audited more than once.
            QStringList audited;
            for (int i = 0; clock.elapsed() < deadlineMs; ++i) {
                const BillKind& kind = kindList[(i + w) % 3];
                Bill b;
                b.header.adddate = QDate::currentDate();
                // D2 whenever (i + w) is a multiple of 4, e.g. w 1 and i 3 give 4 and D2; every
                // other step uses D1.
                b.header.depotname = (i + w) % 4 == 0 ? QStringLiteral("D2") : QStringLiteral("D1");
                // A transfer names the other depot as its counterpart, so stock moves between D1
                // and D2; the other kinds name one partner.
                b.header.custname = kind.isTransfer()
                    ? (b.header.depotname == u"D1" ? QStringLiteral("D2") : QStringLiteral("D1"))
                    : QStringLiteral("伙伴");
                b.header.maker = b.header.user = QStringLiteral("tester");
                // Even workstations list the goods upwards, odd ones downwards.
                for (int g = 0; g < 5; ++g) {
                    BillLine l;
                    l.goodscode = QString::fromLatin1(kGoods[w % 2 == 0 ? g : 4 - g]);
                    // Quantity runs 1 to 4 and price 90 to 114 with step, line and worker: i 2, g
                    // 1, w 3 give quantity 1 + 3 % 4 = 4 and price 90 + (14 + 1 + 3) % 25 = 108.
                    l.number = 1 + (i + g) % 4;
                    l.price = Money(qint64(90 + (i * 7 + g + w) % 25));
                    TdmBill::RecalcLine(l);
                    b.lines << l;
                }
                // A fresh number for the kind, which other workstations may be drawing at the same
                // moment.
                QString number = bills.NewBillNumber(kind);
                // On steps 3, 10, 17 and so on the last number anyone saved replaces the fresh
                // one, so the save has to cope with a number already taken.
                if (i % 7 == 3) {
                    QMutexLocker lock(&m_mutex);
                    if (!m_lastNumber.isEmpty())
                        number = m_lastNumber;
                }
                b.setBillcode(number);
                // The stored number is read back from b.header.billcode below rather than from
                // number, because the two may differ after the save.
                const TdmBill::SaveResult r = bills.SaveBill(b, kind, true, {});
                // A refusal is recorded and ends the step, so no edit, delete or audit follows for
                // this bill.
                if (!r.saved()) {
                    fail(w, QStringLiteral("save refused: ") + r.message);
                    continue;
                }
                ++out.saves;
                out.renumbered += r.notices.isEmpty() ? 0 : 1;
                {
                    QMutexLocker lock(&m_mutex);
                    // A number already in the set means two live bills were reported under it;
                    // deletes remove their number first, so reuse of a freed number is not
                    // flagged.
                    if (m_savedNumbers.contains(b.header.billcode))
                        m_duplicates << b.header.billcode;
                    m_savedNumbers.insert(b.header.billcode);
                    m_lastNumber = b.header.billcode;
                }
                open << b.header.billcode;

                // Now and then an edit of an open bill: lines turned round, one dropped.
                if (i % 5 == 1 && !open.isEmpty()) {
                    Bill e = bills.LoadBill(open.first());
                    std::reverse(e.lines.begin(), e.lines.end());
                    e.lines.removeLast();
                    const TdmBill::SaveResult er = bills.SaveBill(e, *kinds.KindByName(e.header.billtype), false, {});
                    if (!er.saved())
                        fail(w, QStringLiteral("edit refused: ") + er.message);
                    ++out.edits;
                }
                // Steps 4, 13, 22 and so on delete the newest open bill, but only while another
                // open one remains.
                if (i % 9 == 4 && open.size() > 1) {
                    const QString code = open.takeLast();
                    {
                        // Its number is free again once deleted.
                        QMutexLocker lock(&m_mutex);
                        m_savedNumbers.remove(code);
                    }
                    if (bills.DeleteBill(code) != TdmBill::DeleteResult::Deleted)
                        fail(w, QStringLiteral("delete refused"));
                    ++out.deletes;
                }
                // Each step audits the oldest open bill, so bills are posted in the order they
                // were saved or put back.
                if (!open.isEmpty()) {
                    const QString code = open.takeFirst();
                    const TdmInOut::Result a = posting.Audit(code);
                    if (!a.done)
                        fail(w, QStringLiteral("audit refused: ") + a.message);
                    ++out.audits;
                    audited << code;
                }
                // Steps 2, 5, 8 and so on un-audit the oldest audited bill and put it back on open
                // to be audited again.
                if (i % 3 == 2 && !audited.isEmpty()) {
                    const QString code = audited.takeFirst();
                    const TdmInOut::Result u = posting.UnAudit(code);
                    if (!u.done)
                        fail(w, QStringLiteral("un-audit refused: ") + u.message);
                    ++out.unaudits;
                    open << code;
                }
            }
        } catch (const DbError& e) {
            fail(w, e.message());
        } catch (const std::exception& e) {
            fail(w, QString::fromUtf8(e.what()));
        }
        TdmConnection::close(name);
    }

private slots:
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }

    // Deadlocks and serialization failures are told apart from every other error by the
    // database's own code.
    void conflictErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("conflict");
        const int pg = int(DbKind::PostgreSQL), lite = int(DbKind::SQLite);
        QTest::newRow("deadlock detected") << pg << "40P01" << true;
        QTest::newRow("serialization failure") << pg << "40001" << true;
        QTest::newRow("unique violation") << pg << "23505" << false;
        QTest::newRow("value too long") << pg << "22001" << false;
        QTest::newRow("no code") << pg << "" << false;
        QTest::newRow("SQLite busy") << lite << "5" << true;
        QTest::newRow("SQLite busy snapshot") << lite << "517" << true;
        QTest::newRow("SQLite locked") << lite << "6" << true;
        QTest::newRow("SQLite constraint") << lite << "19" << false;
    }
    void conflictErrors()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(bool, conflict);
        // An error that carries only the native code under test, as a statement error.
        const QSqlError e(QStringLiteral("driver"), QStringLiteral("database"), QSqlError::StatementError, code);
        QCOMPARE(IsConflictError(e, DbKind(kind)), conflict);
        // An error with no code at all is never a conflict, for either database kind.
        QVERIFY(!IsConflictError(QSqlError(), DbKind(kind)));
    }

    // A conflict runs the transaction again, each time rolled back first, and is reported after
    // the last attempt; any other error is reported at once.
    void retryAttempts()
    {
        // Empties tDepot so the counts below see only rows the bodies insert.
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        int runs = 0;
        // Each run inserts a row with its own goods code, then throws a conflict; the final count
        // of 0 shows that every run was rolled back.
        const auto conflicting = [&](Transaction&) -> int {
            ++runs;
            ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('R', ?, 1, 0)"),
                { QStringLiteral("G%1").arg(runs) });
            throw DbConflict(QStringLiteral("deadlock detected"));
        };
        // After the last attempt the conflict must arrive as a plain DbError carrying
        // ConflictMessage text, not as the DbConflict itself.
        try {
            RetryTransaction(db(), conflicting);
            QFAIL("no error after the last attempt");
        } catch (const DbConflict&) {
            QFAIL("the conflict itself escaped");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), ConflictMessage(QStringLiteral("deadlock detected")));
        }
        QCOMPARE(runs, kConflictAttempts);
        QCOMPARE(count(QStringLiteral("select count(*) from tDepot")), 0);

        // Two conflicts, then success: the third run inserts and commits, and its return value 7
        // comes back out of RetryTransaction.
        runs = 0;
        const int result = RetryTransaction(db(), [&](Transaction& tr) {
            if (++runs < 3)
                throw DbConflict(QStringLiteral("busy"));
            ExecSql(
                db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('R', 'G', 1, 0)"));
            tr.commit();
            return 7;
        });
        QCOMPARE(result, 7);
        QCOMPARE(runs, 3);
        QCOMPARE(count(QStringLiteral("select count(*) from tDepot")), 1);

        // An error that is not a conflict runs the body only once.
        runs = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, RetryTransaction(db(), [&](Transaction&) -> int {
            ++runs;
            throw DbError(QStringLiteral("other"));
        }));
        QCOMPARE(runs, 1);
    }

    // Two transactions that lock two rows in opposite orders deadlock on PostgreSQL: the server
    // breaks one, which runs again and goes through, so both changes are made.
    void deadlockIsRetried()
    {
        if (!db().isPostgres())
            QSKIP("SQLite has one writer at a time: no deadlock between two");
        // Rows X/A and X/B start at qty 0; each thread adds 1 to both, so two successful
        // transactions leave a sum of 4.
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('X', 'A', 0, 0)"));
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('X', 'B', 0, 0)"));
        // Released once both threads hold their first row lock, so each then waits on the row the
        // other holds.
        std::latch bothHoldOne(2);
        std::atomic<int> runs { 0 };
        QString errors[2];
        auto work = [&](int w) {
            const QString name = QStringLiteral("deadlock_%1").arg(w);
            try {
                const Database d = m_testDb->openSecond(name);
                // Only the first attempt waits at the latch; a rerun waiting there would hang,
                // since the other thread never arrives a second time.
                bool first = true;
                RetryTransaction(d, [&](Transaction& tr) {
                    ++runs;
                    const QString sql
                        = QStringLiteral("update tDepot set qty = qty + 1 where depotname = 'X' and goodscode = ?");
                    ExecSql(d, sql, { w == 0 ? QStringLiteral("A") : QStringLiteral("B") });
                    if (first) {
                        first = false;
                        bothHoldOne.arrive_and_wait();
                    }
                    ExecSql(d, sql, { w == 0 ? QStringLiteral("B") : QStringLiteral("A") });
                    tr.commit();
                });
            } catch (const DbError& e) {
                errors[w] = e.message();
            }
            TdmConnection::close(name);
        };
        // Thread 0 updates A then B, thread 1 updates B then A.
        std::thread a(work, 0), b(work, 1);
        a.join();
        b.join();
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
        // Three runs: one attempt per thread plus one rerun of the transaction the server broke.
        QCOMPARE(runs.load(), 3);
        QCOMPARE(count(QStringLiteral("select sum(qty) from tDepot where depotname = 'X'")), 4);
    }

    void eightWorkstations()
    {
        // Removes the rows earlier tests left in tDepot, which have no journal entries and would
        // spoil the replay comparison.
        ExecSql(db(), QStringLiteral("delete from tDepot"));
        for (const char* g : kGoods)
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                { QString::fromLatin1(g), QStringLiteral("货品") + QString::fromLatin1(g) });
        // Run time in ms comes from QOZT_CONCURRENCY_MS when it is positive, else 4000.
        const qint64 ms = qEnvironmentVariableIntValue("QOZT_CONCURRENCY_MS") > 0
            ? qEnvironmentVariableIntValue("QOZT_CONCURRENCY_MS")
            : 4000;
        Outcome outcomes[kWorkers];
        std::vector<std::thread> threads;
        for (int w = 0; w < kWorkers; ++w)
            threads.emplace_back([this, w, ms, &outcomes] { workstation(w, ms, outcomes[w]); });
        for (std::thread& t : threads)
            t.join();

        Outcome total;
        for (const Outcome& o : outcomes) {
            total.saves += o.saves;
            total.renumbered += o.renumbered;
            total.audits += o.audits;
            total.unaudits += o.unaudits;
            total.edits += o.edits;
            total.deletes += o.deletes;
        }
        qInfo("%s, %d workstations, %lld ms: %d saves (%d renumbered), %d edits, %d deletes, %d audits, "
              "%d un-audits, %lld failures",
            qPrintable(DbKindName(db().kind())), kWorkers, ms, total.saves, total.renumbered, total.edits,
            total.deletes, total.audits, total.unaudits, qlonglong(m_failures.size()));
        // Only the first five failures are shown in the message.
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.mid(0, 5).join(u'\n')));
        QVERIFY2(m_duplicates.isEmpty(), qPrintable(m_duplicates.join(u' ')));
        // At least as many saves as workstations overall, so the run did real work.
        QVERIFY(total.saves >= kWorkers);
        QVERIFY(total.audits > 0 && total.unaudits > 0);

        // Every bill saved and not deleted is stored once under its number, with its lines.
        QCOMPARE(count(QStringLiteral("select count(*) from tBill")), total.saves - total.deletes);
        QCOMPARE(count(QStringLiteral("select count(distinct billcode) from tBill")), total.saves - total.deletes);
        // No detail line is left without its bill after edits and deletes.
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail d where not exists "
                                      "(select 1 from tBill b where b.billcode = d.billcode)")),
            0);
        // The journal alone rebuilds the stock table.
        const QMap<QPair<QString, QString>, StockValue> replayed = TdmInOut::Replay(TdmInOut(db()).Journal());
        QMap<QPair<QString, QString>, StockValue> depot;
        for (QSqlQuery q = OpenSql(db(), QStringLiteral("select depotname, goodscode, qty, price from tDepot"));
             q.next();)
            depot.insert(
                { q.value(0).toString(), q.value(1).toString() }, { q.value(2).toDouble(), Money(q.value(3)) });
        QCOMPARE(replayed, depot);
        // Audited bills have their movements in the journal, others none left: per bill and goods,
        // what went into the bill's depot equals the line quantities only while it is audited.
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select b.billcode, b.\"check\", b.\"sign\", "
                           "(select coalesce(sum(d.\"number\"), 0) from tBillDetail d where d.billcode = b.billcode), "
                           "(select coalesce(sum(j.qty * j.flag), 0) from tInOut j "
                           " where j.billcode = b.billcode and j.depotname = b.depotname) "
                           "from tBill b"));
        int checked = 0;
        while (q.next()) {
            const double lines = q.value(3).toDouble();
            const double posted = q.value(4).toDouble();
            // An audited bill (check 1) must have its line total times its sign posted into its
            // depot, e.g. lines summing 10 with sign -1 give -10; an open bill must net to 0.
            const double expected = q.value(1).toInt() == 1 ? lines * q.value(2).toInt() : 0;
            QVERIFY2(qAbs(posted - expected) < 1e-9, qPrintable(q.value(0).toString()));
            ++checked;
        }
        // Every stored bill went through the check once.
        QCOMPARE(checked, total.saves - total.deletes);
    }
};

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
