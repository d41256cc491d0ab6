// The stock reports, the purchase-sale summary and the sales ranking on a large demo company:
// each window's default query and its heaviest view, read to the last row, beside a bare
// select sum(money) over the line table in the same database. Best of three runs each. SQLite
// always; PostgreSQL when a server is given (PGHOST, as the test script sets it). Prints a table;
// not a timed test.
//
//   bench_rstock [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 each by default (about ten lines a bill).
#include "Bench.h"
#include "BenchCompany.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "reports/TdmRDepot.h"
#include "reports/TdmRGoods.h"
#include "reports/TdmRJXC.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <map>

namespace {

struct Timing {
    double ms = 0;
    int rows = 0;
};

// Best of three: the query run and every row read.
Timing best(const std::function<QSqlQuery()>& open)
{
    const auto [ms, rows] = Bench::TimeQuery(open);
    return { ms, rows };
}

struct Case {
    QString report;
    QString view;
};
using Results = std::map<int, std::pair<Case, Timing>>;

struct Run {
    QString kind;
    int bills = 0;
    int lines = 0;
    Timing bare;
    Results results;
};

Run measure(DbKind kind, int bills)
{
    const BenchCompany company(kind, bills);
    const Database& db = company.db();
    Run run;
    run.kind = DbKindName(kind);
    const DemoResult& made = company.made();
    run.bills = made.bills;
    run.lines = made.lines;
    std::fprintf(stderr, "  %s: %d bills, %d lines (%s)\n", qPrintable(run.kind), made.bills, made.lines,
        qPrintable(company.origin()));

    run.bare = best([&] { return OpenSql(db, QStringLiteral("select sum(\"money\") from tBillDetail")); });

    const QDate today = QDate::currentDate();
    const QDate first = DateValue(ScalarSql(db, QStringLiteral("select min(adddate) from tBill")));
    // The goods with the most lines: the heaviest stock detail.
    const QString busiest = ScalarSql(db,
        QStringLiteral("select goodscode from tBillDetail group by goodscode order by count(*) desc, goodscode "
                       "limit 1"))
                                .toString();
    GoodsReportFilter last30;
    last30.from = today.addDays(-30);
    last30.to = today;
    GoodsReportFilter all;
    all.from = first;
    all.to = today;
    GoodsReportFilter thisYear;
    thisYear.from = QDate(today.year(), 1, 1);
    thisYear.to = today;

    const TdmRDepot depot(db);
    const TdmRGoods goods(db);
    const TdmRJXC jxc(db);
    int n = 0;
    auto add = [&](const QString& report, const QString& view, const std::function<QSqlQuery()>& open) {
        run.results[n++] = { Case { report, view }, best(open) };
    };
    add("库存情况 RDepot", "all goods", [&] { return depot.openStock(DepotFilter {}); });
    add("库存情况 RDepot", "one depot", [&] { return depot.openStock(DepotFilter { {}, {}, {}, {}, "仓" }); });
    add("库存报警 RWarn", "at show", [&] { return depot.openWarn(DepotFilter {}); });
    add("货品期初 RGoodStart", "all rows", [&] { return goods.openStart(GoodsReportFilter {}); });
    add("商品变动 rgoods", "last 30 days", [&] { return goods.openMovement(last30); });
    add("商品变动 rgoods", "all years", [&] { return goods.openMovement(all); });
    add("库存明细 goodsdetail", "this year", [&] { return goods.openDetail(busiest, thisYear); });
    add("库存明细 goodsdetail", "all years", [&] { return goods.openDetail(busiest, all); });
    add("进销存 jxc", "last 30 days", [&] { return jxc.openJXC(last30); });
    add("进销存 jxc", "all years", [&] { return jxc.openJXC(all); });
    add("销售排行 saletop", "last 30 days", [&] { return jxc.openSaleTop(last30); });
    add("销售排行 saletop", "all years", [&] { return jxc.openSaleTop(all); });
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int liteBills = Bench::Size(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = Bench::Size(args, 2, "QOZT_BENCH_PG_BILLS", 100000);
    QList<Run> runs;
    try {
        runs << measure(DbKind::SQLite, liteBills);
        if (qEnvironmentVariableIsEmpty("PGHOST"))
            std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
        else if (pgBills > 0)
            runs << measure(DbKind::PostgreSQL, pgBills);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }

    for (const Run& r : std::as_const(runs))
        std::printf("%s: %d bills, %d lines; bare select sum(money) from tBillDetail: %.1f ms\n", qPrintable(r.kind),
            r.bills, r.lines, r.bare.ms);
    std::printf("\n%-24s %-14s", "report", "view");
    for (const Run& r : std::as_const(runs))
        std::printf(" %12s %7s %7s", qPrintable(r.kind + QStringLiteral(" ms")), "rows", "ratio");
    std::printf("\n");
    const auto& cases = runs.first().results;
    for (const auto& [index, entry] : cases) {
        // Padding counts characters, not the bytes of the Chinese captions.
        const QString report = entry.first.report.leftJustified(24);
        std::printf("%s %-14s", qPrintable(report), qPrintable(entry.first.view));
        for (const Run& r : std::as_const(runs)) {
            const Timing& t = r.results.at(index).second;
            std::printf(" %12.1f %7d %7.2f", t.ms, t.rows, r.bare.ms > 0 ? t.ms / r.bare.ms : 0.0);
        }
        std::printf("\n");
    }
    return 0;
}
