// The bill editor on a 200-line purchase receipt (embedded database): how long opening the bill in
// edit mode takes (kind, lists, the lines with their goods columns, payment sums, grid fill) and how
// long saving a change of it takes. Prints the figures; not a timed test.
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/ui/TFrmAddBill.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kLines = 200;
// An odd run count, so the median is a single middle measurement.
constexpr int kRuns = 7;

// Works on a copy, sorts it and takes the middle element; with 7 runs that is index 3 of the
// sorted list.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}
} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb t;
    const Database& db = t.db();
    IniFile ini(QDir(t.programFolder()).filePath(QStringLiteral("Config.ini")));
    Session::current().db = db;
    // The session keeps a pointer to this local IniFile; it is cleared before main returns.
    Session::current().config = &ini;
    Session::current().userName = QStringLiteral("admin");
    Session::current().showMoney = true;

    TdmBillType kinds(db);
    kinds.OpenKind(QStringLiteral("采购入库"));
    TdmBill dm(db);
    Bill bill;
    {
        // One transaction, so the 200 goods are committed together.
        Transaction tr(db);
        for (int i = 0; i < kLines; ++i)
            ExecSql(db,
                QStringLiteral("insert into tGoods (goodscode, goodsname, units, inprice) values (?, ?, '个', 1.5)"),
                { QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(i) });
        tr.commit();
    }
    bill.header.adddate = QDate::currentDate();
    bill.header.custname = QStringLiteral("供应商");
    bill.header.depotname = QStringLiteral("总仓");
    bill.header.user = QStringLiteral("张三");
    bill.header.maker = QStringLiteral("admin");
    for (int i = 0; i < kLines; ++i)
        bill.lines << *dm.LineByCode(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("总仓"),
            kinds.kind(), QString(), false, QString());
    // The bill is saved once as a new bill before any timing, so each run opens an existing bill
    // in edit mode.
    bill.setBillcode(dm.NewBillNumber(kinds.kind()));
    dm.SaveBill(bill, kinds.kind(), true, {});

    QList<double> open, save;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer timer;
        timer.start();
        // The open figure covers only building the editor for the existing bill.
        auto* e = new TFrmAddBill(db, &kinds, false, bill.header.billcode);
        open << timer.nsecsElapsed() / 1e6;
        timer.restart();
        // The save figure includes loading the bill, changing the first line's number to r + 2 (a
        // different value each run), recalculating that line and saving it as an existing bill.
        Bill b = dm.LoadBill(bill.header.billcode);
        b.lines[0].number = r + 2;
        TdmBill::RecalcLine(b.lines[0]);
        dm.SaveBill(b, kinds.kind(), false, {});
        save << timer.nsecsElapsed() / 1e6;
        // The editor is deleted after the save measurement, outside both timed spans.
        delete e;
    }
    std::printf("bill editor, %d lines: open in edit mode %.1f ms, save a change %.1f ms (median of %d)\n", kLines,
        median(open), median(save), kRuns);
    Session::current().config = nullptr;
    Session::current().db = Database();
    return 0;
}
