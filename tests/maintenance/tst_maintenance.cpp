/*
 * Exercises the maintenance data module against a fresh TestDb and temporary folder that init
 * creates for each test and cleanup drops, with branches wherever Postgres and SQLite behave
 * differently. Consistency after a restore is judged by replaying the movement journal through
 * TdmInOut::ApplyRule and comparing the result with tDepot. The Writer posts bills on a second
 * connection in its own thread, so a backup taken while it runs captures a mid-stream snapshot.
 * Restore refusals and resets are judged by the row counts of every base table before and after
 * the call.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmInOut.h"
#include "maintenance/TdmMaintenance.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {

// Folds the journal in order, per depot and goods pair, through the same rule the posting code
// uses, so the result is the stock each pair should hold. Order matters because each row is
// applied to the value left by the previous row for that pair.
QMap<QPair<QString, QString>, StockValue> replay(const QList<JournalRow>& journal)
{
    QMap<QPair<QString, QString>, StockValue> out;
    for (const JournalRow& r : journal) {
        const QPair<QString, QString> k { r.depotname, r.goodscode };
        // The first row for a pair gets no current value at all rather than a zero one, which lets
        // ApplyRule treat it as the opening entry.
        const std::optional<StockValue> cur = out.contains(k) ? std::optional<StockValue>(out.value(k)) : std::nullopt;
        out.insert(k, TdmInOut::ApplyRule(cur, r.qty, r.inprice, r.flag));
    }
    return out;
}

} // namespace

// Backup, restore, compaction and reset of the whole database, on both databases.
class TestMaintenance : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Recreated for every test, so a directory listing only sees the files the current test wrote.
    std::unique_ptr<QTemporaryDir> m_dir;

    const Database& db() const { return m_t->db(); }
    int count(const QString& sql) const { return ScalarSql(db(), sql).toInt(); }
    // A new TdmMaintenance is built on each call over the current database and settings, so no
    // state carries over between calls in a test.
    TdmMaintenance dm() const { return TdmMaintenance(db(), m_t->settings()); }

    // Keyed like replay's result, so the two maps can be compared with one QCOMPARE.
    QMap<QPair<QString, QString>, StockValue> depotTable() const
    {
        QMap<QPair<QString, QString>, StockValue> out;
        QSqlQuery q = OpenSql(db(), QStringLiteral("select depotname, goodscode, qty, price from tDepot"));
        while (q.next())
            out.insert({ q.value(0).toString(), q.value(1).toString() }, { q.value(2).toDouble(), Money(q.value(3)) });
        return out;
    }
    // Lowercased and sorted, so both databases give the same names and these match the lower-case
    // lists used in reset. SQLite's own sqlite% tables are left out.
    QStringList tables() const
    {
        QSqlQuery q = OpenSql(db(),
            db().isPostgres()
                ? QStringLiteral("select table_name from information_schema.tables where table_schema = 'public' "
                                 "and table_type = 'BASE TABLE'")
                : QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString().toLower();
        out.sort();
        return out;
    }
    // One entry per base table, used to show that an operation left the whole database as it was,
    // or emptied only the tables it should.
    QMap<QString, int> rowCounts() const
    {
        QMap<QString, int> out;
        for (const QString& t : tables())
            out.insert(t, count(QStringLiteral("select count(*) from %1").arg(t)));
        return out;
    }
    // The invariants of a database written by the posting writer below: every bill has its line
    // and its movement, and the running stock is what the journal replays to.
    void checkConsistent() const
    {
        QCOMPARE(count("select count(*) from tBill b where not exists (select 1 from tBillDetail d where d.billcode = "
                       "b.billcode)"),
            0);
        // The Writer writes exactly one movement per bill, so bills and distinct movement bill
        // codes must be equal in number.
        QCOMPARE(count("select count(*) from tBill"), count("select count(distinct billcode) from tInOut"));
        QCOMPARE(replay(TdmInOut(db()).Journal()), depotTable());
    }

    // Another workstation posting bills until told to stop; returns how many it wrote.
    struct Writer {
        std::atomic<bool> stop { false };
        std::atomic<int> written { 0 };
        QString error;
        std::thread thread;
        // Opens its own named connection inside the thread, because a Qt SQL connection may only
        // be used from the thread that created it. The lambda holds t by reference, so the TestDb
        // must outlive the thread; finish joins it first.
        void start(const TestDb& t)
        {
            thread = std::thread([this, &t] {
                const QString name = QStringLiteral("writer");
                try {
                    const Database d = t.openSecond(name);
                    // Each pass is one transaction holding a bill, its line and its journal row;
                    // written grows only after commit, so it counts committed bills only.
                    for (int i = 0; !stop; ++i) {
                        Transaction tr(d);
                        // Codes run W000000, W000001 and so on, zero-padded to six digits.
                        const QString code = QStringLiteral("W%1").arg(i, 6, 10, QChar(u'0'));
                        const QString goods = i % 2 ? QStringLiteral("G1") : QStringLiteral("G2");
                        // Every fourth bill goes out: i = 3 gives flag -1 and the sales bill type,
                        // while i = 0, 1 and 2 are incoming.
                        const int flag = i % 4 == 3 ? -1 : 1;
                        ExecSql(d, "insert into tBill (billcode, billtype, \"check\") values (?, ?, 1)",
                            { code, flag > 0 ? QStringLiteral("采购入库") : QStringLiteral("销售出库") });
                        ExecSql(d, "insert into tBillDetail (billcode, goodscode, price, number) values (?, ?, ?, ?)",
                            { code, goods, 2.5 + i % 3, 1 + i % 5 });
                        JournalRow row;
                        row.billcode = code;
                        row.goodscode = goods;
                        row.qty = 1 + i % 5;
                        row.price = Money(2.5 + i % 3);
                        row.inprice = row.price;
                        row.depotname = QStringLiteral("D1");
                        row.flag = flag;
                        // Applied inside the same transaction as the bill, so any snapshot holds
                        // either the bill with its movement and stock change or none of them,
                        // which is what checkConsistent relies on after a restore.
                        TdmInOut(d).ApplyJournalRow(row);
                        tr.commit();
                        ++written;
                    }
                } catch (const DbError& e) {
                    error = e.message();
                }
                // Runs after the connection object has gone out of scope, whether the loop ended
                // by stop or by a DbError.
                TdmConnection::close(name);
            });
        }
        // Polls every 5 ms for at most 3000 rounds, about 15 seconds, and gives up quietly;
        // callers check error and the counts afterwards.
        void waitFor(int n) const
        {
            for (int i = 0; i < 3000 && written < n && error.isEmpty(); ++i)
                QThread::msleep(5);
        }
        // Safe to call twice: the second call finds the thread no longer joinable.
        void finish()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
        // A failed check returns from the test early; joining here keeps a joinable std::thread
        // from being destroyed, which would call std::terminate.
        ~Writer() { finish(); }
    };

private slots:
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        m_t.reset();
        m_dir.reset();
    }

    void namesAndMask()
    {
        const QDate day(2013, 5, 1);
        if (db().isPostgres()) {
            QCOMPARE(dm().backupFileName(day), m_t->settings().database + QStringLiteral("2013-05-01.dump"));
            QCOMPARE(dm().fileMask(), QStringLiteral("*.dump"));
        } else {
            // SQLite backups use a fixed prefix followed by the ISO date, e.g. 2013-05-01 gives
            // qozt2013-05-01.db.
            QCOMPARE(dm().backupFileName(day), QStringLiteral("qozt2013-05-01.db"));
            QCOMPARE(dm().fileMask(), QStringLiteral("*.db"));
        }
    }

    void backupWhileWritingRestores()
    {
        Writer w;
        w.start(*m_t);
        w.waitFor(30);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        // Bills committed before the backup began; the snapshot must contain at least these.
        const int before = w.written;
        const QString path = dm().backup(m_dir->path());
        QCOMPARE(QFileInfo(path).fileName(), dm().backupFileName(QDate::currentDate()));
        // The writer went on while the backup ran and after it.
        w.waitFor(w.written + 20);
        w.finish();
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
        const int all = count("select count(*) from tBill");
        QCOMPARE(all, int(w.written));
        // No temporary part file may be left in the backup folder once the backup has finished.
        QVERIFY(QDir(m_dir->path()).entryList({ "*.part" }).isEmpty());

        // Returns the path of the copy kept of the database being replaced.
        const QString kept = dm().restore(path);
        const int restored = count("select count(*) from tBill");
        // The snapshot lies between the two counts: it holds every bill written before it started
        // and misses those written after.
        QVERIFY2(restored >= before && restored < all,
            qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(restored).arg(all)));
        checkConsistent();
        // The replaced database was kept and is itself a backup that restores.
        QVERIFY(QFileInfo::exists(kept));
        dm().restore(kept);
        QCOMPARE(count("select count(*) from tBill"), all);
        checkConsistent();
        // The connection goes on working.
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('Z1', 'z')");
        QCOMPARE(count("select count(*) from tGoods where goodscode = 'Z1'"), 1);
    }

    void sameDayBackupReplacedAndFailureLeavesNoPart()
    {
        // A second backup on the same day writes to the same name and replaces the first, which
        // the restore shows by bringing back N1, inserted between the two backups.
        const QString first = dm().backup(m_dir->path());
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('N1', 'n')");
        const QString second = dm().backup(m_dir->path());
        QCOMPARE(second, first);
        dm().restore(second);
        QCOMPARE(count("select count(*) from tGoods where goodscode = 'N1'"), 1);

        // A folder in the way of the final name: the backup fails and leaves nothing behind.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
        // A non-empty folder sits at the exact path the backup file would take, so writing the
        // final file must fail.
        const QString target = QDir(blocked).filePath(dm().backupFileName(QDate::currentDate()));
        QVERIFY(QDir().mkpath(target));
        QFile inside(QDir(target).filePath("x"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        QVERIFY_THROWS_EXCEPTION(DbError, dm().backup(blocked));
        // Only plain files are listed, so the blocking folder itself does not count; no part file
        // or backup may remain.
        QCOMPARE(QDir(blocked).entryList(QDir::Files), QStringList());
    }

    void restoreRefusesForeignFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        QTest::newRow("other sqlite database") << "sqlite";
        QTest::newRow("empty") << "empty";
    }
    void restoreRefusesForeignFiles()
    {
        QFETCH(QString, kind);
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('K1', 'k')");
        // The extension is taken from the mask: "*.db".mid(1) gives ".db", so the file is
        // foreign.db on SQLite and foreign.dump on Postgres.
        const QString path = m_dir->filePath(QStringLiteral("foreign") + dm().fileMask().mid(1));
        if (kind == u"sqlite") {
            {
                // The QSqlDatabase lives in an inner block so it is destroyed before
                // removeDatabase, as Qt requires.
                QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
                other.setDatabaseName(path);
                QVERIFY(other.open());
                // A real SQLite file that shares one table name with this system's schema but is
                // not one of its backups.
                QSqlQuery(other).exec("create table tSoftInfo (x integer)");
                QSqlQuery(other).exec("create table notes (x text)");
                other.close();
            }
            QSqlDatabase::removeDatabase("foreign");
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The empty case writes nothing, leaving a zero-byte file.
            if (kind == u"text")
                f.write("SQLite format 3? no, just a note\n");
        }
        const QMap<QString, int> before = rowCounts();
        try {
            dm().restore(path);
            QFAIL("a foreign file was restored");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("不是本系统的数据库备份文件")), qPrintable(e.message()));
        }
        QCOMPARE(rowCounts(), before);
        // A refused file must not cause a kept copy of the current database to be made.
        QVERIFY(QDir(m_dir->path()).entryList({ "*还原前*" }).isEmpty());
    }

    void compact()
    {
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('C1', 'c')");
        dm().compact();
        QCOMPARE(count("select count(*) from tGoods where goodscode = 'C1'"), 1);
        // compactMessage is static and needs no database.
        QCOMPARE(TdmMaintenance::compactMessage(), QStringLiteral("压缩数据库成功！"));
    }

    void damagedFileNotCompacted()
    {
        if (db().isPostgres())
            QSKIP("the server checks its own pages");
        // A copy of the database whose index pages are overwritten: the rows are there, the index
        // no longer matches them.
        for (int i = 0; i < 400; ++i)
            ExecSql(db(), "insert into tGoods (goodscode, goodsname) values (?, ?)",
                { QStringLiteral("D%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("货品%1").arg(i) });
        // The copy is damaged, not the live database, so the other tests and cleanup are
        // unaffected.
        const QString copy = m_dir->filePath(QStringLiteral("damaged.db"));
        dm().backupTo(copy);
        const int pageSize = ScalarSql(db(), "PRAGMA page_size").toInt();
        // The tGoods index with the highest root page; requiring it above 1 keeps the write off
        // page 1, which holds the file header.
        const int root = ScalarSql(db(),
            "select rootpage from sqlite_master where type = 'index' and tbl_name = 'tGoods' order by rootpage desc")
                             .toInt();
        QVERIFY(root > 1);
        {
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Pages are numbered from 1, so page N starts at (N - 1) times the page size; root 5
            // with 4096-byte pages gives offset 16384.
            QVERIFY(f.seek(qint64(root - 1) * pageSize));
            f.write(QByteArray(16, '\x5a')); // no valid page type
        }
        ConnectionSettings s = m_t->settings();
        s.dataType = QStringLiteral("SQLite");
        s.sqliteFile = copy;
        {
            // Scoped so the Database handle is gone before the named connection is closed.
            const Database damaged = TdmConnection::open(s, QStringLiteral("damaged"));
            const qint64 size = QFileInfo(copy).size();
            try {
                TdmMaintenance(damaged, s).compact();
                QFAIL("a damaged file was compacted");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("已损坏")), qPrintable(e.message()));
            }
            // An unchanged size shows the file was not rewritten before the damage was reported.
            QCOMPARE(QFileInfo(copy).size(), size);
        }
        TdmConnection::close(QStringLiteral("damaged"));
    }

    void reset_data()
    {
        QTest::addColumn<bool>("keepBasic");
        QTest::newRow("保留基本信息") << true;
        QTest::newRow("删除所有数据") << false;
    }
    void reset()
    {
        QFETCH(bool, keepBasic);
        // Business tables must be emptied in both modes; master tables only when basic information
        // is not kept.
        const QStringList business { "tbill", "tbilldetail", "tbomdetail", "tproductdetail", "tpay", "tpaydetail",
            "tcost", "tothercash", "tinvoice", "tmemoryprice", "tdepot", "tinout", "tstart" };
        const QStringList master { "taccount", "tcustom", "tgoods", "ttree", "ttype", "tpricedetail", "tpricemaster" };
        // tbom is in neither list, so its row must survive both modes.
        for (const QString& t : business + master + QStringList { "tbom" })
            ExecSql(db(), QStringLiteral("insert into %1 default values").arg(t));
        ExecSql(db(), "insert into tUser (username, \"password\") values ('clerk', 'x')");
        ExecSql(db(), "update tUser set \"password\" = 'hash' where username = 'admin'");
        ExecSql(db(), "update tSoftInfo set defaultDepot = 'D1', defaultCust = 'K'");
        const QMap<QString, int> before = rowCounts();

        dm().clearData(keepBasic);
        const QMap<QString, int> after = rowCounts();
        QStringList emptied = business;
        if (!keepBasic)
            emptied += master;
        // Every table outside the emptied set keeps its count, except tuser, which each mode
        // checks separately below.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (emptied.contains(it.key()))
                QVERIFY2(after.value(it.key()) == 0, qPrintable(it.key()));
            else if (it.key() != u"tuser")
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        // Makes sure the tables expected to keep rows had rows, so the comparison above is not
        // trivially met by empty tables.
        QVERIFY(before.value("tbom") > 0 && before.value("timport") > 0 && before.value("tbilltype") > 0);
        if (keepBasic) {
            QCOMPARE(after.value("tuser"), before.value("tuser"));
            QCOMPARE(ScalarSql(db(), "select defaultDepot from tSoftInfo").toString(), QStringLiteral("D1"));
        } else {
            // Without basic information only admin is left, its password is cleared, and the
            // default depot and customer give an empty string.
            QCOMPARE(count("select count(*) from tUser"), 1);
            QCOMPARE(ScalarSql(db(), "select \"password\" from tUser where username = 'admin'").toString(), QString());
            QCOMPARE(ScalarSql(db(), "select defaultDepot || defaultCust from tSoftInfo").toString(), QString());
        }
    }

    // A trigger makes deleting from tGoods fail partway through a full reset; every table must
    // keep its rows, including any already emptied before tGoods.
    void resetInterruptedChangesNothing()
    {
        for (const char* t : { "tbill", "tbilldetail", "tdepot", "tinout", "tcustom" })
            ExecSql(db(), QStringLiteral("insert into %1 default values").arg(QString::fromLatin1(t)));
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('F1', 'f')");
        // A Postgres trigger needs a separate function that raises; SQLite raises inside the
        // trigger body.
        if (db().isPostgres()) {
            ExecSql(db(),
                "create function refuse_delete() returns trigger language plpgsql as "
                "$$ begin raise exception 'refused'; end $$");
            ExecSql(db(),
                "create trigger refuse_goods before delete on tGoods for each row execute function refuse_delete()");
        } else {
            ExecSql(
                db(), "create trigger refuse_goods before delete on tGoods begin select raise(abort, 'refused'); end");
        }
        const QMap<QString, int> before = rowCounts();
        QVERIFY_THROWS_EXCEPTION(DbError, dm().clearData(false));
        QCOMPARE(rowCounts(), before);
    }
};

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
