/*
 * Checks that Schema::UpgradeDatabase, run directly or by TdmConnection on open, restores what an
 * older database lacks. The layout row counts are read from a fresh TestDb before makeOlder, so
 * they serve as the target. makeOlder then deletes and edits tFieldShow rows, adds a user row,
 * drops the indexes Schema::AddedIndexes creates, adds a bill with one line, and drops the
 * line-head triggers and columns. checkUpgraded expects the seeded counts, the user's edits and
 * row intact, the indexes present, and the line head filled and kept in step with tBill.
 */
#include "TestDb.h"
#include "app/Schema.h"
#include "app/TdmConnection.h"

#include <QDir>
#include <QtTest>

// A database of an earlier release: grid layouts missing whole or in part, a layout the user has
// changed, one of their own, and the indexes added since. Opening it brings the missing rows and
// indexes in and leaves the user's rows alone.
class TestUpgrade : public QObject {
    Q_OBJECT

    static int count(const Database& db, const QString& sql, const QVariantList& params = {})
    {
        return ScalarSql(db, sql, params, 0).toInt();
    }
    static bool hasIndex(const Database& db, const QString& name)
    {
        // Each database keeps index names in its own catalogue: pg_indexes on PostgreSQL, and
        // sqlite_master rows of type index on SQLite.
        return count(db,
                   db.isPostgres()
                       ? QStringLiteral("select count(*) from pg_indexes where indexname = ?")
                       : QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"),
                   { name })
            > 0;
    }
    static int layoutRows(const Database& db, const QString& key)
    {
        return count(db, QStringLiteral("select count(*) from tFieldShow where tablename = ?"), { key });
    }

