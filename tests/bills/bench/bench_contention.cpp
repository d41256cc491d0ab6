// Saving under contention: one client, then eight clients at once (threads, each with its own
// connection), each saving bills for a while on a fresh database of the kind QOZT_TEST_DB names
// (PostgreSQL: the server PGHOST names). Every client saves bills of five goods for the same
// partner with its lines in the opposite order of its neighbour's, under numbers that collide,
// and audits them; every fourth bill is un-audited again. Prints saves per second in total and
// the failed saves. Usage: bills_bench_contention [seconds per run, default 20]
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Figures of one run: the client count, the wall seconds from the start signal until the last
// client thread joined, and the counters summed over all clients. firstError keeps only the first
// database error message that any client met.
struct Run {
    int clients = 0;
    double seconds = 0;
    int saves = 0;
    int refusals = 0; // the program's own refusals
    int failures = 0; // errors: what must not happen
    QString firstError;
};

// Makes a fresh test database holding goods G1 to G5 and starts one thread per client. Each thread
// opens its own named connection and waits on the go flag. The main thread then releases them all
// together and times the run until every thread has joined. Counters are atomics, so clients add
// to them without a lock; only firstError, a QString, is written under the mutex.
Run run(int clients, int seconds)
{
    TestDb testDb;
    // The five goods exist before any thread starts, so every line a client builds names goods the
    // save can find.
    for (int g = 1; g <= 5; ++g)
        ExecSql(testDb.db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
            { QStringLiteral("G%1").arg(g), QStringLiteral("货品%1").arg(g) });
    Run out;
    out.clients = clients;
    std::atomic<int> saves { 0 }, refusals { 0 }, failures { 0 };
    QMutex mutex;
    // Start flag. Each client first opens its connection and looks up both bill kinds, then spins
    // until this flag is set, so all clients start saving together.
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            // The name holds the client count and index, e.g. "contention_8_3", so no two threads
            // share a connection name, and the eight-client run uses names the one-client run did
            // not.
            const QString name = QStringLiteral("contention_%1_%2").arg(clients).arg(c);
            try {
                const Database d = testDb.openSecond(name);
                const TdmBill bills(d);
                const TdmInOut posting(d);
                const TdmBillType kinds(d);
                // Both kind look-ups are dereferenced unchecked, so the fresh database must hold
                // the purchase and the sale kind.
                const BillKind buy = *kinds.KindByName(QStringLiteral("采购入库"));
                const BillKind sell = *kinds.KindByName(QStringLiteral("销售出库"));
                while (!go)
                    std::this_thread::yield();
                QElapsedTimer clock;
                clock.start();
                // Each client keeps saving until its own clock passes the run length; 20 seconds
                // gives a limit of 20000 ms. A bill begun just before the limit still finishes.
                for (int i = 0; clock.elapsed() < seconds * 1000; ++i) {
                    // Even i saves a purchase and odd i a sale, so stock goes in and out.
                    const BillKind& kind = i % 2 == 0 ? buy : sell;
                    Bill b;
                    b.header.adddate = QDate::currentDate();
                    // Every third bill (i = 0, 3, 6, …) goes to depot D2 and the rest go to D1, so
                    // stock rows in both depots are contended.
                    b.header.depotname = i % 3 == 0 ? QStringLiteral("D2") : QStringLiteral("D1");
                    b.header.custname = QStringLiteral("伙伴");
                    b.header.maker = b.header.user = QStringLiteral("bench");
                    for (int g = 0; g < 5; ++g) {
                        BillLine l;
                        l.goodscode = QStringLiteral("G%1").arg(c % 2 == 0 ? g + 1 : 5 - g);
                        // Quantities cycle through 1, 2, 3; for i = 0 the five lines get 1, 2, 3,
                        // 1, 2.
                        l.number = 1 + (i + g) % 3;
                        // The Money is built from a qint64 in the range 95 to 104 that varies with
                        // bill, line and client; i = 0, g = 0, c = 1 gives 96.
                        l.price = Money(qint64(95 + (i + g + c) % 10));
                        TdmBill::RecalcLine(l);
                        b.lines << l;
                    }
                    // Each client asks for a number on its own, so clients can get the same one.
                    // The save is then left to handle the collision.
                    b.setBillcode(bills.NewBillNumber(kind));
                    try {
                        // A save that returns unsaved counts as a refusal and skips the audit; a
                        // thrown DbError counts as a failure and the loop goes on.
                        const TdmBill::SaveResult r = bills.SaveBill(b, kind, true, {});
                        if (!r.saved()) {
                            ++refusals;
                            continue;
                        }
                        ++saves;
                        // Every saved bill is audited. When i % 4 == 3 it is then un-audited, so
                        // stock moves both ways. An audit or un-audit that is not done also counts
                        // as a refusal.
                        if (!posting.Audit(b.header.billcode).done)
                            ++refusals;
                        else if (i % 4 == 3 && !posting.UnAudit(b.header.billcode).done)
                            ++refusals;
                    } catch (const DbError& e) {
                        ++failures;
                        // The lock guards firstError, so only the first message from any thread is
                        // kept.
                        QMutexLocker lock(&mutex);
                        if (out.firstError.isEmpty())
                            out.firstError = e.message();
                    }
                }
            } catch (const DbError& e) {
                ++failures;
                QMutexLocker lock(&mutex);
                if (out.firstError.isEmpty())
                    out.firstError = e.message();
            }
            // Reached after either path, so the client's connection is closed whether its loop
            // ended normally or it failed during setup.
            TdmConnection::close(name);
        });
    // The wall clock runs from the go signal to the last join, so it covers each client's full run
    // plus its last save.
    QElapsedTimer wall;
    wall.start();
    go = true;
    for (std::thread& t : threads)
        t.join();
    out.seconds = wall.nsecsElapsed() / 1e9;
    out.saves = saves;
    out.refusals = refusals;
    out.failures = failures;
    return out;
}

} // namespace

// Runs one client and then eight, and prints each run's rate and counts. It exits with 0 only when
// no save failed and eight clients together saved at least as fast as one.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With no argument the run length is 20 seconds. An argument of "0", or text that toInt reads
    // as 0, becomes 1 through qMax.
    const int seconds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    std::printf("%s, %d s a run; each save followed by an audit, every fourth audit undone:\n",
        qPrintable(DbKindName(TestDb::requestedKind())), seconds);
    bool ok = true;
    double single = 0;
    for (int clients : { 1, 8 }) {
        const Run r = run(clients, seconds);
        // Total saves over wall seconds; for example, 4000 saves in 20.0 s is 200 saves/s.
        const double rate = r.saves / r.seconds;
        // The loop runs 1 before 8, so single is set before the eight-client ratio needs it.
        if (clients == 1)
            single = rate;
        std::printf("  %d client%s: %6d saves in %5.1f s = %7.1f saves/s, %d refused, %d failed\n", clients,
            clients == 1 ? " " : "s", r.saves, r.seconds, rate, r.refusals, r.failures);
        if (!r.firstError.isEmpty())
            std::printf("    first error: %s\n", qPrintable(r.firstError.left(300)));
        ok = ok && r.failures == 0;
        if (clients == 8) {
            // The ratio prints 0 when the one-client rate was 0, so there is no division by zero.
            std::printf("  8 clients / 1 client: %.2f\n", single > 0 ? rate / single : 0.0);
            // Refusals do not affect the goal; only failures and the speed comparison do.
            ok = ok && rate >= single;
        }
    }
    std::printf("%s\n", ok ? "goal met: no failed save, 8 clients at least as fast as 1" : "goal NOT met");
    return ok ? 0 : 1;
}
