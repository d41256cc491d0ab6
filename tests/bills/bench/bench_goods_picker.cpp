// The goods picker over 50,000 goods (half of them with stock in the depot) on the database
// QOZT_TEST_DB names: opening the window and one search keystroke, the list read in chunks with
// its footer from one aggregate query, beside the same keystroke read the old way (every row
// read for the footer sums). Prints the figures; not a timed test.
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/GridLayout.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmSelectGoods.h"
#include "bills/ui/TFrmSelectGoods.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kGoods = 50000;
constexpr int kRuns = 7;

void fillDatabase(const Database& db)
{
    Transaction tr(db);
    QSqlQuery g(db.handle());
    g.prepare(QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, py, typecode, goodscategory, "
                             "units, inprice, outprice) values (?, ?, ?, ?, '01', '成品', '个', 1, 2)"));
    QSqlQuery s(db.handle());
    s.prepare(QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('总仓', ?, ?, 1.5)"));
    for (int i = 1; i <= kGoods; ++i) {
        const QString code = QStringLiteral("HP%1").arg(i, 6, 10, QLatin1Char('0'));
        g.addBindValue(code);
        g.addBindValue(QStringLiteral("货品%1").arg(i));
        g.addBindValue(QStringLiteral("M%1").arg(i % 100));
        g.addBindValue(QStringLiteral("hp%1").arg(i));
        if (!g.exec())
            qFatal("%s", qPrintable(g.lastError().text()));
        if (i % 2 == 0) {
            s.addBindValue(code);
            s.addBindValue(double(i % 300));
            if (!s.exec())
                qFatal("%s", qPrintable(s.lastError().text()));
        }
    }
    tr.commit();
    ExecSql(db, QStringLiteral("analyze"));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    WindowHost::setNonBlocking(true);
    QElapsedTimer fill;
    fill.start();
    fillDatabase(t.db());
    const char* dbName = t.db().isPostgres() ? "PostgreSQL" : "SQLite";
    std::printf("%s: filled %d goods in %.0f ms\n", dbName, kGoods, fill.nsecsElapsed() / 1e6);

    TFrmSelectGoods::Caller c;
    c.name = QStringLiteral("FrmAddBill");
    c.kindName = QStringLiteral("销售出库");
    c.depot = QStringLiteral("总仓");
    const TdmSelectGoods dm(t.db());
    // Texts typed into the name box: "货品1" keeps about a fifth of the goods, "货" all of them.
    for (const QString& text : { QStringLiteral("货品1"), QStringLiteral("货") }) {
        QList<double> open, keystroke, everyRow, totals, firstChunk;
        qint64 listed = 0;
        for (int run = 0; run < kRuns; ++run) {
            TFrmSelectGoods* p = nullptr;
            open << timed([&] {
                p = new TFrmSelectGoods(t.db(), c);
                WindowHost::open(p);
            });
            auto* box = p->findChild<QLineEdit*>(QStringLiteral("EditGoodsName"));
            keystroke << timed([&] { box->setText(text); });
            listed = p->filter().goodsName == text ? TdmSelectGoods(t.db()).ListTotals(p->filter()).count : -1;

            // The keystroke's two statements on their own.
            totals << timed([&] { dm.ListTotals(p->filter()); });
            firstChunk << timed([&] {
                QSqlQuery q = dm.OpenList(p->filter());
                for (int i = 0; i < 256 && q.next(); ++i) { }
            });
            // The old way: the same list and layout, every row read so the footer can sum them.
            DataGrid grid;
            ApplyGridLayout(&grid, t.db(), QStringLiteral("selectgoods"));
            everyRow << timed([&] {
                grid.setQuery(dm.OpenList(p->filter()));
                grid.fetchAll();
            });
            delete p;
        }
        std::printf("%s: goods picker over %d goods, typing \"%s\" (%lld listed): open %.1f ms, keystroke %.1f ms "
                    "(aggregate query %.1f ms, first rows %.1f ms); reading every row instead: %.1f ms\n",
            dbName, kGoods, qPrintable(text), listed, median(open), median(keystroke), median(totals),
            median(firstChunk), median(everyRow));
    }
    return 0;
}
