// The receipt window's data for a partner with 10,000 open items, among other partners' bills:
// how long reading the open items and allocating an amount over them take, and how long saving
// and reopening such a receipt take. Runs on the database QOZT_TEST_DB names. Prints the
// figures; not a timed test.
#include "TestDb.h"
#include "money/TdmPay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <algorithm>
#include <cstdio>

namespace {
// Together with the constants below this gives 10,000 + 200 × 100 = 30,000 bills, numbered by one
// shared serial.
constexpr int kOpenItems = 10000; // bills of the partner the receipt is for
constexpr int kOtherPartners = 200; // partners sharing the database
constexpr int kOtherBills = 100; // bills of each of them
// An odd count, so median takes the true middle run, the 4th of 7.
constexpr int kRuns = 7;
const QString kPartner = QStringLiteral("大客户");

// Any failed insert aborts the whole benchmark, since later timings would be meaningless.
void exec(QSqlQuery& q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// PostgreSQL gets a QDate; any other database gets ISO text such as "2020-01-01".
QVariant dateValue(const Database& db, const QDate& d)
{
    return db.isPostgres() ? QVariant(d) : QVariant(d.toString(Qt::ISODate));
}

// Sales bills with two lines each (one in ten a return), one adjustment in fifty, and the
// opening receivable of every partner; the other partners' bills are half paid.
void fillDatabase(const Database& db)
{
    // All inserts run in one transaction and are committed only after the last partner.
    Transaction tr(db);
    QSqlQuery cust(db.handle()), bill(db.handle()), line(db.handle()), pay(db.handle()), cost(db.handle());
    cust.prepare(
        QStringLiteral("insert into tCustom (custcode, custname, startmoneys, startmoneyf) values (?, ?, ?, 0)"));
    bill.prepare(QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                                "\"check\") values (?, ?, ?, '总仓', ?, ?, 1)"));
    line.prepare(QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                                "values (?, ?, ?, 1, 1, ?)"));
    pay.prepare(
        QStringLiteral("insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values (?, ?, ?, 0)"));
    cost.prepare(QStringLiteral(
        "insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") values (?, ?, ?, ?, 0, '张三')"));
    // Shared by every partner, so bill codes are unique across the database: the main partner gets
    // 1 to 10000 and the others continue from 10001.
    int serial = 0;
    auto addBills = [&](const QString& partner, int count, bool halfPaid) {
        for (int i = 0; i < count; ++i) {
            ++serial;
            // Dates cycle through 1500 days from the start date, so serial 1500 falls back on day
            // 0.
            const QDate day = QDate(2020, 1, 1).addDays(serial % 1500);
            const bool ret = serial % 10 == 0;
            // Every tenth bill is a return and gets the XT prefix: serial 1 gives "XS000000000001"
            // and serial 10 gives "XT000000000010".
            const QString code = QStringLiteral("%1%2").arg(ret ? "XT" : "XS").arg(serial, 12, 10, QLatin1Char('0'));
            bill.addBindValue(code);
            bill.addBindValue(dateValue(db, day));
            bill.addBindValue(partner);
            bill.addBindValue(ret ? QStringLiteral("销售退货") : QStringLiteral("销售出库"));
            // The sign column is 1 for a return and -1 for a sale.
            bill.addBindValue(ret ? 1 : -1);
            exec(bill);
            for (int l = 0; l < 2; ++l) {
                // Serial 1 gives 10 + 7 = 17 for the first line and 10 + 20 + 0.25 = 30.25 for the
                // second; amounts stay between 10 and 999.25, and price equals money because
                // number and discount are 1.
                const double amount = double(10 + (serial * 7 + l * 13) % 990) + 0.25 * l;
                line.addBindValue(code);
                line.addBindValue(QStringLiteral("HP%1").arg(l));
                line.addBindValue(amount);
                line.addBindValue(amount);
                exec(line);
            }
            // Only the other partners' bills are paid: every even serial gets 5 (−5 for a return)
            // from one receipt, so the main partner's items all stay fully open.
            if (halfPaid && serial % 2 == 0) {
                pay.addBindValue(QStringLiteral("SK-OLD"));
                pay.addBindValue(code);
                pay.addBindValue(ret ? -5.0 : 5.0);
                exec(pay);
            }
            // Every 50th serial adds an adjustment, −20 on multiples of 100 and 30 otherwise:
            // serial 50 gives 30, serial 100 gives −20.
            if (serial % 50 == 0) {
                cost.addBindValue(QStringLiteral("CC%1").arg(serial, 12, 10, QLatin1Char('0')));
                cost.addBindValue(dateValue(db, day));
                cost.addBindValue(partner);
                cost.addBindValue(serial % 100 == 0 ? -20.0 : 30.0);
                exec(cost);
            }
        }
    };
    cust.addBindValue(QStringLiteral("KH0000"));
    cust.addBindValue(kPartner);
    cust.addBindValue(1000.0);
    exec(cust);
    addBills(kPartner, kOpenItems, false);
    for (int p = 1; p <= kOtherPartners; ++p) {
        const QString name = QStringLiteral("客户%1").arg(p);
        cust.addBindValue(QStringLiteral("KH%1").arg(p, 4, 10, QLatin1Char('0')));
        cust.addBindValue(name);
        cust.addBindValue(100.0);
        exec(cust);
        addBills(name, kOtherBills, true);
    }
    tr.commit();
    // Refreshes the planner's statistics after the bulk fill, so the plans printed at the end
    // reflect the data.
    ExecSql(db, QStringLiteral("analyze"));
}

// Takes its own copy and sorts it; with an even count it returns the upper of the two middle
// values.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock time of one call in milliseconds, with nanosecond resolution.
template <typename F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The plan of a statement. PostgreSQL cannot prepare explain, so there the statement is given with
// the benchmark's own constants written in.
void plan(const Database& db, const QString& sql, const QVariantList& params, const QString& pgSql, const char* what)
{
    const bool pg = db.isPostgres();
    // Column 0 holds PostgreSQL's plan text and column 3 holds the detail of SQLite's explain
    // query plan; only the first 16 steps are printed.
    QSqlQuery q = pg ? OpenSql(db, QStringLiteral("explain ") + pgSql)
                     : OpenSql(db, QStringLiteral("explain query plan ") + sql, params);
    QStringList steps;
    while (q.next())
        steps << q.value(pg ? 0 : 3).toString().trimmed();
    std::printf("  plan, %s:\n    %s\n", what, qPrintable(steps.mid(0, 16).join(QStringLiteral("\n    "))));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDb t;
    QElapsedTimer fill;
    fill.start();
    fillDatabase(t.db());
    // Counts every item of every partner in the view, for the heading.
    const int all = ScalarSql(t.db(), QStringLiteral("select count(*) from vAllPayBill")).toInt();
    std::printf("open items benchmark on %s: a partner with %d bills among %d items in all (filled in %.0f ms), "
                "median of %d runs\n",
        qPrintable(DbKindName(t.kind())), kOpenItems, all, double(fill.elapsed()), kRuns);
    std::fflush(stdout);

    const TdmPay pay(t.db());
    QList<double> load, allocate, both;
    qsizetype items = 0;
    for (int i = 0; i < kRuns; ++i) {
        QList<PayLine> lines;
        // The lines are loaded again in each run, so every allocation starts from unallocated
        // items.
        load << timed([&] { lines = pay.LoadOpenItems(kPartner, 1); });
        items = lines.size();
        allocate << timed([&] { TdmPay::AllocateInOrder(lines, Money(2000000)); });
        // The sum is taken per run, so the printed value is the median of the sums, not the sum of
        // the medians.
        both << load.last() + allocate.last();
    }
    std::printf("  LoadOpenItems (%lld items): %.1f ms\n", qlonglong(items), median(load));
    std::printf("  AllocateInOrder over them: %.2f ms\n", median(allocate));
    std::printf("  both (what the window waits for on a partner change and on 按顺序结账): %.1f ms\n", median(both));

    // Saving such a receipt and opening it again (edit from the list).
    PayDocument doc = pay.newPayment(1, QStringLiteral("admin"));
    doc.header.custname = kPartner;
    doc.header.user = QStringLiteral("张三");
    doc.header.cashtype = QStringLiteral("现金");
    doc.header.account = QStringLiteral("基本户");
    doc.lines = pay.LoadOpenItems(kPartner, 1);
    TdmPay::AllocateInOrder(doc.lines, Money(2000000));
    // Timed once, unlike the other steps, since it adds a receipt to the data.
    const double save = timed([&] { pay.SaveNewPayment(doc); });
    QList<double> reopen;
    for (int i = 0; i < kRuns; ++i)
        reopen << timed([&] { pay.LoadPayment(doc.header.billcode); });
    // The database's share: the item values of the same lines, 500 numbers a statement, rows only read.
    QList<double> raw;
    for (int i = 0; i < kRuns; ++i)
        raw << timed([&] {
            // 10,000 lines give 20 statements of 500 placeholders; qMin shortens the last chunk
            // when the count is not a multiple of 500.
            for (qsizetype from = 0; from < doc.lines.size(); from += 500) {
                QStringList marks;
                QVariantList params;
                for (qsizetype k = from; k < qMin(from + 500, doc.lines.size()); ++k) {
                    marks << QStringLiteral("?");
                    params << doc.lines[k].relationbill;
                }
                QSqlQuery q = OpenSql(t.db(),
                    QStringLiteral(
                        "select billcode, adddate, tmon, billtype, paiedmoney, freemoney, payflag, openmoney "
                        "from vAllPayBill where billcode in (%1)")
                        .arg(marks.join(u',')),
                    params);
                // Reading a value from each row makes the timing include fetching the rows, not
                // only running the statement.
                while (q.next())
                    q.value(0);
            }
        });
    std::printf("  SaveNewPayment with %lld lines: %.1f ms\n", qlonglong(doc.lines.size()), save);
    std::printf("  LoadPayment of it (lines with their items' values): %.1f ms, of which the item statements %.1f ms\n",
        median(reopen), median(raw));
    QList<double> after;
    // Runs after the save, so the count shows how many items are still open once the receipt's
    // allocation is stored.
    for (int i = 0; i < kRuns; ++i)
        after << timed([&] { items = pay.LoadOpenItems(kPartner, 1).size(); });
    std::printf("  LoadOpenItems after it (%lld still open): %.1f ms\n", qlonglong(items), median(after));

    // Uses the same partner and the value 1 that LoadOpenItems was called with above.
    plan(t.db(),
        QStringLiteral("select billcode from vAllPayBill where custname = ? and \"flag\" = ? and openmoney <> 0 "
                       "order by adddate nulls first, billcode"),
        { kPartner, 1 },
        QStringLiteral("select billcode from vAllPayBill where custname = '大客户' and \"flag\" = 1 and openmoney <> 0 "
                       "order by adddate nulls first, billcode"),
        "open items of one partner");
    // One bill code from the filled data and the main partner's customer code, matching the shape
    // of the item statements timed above.
    plan(t.db(), QStringLiteral("select billcode from vAllPayBill where billcode in (?, ?)"),
        { QStringLiteral("XS000000000001"), QStringLiteral("KH0000") },
        QStringLiteral("select billcode from vAllPayBill where billcode in ('XS000000000001', 'KH0000')"),
        "items of a receipt's lines");
    return 0;
}
