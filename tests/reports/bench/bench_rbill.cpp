// The bill reports on a large demo company: each window's default query (the last 30 days) and its
// heaviest view (every date), timed beside a bare "select sum(money) from tBillDetail" of the same
// run, with the ratio. SQLite always; PostgreSQL when a server is given (PGHOST, as the test script
// sets it). Prints a table; not a timed test.
//
//   bench_rbill [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 bills (about a million lines) by default.
#include "Bench.h"
#include "BenchCompany.h"
#include "app/DbError.h"
#include "bills/DemoCompany.h"
#include "reports/TdmRBill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Builds or reuses the demo company of the given size, times the bare sum as a yardstick, then
// times each report case and prints its row count and its time divided by the bare time.
void measure(DbKind kind, int bills)
{
    const BenchCompany company(kind, bills);
    const Database& db = company.db();
    const DemoResult& made = company.made();
    std::printf("\n%s: %d bills, %d lines (%s)\n", qPrintable(DbKindName(kind)), made.bills, made.lines,
        qPrintable(company.origin()));

    // The bare sum's time is the denominator for every ratio below. Its row count is never
    // printed.
    const auto [bare, lines]
        = Bench::TimeQuery([&] { return OpenSql(db, QStringLiteral("select sum(\"money\") from tBillDetail")); });
    std::printf("  bare select sum(money) from tBillDetail: %.1f ms\n", bare);
    std::printf("  %-44s %9s %10s %8s\n", "report", "rows", "ms", "x bare");

    const TdmRBill dm(db);
    // Mirrors the windows' default range: from 30 days before today up to today.
    BillReportFilter month;
    month.to = QDate::currentDate();
    month.from = month.to.addDays(-30);
    // Dates far enough apart to take in every bill, so the query is not narrowed by date at all.
    BillReportFilter ever;
    ever.from = QDate(1900, 1, 1);
    ever.to = QDate(2999, 12, 31);
    using V = TdmRBill::View;
    // Each case pairs a caption with a lambda that opens the report's query. The lambdas capture
    // dm, month and ever by reference, and these outlive the loop that runs them.
    struct Case {
        const char* name;
        std::function<QSqlQuery()> open;
    };
    // The heaviest order case asks for OrderState::Open, while the 30-day default asks for All.
    const QList<Case> cases {
        { "采购 detail, 30 days (default)", [&] { return dm.open(QStringLiteral("采购"), V::Detail, month); } },
        { "销售 detail, 30 days (default)", [&] { return dm.open(QStringLiteral("销售"), V::Detail, month); } },
        { "部门 detail, 30 days (default)", [&] { return dm.open(QStringLiteral("部门"), V::Detail, month); } },
        { "销售 by partner, 30 days", [&] { return dm.open(QStringLiteral("销售"), V::ByPartner, month); } },
        { "销售 by goods, 30 days", [&] { return dm.open(QStringLiteral("销售"), V::ByGoods, month); } },
        { "销售 by operator, 30 days", [&] { return dm.open(QStringLiteral("销售"), V::ByUser, month); } },
        { "销售 detail, every date", [&] { return dm.open(QStringLiteral("销售"), V::Detail, ever); } },
        { "销售 by goods, every date (heaviest)", [&] { return dm.open(QStringLiteral("销售"), V::ByGoods, ever); } },
        { "销售 by partner, every date", [&] { return dm.open(QStringLiteral("销售"), V::ByPartner, ever); } },
        { "orders 销售订单, 30 days (default)",
            [&] { return dm.openOrders(QStringLiteral("销售订单"), TdmRBill::OrderState::All, month); } },
        { "orders 销售订单, every date (heaviest)",
            [&] { return dm.openOrders(QStringLiteral("销售订单"), TdmRBill::OrderState::Open, ever); } },
        { "RCustGoodCount, 30 days (default)",
            [&] { return dm.openGoodsCount(QStringLiteral("RCustGoodCount"), month); } },
        { "RCustGoodCount, every date (heaviest)",
            [&] { return dm.openGoodsCount(QStringLiteral("RCustGoodCount"), ever); } },
        { "RUserStore, every date", [&] { return dm.openGoodsCount(QStringLiteral("RUserStore"), ever); } },
    };
    for (const Case& c : cases) {
        // Bench::TimeQuery runs the query and reads its rows, returning the time and the row
        // count.
        const auto [ms, rows] = Bench::TimeQuery(c.open);
        // For example, a report of 120 ms against a bare 40 ms prints 3.00. A bare time of zero
        // prints 0.00 instead of dividing by zero.
        std::printf("  %-44s %9d %10.1f %8.2f\n", c.name, rows, ms, bare > 0 ? ms / bare : 0.0);
        // Flushing shows each finished case at once, because the every-date views can run for a
        // long time.
        std::fflush(stdout);
    }
    Q_UNUSED(lines);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int liteBills = Bench::Size(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = Bench::Size(args, 2, "QOZT_BENCH_PG_BILLS", 100000);
    try {
        measure(DbKind::SQLite, liteBills);
        // PostgreSQL is measured only when PGHOST is set and not empty.
        if (!qEnvironmentVariableIsEmpty("PGHOST"))
            measure(DbKind::PostgreSQL, pgBills);
        else
            std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
    } catch (const DbError& e) {
        // A database error from either run ends the program with status 1. Whatever was already
        // printed stays on stdout.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