    // Makes the database look like one an earlier release created and a user worked with.
    static void makeOlder(const Database& db)
    {
        // Two layouts removed whole, so the upgrade must add all their rows back.
        ExecSql(db, QStringLiteral("delete from tFieldShow where tablename in (?, ?)"),
            { QStringLiteral("采购detail"), QStringLiteral("rorderbill") });
        // One field of a third layout removed, so only part of it is missing.
        ExecSql(db, QStringLiteral("delete from tFieldShow where tablename = ? and field = ?"),
            { QStringLiteral("销售detail"), QStringLiteral("memo") });
        // A seeded row the user changed; checkUpgraded requires these three values to survive the
        // upgrade.
        ExecSql(db,
            QStringLiteral("update tFieldShow set width = 333, \"name\" = '品名', \"show\" = 0 "
                           "where tablename = ? and field = ?"),
            { QStringLiteral("销售detail"), QStringLiteral("goodsname") });
        // A layout of the user's own, not in the seed; it accounts for the +1 in the expected
        // total.
        ExecSql(db,
            QStringLiteral("insert into tFieldShow (tablename, field, \"name\", \"show\", showid, width) "
                           "values ('mine', 'goodscode', '编码', 1, 0, 90)"));
        for (const QString& stmt : Schema::AddedIndexes(db.kind())) {
            // Takes the sixth space-separated word. For "create index if not exists
            // ix_tbill_kind_date on ..." that is ix_tbill_kind_date, so every added statement must
            // keep that exact word order.
            const QString name = stmt.section(u' ', 5, 5);
            ExecSql(db, QStringLiteral("drop index %1").arg(name));
        }
        // A bill saved before its lines carried a copy of its head.
        ExecSql(db,
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, \"user\", billtype, \"sign\", "
                           "\"check\") values ('XS1', ?, '甲', '总仓', '张三', '销售出库', -1, 1)"),
            { QDate(2024, 3, 1) });
        // The line is inserted while the head columns still exist; they are dropped below, and the
        // upgrade must fill them from this bill.
        ExecSql(db,
            QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\", \"money\") "
                           "values ('XS1', 'G1', 2, 10)"));
        // Triggers go first, so no trigger is left naming the columns dropped next. PostgreSQL
        // keeps one tBill trigger; SQLite has separate insert and update ones.
        if (db.isPostgres()) {
            ExecSql(db, QStringLiteral("drop trigger tr_tbilldetail_head_insert on tBillDetail"));
            ExecSql(db, QStringLiteral("drop trigger tr_tbilldetail_head_move on tBillDetail"));
            ExecSql(db, QStringLiteral("drop trigger tr_tbill_lines on tBill"));
        } else {
            for (const char* name : { "tr_tbilldetail_head_insert", "tr_tbilldetail_head_move", "tr_tbill_lines_insert",
                     "tr_tbill_lines_update" })
                ExecSql(db, QStringLiteral("drop trigger %1").arg(QLatin1String(name)));
        }
        // The same six columns checkLineHead reads back.
        for (const char* column : { "btype", "bdate", "bcust", "bdepot", "buser", "bsign" })
            ExecSql(db, QStringLiteral("alter table tBillDetail drop column %1").arg(QLatin1String(column)));
    }

    // The partner is a parameter because checkUpgraded renames it on tBill to see the trigger
    // carry the change.
    static void checkLineHead(const Database& db, const QString& partner)
    {
        QSqlQuery q = OpenSql(db,
            QStringLiteral("select btype, bdate, bcust, bdepot, buser, bsign from tBillDetail where billcode = 'XS1'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("销售出库"));
        QCOMPARE(q.value(1).toDate(), QDate(2024, 3, 1));
        QCOMPARE(q.value(2).toString(), partner);
        QCOMPARE(q.value(3).toString(), QStringLiteral("总仓"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("张三"));
        QCOMPARE(q.value(5).toInt(), -1);
        // Exactly one line belongs to XS1.
        QVERIFY(!q.next());
    }

    static void checkUpgraded(const Database& db, int purchaseRows, int orderRows, int saleRows, int total)
    {
        QCOMPARE(layoutRows(db, QStringLiteral("采购detail")), purchaseRows);
        QCOMPARE(layoutRows(db, QStringLiteral("rorderbill")), orderRows);
        QCOMPARE(layoutRows(db, QStringLiteral("销售detail")), saleRows);
        // The caller passes the seeded total plus the user's row, so restored rows must not be
        // added twice.
        QCOMPARE(count(db, QStringLiteral("select count(*) from tFieldShow")), total);
        QSqlQuery q = OpenSql(db,
            QStringLiteral("select width, \"name\", \"show\" from tFieldShow where tablename = ? and field = ?"),
            { QStringLiteral("销售detail"), QStringLiteral("goodsname") });
        // The edited row exists once, with the user's width, name and show flag.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 333);
        QCOMPARE(q.value(1).toString(), QStringLiteral("品名"));
        QCOMPARE(q.value(2).toInt(), 0);
        QVERIFY(!q.next());
        QCOMPARE(layoutRows(db, QStringLiteral("mine")), 1);
        QVERIFY(hasIndex(db, QStringLiteral("ix_tbill_kind_date")));
        QVERIFY(hasIndex(db, QStringLiteral("ix_tbilldetail_bill_sums")));
        QVERIFY(hasIndex(db, QStringLiteral("ix_tbilldetail_kind_goods")));
        // The older lines got their head, and the triggers keep it from now on.
        checkLineHead(db, QStringLiteral("甲"));
        // Only a trigger can copy the new partner onto the line, since the test never writes
        // tBillDetail here.
        ExecSql(db, QStringLiteral("update tBill set custname = '乙' where billcode = 'XS1'"));
        checkLineHead(db, QStringLiteral("乙"));
        // Restored so a later checkUpgraded call, which starts by expecting the first partner,
        // still passes.
        ExecSql(db, QStringLiteral("update tBill set custname = '甲' where billcode = 'XS1'"));
    }

private slots:
    void addedIndexesAreInTheSchema()
    {
        for (DbKind kind : { DbKind::SQLite, DbKind::PostgreSQL }) {
            const QStringList added = Schema::AddedIndexes(kind);
            // The statements must match character for character for both database kinds, because
            // makeOlder parses the index name out of this text.
            QVERIFY(added.contains(
                QStringLiteral("create index if not exists ix_tbill_kind_date on tBill (billtype, adddate, billcode, "
                               "custname, depotname, \"user\", \"check\", \"sign\")")));
            QVERIFY(added.contains(QStringLiteral(
                "create index if not exists ix_tbilldetail_bill_sums on tBillDetail (billcode, goodscode, \"number\", "
                "\"money\")")));
        }
    }

    void upgradeRestoresWhatIsMissing()
    {
        TestDb t;
        const Database& db = t.db();
        const int purchase = layoutRows(db, QStringLiteral("采购detail"));
        const int order = layoutRows(db, QStringLiteral("rorderbill"));
        const int sale = layoutRows(db, QStringLiteral("销售detail"));
        const int total = count(db, QStringLiteral("select count(*) from tFieldShow"));
        // Each layout has seed rows, so deleting them is a real loss to restore.
        QVERIFY(purchase > 0 && order > 0 && sale > 0);

        makeOlder(db);
        // Confirms makeOlder took effect, so the upgrade has something to do.
        QVERIFY(!hasIndex(db, QStringLiteral("ix_tbill_kind_date")));
        Schema::UpgradeDatabase(db);
        checkUpgraded(db, purchase, order, sale, total + 1);

        // A second run finds nothing to do.
        QCOMPARE(Schema::AddMissingSeedRows(db, Schema::UpgradedTables().first()), 0);
        // A second full upgrade must leave the counts and the user's rows exactly as they were.
        Schema::UpgradeDatabase(db);
        checkUpgraded(db, purchase, order, sale, total + 1);
    }

    // The program's connection upgrades the database it opens.
    void openingUpgrades()
    {
        TestDb t;
        const int purchase = layoutRows(t.db(), QStringLiteral("采购detail"));
        const int order = layoutRows(t.db(), QStringLiteral("rorderbill"));
        const int sale = layoutRows(t.db(), QStringLiteral("销售detail"));
        const int total = count(t.db(), QStringLiteral("select count(*) from tFieldShow"));
        makeOlder(t.db());
        {
            // The connection reads the test's settings and the program folder's Config.ini. The
            // inner block ends the connection's life before t's.
            TdmConnection connection(
                t.settings(), QDir(t.programFolder()).filePath(QStringLiteral("Config.ini")), QStringLiteral("opened"));
            QVERIFY(connection.connected());
            checkUpgraded(connection.db(), purchase, order, sale, total + 1);
        }
    }
};

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
