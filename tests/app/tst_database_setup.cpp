/*
 * Tests DatabaseSetup: server address parsing, the pgpass file it keeps, saving Config.ini without
 * a password, and creating a new database and then reaching it through the saved config with
 * TdmConnection. The server cases run when TestDb is asked for PostgreSQL, and the rest use SQLite
 * files in temporary folders.
 */
#include "TestDb.h"
#include "app/DatabaseSetup.h"
#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/PgPassFile.h"
#include "app/Schema.h"
#include "app/TDMUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDatabaseSetup : public QObject {
    Q_OBJECT

    static QString readAll(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives a null string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void writeAll(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // A failed QVERIFY here returns from this helper only; the failure is recorded, but the
        // calling test carries on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void parseServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("text");
        // With no port given, 5432 is used. Surrounding spaces are trimmed, an IPv6 host loses its
        // brackets and gets them back from ServerText, and a non-numeric port falls back to 5432
        // while keeping the host.
        QTest::newRow("host only") << "db.local"
                                   << "db.local" << 5432 << "db.local:5432";
        QTest::newRow("host and port") << " 10.0.0.5:6543 "
                                       << "10.0.0.5" << 6543 << "10.0.0.5:6543";
        QTest::newRow("v6") << "[::1]:5433"
                            << "::1" << 5433 << "[::1]:5433";
        QTest::newRow("bad port") << "h:abc"
                                  << "h" << 5432 << "h:5432";
    }

    void parseServer()
    {
        QFETCH(QString, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, text);
        const DatabaseSetup::ServerAddress a = DatabaseSetup::ParseServer(server);
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
        QCOMPARE(DatabaseSetup::ServerText(a.host, a.port), text);
    }

    void pgPassFileEscapesReplacesAndKeeps()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sub/pgpass"));
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        // The file starts with a comment line, an unrelated entry, two entries for the same four
        // keys and a blank line.
        writeAll(path, "# mine\nother:5432:db:u:keep\nh:5432:qozt:sa:old\n\nh:5432:qozt:sa:older\n");
        // Store rewrites the first matching line, drops the later duplicate, and keeps every other
        // line, including the blank one. The colon and backslash in the password are written as \:
        // and \\.
        PgPassFile::Store(
            path, QStringLiteral("h"), 5432, QStringLiteral("qozt"), QStringLiteral("sa"), QStringLiteral("p:w\\d"));
        QCOMPARE(readAll(path), QStringLiteral("# mine\nother:5432:db:u:keep\nh:5432:qozt:sa:p\\:w\\\\d\n\n"));
        // 0x0077 covers the group and other permission bits, so only the owner may read and write
        // the file.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Lookup undoes the escaping and returns the password as it was stored.
        QCOMPARE(PgPassFile::Lookup(path, QStringLiteral("h"), 5432, QStringLiteral("qozt"), QStringLiteral("sa")),
            QStringLiteral("p:w\\d"));
        // Escaped names of the four keys are matched unescaped.
        PgPassFile::Store(
            path, QStringLiteral("::1"), 5433, QStringLiteral("d:b"), QStringLiteral("u"), QStringLiteral("x"));
        PgPassFile::Store(
            path, QStringLiteral("::1"), 5433, QStringLiteral("d:b"), QStringLiteral("u"), QStringLiteral("y"));
        QVERIFY(readAll(path).endsWith(QStringLiteral("\\:\\:1:5433:d\\:b:u:y\n")));
        // One line with 5433 means the second Store replaced the first instead of appending.
        QCOMPARE(readAll(path).count(QStringLiteral("5433")), 1);
    }

    void saveWritesNoPassword()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("Config.ini"));
        const QString pgpass = dir.filePath(QStringLiteral("pgpass"));
        writeAll(config,
            "[Config]\nDataType=SQLite\nShowCompany=0\n[DBConn]\nServer=old\nPassword=plain\n[Login]\nUsername=2\n");
        ConnectionSettings s;
        s.dataType = QStringLiteral("PostgreSQL");
        s.server = QStringLiteral("db.example:5544");
        // The database name is saved trimmed, as the read below shows.
        s.database = QStringLiteral(" qozt ");
        s.user = QStringLiteral("clerk");
        s.password = QStringLiteral("se:cret");
        const DatabaseSetup::SaveResult r = DatabaseSetup::SaveConfig(config, s, pgpass);
        // passwordKeyRemoved is true because the old file had a Password key, and passwordStored
        // is true because the password went to pgpass.
        QVERIFY(r.passwordKeyRemoved);
        QVERIFY(r.passwordStored);
        const IniFile ini(config);
        QCOMPARE(ini.readString("Config", "DataType"), QStringLiteral("PostgreSQL"));
        QCOMPARE(ini.readString("DBConn", "Server"), QStringLiteral("db.example:5544"));
        QCOMPARE(ini.readString("DBConn", "Database"), QStringLiteral("qozt"));
        QCOMPARE(ini.readString("DBConn", "User"), QStringLiteral("clerk"));
        QVERIFY(!ini.hasKey("DBConn", "Password"));
        QCOMPARE(ini.readInteger("Login", "Username", -1), 2);
        QCOMPARE(ini.readInteger("Config", "ShowCompany", 1), 0);
        QVERIFY(!readAll(config).contains(QStringLiteral("cret")));
        QCOMPARE(readAll(pgpass), QStringLiteral("db.example:5544:qozt:clerk:se\\:cret\n"));

        // Back to the embedded file: no password file written, nothing to remove.
        s.dataType = QStringLiteral("SQLite");
        // With the Password key already gone and SQLite chosen, nothing is removed and no password
        // file is made.
        const DatabaseSetup::SaveResult r2 = DatabaseSetup::SaveConfig(config, s, dir.filePath("none"));
        QVERIFY(!r2.passwordKeyRemoved);
        QVERIFY(!r2.passwordStored);
        QVERIFY(!QFile::exists(dir.filePath("none")));
        QCOMPARE(IniFile(config).readString("Config", "DataType"), QStringLiteral("SQLite"));
    }

    void saveRefusesAServerWithoutName()
    {
        QTemporaryDir dir;
        ConnectionSettings s;
        s.dataType = QStringLiteral("PostgreSQL");
        s.database = QStringLiteral("qozt");
        // A PostgreSQL config without a server throws and leaves no Config.ini behind.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSetup::SaveConfig(dir.filePath("Config.ini"), s, dir.filePath("p")));
        QVERIFY(!QFile::exists(dir.filePath("Config.ini")));
    }

    // A new database made the way vostrel makes it, then reached the way the program reaches it.
    void createThenConnectThroughConfig()
    {
        QTemporaryDir folder;
        ConnectionSettings s;
        std::unique_ptr<TestDb> server;
        if (TestDb::requestedKind() == DbKind::PostgreSQL) {
            // TestDb(false) gives an empty database with no schema.
            server = std::make_unique<TestDb>(false); // an empty database on the server
            s = server->settings();
        } else {
            s.dataType = QStringLiteral("SQLite");
        }
        s.sqliteFile = QDir(folder.path()).filePath(QStringLiteral("DataBase/qozt.db"));

        const DatabaseSetup::TestResult before = DatabaseSetup::TestConnection(s);
        QVERIFY(!before.hasSchema);
        // Before creation the SQLite file does not exist, so it does not connect, while the server
        // connects but has no schema.
        QCOMPARE(before.connected, s.dataType == QLatin1String("PostgreSQL"));
        QVERIFY(!before.message.isEmpty());

        DatabaseSetup::CreateNewDatabase(s);
        const DatabaseSetup::TestResult after = DatabaseSetup::TestConnection(s);
        QVERIFY2(after.connected && after.hasSchema, qPrintable(after.message));
        // A second create throws once the schema exists.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSetup::CreateNewDatabase(s));

        DatabaseSetup::SaveConfig(
            QDir(folder.path()).filePath(QStringLiteral("Config.ini")), s, folder.filePath(QStringLiteral("pgpass")));
        TdmConnection c(folder.path(), QStringLiteral("through_config"));
        QVERIFY2(c.connected(), qPrintable(c.failureReason()));
        // The new database's first user is admin.
        QCOMPARE(TDMUser(c.db()).userNames().value(0), QStringLiteral("admin"));
    }

    void createRefusesADatabaseWithTables()
    {
        if (TestDb::requestedKind() != DbKind::PostgreSQL)
            QSKIP("server databases only");
        TestDb t(false);
        // One foreign table is enough to make the database count as not empty.
        ExecSql(t.db(), QStringLiteral("create table somebody_elses (x integer)"));
        try {
            DatabaseSetup::CreateNewDatabase(t.settings());
            QFAIL("created in a database that holds tables");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(QStringLiteral("已经有数据表")));
        }
        // The refusal leaves none of the program's schema behind.
        QVERIFY(!Schema::HasSchema(t.db()));
    }

    void testConnectionReportsFailure()
    {
        ConnectionSettings s;
        s.dataType = QStringLiteral("PostgreSQL");
        // Port 1 on loopback refuses the connection, so the message starts with 连接失败.
        s.server = QStringLiteral("127.0.0.1:1");
        s.database = QStringLiteral("x");
        const DatabaseSetup::TestResult r = DatabaseSetup::TestConnection(s);
        QVERIFY(!r.connected);
        QVERIFY(r.message.startsWith(QStringLiteral("连接失败")));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSetup)
#include "tst_database_setup.moc"
