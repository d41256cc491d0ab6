// Opening each report window through its command on a large demo company, as the user does: the
// time from the command until the window is shown with the rows of its default query (so the
// figure includes that query; the window's own set-up is what is left of it). SQLite always;
// PostgreSQL when a server is given (PGHOST). Prints a table; not a timed test.
//
//   bench_rwindows [SQLITE_BILLS [POSTGRESQL_BILLS]]
// or QOZT_BENCH_BILLS and QOZT_BENCH_PG_BILLS; 100000 bills (about a million lines) by default.
#include "Bench.h"
#include "BenchCompany.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/FindAction.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The report commands in menu order, with what the table calls them.
const QList<std::pair<const char*, const char*>> kCommands {
    { "RBillStock", "采购报表" },
    { "RBillSale", "销售报表" },
    { "RBillLingliao", "部门领料报表" },
    { "ROrderBillStock", "采购订单报表" },
    { "ROrderBillSale", "销售订单报表" },
    { "RCustGoodCount", "客户商品汇总" },
    { "RSupGoodCount", "供应商商品汇总" },
    { "RUserStore", "经办人采购汇总" },
    { "RUserSale", "经办人销售汇总" },
    { "RDepot", "库存情况" },
    { "RWarn", "库存报警" },
    { "RGoodStart", "货品期初" },
    { "actRGoods", "商品变动汇总" },
    { "RJXC", "进销存汇总" },
    { "RSaleTop", "销售排行" },
    { "RCustCashCountSK", "应收账款汇总" },
    { "RCustCashCountFK", "应付账款汇总" },
    { "RAccount", "账户报表" },
    { "RProduct", "生产加工查询" },
    { "RGain", "经营分析" },
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v[v.size() / 2];
}

void measure(DbKind kind, int bills)
{
    const BenchCompany company(kind, bills);
    const DemoResult& made = company.made();
    std::printf("\n%s: %d bills, %d lines (%s)\n", qPrintable(DbKindName(kind)), made.bills, made.lines,
        qPrintable(company.origin()));

    QTemporaryDir folder;
    IniFile ini(QDir(folder.path()).filePath(QStringLiteral("Config.ini")));
    ini.writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 0);
    Session& s = Session::current();
    s.db = company.db();
    s.config = &ini;
    s.programFolder = folder.path();
    s.userName = QStringLiteral("admin");
    s.showMoney = true;
    ScriptedPrompter prompter;
    auto main = std::make_unique<TFrmMain>();

    std::printf("  %-18s %-16s %10s %10s\n", "command", "window", "first ms", "median ms");
    for (const auto& [command, name] : kCommands) {
        QList<double> times;
        for (int run = 0; run < 3; ++run) {
            QPointer<QDialog> before = WindowHost::lastOpened();
            QElapsedTimer t;
            t.start();
            if (!RunAction(QString::fromLatin1(command)))
                qFatal("command %s did not run", command);
            QApplication::processEvents();
            times << t.nsecsElapsed() / 1e6;
            QDialog* w = WindowHost::lastOpened();
            if (!w || w == before.data())
                qFatal("command %s opened no window", command);
            w->close();
            QApplication::processEvents();
        }
        std::printf("  %-18s %-16s %10.1f %10.1f\n", command, name, times.first(), median(times));
        std::fflush(stdout);
    }
    // The bill windows again over every date, as an owner looking back over the years does: the
    // dates set and 查询 pressed in the open window.
    const QList<std::pair<const char*, const char*>> everyDate {
        { "RBillSale", "BtnSearch" },
        { "ROrderBillSale", "BtnSearch" },
        { "RCustGoodCount", "btnSearch" },
    };
    std::printf("  every date, from 查询 until the rows are shown:\n");
    for (const auto& [command, search] : everyDate) {
        if (!RunAction(QString::fromLatin1(command)))
            qFatal("command %s did not run", command);
        QApplication::processEvents();
        QDialog* w = WindowHost::lastOpened();
        auto* from = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
        auto* button = w->findChild<QPushButton*>(QString::fromLatin1(search));
        if (!from || !button)
            qFatal("window of %s has no dates or no %s", command, search);
        from->setDate(QDate(1990, 1, 1));
        QList<double> times;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            button->click();
            QApplication::processEvents();
            times << t.nsecsElapsed() / 1e6;
        }
        std::printf("  %-18s %-16s %10.1f %10.1f\n", command, "", times.first(), median(times));
        std::fflush(stdout);
        w->close();
        QApplication::processEvents();
    }
    if (!prompter.messages.isEmpty())
        std::printf("  messages shown: %s\n", qPrintable(prompter.texts().join(QStringLiteral(" | "))));
    main.reset();
    Session::current() = Session();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowHost::setNonBlocking(true);
    const QStringList args = app.arguments();
    const int liteBills = Bench::Size(args, 1, "QOZT_BENCH_BILLS", 100000);
    const int pgBills = Bench::Size(args, 2, "QOZT_BENCH_PG_BILLS", 100000);
    try {
        measure(DbKind::SQLite, liteBills);
        if (!qEnvironmentVariableIsEmpty("PGHOST"))
            measure(DbKind::PostgreSQL, pgBills);
        else
            std::printf("(PostgreSQL not measured: no server given by PGHOST)\n");
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
