// The production report and the business analysis on a large company: a demo company of N bills
// (about ten lines each) spread over three years, then the production summary (products and
// materials) and the business analysis (the overview, the daily and the monthly sales) of the last
// whole year, as their windows read them, each beside a bare scan of the same rows in the same run.
// SQLite always; PostgreSQL when a server is given (PGHOST, as the test script sets it). Each
// figure is the best of three runs. Prints a table; not a timed test.
//
//   bench_ranalysis [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 for both by default.
#include "Bench.h"
#include "BenchCompany.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "reports/TdmGain.h"
#include "reports/TdmRProduct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

struct Row {
    QString what;
    double ms = 0;
    double bare = 0;
    qint64 rows = 0;
};

QList<Row> measure(DbKind kind, int bills)
{
    const BenchCompany company(kind, bills);
    const Database& db = company.db();
    const DemoResult& made = company.made();
    std::printf("%s: %d bills, %d lines (%s)\n", qPrintable(DbKindName(kind)), made.bills, made.lines,
        qPrintable(company.origin()));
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
    p.ms = Bench::BestMs([&] {
        p.rows = Bench::Drain(product.openProducts(pf, TdmRProduct::View::Summary));
        p.rows += Bench::Drain(product.openMaterials(mf, TdmRProduct::View::Summary));
    });
    p.bare = Bench::BestMs([&] {
        Bench::Drain(OpenSql(db,
            QStringLiteral(
                "select d.goodscode, d.\"number\", d.\"money\" from tBill b join tBillDetail d on "
                "d.billcode = b.billcode where b.billtype = '生产加工' and b.adddate >= ? and b.adddate <= ?"),
            range));
        Bench::Drain(OpenSql(db,
            QStringLiteral("select p.goodscode, p.\"number\", p.price from tBill b join tProductDetail p on "
                           "p.billcode = b.billcode where b.adddate >= ? and b.adddate <= ?"),
            range));
    });
    out << p;

    TdmGain gain(db);
    const GainFilter gf { from, to, {} };
    Row g { QStringLiteral("business analysis") };
    g.ms = Bench::BestMs([&] {
        TdmGain::overviewTexts(gain.overview(gf));
        g.rows = gain.salesByDay(gf).size() + gain.salesByMonth(gf).size();
    });
    // The rows the analysis reads: every bill line of the year, every payment line, other cash.
    g.bare = Bench::BestMs([&] {
        Bench::Drain(OpenSql(db,
            QStringLiteral("select b.billtype, b.depotname, b.adddate, b.\"sign\", d.\"number\", d.\"money\", d.price, "
                           "d.inprice, d.discount from tBill b join tBillDetail d on d.billcode = b.billcode "
                           "where b.adddate >= ? and b.adddate <= ?"),
            range));
        Bench::Drain(OpenSql(db,
            QStringLiteral("select p.\"sign\", d.paymoney from tPay p join tPayDetail d on d.billcode = p.billcode "
                           "where p.adddate >= ? and p.adddate <= ?"),
            range));
        Bench::Drain(OpenSql(db,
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
    const int liteBills = Bench::Size(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = Bench::Size(args, 2, "QOZT_BENCH_PG_BILLS", 100000);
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
