#pragma once

#include "app/Sql.h"
#include "app/TdmConnection.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database for one test: a new SQLite file, or a new database on the PostgreSQL
// server named by PGHOST/PGPORT/PGUSER, as QOZT_TEST_DB says ("SQLite" by default).
// It is dropped again when the object goes.
class TestDb {
public:
    explicit TestDb(bool withSchema = true, const QString& connectionName = QString());
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const Database& db() const { return m_db; }
    DbKind kind() const { return m_db.kind(); }
    // Settings another connection (or the program) can use to reach the same database.
    ConnectionSettings settings() const { return m_settings; }
    // A program folder with a Config.ini that names this database.
    QString programFolder() const { return m_dir.path(); }
    // Opens a second connection to the same database.
    Database openSecond(const QString& connectionName) const;

    static DbKind requestedKind();
    // Settings for the database `database` on the test server (PGHOST, PGPORT, PGUSER).
    static ConnectionSettings serverSettings(const QString& database);
    // Runs one statement on the test server's maintenance database. Throws DbError.
    static void serverExec(const QString& sql);
    // The first value of a query on the test server's maintenance database.
    static QVariant serverValue(const QString& sql, const QVariantList& params = {});

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    QString m_name;
    QString m_pgDatabase;
    Database m_db;
};
