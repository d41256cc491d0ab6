/*
 * Tests how bills post to stock through TdmInOut: audit, un-audit, refusals, rollback, deletion
 * and two connections posting at once. writeBill turns a compact text spec into unaudited tBill,
 * tBillDetail and tProductDetail rows, so posting runs without the bill editor. The tests audit or
 * un-audit those bills, then read tDepot, the tInOut journal and the line costs back and compare
 * them with expected values. Most tests also check that replaying the journal rebuilds tDepot
 * exactly. init empties the bill, stock, journal and payment tables before every test function and
 * data row, while the goods made in initTestCase stay.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

// Audit, un-audit and deletion of bills, and the stock they post. Bills are written straight into
// the tables here, so that posting is tested on its own.

namespace {

// Used only to compare with depotTable, so equality requires Replay's keys to be (depot, goods)
// pairs and its values to match tDepot's quantity and cost.
QMap<QPair<QString, QString>, StockValue> replay(const QList<JournalRow>& journal)
{
    return TdmInOut::Replay(journal);
}

// Shorthand for an expected stock value. The price is parsed by Money from text, so expected costs
// are written as decimal strings such as "100" rather than as doubles.
StockValue stock(double qty, const char* price)
{
    return { qty, Money(price) };
}

} // namespace

// Qt Test fixture: each private slot runs as a test function, `_data` slots feed rows to the slot
// of the same name, and init runs before every row.
class TestPosting : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Only newBill increments this, and nothing resets it, so bill codes keep growing across tests
    // even though init deletes the bills.
    int m_billNo = 0;

    const Database& db() const { return m_testDb->db(); }

    // Returns the first column of the first row as an int, or 0 when there is no row. It serves
    // both `count(*)` and reading one bill's "check" flag, where a missing bill reads as 0.
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return ScalarSql(db(), sql, params, 0).toInt();
    }

    // The goods name is a fixed prefix followed by the code.
    static void addGoods(const Database& d, const QString& code)
    {
        ExecSql(d, QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
            { code, QStringLiteral("货品") + code });
    }

    // A saved, unaudited bill written row by row. `spec`: "<kind> <depot>[><receiving depot>]
    // <goods>*<qty>[@<price>] ... [| <material>*<qty>[@<cost>][/<depot>] ...]".
    static QString writeBill(const Database& d, const QString& code, const QString& spec)
    {
        // Text before '|' is the bill head and its goods lines; text after it, if present, lists
        // production materials. parts.value(1) is empty when there is no '|'.
        const QStringList parts = spec.split(u'|');
        // Head tokens: [0] kind name, [1] depot or "from>to", [2..] one goods line each.
        const QStringList head = parts[0].split(u' ', Qt::SkipEmptyParts);
        // The kind is looked up by name; its name and sign are stored on the bill, and an unknown
        // name throws before anything is written.
        const std::optional<BillKind> kind = TdmBillType(d).KindByName(head[0]);
        if (!kind)
            throw DbError(QStringLiteral("no kind ") + head[0]);
        // For "D1>D2" the bill's depot is D1 and D2 goes into custname, which is how a transfer
        // gets its receiving depot. Without '>', custname is a fixed supplier name.
        const QStringList depots = head[1].split(u'>');
        // "check" is written as 0, so every bill starts unaudited and Audit must set it.
        ExecSql(d,
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", billtype, "
                           "\"sign\", \"check\") values (?, ?, ?, ?, 'tester', 'tester', ?, ?, 0)"),
            { code, QDate(2024, 3, 5), depots.value(1, QStringLiteral("供应商")), depots[0], kind->name, kind->sign });
        // Each token reads "goods*qty@price". "G1*10@3" gives goods G1, quantity 10 and price 3; a
        // missing "@price" gives 0.
        for (qsizetype i = 2; i < head.size(); ++i) {
            const QStringList g = head[i].split(u'*');
            const QStringList qp = g[1].split(u'@');
            // Read like a stored value: a database may hold prices no editor lets through today.
            const Money price(QVariant(qp.value(1, QStringLiteral("0"))));
            // Quantities may be fractional or negative, as in "G1*-14.9999@…" used by
            // failedAuditChangesNothing.
            const double qty = qp[0].toDouble();
            // The amount plays no part in posting.
            ExecSql(d,
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "inprice, depotnum) values (?, ?, ?, ?, 1, 0, 0, 0)"),
                { code, g[0], price.toVariant(), qty });
        }
        for (const QString& m : parts.value(1).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList g = m.split(u'*');
            const QStringList rest = g[1].split(u'/');
            const QStringList qp = rest[0].split(u'@');
            const Money cost(qp.value(1, QStringLiteral("0")));
            // productcode is the goods of the first head line, the text before '*' in head[2] ("P"
            // in "P*2@10"). The cost is written as both price and inprice, with basenumber fixed
            // at 1.
            ExecSql(d,
                QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, price, \"number\", "
                               "inprice, depotname, basenumber, depotnum) values (?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                { code, head.value(2).section(u'*', 0, 0), g[0], cost.toVariant(), qp[0].toDouble(), cost.toVariant(),
                    rest.value(1, QStringLiteral("")) });
        }
        return code;
    }

    QString newBill(const QString& spec)
    {
        // Codes are "T" plus a six-digit zero-padded counter, so the third bill made is T000003.
        return writeBill(db(), QStringLiteral("T%1").arg(++m_billNo, 6, 10, QLatin1Char('0')), spec);
    }

    // Returns nullopt when tDepot has no row for the pair, which lets tests assert that a posting
    // created no row at all, as distinct from a row at 0.
    std::optional<StockValue> depotRow(const QString& depot, const QString& goods) const
    {
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select qty, price from tDepot where depotname = ? and goodscode = ?"), { depot, goods });
        if (!q.next())
            return std::nullopt;
        return StockValue { q.value(0).toDouble(), Money(q.value(1)) };
    }

    // The whole of tDepot keyed by (depot, goods). It is snapshotted before refusals and compared
    // with the journal replay.
    QMap<QPair<QString, QString>, StockValue> depotTable() const
    {
        QMap<QPair<QString, QString>, StockValue> out;
        QSqlQuery q = OpenSql(db(), QStringLiteral("select depotname, goodscode, qty, price from tDepot"));
        while (q.next())
            out.insert({ q.value(0).toString(), q.value(1).toString() }, { q.value(2).toDouble(), Money(q.value(3)) });
        return out;
    }

    // On refusal QVERIFY2 records the failure with TdmInOut's message. Being inside a helper, it
    // returns only from audit, so the caller's later checks still run.
    void audit(const QString& code)
    {
        const TdmInOut::Result r = TdmInOut(db()).Audit(code);
        QVERIFY2(r.done, qPrintable(r.message));
    }

private slots:
    // Goods are created once per run; init never clears tGoods, so every test can refer to G1, G2,
    // P, M1 and M2.
    void initTestCase()
    {
        m_testDb = std::make_unique<TestDb>();
        for (const char* g : { "G1", "G2", "P", "M1", "M2" })
            addGoods(db(), QString::fromLatin1(g));
    }
    void cleanupTestCase() { m_testDb.reset(); }
    // Runs before every test function and every data row, so each row starts with no bills, stock,
    // journal or payments.
    void init()
    {
        for (const char* t : { "tBill", "tBillDetail", "tProductDetail", "tDepot", "tInOut", "tPay", "tPayDetail" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }

    // ---- the moving-average rule on its own ----

    void rule_data()
    {
        // Current stock row (hasRow, Q, P), one movement (q of cost c, flag +1 receipt or -1
        // issue), and the expected resulting qty and price.
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<double>("Q");
        QTest::addColumn<QString>("P");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("flag");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("price");
        QTest::newRow("first receipt makes the row") << false << 0.0 << "0" << 10.0 << "3" << 1 << 10.0 << "3";
        QTest::newRow("first issue: negative at 0") << false << 0.0 << "0" << 4.0 << "9" << -1 << -4.0 << "0";
        // 10 at 3 plus 10 at 5 is 80 over 20 units, an average cost of 4.
        QTest::newRow("receipt averages") << true << 10.0 << "3" << 10.0 << "5" << 1 << 20.0 << "4";
        QTest::newRow("issue keeps the cost") << true << 20.0 << "4" << 5.0 << "4" << -1 << 15.0 << "4";
        QTest::newRow("issuing the stock clears the cost") << true << 10.0 << "3" << 10.0 << "3" << -1 << 0.0 << "0";
        QTest::newRow("receipt back to 0 clears the cost") << true << -5.0 << "0" << 5.0 << "7" << 1 << 0.0 << "0";
        // 16 at 3.75 is worth 60; taking back 6 at 5 (worth 30) leaves 30 over 10, a cost of 3.
        QTest::newRow("reversing a receipt restores the cost")
            << true << 16.0 << "3.75" << 6.0 << "5" << -1 << 10.0 << "3";
        // (1.0001 + 1.0000) / 2 = 1.00005, and the tie rounds to the even last digit, giving
        // 1.0000.
        QTest::newRow("cost rounds half to even") << true << 1.0 << "1.0001" << 1.0 << "1.0000" << 1 << 2.0 << "1.0000";
        // (1.0003 + 1.0000) / 2 = 1.00015, and the odd digit 1 rounds up to 2, giving 1.0002.
        QTest::newRow("odd tie rounds up") << true << 1.0 << "1.0003" << 1.0 << "1.0000" << 1 << 2.0 << "1.0002";
        // (2 × 1 + 1 × 2) / 3 = 4/3, stored as 1.3333.
        QTest::newRow("thirds round to 4 places") << true << 2.0 << "1" << 1.0 << "2" << 1 << 3.0 << "1.3333";
        // 0.1 + 0.2 of stock issued as 0.3 is nothing left, not a division by binary noise.
        QTest::newRow("fractional stock issued exactly")
            << true << 0.30000000000000004 << "2" << 0.3 << "2" << -1 << 0.0 << "0";
        // Through stock that is not there the average would divide by a small or negative
        // quantity: a receipt takes its own cost, an issue keeps the cost.
        QTest::newRow("receipt into negative stock") << true << -10.0 << "0" << 10.25 << "100" << 1 << 0.25 << "100";
        // -10 + 4 leaves -6, which is still negative, so the row takes the receipt's cost of 100
        // instead of averaging.
        QTest::newRow("receipt that stays negative") << true << -10.0 << "50" << 4.0 << "100" << 1 << -6.0 << "100";
        QTest::newRow("issue that goes negative") << true << 0.25 << "100" << 10.0 << "100" << -1 << -9.75 << "100";
        QTest::newRow("issue from negative stock") << true << -2.0 << "7" << 3.0 << "9" << -1 << -5.0 << "7";
        QTest::newRow("reversing a receipt into negative keeps the cost")
            << true << 0.25 << "100" << 10.25 << "100" << -1 << -10.0 << "100";
        QTest::newRow("receipt into a row at exactly 0") << true << 0.0 << "0" << 4.0 << "6" << 1 << 4.0 << "6";
        QTest::newRow("issue from a row at exactly 0") << true << 0.0 << "5" << 4.0 << "6" << -1 << -4.0 << "5";
        // A receipt of -5 into 3 leaves -2, and the row ends with the receipt's cost of 4.
        QTest::newRow("negative receipt below 0") << true << 3.0 << "2" << -5.0 << "4" << 1 << -2.0 << "4";
    }
    // Exercises ApplyRule alone, with no database. Quantities are compared as exact doubles;
    // prices are compared as strings at 4 decimals.
    void rule()
    {
        QFETCH(bool, hasRow);
        QFETCH(double, Q);
        QFETCH(QString, P);
        QFETCH(double, q);
        QFETCH(QString, c);
        QFETCH(int, flag);
        QFETCH(double, qty);
        QFETCH(QString, price);
        // Without a row, Q and P are ignored and ApplyRule sees nullopt, as when the depot has
        // never held the goods.
        const std::optional<StockValue> cur
            = hasRow ? std::optional<StockValue>(StockValue { Q, Money(P) }) : std::nullopt;
        const StockValue r = TdmInOut::ApplyRule(cur, q, Money(c), flag);
        QCOMPARE(r.qty, qty);
        QCOMPARE(r.price.toString(4), Money(price).toString(4));
    }

    // ---- audit and un-audit of every kind ----

    void posting_data()
    {
        QTest::addColumn<QStringList>("steps"); // bills audited in turn; "unaudit <n>" un-audits step n
        QTest::addColumn<QStringList>("expected"); // "<depot> <goods> <qty> <price>", or "- " for no row
        QTest::addColumn<int>("journal"); // rows in tInOut afterwards
        QTest::addColumn<QStringList>("costs"); // "<step> <goods> <inprice>": a line's cost after audit

        QTest::newRow("first receipt") << QStringList { "采购入库 D1 G1*10@3" } << QStringList { "D1 G1 10 3" } << 1
                                       << QStringList { "1 G1 3" };
        QTest::newRow("issue without stock row")
            << QStringList { "销售出库 D1 G1*4@9" } << QStringList { "D1 G1 -4 0" } << 1 << QStringList { "1 G1 0" };
        // Stock averages to 4 at 15 units; the issue line's inprice records that cost of 4. One
        // journal row is written per posted line.
        QTest::newRow("two receipts average, an issue keeps the cost")
            << QStringList { "采购入库 D1 G1*10@3", "采购入库 D1 G1*10@5", "其他出库 D1 G1*5" }
            << QStringList { "D1 G1 15 4" } << 3 << QStringList { "2 G1 5", "3 G1 4" };
        QTest::newRow("issuing exactly the stock") << QStringList { "采购入库 D1 G1*10@3", "销售出库 D1 G1*10@8" }
                                                   << QStringList { "D1 G1 0 0" } << 2 << QStringList { "2 G1 3" };
        QTest::newRow("receipt back to 0") << QStringList { "部门领料 D1 G1*5", "其他入库 D1 G1*5@7" }
                                           << QStringList { "D1 G1 0 0" } << 2 << QStringList {};
        QTest::newRow("audit then un-audit restores")
            << QStringList { "采购入库 D1 G1*10@3", "采购入库 D1 G1*6@5", "unaudit 2" } << QStringList { "D1 G1 10 3" }
            << 3 << QStringList {};
        QTest::newRow("un-audit of an issue restores")
            << QStringList { "采购入库 D1 G1*10@3", "销售出库 D1 G1*4@9", "unaudit 2" } << QStringList { "D1 G1 10 3" }
            << 3 << QStringList {};
        // An order kind writes no journal and creates no tDepot row, yet its lines get the current
        // depot cost: 3 for G1, and 0 for G2, which has no row.
        QTest::newRow("order writes no journal but sets costs")
            << QStringList { "采购入库 D1 G1*10@3", "销售订单 D1 G1*4@9 G2*1@2" }
            << QStringList { "D1 G1 10 3", "- D1 G2" } << 1 << QStringList { "2 G1 3", "2 G2 0" };
        QTest::newRow("order un-audit posts nothing") << QStringList { "采购订单 D1 G1*4@9", "unaudit 1" }
                                                      << QStringList { "- D1 G1" } << 0 << QStringList { "1 G1 0" };
        // D1 keeps 3 at 2. D2 gets 5 at 4 plus 5 at 2, which is 30 over 10, a cost of 3. Two
        // receipts plus two transfer rows make 4 journal rows.
        QTest::newRow("transfer") << QStringList { "采购入库 D1 G1*8@2", "采购入库 D2 G1*5@4", "仓库调拨 D1>D2 G1*5" }
                                  << QStringList { "D1 G1 3 2", "D2 G1 10 3" } << 4 << QStringList { "3 G1 2" };
        // The un-audit adds two more journal rows, 6 in all, instead of deleting the earlier ones,
        // and both depots return to their values before the transfer.
        QTest::newRow("transfer un-audit")
            << QStringList { "采购入库 D1 G1*8@2", "采购入库 D2 G1*5@4", "仓库调拨 D1>D2 G1*5", "unaudit 3" }
            << QStringList { "D1 G1 8 2", "D2 G1 5 4" } << 6 << QStringList {};
        QTest::newRow("transfer into an empty depot")
            << QStringList { "采购入库 D1 G1*8@2", "仓库调拨 D1>D3 G1*2" } << QStringList { "D1 G1 6 2", "D3 G1 2 2" }
            << 3 << QStringList {};
        // Product at its line price into the bill's depot; materials out of their own depot at
        // their recorded cost (a material without a depot comes from the bill's depot).
        QTest::newRow("production") << QStringList { "采购入库 D2 M1*10@1.5",
            "生产加工 D1 P*2@10 | M1*4@1.5/D2 M2*2@3" }
                                    << QStringList { "D1 P 2 10", "D2 M1 6 1.5", "D1 M2 -2 0" } << 4
                                    << QStringList { "2 P 10" };
        // Journal rows: 1 receipt, 2 for the audit (product and M1) and 2 reversing them, making
        // 5. The product row stays at quantity 0 and cost 0.
        QTest::newRow("production un-audit")
            << QStringList { "采购入库 D2 M1*10@1.5", "生产加工 D1 P*2@10 | M1*4@1.5/D2", "unaudit 2" }
            << QStringList { "D1 P 0 0", "D2 M1 10 1.5" } << 5 << QStringList {};
        // Lines post one by one: issuing 20 of 20 clears the cost, and the next issue of 1 from 0
        // leaves -1 at cost 0.
        QTest::newRow("two lines of one goods post in line order")
            << QStringList { "采购入库 D1 G1*10@3 G1*10@5", "销售出库 D1 G1*20@1 G1*1@1" }
            << QStringList { "D1 G1 -1 0" } << 4 << QStringList {};
    }
    // Audits each step in turn and checks the mark. It then checks tDepot rows, the journal size
    // and line costs, then the replay and bill-derived quantities.
    void posting()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, journal);
        QFETCH(QStringList, costs);

        QStringList codes;
        for (const QString& s : steps) {
            if (s.startsWith(QStringLiteral("unaudit "))) {
                // Step numbers are 1-based positions in `steps`.
                const QString code = codes.at(s.section(u' ', 1).toInt() - 1);
                const TdmInOut::Result r = TdmInOut(db()).UnAudit(code);
                QVERIFY2(r.done, qPrintable(r.message));
                QCOMPARE(count(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }), 0);
                // An empty placeholder keeps `codes` aligned with step positions, so later
                // "unaudit n" and cost references still index the right bill.
                codes << QString();
                continue;
            }
            const QString code = newBill(s);
            audit(code);
            QCOMPARE(count(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }), 1);
            codes << code;
        }
        for (const QString& e : expected) {
            const QStringList f = e.split(u' ');
            // "- <depot> <goods>" asserts that no tDepot row exists.
            if (f[0] == u"-") {
                QVERIFY2(!depotRow(f[1], f[2]), qPrintable(e));
                continue;
            }
            const std::optional<StockValue> row = depotRow(f[0], f[1]);
            QVERIFY2(row, qPrintable(e));
            QCOMPARE(row->qty, f[2].toDouble());
            QCOMPARE(row->price.toString(4), Money(f[3]).toString(4));
        }
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), journal);
        for (const QString& c : costs) {
            const QStringList f = c.split(u' ');
            // The first field is the step number whose bill the cost line belongs to.
            const QString code = codes.at(f[0].toInt() - 1);
            QSqlQuery q = OpenSql(db(),
                QStringLiteral("select inprice from tBillDetail where billcode = ? and goodscode = ?"), { code, f[1] });
            QVERIFY2(q.next(), qPrintable(c));
            QCOMPARE(Money(q.value(0)).toString(4), Money(f[2]).toString(4));
        }
        // The journal alone rebuilds the stock table, and bill-derived stock agrees on quantities.
        QCOMPARE(replay(TdmInOut(db()).Journal()), depotTable());
        const TdmBill bills(db());
        const auto table = depotTable();
        // BillStock takes goods first and depot second, the reverse of the map key. Only
        // quantities are compared, since the bill side is not checked for costs.
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            QCOMPARE(bills.BillStock(it.key().second, it.key().first).qty, it.value().qty);
    }

    // Buying and selling always at 100 through negative stock: a sale of 10 from an empty depot,
    // a receipt of 10.25, then sales and receipts of 10 in turn. The cost stays at 100 (it ran
    // away to 4100, -155900, ... with a plain average), and un-auditing everything again leaves
    // nothing.
    void negativeStockKeepsTheCost()
    {
        // Issue 10 from nothing gives -10 at 0. The receipt of 10.25 then leaves 0.25 and, having
        // come through negative stock, takes its own cost of 100.
        QStringList codes { newBill(QStringLiteral("销售出库 D1 G1*10@100")) };
        audit(codes.last());
        QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(-10, "0")));
        codes << newBill(QStringLiteral("采购入库 D1 G1*10.25@100"));
        audit(codes.last());
        QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(0.25, "100")));
        // Each round issues 10 (0.25 → -9.75, cost kept) and receives 10 (-9.75 → 0.25, receipt's
        // cost), so the same two states repeat eight times.
        for (int round = 0; round < 8; ++round) {
            codes << newBill(QStringLiteral("销售出库 D1 G1*10@100"));
            audit(codes.last());
            QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(-9.75, "100")));
            codes << newBill(QStringLiteral("采购入库 D1 G1*10@100"));
            audit(codes.last());
            QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(0.25, "100")));
        }
        QCOMPARE(replay(TdmInOut(db()).Journal()), depotTable());
        // Un-audits newest first, the reverse of the audit order.
        while (!codes.isEmpty())
            QVERIFY(TdmInOut(db()).UnAudit(codes.takeLast()).done);
        // The row is left at quantity 0 and cost 0 rather than removed.
        QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(0, "0")));
        QCOMPARE(replay(TdmInOut(db()).Journal()), depotTable());
    }

    void journalRowsOfAnAudit()
    {
        // The receipt gives D1 a cost of 3, which the transfer carries along.
        audit(newBill(QStringLiteral("采购入库 D1 G1*10@3")));
        const QString code = newBill(QStringLiteral("仓库调拨 D1>D2 G1*4@1"));
        audit(code);
        const QList<JournalRow> rows = TdmInOut(db()).Journal(code);
        QCOMPARE(rows.size(), 2);
        // Out of D1 first with flag -1, then into D2 with flag +1. Both rows carry the line price
        // 1 and the stock cost 3.
        QCOMPARE(rows[0], (JournalRow { rows[0].id, code, "G1", 4, Money("1"), Money("3"), "D1", -1 }));
        QCOMPARE(rows[1], (JournalRow { rows[1].id, code, "G1", 4, Money("1"), Money("3"), "D2", 1 }));
        QVERIFY(rows[0].id < rows[1].id);
        QVERIFY(TdmInOut(db()).UnAudit(code).done);
        const QList<JournalRow> back = TdmInOut(db()).Journal(code);
        // Un-auditing appends two rows with the flags swapped, back into D1 and out of D2, so the
        // journal for one bill grows from 2 to 4.
        QCOMPARE(back.size(), 4);
        QCOMPARE(back[2].flag, 1);
        QCOMPARE(back[2].depotname, QStringLiteral("D1"));
        QCOMPARE(back[3].flag, -1);
        QCOMPARE(back[3].depotname, QStringLiteral("D2"));
    }

    // Applying one row by itself: the stock row is made the first time and changed after.
    void applyJournalRow()
    {
        const TdmInOut posting(db());
        {
            Transaction tr(db());
            // Issue 4 with no row makes the row at -4 with cost 0. ApplyJournalRow returns the new
            // stock value and also writes the journal row.
            QCOMPARE(posting.ApplyJournalRow({ 0, "X1", "G1", 4, Money("9"), Money("6"), "D1", -1 }), stock(-4, "0"));
            QCOMPARE(posting.ApplyJournalRow({ 0, "X2", "G1", 6, Money("2"), Money("2"), "D1", 1 }), stock(2, "2"));
            tr.commit();
        }
        // A receipt into negative stock (-4) takes its own cost instead of averaging to 12 / 2.
        QCOMPARE(depotRow("D1", "G1"), std::optional<StockValue>(stock(2, "2")));
        const QList<JournalRow> rows = posting.Journal();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].billcode, QStringLiteral("X1"));
        // The journal keeps the row's own inprice of 2 as passed in.
        QCOMPARE(rows[1].inprice, Money("2"));
        {
            Transaction tr(db());
            // The transaction falls out of scope without commit.
            posting.ApplyJournalRow({ 0, "X3", "G2", 1, Money("1"), Money("1"), "D1", 1 });
        } // not committed: neither the journal row nor the stock row stays
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), 2);
        QVERIFY(!depotRow("D1", "G2"));
    }

    // ---- refusals: nothing changes ----

    void refusals_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("message");
        QTest::newRow("payment refers to the bill") << "unaudit"
                                                    << "audit,pay 50"
                                                    << "该单据有收付款记录,不能反审！";
        QTest::newRow("even a payment line of 0") << "unaudit"
                                                  << "audit,pay 0"
                                                  << "该单据有收付款记录,不能反审！";
        QTest::newRow("un-audit of an unaudited bill") << "unaudit"
                                                       << ""
                                                       << "此单据尚未审核，不能反审！";
        QTest::newRow("audit twice") << "audit"
                                     << "audit"
                                     << "此单据已经审核，不能重复审核！";
        QTest::newRow("missing bill") << "audit"
                                      << "drop"
                                      << "单据不存在！";
    }
    // A prior audited receipt gives D1 stock, so the before/after comparisons cover real rows. The
    // bill under test is then prepared by the comma-separated steps.
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, prepare);
        QFETCH(QString, message);
        audit(newBill(QStringLiteral("采购入库 D1 G1*10@3")));
        const QString code = newBill(QStringLiteral("采购入库 D1 G1*5@5"));
        for (const QString& p : prepare.split(u',', Qt::SkipEmptyParts)) {
            if (p == u"audit")
                audit(code);
            if (p == u"drop")
                ExecSql(db(), QStringLiteral("delete from tBill where billcode = ?"), { code });
            if (p.startsWith(QStringLiteral("pay "))) {
                // A payment header and a detail line whose relationbill names the bill under test.
                // Its existence alone makes UnAudit refuse, whatever the amount.
                ExecSql(db(),
                    QStringLiteral("insert into tPay (billcode, custname, \"sign\") values ('FK1', '供应商', -1)"));
                ExecSql(db(),
                    QStringLiteral("insert into tPayDetail (billcode, relationbill, paymoney, freemoney) "
                                   "values ('FK1', ?, ?, 0)"),
                    { code, p.section(u' ', 1).toDouble() });
            }
        }
        // Snapshots taken after preparation; a refusal must leave all three unchanged.
        const auto depotBefore = depotTable();
        const int journalBefore = count(QStringLiteral("select count(*) from tInOut"));
        // For "drop" there is no tBill row, so the mark reads 0 before and after.
        const int checkBefore = count(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code });
        // A refusal comes back as a Result with done false and the exact message, not as an
        // exception.
        const TdmInOut::Result r = action == u"audit" ? TdmInOut(db()).Audit(code) : TdmInOut(db()).UnAudit(code);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        QCOMPARE(depotTable(), depotBefore);
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), journalBefore);
        QCOMPARE(count(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }), checkBefore);
    }

    // A failing posting leaves no trace: mark, costs, journal and stock all roll back.
    void failedAuditChangesNothing()
    {
        audit(newBill(QStringLiteral("采购入库 D1 G1*10@3")));
        // The second line leaves a sliver of stock whose average cost is beyond any amount.
        const QString code = newBill(QStringLiteral("采购入库 D1 G1*5@5 G1*-14.9999@900000000000000"));
        const auto before = depotTable();
        // Unlike a refusal, this failure throws DbError out of Audit. The checks after it show
        // that the first line's posting was undone too.
        QVERIFY_THROWS_EXCEPTION(DbError, TdmInOut(db()).Audit(code));
        QCOMPARE(depotTable(), before);
        // Only the earlier receipt's journal row remains.
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), 1);
        QCOMPARE(count(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }), 0);
        // No line of the failed bill kept a cost written during the attempt.
        QCOMPARE(
            count(QStringLiteral("select count(*) from tBillDetail where billcode = ? and inprice <> 0"), { code }), 0);
    }

    // ---- deletion ----

    void deletion()
    {
        // Never audited, so it may be deleted; the bill has a header, a product line and two
        // material lines.
        const QString product = newBill(QStringLiteral("生产加工 D1 P*2@10 | M1*4@1.5/D2 M2*1"));
        const QString audited = newBill(QStringLiteral("采购入库 D1 G1*10@3 G2*1@1"));
        audit(audited);
        const TdmBill bills(db());

        // Deleting an audited bill is refused with Audited, and its header and both detail lines
        // stay.
        QCOMPARE(bills.DeleteBill(audited), TdmBill::DeleteResult::Audited);
        QCOMPARE(TdmBill::AuditedDeleteMessage(), QStringLiteral("已审核单据不允许删除!"));
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail where billcode = ?"), { audited }), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from tBill where billcode = ?"), { audited }), 1);

        // Deletion removes the bill's rows from all three bill tables.
        QCOMPARE(bills.DeleteBill(product), TdmBill::DeleteResult::Deleted);
        for (const char* t : { "tBill", "tBillDetail", "tProductDetail" })
            QCOMPARE(
                count(QStringLiteral("select count(*) from %1 where billcode = ?").arg(QLatin1String(t)), { product }),
                0);
        // A second delete of the same code reports Missing.
        QCOMPARE(bills.DeleteBill(product), TdmBill::DeleteResult::Missing);

        // Un-audited again, it may go.
        QVERIFY(TdmInOut(db()).UnAudit(audited).done);
        QCOMPARE(bills.DeleteBill(audited), TdmBill::DeleteResult::Deleted);
        // Both bills are gone, so no detail rows remain in any bill.
        QCOMPARE(count(QStringLiteral("select count(*) from tBillDetail")), 0);
    }

    // ---- two workstations at once ----

    // Two connections audit and un-audit bills of the same goods and depots in parallel, lines in
    // opposite orders. Every movement must reach tDepot: replaying the journal in its order gives
    // tDepot exactly, and the quantities are the sums of what was audited.
    void concurrentAudits()
    {
        // Bills are written on the main connection before the threads start. Each worker audits
        // only its own list, so no bill is posted by both.
        constexpr int perWorker = 25;
        QStringList bills[2];
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < perWorker; ++i) {
                // Every third bill is a sale of G2 then G1. Otherwise worker 0 buys G1 then G2 and
                // worker 1 buys G2 then G1, giving opposite line orders, with prices varying by i.
                const QString spec = i % 3 == 2 ? QStringLiteral("销售出库 D1 G2*2@1 G1*3@1")
                    : w == 0                    ? QStringLiteral("采购入库 D1 G1*4@%1 G2*5@2.5").arg(3 + i % 4)
                                                : QStringLiteral("采购入库 D1 G2*3@%1 G1*2@4.25").arg(1 + i % 5);
                bills[w] << newBill(spec);
            }
        std::atomic<int> failures { 0 };
        QString errors[2];
        auto work = [&](int w) {
            const QString name = QStringLiteral("posting_worker_%1").arg(w);
            try {
                // Each thread opens its own named connection and never uses the main one.
                const Database d = m_testDb->openSecond(name);
                const TdmInOut posting(d);
                for (int i = 0; i < perWorker; ++i) {
                    if (!posting.Audit(bills[w][i]).done)
                        ++failures;
                    // Now and then an un-audit and audit again, to interleave reversals too.
                    if (i % 5 == 4 && !(posting.UnAudit(bills[w][i]).done && posting.Audit(bills[w][i]).done))
                        ++failures;
                }
            } catch (const DbError& e) {
                // Only the last error per worker is kept, for the failure message.
                errors[w] = e.message();
                ++failures;
            }
            // The named connection is closed whether the loop finished or threw, since the catch
            // does not rethrow.
            TdmConnection::close(name);
        };
        std::thread a(work, 0), b(work, 1);
        a.join();
        b.join();
        QVERIFY2(failures == 0, qPrintable(errors[0] + u'\n' + errors[1]));

        QCOMPARE(count(QStringLiteral("select count(*) from tBill where \"check\" = 1")), 2 * perWorker);
        // Every bill has two lines, so each posting writes 2 rows. Per worker that is 25 audits
        // plus 2 × 5 extra postings, 35 postings; 2 workers × 35 × 2 gives 140.
        QCOMPARE(count(QStringLiteral("select count(*) from tInOut")), 2 * 2 * (perWorker + 2 * (perWorker / 5)));
        QCOMPARE(replay(TdmInOut(db()).Journal()), depotTable());
        const TdmBill dm(db());
        for (const char* g : { "G1", "G2" }) {
            const QString goods = QString::fromLatin1(g);
            // tDepot's quantity at D1 must equal what the audited bills add up to, for each goods.
            QCOMPARE(depotRow(QStringLiteral("D1"), goods)->qty, dm.BillStock(goods, QStringLiteral("D1")).qty);
        }
    }
};

// Builds main without a GUI application object; the .moc include supplies the Q_OBJECT code for a
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
