// The production report and the business analysis on a large company: a demo company of N bills
// (about ten lines each) spread over three years, then the production summary (products and
// materials) and the business analysis (the overview, the daily and the monthly sales) of the last
// whole year, as their windows read them, each beside a bare scan of the same rows in the same run.
// SQLite always; PostgreSQL when a server is given (PGHOST, as the test script sets it). Each
// figure is the best of three runs. Prints a table; not a timed test.
//
//   bench_ranalysis [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 for both by default.
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "reports/TdmGain.h"
#include "reports/TdmRProduct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

int sizeFrom(const QStringList& args, int index, const char* env, int fallback)
{
    bool ok = false;
    int n = args.value(index).toInt(&ok);
    if (ok && n >= 0)
        return n;
    n = qEnvironmentVariable(env).toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

// Best of three, in milliseconds.
double best(const std::function<void()>& work)
{
    double out = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        out = std::min(out, t.nsecsElapsed() / 1e6);
    }
    return out;
}

qint64 drain(QSqlQuery q)
{
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

struct Row {
    QString what;
    double ms = 0;
    double bare = 0;
    qint64 rows = 0;
};

QList<Row> measure(DbKind kind, int bills)
{
    qputenv("QOZT_TEST_DB", DbKindName(kind).toLatin1());
    TestDb testDb;
    const Database& db = testDb.db();
    DemoOptions o;
    o.bills = bills;
    o.goods = std::max(200, bills / 50);
    o.partners = std::max(50, bills / 500);
    int shown = -1;
    o.progress = [&](int done, int total) {
        const int percent = total ? int(qint64(done) * 100 / total) : 100;
        if (percent / 10 != shown / 10) {
            shown = percent;
            std::fprintf(stderr, "  %s: generating %d%%\n", qPrintable(DbKindName(kind)), percent);
        }
    };
    const DemoResult made = GenerateDemoCompany(db, o);
    std::printf("%s: %d bills, %d lines generated in %.0f s\n", qPrintable(DbKindName(kind)), made.bills, made.lines,
        made.seconds);
    std::fflush(stdout);

    // The last whole year before today.
    const QDate today = QDate::currentDate();
    const QDate from(today.year() - 1, 1, 1), to(today.year() - 1, 12, 31);
    const QVariantList range { from, to };
    QList<Row> out;

    TdmRProduct product(db);
    const ProductFilter pf { from, to, {}, {} };
    const MaterialFilter mf { from, to, {}, {}, {} };
    Row p { QStringLiteral("production summary") };
    p.ms = best([&] {
        p.rows = drain(product.openProducts(pf, TdmRProduct::View::Summary));
        p.rows += drain(product.openMaterials(mf, TdmRProduct::View::Summary));
    });
    p.bare = best([&] {
        drain(OpenSql(db,
            QStringLiteral(
                "select d.goodscode, d.\"number\", d.\"money\" from tBill b join tBillDetail d on "
                "d.billcode = b.billcode where b.billtype = '生产加工' and b.adddate >= ? and b.adddate <= ?"),
            range));
        drain(OpenSql(db,
            QStringLiteral("select p.goodscode, p.\"number\", p.price from tBill b join tProductDetail p on "
                           "p.billcode = b.billcode where b.adddate >= ? and b.adddate <= ?"),
            range));
    });
    out << p;

    TdmGain gain(db);
    const GainFilter gf { from, to, {} };
    Row g { QStringLiteral("business analysis") };
    g.ms = best([&] {
        TdmGain::overviewTexts(gain.overview(gf));
        g.rows = gain.salesByDay(gf).size() + gain.salesByMonth(gf).size();
    });
    // The rows the analysis reads: every bill line of the year, every payment line, other cash.
    g.bare = best([&] {
        drain(OpenSql(db,
            QStringLiteral("select b.billtype, b.depotname, b.adddate, b.\"sign\", d.\"number\", d.\"money\", d.price, "
                           "d.inprice, d.discount from tBill b join tBillDetail d on d.billcode = b.billcode "
                           "where b.adddate >= ? and b.adddate <= ?"),
            range));
        drain(OpenSql(db,
            QStringLiteral("select p.\"sign\", d.paymoney from tPay p join tPayDetail d on d.billcode = p.billcode "
                           "where p.adddate >= ? and p.adddate <= ?"),
            range));
        drain(OpenSql(db,
            QStringLiteral("select \"sign\", \"money\" from tOtherCash where adddate >= ? and adddate <= ?"), range));
    });
    out << g;
    return out;
}

void print(DbKind kind, const QList<Row>& rows)
{
    for (const Row& r : rows)
        std::printf("| %-10s | %-20s | %9.1f | %9.1f | %5.2f | %7lld |\n", qPrintable(DbKindName(kind)),
            qPrintable(r.what), r.ms, r.bare, r.bare > 0 ? r.ms / r.bare : 0.0, r.rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int liteBills = sizeFrom(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = sizeFrom(args, 2, "QOZT_BENCH_PG_BILLS", 100000);
    try {
        const QList<Row> lite = measure(DbKind::SQLite, liteBills);
        QList<Row> pg;
        const bool server = !qEnvironmentVariableIsEmpty("PGHOST");
        if (server)
            pg = measure(DbKind::PostgreSQL, pgBills);
        std::printf("\n| database   | report               |   time ms |   bare ms | ratio | result rows |\n");
        std::printf("|------------|----------------------|-----------|-----------|-------|---------|\n");
        print(DbKind::SQLite, lite);
        if (server)
            print(DbKind::PostgreSQL, pg);
        else
            std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
