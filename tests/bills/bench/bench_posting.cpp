// A bill of 200 lines on the database QOZT_TEST_DB names: how long saving it, loading it (header,
// lines with their goods columns, material lines), auditing it and un-auditing it take, over a
// database of 20,000 goods with stock in the depot. Prints the figures; not a timed test.
#include "TestDb.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kGoods = 20000;
constexpr int kLines = 200;
constexpr int kRuns = 7;

void fillDatabase(const Database& db)
{
    Transaction tr(db);
    for (int i = 1; i <= kGoods; ++i) {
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

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestDb testDb;
    const Database& db = testDb.db();
    fillDatabase(db);
    const TdmBill bills(db);
    const TdmInOut posting(db);
    const BillKind kind = *TdmBillType(db).KindByName(QStringLiteral("采购入库"));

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
                b.header.depotname, kind, b.header.custname, false, QString());
            b.lines << *l;
        }
        b.setBillcode(bills.NewBillNumber(kind));
        QElapsedTimer t;
        t.start();
        bills.SaveBill(b, kind, true, {});
        save << t.nsecsElapsed() / 1e6;
        t.restart();
        const Bill loaded = bills.LoadBill(b.header.billcode);
        load << t.nsecsElapsed() / 1e6;
        if (loaded.lines.size() != kLines)
            return 1;
        t.restart();
        posting.Audit(b.header.billcode);
        audit << t.nsecsElapsed() / 1e6;
        t.restart();
        posting.UnAudit(b.header.billcode);
        unaudit << t.nsecsElapsed() / 1e6;
    }
    std::printf("%s, %d goods, a bill of %d lines, median of %d runs:\n", qPrintable(DbKindName(db.kind())), kGoods,
        kLines, kRuns);
    std::printf("  save (lines, header, remembered prices): %8.1f ms\n", median(save));
    std::printf("  load (header, lines with goods columns):  %8.1f ms\n", median(load));
    std::printf("  audit (costs, journal, stock rows):        %8.1f ms\n", median(audit));
    std::printf("  un-audit:                                  %8.1f ms\n", median(unaudit));
    return 0;
}
