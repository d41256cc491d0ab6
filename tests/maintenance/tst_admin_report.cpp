/*
 * Runs the admin executable's report command as a child process against a generated demo company
 * and checks its output against the report data modules the application uses. Every run goes
 * through report(), which passes the test database's program folder with --home, so all runs read
 * the fixture built once in initTestCase. The row test compares each JSON field with the module's
 * query row by row, then looks for a CSV column whose total matches the module's summed field. The
 * other tests cover the business analysis, CSV titles, --out files, --list, and usage errors that
 * must exit with code 2.
 */
#include "TestDb.h"
#include "bills/DemoCompany.h"
#include "money/TdmInvoice.h"
#include "money/TdmRCash.h"
#include "reports/TdmGain.h"
#include "reports/TdmRAccount.h"
#include "reports/TdmRBill.h"
#include "reports/TdmRCustCash.h"
#include "reports/TdmRDepot.h"
#include "reports/TdmRGoods.h"
#include "reports/TdmRJXC.h"
#include "reports/TdmRProduct.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

// qozt-admin report run as a process on a demo company: its rows are the rows the report
// window's data module returns for the same filter, in CSV, JSON and xlsx.
class TestAdminReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Holds the files written through --out. It is created with the test object and removed with
    // it.
    QTemporaryDir m_dir;

    // Outcome of one child run. code stays -1 when the process failed to start, timed out or
    // crashed, so no exit-code check can pass by accident. out keeps the raw bytes so CSV output
    // can be compared byte for byte.
    struct Run {
        int code = -1;
        QByteArray out;
        QString err;
    };

    const Database& db() const { return m_t->db(); }

    // Starts the executable with "report --home <program folder>" followed by args, then waits for
    // it. The test's own QOZT_HOME is removed from the environment, so only --home can choose the
    // data folder.
    Run report(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QOZT_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QOZT_ADMIN_EXE),
            QStringList { QStringLiteral("report"), QStringLiteral("--home"), m_t->programFolder() } + args);
        Run r;
        if (!p.waitForStarted(10000))
            return r;
        // The child gets end-of-input at once, so it cannot block waiting on stdin.
        p.closeWriteChannel();
        // The child gets 120 s to finish. On timeout it is killed and reaped, and r is returned
        // with code -1.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // RFC 4180 fields of a CSV text (CRLF lines, a byte-order mark first).
    static QList<QStringList> parseCsv(const QByteArray& bytes)
    {
        // A leading U+FEFF byte-order mark is dropped, so it does not become part of the first
        // title.
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QList<QStringList> rows;
        QStringList row;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (quoted) {
                // Inside quotes, a doubled quote stands for one literal quote, so "a""b" yields
                // a"b. A lone quote closes the field.
                if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                    field += text.at(++i);
                else if (ch == u'"')
                    quoted = false;
                else
                    field += ch;
            } else if (ch == u'"') {
                quoted = true;
            } else if (ch == u',') {
                row << field;
                field.clear();
            } else if (ch == u'\n') {
                row << field;
                field.clear();
                rows << row;
                row.clear();
            } else if (ch != u'\r') {
                field += ch;
            }
        }
        // A last line without a trailing newline still becomes a row. Text that ends in a newline
        // adds no empty extra row.
        if (!field.isEmpty() || !row.isEmpty())
            rows << (row << field);
        return rows;
    }

    // Null expected values match JSON null or an empty string. Any JSON number is compared as a
    // double within 1e-9, because that check comes before the date check. Dates compare as ISO
    // yyyy-MM-dd. Everything else compares as text.
    static bool sameValue(const QVariant& expected, const QJsonValue& got)
    {
        if (expected.isNull())
            return got.isNull() || got.toString().isEmpty();
        if (got.isDouble())
            return qAbs(expected.toDouble() - got.toDouble()) < 1e-9;
        if (expected.metaType().id() == QMetaType::QDate)
            return expected.toDate().toString(Qt::ISODate) == got.toString();
        return expected.toString() == got.toString();
    }

    // One report check. args are the command-line arguments without --format. open builds the data
    // module's query for the same filter. sumField names the record field that is totalled.
    struct Case {
        const char* tag;
        QStringList args;
        std::function<QSqlQuery()> open;
        QString sumField; // a column summed from the CSV, by its place in the query's record
    };

    QList<Case> cases() const
    {
        // Each case uses one explicit period, from six months ago to ten days ago, on both the
        // command line and the module filter.
        const QDate from = QDate::currentDate().addMonths(-6);
        const QDate to = QDate::currentDate().addDays(-10);
        const QStringList period { QStringLiteral("--from"), from.toString(Qt::ISODate), QStringLiteral("--to"),
            to.toString(Qt::ISODate) };
        BillReportFilter f;
        f.from = from;
        f.to = to;
        // This filter matches the case that passes no --from or --to, so the executable's own
        // default period must reproduce it.
        BillReportFilter lastMonth; // the windows' default period
        lastMonth.from = QDate::currentDate().addDays(-30);
        lastMonth.to = QDate::currentDate();
        GoodsReportFilter g;
        g.from = from;
        g.to = to;
        // Each lambda captures this Database by value ([=]), so the closures do not depend on
        // db()'s reference.
        const Database d = db();
        return {
            { "sales lines", period + QStringList { "RBillSale" },
                [=] { return TdmRBill(d).open(QStringLiteral("销售"), TdmRBill::View::Detail, f); },
                QStringLiteral("t_money") },
            { "sales lines of the default period", { "RBillSale" },
                [=] { return TdmRBill(d).open(QStringLiteral("销售"), TdmRBill::View::Detail, lastMonth); },
                QStringLiteral("t_money") },
            { "purchases by partner", period + QStringList { "RBillStock", "--view", "partner" },
                [=] { return TdmRBill(d).open(QStringLiteral("采购"), TdmRBill::View::ByPartner, f); },
                QStringLiteral("tmon") },
            { "sales by goods", period + QStringList { "RBillSale", "--view", "goods" },
                [=] { return TdmRBill(d).open(QStringLiteral("销售"), TdmRBill::View::ByGoods, f); },
                QStringLiteral("tnum") },
            { "open sales orders", period + QStringList { "ROrderBillSale", "--state", "open" },
                [=] { return TdmRBill(d).openOrders(QStringLiteral("销售订单"), TdmRBill::OrderState::Open, f); },
                QStringLiteral("wnum") },
            { "goods by customer", period + QStringList { "RCustGoodCount" },
                [=] { return TdmRBill(d).openGoodsCount(QStringLiteral("RCustGoodCount"), f); },
                QStringLiteral("amt") },
            { "stock", { "RDepot" }, [=] { return TdmRDepot(d).openStock(DepotFilter {}); },
                QStringLiteral("depotnum") },
            { "purchases and sales by goods", period + QStringList { "RJXC" }, [=] { return TdmRJXC(d).openJXC(g); },
                QStringLiteral("outmon") },
            { "receivables", period + QStringList { "RCustCashCountSK" },
                [=] {
                    // Only the mode and period are set. Every other filter member keeps its
                    // default.
                    CustCashFilter c;
                    c.mode = QStringLiteral("SK");
                    c.from = from;
                    c.to = to;
                    return TdmRCustCash(d).openBalances(c);
                },
                QStringLiteral("wpay") },
            { "account ledger", period + QStringList { "RAccount", "--view", "ledger" },
                [=] {
                    AccountFilter a;
                    a.from = from;
                    a.to = to;
                    return TdmRAccount(d).openLedger(a);
                },
                QStringLiteral("outmon") },
            { "payments", period + QStringList { "RCash", "--type", "付款" },
                [=] {
                    CashFilter c;
                    c.from = from;
                    c.to = to;
                    c.type = QStringLiteral("付款");
                    return TdmRCash(d).openList(c);
                },
                QStringLiteral("tmon") },
            { "invoices issued", period + QStringList { "RInvoice", "--type", "开票" },
                [=] {
                    InvoiceFilter i;
                    i.from = from;
                    i.to = to;
                    i.kind = QStringLiteral("开票");
                    return TdmInvoice(d).openList(i);
                },
                QStringLiteral("money") },
            { "goods movement", period + QStringList { "actRGoods" }, [=] { return TdmRGoods(d).openMovement(g); },
                QStringLiteral("saleamt") },
            { "materials consumed", period + QStringList { "RProduct", "--view", "material-summary" },
                [=] {
                    // The period fills the first two members of the filter. The remaining members
                    // are value-initialized.
                    return TdmRProduct(d).openMaterials({ from, to, {}, {}, {} }, TdmRProduct::View::Summary);
                },
                QStringLiteral("tmon") },
        };
    }

