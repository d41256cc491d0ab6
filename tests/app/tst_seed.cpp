/*
 * Checks the rows a newly created database holds by reading them back with OpenSql and ScalarSql
 * through Qt Test, with each slot building its own TestDb. governedActions is the hand-kept list
 * of rights-checked actions, and catalogueActions reads the rights catalogue from tAuthority. The
 * catalogue, bill-kind and administrator tests all measure against that catalogue, so the rights
 * list, the command names each bill kind stores and the administrator's rights text must change
 * together. Data-driven slots pair a _data method that fills rows with a slot that fetches one row
 * per run.
 */
#include "TestDb.h"
#include "app/Passwords.h"
#include "app/Sql.h"

#include <QSet>
#include <QSqlRecord>
#include <QtTest>

// The rows a new database carries: settings, company, rights catalogue, bill kinds,
// import mappings, fixed grid layouts and the administrator.
class TestSeed : public QObject {
    Q_OBJECT

    // Every main-window action whose use a right decides. ChangePassword stays open to every
    // user for their own password; AddSplitBill and EditSplitBill do nothing.
    static QStringList governedActions()
    {
        // catalogue() compares this list with the catalogue in both directions and by size, so a
        // right added on one side only fails there. The group comments are only for reading: order
        // plays no part.
        return {
            // system
            "SetUser",
            "SetOption",
            "SetBillType",
            "DesignBill",
            "ExcelToDBGoods",
            "ExcelToDBStart",
            "ExcelToDBCust",
            "CompactDB",
            "ClearData",
            "Backup",
            "Restore",
            "SCheckDepot",
            // master data
            "SetDepartment",
            "SetDepot",
            "SetEmployee",
            "SetUnits",
            "SetCashType",
            "SetAccount",
            "AddAccount",
            "EditAccount",
            "DelAccount",
            "SetIncome",
            "SetExpend",
            "SetZone",
            "SetGoods",
            "AddGoods",
            "EditGoods",
            "DelGoods",
            "GoodsType",
            "SetCust",
            "CustType",
            "SetCompany",
            "BOM",
            // bills
            "AddStockOrder",
            "EditStockOrder",
            "DelStockOrder",
            "AddStockBill",
            "EditStockBill",
            "DelStockBill",
            "AddStockBack",
            "EditStockBack",
            "DelStockBack",
            "AddSaleOrder",
            "EditSaleOrder",
            "DelSaleOrder",
            "AddSaleBill",
            "EditSaleBill",
            "DelSaleBill",
            "AddSaleBack",
            "EditSaleBack",
            "DelSaleBack",
            "AddLingliao",
            "EditLingliao",
            "DelLingliao",
            "AddTuiliao",
            "EditTuiliao",
            "DelTuiliao",
            "AddInBill",
            "EditInBill",
            "DelInBill",
            "AddOutBill",
            "EditOutBill",
            "DelOutBill",
            "AddPandian",
            "EditPandian",
            "DelPandian",
            "AddDiaobo",
            "EditDiaobo",
            "DelDiaobo",
            "AddProductBill",
            "EditProductBill",
            "DelProductBill",
            "CheckBillStock",
            "UnCheckStock",
            "CheckBillSale",
            "UnCheckSale",
            "CheckBillDepot",
            "UnCheckDepot",
            "CheckBillProduct",
            "UnCheckProduct",
            "CheckBillSplit",
            "UnCheckSplit",
            "ChangeDepotPrice",
            // money
            "AddSKBill",
            "EditSKBill",
            "DelSKBill",
            "AddFKBill",
            "EditFKBill",
            "DelFKBill",
            "RCost",
            "AddCost",
            "EditCost",
            "DelCost",
            "AddInvoiceSP",
            "EditInvoiceSP",
            "DelInvoiceSP",
            "AddInvoiceKP",
            "EditInvoiceKP",
            "DelInvoiceKP",
            "SetOtherCash",
            // reports
            "ROrderBillStock",
            "RBillStock",
            "RSupGoodCount",
            "RUserStore",
            "ROrderBillSale",
            "RBillSale",
            "RCustGoodCount",
            "RUserSale",
            "RBillLingliao",
            "RProduct",
            "RJXC",
            "RSaleTop",
            "RGain",
            "AllBill",
            "RDepot",
            "RWarn",
            "RGoodStart",
            "actRGoods",
            "RInvoice",
            "RCustInvoiceCountSP",
            "RCustInvoiceCountKP",
            "RCash",
            "RCustCashCountFK",
            "RCustCashCountSK",
            "RAccount",
            // money columns
            "ShowMoney",
        };
    }

