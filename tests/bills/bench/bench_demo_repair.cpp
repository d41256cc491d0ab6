// The demo company generator and the stock repair on a large company: generates N bills (about
// ten lines each) into a new database, then repairs the stock of all of them, and checks that the
// journal replays to the stock table exactly, that every bill is audited and that the repair left
// the stock the generator's audits left. SQLite always; PostgreSQL when a server is given (PGHOST,
// as the test script sets it). Prints the figures; not a timed test.
//
//   bench_demo_repair [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 and 10000 by default.
#include "Bench.h"
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "bills/TdmCheckDepot.h"
#include "bills/TdmInOut.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

QStringList stock(const Database& db)
{
    QStringList out;
    for (QSqlQuery q = OpenSql(
             db, QStringLiteral("select depotname, goodscode, qty, price from tDepot order by depotname, goodscode"));
         q.next();)
        out << q.value(0).toString() + u'/' + q.value(1).toString() + u' ' + QString::number(q.value(2).toDouble())
                + u'@' + Money(q.value(3)).toString(4);
    return out;
}

// True when replaying the journal gives tDepot exactly and every bill is audited.
bool check(const Database& db, QString& said)
{
    const auto replay = TdmInOut::Replay(TdmInOut(db).Journal());
    int rows = 0, differ = 0;
    for (QSqlQuery q = OpenSql(db, QStringLiteral("select depotname, goodscode, qty, price from tDepot")); q.next();) {
        ++rows;
        const auto it = replay.constFind({ q.value(0).toString(), q.value(1).toString() });
        if (it == replay.constEnd() || it->qty != q.value(2).toDouble() || it->price != Money(q.value(3)))
            ++differ;
    }
    const int unaudited
        = ScalarSql(db, QStringLiteral("select count(*) from tBill where coalesce(\"check\", 0) <> 1"), {}, 0).toInt();
    said = QStringLiteral("journal replay = tDepot: %1 (%2 stock rows, %3 replayed, %4 differ); unaudited bills: %5")
               .arg(rows == replay.size() && differ == 0 ? QStringLiteral("yes") : QStringLiteral("NO"))
               .arg(rows)
               .arg(replay.size())
               .arg(differ)
               .arg(unaudited);
    return rows == replay.size() && differ == 0 && unaudited == 0;
}

bool measure(DbKind kind, int bills)
{
    qputenv("QOZT_TEST_DB", DbKindName(kind).toLatin1());
    TestDb testDb;
    const Database& db = testDb.db();
    std::printf("%s, %d bills:\n", qPrintable(DbKindName(kind)), bills);
    std::fflush(stdout);

    DemoOptions o = Bench::DemoOf(bills, DbKindName(kind));
    double cpu = cpuSeconds();
    const DemoResult made = GenerateDemoCompany(db, o);
    cpu = cpuSeconds() - cpu;
    std::printf("  generate: %d bills, %d lines, %d receipts and payments in %.1f s (%.0f bills/s; %.1f s CPU here)\n",
        made.bills, made.lines, made.payments, made.seconds, made.seconds > 0 ? made.bills / made.seconds : 0.0, cpu);
    const QStringList generated = stock(db);
    QString said;
    bool ok = check(db, said);
    std::printf("  after generating: %s\n", qPrintable(said));
    std::fflush(stdout);

    const TdmCheckDepot repair(db);
    QElapsedTimer t;
    t.start();
    cpu = cpuSeconds();
    const TdmCheckDepot::Report r = repair.Repair(QStringLiteral("admin"));
    const double seconds = t.nsecsElapsed() / 1e9;
    cpu = cpuSeconds() - cpu;
    std::printf("  repair: %d bills in %.1f s (%.0f bills/s; %.1f s CPU here), %d failed\n", r.bills, seconds,
        seconds > 0 ? r.bills / seconds : 0.0, cpu, int(r.failures.size()));
    ok = check(db, said) && ok && r.failures.isEmpty() && r.bills == made.bills;
    std::printf("  after the repair: %s\n", qPrintable(said));
    const bool same = stock(db) == generated;
    std::printf("  repair leaves the stock the generator's audits left: %s\n", same ? "yes" : "NO");
    std::fflush(stdout);
    return ok && same;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int liteBills = Bench::Size(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = Bench::Size(args, 2, "QOZT_BENCH_PG_BILLS", 10000);
    bool ok = true;
    try {
        ok = measure(DbKind::SQLite, liteBills);
        if (!qEnvironmentVariableIsEmpty("PGHOST"))
            ok = measure(DbKind::PostgreSQL, pgBills) && ok;
        else
            std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return ok ? 0 : 1;
}
