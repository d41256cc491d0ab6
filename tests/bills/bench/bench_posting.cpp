// A bill of 200 lines on SQLite and on PostgreSQL side by side: how long saving it, loading it
// (header, lines with their goods columns, material lines), auditing it and un-auditing it take,
// over a database of 20,000 goods with stock in the depot. PostgreSQL is measured when a server
// is given (PGHOST, as the test script sets it). Prints the figures; not a timed test.
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {
// The number of goods filled in, the lines per bill, and the runs whose median is printed.
constexpr int kGoods = 20000;
constexpr int kLines = 200;
constexpr int kRuns = 7;

// Inserts kGoods goods in one transaction, with prices derived from i % 500; for i = 7 the
// purchase price is 1.75 and the sale price 3.5. Only even-numbered goods get a stock row: 100 at
// 2.5 in one depot.
void fillDatabase(const Database& db)
{
    Transaction tr(db);
    for (int i = 1; i <= kGoods; ++i) {
        // Codes are zero-padded to six digits: i = 42 gives HP000042, and the last code is
        // HP020000.
        const QString code = QStringLiteral("HP%1").arg(i, 6, 10, QLatin1Char('0'));
        ExecSql(db,
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, inprice, outprice) "
                           "values (?, ?, ?, '个', ?, ?)"),
            { code, QStringLiteral("货品%1").arg(i), QStringLiteral("M%1").arg(i % 24), double(i % 500) / 4,
                double(i % 500) / 2 });
        if (i % 2 == 0)
            ExecSql(db,
                QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('主仓', ?, 100, 2.5)"),
                { code });
    }
    tr.commit();
}

// Takes the list by value, so sorting leaves the caller's list alone. With kRuns = 7 it returns
// index 3, the middle value; for an even count it would take the upper of the two middle values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median times in milliseconds for one database.
struct Figures {
    double save = 0, load = 0, audit = 0, unaudit = 0;
};

// Sets QOZT_TEST_DB before TestDb is built, so the test database is of the requested kind. It
// fills that database, then in each run builds a fresh 200-line purchase bill and times save,
// load, audit and un-audit separately. It returns nullopt when a loaded bill lacks lines. A
// DbError is not caught here and reaches main.
std::optional<Figures> measure(DbKind kind)
{
    qputenv("QOZT_TEST_DB", DbKindName(kind).toLatin1());
    TestDb testDb;
    const Database& db = testDb.db();
    fillDatabase(db);
    const TdmBill bills(db);
    const TdmInOut posting(db);
    const BillKind billKind = *TdmBillType(db).KindByName(QStringLiteral("采购入库"));

    QList<double> save, load, audit, unaudit;
    for (int run = 0; run < kRuns; ++run) {
        Bill b;
        b.header.adddate = QDate::currentDate();
        b.header.custname = QStringLiteral("供应商");
        b.header.depotname = QStringLiteral("主仓");
        b.header.maker = b.header.user = QStringLiteral("admin");
        for (int i = 0; i < kLines; ++i) {
            const std::optional<BillLine> l = bills.LineByCode(
                QStringLiteral("HP%1").arg(1 + (run * 37 + i * 97) % kGoods, 6, 10, QLatin1Char('0')),
                b.header.depotname, billKind, b.header.custname, false, QString());
            b.lines << *l;
        }
        b.setBillcode(bills.NewBillNumber(billKind));
        QElapsedTimer t;
        t.start();
        bills.SaveBill(b, billKind, true, {});
        save << t.nsecsElapsed() / 1e6;
        t.restart();
        const Bill loaded = bills.LoadBill(b.header.billcode);
        load << t.nsecsElapsed() / 1e6;
        // A bill that loads with fewer or more than kLines lines ends the whole measurement for
        // this database.
        if (loaded.lines.size() != kLines)
            return std::nullopt;
        t.restart();
        posting.Audit(b.header.billcode);
        audit << t.nsecsElapsed() / 1e6;
        t.restart();
        // Each run's bill is un-audited right after its audit, so both directions are timed on the
        // same bill.
        posting.UnAudit(b.header.billcode);
        unaudit << t.nsecsElapsed() / 1e6;
    }
    return Figures { median(save), median(load), median(audit), median(unaudit) };
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::optional<Figures> lite, pg;
    try {
        lite = measure(DbKind::SQLite);
        if (!qEnvironmentVariableIsEmpty("PGHOST"))
            pg = measure(DbKind::PostgreSQL);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // Fails when SQLite gave no figures, or when a server was named but PostgreSQL gave none.
    if (!lite || (!qEnvironmentVariableIsEmpty("PGHOST") && !pg))
        return 1;
    // Formats one figure through a pointer to a Figures member: 8 characters with one decimal plus
    // " ms" makes 11. A database not measured prints "-" padded to the same 11 characters, so the
    // columns line up.
    auto cell = [](const std::optional<Figures>& f, double Figures::*m) {
        return f ? QStringLiteral("%1 ms").arg(f.value().*m, 8, 'f', 1)
                 : QStringLiteral("%1").arg(QStringLiteral("-"), 11);
    };
    std::printf("A bill of %d lines over %d goods, median of %d runs:\n", kLines, kGoods, kRuns);
    std::printf("                                             SQLite   PostgreSQL\n");
    // Each row pairs a label, padded to a common width, with the member it prints, so one loop
    // fills both columns.
    const struct {
        const char* what;
        double Figures::*member;
    } rows[] = { { "save (lines, header, remembered prices)", &Figures::save },
        { "load (header, lines with goods columns) ", &Figures::load },
        { "audit (costs, journal, stock rows)      ", &Figures::audit },
        { "un-audit                                ", &Figures::unaudit } };
    for (const auto& r : rows)
        std::printf("  %s %s %s\n", r.what, qPrintable(cell(lite, r.member)), qPrintable(cell(pg, r.member)));
    if (!pg)
        std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
    return 0;
}
