/*
 * Checks the database schema the program depends on with Qt Test: the columns of tables and views,
 * which keys the database refuses to duplicate, how scripts are split into statements, the
 * triggers that copy a bill's head onto its lines, and the figures the derived views give for
 * stock, open items, order fulfilment and account movements. The helpers in the anonymous
 * namespace insert bills, lines, payments and payment lines through ExecSql with bound parameters,
 * and every test builds its data from them. The columns and uniqueKeys tests share one TestDb,
 * created in initTestCase and released in cleanupTestCase; every other test makes its own TestDb,
 * so its rows start from empty tables. Each data-driven test has a _data slot that adds rows with
 * QTest::newRow and a slot of the same name that reads them with QFETCH. Amounts are compared
 * after scaling to ten-thousandths, so results such as 0.1 + 0.2 match 0.3.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/Sql.h"

#include <QDate>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace {

// Amounts in ten-thousandths, so that comparisons are exact whatever the column type.
qint64 units(const QVariant& v)
{
    return qRound64(v.toDouble() * 10000.0);
}
// Uses the same scaling as the QVariant overload, so a query value and an expected constant round
// in the same way before they are compared.
qint64 units(double d)
{
    return qRound64(d * 10000.0);
}

// Takes the list by value, so the caller's list is left unchanged. Lowercasing makes a backend
// that reports column names in a different case still match the listed names, for example SoftName
// against softname. Sorting makes the comparison ignore column order.
QStringList lowerSorted(QStringList l)
{
    for (QString& s : l)
        s = s.toLower();
    l.sort();
    return l;
}

// Default date for bills and payments; openItems expects every dated item to carry this day.
const QDate kDay(2024, 3, 1);

// Writes a bill head. In these tests sign is 1 for stock coming in, -1 for stock going out and 0
// for orders, and a check of 1 marks the bill as audited. For a transfer, cust holds the receiving
// depot. relation holds the code of the bill this one was made from, which orderFulfilment uses.
// maker and user are fixed.
void addBill(const Database& db, const QString& code, const QString& type, int sign, int check, const QString& depot,
    const QString& cust = QString(), const QString& relation = QString())
{
    ExecSql(db,
        "insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", billtype, \"sign\", "
        "relationbill, \"check\") values (?, ?, ?, ?, 'admin', '张三', ?, ?, ?, ?)",
        { code, kDay, cust, depot, type, sign, relation, check });
}

// Writes one bill line with discount 1. money is price times number rounded to four places, so
// price 0.1 and number 1 give qRound64(1000.0) / 10000 = 0.1. inprice is the unit cost that vCount
// uses for stock value; it defaults to 0.
void addLine(
    const Database& db, const QString& bill, const QString& goods, double number, double price, double inprice = 0)
{
    ExecSql(db,
        "insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", inprice) "
        "values (?, ?, ?, ?, 1, ?, ?)",
        { bill, goods, price, number, qRound64(price * number * 10000.0) / 10000.0, inprice });
}

// Writes a payment head with a fixed customer and cash type. The tests use sign 1 for a receipt
// and -1 for a payment; the settled amounts come from addPayLine rows with the same code.
void addPayment(const Database& db, const QString& code, int sign, const QString& account, const QDate& date = kDay)
{
    ExecSql(db,
        "insert into tPay (billcode, adddate, custname, account, cashtype, \"user\", maker, \"sign\") "
        "values (?, ?, '客户甲', ?, '现金', '张三', 'admin', ?)",
        { code, date, account, sign });
}

// item is the code of what is being settled: a bill, an adjustment, or a partner code for that
// partner's opening balance, as in openItems. free is the amount waived without being paid.
void addPayLine(const Database& db, const QString& code, const QString& item, double pay, double free = 0)
{
    ExecSql(db, "insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values (?, ?, ?, ?)",
        { code, item, pay, free });
}

} // namespace

// m_shared exists only between initTestCase and cleanupTestCase. The columns and uniqueKeys tests
// use it and clear the tables they write to themselves.
class TestSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_shared;

private slots:
    // Runs once before the first test, so columns and uniqueKeys see the schema as TestDb creates
    // it.
    void initTestCase() { m_shared = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_shared.reset(); }

    // Every table and view with the columns the program reads. Tables must match exactly (plus
    // the columns we add on purpose); views may carry more columns than listed.
    void columns_data()
    {
        // A row holds the object name, the columns the program reads, the columns the schema adds
        // on purpose, and whether the table must match exactly.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("exact");

        // Splits space-separated names, skipping empty parts, so the line-wrapped string literals
        // can be joined with any spacing. Each row is registered under the table's own name.
        auto table = [](const char* name, const QString& cols, const QString& added = QString()) {
            QTest::newRow(name) << QString::fromLatin1(name) << cols.split(u' ', Qt::SkipEmptyParts)
                                << added.split(u' ', Qt::SkipEmptyParts) << true;
        };
        // A view row has no added columns and exact set to false, so the view only has to contain
        // the listed names.
        auto view = [](const char* name, const QString& cols) {
            QTest::newRow(name) << QString::fromLatin1(name) << cols.split(u' ', Qt::SkipEmptyParts) << QStringList()
                                << false;
        };
        table("tBill", "id billcode adddate custname depotname maker user memo billtype sign relationbill check");
        table("tBillDetail",
            "id billcode goodscode price number discount money smallnumber bignumber detailnote "
            "inprice depotnum",
            // each line's copy of its bill's head, for the reports
            "btype bdate bcust bdepot buser bsign");
        table("tProductDetail",
            "id billcode productcode goodscode price number discount detailnote inprice "
            "depotname basenumber depotnum");
        table("tPriceMaster", "billcode adddate depotname billtype maker username memo");
        table("tPriceDetail", "id billcode goodscode newprice detailnote");
        table("tPay", "billcode adddate custname account cashtype memo user maker sign");
        table("tPayDetail", "billcode relationbill paymoney freemoney detailmemo");
        table("tCost", "billcode adddate custname skcost fkcost user memo");
        table("tInvoice", "cashcode oldbill adddate billtype custname money user memo");
        table("tOtherCash",
            "cashcode oldbill adddate othercashname othercashtype account cashtype money user "
            "memo sign");
        table("tMemoryPrice", "billtype custname goodscode price");
        table("tDepot", "depotname goodscode qty price");
        // id orders the journal: replaying it in that order rebuilds tDepot.
        table("tInOut", "billcode goodscode qty price inprice depotname flag", "id");
        // The quantity and price columns of opening stock are ours to name.
        table("tStart", "id goodscode depotname", "qty price");
        table("tGoods",
            "id goodscode goodsname goodsunit barcode units bigunits conversion py goodstype typecode "
            "goodscategory depotup depotdown inprice outprice inpricelimit outpricelimit price1 "
            "price2 memo maker editor");
        table("tCustom",
            "id custcode custname zone py custtype typecode zip fr tel mobile fax contact website "
            "email address carriageaddress accountname companycode bankname account taxcode memo "
            "startmoneys startmoneyf maker editor");
        table("tType", "id type code name note");
        table("tTree", "type code name");
        // Account names may repeat: id tells the rows apart.
        table("tAccount", "name account bankname startmoney memo", "id");
        table("tBOM", "id goodscode goodsname goodsunit units");
        table("tBOMDetail", "id productcode goodscode number depotname");
        table("tUser", "id username password status authority type memo team");
        table("tAuthority", "code name authority");
        // Mixed-case names such as SoftName still match because both sides go through lowerSorted.
        table("tSoftInfo",
            "SoftName Version DBVersion dotPrice dotNumber dotMoney goodscodecheck custcodecheck "
            "goodscode custcode DefaultMeterialDepot defaultDepot defaultDepart defaultSupply "
            "defaultCust fuchuku memoryprice bigunit");
        table("tCompany", "ID Company Contact Address Zip fax tel Email");
        table("tBillType",
            "name caption logo sign custname CustTable CustField CustType SelectCust "
            "relationbilltype showcategory showdepot DefaultPrice actionname checkaction "
            "uncheckaction");
        table("tFieldShow", "TableName Field Name Show ShowID Width SumField DotSize ReadOnly showmoney");
        table("tImport", "tablename FieldName S_Field F_Field need", "id");
        table("tTempAllPayBill", "billcode adddate custname tmon billtype paiedmoney flag payflag");
        table("tTempCash", "id cashcode adddate billtype money account cashtype memo user sign");
        // Checked with view, so tCash only needs to contain these columns; accountMovements reads
        // it as one row per receipt or payment document.
        view("tCash", "cashcode billcode adddate billtype custname account cashtype memo user maker sign money");
        view("vBillDetail",
            "billcode adddate custname depotname billtype sign check user maker memo goodscode "
            "goodsname goodsunit units price number discount money inprice id");
        view("vCount",
            "adddate billcode billtype custname sign number price money inprice depotname user maker "
            "goodscode goodsname goodsunit units check");
        view("vChooseBill",
            "adddate billcode custname memo user maker depotname billtype goodscode goodsname "
            "goodsunit units bigunits conversion price discount tnum fnum");
        view("vProductDetail", "adddate productcode goodscode goodsname goodsunit units number price");
        view("vPayDetail", "billcode adddate maker custname account cashtype memo user paymoney sign");
        view("vCash", "billcode adddate billtype paymoney account cashtype memo user sign");
        view("vAllPayBill", "billcode adddate custname tmon billtype paiedmoney flag payflag");
    }

    void columns()
    {
        QFETCH(QString, object);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, added);
        QFETCH(bool, exact);
        // The where 1 = 0 condition returns no rows, but the record still describes every column,
        // so the same query works for tables and for views. The object name comes from the fixed
        // data rows.
        const QSqlRecord rec = OpenSql(m_shared->db(), "select * from " + object + " where 1 = 0").record();
        QStringList actual;
        for (int i = 0; i < rec.count(); ++i)
            actual << rec.fieldName(i);
        actual = lowerSorted(actual);
        // An exact match compares the whole sorted lists, so an unexpected extra column fails the
        // row as surely as a missing one.
        if (exact) {
            QCOMPARE(actual, lowerSorted(listed + added));
        } else {
            // Checking each listed name separately reports exactly which column a view lacks.
            for (const QString& c : lowerSorted(listed))
                QVERIFY2(actual.contains(c), qPrintable(object + " lacks " + c));
        }
    }

    // Keys that must be unique are refused a second time by the database itself; names the
    // system lets repeat are accepted twice.
    void uniqueKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("first");
        QTest::addColumn<QVariantList>("second");
        QTest::addColumn<bool>("secondFails");

        const QString bill = "insert into tBill (billcode, billtype) values (?, ?)";
        // The second row has another bill type but the same code and must still be refused, which
        // shows billcode alone is the unique key.
        QTest::newRow("bill number") << "tBill" << bill << QVariantList { "CG202403010001", "采购入库" }
                                     << QVariantList { "CG202403010001", "采购退货" } << true;
        QTest::newRow("payment number") << "tPay"
                                        << "insert into tPay (billcode, custname) values (?, ?)"
                                        << QVariantList { "SK202403010001", "甲" }
                                        << QVariantList { "SK202403010001", "乙" } << true;
        QTest::newRow("adjustment number")
            << "tCost"
            << "insert into tCost (billcode, skcost) values (?, ?)" << QVariantList { "CC202403010001", 1 }
            << QVariantList { "CC202403010001", 2 } << true;
        QTest::newRow("cost adjustment number")
            << "tPriceMaster"
            << "insert into tPriceMaster (billcode, depotname) values (?, ?)" << QVariantList { "TJ202403010001", "A" }
            << QVariantList { "TJ202403010001", "B" } << true;
        QTest::newRow("invoice number") << "tInvoice"
                                        << "insert into tInvoice (cashcode, billtype) values (?, ?)"
                                        << QVariantList { "SP202403010001", "收票" }
                                        << QVariantList { "SP202403010001", "收票" } << true;
        QTest::newRow("other cash number")
            << "tOtherCash"
            << "insert into tOtherCash (cashcode, othercashtype) values (?, ?)"
            << QVariantList { "ZC202403010001", "支出" } << QVariantList { "ZC202403010001", "收入" } << true;
        QTest::newRow("goods code") << "tGoods"
                                    << "insert into tGoods (goodscode, goodsname) values (?, ?)"
                                    << QVariantList { "G001", "螺丝" } << QVariantList { "G001", "螺母" } << true;
        QTest::newRow("partner code") << "tCustom"
                                      << "insert into tCustom (custcode, custname) values (?, ?)"
                                      << QVariantList { "C001", "甲" } << QVariantList { "C001", "乙" } << true;
        // Same custname under a different custcode is accepted, so the name carries no uniqueness
        // constraint.
        QTest::newRow("partner name repeats")
            << "tCustom"
            << "insert into tCustom (custcode, custname) values (?, ?)" << QVariantList { "C001", "甲" }
            << QVariantList { "C002", "甲" } << false;
        const QString depot = "insert into tDepot (depotname, goodscode, qty) values (?, ?, ?)";
        // With depot, the key is the pair of depot name and goods code: the same pair is refused,
        // while the next row accepts the same goods in another depot.
        QTest::newRow("depot row") << "tDepot" << depot << QVariantList { "一号库", "G001", 1 }
                                   << QVariantList { "一号库", "G001", 2 } << true;
        QTest::newRow("same goods, other depot") << "tDepot" << depot << QVariantList { "一号库", "G001", 1 }
                                                 << QVariantList { "二号库", "G001", 2 } << false;
        const QString tree = "insert into tTree (\"type\", code, \"name\") values (?, ?, ?)";
        // The tree type is part of the key: code 01 repeats freely across trees but not within
        // one.
        QTest::newRow("category code") << "tTree" << tree << QVariantList { "goods", "01", "五金" }
                                       << QVariantList { "goods", "01", "电器" } << true;
        QTest::newRow("same code, other tree") << "tTree" << tree << QVariantList { "goods", "01", "五金" }
                                               << QVariantList { "cust", "01", "华东" } << false;
        QTest::newRow("lookup code") << "tType"
                                     << "insert into tType (\"type\", code, \"name\") values (?, ?, ?)"
                                     << QVariantList { "depot", "01", "一号库" }
                                     << QVariantList { "depot", "01", "二号库" } << true;
        const QString memory = "insert into tMemoryPrice (billtype, custname, goodscode, price) values (?, ?, ?, ?)";
        // Bill type is part of the remembered-price key, so the same partner and goods may hold
        // one price per bill type.
        QTest::newRow("remembered price") << "tMemoryPrice" << memory << QVariantList { "采购入库", "甲", "G001", 1 }
                                          << QVariantList { "采购入库", "甲", "G001", 2 } << true;
        QTest::newRow("remembered price, other kind")
            << "tMemoryPrice" << memory << QVariantList { "采购入库", "甲", "G001", 1 }
            << QVariantList { "采购退货", "甲", "G001", 2 } << false;
        const QString bom = "insert into tBOMDetail (productcode, goodscode, \"number\") values (?, ?, ?)";
        // A material may appear once per product; the next row shows the same material is accepted
        // under another product.
        QTest::newRow("material of a product")
            << "tBOMDetail" << bom << QVariantList { "P1", "M1", 1 } << QVariantList { "P1", "M1", 2 } << true;
        QTest::newRow("same material, other product")
            << "tBOMDetail" << bom << QVariantList { "P1", "M1", 1 } << QVariantList { "P2", "M1", 2 } << false;
        QTest::newRow("account name repeats") << "tAccount"
                                              << "insert into tAccount (\"name\", startmoney) values (?, ?)"
                                              << QVariantList { "现金", 1 } << QVariantList { "现金", 2 } << false;
        // Both rows bind an empty password, so only the repeated user name is being tested.
        QTest::newRow("user name repeats") << "tUser"
                                           << "insert into tUser (username, \"password\") values (?, ?)"
                                           << QVariantList { "li", "" } << QVariantList { "li", "" } << false;
    }

    void uniqueKeys()
    {
        QFETCH(QString, table);
        QFETCH(QString, sql);
        QFETCH(QVariantList, first);
        QFETCH(QVariantList, second);
        QFETCH(bool, secondFails);
        const Database& db = m_shared->db();
        // Clears the shared table first, because earlier rows of this test may have left rows in
        // it, for example C001 in tCustom, and those would make the first insert collide.
        ExecSql(db, "delete from " + table);
        ExecSql(db, sql, first);
        // Set only when ExecSql throws DbError; any other exception ends the row as an error
        // rather than as an expected refusal.
        bool failed = false;
        try {
            ExecSql(db, sql, second);
        } catch (const DbError&) {
            failed = true;
        }
        QCOMPARE(failed, secondFails);
        // The count shows that a refused insert left nothing behind: 1 row when the second insert
        // fails, 2 when it is accepted.
        QCOMPARE(ScalarSql(db, "select count(*) from " + table).toInt(), secondFails ? 1 : 2);
        // Empties the table again so the next data row and later tests start from a clean table.
        ExecSql(db, "delete from " + table);
    }

    // Stock from vCount follows what audit posts: receipts, issues, both sides of a transfer,
    // products and their materials; unaudited bills and orders move nothing.
    // A script splits at the semicolons that end statements: not inside quotes, comments, $$
    // bodies or the body of a SQLite trigger.
    void scriptStatements()
    {
        // Five statements: a table followed by a comment that contains a semicolon, an insert with
        // a semicolon inside quotes, a SQLite trigger whose begin…end body holds two semicolons, a
        // plpgsql function with a $$ body, and a final index that has no closing semicolon.
        const QString script = QStringLiteral(
            "create table a (x text); -- a; comment\n"
            "insert into a values ('x;y');\n"
            "create trigger t after insert on a when new.x is null\nbegin\n"
            "    update a set x = 'e;nd' where rowid = new.rowid;\n    delete from a where x = '';\nend;\n"
            "create function f() returns trigger language plpgsql as $$ begin return new; end $$;\n"
            "create index if not exists i on a (x)");
        const QStringList parts = Schema::SplitStatements(script);
        // Five parts means no split happened inside the comment, the quotes, the trigger body or
        // the $$ body, and that the last statement still counts without a semicolon.
        QCOMPARE(parts.size(), 5);
        QVERIFY(parts[2].startsWith(QStringLiteral("create trigger t")));
        // Ending in end shows the body was kept whole and the terminating semicolon was removed.
        QVERIFY(parts[2].endsWith(QStringLiteral("end")));
        QVERIFY(parts[2].contains(QStringLiteral("delete from a")));
        QVERIFY(parts[3].endsWith(QStringLiteral("end $$")));
        // The exact comparison shows the newline after the preceding semicolon is trimmed from the
        // statement.
        QCOMPARE(parts[4], QStringLiteral("create index if not exists i on a (x)"));
    }

    // Every line carries its bill's head, however the two were written: lines after the head or
    // before it, a head edited or audited, a line moved to another bill, a bill renumbered.
    void lineHeadsFollowTheirBill()
    {
        TestDb t;
        const Database& db = t.db();
        // Reads the first line with the given goods code, along with the seven head fields copied
        // onto it. Index 2 is the date and is formatted as ISO text so it compares with the bill's
        // date. A missing line gives "no line", so the comparison fails visibly instead of
        // matching an empty bill.
        auto head = [&](const QString& goods) {
            QSqlQuery q = OpenSql(db,
                "select billcode, btype, bdate, bcust, bdepot, buser, bsign from tBillDetail "
                "where goodscode = ?",
                { goods });
            if (!q.next())
                return QStringList { "no line" };
            QStringList out;
            for (int i = 0; i < 7; ++i)
                out << (i == 2 ? q.value(i).toDate().toString(Qt::ISODate) : q.value(i).toString());
            return out;
        };
        // Reads the same seven fields from tBill in the same order, so the two lists compare
        // element by element; it returns an empty list when no bill has that code.
        auto bill = [&](const QString& code) {
            QSqlQuery q = OpenSql(db,
                "select billcode, billtype, adddate, custname, depotname, \"user\", \"sign\" from tBill "
                "where billcode = ?",
                { code });
            QStringList out;
            if (q.next())
                for (int i = 0; i < 7; ++i)
                    out << (i == 2 ? q.value(i).toDate().toString(Qt::ISODate) : q.value(i).toString());
            return out;
        };

        addBill(db, "XS1", "销售出库", -1, 0, "一号库", "客户甲");
        addLine(db, "XS1", "G1", 1, 2);
        QCOMPARE(head("G1"), bill("XS1"));

        // A line written before its head gets it when the head comes.
        addLine(db, "CG1", "G2", 1, 2);
        // Index 1 is btype, which stays empty while the line's bill does not exist yet.
        QVERIFY(head("G2").at(1).isEmpty());
        addBill(db, "CG1", "采购入库", 1, 0, "二号库", "供应商乙");
        QCOMPARE(head("G2"), bill("CG1"));

        // An edit of the head reaches the lines.
        ExecSql(db,
            "update tBill set adddate = ?, custname = '客户丙', depotname = '二号库', \"user\" = '李四' "
            "where billcode = 'XS1'",
            { QDate(2024, 5, 6) });
        QCOMPARE(head("G1"), bill("XS1"));
        // Confirms the depot really changed, so the equality above cannot come from both sides
        // staying unchanged.
        QCOMPARE(head("G1").at(4), QStringLiteral("二号库"));

        // A line written with its head (as a bulk writer does) keeps what it was given.
        ExecSql(db,
            "insert into tBillDetail (billcode, goodscode, btype, bdate, bcust, bdepot, buser, bsign) "
            "values ('XS1', 'G3', '销售出库', ?, '客户丙', '二号库', '李四', -1)",
            { QDate(2024, 5, 6) });
        QCOMPARE(head("G3"), bill("XS1"));

        // A line moved to another bill takes that bill's head.
        ExecSql(db, "update tBillDetail set billcode = 'CG1' where goodscode = 'G1'");
        // G1 now takes CG1's head, which means the type becomes 采购入库 and the sign becomes 1
        // instead of XS1's -1.
        QCOMPARE(head("G1"), bill("CG1"));

        // A bill renumbered, head first or lines first.
        ExecSql(db, "update tBill set billcode = 'CG2' where billcode = 'CG1'");
        ExecSql(db, "update tBillDetail set billcode = 'CG2' where billcode = 'CG1'");
        QCOMPARE(head("G1"), bill("CG2"));
        ExecSql(db, "update tBillDetail set billcode = 'CG3' where billcode = 'CG2'");
        ExecSql(db, "update tBill set billcode = 'CG3' where billcode = 'CG2'");
        QCOMPARE(head("G1"), bill("CG3"));
        // G2 belonged to CG1 from the start and followed both renumberings.
        QCOMPARE(head("G2"), bill("CG3"));

        // An update that changes nothing of the head leaves the lines alone; the memo is not copied.
        ExecSql(db, "update tBill set \"memo\" = 'x', billtype = billtype where billcode = 'CG3'");
        // Assigning billtype to itself changes no copied field, and memo is not one of the copied
        // fields, so the lines are expected to stay exactly as before.
        QCOMPARE(head("G2"), bill("CG3"));
    }

    void stockFromCountView()
    {
        TestDb t;
        const Database& db = t.db();
        const QString A = "一号库", B = "二号库";
        addBill(db, "CG1", "采购入库", 1, 1, A, "供应商乙");
        addLine(db, "CG1", "G1", 10, 3, 3);
        addLine(db, "CG1", "G1", 10, 5, 5);
        addLine(db, "CG1", "G2", 10, 2, 2);
        addBill(db, "CG2", "采购入库", 1, 1, B, "供应商乙");
        addLine(db, "CG2", "G1", 5, 6, 6);
        addBill(db, "XS1", "销售出库", -1, 1, A, "客户甲");
        addLine(db, "XS1", "G1", 5, 9, 4);
        // A transfer is written once with sign -1 from A; vCount has to produce the receiving row
        // in B itself, which is why DB1 yields two rows below.
        addBill(db, "DB1", "仓库调拨", -1, 1, A, B); // receiving depot in custname
        addLine(db, "DB1", "G1", 5, 4, 4);
        addBill(db, "SC1", "生产加工", 1, 1, B);
        addLine(db, "SC1", "P1", 2, 11, 11);
        // The G1 material has an empty depot, so it is taken from SC1's depot B; the G2 material
        // names depot A explicitly.
        ExecSql(db,
            "insert into tProductDetail (billcode, productcode, goodscode, price, \"number\", inprice, depotname) "
            "values ('SC1', 'P1', 'G1', 5, 3, 5, ''), ('SC1', 'P1', 'G2', 2, 4, 2, ?)",
            { A });
        addBill(db, "CG3", "采购入库", 1, 0, A, "供应商乙"); // not audited
        addLine(db, "CG3", "G1", 100, 1, 1);
        addBill(db, "DD1", "采购订单", 0, 1, A, "供应商乙");
        addLine(db, "DD1", "G1", 50, 3, 3);

        struct Case {
            const char* goods;
            QString depot;
            double qty;
            double avg;
        };
        // Tracing G1 in A: the quantity is 10 + 10 - 5 - 5 = 10 and the value is 30 + 50 - 20 - 20
        // = 40, so the average is 4. Sales and transfers are valued at their inprice, not at the
        // selling price.
        const Case cases[] = {
            { "G1", A, 10, 4 }, // 10@3 + 10@5 - 5 sold - 5 transferred out at cost 4
            { "G1", B, 7, 5 }, // 5@6 + 5@4 received by transfer - 3 used as material (empty depot: the bill's)
            { "G2", A, 6, 2 }, // 10@2 - 4 used as material from its own depot
            { "P1", B, 2, 11 }, // produced
            { "P1", A, 0, 0 }, // never there
        };
        for (const Case& c : cases) {
            QSqlQuery q = OpenSql(db,
                "select sum(\"number\" * \"sign\"), sum(\"number\" * inprice * \"sign\") from vCount "
                "where goodscode = ? and depotname = ?",
                { c.goods, c.depot });
            QVERIFY(q.next());
            const double qty = q.value(0).toDouble();
            // A zero quantity would make the division meaningless, so the average is taken as 0,
            // which is what the P1 row in depot A expects.
            const double avg = qty == 0 ? 0 : q.value(1).toDouble() / qty;
            QVERIFY2(units(qty) == units(c.qty), qPrintable(QString("%1 %2 qty %3").arg(c.goods, c.depot).arg(qty)));
            QVERIFY2(units(avg) == units(c.avg), qPrintable(QString("%1 %2 avg %3").arg(c.goods, c.depot).arg(avg)));
        }
        QCOMPARE(ScalarSql(db, "select count(*) from vCount where billcode = 'DB1'").toInt(), 2);
        // Three rows: the produced P1 and its two materials. The check below confirms the
        // materials leave stock as 3 + 4 = 7 with sign -1.
        QCOMPARE(ScalarSql(db, "select count(*) from vCount where billcode = 'SC1'").toInt(), 3);
        QCOMPARE(ScalarSql(db, "select count(*) from vCount where billcode = 'CG3'").toInt(), 0);
        QCOMPARE(
            ScalarSql(db, "select sum(\"number\") from vCount where billcode = 'SC1' and \"sign\" = -1").toDouble(),
            7.0);
    }

    // The three kinds of open items, their sides and directions, and what has been settled.
    void openItems()
    {
        TestDb t;
        const Database& db = t.db();
        // startmoneys is an opening receivable and startmoneyf an opening payable. Z001 has
        // neither, yet is still expected to appear as an item of 0.
        const QString sql = "insert into tCustom (custcode, custname, startmoneys, startmoneyf) values (?, ?, ?, ?)";
        ExecSql(db, sql, { "C001", "客户甲", 500, 0 });
        ExecSql(db, sql, { "S001", "供应商乙", 0, 300 });
        ExecSql(db, sql, { "B001", "两头丙", 100, 50 });
        ExecSql(db, sql, { "Z001", "无期初丁", 0, 0 });
        addBill(db, "XS1", "销售出库", -1, 1, "一号库", "客户甲");
        addLine(db, "XS1", "G1", 1, 0.1);
        addLine(db, "XS1", "G2", 1, 0.2);
        // XT1 is not audited, yet it is still expected among the open items, while the order DD1
        // and the 其他出库 bill QC1 are not, so the item count stays at 11.
        addBill(db, "XT1", "销售退货", 1, 0, "一号库", "客户甲");
        addLine(db, "XT1", "G1", 10, 5);
        addBill(db, "CG1", "采购入库", 1, 1, "一号库", "供应商乙");
        addLine(db, "CG1", "G1", 10, 10);
        addBill(db, "CT1", "采购退货", -1, 1, "一号库", "供应商乙");
        addLine(db, "CT1", "G1", 2, 10);
        addBill(db, "DD1", "销售订单", 0, 1, "一号库", "客户甲");
        addLine(db, "DD1", "G1", 99, 10);
        addBill(db, "QC1", "其他出库", -1, 1, "一号库", "客户甲");
        addLine(db, "QC1", "G1", 1, 10);
        const QString cost = "insert into tCost (billcode, adddate, custname, skcost, fkcost) values (?, ?, ?, ?, ?)";
        ExecSql(db, cost, { "CC1", kDay, "客户甲", 200, 0 });
        ExecSql(db, cost, { "CC2", kDay, "客户甲", -50, 0 });
        ExecSql(db, cost, { "CC3", kDay, "供应商乙", 0, 80 });
        addPayment(db, "SK1", 1, "现金");
        addPayLine(db, "SK1", "XS1", 0.3);
        addPayLine(db, "SK1", "C001", 100, 20);
        // A negative payment line settles the negative adjustment CC2.
        addPayLine(db, "SK1", "CC2", -50);
        addPayment(db, "FK1", -1, "现金");
        addPayLine(db, "FK1", "CG1", 40);
        addPayment(db, "FK2", -1, "现金");
        // FK1 and FK2 together pay 50 on CG1 and waive 5, leaving 45 open.
        addPayLine(db, "FK2", "CG1", 10, 5);

        struct Item {
            const char* code;
            const char* type;
            double tmon, paied, free;
            int flag, payflag;
            double open;
        };
        // Each expected row satisfies open = tmon × payflag − paied − free. For XT1 that gives 50
        // × -1 − 0 = -50, and for C001 it gives 500 − 100 − 20 = 380.
        const Item items[] = {
            { "XS1", "销售出库", 0.3, 0.3, 0, 1, 1, 0 }, // 0.1 + 0.2 settled by 0.3
            { "XT1", "销售退货", 50, 0, 0, 1, -1, -50 },
            { "CG1", "采购入库", 100, 50, 5, -1, 1, 45 },
            { "CT1", "采购退货", 20, 0, 0, -1, -1, -20 },
            { "CC1", "应收调整", 200, 0, 0, 1, 1, 200 },
            { "CC2", "应收调整", 50, -50, 0, 1, -1, 0 }, // negative adjustment runs the other way
            { "CC3", "应付调整", 80, 0, 0, -1, 1, 80 },
            { "C001", "期初应收", 500, 100, 20, 1, 1, 380 },
            { "S001", "期初应付", 300, 0, 0, -1, 1, 300 },
            { "B001", "期初应付", 150, 0, 0, -1, 1, 150 }, // both openings: one item of their sum
            { "Z001", "期初应收", 0, 0, 0, 1, 1, 0 },
        };
        // Comparing the total count ensures that nothing outside the listed eleven, such as orders
        // or QC1, appears in the view.
        QCOMPARE(ScalarSql(db, "select count(*) from vAllPayBill").toInt(), int(std::size(items)));
        for (const Item& it : items) {
            QSqlQuery q = OpenSql(db,
                "select billtype, tmon, paiedmoney, freemoney, flag, payflag, openmoney, adddate "
                "from vAllPayBill where billcode = ?",
                { it.code });
            QVERIFY2(q.next(), it.code);
            const QString what = QString::fromLatin1(it.code);
            QCOMPARE(q.value(0).toString(), QString::fromUtf8(it.type));
            QVERIFY2(units(q.value(1)) == units(it.tmon), qPrintable(what + " tmon " + q.value(1).toString()));
            QVERIFY2(units(q.value(2)) == units(it.paied), qPrintable(what + " paied " + q.value(2).toString()));
            QVERIFY2(units(q.value(3)) == units(it.free), qPrintable(what + " free " + q.value(3).toString()));
            QCOMPARE(q.value(4).toInt(), it.flag);
            QCOMPARE(q.value(5).toInt(), it.payflag);
            QVERIFY2(units(q.value(6)) == units(it.open), qPrintable(what + " open " + q.value(6).toString()));
            // Opening balances carry no date, while every bill and adjustment carries kDay.
            if (QString::fromUtf8(it.type).startsWith(QStringLiteral("期初")))
                QVERIFY2(q.value(7).isNull(), qPrintable(what + " has a date"));
            else
                QCOMPARE(DateValue(q.value(7)), kDay);
        }

        // A receipt lists the customer's items still open, compared at 4 places.
        QSqlQuery q = OpenSql(db,
            "select billcode from vAllPayBill where custname = ? and flag = 1 and " + db.round4("tmon") + " <> "
                + db.round4("(paiedmoney + freemoney) * payflag") + " order by billcode",
            { "客户甲" });
        QStringList open;
        while (q.next())
            open << q.value(0).toString();
        // XS1 (0.3 against 0.3) and CC2 (50 against -50 × -1) are equal at four places and drop
        // out, leaving C001, CC1 and XT1. Rounding keeps the 0.1 + 0.2 lines from leaving a tiny
        // remainder.
        QCOMPARE(open, (QStringList { "C001", "CC1", "XT1" }));
    }

    // Ordered against delivered quantities, delivered by any bill made from the order.
    void orderFulfilment()
    {
        TestDb t;
        const Database& db = t.db();
        addBill(db, "DD1", "销售订单", 0, 0, "一号库", "客户甲");
        addLine(db, "DD1", "G1", 10, 5);
        addLine(db, "DD1", "G2", 5, 5);
        // XS1 and XS2 name DD1 as their source bill, so their quantities count against it; XS3
        // names no source and does not.
        addBill(db, "XS1", "销售出库", -1, 1, "一号库", "客户甲", "DD1");
        addLine(db, "XS1", "G1", 4, 5);
        addBill(db, "XS2", "销售出库", -1, 0, "一号库", "客户甲", "DD1"); // saved, not audited: counts
        addLine(db, "XS2", "G1", 2, 5);
        addLine(db, "XS2", "G3", 7, 5); // not on the order
        addBill(db, "XS3", "销售出库", -1, 1, "一号库", "客户甲"); // not from the order
        addLine(db, "XS3", "G1", 100, 5);
        // Two lines of one goods: deliveries fill them in line order.
        addBill(db, "DD2", "采购订单", 0, 0, "一号库", "供应商乙");
        addLine(db, "DD2", "G1", 5, 3);
        addLine(db, "DD2", "G1", 5, 3);
        addBill(db, "CG1", "采购入库", 1, 1, "一号库", "供应商乙", "DD2");
        addLine(db, "CG1", "G1", 7, 3);

        // Ordering by id keeps the two DD2 G1 lines in line order, which the expected 5/5 before
        // 5/2 relies on.
        QSqlQuery q = OpenSql(db, "select billcode, goodscode, tnum, fnum from vChooseBill order by billcode, id");
        QStringList rows;
        while (q.next())
            rows << QString("%1 %2 %3/%4")
                        .arg(q.value(0).toString(), q.value(1).toString())
                        .arg(q.value(2).toDouble())
                        .arg(q.value(3).toDouble());
        // DD1 G1 received 4 + 2 = 6, counting the unaudited XS2. G3 is not on the order and gets
        // no row. CG1's 7 fill DD2's first line up to 5 and put the remaining 2 on the second.
        QCOMPARE(rows, (QStringList { "DD1 G1 10/6", "DD1 G2 5/0", "DD2 G1 5/5", "DD2 G1 5/2" }));
        // The lines still not fully delivered are DD1 G1, DD1 G2 and DD2's second line.
        QCOMPARE(ScalarSql(db, "select count(*) from vChooseBill where tnum > fnum").toInt(), 3);
    }

    // Account movements: the opening balance, receipts and payments (one row per document) and
    // other income and expense.
    void accountMovements()
    {
        TestDb t;
        const Database& db = t.db();
        ExecSql(db, "insert into tAccount (\"name\", startmoney) values ('现金', 1000), ('银行', 0)");
        addPayment(db, "SK1", 1, "现金");
        addPayLine(db, "SK1", "XS1", 30);
        addPayLine(db, "SK1", "XS2", 20);
        addPayment(db, "FK1", -1, "银行", kDay.addDays(1));
        addPayLine(db, "FK1", "CG1", 10);
        const QString other = "insert into tOtherCash (cashcode, adddate, othercashname, othercashtype, account, "
                              "cashtype, \"money\", \"sign\") values (?, ?, ?, ?, ?, '现金', ?, ?)";
        ExecSql(db, other, { "ZC1", kDay, "房租", "支出", "现金", 15, -1 });
        ExecSql(db, other, { "SR1", kDay, "利息", "收入", "银行", 25, 1 });

        struct Row {
            const char* account;
            const char* type;
            double amount;
            int sign;
        };
        // SK1's two lines (30 + 20) give one 收款 row of 50. FK1 is dated a day later, so it sorts
        // after 收入 within 银行.
        const Row rows[] = {
            { "现金", "期初余额", 1000, 1 },
            { "现金", "收款", 50, 1 },
            { "现金", "支出", 15, -1 },
            { "银行", "收入", 25, 1 },
            { "银行", "付款", 10, -1 },
        };
        QSqlQuery q = OpenSql(db,
            "select account, billtype, paymoney, \"sign\", adddate, billcode from vCash "
            "order by account, adddate, billcode");
        int n = 0;
        for (const Row& r : rows) {
            QVERIFY(q.next());
            ++n;
            QCOMPARE(q.value(0).toString(), QString::fromUtf8(r.account));
            QCOMPARE(q.value(1).toString(), QString::fromUtf8(r.type));
            QCOMPARE(units(q.value(2)), units(r.amount));
            QCOMPARE(q.value(3).toInt(), r.sign);
        }
        // 银行 starts at 0, so it has no 期初余额 row and the query has exactly five rows.
        QVERIFY2(!q.next(), "an account without opening balance has no opening row");
        QCOMPARE(n, 5);
        // Exactly one row has a date before 2000, the opening row, so it sorts ahead of dated
        // movements when ordered by date.
        QVERIFY(ScalarSql(db, "select count(*) from vCash where adddate < ?", { QDate(2000, 1, 1) }).toInt() == 1);
        const QString balance = "select sum(paymoney * \"sign\") from vCash where account = ?";
        // 现金 comes to 1000 + 50 - 15 = 1035, and 银行 to 25 - 10 = 15.
        QCOMPARE(units(ScalarSql(db, balance, { "现金" })), units(1035));
        QCOMPARE(units(ScalarSql(db, balance, { "银行" })), units(15));

        // tCash: one row per receipt or payment document.
        QSqlQuery c = OpenSql(db, "select cashcode, billtype, \"money\" from tCash order by cashcode");
        QStringList docs;
        while (c.next())
            docs << QString("%1 %2 %3").arg(c.value(0).toString(), c.value(1).toString()).arg(c.value(2).toDouble());
        // Only receipts and payments appear here, not other income or expense; FK1 sorts before
        // SK1, and 10.0 prints as 10.
        QCOMPARE(docs, (QStringList { "FK1 付款 10", "SK1 收款 50" }));
    }

    // Text with a quote goes through bound parameters and is found again, also by a pattern.
    void quoteInName()
    {
        TestDb t;
        const Database& db = t.db();
        const QString name = "O'Brien";
        // The quote travels as a bound value, so it cannot end the SQL string.
        ExecSql(db, "insert into tCustom (custcode, custname, startmoneys) values (?, ?, ?)", { "C009", name, 12 });
        QCOMPARE(ScalarSql(db, "select custcode from tCustom where custname = ?", { name }).toString(),
            QStringLiteral("C009"));
        // The pattern is lowercase and the stored name is not, so the operator returned by likeOp
        // must match without regard to case.
        QCOMPARE(ScalarSql(db, "select custname from tCustom where custname " + db.likeOp() + " ?", { "%o'brien%" })
                     .toString(),
            name);
        // A partner with an opening receivable appears in vAllPayBill under its custcode, and that
        // item keeps the quoted name.
        QCOMPARE(ScalarSql(db, "select billcode from vAllPayBill where custname = ?", { name }).toString(),
            QStringLiteral("C009"));
    }
};

// Runs the tests without creating a GUI application; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
