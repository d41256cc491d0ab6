/*
 * Tests the checks on values entering the data modules. ColumnSizes is compared with the live
 * schema, the largest amounts and longest texts are read back, and a table of bad saves must each
 * throw DbError with an exact message and leave all data unchanged. init builds a fresh TestDb
 * with goods G1 before each test and cleanup drops it, so bill lines always have goods to name.
 * The helpers build valid inputs (a purchase bill, goods, partner, payment, cost) that each case
 * spoils in one field. snapshot records row counts of kTables plus the company name, taken before
 * and after each refused save.
 */
#include "TestDb.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/TDMCompany.h"
#include "app/ValueChecks.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "masterdata/TMyTree.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"
#include "masterdata/TdmTree.h"
#include "masterdata/TdmType.h"
#include "masterdata/TreeRefusal.h"
#include "money/TdmCost.h"
#include "money/TdmPay.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// The values that enter the core: the table of column sizes against the schema, and every data
// module that writes refusing amounts, prices and quantities the databases cannot read back
// exactly and texts longer than their column, with a message naming the field and nothing written.

namespace {

// The suffix every range message ends with, citing the same bound as kLargest.
const QString kRange = QStringLiteral("超出允许的范围（不能超过99999999999.9999）");
// The smallest amount that must be refused.
const Money kBeyond = Money::fromUnits(Money::MaxStoredUnits + 1); // 100,000,000,000
const Money kLargest = Money::fromUnits(Money::MaxStoredUnits); // 99,999,999,999.9999
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Each character is in the basic plane, so QString size and character count agree; 200 and 100 hit
// column widths exactly, 201 and 101 go one past.
QString chars(int n)
{
    return QString(n, QChar(0x5b57)); // 字
}

// Every table a refused save could have touched.
const QStringList kTables = { QStringLiteral("tBill"), QStringLiteral("tBillDetail"), QStringLiteral("tMemoryPrice"),
    QStringLiteral("tPay"), QStringLiteral("tPayDetail"), QStringLiteral("tGoods"), QStringLiteral("tCustom"),
    QStringLiteral("tAccount"), QStringLiteral("tCost"), QStringLiteral("tType"), QStringLiteral("tTree") };

} // namespace

