// How long deleting master records takes when the database is full of documents that name other
// records: 20,000 goods, 10,000 bills with 200,000 lines, 200,000 journal rows, 40,000 stock rows,
// 20,000 receipts. Each delete first asks every table that may name the record whether it does.
// Runs on the database QOZT_TEST_DB names (SQLite by default). Prints the figures; not a timed test.
#include "TestDb.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"
#include "masterdata/TdmType.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <algorithm>
#include <cstdio>

namespace {
// Goods 1 to 10,000 get bill lines, journal rows and stock; 10,001 to 20,000 are never sold, and
// the highest 1,000 of these form the batch that is deleted.
constexpr int kGoods = 20000;
constexpr int kBills = 10000;
// 10,000 bills × 20 lines gives 200,000 lines, and each line also gets one journal row.
constexpr int kLinesPerBill = 20;
// An odd count makes the median a real sample: with 7 sorted times it is the one at index 3.
constexpr int kRuns = 7;

// Six-digit zero padding makes the text order of codes match their number order, which the batch
// query with "goodscode > ?" and "order by" depends on. For example, 19000 gives "HP019000".
QString goodsCode(int i)
{
    return QStringLiteral("HP%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Values are bound in the order of the ? placeholders. Any failed insert ends the program, so the
// timings are never taken on a partly filled database.
void run(QSqlQuery& q, const QVariantList& values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

void fillDatabase(const Database& db)
{
    // All inserts run in one transaction, which is committed only after the last receipt.
    Transaction tr(db);
    QSqlQuery goods(db.handle());
    goods.prepare(QStringLiteral("insert into tGoods (goodscode, goodsname, units) values (?, ?, '个')"));
    for (int i = 1; i <= kGoods; ++i)
        run(goods, { goodsCode(i), QStringLiteral("货品%1").arg(i) });
    QSqlQuery bill(db.handle());
    bill.prepare(QStringLiteral("insert into tBill (billcode, custname, depotname, \"user\", billtype, \"check\") "
                                "values (?, ?, ?, ?, '销售出库', 1)"));
    QSqlQuery line(db.handle());
    line.prepare(
        QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\", price) values (?, ?, 1, 2)"));
    QSqlQuery journal(db.handle());
    journal.prepare(QStringLiteral(
        "insert into tInOut (billcode, goodscode, qty, price, depotname, flag) values (?, ?, 1, 2, ?, -1)"));
    // Goods 1 to 10,000 are sold; the others never were.
    for (int b = 1; b <= kBills; ++b) {
        // The bill number is padded to eight digits, for example b = 42 gives "XS00000042".
        const QString code = QStringLiteral("XS%1").arg(b, 8, 10, QLatin1Char('0'));
        // The four depot names 仓库0 to 仓库3 match the four depots that stock rows are written for
        // below.
        const QString depot = QStringLiteral("仓库%1").arg(b % 4);
        // Customers cycle through 客户0 to 客户499 and staff through 员工0 to 员工19, so 客户7 and 员工19,
        // used later, both appear on bills.
        run(bill, { code, QStringLiteral("客户%1").arg(b % 500), depot, QStringLiteral("员工%1").arg(b % 20) });
        for (int l = 0; l < kLinesPerBill; ++l) {
            // The item number is 1 + (b × 20 + l) mod 10,000, so only goods 1 to 10,000 are used.
            // For example, b = 38 and l = 16 gives 1 + 776 = 777, the good that main deletes.
            const QString item = goodsCode(1 + (b * kLinesPerBill + l) % (kGoods / 2));
            run(line, { code, item });
            run(journal, { code, item, depot });
        }
    }
    QSqlQuery stock(db.handle());
    stock.prepare(QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, 5, 2)"));
    // 4 depots × 10,000 sold goods gives 40,000 stock rows.
    for (int d = 0; d < 4; ++d)
        for (int i = 1; i <= kGoods / 2; ++i)
            run(stock, { QStringLiteral("仓库%1").arg(d), goodsCode(i) });
    QSqlQuery pay(db.handle());
    pay.prepare(QStringLiteral("insert into tPay (billcode, custname, account, cashtype, \"user\", \"sign\") "
                               "values (?, ?, '现金', '现金', ?, 1)"));
    // Every receipt uses the account 现金, which the last delete in main then refuses to remove.
    for (int p = 1; p <= 20000; ++p)
        run(pay,
            { QStringLiteral("SK%1").arg(p, 8, 10, QLatin1Char('0')), QStringLiteral("客户%1").arg(p % 500),
                QStringLiteral("员工%1").arg(p % 20) });
    tr.commit();
    // analyze runs after the commit so the database has statistics for the in-use lookups that the
    // deletes make.
    ExecSql(db, QStringLiteral("analyze"));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes a copy, sorts it and returns the middle element, so the list must not be empty.
    return v[v.size() / 2];
}

// Milliseconds of one call.
template <typename F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    // Nanoseconds divided by 1e6 gives milliseconds with a fraction.
    return t.nsecsElapsed() / 1e6;
}

// The median time of a delete that is refused, and whether it was.
template <typename F> double refusedMs(F f)
{
    QList<double> times;
    for (int r = 0; r < kRuns; ++r)
        times << timed([&] {
            try {
                f();
                qFatal("a record in use was deleted");
            } catch (const RecordInUse&) {
            }
        });
    return median(times);
}

qint64 id(const Database& db, const QString& sql, const QVariant& key)
{
    // Reads the first column of the first row and converts it to a 64-bit id.
    return ScalarSql(db, sql, { key }).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDb testDb;
    const Database& db = testDb.db();
    QElapsedTimer fill;
    fill.start();
    fillDatabase(db);
    std::printf("%s: filled in %.1f s\n", qPrintable(DbKindName(db.kind())), fill.elapsed() / 1000.0);

    TdmGoods goods(db);
    // Good 777 is in the sold half, so it appears on bills, journal rows and stock.
    const qint64 sold = id(db, QStringLiteral("select id from tGoods where goodscode = ?"), goodsCode(777));
    std::printf("goods on bills, refused:                 %8.2f ms\n", refusedMs([&] { goods.deleteGoods({ sold }); }));

    // 1,000 unused goods and, last, one that is sold: all are checked, none deleted.
    QList<qint64> batch;
    // The key is HP019000, so "greater than" gives HP019001 to HP020000: 1,000 goods that were
    // never sold.
    QSqlQuery q = OpenSql(db, QStringLiteral("select id from tGoods where goodscode > ? order by goodscode"),
        { goodsCode(kGoods - 1000) });
    while (q.next())
        batch << q.value(0).toLongLong();
    batch << sold;
    std::printf("1,001 goods, the last on bills, refused: %8.2f ms\n", refusedMs([&] { goods.deleteGoods(batch); }));
    // Without the sold good, the whole batch is deleted. It is timed once, because after that the
    // rows are gone.
    batch.removeLast();
    std::printf("1,000 unused goods deleted:              %8.2f ms\n", timed([&] { goods.deleteGoods(batch); }));

    TdmCustom partners(db);
    const qint64 partner = partners.save([] {
        CustomRecord r;
        r.custcode = QStringLiteral("C0001");
        // 客户7 is the customer on every bill and receipt whose number leaves 7 when divided by 500.
        r.custname = QStringLiteral("客户7");
        return r;
    }());
    std::printf("partner on bills, refused:               %8.2f ms\n", refusedMs([&] { partners.remove(partner); }));

    TdmType lists(db);
    const qint64 employee
        = lists.save(QStringLiteral("employee"), 0, QStringLiteral("0001"), QStringLiteral("员工19"), QString());
    std::printf("employee on bills, refused:              %8.2f ms\n", refusedMs([&] { lists.remove(employee); }));
    const qint64 depot
        = lists.save(QStringLiteral("depot"), 0, QStringLiteral("0001"), QStringLiteral("仓库3"), QString());
    std::printf("depot with stock, refused:               %8.2f ms\n", refusedMs([&] { lists.remove(depot); }));
    const qint64 unused
        = lists.save(QStringLiteral("depot"), 0, QStringLiteral("0002"), QStringLiteral("新仓库"), QString());
    std::printf("unused depot deleted:                    %8.2f ms\n", timed([&] { lists.remove(unused); }));

    TdmAccount accounts(db);
    AccountRecord cash;
    cash.name = QStringLiteral("现金");
    // This account has the same name as the account column of all 20,000 receipts.
    const qint64 account = accounts.save(cash);
    std::printf("account of receipts, refused:            %8.2f ms\n", refusedMs([&] { accounts.remove(account); }));
    return 0;
}
