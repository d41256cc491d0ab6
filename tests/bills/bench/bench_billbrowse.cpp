// The bill query over 100,000 bills (200,000 lines) over 20,000 goods on the embedded database:
// opening the window, a search, moving to another bill. Prints the figures; not a timed test.
// (The goods picker has its own benchmark, bench_goods_picker.)
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAllBill.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlError>
#include <algorithm>
#include <cstdio>

namespace {
// 100,000 bills with two lines each give the 200,000 lines.
constexpr int kBills = 100000;
constexpr int kGoods = 20000;
constexpr int kRuns = 5;
const QDate kFirstDay(2020, 1, 1);

// Fills everything in one transaction with prepared queries reused through positional binding.
void fillDatabase(const Database& db)
{
    Transaction tr(db);
    QSqlQuery g(db.handle());
    g.prepare(QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, py, typecode, goodscategory, "
                             "units, inprice, outprice) values (?, ?, ?, ?, '01', '成品', '个', 1, 2)"));
    QSqlQuery s(db.handle());
    s.prepare(QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('总仓', ?, ?, 1.5)"));
    for (int i = 1; i <= kGoods; ++i) {
        // Codes run HP000001 to HP020000, zero-padded to six digits.
        const QString code = QStringLiteral("HP%1").arg(i, 6, 10, QLatin1Char('0'));
        g.addBindValue(code);
        g.addBindValue(QStringLiteral("货品%1").arg(i));
        // goodsunit cycles through 100 values, M0 to M99.
        g.addBindValue(QStringLiteral("M%1").arg(i % 100));
        g.addBindValue(QStringLiteral("hp%1").arg(i));
        if (!g.exec())
            qFatal("%s", qPrintable(g.lastError().text()));
        // Only even-numbered goods get a stock row in the warehouse, with quantity i % 300.
        if (i % 2 == 0) {
            s.addBindValue(code);
            s.addBindValue(double(i % 300));
            s.exec();
        }
    }
    QSqlQuery b(db.handle());
    b.prepare(QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", \"memo\", "
                             "billtype, \"sign\", relationbill, \"check\") "
                             "values (?, ?, ?, '总仓', 'admin', '张三', '', ?, ?, '', ?)"));
    QSqlQuery d(db.handle());
    d.prepare(QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                             "smallnumber, bignumber, detailnote, inprice, depotnum) "
                             "values (?, ?, 2.5, 4, 1, 10, 4, 0, '', 2.5, 0)"));
    for (int i = 1; i <= kBills; ++i) {
        // 60 bills per day: bill 100,000 falls 1666 days after the first day.
        const QDate day = kFirstDay.addDays(i / 60);
        // Every third bill is a sale, with sign -1; the rest are purchases with sign 1.
        const bool sale = i % 3 == 0;
        // The first arg call fills %1 and %2, the second fills %3. For i = 3: sale, day 0, giving
        // XS202001010003. Bills i and i + 10000 share the last four digits but fall 166 days
        // apart, so the codes stay distinct.
        const QString code = QStringLiteral("%1%2%3")
                                 .arg(sale ? QStringLiteral("XS") : QStringLiteral("CG"), day.toString("yyyyMMdd"))
                                 .arg(i % 10000, 4, 10, QLatin1Char('0'));
        b.addBindValue(code);
        b.addBindValue(day.toString(Qt::ISODate));
        b.addBindValue(QStringLiteral("往来单位%1").arg(i % 500));
        b.addBindValue(sale ? QStringLiteral("销售出库") : QStringLiteral("采购入库"));
        b.addBindValue(sale ? -1 : 1);
        // The check flag alternates between 0 and 1.
        b.addBindValue(i % 2);
        if (!b.exec())
            qFatal("%s", qPrintable(b.lastError().text()));
        for (int l = 0; l < 2; ++l) {
            d.addBindValue(code);
            // The two lines use goods index 1 + (i * 7 + l) % kGoods; for i = 1 these are HP000008
            // and HP000009.
            d.addBindValue(QStringLiteral("HP%1").arg(1 + (i * 7 + l) % kGoods, 6, 10, QLatin1Char('0')));
            d.exec();
        }
    }
    tr.commit();
    // Gathers table statistics for the query planner after the bulk load.
    ExecSql(db, QStringLiteral("analyze"));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// processEvents runs after the call, so queued work triggered by the call counts toward its time.
template <typename F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb t;
    IniFile ini(QDir(t.programFolder()).filePath(QStringLiteral("Config.ini")));
    Session::current().db = t.db();
    Session::current().config = &ini;
    Session::current().userName = QStringLiteral("admin");
    Session::current().showMoney = true;
    // Non-blocking, so WindowHost::open returns and the loop can go on to the search.
    WindowHost::setNonBlocking(true);
    QElapsedTimer fill;
    fill.start();
    fillDatabase(t.db());
    // The fill time is printed on its own and is excluded from every median.
    std::printf("filled %d bills, %d goods in %.0f ms\n", kBills, kGoods, fill.nsecsElapsed() / 1e6);

    QList<double> open, all, move;
    for (int run = 0; run < kRuns; ++run) {
        TFrmAllBill* w = nullptr;
        open << timed([&] {
            w = new TFrmAllBill(t.db());
            WindowHost::open(w);
        });
        all << timed([&] {
            // Starting the date range at the first fill day makes the search cover every bill.
            w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->setDate(kFirstDay);
            w->findChild<QPushButton*>(QStringLiteral("BtnSearch"))->click();
        });
        // Aborts if the search did not list every bill, since the figures would then measure a
        // smaller result.
        if (w->billCount() != kBills)
            qFatal("listed %d bills", w->billCount());
        // A different row on each run, so the move always goes to a bill not yet shown in that
        // window.
        move << timed([&] { w->bills()->setCurrentRow(100 + run); });
        delete w;
    }
    std::printf("bill query: open %.1f ms, all %d bills %.1f ms, move to another bill %.1f ms\n", median(open), kBills,
        median(all), median(move));
    return 0;
}
