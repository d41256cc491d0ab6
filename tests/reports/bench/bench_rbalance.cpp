// The partner balances of all partners (receivables and payables) and the ledger of the busiest
// account on the demo company (100,000 bills by default, kept between runs; QOZT_BENCH_BILLS sets
// another number),
// each beside a bare scan of the same rows in the same run: on SQLite, and on PostgreSQL as well
// when a server is given (PGHOST); or a demo company made before with qozt-demo, an SQLite file
// named by QOZT_BENCH_SQLITE. Prints a table with the ratio; not a timed test.
#include "BenchCompany.h"
#include "app/TdmConnection.h"
#include "bills/DemoCompany.h"
#include "reports/TdmRAccount.h"
#include "reports/TdmRCustCash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
// The machine is shared: the best of several runs is the figure least disturbed by others. On a
// loaded machine wall time stretches a long query more than a short one, so the process's CPU time
// is given too: on SQLite it is the whole work of the query (on PostgreSQL only the client's share).
constexpr int kRuns = 7;

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The best wall and CPU times of `kRuns` runs in ms; `rows` receives the rows the last run read.
Timing timed(const std::function<int()>& f, int* rows)
{
    QList<double> wall, cpu;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        const double c = cpuMs();
        t.start();
        *rows = f();
        wall << double(t.nsecsElapsed()) / 1e6;
        cpu << cpuMs() - c;
    }
    return { *std::min_element(wall.begin(), wall.end()), *std::min_element(cpu.begin(), cpu.end()) };
}

int readAll(QSqlQuery q)
{
    int n = 0;
    while (q.next()) {
        q.value(0);
        ++n;
    }
    return n;
}

struct Line {
    QString database;
    QString what;
    int rows = 0;
    Timing report;
    Timing bare;
};

QList<Line> measure(const Database& db)
{
    const QString kind = DbKindName(db.kind());
    ExecSql(db, QStringLiteral("analyze"));

    const QDate to = QDate::currentDate();
    const QDate from = to.addYears(-1).addDays(1);
    QList<Line> out;
    int rows = 0;
    int bareRows = 0;

    // Balances of every partner over the last year, and the rows they are summed from.
    for (const char* mode : { "SK", "FK" }) {
        const QString md = QString::fromLatin1(mode);
        const CustCashFilter f { md, from, to, QString(), QString() };
        const TdmRCustCash report(db);
        const Timing ms = timed([&] { return readAll(report.openBalances(f)); }, &rows);
        const bool sk = md == QLatin1String("SK");
        const QVariantList kinds = sk ? QVariantList { QStringLiteral("销售出库"), QStringLiteral("销售退货") }
                                      : QVariantList { QStringLiteral("采购入库"), QStringLiteral("采购退货") };
        const Timing bare = timed(
            [&] {
                int n = readAll(OpenSql(db,
                    QStringLiteral("select sum(d.\"money\"), count(*) from tBill b join tBillDetail d on "
                                   "d.billcode = b.billcode where b.billtype in (?, ?) and b.adddate <= ?"),
                    kinds + QVariantList { to }));
                n += readAll(OpenSql(
                    db, QStringLiteral("select sum(skcost + fkcost), count(*) from tCost where adddate <= ?"), { to }));
                n += readAll(OpenSql(db,
                    QStringLiteral("select sum(d.paymoney + d.freemoney), count(*) from tPay p join tPayDetail d on "
                                   "d.billcode = p.billcode where substr(p.billcode, 1, 2) = ? and p.adddate <= ?"),
                    { md, to }));
                n += readAll(OpenSql(db, QStringLiteral("select custname from tCustom")));
                return n;
            },
            &bareRows);
        out << Line { kind, QStringLiteral("%1 balances, all partners").arg(md), rows, ms, bare };
    }

    // The ledger of the account with the most movements, over its whole history.
    const QString account = ScalarSql(db,
        QStringLiteral("select account from vCash where account is not null group by account "
                       "order by count(*) desc, account limit 1"))
                                .toString();
    const AccountFilter f { QDate(1900, 1, 1), to, account };
    const TdmRAccount report(db);
    const Timing ledger = timed([&] { return readAll(report.openLedger(f)); }, &rows);
    const Timing bareLedger = timed(
        [&] {
            return readAll(OpenSql(db,
                QStringLiteral("select adddate, billtype, paymoney, \"sign\", cashtype, \"memo\", \"user\" from vCash "
                               "where account = ? and adddate <= ?"),
                { account, to }));
        },
        &bareRows);
    std::fprintf(stderr, "  busiest account: %s\n", qPrintable(account));
    out << Line { kind, QStringLiteral("ledger, busiest account"), rows, ledger, bareLedger };
    const Timing summary = timed([&] { return readAll(report.openSummary({ from, to, QString() })); }, &rows);
    const Timing bareSummary = timed(
        [&] {
            return readAll(OpenSql(
                db, QStringLiteral("select sum(paymoney * \"sign\"), count(*) from vCash where adddate <= ?"), { to }));
        },
        &bareRows);
    out << Line { kind, QStringLiteral("account summary, last year"), rows, summary, bareSummary };
    return out;
}

QList<Line> measureCompany(DbKind kind, int bills)
{
    const BenchCompany company(kind, bills);
    const DemoResult& made = company.made();
    std::fprintf(stderr, "%s: %d bills, %d lines, %d receipts and payments (%s)\n", qPrintable(DbKindName(kind)),
        made.bills, made.lines, made.payments, qPrintable(company.origin()));
    return measure(company.db());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int bills
        = qEnvironmentVariableIsSet("QOZT_BENCH_BILLS") ? qEnvironmentVariableIntValue("QOZT_BENCH_BILLS") : 100000;
    QList<Line> lines;
    try {
        // A demo company made before (qozt-demo FILE) can be measured as it is, on SQLite only.
        const QString file = qEnvironmentVariable("QOZT_BENCH_SQLITE");
        if (!file.isEmpty()) {
            ConnectionSettings s;
            s.dataType = QStringLiteral("SQLite");
            s.sqliteFile = file;
            lines << measure(TdmConnection::open(s, QStringLiteral("bench")));
        } else {
            lines << measureCompany(DbKind::SQLite, bills);
            if (qEnvironmentVariableIsSet("PGHOST"))
                lines << measureCompany(DbKind::PostgreSQL, bills);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("partner balances and account report, %d bills, best of %d runs\n", bills, kRuns);
    std::printf("%-11s %-30s %6s | %9s %9s %6s | %9s %9s %6s\n", "database", "report", "rows", "wall ms", "bare",
        "ratio", "cpu ms", "bare", "ratio");
    for (const Line& l : std::as_const(lines))
        std::printf("%-11s %-30s %6d | %9.1f %9.1f %6.2f | %9.1f %9.1f %6.2f\n", qPrintable(l.database),
            qPrintable(l.what), l.rows, l.report.wall, l.bare.wall, l.report.wall / l.bare.wall, l.report.cpu,
            l.bare.cpu, l.report.cpu / l.bare.cpu);
    return 0;
}