    // Group rows carry an empty authority and are skipped, so the result holds only real rights.
    // Callers only use contains and size, so the code order is for readability.
    static QStringList catalogueActions(const Database& db)
    {
        QStringList out;
        // A NULL authority is also dropped, since NULL <> '' is not true in SQL.
        QSqlQuery q = OpenSql(db, "select authority from tAuthority where authority <> '' order by code");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

private slots:
    // Exactly one row is required in each single-row table. The settings columns are then read by
    // position 0 to 11, so reordering the select list breaks the index-based checks below.
    void singleRows()
    {
        TestDb t;
        QCOMPARE(ScalarSql(t.db(), "select count(*) from tSoftInfo").toInt(), 1);
        QCOMPARE(ScalarSql(t.db(), "select count(*) from tCompany").toInt(), 1);
        QSqlQuery q = OpenSql(t.db(),
            "select softname, version, dbversion, dotprice, dotnumber, dotmoney, "
            "goodscodecheck, custcodecheck, fuchuku, memoryprice, bigunit, defaultdepot "
            "from tSoftInfo");
        QVERIFY(q.next());
        // The software name must hold more than whitespace, while version and dbversion only need
        // to be non-empty.
        QVERIFY(!q.value(0).toString().trimmed().isEmpty());
        QVERIFY(!q.value(1).toString().isEmpty());
        QVERIFY(!q.value(2).toString().isEmpty());
        // Indexes 3 to 5 are dotprice, dotnumber and dotmoney, each seeded as 2.
        for (int i = 3; i <= 5; ++i)
            QCOMPARE(q.value(i).toInt(), 2);
        // Switches are numbers, never NULL: readers test them with "= 1".
        for (int i = 6; i <= 10; ++i)
            QVERIFY2(!q.value(i).isNull(), qPrintable(q.record().fieldName(i)));
        // defaultdepot is checked apart from the switches, with no field name in the failure
        // message.
        QVERIFY(!q.value(11).isNull());
    }

    // There is one row per seeded bill kind, keyed by its stored name. sign is compared exactly
    // and takes -1, 0 or 1 across the rows. relation is either empty or another row's name.
    void billKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QString>("logo"); // empty: free to choose
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("relation");
        QTest::newRow("采购订单") << "采购订单" << 0 << ""
                                  << "StockOrder"
                                  << "CheckBillStock"
                                  << "";
        QTest::newRow("采购入库") << "采购入库" << 1 << "CG"
                                  << "StockBill"
                                  << "CheckBillStock"
                                  << "采购订单";
        QTest::newRow("采购退货") << "采购退货" << -1 << "CT"
                                  << "StockBack"
                                  << "CheckBillStock"
                                  << "";
        QTest::newRow("销售订单") << "销售订单" << 0 << ""
                                  << "SaleOrder"
                                  << "CheckBillSale"
                                  << "";
        QTest::newRow("销售出库") << "销售出库" << -1 << "XS"
                                  << "SaleBill"
                                  << "CheckBillSale"
                                  << "销售订单";
        QTest::newRow("销售退货") << "销售退货" << 1 << "XT"
                                  << "SaleBack"
                                  << "CheckBillSale"
                                  << "";
        QTest::newRow("部门领料") << "部门领料" << -1 << ""
                                  << "Lingliao"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("部门退料") << "部门退料" << 1 << ""
                                  << "Tuiliao"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("其他入库") << "其他入库" << 1 << ""
                                  << "InBill"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("其他出库") << "其他出库" << -1 << ""
                                  << "OutBill"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("库存盘点") << "库存盘点" << 1 << ""
                                  << "Pandian"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("仓库调拨") << "仓库调拨" << -1 << ""
                                  << "Diaobo"
                                  << "CheckBillDepot"
                                  << "";
        QTest::newRow("生产加工") << "生产加工" << 1 << ""
                                  << "ProductBill"
                                  << "CheckBillProduct"
                                  << "";
    }