private slots:
    void initTestCase()
    {
        // The fixture is generated once with fixed options and shared by every test, so no test
        // may change it.
        m_t = std::make_unique<TestDb>();
        DemoOptions o;
        o.bills = 300;
        o.goods = 30;
        o.partners = 10;
        o.years = 1;
        o.seed = 3;
        GenerateDemoCompany(db(), o);
        // Unaudited sales on the first day of the windows' default period and the day before it.
        const QString goods = ScalarSql(db(), QStringLiteral("select min(goodscode) from tGoods"), {}).toString();
        // Days 30 and 31 put one bill on the first day of the default period and one on the day
        // before it. An off-by-one boundary would change the row count or the total of the
        // default-period case. Each bill is unaudited (check 0) with sign -1. The 30-day bill has
        // 30 units at price 2, so its money is 60.
        for (int days : { 30, 31 }) {
            const QString code = QStringLiteral("EDGE%1").arg(days);
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, 'P', 'A', '销售出库', -1, 0)"),
                { code, QDate::currentDate().addDays(-days) });
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                               "values (?, ?, 2, ?, 1, ?)"),
                { code, goods, days, days * 2 });
        }
    }
    // The test database is released before the process exits.
    void cleanupTestCase() { m_t.reset(); }

    // For each case, the JSON run is checked field by field against the module query, then the CSV
    // run is checked by row count and by a column total.
    void rowsAndSumsEqualTheDataModule()
    {
        for (const Case& c : cases()) {
            const Run json = report(c.args + QStringList { QStringLiteral("--format"), QStringLiteral("json") });
            QVERIFY2(json.code == 0, qPrintable(QString::fromLatin1(c.tag) + json.err));
            // Unparsable output yields an empty array, which fails the bounds check below on the
            // first query row.
            const QJsonArray rows = QJsonDocument::fromJson(json.out).array();
            QSqlQuery q = c.open();
            int n = 0;
            double sum = 0;
            while (q.next()) {
                // Guards rows.at(n) when the query has more rows than the JSON.
                QVERIFY2(n < rows.size(), c.tag);
                const QJsonObject o = rows.at(n).toObject();
                QVERIFY2(!o.isEmpty(), c.tag);
                // Only the fields present in the JSON object are checked, each looked up by name
                // in the query's current record.
                for (auto it = o.begin(); it != o.end(); ++it)
                    QVERIFY2(sameValue(q.value(it.key()), it.value()),
                        qPrintable(QStringLiteral("%1 row %2 %3").arg(QLatin1String(c.tag)).arg(n).arg(it.key())));
                // Amounts and quantities are JSON numbers on either database.
                QVERIFY2(o.value(c.sumField).isDouble(), qPrintable(QLatin1String(c.tag) + u' ' + c.sumField));
                // The total comes from the module's values. The CSV is later matched against this
                // total.
                sum += q.value(c.sumField).toDouble();
                ++n;
            }
            // The fixture has rows for every case, and something to sum in them.
            QVERIFY2(n > 0 && qAbs(sum) > 0.005, c.tag);
            // After the loop, this catches JSON rows beyond the end of the query.
            QCOMPARE(rows.size(), n);

            // The CSV has the same rows under the layout's titles; its column sums to the same.
            const Run csv = report(c.args);
            QCOMPARE(csv.code, 0);
            const QList<QStringList> lines = parseCsv(csv.out);
            // One title line plus one line per query row.
            QCOMPARE(lines.size(), n + 1);
            // Only the number of titles is compared with the JSON field count. Titles differ from
            // field names.
            const QStringList keys = rows.at(0).toObject().keys();
            QCOMPARE(lines.at(0).size(), keys.size());
            // The summed column is found by its value in the first row's order of fields.
            int column = -1;
            // The first column with a non-empty title whose cells total within 1e-6 of sum is
            // taken. A missing or non-numeric cell counts as 0. For example, if sum is 120.5, the
            // column whose cells add up to 120.5 matches.
            for (int i = 0; i < lines.at(0).size() && column < 0; ++i) {
                double s = 0;
                for (int r = 1; r < lines.size(); ++r)
                    s += lines.at(r).value(i).toDouble();
                if (qAbs(s - sum) < 1e-6 && !lines.at(0).at(i).isEmpty())
                    column = i;
            }
            QVERIFY2(
                column >= 0, qPrintable(QStringLiteral("%1: no column sums to %2").arg(QLatin1String(c.tag)).arg(sum)));
        }
    }

    // The business analysis is values, not a query: its sales per month and its figures.
    void gainEqualsTheDataModule()
    {
        // The period runs from six months ago to today. The third filter member is left empty.
        const GainFilter f { QDate::currentDate().addMonths(-6), QDate::currentDate(), QString() };
        const QStringList period { QStringLiteral("--from"), f.from.toString(Qt::ISODate), QStringLiteral("--to"),
            f.to.toString(Qt::ISODate), QStringLiteral("--format"), QStringLiteral("json") };
        Run r = report(
            QStringList { QStringLiteral("RGain"), QStringLiteral("--view"), QStringLiteral("month") } + period);
        QCOMPARE(r.code, 0);
        const QJsonArray months = QJsonDocument::fromJson(r.out).array();
        // The JSON array must list the months in the same order as salesByMonth returns them.
        const QList<SalesPoint> expected = TdmGain(db()).salesByMonth(f);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(months.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QJsonObject o = months.at(i).toObject();
            QCOMPARE(o.value(QStringLiteral("month")).toString(), expected.at(i).label);
            // The JSON key "amount" carries the point's quantity, and "money" carries its amount.
            QCOMPARE(o.value(QStringLiteral("amount")).toDouble(), expected.at(i).quantity);
            QCOMPARE(o.value(QStringLiteral("money")).toDouble(), expected.at(i).amount.toDouble());
        }

        // Without --view, the output is name/value pairs. They are compared as text against the
        // module's own formatted figures.
        r = report(QStringList { QStringLiteral("RGain") } + period);
        QCOMPARE(r.code, 0);
        const QJsonArray figures = QJsonDocument::fromJson(r.out).array();
        const auto texts = TdmGain::overviewTexts(TdmGain(db()).overview(f));
        QCOMPARE(figures.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(figures.at(i)[QStringLiteral("name")].toString(), texts.at(i).first);
            QCOMPARE(figures.at(i)[QStringLiteral("value")].toString(), texts.at(i).second);
        }
    }

    void csvTitlesComeFromTheLayout()
    {
        // No period is given, so the default period is used. The titles in the first CSV row must
        // be layout captions, not field names.
        const Run r = report({ QStringLiteral("RBillSale") });
        QCOMPARE(r.code, 0);
        const QStringList titles = parseCsv(r.out).value(0);
        QVERIFY2(titles.contains(QStringLiteral("单据号码")) && titles.contains(QStringLiteral("金额")),
            qPrintable(titles.join(u',')));
    }

    // With --out, nothing may go to stdout, and the file's bytes must equal what a stdout run
    // prints for the same report.
    void outWritesTheFile()
    {
        const QString csv = m_dir.filePath(QStringLiteral("sales.csv"));
        const QString xlsx = m_dir.filePath(QStringLiteral("stock.xlsx"));
        Run r = report({ QStringLiteral("RBillSale"), QStringLiteral("--out"), csv });
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.isEmpty());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), report({ QStringLiteral("RBillSale") }).out);

        r = report({ QStringLiteral("RDepot"), QStringLiteral("--format"), QStringLiteral("xlsx"),
            QStringLiteral("--out"), xlsx });
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile x(xlsx);
        QVERIFY(x.open(QIODevice::ReadOnly));
        // An xlsx file is a zip archive, so it starts with the bytes "PK".
        QCOMPARE(x.read(2), QByteArray("PK"));

        // Into a folder that does not exist: a failure, not a usage error.
        r = report(
            { QStringLiteral("RDepot"), QStringLiteral("--out"), m_dir.filePath(QStringLiteral("no/such/x.csv")) });
        // Exit code 1 marks a runtime failure, unlike the code 2 that usage errors must return.
        QCOMPARE(r.code, 1);
    }

    void listNamesEveryReport()
    {
        const Run r = report({ QStringLiteral("--list") });
        QCOMPARE(r.code, 0);
        // Only these names are checked. Each must appear somewhere in the listing.
        for (const char* name : { "RBillStock", "ROrderBillSale", "RUserSale", "RDepot", "RWarn" })
            QVERIFY2(r.out.contains(name), name);
    }

    // Each row pairs bad arguments with a substring the error output must contain.
    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing name") << QStringList {} << "缺少报表名";
        QTest::newRow("unknown report") << QStringList { "RFrob" } << "未知的报表：RFrob";
        // February 30 does not exist, so the date must be rejected, not rolled over.
        QTest::newRow("bad date") << QStringList { "RBillSale", "--from", "2024-02-30" } << "--from 不是日期";
        QTest::newRow("reversed period") << QStringList { "RBillSale", "--from", "2024-03-01", "--to", "2024-02-01" }
                                         << "起始日期晚于截止日期";
        QTest::newRow("bad view") << QStringList { "RBillSale", "--view", "depot" } << "--view";
        // ledger is valid for RAccount, but partner is a view that RAccount does not have.
        QTest::newRow("view of another report") << QStringList { "RAccount", "--view", "partner" } << "--view";
        QTest::newRow("product outside the material views")
            << QStringList { "RProduct", "--product", "HP00001" } << "--product";
        QTest::newRow("bad cash type") << QStringList { "RCash", "--type", "转账" } << "--type";
        QTest::newRow("bad state") << QStringList { "ROrderBillSale", "--state", "half" } << "--state";
        QTest::newRow("filter the window has not")
            << QStringList { "RDepot", "--from", "2024-01-01" } << "没有条件 --from";
        QTest::newRow("bad format") << QStringList { "RDepot", "--format", "pdf" } << "--format";
        // xlsx output is binary, so it is only accepted together with --out.
        QTest::newRow("xlsx to stdout") << QStringList { "RDepot", "--format", "xlsx" } << "--out";
    }
    // Every usage error must exit with 2, write its message to stderr and print nothing to stdout.
    void commandLineErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = report(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

// A QCoreApplication is enough, since no widgets are used.
QTEST_GUILESS_MAIN(TestAdminReport)
#include "tst_admin_report.moc"
