// The receipt window for a partner with 10,000 open items: how long choosing the partner (reading
// the items and filling the grid), allocating an amount, saving and reopening the saved receipt
// take, offscreen, on the database QOZT_TEST_DB names. Prints the figures; not a timed test.
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/WindowHost.h"
#include "money/ui/TfrmAddPay.h"
#include "money/ui/TfrmPayMoney.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <cstdio>

namespace {
// Each of these becomes a one-line sale or return bill for kPartner; the printed item count is
// this plus one.
constexpr int kOpenItems = 10000;
const QString kPartner = QStringLiteral("大客户");

// Any failed insert ends the whole run through qFatal with the driver's error text, so figures are
// never printed for a half-filled database.
void exec(QSqlQuery& q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// Writes the partner with its opening amounts, then kOpenItems bills of one detail line each,
// inside one transaction. Every tenth bill is a return: i = 10 gives XT000000000010 with sign 1,
// while i = 7 gives XS000000000007 with sign -1. Dates cycle over 1500 days from 2020-01-01. The
// amount 10 + (i * 7) % 990 stays between 10 and 999; for example, i = 1 gives 17.
void fillDatabase(const Database& db)
{
    Transaction tr(db);
    ExecSql(db,
        QStringLiteral("insert into tCustom (custcode, custname, startmoneys, startmoneyf) "
                       "values ('KH0000', ?, 1000, 0)"),
        { kPartner });
    // Both statements are prepared once and rebound for each row, so only binding and execution
    // repeat.
    QSqlQuery bill(db.handle()), line(db.handle());
    bill.prepare(QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                                "\"check\") values (?, ?, ?, '总仓', ?, ?, 1)"));
    line.prepare(QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                                "values (?, 'HP0001', ?, 1, 1, ?)"));
    for (int i = 1; i <= kOpenItems; ++i) {
        const bool ret = i % 10 == 0;
        const QString code = QStringLiteral("%1%2").arg(ret ? "XT" : "XS").arg(i, 12, 10, QLatin1Char('0'));
        const QDate day = QDate(2020, 1, 1).addDays(i % 1500);
        bill.addBindValue(code);
        // PostgreSQL receives a QDate, SQLite the ISO text such as 2020-01-02.
        bill.addBindValue(db.isPostgres() ? QVariant(day) : QVariant(day.toString(Qt::ISODate)));
        bill.addBindValue(kPartner);
        bill.addBindValue(ret ? QStringLiteral("销售退货") : QStringLiteral("销售出库"));
        bill.addBindValue(ret ? 1 : -1);
        exec(bill);
        const double amount = double(10 + (i * 7) % 990);
        line.addBindValue(code);
        line.addBindValue(amount);
        line.addBindValue(amount);
        exec(line);
    }
    tr.commit();
    // Runs after the commit, so the table statistics cover the filled tables before anything is
    // timed.
    ExecSql(db, QStringLiteral("analyze"));
}

// Returns the wall time of f in milliseconds with fractions: 2,500,000 ns comes out as 2.5.
template <typename F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication constructor, which picks the platform plugin, so windows
    // can show without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb t;
    const Database& db = t.db();
    Session::current().db = db;
    Session::current().userName = QStringLiteral("admin");
    Session::current().showMoney = true;
    // Windows opened by actions return at once instead of blocking. This lets the allocate step
    // reach the dialog through WindowHost::lastOpened and drive it directly.
    WindowHost::setNonBlocking(true);
    // Collects the message texts raised during the run; they are printed with the counts at the
    // end.
    ScriptedPrompter prompter;
    fillDatabase(db);

    auto* w = new TfrmAddPay(db, 1, QString());
    w->show();
    // processEvents sits inside the timed lambda, so slot work queued by the partner change counts
    // toward the figure.
    const double choose = timed([&] {
        w->findChild<QComboBox*>(QStringLiteral("ComboCust"))->setEditText(kPartner);
        QApplication::processEvents();
    });
    // These boxes get their text outside any timed section, so filling them does not count in the
    // figures.
    for (const char* box : { "ComboUser", "ComboCashType", "ComboAccount" })
        w->findChild<QComboBox*>(QLatin1String(box))->setEditText(QStringLiteral("x"));
    // Covers opening the allocation dialog, entering 1000000, confirming it and any queued work it
    // leaves.
    const double allocate = timed([&] {
        w->findChild<QAction*>(QStringLiteral("actAutoAdd"))->trigger();
        auto* dialog = qobject_cast<TfrmPayMoney*>(WindowHost::lastOpened());
        dialog->amountBox()->setText(QStringLiteral("1000000"));
        dialog->OkExecute();
        QApplication::processEvents();
    });
    const double save = timed([&] {
        w->findChild<QAction*>(QStringLiteral("actSave"))->trigger();
        QApplication::processEvents();
    });
    // Code and row count are read before the window is deleted; the code is used below to reopen
    // the same receipt.
    const QString code = w->document().header.billcode;
    const int lines = w->grid()->rowCount();
    delete w;
    // Constructing with the saved code, showing, processing events and deleting are all timed
    // together.
    const double reopen = timed([&] {
        auto* again = new TfrmAddPay(db, 1, code);
        again->show();
        QApplication::processEvents();
        delete again;
    });
    // Names the backend from db.isPostgres and joins every collected message with spaces.
    std::printf("%s, %d open items (%d lines shown, messages: %s)\n", db.isPostgres() ? "PostgreSQL" : "SQLite",
        kOpenItems + 1, lines, qPrintable(prompter.texts().join(u' ')));
    std::printf("choose the partner (read items, fill grid): %8.1f ms\n", choose);
    std::printf("allocate in order:                          %8.1f ms\n", allocate);
    std::printf("save the receipt:                           %8.1f ms\n", save);
    std::printf("open the saved receipt:                     %8.1f ms\n", reopen);
    return 0;
}
