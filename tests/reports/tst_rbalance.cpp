/*
 * Builds one small company in a test database and checks TdmRCustCash partner balances and the
 * TdmRAccount summary and ledger against figures recomputed from the same constant tables.
 * expectedBalance sorts each partner's items into before-period and in-period columns, each split
 * into charged and paid. movements() flattens account openings, payments and other cash into one
 * dated, signed list, which expectedLedger and expectedSummary both walk. Query rows and
 * recomputed rows are written as identical space-separated strings, so a mismatch names the
 * figure. initTestCase must fill the database before any test runs.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "money/TdmPay.h"
#include "reports/TdmRAccount.h"
#include "reports/TdmRCustCash.h"

#include <QtTest>
#include <algorithm>
#include <latch>
#include <memory>
#include <thread>

// Partner balances and the account report on both databases, over one small company: partners
// with openings, sales, purchases, returns, orders, adjustments, receipts and payments with a
// write-off, other income and expense. Every figure is checked against a plain recomputation
// from the fixture below, a few also against numbers worked out by hand.

namespace {

// A tCustom row. typecode forms a category tree in which 0101 and 0102 sit below 01; startS and
// startF are the opening receivable and payable, as decimal text.
struct Party {
    const char* code;
    const char* name;
    const char* typecode;
    const char* startS;
    const char* startF;
};
// A tBill head. Each line amount becomes one tBillDetail line, and the kind decides the bill's
// sign in initTestCase.
struct BillRow {
    const char* code;
    QDate date;
    const char* partner;
    const char* kind;
    QStringList lines; // line amounts
};
// A tCost adjustment with a receivable amount sk and a payable amount fk.
struct CostRow {
    const char* code;
    QDate date;
    const char* partner;
    const char* sk;
    const char* fk;
};
// One tPayDetail line. item is the settled bill's code or the partner's own code for its opening;
// pay is the cash part and free the written-off part.
struct PayLineRow {
    const char* item;
    const char* pay;
    const char* free;
};
// A tPay head. Its code prefix, SK or FK, makes it a receipt or a payment, both in the balance
// recomputation and in movements().
struct PayRow {
    const char* code;
    QDate date;
    const char* partner;
    const char* account;
    QList<PayLineRow> lines;
};
// A tOtherCash row. Sign 1 is income and -1 is expense; amount stays unsigned.
struct OtherRow {
    const char* code;
    QDate date;
    const char* account;
    const char* amount;
    int sign;
};
struct AccountRow {
    const char* name;
    const char* start;
};

// Every fixture date is in 2024, a leap year, so d(2, 29) is valid.
QDate d(int m, int day)
{
    return QDate(2024, m, day);
}

const QList<Party> kParties {
    { "K001", "客户甲", "01", "100", "0" }, { "K002", "客户乙", "0101", "0", "0" },
    { "G001", "供应商丙", "02", "0", "80" },
    { "D001", "双方丁", "03", "40", "60" }, // both openings: one payable opening item of 100
    { "E001", "空户戊", "0102", "25", "0" }, // nothing but its opening
};
// Bills of every kind, including an order of 999 and a delivery in April that a March balance must
// skip. 客户甲 also buys, so it appears among the payables.
const QList<BillRow> kBills {
    { "XS202402100001", d(2, 10), "客户甲", "销售出库", { "30", "20" } },
    { "XS202403050001", d(3, 5), "客户甲", "销售出库", { "20" } },
    { "XT202403060001", d(3, 6), "客户甲", "销售退货", { "5" } },
    { "XD202403070001", d(3, 7), "客户甲", "销售订单", { "999" } },
    { "CG202403030001", d(3, 3), "客户甲", "采购入库", { "11" } },
    { "XS202404020001", d(4, 2), "客户甲", "销售出库", { "1000" } },
    { "CG202402200001", d(2, 20), "供应商丙", "采购入库", { "150", "50" } },
    { "CT202403100001", d(3, 10), "供应商丙", "采购退货", { "30" } },
    { "XS202403120001", d(3, 12), "客户乙", "销售出库", { "300" } },
    { "CG202403150001", d(3, 15), "双方丁", "采购入库", { "70" } },
    { "XS202403150001", d(3, 15), "双方丁", "销售出库", { "45" } },
};
const QList<CostRow> kCosts {
    { "CC202403080001", d(3, 8), "客户甲", "10", "0" },
    { "CC202403090001", d(3, 9), "供应商丙", "0", "-10" },
    { "CC202403200001", d(3, 20), "客户乙", "15", "5" }, // both: one receivable item of 20
    { "CC202402010001", d(2, 1), "双方丁", "0", "7" },
};
const QList<PayRow> kPays {
    { "SK202402150001", d(2, 15), "客户甲", "现金", { { "XS202402100001", "30", "0" } } },
    { "SK202403200001", d(3, 20), "客户甲", "银行",
        { { "XS202402100001", "20", "0" }, { "XS202403050001", "20", "0" }, { "K001", "0", "0" } } },
    { "FK202403250001", d(3, 25), "供应商丙", "银行",
        { { "CG202402200001", "100", "5" }, { "CT202403100001", "-30", "0" } } },
    { "FK202404050001", d(4, 5), "供应商丙", "银行", { { "CG202402200001", "50", "0" } } },
    { "SK202403280001", d(3, 28), "客户乙", "现金", { { "XS202403120001", "280", "20" } } },
    { "FK202403180001", d(3, 18), "双方丁", "现金", { { "D001", "50", "0" } } },
    { "SK202403190001", d(3, 19), "双方丁", "新户", { { "XS202403150001", "45", "0" } } },
};
const QList<OtherRow> kOther {
    { "SR202402200001", d(2, 20), "现金", "12.5", 1 },
    { "ZC202403050001", d(3, 5), "银行", "8", -1 },
    { "SR202403050001", d(3, 5), "现金", "3", 1 },
    { "ZC202403310001", d(3, 31), "现金", "1.25", -1 },
};
// 新户 moves first inside the period; 空户 never moves.
const QList<AccountRow> kAccounts { { "现金", "1000" }, { "银行", "0" }, { "新户", "0" }, { "空户", "0" } };

// Parses a fixture amount given as text into Money.
Money m(const char* text)
{
    return Money(QString::fromUtf8(text));
}

// ---- the plain recomputation ----

struct Balance {
    // Filled in expectedBalance as charged and paid before from, charged and paid within the
    // period, their sums, and wpay, the sum charged less the sum paid. The order matches query
    // columns 1 to 7.
    Money qcmon, qcpay, bqmon, bqpay, qmmon, qmpay, wpay;
    // Two places joined by spaces, the form of the figures column in handWorked.
    QString text() const
    {
        return QStringList { qcmon.toString(2), qcpay.toString(2), bqmon.toString(2), bqpay.toString(2),
            qmmon.toString(2), qmpay.toString(2), wpay.toString(2) }
            .join(u' ');
    }
};

// Any mode other than SK is treated as FK here. Items after to are ignored, and items before from
// go to the opening columns.
Balance expectedBalance(const QString& mode, const QString& partner, QDate from, QDate to)
{
    const bool sk = mode == QLatin1String("SK");
    Balance b;
    auto add = [&](QDate date, Money amount, bool paid) {
        if (date > to)
            return;
        Money& slot = date < from ? (paid ? b.qcpay : b.qcmon) : (paid ? b.bqpay : b.bqmon);
        slot += amount;
    };
    for (const Party& p : kParties) {
        if (QString::fromUtf8(p.name) != partner)
            continue;
        // The opening item is payable once there is an opening payable, and then holds both.
        const bool payable = m(p.startF) != Money();
        // So 双方丁, with openings of 40 and 60, has no receivable opening and a payable opening of
        // 100.
        if (sk && !payable)
            b.qcmon += m(p.startS);
        if (!sk && payable)
            b.qcmon += m(p.startS) + m(p.startF);
    }
    // Orders and the other side's bills are skipped. A partner's bills count on their own side
    // whatever the partner is, so 客户甲's purchase of 11 is payable.
    for (const BillRow& r : kBills) {
        if (QString::fromUtf8(r.partner) != partner)
            continue;
        const QString kind = QString::fromUtf8(r.kind);
        const QString in = sk ? QStringLiteral("销售出库") : QStringLiteral("采购入库");
        const QString back = sk ? QStringLiteral("销售退货") : QStringLiteral("采购退货");
        if (kind != in && kind != back)
            continue;
        Money sum;
        for (const QString& l : r.lines)
            sum += Money(l);
        add(r.date, kind == back ? -sum : sum, false);
    }
    for (const CostRow& c : kCosts) {
        if (QString::fromUtf8(c.partner) != partner)
            continue;
        // An adjustment that changes the receivable is a receivable item of both amounts.
        const bool receivable = m(c.sk) != Money();
        // For example, 客户乙's 15 and 5 make one receivable item of 20, and a payable-only
        // adjustment such as -10 counts only under FK.
        if (sk && receivable)
            add(c.date, m(c.sk) + m(c.fk), false);
        if (!sk && !receivable)
            add(c.date, m(c.fk), false);
    }
    // Payments of the other side are skipped by code prefix. Each line counts its write-off as
    // paid, so 280 paid and 20 written off settle 300.
    for (const PayRow& p : kPays) {
        if (QString::fromUtf8(p.partner) != partner || !QString::fromUtf8(p.code).startsWith(mode))
            continue;
        for (const PayLineRow& l : p.lines)
            add(p.date, m(l.pay) + m(l.free), true);
    }
    // For 客户甲 in March: 150 + 25 = 175 charged, 30 + 40 = 70 paid, leaving 105.
    b.qmmon = b.qcmon + b.bqmon;
    b.qmpay = b.qcpay + b.bqpay;
    b.wpay = b.qmmon - b.qmpay;
    return b;
}

// One account movement. amount stays unsigned, and sign says whether the money enters the account
// or leaves it.
struct Movement {
    QDate date;
    QString code; // empty for an opening balance
    QString billtype;
    QString account;
    Money amount; // unsigned, as vCash has it
    int sign = 1;
};

// Account openings are dated 1900-01-01 so they precede every movement, and only nonzero openings
// appear, which here means only 现金. A payment moves the sum of its cash parts only, so
// SK202403280001 moves 280, not 300.
QList<Movement> movements()
{
    QList<Movement> out;
    for (const AccountRow& a : kAccounts)
        if (m(a.start) != Money())
            out << Movement { QDate(1900, 1, 1), QString(), QStringLiteral("期初余额"), QString::fromUtf8(a.name),
                m(a.start), 1 };
    for (const PayRow& p : kPays) {
        Money sum;
        for (const PayLineRow& l : p.lines)
            sum += m(l.pay);
        const bool receipt = QString::fromUtf8(p.code).startsWith(QLatin1String("SK"));
        out << Movement { p.date, QString::fromUtf8(p.code), receipt ? QStringLiteral("收款") : QStringLiteral("付款"),
            QString::fromUtf8(p.account), sum, receipt ? 1 : -1 };
    }
    for (const OtherRow& o : kOther)
        out << Movement { o.date, QString::fromUtf8(o.code),
            o.sign == 1 ? QStringLiteral("收入") : QStringLiteral("支出"), QString::fromUtf8(o.account), m(o.amount),
            o.sign };
    // Sorted by date, then code, then account, so movements on one day keep a fixed order; on 5
    // March, SR comes before ZC.
    std::sort(out.begin(), out.end(), [](const Movement& a, const Movement& b) {
        return std::tie(a.date, a.code, a.account) < std::tie(b.date, b.code, b.account);
    });
    return out;
}

// "date billtype in out remain account" per ledger row.
QStringList expectedLedger(const AccountFilter& f)
{
    Money before, running;
    QStringList rows;
    QStringList period;
    // The break depends on the date order that movements() gives.
    for (const Movement& mv : movements()) {
        if (!f.account.isEmpty() && mv.account != f.account)
            continue;
        if (mv.date > f.to)
            break;
        const Money signedAmount = mv.sign == 1 ? mv.amount : -mv.amount;
        running += signedAmount;
        // running also takes in movements before from, so the first row inside the period shows
        // the opening plus its own amount.
        if (mv.date < f.from) {
            before += signedAmount;
            continue;
        }
        period << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(mv.date.toString(Qt::ISODate), mv.billtype,
                          (mv.sign == -1 ? Money() : mv.amount).toString(2),
                          (mv.sign == -1 ? mv.amount : Money()).toString(2), running.toString(2), mv.account);
    }
    // The opening row is dated the day before from, with zero in and out and an empty account,
    // hence the trailing space. The closing row dated to carries the last running balance, which
    // equals the opening when nothing moves inside.
    rows << QStringLiteral("%1 期初 0.00 0.00 %2 ").arg(f.from.addDays(-1).toString(Qt::ISODate), before.toString(2));
    rows << period;
    rows << QStringLiteral("%1 期末 0.00 0.00 %2 ").arg(f.to.toString(Qt::ISODate), running.toString(2));
    return rows;
}

// "name start in out end" per account of the summary.
QStringList expectedSummary(const AccountFilter& f)
{
    // Every account is seeded first, so one with no movements, such as 空户, still gets a row of
    // zeros.
    QMap<QString, std::array<Money, 3>> sums; // start, in, out
    for (const AccountRow& a : kAccounts)
        sums[QString::fromUtf8(a.name)];
    for (const Movement& mv : movements()) {
        if (mv.date > f.to)
            continue;
        auto& s = sums[mv.account];
        // Before from, movements net into the start; inside the period, in and out are summed
        // unsigned; after to, they are ignored.
        if (mv.date < f.from)
            s[0] += mv.sign == 1 ? mv.amount : -mv.amount;
        else
            s[mv.sign == 1 ? 1 : 2] += mv.amount;
    }
    QStringList rows;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        // The account filter applies only to the output, so an unknown name gives no rows.
        if (!f.account.isEmpty() && it.key() != f.account)
            continue;
        const auto& s = it.value();
        // The end is start plus in less out; for 银行 in March, 0 + 40 - 78 = -38.
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(it.key(), s[0].toString(2), s[1].toString(2), s[2].toString(2),
                        (s[0] + s[1] - s[2]).toString(2));
    }
    return rows;
}

QString text(const QSqlQuery& q, const char* field)
{
    return q.value(QString::fromLatin1(field)).toString();
}
// Money with two places, so numeric columns compare as the same text the recomputation writes.
QString money(const QSqlQuery& q, const char* field)
{
    return Money(q.value(QString::fromLatin1(field))).toString(2);
}

// Formats each query row exactly as expectedLedger does, with adddate passed through DateValue and
// written in ISO form.
QStringList ledgerRows(const Database& db, const AccountFilter& f)
{
    QSqlQuery q = TdmRAccount(db).openLedger(f);
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(DateValue(q.value(QStringLiteral("adddate"))).toString(Qt::ISODate), text(q, "billtype"),
                       money(q, "inmon"), money(q, "outmon"), money(q, "remain"), text(q, "account"));
    return out;
}

} // namespace

// Holds the one TestDb that every slot reads, filled by initTestCase and dropped by
// cleanupTestCase.
class TestRBalance : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    // Rows are keyed by custname, so the map is in name order and a partner listed twice would
    // keep only its last row. Columns 1 to 7 are read in Balance's order.
    QMap<QString, Balance> balances(const CustCashFilter& f) const
    {
        QSqlQuery q = TdmRCustCash(db()).openBalances(f);
        QMap<QString, Balance> out;
        while (q.next()) {
            Balance b { Money(q.value(1)), Money(q.value(2)), Money(q.value(3)), Money(q.value(4)), Money(q.value(5)),
                Money(q.value(6)), Money(q.value(7)) };
            out.insert(text(q, "custname"), b);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        for (const Party& p : kParties)
            ExecSql(db(),
                QStringLiteral("insert into tCustom (custcode, custname, typecode, startmoneys, startmoneyf) "
                               "values (?, ?, ?, ?, ?)"),
                { QString::fromUtf8(p.code), QString::fromUtf8(p.name), QString::fromUtf8(p.typecode),
                    m(p.startS).toVariant(), m(p.startF).toVariant() });
        for (const BillRow& b : kBills) {
            const QString kind = QString::fromUtf8(b.kind);
            // Orders get sign 0, goods arriving (a purchase receipt or a sales return) get +1, and
            // goods leaving get -1. Every bill is written unchecked in depot 总仓.
            const int sign = kind.endsWith(QStringLiteral("订单"))                         ? 0
                : kind == QStringLiteral("采购入库") || kind == QStringLiteral("销售退货") ? 1
                                                                                           : -1;
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, ?, '总仓', ?, ?, 0)"),
                { QString::fromUtf8(b.code), b.date, QString::fromUtf8(b.partner), kind, sign });
            // Each line amount is both the price and the money of a line with quantity 1 and
            // discount 1.
            for (const QString& l : b.lines)
                ExecSql(db(),
                    QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, "
                                   "\"money\") values (?, 'HP0001', ?, 1, 1, ?)"),
                    { QString::fromUtf8(b.code), Money(l).toVariant(), Money(l).toVariant() });
        }
        for (const CostRow& c : kCosts)
            ExecSql(db(),
                QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                               "values (?, ?, ?, ?, ?, '张三')"),
                { QString::fromUtf8(c.code), c.date, QString::fromUtf8(c.partner), m(c.sk).toVariant(),
                    m(c.fk).toVariant() });
        for (const PayRow& p : kPays) {
            const QString code = QString::fromUtf8(p.code);
            // The head's sign comes from TdmPay::signOfNumber applied to the code; each pay line
            // is stored with its settled item and write-off.
            ExecSql(db(),
                QStringLiteral("insert into tPay (billcode, adddate, custname, account, cashtype, \"user\", maker, "
                               "\"sign\") values (?, ?, ?, ?, '现金', '张三', 'admin', ?)"),
                { code, p.date, QString::fromUtf8(p.partner), QString::fromUtf8(p.account),
                    TdmPay::signOfNumber(code) });
            for (const PayLineRow& l : p.lines)
                ExecSql(db(),
                    QStringLiteral(
                        "insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values (?, ?, ?, ?)"),
                    { code, QString::fromUtf8(l.item), m(l.pay).toVariant(), m(l.free).toVariant() });
        }
        for (const OtherRow& o : kOther)
            ExecSql(db(),
                QStringLiteral("insert into tOtherCash (cashcode, adddate, othercashname, othercashtype, account, "
                               "cashtype, \"money\", \"user\", \"sign\") values (?, ?, '杂项', ?, ?, '现金', ?, "
                               "'张三', ?)"),
                { QString::fromUtf8(o.code), o.date, o.sign == 1 ? QStringLiteral("收入") : QStringLiteral("支出"),
                    QString::fromUtf8(o.account), m(o.amount).toVariant(), o.sign });
        // Only 现金 has a nonzero opening.
        for (const AccountRow& a : kAccounts)
            ExecSql(db(), QStringLiteral("insert into tAccount (\"name\", startmoney) values (?, ?)"),
                { QString::fromUtf8(a.name), m(a.start).toVariant() });
    }
    void cleanupTestCase() { m_t.reset(); }

    // Figures worked out by hand for March 2024.
    void handWorked_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("figures"); // qcmon qcpay bqmon bqpay qmmon qmpay wpay
        // Opening 100, delivery 50 and receipt 30 before; delivery 20, return 5, adjustment 10 and
        // receipt 40 within; an order, a purchase and a later delivery count nothing.
        QTest::newRow("receivable through the period") << "SK"
                                                       << "客户甲"
                                                       << "150.00 30.00 25.00 40.00 175.00 70.00 105.00";
        QTest::newRow("nothing but the opening") << "SK"
                                                 << "空户戊"
                                                 << "25.00 0.00 0.00 0.00 25.00 0.00 25.00";
        // 供应商丙 has no sales, yet it is listed on the receivable side with zeros.
        QTest::newRow("supplier in the receivables") << "SK"
                                                     << "供应商丙"
                                                     << "0.00 0.00 0.00 0.00 0.00 0.00 0.00";
        QTest::newRow("customer in the payables, its purchase counted") << "FK"
                                                                        << "客户甲"
                                                                        << "0.00 0.00 11.00 0.00 11.00 0.00 11.00";
        // Opening 80 and receipt of goods 200 before; return 30 and adjustment -10 within; paid 100
        // with 5 written off and -30 on the return; a later payment not counted.
        QTest::newRow("payable with a write-off") << "FK"
                                                  << "供应商丙"
                                                  << "280.00 0.00 -40.00 75.00 240.00 75.00 165.00";
        // A delivery of 300 plus an adjustment of 15 and 5 makes 320; 280 paid and 20 written off
        // leave 20.
        QTest::newRow("write-off settles the receivable") << "SK"
                                                          << "客户乙"
                                                          << "0.00 0.00 320.00 300.00 320.00 300.00 20.00";
        // Openings of 40 and 60 plus the February adjustment of 7 give 107 before March. The
        // purchase of 70 and the payment of 50 on the opening item leave 127.
        QTest::newRow("both openings on the payable side") << "FK"
                                                           << "双方丁"
                                                           << "107.00 0.00 70.00 50.00 177.00 50.00 127.00";
        // The delivery of 45 and its receipt of 45 cancel; the openings count only on the payable
        // side.
        QTest::newRow("both openings: none on the receivable side") << "SK"
                                                                    << "双方丁"
                                                                    << "0.00 0.00 45.00 45.00 45.00 45.00 0.00";
    }
    void handWorked()
    {
        QFETCH(QString, mode);
        QFETCH(QString, partner);
        QFETCH(QString, figures);
        // All of March, with no partner or category filter.
        const auto all = balances({ mode, d(3, 1), d(3, 31), QString(), QString() });
        QVERIFY(all.contains(partner));
        QCOMPARE(all.value(partner).text(), figures);
    }

    // Every partner's row against the recomputation; the filters choose the partners listed.
    void recomputed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QStringList>("listed");
        const QStringList everyone { "供应商丙", "双方丁", "客户乙", "客户甲", "空户戊" };
        for (const char* mode : { "SK", "FK" }) {
            const QString md = QString::fromLatin1(mode);
            QTest::addRow("%s March", mode) << md << d(3, 1) << d(3, 31) << ""
                                            << "" << everyone;
            QTest::addRow("%s mid-March", mode) << md << d(3, 10) << d(3, 19) << ""
                                                << "" << everyone;
            QTest::addRow("%s one day", mode) << md << d(3, 15) << d(3, 15) << ""
                                              << "" << everyone;
            QTest::addRow("%s before anything", mode) << md << d(1, 1) << d(1, 31) << ""
                                                      << "" << everyone;
            QTest::addRow("%s up to the end", mode) << md << d(1, 1) << d(12, 31) << ""
                                                    << "" << everyone;
            // The partner filter matches part of the name: 客户 matches 客户甲 and 客户乙 but not 空户戊, and
            // 戊 below matches 空户戊.
            QTest::addRow("%s partner part", mode) << md << d(3, 1) << d(3, 31) << "客户"
                                                   << "" << QStringList { "客户乙", "客户甲" };
            // The category and everything below it: 01, 0101, 0102.
            QTest::addRow("%s category", mode) << md << d(3, 1) << d(3, 31) << ""
                                               << "01" << QStringList { "客户乙", "客户甲", "空户戊" };
            QTest::addRow("%s partner and category", mode) << md << d(2, 1) << d(3, 31) << "戊"
                                                           << "01" << QStringList { "空户戊" };
            // No partner is in category 09, so no rows come back.
            QTest::addRow("%s nobody", mode) << md << d(3, 1) << d(3, 31) << ""
                                             << "09" << QStringList {};
        }
    }
    void recomputed()
    {
        QFETCH(QString, mode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, partner);
        QFETCH(QString, typeCode);
        QFETCH(QStringList, listed);
        const CustCashFilter f { mode, from, to, partner, typeCode };
        const auto got = balances(f);
        // Both name lists are sorted, so only the set of partners listed is compared here.
        QStringList names = got.keys();
        std::sort(names.begin(), names.end());
        std::sort(listed.begin(), listed.end());
        QCOMPARE(names, listed);
        // The partner's name is appended to both sides, so a failing comparison shows whose row
        // differs.
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            QCOMPARE(it.value().text() + u' ' + it.key(),
                expectedBalance(mode, it.key(), from, to).text() + u' ' + it.key());
        // The rows come by name.
        QSqlQuery q = TdmRCustCash(db()).openBalances(f);
        QStringList order;
        while (q.next())
            order << text(q, "custname");
        QCOMPARE(order, names);
    }

    // A partner's balance up to the end is what is still open on its items for a receipt (SK) or a
    // payment (FK).
    void agreesWithOpenItems()
    {
        for (const char* mode : { "SK", "FK" }) {
            const QString md = QString::fromLatin1(mode);
            // Over the whole year, every partner must be listed on both sides, even one with
            // nothing on that side.
            const auto all = balances({ md, d(1, 1), d(12, 31), QString(), QString() });
            QCOMPARE(all.size(), kParties.size());
            for (auto it = all.cbegin(); it != all.cend(); ++it) {
                Money open;
                // Open items are loaded with 1 for receipts and -1 for payments, and the nopay of
                // each item is summed.
                for (const PayLine& line : TdmPay(db()).LoadOpenItems(it.key(), md == QLatin1String("SK") ? 1 : -1))
                    open += line.nopay;
                QCOMPARE(md + u' ' + it.key() + u' ' + it.value().wpay.toString(2),
                    md + u' ' + it.key() + u' ' + open.toString(2));
            }
        }
    }

    void unknownMode()
    {
        // A mode other than SK or FK must raise DbError rather than return rows.
        QVERIFY_THROWS_EXCEPTION(DbError, TdmRCustCash(db()).openBalances({ "XX", d(3, 1), d(3, 31), {}, {} }));
    }

    void accountNames()
    {
        // Every account is listed, including 空户, which never moves, in the same order the summary
        // rows take.
        QCOMPARE(TdmRAccount(db()).accountNames(), (QStringList { "新户", "现金", "空户", "银行" }));
    }

    void summary_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("account");
        QTest::newRow("March") << d(3, 1) << d(3, 31) << "";
        QTest::newRow("February") << d(2, 1) << d(2, 29) << "";
        QTest::newRow("one account") << d(3, 1) << d(3, 31) << "现金";
        // Over the whole year every movement lies inside, and only the dated-1900 opening goes
        // into the start; an unknown account must give no rows.
        QTest::newRow("the whole year") << d(1, 1) << d(12, 31) << "";
        QTest::newRow("unknown account") << d(3, 1) << d(3, 31) << "无此账户";
    }
    void summary()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, account);
        const AccountFilter f { from, to, account };
        QSqlQuery q = TdmRAccount(db()).openSummary(f);
        QStringList got;
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(text(q, "name"), money(q, "startmon"), money(q, "inmon"), money(q, "outmon"),
                           money(q, "endmon"));
        QStringList expected = expectedSummary(f);
        // The expected rows are sorted as whole strings, so the query must return accounts in the
        // order their row texts sort.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
    }

    // By hand: 现金 opens with 1000, a receipt of 30 and income of 12.5 before March; 新户 has its
    // first movement in March and is listed all the same.
    void summaryByHand()
    {
        // 现金 in March has 3 of income and a 280 receipt in, and a 50 payment and 1.25 of expense
        // out. 银行 has 40 received, 70 paid net of the -30 line, and 8 of expense.
        QSqlQuery q = TdmRAccount(db()).openSummary({ d(3, 1), d(3, 31), QString() });
        QStringList got;
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(text(q, "name"), money(q, "startmon"), money(q, "inmon"), money(q, "outmon"),
                           money(q, "endmon"));
        QCOMPARE(got,
            (QStringList { "新户 0.00 45.00 0.00 45.00", "现金 1042.50 283.00 51.25 1274.25",
                "空户 0.00 0.00 0.00 0.00", "银行 0.00 40.00 78.00 -38.00" }));
    }

    void ledger_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("account");
        QTest::newRow("one account, March") << d(3, 1) << d(3, 31) << "现金";
        QTest::newRow("all accounts, March") << d(3, 1) << d(3, 31) << "";
        QTest::newRow("all accounts, the whole year") << d(1, 1) << d(12, 31) << "";
        QTest::newRow("a day with two movements") << d(3, 5) << d(3, 5) << "";
        QTest::newRow("an account without movements") << d(3, 1) << d(3, 31) << "空户";
        QTest::newRow("from the first movement") << d(3, 19) << d(4, 30) << "新户";
        // From 1900-01-01 the account opening itself lies inside the period, so it shows as a 期初余额
        // row, while the 期初 row dated 1899-12-31 shows 0.
        QTest::newRow("the opening balances inside") << QDate(1900, 1, 1) << d(2, 29) << "";
    }
    void ledger()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, account);
        const AccountFilter f { from, to, account };
        QCOMPARE(ledgerRows(db(), f), expectedLedger(f));
        // The count also includes the 期初 and 期末 rows.
        QCOMPARE(TdmRAccount(db()).ledgerCount(f), expectedLedger(f).size());
    }

    // By hand: the first row of the period is the opening plus its own amount.
    void ledgerByHand()
    {
        QCOMPARE(ledgerRows(db(), { d(3, 1), d(3, 31), QStringLiteral("现金") }),
            (QStringList { "2024-02-29 期初 0.00 0.00 1042.50 ", "2024-03-05 收入 3.00 0.00 1045.50 现金",
                "2024-03-18 付款 0.00 50.00 995.50 现金", "2024-03-28 收款 280.00 0.00 1275.50 现金",
                "2024-03-31 支出 0.00 1.25 1274.25 现金", "2024-03-31 期末 0.00 0.00 1274.25 " }));
    }

    // Two workstations run the ledger at once, each over another account and period, again and
    // again: each gets its own rows, and nothing is written.
    void ledgerOnTwoConnections()
    {
        // The two filters differ in both account and period, so a row from the other worker would
        // show up as a failure.
        const AccountFilter filters[2]
            = { { d(3, 1), d(3, 31), QStringLiteral("现金") }, { d(2, 1), d(4, 30), QStringLiteral("银行") } };
        // Each thread writes only its own list, indexed by w.
        QStringList failures[2];
        // Releases both threads together once each has its connection and expected rows, so their
        // queries overlap.
        std::latch start(2);
        auto run = [&](int w) {
            const QString name = QStringLiteral("ledger_%1").arg(w);
            {
                // conn lives in an inner block, so it has gone out of scope before removeDatabase
                // drops the connection by name.
                const Database conn = m_t->openSecond(name);
                const QStringList expected = expectedLedger(filters[w]);
                start.arrive_and_wait();
                for (int i = 0; i < 30; ++i) {
                    // A DbError is recorded as a failure instead of leaving the thread, where an
                    // uncaught exception would call std::terminate.
                    try {
                        // Both queries stay open while the rows are read.
                        QSqlQuery q = TdmRAccount(conn).openLedger(filters[w]);
                        const QStringList got = ledgerRows(conn, filters[w]);
                        if (got != expected)
                            failures[w] << got.join(u'|');
                    } catch (const DbError& e) {
                        failures[w] << e.message();
                    }
                }
            }
            QSqlDatabase::removeDatabase(name);
        };
        std::thread a(run, 0);
        std::thread b(run, 1);
        a.join();
        b.join();
        QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0].join(u'\n')));
        QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1].join(u'\n')));
        // After all runs, tTempCash must hold no rows.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tTempCash")).toInt(), 0);
    }
};

// Runs the tests with no widgets.
QTEST_GUILESS_MAIN(TestRBalance)
#include "tst_rbalance.moc"
