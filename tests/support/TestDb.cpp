/*
 * Creates a throwaway database for each TestDb and removes it when the object is destroyed. SQLite
 * files live in the object's temporary folder. PostgreSQL databases are created and dropped
 * through short-lived connections to the server's maintenance database, which withServer opens.
 * The constructor also writes a Config.ini into the folder that names the same database.
 */
#include "TestDb.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// One atomic counter numbers both connection names and database names, so each caller gets its own
// number even when called from several threads.
QAtomicInt g_counter;

QString pgHost()
{
    return qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1"));
}
QString pgPort()
{
    return qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
}
QString pgUser()
{
    return qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
}

// Runs `work` on a connection to the server's maintenance database.
template <typename Work> auto withServer(Work work)
{
    const QString name = QStringLiteral("qozt_test_admin_%1").arg(g_counter.fetchAndAddOrdered(1));
    // Locals are destroyed in reverse order: q, then the Close guard, then h, and only then Drop
    // removes the registration, so nothing still refers to the connection. This also happens when
    // open or work throws.
    struct Drop {
        QString name;
        ~Drop() { QSqlDatabase::removeDatabase(name); }
    } drop { name };
    QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    h.setHostName(pgHost());
    h.setPort(pgPort().toInt());
    h.setUserName(pgUser());
    h.setDatabaseName(QStringLiteral("postgres"));
    if (!h.open())
        throw DbError(QStringLiteral("PostgreSQL test server not reachable: ") + h.lastError().text());
    struct Close {
        QSqlDatabase& h;
        ~Close() { h.close(); }
    } close { h };
    QSqlQuery q(h);
    return work(q);
}
} // namespace

void TestDb::serverExec(const QString& sql)
{
    withServer([&](QSqlQuery& q) {
        if (!q.exec(sql))
            throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    });
}

QVariant TestDb::serverValue(const QString& sql, const QVariantList& params)
{
    return withServer([&](QSqlQuery& q) {
        q.prepare(sql);
        for (const QVariant& v : params)
            q.addBindValue(v);
        if (!q.exec())
            throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
        // Only the first column of the first row is returned; a query with no rows gives a null
        // QVariant.
        return q.next() ? q.value(0) : QVariant();
    });
}

ConnectionSettings TestDb::serverSettings(const QString& database)
{
    ConnectionSettings s;
    s.dataType = QStringLiteral("PostgreSQL");
    s.server = pgHost() + u':' + pgPort();
    s.database = database;
    s.user = pgUser();
    return s;
}

DbKind TestDb::requestedKind()
{
    // The match is case-insensitive, so "postgresql" also selects PostgreSQL; any other value, or
    // none, selects SQLite.
    return qEnvironmentVariable("QOZT_TEST_DB").compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0
        ? DbKind::PostgreSQL
        : DbKind::SQLite;
}

TestDb::TestDb(bool withSchema, const QString& connectionName)
{
    m_name = connectionName.isEmpty() ? QStringLiteral("qozt_test_%1").arg(g_counter.fetchAndAddOrdered(1))
                                      : connectionName;
    const DbKind kind = requestedKind();
    QDir(m_dir.path()).mkpath(QStringLiteral("DataBase"));
    if (kind == DbKind::SQLite) {
        m_settings.dataType = QStringLiteral("SQLite");
        m_settings.sqliteFile = QDir(m_dir.path()).filePath(QStringLiteral("DataBase/qozt.db"));
    } else {
        // The name combines the process id, the counter and 8 hex digits of a UUID, for example
        // qozt_t_4211_3_1a2b3c4d, so test processes sharing one server get distinct databases.
        m_pgDatabase = QStringLiteral("qozt_t_%1_%2_%3")
                           .arg(QCoreApplication::applicationPid())
                           .arg(g_counter.fetchAndAddOrdered(1))
                           .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        // Building from template0 with UTF8 keeps the new database from depending on the server's
        // default template.
        serverExec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(m_pgDatabase));
        m_settings = serverSettings(m_pgDatabase);
    }
    m_db = TdmConnection::open(m_settings, m_name, false);
    if (withSchema)
        Schema::CreateDatabase(m_db);

    IniFile ini(QDir(m_dir.path()).filePath(QStringLiteral("Config.ini")));
    ini.writeString(QStringLiteral("Config"), QStringLiteral("DataType"), m_settings.dataType);
    if (kind == DbKind::PostgreSQL) {
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("Server"), m_settings.server);
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("Database"), m_settings.database);
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("User"), m_settings.user);
    }
}

Database TestDb::openSecond(const QString& connectionName) const
{
    return TdmConnection::open(m_settings, connectionName, false);
}

TestDb::~TestDb()
{
    // The connection is closed before the drop; "with (force)" also ends other sessions, such as
    // those opened by openSecond. A failed drop only warns, so the destructor never throws.
    TdmConnection::close(m_name);
    if (!m_pgDatabase.isEmpty()) {
        try {
            serverExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_pgDatabase));
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
    }
}
