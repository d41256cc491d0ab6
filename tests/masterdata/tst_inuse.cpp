/*
 * Tests the delete guards of the goods, partner, account and lookup-list data modules against a
 * test database. Each case stores a record through its module and inserts a row into a document
 * table that names it. It then expects the delete to throw RecordInUse with the given message and
 * leave the record in place, and expects the same delete to succeed once the naming row is undone.
 * init empties every table in kTables before each case, while one TestDb serves the whole class.
 * checksUseIndexes asks the engine for the plan of each module's in-use query and fails on any
 * full-table read.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"
#include "masterdata/TdmType.h"

#include <QtTest>
#include <memory>

// Records that bills, stock, money documents or bills of materials name are not deleted, on
// both databases; the same records go once nothing names them.

namespace {

// What a case deletes: a goods, a partner, an account or an entry of a lookup list.
struct Target {
    // Only "goods", "partner" and "account" pick their own module and table; add, remove and
    // exists hand any other string to TdmType and tType as a list kind.
    QString kind; // "goods", "partner", "account" or a list kind ("depot", …)
    // The text the record is saved under, which is also the text the test rows write into the
    // naming columns.
    QString name;
};

// The tables that name master records; emptied before each case.
const char* const kTables[] = { "tGoods", "tCustom", "tAccount", "tType", "tBill", "tBillDetail", "tProductDetail",
    "tDepot", "tInOut", "tStart", "tPriceMaster", "tPriceDetail", "tPay", "tPayDetail", "tCost", "tInvoice",
    "tOtherCash", "tBOM", "tBOMDetail" };

// Builds the smallest goods the goods module saves here: the given code and name, a fixed
// category, and every depot limit and price field set to the string "0" rather than left empty.
GoodsInput goods(const QString& code, const QString& name)
{
    GoodsInput g;
    g.goodsCode = code;
    g.goodsName = name;
    g.goodsCategory = QStringLiteral("成品");
    // Chained assignment: both depot limits get the same "0".
    g.depotUp = g.depotDown = QStringLiteral("0");
    g.inPrice = g.outPrice = g.inPriceLimit = g.outPriceLimit = g.price1 = g.price2 = QStringLiteral("0");
    return g;
}

} // namespace

// The TestDb is made once in initTestCase and dropped in cleanupTestCase, so rows left by one case
// stay until init clears them for the next.
class TestInUse : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Dereferences m_t, so it is valid only between initTestCase and cleanupTestCase.
    const Database& db() const { return m_t->db(); }

    // Runs a scalar query, such as a count(*), and returns its first value as an int.
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return ScalarSql(db(), sql, params, 0).toInt();
    }

    // Stores the record through its data module and returns its id. Partners get the code C1.
    qint64 add(const Target& t) const
    {
        // Goods always get the code SP0001, which every goods row in the data tables names.
        if (t.kind == u"goods")
            return TdmGoods(db()).save(goods(QStringLiteral("SP0001"), t.name), 0, QStringLiteral("tester"));
        // The code C1 matters: the settled opening balance row names the partner by this code, not
        // by its name.
        if (t.kind == u"partner") {
            CustomRecord r;
            r.custcode = QStringLiteral("C1");
            r.custname = t.name;
            return TdmCustom(db()).save(r);
        }
        if (t.kind == u"account") {
            AccountRecord r;
            r.name = t.name;
            return TdmAccount(db()).save(r);
        }
        // Lookup entries take the next free code of their kind, so two entries of one kind (see
        // repeatedNames) get different codes.
        return TdmType(db()).save(t.kind, 0, TdmType(db()).nextCode(t.kind), t.name, QString());
    }
    // Deletes it through its data module, as the windows do.
    void remove(const Target& t, qint64 id) const
    {
        // A single goods goes through the batch delete as a one-element list, so single deletes
        // and batchDelete share one path.
        if (t.kind == u"goods")
            TdmGoods(db()).deleteGoods({ id });
        else if (t.kind == u"partner")
            TdmCustom(db()).remove(id);
        else if (t.kind == u"account")
            TdmAccount(db()).remove(id);
        else
            TdmType(db()).remove(id);
    }
    // Reads from the table that add wrote to. All lookup kinds share tType, so there the id alone
    // tells the rows apart.
    bool exists(const Target& t, qint64 id) const
    {
        const QString table = t.kind == u"goods" ? QStringLiteral("tGoods")
            : t.kind == u"partner"               ? QStringLiteral("tCustom")
            : t.kind == u"account"               ? QStringLiteral("tAccount")
                                                 : QStringLiteral("tType");
        // True only when exactly one row carries the id.
        return count(QStringLiteral("select count(*) from %1 where id = ?").arg(table), { id }) == 1;
    }
    // The refusal a delete gives; empty when it deletes.
    QString refusal(const Target& t, qint64 id) const
    {
        // Only RecordInUse is caught; any other exception from remove escapes and fails the case.
        try {
            remove(t, id);
        } catch (const RecordInUse& e) {
            return e.message();
        }
        // An empty string means remove returned normally, either because it deleted the row or
        // because nothing was there.
        return QString();
    }

    // Where the query plan of `sql` reads a whole table rather than looking a key up by index.
    QStringList scans(QString sql) const
    {
        // EXPLAIN runs without bound values, so each placeholder becomes the text literal '1'
        // before the plan is asked for.
        sql.replace(u'?', QStringLiteral("'1'"));
        QStringList found;
        // PostgreSQL: sequential scans are switched off so the planner takes an index wherever one
        // fits, even on tiny tables. A "Seq Scan" line that remains means no index serves that
        // lookup.
        if (db().isPostgres()) {
            ExecSql(db(), QStringLiteral("set enable_seqscan = off"));
            QSqlQuery q = OpenSql(db(), QStringLiteral("explain ") + sql);
            while (q.next())
                if (q.value(0).toString().contains(QLatin1String("Seq Scan")))
                    found << q.value(0).toString().trimmed();
            // Restores the setting so later statements on the same connection are planned
            // normally.
            ExecSql(db(), QStringLiteral("reset enable_seqscan"));
        } else {
            // SQLite: the fourth column of a query-plan row is its detail text. "SCAN " reads a
            // table through, and "AUTOMATIC" marks an index built on the fly, so both count as
            // failures. SEARCH lines pass.
            QSqlQuery q = OpenSql(db(), QStringLiteral("explain query plan ") + sql);
            while (q.next()) {
                const QString detail = q.value(3).toString();
                if (detail.startsWith(QLatin1String("SCAN ")) || detail.contains(QLatin1String("AUTOMATIC")))
                    found << detail;
            }
        }
        return found;
    }

private slots:
    // One database for every case; init keeps it empty between cases.
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        // Deletes rows but keeps the schema, so each case starts with no master records and no
        // naming rows.
        for (const char* table : kTables)
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    // Each kind of record, named by each kind of row that may name it: refused with the message
    // that says where, nothing deleted; deleted once that row is gone.
    void refusedWhileNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("use"); // the row that names the record
        // Bound in order to the placeholders of use.
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("undo"); // what frees the record again
        QTest::addColumn<QString>("message");

        // Several kinds of naming row share one message, so these texts are reused across rows.
        const QString goodsInBills = QStringLiteral("该货品已在单据中使用，不能删除！");
        const QString goodsInStock = QStringLiteral("该货品已有库存记录，不能删除！");
        const QString goodsInBom = QStringLiteral("该货品已在BOM清单中使用，不能删除！");
        // Every goods row targets the goods that add saves, with code SP0001 and the name given
        // here.
        auto g = [&](const char* tag, const char* use, const QVariantList& values, const char* undo,
                     const QString& message) {
            QTest::newRow(tag) << "goods"
                               << "可口可乐" << use << values << undo << message;
        };
        // billcode XS1 and goodscode SP0001; the fixed quantity 10 fills the quoted column
        // "number".
        g("goods: bill line", "insert into tBillDetail (billcode, goodscode, \"number\") values (?, ?, 10)",
            { "XS1", "SP0001" }, "delete from tBillDetail", goodsInBills);
        // tProductDetail names a goods in two columns: as a material here and as the product in
        // the next row. Both give the bills message.
        g("goods: material line", "insert into tProductDetail (billcode, productcode, goodscode) values (?, ?, ?)",
            { "SC1", "P9", "SP0001" }, "delete from tProductDetail", goodsInBills);
        g("goods: product of a production bill",
            "insert into tProductDetail (billcode, productcode, goodscode) values (?, ?, ?)", { "SC1", "SP0001", "M9" },
            "delete from tProductDetail", goodsInBills);
        g("goods: stock row", "insert into tDepot (depotname, goodscode, qty, price) values (?, ?, 70, 2)",
            { "总仓", "SP0001" }, "delete from tDepot", goodsInStock);
        // A stock row of quantity 0 still refuses: a tDepot row for the goods counts, whatever its
        // amount.
        g("goods: stock row of quantity 0", "insert into tDepot (depotname, goodscode, qty, price) values (?, ?, 0, 0)",
            { "总仓", "SP0001" }, "delete from tDepot", goodsInStock);
        g("goods: stock journal",
            "insert into tInOut (billcode, goodscode, qty, depotname, flag) values (?, ?, 1, ?, 1)",
            { "CG1", "SP0001", "总仓" }, "delete from tInOut", goodsInStock);
        g("goods: opening stock", "insert into tStart (goodscode, depotname, qty) values (?, ?, 5)",
            { "SP0001", "总仓" }, "delete from tStart", goodsInStock);
        g("goods: cost adjustment", "insert into tPriceDetail (billcode, goodscode, newprice) values (?, ?, 3)",
            { "TJ1", "SP0001" }, "delete from tPriceDetail",
            QStringLiteral("该货品已在调整成本价单中使用，不能删除！"));
        // SP0001 as a material in another product's bill of materials gives the BOM message.
        g("goods: material of another product",
            "insert into tBOMDetail (productcode, goodscode, \"number\") values (?, ?, 2)", { "P9", "SP0001" },
            "delete from tBOMDetail", goodsInBom);
        // A tBOM header alone, with no detail lines, already holds the goods back.
        g("goods: product of a bill of materials without materials", "insert into tBOM (goodscode) values (?)",
            { "SP0001" }, "delete from tBOM", goodsInBom);
        // SP0001 as the productcode of detail lines means the goods has its own bill of materials,
        // which gets a message of its own.
        g("goods: has a bill of materials",
            "insert into tBOMDetail (productcode, goodscode, \"number\") values (?, ?, 2)", { "SP0001", "M9" },
            "delete from tBOMDetail", QStringLiteral("该商品有BOM清单，不能在此处删除!"));

        // Partner rows target the partner that add saves with code C1.
        auto p
            = [&](const char* tag, const char* use, const QVariantList& values, const char* undo, const char* message) {
                  QTest::newRow(tag) << "partner"
                                     << "甲公司" << use << values << undo << QString::fromUtf8(message);
              };
        p("partner: bill header", "insert into tBill (billcode, custname, billtype) values (?, ?, ?)",
            { "CG1", "甲公司", "采购入库" }, "delete from tBill", "该往来单位已在单据中使用，不能删除！");
        p("partner: receipt", "insert into tPay (billcode, custname, \"sign\") values (?, ?, 1)", { "SK1", "甲公司" },
            "delete from tPay", "该往来单位已在收款付款单中使用，不能删除！");
        // relationbill carries the partner code C1, so this row holds the partner back by code
        // rather than by name.
        p("partner: settled opening balance",
            "insert into tPayDetail (billcode, relationbill, paymoney) values (?, ?, 100)", { "FK1", "C1" },
            "delete from tPayDetail", "该往来单位已在收款付款单中使用，不能删除！");
        p("partner: adjustment", "insert into tCost (billcode, custname, skcost) values (?, ?, 5)", { "CC1", "甲公司" },
            "delete from tCost", "该往来单位已在应收应付调整中使用，不能删除！");
        p("partner: invoice", "insert into tInvoice (cashcode, custname, billtype) values (?, ?, ?)",
            { "SP1", "甲公司", "收票" }, "delete from tInvoice", "该往来单位已在发票中使用，不能删除！");
        // No new row here: the partner's own startmoneyf is set to 450. A nonzero opening payable
        // alone refuses, and setting it back to 0 frees the record.
        p("partner: open opening payable", "update tCustom set startmoneyf = ? where custname = ?", { 450, "甲公司" },
            "update tCustom set startmoneyf = 0", "该往来单位有期初应收应付款，不能删除！");

        auto a
            = [&](const char* tag, const char* use, const QVariantList& values, const char* undo, const char* message) {
                  QTest::newRow(tag) << "account"
                                     << "农行" << use << values << undo << QString::fromUtf8(message);
              };
        a("account: payment", "insert into tPay (billcode, account, \"sign\") values (?, ?, -1)", { "FK1", "农行" },
            "delete from tPay", "该账户已在收款付款单中使用，不能删除！");
        a("account: other expense", "insert into tOtherCash (cashcode, account, othercashtype) values (?, ?, ?)",
            { "ZC1", "农行", "支出" }, "delete from tOtherCash", "该账户已在其他收入支出中使用，不能删除！");

        // List kinds pass their kind string straight to TdmType.
        auto t = [&](const char* tag, const char* kind, const char* name, const char* use, const QVariantList& values,
                     const char* undo, const char* message) {
            QTest::newRow(tag) << kind << QString::fromUtf8(name) << use << values << undo
                               << QString::fromUtf8(message);
        };
        const char* depotInBills = "该仓库已在单据中使用，不能删除！";
        const char* depotInStock = "该仓库已有库存记录，不能删除！";
        t("depot: bill header", "depot", "总仓", "insert into tBill (billcode, depotname) values (?, ?)",
            { "CG1", "总仓" }, "delete from tBill", depotInBills);
        // depotname holds 分仓, so 总仓 appears only in custname of a bill with this billtype. That
        // value alone must hold back the receiving depot.
        t("depot: receiving depot of a transfer", "depot", "总仓",
            "insert into tBill (billcode, depotname, custname, billtype) values (?, ?, ?, ?)",
            { "DB1", "分仓", "总仓", "仓库调拨" }, "delete from tBill", depotInBills);
        t("depot: material line", "depot", "总仓",
            "insert into tProductDetail (billcode, goodscode, depotname) values (?, ?, ?)", { "SC1", "M9", "总仓" },
            "delete from tProductDetail", depotInBills);
        t("depot: cost adjustment", "depot", "总仓", "insert into tPriceMaster (billcode, depotname) values (?, ?)",
            { "TJ1", "总仓" }, "delete from tPriceMaster", "该仓库已在调整成本价单中使用，不能删除！");
        t("depot: stock row", "depot", "总仓", "insert into tDepot (depotname, goodscode, qty) values (?, ?, 3)",
            { "总仓", "SP0001" }, "delete from tDepot", depotInStock);
        t("depot: stock journal", "depot", "总仓",
            "insert into tInOut (billcode, goodscode, depotname, qty, flag) values (?, ?, ?, 1, 1)",
            { "CG1", "SP0001", "总仓" }, "delete from tInOut", depotInStock);
        t("depot: opening stock", "depot", "总仓", "insert into tStart (goodscode, depotname, qty) values (?, ?, 1)",
            { "SP0001", "总仓" }, "delete from tStart", depotInStock);
        t("depot: default depot of a material", "depot", "总仓",
            "insert into tBOMDetail (productcode, goodscode, depotname) values (?, ?, ?)", { "P9", "M9", "总仓" },
            "delete from tBOMDetail", "该仓库已在BOM清单中使用，不能删除！");
        // A department issue stores the department in custname, with billtype 部门领料.
        t("department: department issue", "department", "生产部",
            "insert into tBill (billcode, custname, billtype) values (?, ?, ?)", { "LL1", "生产部", "部门领料" },
            "delete from tBill", "该部门已在单据中使用，不能删除！");
        const char* employee = "张三";
        // "user" is quoted because user is a reserved word on PostgreSQL.
        t("employee: bill handler", "employee", employee, "insert into tBill (billcode, \"user\") values (?, ?)",
            { "CG1", employee }, "delete from tBill", "该员工已在单据中使用，不能删除！");
        t("employee: cost adjustment", "employee", employee,
            "insert into tPriceMaster (billcode, username) values (?, ?)", { "TJ1", employee },
            "delete from tPriceMaster", "该员工已在调整成本价单中使用，不能删除！");
        t("employee: receipt", "employee", employee, "insert into tPay (billcode, \"user\") values (?, ?)",
            { "SK1", employee }, "delete from tPay", "该员工已在收款付款单中使用，不能删除！");
        t("employee: adjustment", "employee", employee, "insert into tCost (billcode, \"user\") values (?, ?)",
            { "CC1", employee }, "delete from tCost", "该员工已在应收应付调整中使用，不能删除！");
        t("employee: invoice", "employee", employee, "insert into tInvoice (cashcode, \"user\") values (?, ?)",
            { "KP1", employee }, "delete from tInvoice", "该员工已在发票中使用，不能删除！");
        t("employee: other income", "employee", employee, "insert into tOtherCash (cashcode, \"user\") values (?, ?)",
            { "SR1", employee }, "delete from tOtherCash", "该员工已在其他收入支出中使用，不能删除！");
        t("unit: goods unit", "units", "箱", "insert into tGoods (goodscode, goodsname, units) values (?, ?, ?)",
            { "X1", "x", "箱" }, "delete from tGoods", "该计量单位已在货品资料中使用，不能删除！");
        // The unit is found through bigunits too; here units holds a different unit.
        t("unit: big unit of a goods", "units", "箱",
            "insert into tGoods (goodscode, goodsname, units, bigunits) values (?, ?, ?, ?)", { "X1", "x", "瓶", "箱" },
            "delete from tGoods", "该计量单位已在货品资料中使用，不能删除！");
        t("payment method: receipt", "cashtype", "现金", "insert into tPay (billcode, cashtype) values (?, ?)",
            { "SK1", "现金" }, "delete from tPay", "该支付方式已在收款付款单中使用，不能删除！");
        t("payment method: other expense", "cashtype", "现金",
            "insert into tOtherCash (cashcode, cashtype) values (?, ?)", { "ZC1", "现金" }, "delete from tOtherCash",
            "该支付方式已在其他收入支出中使用，不能删除！");
        // Income and expense items share the othercashname column and are told apart by
        // othercashtype, as sameTextOfOtherKinds checks.
        t("income item", "income", "利息",
            "insert into tOtherCash (cashcode, othercashname, othercashtype) values (?, ?, ?)",
            { "SR1", "利息", "收入" }, "delete from tOtherCash", "该收入项目已在其他收入支出中使用，不能删除！");
        t("expense item", "expend", "房租",
            "insert into tOtherCash (cashcode, othercashname, othercashtype) values (?, ?, ?)",
            { "ZC1", "房租", "支出" }, "delete from tOtherCash", "该支出项目已在其他收入支出中使用，不能删除！");
        // The naming partner C9 is inserted directly, with zone set to the target entry.
        t("zone: partner", "zone", "华东", "insert into tCustom (custcode, custname, zone) values (?, ?, ?)",
            { "C9", "乙公司", "华东" }, "delete from tCustom", "该地区已在往来单位资料中使用，不能删除！");
    }
    // Steps: save, insert the naming row, expect the refusal with the record still present, undo
    // the row, expect a clean delete with the record gone, then delete the missing id once more.
    void refusedWhileNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, use);
        QFETCH(QVariantList, values);
        QFETCH(QString, undo);
        QFETCH(QString, message);
        const Target target { kind, name };
        const qint64 id = add(target);
        // Binds values to the placeholders of use.
        ExecSql(db(), use, values);

        QCOMPARE(refusal(target, id), message);
        QVERIFY(exists(target, id));

        ExecSql(db(), undo);
        QCOMPARE(refusal(target, id), QString());
        QVERIFY(!exists(target, id));
        // Deleting what is gone already is no error.
        QCOMPARE(refusal(target, id), QString());
    }

    // The first place in the order of the refusals decides when several name the record.
    void firstPlaceNamed()
    {
        // SP0001 is named by a stock row and a bill line at once. The bills message comes first,
        // and only after the bill line goes does the stock message appear.
        const Target coke { QStringLiteral("goods"), QStringLiteral("可口可乐") };
        const qint64 id = add(coke);
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty) values ('总仓', 'SP0001', 70)"));
        ExecSql(db(), QStringLiteral("insert into tBillDetail (billcode, goodscode) values ('CG1', 'SP0001')"));
        QCOMPARE(refusal(coke, id), QStringLiteral("该货品已在单据中使用，不能删除！"));
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));
        QCOMPARE(refusal(coke, id), QStringLiteral("该货品已有库存记录，不能删除！"));
    }

    // One text may name records of several kinds; each kind is held back only by its own rows.
    void sameTextOfOtherKinds()
    {
        // 销售部 is saved as a partner, a department and a depot, and 利息 as both an expense and an
        // income item.
        const Target partner { QStringLiteral("partner"), QStringLiteral("销售部") };
        const Target department { QStringLiteral("department"), QStringLiteral("销售部") };
        const Target depot { QStringLiteral("depot"), QStringLiteral("销售部") };
        const Target expense { QStringLiteral("expend"), QStringLiteral("利息") };
        const Target income { QStringLiteral("income"), QStringLiteral("利息") };
        const qint64 partnerId = add(partner);
        const qint64 departmentId = add(department);
        const qint64 depotId = add(depot);
        const qint64 expenseId = add(expense);
        const qint64 incomeId = add(income);
        // A department issue names the department in its partner column.
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, custname, billtype) values ('LL1', '销售部', '部门领料')"));
        ExecSql(db(),
            QStringLiteral(
                "insert into tOtherCash (cashcode, othercashname, othercashtype) values ('SR1', '利息', '收入')"));

        // The issue row puts 销售部 in custname, the partner-name column, yet only the department is
        // refused. The partner and depot of that name below delete cleanly.
        QCOMPARE(refusal(department, departmentId), QStringLiteral("该部门已在单据中使用，不能删除！"));
        QCOMPARE(refusal(income, incomeId), QStringLiteral("该收入项目已在其他收入支出中使用，不能删除！"));
        // Deleted because the bill's billtype marks custname as a department; a plain bill with
        // this custname would hold the partner.
        QCOMPARE(refusal(partner, partnerId), QString());
        QCOMPARE(refusal(depot, depotId), QString());
        QCOMPARE(refusal(expense, expenseId), QString());
        QVERIFY(exists(department, departmentId));
        QVERIFY(exists(income, incomeId));
    }

    // Records are named by name: while another record of the same name remains, the documents
    // still name one, so only the last of a name is held back.
    void repeatedNames_data()
    {
        // Each row saves two records named 现金 and inserts one document row naming that text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("message");
        QTest::newRow("account") << "account"
                                 << "insert into tPay (billcode, account) values ('SK1', '现金')"
                                 << "该账户已在收款付款单中使用，不能删除！";
        QTest::newRow("depot") << "depot"
                               << "insert into tBill (billcode, depotname) values ('CG1', '现金')"
                               << "该仓库已在单据中使用，不能删除！";
        QTest::newRow("partner")
            << "partner"
            << "insert into tBill (billcode, custname, billtype) values ('XS1', '现金', '销售出库')"
            << "该往来单位已在单据中使用，不能删除！";
    }
    void repeatedNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, use);
        QFETCH(QString, message);
        const Target target { kind, QStringLiteral("现金") };
        const qint64 first = add(target);
        qint64 second = 0;
        // Partners go around the module because its save refuses a repeated name.
        if (kind == u"partner") {
            // The editor refuses a second partner of one name; an import may still bring one.
            ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('C2', '现金')"));
            // Reads back the id of the directly inserted partner by its code C2.
            second = ScalarSql(db(), QStringLiteral("select id from tCustom where custcode = 'C2'")).toLongLong();
        } else {
            second = add(target);
        }
        ExecSql(db(), use);
        // The first record deletes because the second still carries the name. The second is then
        // the last of its name and is refused.
        QCOMPARE(refusal(target, first), QString());
        QVERIFY(!exists(target, first));
        QCOMPARE(refusal(target, second), message);
        QVERIFY(exists(target, second));
    }

    // Several goods at once: one in use stops them all before anything is deleted, and the
    // refusal names the goods.
    void batchDelete()
    {
        // Three goods A1, B1 and C1; only B1 gets a stock row.
        TdmGoods dm(db());
        const qint64 a = dm.save(goods(QStringLiteral("A1"), QStringLiteral("雪碧")), 0, QStringLiteral("t"));
        const qint64 b = dm.save(goods(QStringLiteral("B1"), QStringLiteral("可口可乐")), 0, QStringLiteral("t"));
        const qint64 c = dm.save(goods(QStringLiteral("C1"), QStringLiteral("芬达")), 0, QStringLiteral("t"));
        ExecSql(db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty) values ('总仓', 'B1', 70)"));

        QString message;
        try {
            dm.deleteGoods({ a, b, c });
        } catch (const RecordInUse& e) {
            message = e.message();
        }
        // The refusal prefixes the goods' name and code to the reason, then adds a line saying
        // none of the selected goods were deleted.
        QCOMPARE(message, QStringLiteral("货品“可口可乐”（B1）：该货品已有库存记录，不能删除！\n所选货品都没有删除。"));
        // All three goods remain, including A1 and C1, which nothing names.
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 3);

        ExecSql(db(), QStringLiteral("delete from tDepot"));
        // A goods listed twice or deleted meanwhile is passed over.
        QCOMPARE(dm.deleteGoods({ a, b, b, c, c + 100 }), 3);
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 0);
        // An empty list deletes nothing and returns 0.
        QCOMPARE(dm.deleteGoods({}), 0);
    }

    // More goods than one statement checks: a goods in use far down the list still stops all.
    void batchDeleteOfManyGoods()
    {
        // 1200 goods are inserted in one transaction, with codes G0000 to G1199 padded to four
        // digits so that ordering by goodscode keeps insert order.
        TdmGoods dm(db());
        {
            Transaction tr(db());
            for (int i = 0; i < 1200; ++i)
                ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                    { QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("货品") });
            tr.commit();
        }
        QList<qint64> ids;
        QSqlQuery q = OpenSql(db(), QStringLiteral("select id from tGoods order by goodscode"));
        while (q.next())
            ids << q.value(0).toLongLong();
        // G1100 sits near the end of the id list, past what one statement checks.
        ExecSql(db(), QStringLiteral("insert into tBillDetail (billcode, goodscode) values ('XS1', 'G1100')"));
        // The throw must leave every one of the 1200 rows.
        QVERIFY_THROWS_EXCEPTION(RecordInUse, dm.deleteGoods(ids));
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 1200);
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));
        // Once nothing names them, the whole list deletes and the count of deleted goods is
        // returned.
        QCOMPARE(dm.deleteGoods(ids), 1200);
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 0);
    }

    // Each check looks every naming column up by index: no table is read through.
    void checksUseIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        // The argument 3 is passed to inUseSql unchanged.
        QTest::newRow("goods") << TdmGoods::inUseSql(3);
        QTest::newRow("partner") << TdmCustom::inUseSql();
        QTest::newRow("account") << TdmAccount::inUseSql();
        // One row for each list kind that TdmType::Kinds returns, tagged with the kind.
        for (const QString& kind : TdmType::Kinds())
            QTest::newRow(qPrintable(kind)) << TdmType::inUseSql(kind);
    }
    void checksUseIndexes()
    {
        QFETCH(QString, sql);
        // An empty list means no step of the plan reads a whole table.
        QCOMPARE(scans(sql), QStringList());
    }
};

// Runs the cases without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this file.
QTEST_GUILESS_MAIN(TestInUse)
#include "tst_inuse.moc"