    // Looks up the kind's tBillType row by name. It checks caption, logo shape, sign, command
    // names, relation, display settings and the partner-list settings, then confirms that every
    // command the kind uses is in the rights catalogue.
    void billKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, sign);
        QFETCH(QString, logo);
        QFETCH(QString, action);
        QFETCH(QString, check);
        QFETCH(QString, relation);
        TestDb t;
        // name and sign are double-quoted so the SQL parser takes them as column identifiers.
        QSqlQuery q = OpenSql(t.db(),
            "select caption, logo, \"sign\", actionname, checkaction, uncheckaction, "
            "relationbilltype, showcategory, showdepot, defaultprice, custname, custtable, "
            "custfield, custtype, selectcust from tBillType where \"name\" = ?",
            { name });
        QVERIFY(q.next());
        QVERIFY(!q.value("caption").toString().isEmpty());
        const QString stored = q.value("logo").toString();
        // The logo must be exactly two characters, both with code points below 128.
        QCOMPARE(stored.size(), 2);
        QVERIFY2(stored.at(0).unicode() < 128 && stored.at(1).unicode() < 128, "numbers are 14 bytes");
        // An empty expected logo means only the shape above is checked.
        if (!logo.isEmpty())
            QCOMPARE(stored, logo);
        QCOMPARE(q.value("sign").toInt(), sign);
        QCOMPARE(q.value("actionname").toString(), action);
        QCOMPARE(q.value("checkaction").toString(), check);
        // QString::replace changes its object, so check is copied first. For example,
        // CheckBillStock becomes UnCheckStock.
        QCOMPARE(q.value("uncheckaction").toString(), QString(check).replace("CheckBill", "UnCheck"));
        QCOMPARE(q.value("relationbilltype").toString(), relation);
        QVERIFY(!q.value("showcategory").toString().isEmpty());
        // defaultprice must be one of these three column names.
        QVERIFY(QStringList({ "inprice", "outprice", "avgprice" }).contains(q.value("defaultprice").toString()));
        QVERIFY(!q.value("showdepot").isNull());
        // A partner label needs a source for its list; no label, no source.
        const bool hasPartner = !q.value("custname").toString().isEmpty();
        QCOMPARE(!q.value("custtable").toString().isEmpty(), hasPartner);
        QCOMPARE(!q.value("selectcust").toString().isEmpty(), hasPartner);
        if (hasPartner) {
            // The list query must run as the editor builds it.
            const QString table = q.value("custtable").toString(), field = q.value("custfield").toString(),
                          type = q.value("custtype").toString();
            // field and table are spliced into the SQL text by arg, so they must be valid
            // identifiers. Only type travels as a bound parameter. For field f and table T with no
            // type, the text is select distinct f from T order by f.
            if (type.isEmpty())
                OpenSql(t.db(), QStringLiteral("select distinct %1 from %2 order by %1").arg(field, table));
            else
                OpenSql(t.db(), QStringLiteral("select %1 from %2 where \"type\" = ?").arg(field, table), { type });
        }
        // The commands the kind names are governed by the catalogue.
        const QStringList cat = catalogueActions(t.db());
        // For action StockBill with check CheckBillStock, this checks AddStockBill, EditStockBill,
        // DelStockBill, CheckBillStock and UnCheckStock.
        for (const QString& a :
            { "Add" + action, "Edit" + action, "Del" + action, check, q.value("uncheckaction").toString() })
            QVERIFY2(cat.contains(a), qPrintable(a));
    }

    // Every named kind's logo must differ from every other kind's and from the eight preset codes.
    // The count of 13 matches the rows in billKinds_data, so adding a kind means updating both.
    void billKindPrefixesDistinct()
    {
        TestDb t;
        // Seeding the set with these codes makes a kind that reuses one fail as a duplicate on its
        // first occurrence.
        QSet<QString> seen = { "SK", "FK", "CC", "SP", "KP", "SR", "ZC", "TJ" };
        // Rows with an empty or NULL name are left out of both the uniqueness check and the count.
        QSqlQuery q = OpenSql(t.db(), "select logo from tBillType where \"name\" <> ''");
        int kinds = 0;
        while (q.next()) {
            const QString logo = q.value(0).toString();
            QVERIFY2(!seen.contains(logo), qPrintable(logo));
            seen.insert(logo);
            ++kinds;
        }
        QCOMPARE(kinds, 13);
    }

    // Two-way containment makes both lists hold the same names. The size comparison then catches a
    // name stored twice on one side only.
    void catalogue()
    {
        TestDb t;
        const QStringList cat = catalogueActions(t.db());
        const QStringList governed = governedActions();
        for (const QString& a : governed)
            QVERIFY2(cat.contains(a), qPrintable("missing right " + a));
        for (const QString& a : cat)
            QVERIFY2(governed.contains(a), qPrintable("unknown action " + a));
        // This also fails if governedActions gains a duplicate that the catalogue lacks.
        QCOMPARE(cat.size(), governed.size());

        // A right is granted when its action name occurs in the user's rights text, so one name
        // inside another would grant the longer one's holder the shorter one as well.
        for (const QString& a : cat)
            for (const QString& b : cat)
                if (a != b)
                    QVERIFY2(!b.contains(a, Qt::CaseSensitive), qPrintable(a + " in " + b));

        // Rights are saved by looking a node's name up, so names are unique; codes form a
        // two-level tree under groups without an action.
        QSet<QString> names, groups;
        // Ordering by code brings a group such as 01 before its children such as 0101. A prefix
        // sorts first, so a child's group is already in the set when the child is read.
        QSqlQuery q = OpenSql(t.db(), "select code, \"name\", authority from tAuthority order by code");
        while (q.next()) {
            const QString code = q.value(0).toString(), name = q.value(1).toString();
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            // A two-character code is a group and must have no action.
            if (code.size() == 2) {
                QVERIFY(q.value(2).toString().isEmpty());
                groups.insert(code);
            } else {
                // Any other code must be four characters long and sit under a seen group, and it
                // must carry an action.
                QCOMPARE(code.size(), 4);
                QVERIFY2(groups.contains(code.left(2)), qPrintable(code));
                QVERIFY(!q.value(2).toString().isEmpty());
            }
        }
    }

    // No grid layout row may leave any of the seven listed settings NULL. The bill grid must carry
    // the four unit rows named here, and the user grid must show the username column exactly once.
    void fieldShowRowsComplete()
    {
        TestDb t;
        QCOMPARE(ScalarSql(t.db(),
                     "select count(*) from tFieldShow where \"show\" is null or showmoney is null or "
                     "sumfield is null or dotsize is null or \"readonly\" is null or showid is null "
                     "or width is null")
                     .toInt(),
            0);
        // The count must be exactly 4, which a missing name or a second copy of one would change.
        QCOMPARE(ScalarSql(t.db(),
                     "select count(*) from tFieldShow where tablename = 'bill' and "
                     "\"name\" in ('大单位', '转换率', '大数量', '小数量')")
                     .toInt(),
            4);
        // This has the same effect as a QCOMPARE with 1, but a failure reports no actual value.
        QVERIFY(ScalarSql(t.db(),
                    "select count(*) from tFieldShow where tablename = 'user' and field = 'username' "
                    "and \"show\" = 1")
                    .toInt()
            == 1);
    }

    // Each row pairs an import kind, as stored in tImport.tablename, with the table it fills and
    // the columns that must be flagged as needed.
    void importMappings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("required");
        QTest::newRow("goods") << "TGoods"
                               << "tGoods" << QStringList { "goodscode", "goodsname" };
        QTest::newRow("partners") << "TCustom"
                                  << "tCustom" << QStringList { "custcode", "custname" };
        QTest::newRow("opening stock") << "TStart"
                                       << "tStart" << QStringList { "goodscode", "depotname" };
    }

    // Reads every mapping row of the kind. Titles must be unique and f_field must be empty. Each
    // target column is probed against its table, and the columns flagged as needed are gathered
    // and compared with the required list.
    void importMappings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, required);
        TestDb t;
        QSqlQuery q
            = OpenSql(t.db(), "select fieldname, s_field, f_field, need from tImport where tablename = ?", { kind });
        QStringList need;
        QSet<QString> titles;
        while (q.next()) {
            const QString title = q.value(0).toString(), column = q.value(1).toString();
            QVERIFY2(!titles.contains(title), qPrintable(title)); // auto-matching goes by title
            titles.insert(title);
            QVERIFY(q.value(2).toString().isEmpty());
            // Each target column exists in the table it feeds.
            OpenSql(t.db(), QStringLiteral("select %1 from %2 where 1 = 0").arg(column, table));
            // need is read as a boolean, so any nonzero number counts as needed.
            if (q.value(3).toBool())
                need << column;
        }
        // This only requires at least as many mapping rows as required columns. It does not check
        // which columns they are.
        QVERIFY(titles.size() >= required.size());
        for (const QString& c : required)
            QVERIFY2(need.contains(c), qPrintable(c));
    }

    // Checks the single admin row: its stored password, how VerifyPassword treats it, and that its
    // rights text covers the catalogue.
    void administrator()
    {
        TestDb t;
        QSqlQuery q = OpenSql(t.db(), "select \"password\", authority from tUser where username = 'admin'");
        QVERIFY(q.next());
        // The stored value must be empty, and VerifyPassword must accept an empty entry and reject
        // the entry admin against it.
        QCOMPARE(q.value(0).toString(), QString());
        QVERIFY(Passwords::VerifyPassword(q.value(0).toString(), QString()));
        QVERIFY(!Passwords::VerifyPassword(q.value(0).toString(), QStringLiteral("admin")));
        // admin passes the same rights test as everyone: it must hold every right.
        const QString rights = q.value(1).toString();
        // This uses the same case-sensitive substring test the catalogue check relies on, applied
        // to each right in turn.
        for (const QString& a : catalogueActions(t.db()))
            QVERIFY2(rights.contains(a, Qt::CaseSensitive), qPrintable(a));
        // Only one user may be named admin.
        QVERIFY(!q.next());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