class TestValueChecks : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }
    // Dereferences the optional unchecked; the named bill type is expected in the seed data.
    BillKind kind(const QString& name) const { return *TdmBillType(db()).KindByName(name); }

    // Row counts alone miss a refused company save, which updates an existing row, so the company
    // name is recorded too.
    QStringList snapshot() const
    {
        QStringList out;
        for (const QString& t : kTables)
            out << t + u'=' + ScalarSql(db(), QStringLiteral("select count(*) from %1").arg(t)).toString();
        out << ScalarSql(db(), QStringLiteral("select company from tCompany")).toString();
        return out;
    }

    // One line of G1 at discount 1, numbered by NewBillNumber for the purchase-in kind.
    Bill bill(double number, const Money& price, const QString& memo = QStringLiteral("备注")) const
    {
        Bill b;
        b.header.adddate = QDate(2024, 3, 5);
        b.header.custname = QStringLiteral("供应商甲");
        b.header.depotname = QStringLiteral("总仓");
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.header.memo = memo;
        BillLine l;
        l.goodscode = QStringLiteral("G1");
        l.number = number;
        l.price = price;
        l.discount = 1;
        // times is called only for finite quantities below a million; NaN, infinite and 1e20
        // quantities get a default amount, so the refusal tested comes from the save's own check.
        l.money = std::isfinite(number) && std::fabs(number) < 1e6 ? price.times(number) : Money();
        b.lines << l;
        b.setBillcode(TdmBill(db()).NewBillNumber(kind(QStringLiteral("采购入库"))));
        return b;
    }
    // Turns a refused SaveResult into a DbError with its message, so bill cases fit the same
    // throw-and-catch loop as the modules that throw.
    void saveBill(Bill b, const TdmBill::PaymentBox& pay = {}) const
    {
        const TdmBill::SaveResult r = TdmBill(db()).SaveBill(b, kind(QStringLiteral("采购入库")), true, pay);
        if (!r.saved())
            throw DbError(r.message);
    }

    GoodsInput goods() const
    {
        GoodsInput g;
        g.goodsCode = QStringLiteral("G9");
        g.goodsName = QStringLiteral("螺丝");
        // Every numeric text field starts as "0", so a case spoils only the one it sets.
        for (QString* n : { &g.depotUp, &g.depotDown, &g.inPrice, &g.outPrice, &g.inPriceLimit, &g.outPriceLimit,
                 &g.price1, &g.price2 })
            *n = QStringLiteral("0");
        return g;
    }
    CustomRecord partner() const
    {
        CustomRecord r;
        r.custcode = QStringLiteral("C9");
        r.custname = QStringLiteral("客户丙");
        return r;
    }
    PayDocument payment() const
    {
        PayDocument d;
        d.header.adddate = QDate(2024, 3, 6);
        d.header.custname = QStringLiteral("供应商甲");
        d.header.cashtype = QStringLiteral("现金");
        d.header.account = QStringLiteral("现金");
        d.header.user = QStringLiteral("张三");
        d.header.maker = QStringLiteral("admin");
        // A payment against bill "001" of 5, with sign -1.
        d.header.sign = -1;
        PayLine l;
        l.relationbill = QStringLiteral("001");
        l.paymoney = Money(5);
        d.lines << l;
        return d;
    }
    CostInput cost() const
    {
        CostInput c;
        c.adddate = QDate(2024, 3, 6);
        c.custname = QStringLiteral("供应商甲");
        // Amounts go in as text, as typed: payable 10, receivable 0.
        c.fkText = QStringLiteral("10");
        c.skText = QStringLiteral("0");
        c.user = QStringLiteral("张三");
        return c;
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDb>();
        // Bill lines name G1, so it must exist before any bill helper runs.
        ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G1', '螺丝')"));
    }
    void cleanup() { m_t.reset(); }

    // The size table is the server's DDL: the server reports the same width for every text column,
    // and the SQLite schema has the same tables and columns.
    void sizesFollowTheSchema()
    {
        // At least 25 tables, so an empty or cut-down table list fails here.
        QVERIFY(ColumnSizes::Tables().size() >= 25);
        QCOMPARE(ColumnSizes::MaxChars(QStringLiteral("tGoods"), QStringLiteral("goodsname")), 100);
        // Table names match in any letter case, and a double-quoted column name finds the unquoted
        // column.
        QCOMPARE(ColumnSizes::MaxChars(QStringLiteral("TBILL"), QStringLiteral("\"memo\"")), 200);
        QCOMPARE(ColumnSizes::MaxChars(QStringLiteral("tCompany"), QStringLiteral("zip")), 6);
        // Zero marks a text column with no width limit.
        QCOMPARE(ColumnSizes::MaxChars(QStringLiteral("tGoods"), QStringLiteral("memo")), 0); // unbounded text
        QCOMPARE(ColumnSizes::Of(QStringLiteral("tGoods"), QStringLiteral("inprice")).kind, ColumnSizes::Kind::Money);
        QCOMPARE(ColumnSizes::Of(QStringLiteral("tGoods"), QStringLiteral("depotup")).kind, ColumnSizes::Kind::Number);
        QCOMPARE(ColumnSizes::Of(QStringLiteral("tGoods"), QStringLiteral("nosuch")).kind, ColumnSizes::Kind::Unknown);

        int textColumns = 0;
        for (const QString& table : ColumnSizes::Tables()) {
            QStringList actual;
            if (db().isPostgres()) {
                // On PostgreSQL every column's width must equal the server's (0 where it has
                // none), and each varchar column must be of Text kind.
                QSqlQuery q = OpenSql(db(),
                    QStringLiteral("select column_name, coalesce(character_maximum_length, 0), data_type "
                                   "from information_schema.columns where table_schema = current_schema() "
                                   "and table_name = ? order by ordinal_position"),
                    { table });
                while (q.next()) {
                    const QString column = q.value(0).toString();
                    actual << column;
                    const ColumnSizes::Column c = ColumnSizes::Of(table, column);
                    QVERIFY2(c.maxChars == q.value(1).toInt(), qPrintable(table + u'.' + column));
                    if (q.value(2).toString() == u"character varying") {
                        QCOMPARE(c.kind, ColumnSizes::Kind::Text);
                        ++textColumns;
                    }
                }
            } else {
                // SQLite has no widths to compare, so only column names are checked, lowercased.
                QSqlQuery q = OpenSql(db(), QStringLiteral("select name from pragma_table_info(?)"), { table });
                while (q.next())
                    actual << q.value(0).toString().toLower();
            }
            // Columns must list the same names in the same order as the database.
            QVERIFY2(actual == ColumnSizes::Columns(table), qPrintable(table));
        }
        // Over 150 varchar columns seen, so on PostgreSQL the catalogue query cannot have silently
        // matched nothing.
        QVERIFY(!db().isPostgres() || textColumns > 150);
    }

    // The largest values are kept and read back exactly on both databases, and so is a text as
    // long as its column.
    void largestValuesReadBack()
    {
        // Quantity 1 at the largest price gives the largest amount, and the memo fills its
        // 200-character column exactly.
        Bill b = bill(1, kLargest, chars(200));
        b.lines[0].detailnote = chars(200);
        saveBill(b);
        const Bill loaded = TdmBill(db()).LoadBill(b.header.billcode);
        // Units are compared, so any rounding on the way through the database fails the test.
        QCOMPARE(loaded.lines.at(0).price.units(), Money::MaxStoredUnits);
        QCOMPARE(loaded.lines.at(0).money.units(), Money::MaxStoredUnits);
        QCOMPARE(loaded.header.memo, chars(200));

        GoodsInput g = goods();
        g.goodsName = chars(100);
        g.inPrice = QStringLiteral("99999999999.9999");
        // Negative bounds are kept too; prices and limits come back as the same text.
        g.outPrice = QStringLiteral("-99999999999.9999");
        g.depotUp = QStringLiteral("99999999999.9999");
        TdmGoods dm(db());
        // save's return value goes straight to load.
        const GoodsInput back = dm.load(dm.save(g, 0, QStringLiteral("admin")));
        QCOMPARE(back.goodsName, g.goodsName);
        QCOMPARE(back.inPrice, g.inPrice);
        QCOMPARE(back.outPrice, g.outPrice);
        QCOMPARE(back.depotUp, g.depotUp);
    }

    // Each value refused with its message; nothing written.
    void refusedThroughTheCore()
    {
        // Records a payment of kBeyond into the cash account; only the paid-beyond case uses it.
        TdmBill::PaymentBox paid;
        paid.record = true;
        paid.account = QStringLiteral("现金");
        paid.paid = kBeyond;

        struct Case {
            const char* name;
            std::function<void()> save;
            QString message;
        };
        // Examples: 1e20 is finite but past the range; 10 × 99,999,999,999 = 999,999,999,990 puts
        // the line amount past the largest while its price stays inside; the qint64 maximum as
        // units is refused on the price first.
        const QList<Case> cases = {
            // bills, whoever hands them over
            { "bill: NaN quantity", [&] { saveBill(bill(kNaN, Money(3))); },
                QStringLiteral("第1行数量不是有效的数值") },
            { "bill: +Inf quantity", [&] { saveBill(bill(kInf, Money(3))); },
                QStringLiteral("第1行数量不是有效的数值") },
            { "bill: -Inf quantity", [&] { saveBill(bill(-kInf, Money(3))); },
                QStringLiteral("第1行数量不是有效的数值") },
            { "bill: 1e20 quantity", [&] { saveBill(bill(1e20, Money(3))); }, QStringLiteral("第1行数量") + kRange },
            { "bill: -1e20 quantity", [&] { saveBill(bill(-1e20, Money(3))); }, QStringLiteral("第1行数量") + kRange },
            { "bill: price of the type's limit",
                [&] { saveBill(bill(1, Money::fromUnits(std::numeric_limits<qint64>::max()))); },
                QStringLiteral("第1行单价") + kRange },
            { "bill: amount beyond the range", [&] { saveBill(bill(10, Money(qint64(99999999999)))); },
                QStringLiteral("第1行金额") + kRange },
            { "bill: NaN discount",
                [&] {
                    Bill b = bill(1, Money(3));
                    b.lines[0].discount = kNaN;
                    saveBill(b);
                },
                QStringLiteral("第1行折扣不是有效的数值") },
            { "bill: total beyond the range",
                [&] {
                    // Each line is 60,000,000,000 and within range, but two lines total
                    // 120,000,000,000, so only the bill total is refused.
                    Bill b = bill(1, Money(qint64(60000000000)));
                    b.lines << b.lines.first();
                    saveBill(b);
                },
                QStringLiteral("单据金额") + kRange },
            { "bill: paid beyond the range", [&] { saveBill(bill(1, Money(3)), paid); },
                QStringLiteral("实付金额") + kRange },
            { "bill: memo too long", [&] { saveBill(bill(1, Money(3), chars(201))); },
                QStringLiteral("备注不能超过200个字") },
            { "bill: line remark too long",
                [&] {
                    Bill b = bill(1, Money(3));
                    b.lines[0].detailnote = chars(201);
                    saveBill(b);
                },
                QStringLiteral("第1行备注不能超过200个字") },
            { "bill: partner too long",
                [&] {
                    Bill b = bill(1, Money(3));
                    b.header.custname = chars(101);
                    saveBill(b);
                },
                QStringLiteral("往来单位不能超过100个字") },
            // goods
            { "goods: stock limit 1e20",
                [&] {
                    GoodsInput g = goods();
                    // Exponent notation parses as a number and is then refused for range.
                    g.depotUp = QStringLiteral("1e20");
                    TdmGoods(db()).save(g, 0, QStringLiteral("admin"));
                },
                QStringLiteral("库存上限") + kRange },
            { "goods: stock limit with a thousands separator",
                [&] {
                    GoodsInput g = goods();
                    // A thousands separator makes the text not a number; the message quotes the
                    // field and the text as typed.
                    g.depotUp = QStringLiteral("1,000.5");
                    TdmGoods(db()).save(g, 0, QStringLiteral("admin"));
                },
                QStringLiteral("“库存上限”不是有效的数字：“1,000.5”") },
            { "goods: stock limit inf",
                [&] {
                    GoodsInput g = goods();
                    g.depotDown = QStringLiteral("inf");
                    TdmGoods(db()).save(g, 0, QStringLiteral("admin"));
                },
                QStringLiteral("“库存下限”不是有效的数字：“inf”") },
            { "goods: price the type holds but the databases do not",
                [&] {
                    GoodsInput g = goods();
                    // Parses as a Money but lies past kLargest, so it is refused for range, not as
                    // bad text.
                    g.inPrice = QStringLiteral("922337203685477.5807");
                    TdmGoods(db()).save(g, 0, QStringLiteral("admin"));
                },
                QStringLiteral("参考进价") + kRange },
            { "goods: name too long",
                [&] {
                    GoodsInput g = goods();
                    g.goodsName = chars(101);
                    TdmGoods(db()).save(g, 0, QStringLiteral("admin"));
                },
                QStringLiteral("货品名称不能超过100个字") },
            // partners
            { "partner: opening receivable beyond the range",
                [&] {
                    CustomRecord r = partner();
                    // An opening amount is range-checked before anything is written.
                    r.startmoneys = kBeyond;
                    TdmCustom(db()).save(r);
                },
                QStringLiteral("期初应收款") + kRange },
            { "partner: opening payable typed beyond the range",
                [&] { TdmCustom::amountFromText(QStringLiteral("100000000000"), QStringLiteral("期初应付款")); },
                QStringLiteral("期初应付款") + kRange },
            { "partner: name too long",
                [&] {
                    CustomRecord r = partner();
                    // A partner record allows 50 characters in its name, while a bill's partner
                    // field allows 100.
                    r.custname = chars(51);
                    TdmCustom(db()).save(r);
                },
                QStringLiteral("单位名称不能超过50个字") },
            // accounts
            { "account: opening balance beyond the range",
                [&] {
                    AccountRecord a;
                    a.name = QStringLiteral("银行");
                    // A negative amount past the bound is refused as well.
                    a.startMoney = -kBeyond;
                    TdmAccount(db()).save(a);
                },
                QStringLiteral("期初余额") + kRange },
            { "account: opening balance typed beyond the range",
                [&] { TdmAccount::amountFromText(QStringLiteral("922337203685477.5807")); },
                QStringLiteral("期初余额") + kRange },
            { "account: name too long",
                [&] {
                    AccountRecord a;
                    a.name = chars(51);
                    TdmAccount(db()).save(a);
                },
                QStringLiteral("账户名称不能超过50个字") },
            // receipts and payments, adjustments
            { "payment: settled amount beyond the range",
                [&] {
                    PayDocument d = payment();
                    d.lines[0].paymoney = kBeyond;
                    TdmPay(db()).SaveNewPayment(d);
                },
                QStringLiteral("第1行本次结算") + kRange },
            { "payment: memo too long",
                [&] {
                    PayDocument d = payment();
                    d.header.memo = chars(201);
                    TdmPay(db()).SaveNewPayment(d);
                },
                QStringLiteral("备注不能超过200个字") },
            { "adjustment: payable beyond the range",
                [&] {
                    CostInput c = cost();
                    c.fkText = QStringLiteral("100000000000");
                    TdmCost(db()).save(c, true);
                },
                QStringLiteral("应付调整") + kRange },
            { "adjustment: memo too long",
                [&] {
                    CostInput c = cost();
                    c.memo = chars(201);
                    TdmCost(db()).save(c, true);
                },
                QStringLiteral("备注不能超过200个字") },
            // lists, trees, company
            { "lookup list: name too long",
                [&] { TdmType(db()).save(QStringLiteral("depot"), 0, QStringLiteral("09"), chars(51), QString()); },
                QStringLiteral("名称不能超过50个字") },
            { "category: name too long",
                [&] { TdmTree(db()).insert(QStringLiteral("09"), chars(51), QStringLiteral("goods")); },
                QStringLiteral("类别名称不能超过50个字") },
            { "category tree: new name too long, a hint",
                [&] {
                    // TMyTree refuses with TreeRefusal, not DbError. The case rethrows it as
                    // DbError with a prefix, so the loop can compare it and the prefix shows it
                    // came this way.
                    try {
                        TMyTree(db(), QStringLiteral("goods"), QStringLiteral("货品分类"))
                            .AddChild(QString(), chars(51));
                    } catch (const TreeRefusal& e) {
                        throw DbError(QStringLiteral("hint: ") + e.message());
                    }
                },
                QStringLiteral("hint: 类别名称不能超过50个字") },
            { "company: name too long",
                [&] {
                    TDMCompany company(db());
                    CompanyInfo c = company.load();
                    // Changes an existing company row; snapshot's company name shows it stayed
                    // unchanged.
                    c.company = chars(201);
                    company.save(c);
                },
                QStringLiteral("公司名称不能超过200个字") },
        };
        for (const Case& c : cases) {
            const QStringList before = snapshot();
            // Stays empty if nothing throws, so the comparison fails and names the case.
            // Exceptions other than DbError are not caught.
            QString message;
            try {
                c.save();
            } catch (const DbError& e) {
                message = e.message();
            }
            QVERIFY2(message == c.message, qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") + message));
            // Every counted table and the company name must be the same as before the attempt.
            QVERIFY2(snapshot() == before, c.name);
        }
    }

    // A text is measured in characters as the server counts them: a character outside the basic
    // plane is one, not two.
    void charactersCountedAsTheServerDoes()
    {
        // U+20000 lies outside the basic plane; 50 copies are 100 UTF-16 units but 50 characters.
        const QString wide = QString::fromUcs4(U"\U00020000").repeated(50);
        QCOMPARE(wide.size(), 100);
        QCOMPARE(ValueChecks::CharCount(wide), 50);
        CustomRecord r = partner();
        r.custname = wide;
        // 50 characters is exactly the partner name limit, so the save must pass and read back
        // unchanged.
        const qint64 id = TdmCustom(db()).save(r);
        QCOMPARE(TdmCustom(db()).load(id)->custname, wide);
    }
};

QTEST_GUILESS_MAIN(TestValueChecks)
#include "tst_value_checks.moc"
