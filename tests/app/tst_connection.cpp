/*
 * Tests TdmConnection's startup from a program folder's Config.ini, the case-insensitive IniFile
 * it reads, a PostgreSQL login with and without a password, and password hashing. Each
 * bad-configuration row checks that connecting fails with a reason containing an expected phrase.
 * Two tests place an SQLite file that does not belong to the program at DataBase/qozt.db. The
 * server test needs a PostgreSQL TestDb and skips otherwise.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Passwords.h"
#include "app/TdmConnection.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    // Sections and keys are written in one case and read back in another, and the writes must
    // update the existing [login] key in place.
    void iniIsCaseInsensitive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; comment\n[CONFIG]\ndatatype = SQLite\n[login]\nUSERNAME=3\n[DotSize]\nDotPrice=2\n");
        f.close();
        IniFile ini(path);
        QCOMPARE(ini.readString("Config", "DataType"), QStringLiteral("SQLite"));
        QCOMPARE(ini.readInteger("Login", "Username", -1), 3);
        // Keys the file lacks give back the default passed in.
        QCOMPARE(ini.readInteger("Config", "ShowCompany", 1), 1);
        QCOMPARE(ini.readBool("Config", "MultiUnit", false), false);
        ini.writeInteger("LOGIN", "username", 5);
        ini.writeString("FormSize", "width", "800");
        // A second IniFile reads the file again, which shows the writes reached the disk.
        IniFile again(path);
        QCOMPARE(again.readInteger("Login", "Username", -1), 5);
        QCOMPARE(again.readString("formsize", "WIDTH"), QStringLiteral("800"));
        QCOMPARE(again.readInteger("DotSize", "DotPrice", 0), 2);
        // One [Login] section, no duplicate key.
        QFile g(path);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(g.readAll());
        // "sername" matches both USERNAME and username whatever their case, so a count of 1 means
        // the write replaced the key instead of adding another.
        QCOMPARE(text.count(QStringLiteral("sername"), Qt::CaseInsensitive), 1);
        QVERIFY(text.startsWith(QStringLiteral("; comment")));
    }

    void badConfiguration_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("reason");
        // A null ini means no Config.ini is written at all.
        QTest::newRow("no DataType") << QString() << QStringLiteral("没有设置数据库类型");
        // DataType is matched exactly, so a misspelling, a different case or an unsupported kind
        // all count as invalid.
        QTest::newRow("misspelt") << QStringLiteral("[Config]\nDataType=SQLlite\n") << QStringLiteral("无效");
        QTest::newRow("lower case") << QStringLiteral("[Config]\nDataType=sqlite\n") << QStringLiteral("无效");
        QTest::newRow("old kind") << QStringLiteral("[Config]\nDataType=Access\n") << QStringLiteral("无效");
        // A valid SQLite config in an empty folder has no database file to open.
        QTest::newRow("missing file") << QStringLiteral("[Config]\nDataType=SQLite\n") << QStringLiteral("不存在");
        // Nothing is expected to listen on port 1 of the loopback address, so the connection is
        // refused.
        QTest::newRow("unreachable server")
            << QStringLiteral("[Config]\nDataType=PostgreSQL\n[DBConn]\nServer=127.0.0.1:1\nDatabase=x\nUser=u\n")
            << QStringLiteral("无法连接");
        QTest::newRow("bad port") << QStringLiteral(
            "[Config]\nDataType=PostgreSQL\n[DBConn]\nServer=localhost:abc\nDatabase=x\n")
                                  << QStringLiteral("端口");
        QTest::newRow("no server") << QStringLiteral("[Config]\nDataType=PostgreSQL\n") << QStringLiteral("Server");
    }

    void badConfiguration()
    {
        QFETCH(QString, ini);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (!ini.isNull()) {
            QFile f(dir.filePath(QStringLiteral("Config.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini.toUtf8());
        }
        // Each TdmConnection here is constructed with a connection name of its own.
        TdmConnection c(dir.path(), QStringLiteral("bad"));
        QVERIFY(!c.connected());
        QVERIFY2(c.failureReason().contains(reason), qPrintable(c.failureReason()));
    }

    void notOurDatabaseFile()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("DataBase");
        QFile f(dir.filePath("DataBase/qozt.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text is long enough to pass as a file, but it has no SQLite header.
        f.write("this is not a database file at all, just some text that is long enough");
        f.close();
        QFile c(dir.filePath("Config.ini"));
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write("[Config]\nDataType=SQLite\n");
        c.close();
        TdmConnection conn(dir.path(), QStringLiteral("notours"));
        QVERIFY(!conn.connected());
        QVERIFY(!conn.failureReason().isEmpty());
    }

    // Another program's SQLite file is refused before anything is set on it: its journal mode (the
    // file header's read and write versions, 1 for a rollback journal, 2 for WAL) stays as it was.
    void anotherProgramsFileIsLeftAsItWas()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("DataBase");
        const QString file = dir.filePath("DataBase/qozt.db");
        {
            // A genuine SQLite file, made through a separate connection, that holds only a table
            // of its own.
            QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            h.setDatabaseName(file);
            QVERIFY(h.open());
            QVERIFY(QSqlQuery(h).exec(QStringLiteral("create table t (x integer)")));
            h.close();
        }
        // The handle was closed in the block above so the connection can be removed, which lets
        // the name "other" be used again below.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QFile c(dir.filePath("Config.ini"));
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write("[Config]\nDataType=SQLite\n");
        c.close();
        {
            TdmConnection conn(dir.path(), QStringLiteral("other"));
            QVERIFY(!conn.connected());
            QVERIFY2(
                conn.failureReason().contains(QStringLiteral("不是本系统的数据库")), qPrintable(conn.failureReason()));
        }
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Offsets 18 and 19 of the SQLite header still read 1, and no -wal file exists.
        const QByteArray header = f.read(20);
        QCOMPARE(int(header.at(18)), 1);
        QCOMPARE(int(header.at(19)), 1);
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    }

    void connectsThroughConfig()
    {
        // TestDb provides a program folder whose config points at the test database.
        TestDb t;
        TdmConnection c(t.programFolder(), QStringLiteral("viaconfig"));
        QVERIFY2(c.connected(), qPrintable(c.failureReason()));
        QCOMPARE(c.databaseKind(), DbKindName(t.kind()));
        // The test database's tSoftInfo holds exactly one row.
        QCOMPARE(ScalarSql(c.db(), "select count(*) from tSoftInfo").toInt(), 1);
    }

    // The test server asks the role qozt_pw_user for a password: a wrong one is refused with a reason,
    // the right one connects, and an empty one is taken from libpq's password file.
    void serverPasswords()
    {
        if (TestDb::requestedKind() != DbKind::PostgreSQL)
            QSKIP("server only");
        TestDb t;
        const QString role = QStringLiteral("qozt_pw_user");
        // The role is dropped first so that one left by an earlier failed run does not stop the
        // create.
        ExecSql(t.db(), QStringLiteral("drop role if exists %1").arg(role));
        // The colon in the password tests escaping in the password file further down.
        ExecSql(t.db(), QStringLiteral("create role %1 login password 'right:one'").arg(role));
        ExecSql(t.db(), QStringLiteral("grant select on tSoftInfo to %1").arg(role));
        ConnectionSettings s = t.settings();
        s.user = role;

        s.password = QStringLiteral("wrong");
        try {
            // open throws DbError when the server refuses the login.
            TdmConnection::open(s, QStringLiteral("pw"));
            QFAIL("a wrong password connected");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("无法连接")), qPrintable(e.message()));
        }

        s.password = QStringLiteral("right:one");
        QVERIFY(TdmConnection::open(s, QStringLiteral("pw")).isValid());
        TdmConnection::close(QStringLiteral("pw"));

        QTemporaryDir dir;
        const QString passFile = dir.filePath(QStringLiteral("pgpass"));
        QFile f(passFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Host and port are wildcards, and the colon in the password is escaped as \: so that
        // libpq reads it as right:one.
        f.write(QStringLiteral("*:*:%1:%2:right\\:one\n").arg(s.database, role).toUtf8());
        f.close();
        // libpq ignores a password file that group or others can read.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The old value is kept so PGPASSFILE can be restored before QVERIFY, which would
        // otherwise return early and leave the variable changed.
        const QByteArray old = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
        s.password.clear();
        bool viaFile = false;
        try {
            viaFile = TdmConnection::open(s, QStringLiteral("pw")).isValid();
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
        // isNull tells an unset variable apart from one set to an empty value.
        if (old.isNull())
            qunsetenv("PGPASSFILE");
        else
            qputenv("PGPASSFILE", old);
        TdmConnection::close(QStringLiteral("pw"));
        QVERIFY(viaFile);

        ExecSql(t.db(), QStringLiteral("revoke select on tSoftInfo from %1").arg(role));
        ExecSql(t.db(), QStringLiteral("drop role %1").arg(role));
    }

    void passwordsAreHashes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        // The rows show that case and a trailing space both matter, that an empty password
        // verifies only against an empty one, and that non-ASCII text round-trips.
        QTest::newRow("same") << "Secret 1"
                              << "Secret 1" << true;
        QTest::newRow("case differs") << "Secret 1"
                                      << "secret 1" << false;
        QTest::newRow("trailing space counts") << "Secret 1"
                                               << "Secret 1 " << false;
        QTest::newRow("empty matches empty") << ""
                                             << "" << true;
        QTest::newRow("empty stored, typed") << ""
                                             << "x" << false;
        QTest::newRow("stored, empty typed") << "x"
                                             << "" << false;
        QTest::newRow("chinese") << "密码"
                                 << "密码" << true;
    }

    void passwordsAreHashes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        const QString hash = Passwords::HashPassword(stored);
        // The format of the hash of an empty password is not checked.
        if (!stored.isEmpty()) {
            QVERIFY(hash != stored);
            QVERIFY(hash.startsWith(QStringLiteral("$argon2")));
        }
        QCOMPARE(Passwords::VerifyPassword(hash, typed), match);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
