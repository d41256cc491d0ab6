/*
 * Runs the admin executable as a child process against the program folder of one TestDb shared by
 * the whole test case. It checks the exit code, stdout and stderr of each sub-command: usage
 * errors, help, bad databases, check, rebuild-stock, backup, restore and compact, import, demo,
 * and password reset. Because the database is shared, tests that need bills call books() to reset
 * them first. Every test except the check and user tests is skipped on PostgreSQL.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "app/TDMUser.h"
#include "bills/TdmInOut.h"
#include "maintenance/TdmImport.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Work on the database files runs on the embedded database only (QSKIP returns from the test).
#define EMBEDDED_ONLY()                                                                                                \
    if (m_t->kind() == DbKind::PostgreSQL)                                                                             \
    QSKIP("run on the embedded database")

// qozt-admin run as a process on a program folder: exit codes and messages of every sub-command,
// its main path and its errors. Work on the database runs on the embedded database; check and the
// users, which are cheap and the same on both, also on the server.
class TestAdminCli : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // A temporary folder for fixtures, backups and failed-row files, shared by every test in the
    // case.
    QTemporaryDir m_dir;

    // code stays -1 when the process did not start, timed out or crashed; out and err are the
    // decoded output streams.
    struct Run {
        int code = -1;
        QString out;
        QString err;
    };

    const Database& db() const { return m_t->db(); }
    QString home() const { return m_t->programFolder(); }
    // Reads one integer from `sql`, with 0 when there is no result.
    int count(const QString& sql) const { return ScalarSql(db(), sql, {}, 0).toInt(); }

    // Removes QOZT_HOME from the inherited environment, so the tool goes only by the --home or
    // --db it is given.
    static Run admin(const QStringList& args, const QByteArray& input = QByteArray())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QOZT_HOME"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QOZT_ADMIN_EXE), args);
        Run r;
        if (!p.waitForStarted(10000))
            return r;
        // stdin gets `input` and is then closed, so a tool reading a line sees end of input
        // instead of waiting.
        p.write(input);
        p.closeWriteChannel();
        // After two minutes the process is killed and reaped, and -1 is returned.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        // A crash counts as -1, whatever exit code it left.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // Puts `--home <program folder>` right after the sub-command, ahead of the test's own
    // arguments.
    Run admin(const QString& command, const QStringList& args, const QByteArray& input = QByteArray()) const
    {
        return admin(QStringList { command, QStringLiteral("--home"), home() } + args, input);
    }

    // Two audited bills: 10 of G1 into depot A, 4 out again.
    void books()
    {
        // Empties the bill, detail, stock and price tables, so every call leaves the same two
        // bills however many earlier tests ran on the shared database.
        for (const char* t : { "tBill", "tBillDetail", "tDepot", "tInOut", "tPriceMaster", "tPriceDetail" })
            ExecSql(db(), QStringLiteral("delete from %1").arg(QLatin1String(t)));
        const struct {
            const char* code;
            const char* kind;
            int sign;
            double qty;
        } bills[] = { { "B1", "采购入库", 1, 10 }, { "B2", "销售出库", -1, 4 } };
        for (const auto& b : bills) {
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, 'P', 'A', ?, ?, 0)"),
                { QLatin1String(b.code), QDate(2024, 5, 1), QString::fromUtf8(b.kind), b.sign });
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                               "values (?, 'G1', 3, ?, 1, ?)"),
                { QLatin1String(b.code), b.qty, b.qty * 3 });
            QVERIFY(TdmInOut(db()).Audit(QLatin1String(b.code)).done);
        }
    }
    QString stock() const
    {
        QSqlQuery q = OpenSql(db(), QStringLiteral("select qty, price from tDepot where depotname = 'A'"));
        return q.next() ? QStringLiteral("%1@%2").arg(q.value(0).toDouble()).arg(Money(q.value(1)).toString(4))
                        : QStringLiteral("none");
    }
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        // Aborts the run unless every byte was written.
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("fixture not written");
        return f.fileName();
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        // Seeds G1, the only goods item books() uses.
        ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G1', '螺丝')"));
    }
    void cleanupTestCase() { m_t.reset(); }

    void commandLineErrors_data()
    {
        // Each usage error should exit with code 2, name the problem on stderr and print nothing
        // on stdout.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no sub-command") << QStringList {} << 2 << "缺少子命令";
        QTest::newRow("unknown sub-command") << QStringList { "frob" } << 2 << "未知的子命令：frob";
        QTest::newRow("restore without file") << QStringList { "restore" } << 2 << "缺少参数";
        QTest::newRow("backup with an extra argument") << QStringList { "backup", "x" } << 2 << "多余的参数：x";
        QTest::newRow("unknown option") << QStringList { "check", "--frob" } << 2 << "frob";
        QTest::newRow("option without its value") << QStringList { "backup", "--to" } << 2 << "to";
        QTest::newRow("import of an unknown kind") << QStringList { "import", "stock", "a.csv" } << 2 << "stock";
        QTest::newRow("import without file") << QStringList { "import", "goods" } << 2 << "缺少参数";
        QTest::newRow("user without action") << QStringList { "user" } << 2 << "缺少参数";
        QTest::newRow("user with unknown action") << QStringList { "user", "add", "bob" } << 2 << "未知的操作：add";
        QTest::newRow("reset-password without name") << QStringList { "user", "reset-password" } << 2 << "缺少用户名";
        QTest::newRow("demo with a count that is no number")
            << QStringList { "demo", "--bills", "many" } << 2 << "--bills 应为 0 或更大的整数：many";
        // A password given as an argument is refused as an extra argument, so a new password can
        // come only through stdin.
        QTest::newRow("password on the command line")
            << QStringList { "user", "reset-password", "admin", "secret" } << 2 << "多余的参数：secret";
    }
    void commandLineErrors()
    {
        EMBEDDED_ONLY();
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = admin(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void helpOfEachSubCommand_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        // The overview help is expected to list rebuild-stock; each help exits 0 and prints to
        // stdout.
        QTest::newRow("overview") << QStringList { "--help" } << "rebuild-stock";
        QTest::newRow("backup") << QStringList { "backup", "--help" } << "--to <DIR>";
        QTest::newRow("before the sub-command") << QStringList { "--help", "restore" } << "qozt-admin restore";
        QTest::newRow("rebuild-stock trusts the operator") << QStringList { "rebuild-stock", "-h" } << "admin";
        QTest::newRow("import") << QStringList { "import", "--help" } << "--sheet <NAME>";
        QTest::newRow("user") << QStringList { "user", "--help" } << "reset-password NAME";
        QTest::newRow("report") << QStringList { "report", "--help" } << "--format <F>";
    }
    void helpOfEachSubCommand()
    {
        EMBEDDED_ONLY();
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        const Run r = admin(args);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(expected), qPrintable(r.out));
    }

    void wrongDatabase_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "missing"
                                      << "数据库文件不存在";
        QTest::newRow("not a database") << "text"
                                        << "无法使用";
        QTest::newRow("another program's database") << "foreign"
                                                    << "不是本系统的数据库";
        QTest::newRow("folder without Config.ini") << "nohome"
                                                   << "没有 Config.ini";
    }
    void wrongDatabase()
    {
        EMBEDDED_ONLY();
        QFETCH(QString, what);
        QFETCH(QString, message);
        // Holds the options that point the tool at the broken database or folder for this row.
        QStringList where;
        if (what == QLatin1String("missing")) {
            where = { QStringLiteral("--db"), m_dir.filePath(QStringLiteral("none.db")) };
        } else if (what == QLatin1String("text")) {
            where = { QStringLiteral("--db"), writeFile(QStringLiteral("notes.db"), "just some text\n") };
        } else if (what == QLatin1String("foreign")) {
            const QString file = m_dir.filePath(QStringLiteral("foreign.db"));
            {
                // Makes a valid SQLite file with one unrelated table under its own connection
                // name. The inner block ends the handle's life before removeDatabase, which Qt
                // warns about if a connection is still in use.
                QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
                h.setDatabaseName(file);
                QVERIFY(h.open());
                QVERIFY(QSqlQuery(h).exec(QStringLiteral("create table t (x integer)")));
                h.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
            where = { QStringLiteral("--db"), file };
        } else {
            // An existing folder with no Config.ini in it.
            QDir(m_dir.path()).mkpath(QStringLiteral("empty"));
            where = { QStringLiteral("--home"), m_dir.filePath(QStringLiteral("empty")) };
        }
        // Both check and backup must refuse with exit code 1; backup also needs a target folder.
        for (const QString& command : { QStringLiteral("check"), QStringLiteral("backup") }) {
            const Run r = admin(QStringList { command } + where
                + (command == QLatin1String("backup") ? QStringList { QStringLiteral("--to"), m_dir.path() }
                                                      : QStringList {}));
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        }
        // Neither command may create the missing database file.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("none.db"))));
    }

    void checkFindsStockChangedBehindTheProgram()
    {
        books();
        // On consistent books, check exits 0, puts its summary on stderr and prints nothing on
        // stdout.
        Run r = admin(QStringLiteral("check"), {});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("没有发现问题")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());

        // After books() the depot holds 6; setting it to 7 gives one mismatch, printed as one line
        // on stdout, with exit code 1.
        ExecSql(db(), QStringLiteral("update tDepot set qty = 7 where depotname = 'A' and goodscode = 'G1'"));
        r = admin(QStringLiteral("check"), {});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out.trimmed(),
            QStringLiteral("[库存] 仓库“A”货品“G1”：库存表为 数量 7 成本 3.0000，按出入库流水应为 数量 6 成本 3.0000"));
        QVERIFY2(r.err.contains(QStringLiteral("发现 1 处问题")), qPrintable(r.err));
    }

    void rebuildStockRepairsTheStock()
    {
        EMBEDDED_ONLY();
        books();
        // Spoils every stock row, setting qty 99 and price 1. rebuild-stock re-audits both bills
        // and brings the stock back to 6 at 3.
        ExecSql(db(), QStringLiteral("update tDepot set qty = 99, price = 1"));
        Run r = admin(QStringLiteral("rebuild-stock"), {});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("库存修正 2/2")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("库存修改完成! 重新审核 2 张单据，失败 0 张")), qPrintable(r.err));
        QCOMPARE(stock(), QStringLiteral("6@3.0000"));
        QCOMPARE(admin(QStringLiteral("check"), {}).code, 0);

        // Cost adjustments would be lost: only with --yes.
        ExecSql(db(), QStringLiteral("insert into tPriceMaster (billcode, depotname) values ('TJ1', 'A')"));
        ExecSql(db(), QStringLiteral("update tDepot set price = 5"));
        // With a cost adjustment present, the tool exits 1 and names --yes, leaving the cost at 5
        // until --yes is given.
        r = admin(QStringLiteral("rebuild-stock"), {});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("--yes")), qPrintable(r.err));
        QCOMPARE(stock(), QStringLiteral("6@5.0000"));
        QCOMPARE(admin(QStringLiteral("rebuild-stock"), { QStringLiteral("--yes") }).code, 0);
        QCOMPARE(stock(), QStringLiteral("6@3.0000"));
    }

    void backupRestoresWithRestore()
    {
        EMBEDDED_ONLY();
        books();
        const QString folder = m_dir.filePath(QStringLiteral("night"));
        Run r = admin(QStringLiteral("backup"), { QStringLiteral("--to"), folder });
        QCOMPARE(r.code, 0);
        // backup prints the path of the file it wrote, which must lie in the --to folder.
        const QString file = r.out.trimmed();
        QCOMPARE(QFileInfo(file).absolutePath(), folder);
        QVERIFY(QFileInfo(file).fileName().startsWith(QStringLiteral("qozt")));

        // Changes the data after the backup, so that the restore is visible in the counts and the
        // stock.
        ExecSql(db(), QStringLiteral("delete from tBill"));
        ExecSql(db(), QStringLiteral("update tDepot set qty = 0"));
        r = admin(QStringLiteral("restore"), { file });
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("数据恢复成功!")), qPrintable(r.err));
        QCOMPARE(count(QStringLiteral("select count(*) from tBill")), 2);
        QCOMPARE(stock(), QStringLiteral("6@3.0000"));
        // The database it replaced was kept.
        QCOMPARE(
            QDir(home() + QStringLiteral("/DataBase")).entryList({ QStringLiteral("qozt-还原前-*.db") }).size(), 1);

        // compact on the restored database keeps both bills.
        QCOMPARE(admin(QStringLiteral("compact"), {}).code, 0);
        QCOMPARE(count(QStringLiteral("select count(*) from tBill")), 2);
    }

    void damagedFileIsFoundAndNotCompacted()
    {
        EMBEDDED_ONLY();
        books();
        const QString copy = m_dir.filePath(QStringLiteral("damaged/copy.db"));
        QCOMPARE(
            admin(QStringLiteral("backup"), { QStringLiteral("--to"), m_dir.filePath(QStringLiteral("damaged")) }).code,
            0);
        const QFileInfoList made
            = QDir(m_dir.filePath(QStringLiteral("damaged"))).entryInfoList({ QStringLiteral("qozt*.db") });
        QCOMPARE(made.size(), 1);
        // Moves the single backup to a known path, so the damage goes into a copy and the live
        // database is left alone.
        QVERIFY(QFile::rename(made.constFirst().filePath(), copy));
        // The cell pointers of the bill number index point outside their page.
        const int page
            = ScalarSql(db(), QStringLiteral("select rootpage from sqlite_master where name = 'ux_tbill_billcode'"))
                  .toInt();
        const int pageSize = ScalarSql(db(), QStringLiteral("PRAGMA page_size")).toInt();
        QVERIFY(page > 1);
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Page n starts at byte (n − 1) × page_size, and page > 1 keeps the write clear of page 1
        // with its 100-byte file header. For example, with 4096-byte pages and root page 5, the
        // write lands at byte 16392.
        QVERIFY(f.seek(qint64(page - 1) * pageSize + 8));
        f.write(QByteArray(4, '\x7f'));
        f.close();

        Run r = admin({ QStringLiteral("check"), QStringLiteral("--db"), copy });
        QCOMPARE(r.code, 1);
        // check reports a damaged file as a [数据库文件] line on stdout and exits 1.
        QVERIFY2(r.out.startsWith(QStringLiteral("[数据库文件] ")), qPrintable(r.out + r.err));
        // Snapshots the file so the test can show compact left it byte for byte unchanged.
        const QByteArray before = [&] {
            QFile g(copy);
            return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
        }();
        r = admin({ QStringLiteral("compact"), QStringLiteral("--db"), copy });
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("数据库文件已损坏，没有压缩")), qPrintable(r.err));
        QFile g(copy);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QVERIFY(g.readAll() == before);
    }

    void backupAndRestoreErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup into a file") << "backup"
                                            << "file"
                                            << "无法创建文件夹";
        QTest::newRow("restore a missing file") << "restore"
                                                << "missing"
                                                << "备份文件不存在";
        QTest::newRow("restore a file that is no backup") << "restore"
                                                          << "text"
                                                          << "不是本系统的数据库备份文件";
    }
    void backupAndRestoreErrors()
    {
        EMBEDDED_ONLY();
        QFETCH(QString, command);
        QFETCH(QString, what);
        QFETCH(QString, message);
        books();
        // For backup the path is a regular file, so the folder under it named in --to cannot be
        // created.
        const QString path = what == QLatin1String("missing") ? m_dir.filePath(QStringLiteral("gone.db"))
                                                              : writeFile(QStringLiteral("plain.db"), "not a backup");
        const Run r = command == QLatin1String("backup")
            ? admin(command, { QStringLiteral("--to"), path + QStringLiteral("/sub") })
            : admin(command, { path });
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A failed backup or restore leaves both bills in place.
        QCOMPARE(count(QStringLiteral("select count(*) from tBill")), 2);
    }

    void importWithTheSavedMapping()
    {
        EMBEDDED_ONLY();
        ExecSql(db(), QStringLiteral("delete from tGoods where goodscode <> 'G1'"));
        // Blanks every saved column mapping, so no mapping is saved yet.
        ExecSql(db(), QStringLiteral("update tImport set f_field = ''"));
        // Three data rows; G1 already exists, so its row fails.
        const QString input = writeFile(QStringLiteral("goods.csv"),
            QStringLiteral("编码,名称,进价\nG7,垫片,1.5\nG1,重复的螺丝,2\nG8,螺母,0.25\n").toUtf8());

        // A sheet with only its header imports nothing, whatever the mapping.
        Run r = admin(QStringLiteral("import"),
            { QStringLiteral("goods"),
                writeFile(QStringLiteral("header.csv"), QStringLiteral("编码,名称\n").toUtf8()) });
        QCOMPARE(r.code, 0);
        // A sheet with only a header reports 0 and 0 and exits 0.
        QCOMPARE(r.out.trimmed(), QStringLiteral("成功导入0条，失败0条"));

        // No mapping saved yet: the required columns have none.
        r = admin(QStringLiteral("import"), { QStringLiteral("goods"), input });
        // Without a mapping the import is refused with exit code 1, and no goods are added.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("必选项不能为空！")), qPrintable(r.err));
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 1);

        // As the import window saves it.
        QList<ImportMapping> mapping = TdmImport(db()).mapping(TdmImport::Kind::Goods);
        for (ImportMapping& m : mapping) {
            if (m.sField == QLatin1String("goodscode"))
                m.fField = QStringLiteral("编码");
            else if (m.sField == QLatin1String("goodsname"))
                m.fField = QStringLiteral("名称");
            else if (m.sField == QLatin1String("inprice"))
                m.fField = QStringLiteral("进价");
        }
        // Saves the mapping the way the import window does; the command line then reuses it.
        TdmImport(db()).saveMapping(TdmImport::Kind::Goods, mapping);
        r = admin(QStringLiteral("import"),
            { QStringLiteral("goods"), input, QStringLiteral("--sheet"), QStringLiteral("goods") });
        // Any failed row makes the exit code 1: here two rows are imported and one fails.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out.trimmed(), QStringLiteral("成功导入2条，失败1条"));
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods where goodscode in ('G7', 'G8')")), 2);
        // The failed row leaves the existing G1 name untouched.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select goodsname from tGoods where goodscode = 'G1'")).toString(),
            QStringLiteral("螺丝"));
        QVERIFY2(r.err.contains(QStringLiteral("第2条：")), qPrintable(r.err));
        // Failed rows are written beside the input as <name>.failed.csv, in CRLF lines. There is a
        // header, then one line per failure that starts with the row number and carries the
        // original cells.
        QFile failed(m_dir.filePath(QStringLiteral("goods.failed.csv")));
        QVERIFY(failed.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(failed.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("2,G1,重复的螺丝,2,")), qPrintable(lines[1]));

        // Rows already there fail again; --failures names the file of the failed rows.
        ExecSql(db(), QStringLiteral("delete from tGoods where goodscode = 'G8'"));
        r = admin(QStringLiteral("import"),
            { QStringLiteral("goods"), input, QStringLiteral("--failures"),
                m_dir.filePath(QStringLiteral("own.csv")) });
        QCOMPARE(r.out.trimmed(), QStringLiteral("成功导入1条，失败2条"));
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("own.csv"))));
    }

    void importErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList { "goods", "none.csv" } << "none.csv";
        QTest::newRow("unknown sheet") << QStringList { "goods", "g.csv", "--sheet", "Sheet9" } << "没有工作表“Sheet9”";
        QTest::newRow("unknown user") << QStringList { "partners", "g.csv", "--user", "nobody" } << "没有用户“nobody”";
        QTest::newRow("opening stock after bills")
            << QStringList { "opening", "g.csv" } << "软件已经录入了单据信息,请确保是在软件开始使用时进行期初导入！";
    }
    void importErrors()
    {
        EMBEDDED_ONLY();
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // books() leaves bills in the database, which the opening-stock import refuses.
        books();
        writeFile(QStringLiteral("g.csv"), "a,b\n1,2\n");
        // Makes every .csv argument absolute inside m_dir; none.csv is never written.
        for (QString& a : args)
            if (a.endsWith(QLatin1String(".csv")))
                a = m_dir.filePath(a);
        // The total number of rows in goods, partners and opening stock must be the same after the
        // refused import.
        const int before = count(QStringLiteral("select count(*) from tGoods"))
            + count(QStringLiteral("select count(*) from tCustom"))
            + count(QStringLiteral("select count(*) from tStart"));
        const Run r = admin(QStringLiteral("import"), args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods"))
                + count(QStringLiteral("select count(*) from tCustom"))
                + count(QStringLiteral("select count(*) from tStart")),
            before);
    }

    // A demonstration company in a new file: a whole company of books, which check finds consistent.
    void demoCompanyPassesTheCheck()
    {
        EMBEDDED_ONLY();
        const QString file = m_dir.filePath(QStringLiteral("demo/company.db"));
        const QStringList where { QStringLiteral("--db"), file };
        // Fills a new file with 300 bills, 30 goods and 8 partners, seeded with 7; stdout starts
        // with the bill count.
        Run r = admin(QStringList { QStringLiteral("demo"), QStringLiteral("--bills"), QStringLiteral("300"),
                          QStringLiteral("--goods"), QStringLiteral("30"), QStringLiteral("--partners"),
                          QStringLiteral("8"), QStringLiteral("--seed"), QStringLiteral("7") }
            + where);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("300 张单据")), qPrintable(r.out + r.err));
        r = admin(QStringList { QStringLiteral("check") } + where);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));

        // A database that holds bills is left as it is.
        r = admin(QStringList { QStringLiteral("demo"), QStringLiteral("--bills"), QStringLiteral("5") } + where);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("新建的空数据库")), qPrintable(r.err));
        // Rebuilding re-audits all 300 demo bills, and check still finds nothing.
        r = admin(QStringList { QStringLiteral("rebuild-stock"), QStringLiteral("--yes") } + where);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("重新审核 300 张单据")), qPrintable(r.err));
        QCOMPARE(admin(QStringList { QStringLiteral("check") } + where).code, 0);
    }

    void usersAndPasswordReset()
    {
        Run r = admin(QStringLiteral("user"), { QStringLiteral("list") });
        QCOMPARE(r.code, 0);
        // admin must appear at the start of a tab-separated line that is not the first.
        QVERIFY2(r.out.contains(QStringLiteral("\nadmin\t")), qPrintable(r.out));

        // Not a terminal: the password is the first line of stdin.
        r = admin(QStringLiteral("user"), { QStringLiteral("reset-password"), QStringLiteral("admin") }, "n3w pass\n");
        QCOMPARE(r.code, 0);
        const TDMUser users(db());
        QCOMPARE(users.checkLogin(QStringLiteral("admin"), QStringLiteral("n3w pass")), TDMUser::LoginResult::Ok);
        QCOMPARE(users.checkLogin(QStringLiteral("admin"), QString()), TDMUser::LoginResult::WrongPassword);
        // The stored password must not contain the new password's text.
        QVERIFY(!users.findUser(QStringLiteral("admin"))->password.contains(QStringLiteral("n3w")));

        // Refused: nothing on stdin, an empty line, a user that does not exist.
        const struct {
            const char* user;
            QByteArray input;
            const char* message;
        } refused[] = { { "admin", "", "没有读到新密码" }, { "admin", "\n", "新密码不能为空" },
            { "nobody", "x\n", "没有用户“nobody”" } };
        // Each refused case must exit with code 1 and name its reason on stderr.
        for (const auto& c : refused) {
            r = admin(QStringLiteral("user"), { QStringLiteral("reset-password"), QLatin1String(c.user) }, c.input);
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QString::fromUtf8(c.message)), qPrintable(r.err));
        }
        // The refusals changed nothing: the password set earlier still logs in.
        QCOMPARE(users.checkLogin(QStringLiteral("admin"), QStringLiteral("n3w pass")), TDMUser::LoginResult::Ok);
    }
};

// A test case without widgets runs with a QCoreApplication.
QTEST_GUILESS_MAIN(TestAdminCli)
#include "tst_admin_cli.moc"
