/*
 * Checks TdmRBill's bill reports against figures worked out in C++ from one fixed table of bill
 * lines. initTestCase loads goods, partners, employees, departments, bill heads and bill lines
 * into a TestDb. Every later slot reads that database through db(), so initTestCase must run
 * first, and no later slot writes to it. Each check turns the query rows and the recomputed rows
 * into the same space-separated strings with two-decimal Money text, and compares the two lists,
 * sorted where row order is free. Data-driven slots take their word, view and filter from their
 * _data twins; the figure slots pin hand-worked values.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "reports/TdmRBill.h"

#include <QtTest>
#include <memory>

// The bill reports on both databases over one small set of bills. Expected rows are worked out
// here from the fixture's own lines, never through the report's SQL; a few figures the
// recomputation must agree on are spelt out as well.
namespace {
// One bill line together with its bill's head fields. sign is +1, −1, or 0 for orders; check is 1
// when the bill is audited; relation names the order a delivery fulfils.
struct Line {
    const char* bill;
    const char* kind;
    int sign;
    QDate date;
    const char* partner;
    const char* depot;
    const char* user;
    int check;
    const char* code;
    double number;
    double price;
    const char* relation = "";
};
// spec is stored in tGoods.goodsunit and is what the goodsUnit filter box matches.
struct Goods {
    const char* code;
    const char* name;
    const char* spec;
};

// The default report period is March 2024, with both ends inclusive in lineMatches.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// The apostrophe and percent in these names are what the apostrophe and percent rows of views_data
// and orders_data filter on.
const QList<Goods> kGoods { { "G1", "螺丝", "M6" }, { "G2", "垫片 O'Brien", "50%宽" }, { "G3", "螺母", "M8" } };
// 无单客户 has no bills, so it only ever shows up as an all-zero row in the by-partner lists.
const QStringList kPartners { "供应商甲", "客户O'Brien", "50%公司", "无单客户" };
const QStringList kEmployees { "张三", "李四", "王五" };
const QStringList kDepartments { "车间", "仓储部" };

// A bill's head columns are inserted from its first line only, so lines of one bill (CG2, XD4,
// XD5) must repeat the same head values.
const QList<Line> kLines {
    // purchase: receipt 5 and return 2 of G1, an unaudited receipt from a customer, an order, one
    // receipt before the period
    { "CG1", "采购入库", 1, QDate(2024, 3, 1), "供应商甲", "主仓", "张三", 1, "G1", 5, 2 },
    { "CT1", "采购退货", -1, QDate(2024, 3, 2), "供应商甲", "主仓", "张三", 1, "G1", 2, 2 },
    { "CG2", "采购入库", 1, QDate(2024, 3, 3), "客户O'Brien", "分仓", "李四", 0, "G2", 3, 1.1 },
    { "CG2", "采购入库", 1, QDate(2024, 3, 3), "客户O'Brien", "分仓", "李四", 0, "G1", 1, 0.3 },
    { "CD1", "采购订单", 0, QDate(2024, 3, 1), "供应商甲", "主仓", "张三", 0, "G1", 10, 2 },
    { "CG0", "采购入库", 1, QDate(2024, 2, 29), "供应商甲", "主仓", "张三", 1, "G1", 100, 2 },
    // sales: an unaudited delivery of 5, an audited delivery and return
    { "XS1", "销售出库", -1, QDate(2024, 3, 5), "客户O'Brien", "主仓", "李四", 0, "G1", 5, 3 },
    { "XS2", "销售出库", -1, QDate(2024, 3, 6), "50%公司", "主仓", "张三", 1, "G2", 4, 2.5 },
    { "XT1", "销售退货", 1, QDate(2024, 3, 7), "50%公司", "主仓", "张三", 1, "G2", 1, 2.5 },
    // department issue and an unaudited return
    { "LL1", "部门领料", -1, QDate(2024, 3, 8), "车间", "主仓", "张三", 1, "G1", 2, 2 },
    { "TL1", "部门退料", 1, QDate(2024, 3, 9), "车间", "主仓", "张三", 0, "G1", 1, 2 },
    // sales orders of 10, fulfilled by 10, 12 and 9
    { "XD1", "销售订单", 0, QDate(2024, 3, 10), "客户O'Brien", "主仓", "李四", 0, "G1", 10, 3 },
    { "XD2", "销售订单", 0, QDate(2024, 3, 10), "客户O'Brien", "主仓", "李四", 0, "G2", 10, 3 },
    { "XD3", "销售订单", 0, QDate(2024, 3, 11), "50%公司", "分仓", "张三", 0, "G1", 10, 3 },
    { "XS3", "销售出库", -1, QDate(2024, 3, 12), "客户O'Brien", "主仓", "李四", 1, "G1", 10, 3, "XD1" },
    { "XS4", "销售出库", -1, QDate(2024, 3, 12), "客户O'Brien", "主仓", "李四", 1, "G2", 12, 3, "XD2" },
    { "XS5", "销售出库", -1, QDate(2024, 3, 13), "50%公司", "分仓", "张三", 1, "G1", 9, 3, "XD3" },
    // April: an order with two lines of one goods (6 and 5), 8 delivered, and an order of 4 and 3
    // delivered in two bills
    { "XD4", "销售订单", 0, QDate(2024, 4, 1), "客户O'Brien", "主仓", "李四", 0, "G2", 6, 3 },
    { "XD4", "销售订单", 0, QDate(2024, 4, 1), "客户O'Brien", "主仓", "李四", 0, "G1", 1, 3 },
    { "XD4", "销售订单", 0, QDate(2024, 4, 1), "客户O'Brien", "主仓", "李四", 0, "G2", 5, 3 },
    { "XS6", "销售出库", -1, QDate(2024, 4, 2), "客户O'Brien", "主仓", "李四", 1, "G2", 8, 3, "XD4" },
    { "XD5", "销售订单", 0, QDate(2024, 4, 3), "50%公司", "主仓", "李四", 0, "G1", 4, 3 },
    { "XD5", "销售订单", 0, QDate(2024, 4, 3), "50%公司", "主仓", "李四", 0, "G2", 3, 3 },
    { "XS7", "销售出库", -1, QDate(2024, 4, 4), "50%公司", "主仓", "李四", 1, "G1", 3, 3, "XD5" },
    { "XS8", "销售出库", -1, QDate(2024, 4, 5), "50%公司", "主仓", "李四", 1, "G1", 2, 3, "XD5" },
};

// An empty box matches everything; otherwise it is a case-insensitive plain substring test, so "%"
// and "_" are ordinary characters here.
bool containsText(const QString& text, const QString& part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}
// Returns null for an unknown code; lineMatches dereferences the result unchecked, so every line's
// code must appear in kGoods.
const Goods* goodsOf(const QString& code)
{
    for (const Goods& g : kGoods)
        if (code == QLatin1String(g.code))
            return &g;
    return nullptr;
}
// Dates are inclusive at both ends. Partner, goods name and spec use substring matching, while
// goods code, depot and user must match exactly. Audit state and billCode are not looked at here.
bool lineMatches(const Line& l, const BillReportFilter& f)
{
    const Goods* g = goodsOf(QLatin1String(l.code));
    return l.date >= f.from && l.date <= f.to && containsText(QString::fromUtf8(l.partner), f.partner)
        && (f.goodsCode.isEmpty() || f.goodsCode == QLatin1String(l.code))
        && containsText(QString::fromUtf8(g->name), f.goodsName)
        && containsText(QString::fromUtf8(g->spec), f.goodsUnit)
        && (f.depot.isEmpty() || f.depot == QString::fromUtf8(l.depot))
        && (f.user.isEmpty() || f.user == QString::fromUtf8(l.user));
}
// Both sides go through Money's two-decimal text, so they round the same way, e.g. 5 × 2 gives
// "10.00".
QString m2(double v)
{
    return Money(v).toString(2);
}
// Overload for query values, so a database number is formatted exactly like a recomputed double.
QString m2(const QVariant& v)
{
    return Money(v).toString(2);
}
// A March filter with every box empty, the base that the other filters are built from.
BillReportFilter period()
{
    BillReportFilter f;
    f.from = kFrom;
    f.to = kTo;
    return f;
}
} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types in the data tables.
Q_DECLARE_METATYPE(BillReportFilter)
Q_DECLARE_METATYPE(TdmRBill::View)

class TestRBill : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Valid only between initTestCase and cleanupTestCase, which own m_t.
    const Database& db() const { return m_t->db(); }

    // ---- the recomputation from the fixture

    static QStringList expected(const QString& word, TdmRBill::View view, const BillReportFilter& f)
    {
        // kindOf's result is dereferenced unchecked, so the word must be one the report knows.
        const TdmRBill::Kind kind = *TdmRBill::kindOf(word);
        QStringList out;
        // Detail keeps lines whose kind contains the word, minus orders (sign 0), and signs the
        // quantity as factor × sign. Figures expects XS1 (sign −1, 5 at 3) as 5.00 and 15.00, so
        // for sales that product comes out positive.
        if (view == TdmRBill::View::Detail) {
            for (const Line& l : kLines)
                if (QString::fromUtf8(l.kind).contains(word) && l.sign != 0 && lineMatches(l, f))
                    out << QStringLiteral("%1 %2 %3 %4")
                               .arg(QLatin1String(l.bill), QLatin1String(l.code), m2(kind.factor * l.sign * l.number),
                                   m2(kind.factor * l.sign * l.number * l.price));
            // Row order of the query is not part of the check, so both sides are sorted.
            out.sort();
            return out;
        }
        // The driving list: key and the text the list's own filter reads.
        QStringList keys;
        // The driving list decides which rows exist: every listed key gets a row even when no line
        // adds to it, which is where the all-zero rows come from.
        if (view == TdmRBill::View::ByPartner) {
            // The department report is keyed by departments, every other word by all of tCustom,
            // customers included.
            for (const QString& p : word == QStringLiteral("部门") ? kDepartments : kPartners)
                if (containsText(p, f.partner))
                    keys << p;
        } else if (view == TdmRBill::View::ByGoods) {
            // Goods are narrowed by the same three goods boxes that lineMatches applies to lines.
            for (const Goods& g : kGoods)
                if ((f.goodsCode.isEmpty() || f.goodsCode == QLatin1String(g.code))
                    && containsText(QString::fromUtf8(g.name), f.goodsName)
                    && containsText(QString::fromUtf8(g.spec), f.goodsUnit))
                    keys << QLatin1String(g.code);
        } else {
            // The by-operator list takes the user box as an exact name, so a filled box leaves at
            // most one employee.
            for (const QString& e : kEmployees)
                if (f.user.isEmpty() || f.user == e)
                    keys << e;
        }
        // Quantities add up unsigned per key: in-kind lines on one side, back-kind lines on the
        // other, net is their difference. Purchase G1 in March: CG1 5×2 plus CG2 1×0.3 gives 6 and
        // 10.30; CT1 gives 2 and 4; net 4 and 6.30.
        for (const QString& key : std::as_const(keys)) {
            double inNum = 0, inMon = 0, outNum = 0, outMon = 0;
            for (const Line& l : kLines) {
                // The line field compared with the key follows the view, so for the department
                // report the partner field holds the department.
                const QString lineKey = view == TdmRBill::View::ByPartner ? QString::fromUtf8(l.partner)
                    : view == TdmRBill::View::ByGoods                     ? QString::fromUtf8(l.code)
                                                                          : QString::fromUtf8(l.user);
                // A line must belong to this key and also pass every box; CG0 of February drops
                // out here under the March filter.
                if (lineKey != key || !lineMatches(l, f))
                    continue;
                // Kinds are compared whole, so order lines fall into neither branch. Audit state
                // is not checked, so unaudited CG2 still counts.
                if (kind.inType == QString::fromUtf8(l.kind)) {
                    inNum += l.number;
                    inMon += l.number * l.price;
                } else if (kind.backType == QString::fromUtf8(l.kind)) {
                    outNum += l.number;
                    outMon += l.number * l.price;
                }
            }
            // Seven fields: key, in quantity and money, back quantity and money, then the two
            // nets.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(key, m2(inNum), m2(inMon), m2(outNum), m2(outMon), m2(inNum - outNum), m2(inMon - outMon));
        }
        out.sort();
        return out;
    }

    // Renders the report's rows in exactly the layouts expected() builds, reading columns by name.
    QStringList actual(const QString& word, TdmRBill::View view, const BillReportFilter& f) const
    {
        QSqlQuery q = TdmRBill(db()).open(word, view, f);
        QStringList out;
        while (q.next()) {
            if (view == TdmRBill::View::Detail) {
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(q.value("billcode").toString(), q.value("goodscode").toString(),
                               m2(q.value("t_number")), m2(q.value("t_money")));
                continue;
            }
            // The key column follows the view: custname by partner, goodscode by goods, name by
            // operator.
            const QString key = view == TdmRBill::View::ByPartner ? q.value("custname").toString()
                : view == TdmRBill::View::ByGoods                 ? q.value("goodscode").toString()
                                                                  : q.value("name").toString();
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(key, m2(q.value("innum")), m2(q.value("inmon")), m2(q.value("outnum")),
                           m2(q.value("outmon")), m2(q.value("tnum")), m2(q.value("tmon")));
        }
        // Sorted like expected() so the comparison ignores the query's row order.
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Each report slot below reads this one database, which nothing after this slot writes to.
        m_t = std::make_unique<TestDb>();
        // Each goods gets its spec in goodsunit and a fixed unit.
        for (const Goods& g : kGoods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units) values (?, ?, ?, '个')"),
                { g.code, QString::fromUtf8(g.name), QString::fromUtf8(g.spec) });
        // One counter numbers partners C1–C4 and then continues into tType as T5–T9, so no code
        // repeats across the two lists.
        int n = 0;
        for (const QString& p : kPartners)
            ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values (?, ?)"),
                { QStringLiteral("C%1").arg(++n), p });
        // Employees and departments share tType and are told apart by the type column.
        const QList<QPair<QString, QStringList>> lists { { QStringLiteral("employee"), kEmployees },
            { QStringLiteral("department"), kDepartments } };
        for (const auto& [type, names] : lists)
            for (const QString& name : names)
                ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                    { type, QStringLiteral("T%1").arg(++n), name });
        // Bills already given a head; a second line of CG2, XD4 or XD5 adds only a detail row.
        QSet<QString> heads;
        for (const Line& l : kLines) {
            if (!heads.contains(QLatin1String(l.bill))) {
                heads.insert(QLatin1String(l.bill));
                ExecSql(db(),
                    QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, \"user\", billtype, "
                                   "\"sign\", \"check\", relationbill) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    { l.bill, l.date, QString::fromUtf8(l.partner), QString::fromUtf8(l.depot),
                        QString::fromUtf8(l.user), QString::fromUtf8(l.kind), l.sign, l.check,
                        QLatin1String(l.relation) });
            }
            // The stored money is number × price passed through Money, e.g. CG2's 3 × 1.1 is
            // stored as Money(3.3).
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", \"money\") "
                               "values (?, ?, ?, ?, ?)"),
                { l.bill, l.code, l.price, l.number, Money(l.number * l.price).toVariant() });
        }
    }
    // Frees the database after the last slot.
    void cleanupTestCase() { m_t.reset(); }

    void views_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<TdmRBill::View>("view");
        QTest::addColumn<BillReportFilter>("filter");
        const BillReportFilter all = period();
        // Copies the March filter and applies one setter to it, so each named row changes a single
        // box.
        auto with = [&](auto set) {
            BillReportFilter f = all;
            set(f);
            return f;
        };
        using V = TdmRBill::View;
        // Each of the three words is run through all four views over March, then over years.
        for (const char* w : { "采购", "销售", "部门" }) {
            const QString word = QString::fromUtf8(w);
            QTest::addRow("%s detail", w) << word << V::Detail << all;
            QTest::addRow("%s by partner", w) << word << V::ByPartner << all;
            QTest::addRow("%s by goods", w) << word << V::ByGoods << all;
            QTest::addRow("%s by operator", w) << word << V::ByUser << all;
            // A long period is summed from the lines alone, a short one from the heads of the period.
            BillReportFilter years = all;
            // 2022–2025 takes in February's CG0 and the April orders and deliveries as well.
            years.from = QDate(2022, 1, 1);
            years.to = QDate(2025, 12, 31);
            QTest::addRow("%s by partner, years", w) << word << V::ByPartner << years;
            QTest::addRow("%s by goods, years", w) << word << V::ByGoods << years;
            QTest::addRow("%s by operator, years", w) << word << V::ByUser << years;
            years.depot = QStringLiteral("主仓");
            years.user = QStringLiteral("张三");
            // "甲" matches only 供应商甲; together with 主仓 and 张三 this leaves purchase G1 lines such as
            // CG1 and CT1.
            years.partner = QStringLiteral("甲");
            QTest::addRow("%s by goods, years, boxes", w) << word << V::ByGoods << years;
        }
        const QString buy = QStringLiteral("采购");
        const QString sale = QStringLiteral("销售");
        // Only 客户O'Brien passes, with CG2's 4 and 3.60.
        QTest::newRow("apostrophe in the partner box")
            << buy << V::ByPartner << with([](BillReportFilter& f) { f.partner = QStringLiteral("O'Brien"); });
        // Only G2's name holds O'Brien, leaving CG2's G2 line in the purchase detail.
        QTest::newRow("apostrophe in the goods name, detail")
            << buy << V::Detail << with([](BillReportFilter& f) { f.goodsName = QStringLiteral("O'Brien"); });
        // Leaves the March sales lines of 50%公司: XS2, XT1 and XS5.
        QTest::newRow("percent taken literally")
            << sale << V::Detail << with([](BillReportFilter& f) { f.partner = QStringLiteral("50%"); });
        // Only G2's spec 50%宽 matches, so the by-goods list has the G2 row alone.
        QTest::newRow("percent in the goods model, by goods")
            << sale << V::ByGoods << with([](BillReportFilter& f) { f.goodsUnit = QStringLiteral("50%"); });
        // No partner contains "_", so expected() gives an empty list and the report must match
        // none either.
        QTest::newRow("underscore matches no character")
            << sale << V::ByPartner << with([](BillReportFilter& f) { f.partner = QStringLiteral("_"); });
        QTest::newRow("operator box: only that employee")
            << sale << V::ByUser << with([](BillReportFilter& f) { f.user = QStringLiteral("李四"); });
        // On purchases only CG2 is 李四's, so G1 gets 1 and 0.30, G2 gets 3 and 3.30, and G3 stays
        // at zero.
        QTest::newRow("operator box on the lines")
            << buy << V::ByGoods << with([](BillReportFilter& f) { f.user = QStringLiteral("李四"); });
        // Of the March sales lines only XS5 (and the order XD3, which never counts) lie in 分仓.
        QTest::newRow("depot box") << sale << V::ByPartner
                                   << with([](BillReportFilter& f) { f.depot = QStringLiteral("分仓"); });
        // Goods codes are compared whole, so "G" matches no line and the detail is empty.
        QTest::newRow("goods code is the whole code")
            << buy << V::Detail << with([](BillReportFilter& f) { f.goodsCode = QStringLiteral("G"); });
        // Every partner still gets a row; only 客户O'Brien's holds CG2's G2 line, 3 and 3.30.
        QTest::newRow("goods code") << buy << V::ByPartner
                                    << with([](BillReportFilter& f) { f.goodsCode = QStringLiteral("G2"); });
        // Only CT1 falls on March 2, giving CT1 G1 -2.00 -4.00.
        QTest::newRow("one day") << buy << V::Detail << with([](BillReportFilter& f) {
            f.from = QDate(2024, 3, 2);
            f.to = QDate(2024, 3, 2);
        });
        // February 29 adds CG0's 100 × 2, so G1's in side grows to 106 and 210.30.
        QTest::newRow("day before the period")
            << buy << V::ByGoods << with([](BillReportFilter& f) { f.from = QDate(2024, 2, 29); });
    }
    void views()
    {
        QFETCH(QString, word);
        QFETCH(TdmRBill::View, view);
        QFETCH(BillReportFilter, filter);
        // The whole sorted row list must agree, not just totals.
        QCOMPARE(actual(word, view, filter), expected(word, view, filter));
    }

    // The detail footer's count and sums, worked out apart from the lines, are those of the lines.
    void detailTotalsAreThoseOfTheLines()
    {
        // The same check runs over the plain period and an O'Brien partner filter.
        BillReportFilter partner = period();
        partner.partner = QStringLiteral("O'Brien");
        for (const BillReportFilter& f : { period(), partner })
            for (const QString& word : { QStringLiteral("采购"), QStringLiteral("销售"), QStringLiteral("部门") }) {
                // The footer totals are computed separately and must equal the sums of the rows
                // read here.
                QSqlQuery q = TdmRBill(db()).open(word, TdmRBill::View::Detail, f);
                qint64 count = 0;
                double number = 0;
                double money = 0;
                while (q.next()) {
                    ++count;
                    number += q.value(QStringLiteral("t_number")).toDouble();
                    money += q.value(QStringLiteral("t_money")).toDouble();
                }
                const TdmRBill::DetailTotals t = TdmRBill(db()).detailTotals(word, f);
                QCOMPARE(t.count, count);
                QCOMPARE(t.number, number);
                // Count and quantity must match exactly; money is compared at four decimals, since
                // doubles summed in a different order can differ in the last bits.
                QCOMPARE(qRound64(t.money * 10000), qRound64(money * 10000));
            }
        // Makes sure the purchase detail has lines, so the comparisons above were not all zero
        // against zero.
        QVERIFY(TdmRBill(db()).detailTotals(QStringLiteral("采购"), period()).count > 0);
    }

    // The figures the recomputation above must give, spelt out.
    void figures()
    {
        using V = TdmRBill::View;
        // Each figure below is one that views() also obtains through expected().
        const BillReportFilter f = period();
        // receipt 5 and return 2: 5, 2, 3; the detail +5 and −2; no order line
        QVERIFY(actual(QStringLiteral("采购"), V::ByGoods, f)
                    .contains(QStringLiteral("G1 6.00 10.30 2.00 4.00 4.00 6.30")));
        // CG1 shows +5 and 10, CT1 −2 and −4; CD1, an order, gives no detail row.
        const QStringList detail = actual(QStringLiteral("采购"), V::Detail, f);
        QVERIFY(detail.contains(QStringLiteral("CG1 G1 5.00 10.00")));
        QVERIFY(detail.contains(QStringLiteral("CT1 G1 -2.00 -4.00")));
        for (const QString& row : detail)
            QVERIFY2(!row.startsWith(QStringLiteral("CD")), qPrintable(row));
        // customers are in the purchase by-partner list, with zeros when they have no bills
        const QStringList partners = actual(QStringLiteral("采购"), V::ByPartner, f);
        // Every partner gets a row, one per entry of kPartners.
        QCOMPARE(partners.size(), kPartners.size());
        QVERIFY(partners.contains(QStringLiteral("无单客户 0.00 0.00 0.00 0.00 0.00 0.00")));
        // CG2, though unaudited, counts: G2 3 × 1.1 plus G1 1 × 0.3 gives 4 and 3.60.
        QVERIFY(partners.contains(QStringLiteral("客户O'Brien 4.00 3.60 0.00 0.00 4.00 3.60")));
        // a sales delivery of 5 shows 5 in the sales detail, unaudited as it is
        QVERIFY(actual(QStringLiteral("销售"), V::Detail, f).contains(QStringLiteral("XS1 G1 5.00 15.00")));
        // the by-operator view with the box filled lists that employee only
        BillReportFilter one = f;
        // 王五 has no lines at all, yet the filled box still yields his single all-zero row.
        one.user = QStringLiteral("王五");
        QCOMPARE(actual(QStringLiteral("销售"), V::ByUser, one),
            QStringList { QStringLiteral("王五 0.00 0.00 0.00 0.00 0.00 0.00") });
        // departments drive the department report
        QCOMPARE(actual(QStringLiteral("部门"), V::ByPartner, f),
            (QStringList { QStringLiteral("仓储部 0.00 0.00 0.00 0.00 0.00 0.00"),
                QStringLiteral("车间 2.00 4.00 1.00 2.00 1.00 2.00") }));
    }

    void partnerBoxAndActions()
    {
        // Picker, label and name list of the partner box differ by report word.
        TdmRBill dm(db());
        const TdmRBill::PartnerBox depart = dm.partnerBox(QStringLiteral("部门"));
        QCOMPARE(depart.picker, QStringLiteral("SelectDepart"));
        QCOMPARE(depart.label, QStringLiteral("领料部门:")); // the report's own kind, not the return's
        // The department names come back in the order they were inserted.
        QCOMPARE(depart.names, kDepartments);
        const TdmRBill::PartnerBox buy = dm.partnerBox(QStringLiteral("采购"));
        QCOMPARE(buy.picker, QStringLiteral("SelectCust"));
        QCOMPARE(buy.label, QStringLiteral("供 应 商:"));
        // The purchase box lists customers too, including one with no bills.
        QVERIFY(buy.names.contains(QStringLiteral("无单客户")));
        QCOMPARE(dm.actionNameOf(QStringLiteral("销售退货")), QStringLiteral("SaleBack"));
        // An unknown bill kind gives an empty action name.
        QVERIFY(dm.actionNameOf(QStringLiteral("没有的单据")).isEmpty());
        // An unknown report word makes open throw DbError rather than return a query.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.open(QStringLiteral("其他"), TdmRBill::View::Detail, period()));
    }

    void orders_data()
    {
        // state is cast to TdmRBill::OrderState: 0 all, 1 done, 2 open, as the expected rows show.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("billCode");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("rows");
        const QString done = QStringLiteral("已完成");
        const QString open = QStringLiteral("未完成");
        // Each row is bill, ordered, delivered, remaining and state. XD2 delivers 12 of 10,
        // leaving −2 and still done; XD3 delivers 9 of 10 and stays open. April's XD4 and XD5 fall
        // outside March.
        const QStringList all { "XD1 10 10 0 " + done, "XD2 10 12 -2 " + done, "XD3 10 9 1 " + open };
        QTest::newRow("all") << 0 << QString() << QString() << all;
        QTest::newRow("done") << 1 << QString() << QString() << all.mid(0, 2);
        QTest::newRow("open") << 2 << QString() << QString() << all.mid(2);
        QTest::newRow("bill number") << 0 << QStringLiteral("XD2") << QString() << all.mid(1, 1);
        // The bill number must match whole, so "XD" finds nothing.
        QTest::newRow("bill number is the whole number") << 0 << QStringLiteral("XD") << QString() << QStringList {};
        // Only XD3 belongs to 50%公司.
        QTest::newRow("percent in the partner") << 0 << QString() << QStringLiteral("50%") << all.mid(2);
        // XD1 and XD2 belong to 客户O'Brien.
        QTest::newRow("apostrophe in the partner") << 0 << QString() << QStringLiteral("O'Brien") << all.mid(0, 2);
    }
    void orders()
    {
        QFETCH(int, state);
        QFETCH(QString, billCode);
        QFETCH(QString, partner);
        QFETCH(QStringList, rows);
        BillReportFilter f = period();
        f.billCode = billCode;
        f.partner = partner;
        // Rows are compared in query order, unsorted, so the report must give them in bill order.
        QSqlQuery q
            = TdmRBill(db()).openOrders(QStringLiteral("销售订单"), static_cast<TdmRBill::OrderState>(state), f);
        QStringList out;
        // QString::number prints whole quantities bare, e.g. 10 rather than 10.00.
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value("billcode").toString(), QString::number(q.value("tnum").toDouble()),
                           QString::number(q.value("fnum").toDouble()), QString::number(q.value("wnum").toDouble()),
                           q.value("state").toString());
        QCOMPARE(out, rows);
        // purchase orders are another report
        QSqlQuery p = TdmRBill(db()).openOrders(QStringLiteral("采购订单"), TdmRBill::OrderState::All, period());
        QVERIFY(p.next());
        QCOMPARE(p.value("billcode").toString(), QStringLiteral("CD1"));
        QCOMPARE(p.value("state").toString(), QStringLiteral("未完成"));
        QVERIFY(!p.next());
    }

    // The order report gives the quantities the order view (order import) gives, line by line.
    void ordersAgreeWithTheOrderView()
    {
        // A span covering every order, so both sides see all of XD1–XD5.
        BillReportFilter ever;
        ever.from = QDate(2000, 1, 1);
        ever.to = QDate(2100, 1, 1);
        QSqlQuery q = TdmRBill(db()).openOrders(QStringLiteral("销售订单"), TdmRBill::OrderState::All, ever);
        QStringList report;
        while (q.next())
            report << q.value("billcode").toString() + u' ' + q.value("goodscode").toString() + u' '
                    + QString::number(q.value("tnum").toDouble()) + u' ' + QString::number(q.value("fnum").toDouble());
        // The report must list the same lines, in the view's order of date, bill and line id.
        QSqlQuery v = OpenSql(db(),
            QStringLiteral("select billcode, goodscode, tnum, fnum from vChooseBill where billtype = '销售订单' "
                           "order by adddate, billcode, id"));
        QStringList view;
        while (v.next())
            view << v.value(0).toString() + u' ' + v.value(1).toString() + u' ' + QString::number(v.value(2).toDouble())
                    + u' ' + QString::number(v.value(3).toDouble());
        QCOMPARE(report, view);
        // XD4's 8 delivered of G2 fill its first G2 line (6) and leave 2 for the second (5), so
        // deliveries go to lines in order.
        QVERIFY(report.contains(QStringLiteral("XD4 G2 6 6")));
        QVERIFY(report.contains(QStringLiteral("XD4 G2 5 2")));
        // XD5's G1 line of 4 receives both deliveries, 3 and 2, for 5.
        QVERIFY(report.contains(QStringLiteral("XD5 G1 4 5")));
    }

    void goodsCount_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("user");
        // Four modes, each run plain, with the apostrophe partner, the percent partner and an
        // operator.
        for (const char* m : { "RCustGoodCount", "RSupGoodCount", "RUserStore", "RUserSale" }) {
            QTest::addRow("%s", m) << QString::fromLatin1(m) << QString() << QString();
            QTest::addRow("%s, apostrophe", m) << QString::fromLatin1(m) << QStringLiteral("O'Brien") << QString();
            QTest::addRow("%s, percent", m) << QString::fromLatin1(m) << QStringLiteral("50%") << QString();
            QTest::addRow("%s, operator", m) << QString::fromLatin1(m) << QString() << QStringLiteral("张三");
        }
    }
    // Audited lines only: the unaudited delivery XS1 and receipt CG2 count nowhere here.
    void goodsCount()
    {
        QFETCH(QString, mode);
        QFETCH(QString, partner);
        QFETCH(QString, user);
        // goodsCountMode's result is dereferenced unchecked, so every mode listed above must be
        // known.
        const TdmRBill::GoodsCountMode m = *TdmRBill::goodsCountMode(mode);
        BillReportFilter f = period();
        f.partner = partner;
        f.user = user;
        // Keyed by group and goods code joined with a space, so the key already carries the first
        // two fields of a result row.
        QMap<QString, QList<double>> sums; // group + goods → xqty, xamt, tqty, tamt
        for (const Line& l : kLines) {
            const QString kind = QString::fromUtf8(l.kind);
            // Skips unaudited lines, kinds other than the mode's two, and lines failing the
            // filter.
            if (l.check == 0 || (kind != m.inType && kind != m.backType) || !lineMatches(l, f))
                continue;
            // The group is the operator or the partner depending on the mode's byUser flag.
            QList<double>& s = sums[(m.byUser ? QString::fromUtf8(l.user) : QString::fromUtf8(l.partner)) + u' '
                + QLatin1String(l.code)];
            // A new entry starts as four zeros; resizing an existing one leaves its sums alone.
            s.resize(4);
            // In-kind lines add to slots 0 and 1, back-kind lines to slots 2 and 3.
            const int at = kind == m.inType ? 0 : 2;
            s[at] += l.number;
            s[at + 1] += l.number * l.price;
        }
        QStringList want;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            const QList<double>& s = it.value();
            // The last two fields are in minus back, matching the report's qty and amt.
            want << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(it.key(), m2(s[0]), m2(s[1]), m2(s[2]), m2(s[3]), m2(s[0] - s[2]), m2(s[1] - s[3]));
        }
        want.sort();
        // The report's row order does not matter here; both lists are sorted before comparing.
        QSqlQuery q = TdmRBill(db()).openGoodsCount(mode, f);
        QStringList got;
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                       .arg(q.value(m.byUser ? "user" : "custname").toString(), q.value("goodscode").toString(),
                           m2(q.value("xqty")), m2(q.value("xamt")), m2(q.value("tqty")), m2(q.value("tamt")),
                           m2(q.value("qty")), m2(q.value("amt")));
        got.sort();
        QCOMPARE(got, want);
    }

    void goodsCountFigures()
    {
        // Only sales rows appear, although CG1 is audited and inside March. 50%公司 G2 is XS2's 4
        // less XT1's 1.
        QSqlQuery q = TdmRBill(db()).openGoodsCount(QStringLiteral("RCustGoodCount"), period());
        QStringList rows;
        while (q.next())
            rows << q.value("custname").toString() + u' ' + q.value("goodscode").toString() + u' ' + m2(q.value("qty"));
        rows.sort();
        // XS1 (unaudited, 5 of G1) is not in the 10 of G1
        QCOMPARE(rows,
            (QStringList { QStringLiteral("50%公司 G1 9.00"), QStringLiteral("50%公司 G2 3.00"),
                QStringLiteral("客户O'Brien G1 10.00"), QStringLiteral("客户O'Brien G2 12.00") }));
    }
};

QTEST_MAIN(TestRBill)
#include "tst_rbill.moc"
