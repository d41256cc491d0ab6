/*
 * Opens the program's single database connection, either to an SQLite file in the program folder
 * or to a PostgreSQL server, from Config.ini settings or from settings a caller gives. The
 * constructors fill the settings and call connect, which runs the static open and then upgrades
 * the schema. A failed open is kept as text in m_failure rather than thrown, so the owner checks
 * connected() afterwards. open and close work on Qt's registry of named connections. Every failure
 * path inside open removes the half-made connection before it throws DbError, so the name is free
 * again.
 */
#include "app/TdmConnection.h"

#include "app/DbError.h"
#include "app/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

ConnectionSettings ConnectionSettings::fromConfig(const IniFile& ini, const QString& programFolder)
{
    ConnectionSettings s;
    s.dataType = ini.readString(QStringLiteral("Config"), QStringLiteral("DataType"));
    s.server = ini.readString(QStringLiteral("DBConn"), QStringLiteral("Server"));
    s.database = ini.readString(QStringLiteral("DBConn"), QStringLiteral("Database"));
    s.user = ini.readString(QStringLiteral("DBConn"), QStringLiteral("User"));
    s.password = ini.readString(QStringLiteral("DBConn"), QStringLiteral("Password"));
    // The SQLite file is always DataBase/qozt.db under the program folder; no ini entry changes
    // it.
    s.sqliteFile = QDir(programFolder).filePath(QStringLiteral("DataBase/qozt.db"));
    return s;
}

TdmConnection::TdmConnection(const QString& programFolder, const QString& connectionName)
    : m_name(connectionName)
    , m_config(std::make_unique<IniFile>(QDir(programFolder).filePath(QStringLiteral("Config.ini"))))
{
    // This is set in the body, not the initializer list, because it reads m_config, which must be
    // built first.
    m_settings = ConnectionSettings::fromConfig(*m_config, programFolder);
    connect();
}

TdmConnection::TdmConnection(
    const ConnectionSettings& settings, const QString& configPath, const QString& connectionName)
    : m_settings(settings)
    , m_name(connectionName)
    , m_config(std::make_unique<IniFile>(configPath))
{
    connect();
}

TdmConnection::~TdmConnection()
{
    close(m_name);
}

void TdmConnection::connect()
{
    try {
        // open throws DbError for every refusal. It is caught here, so constructing the object
        // never fails on a bad configuration.
        m_db = open(m_settings, m_name);
        m_connected = true;
    } catch (const DbError& e) {
        m_failure = e.message();
        m_connected = false;
        return;
    }
    // A database of an earlier release gains the indexes and the grid layouts added since. The
    // program runs without them (a user without the right to create indexes, a read-only file).
    try {
        Schema::UpgradeDatabase(m_db);
    } catch (const DbError& e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

void TdmConnection::close(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The handle lives only inside this block. Qt's removeDatabase expects no QSqlDatabase
        // copy of the connection to remain. For the same reason, the failure paths below reset h
        // and q before they call close.
        QSqlDatabase h = QSqlDatabase::database(connectionName, false);
        if (h.isOpen())
            h.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

Database TdmConnection::open(const ConnectionSettings& s, const QString& connectionName, bool mustExist)
{
    // Any earlier connection under this name is dropped first, so opening again with new settings
    // replaces it.
    close(connectionName);
    if (s.dataType == QLatin1String("SQLite")) {
        if (s.sqliteFile.isEmpty())
            throw DbError(QStringLiteral("没有指定数据库文件"));
        // With mustExist false a missing file is allowed, and opening it creates an empty
        // database.
        if (mustExist && !QFileInfo::exists(s.sqliteFile))
            throw DbError(QStringLiteral("数据库文件不存在：%1").arg(QDir::toNativeSeparators(s.sqliteFile)));
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        h.setDatabaseName(s.sqliteFile);
        // Two programs on one file wait for each other instead of failing at once.
        h.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!h.open()) {
            const QString err = h.lastError().text();
            h = QSqlDatabase();
            close(connectionName);
            throw DbError(QStringLiteral("无法打开数据库文件 %1：%2").arg(QDir::toNativeSeparators(s.sqliteFile), err));
        }
        QSqlQuery q(h);
        const auto refuse = [&](const QString& message) {
            q = QSqlQuery();
            h = QSqlDatabase();
            close(connectionName);
            throw DbError(message);
        };
        // Whether the file is a database at all, and one of this system, is asked before anything
        // is set on it: another program's file is left as it was (its journal mode included).
        if (!q.exec(QStringLiteral("PRAGMA schema_version")))
            refuse(QStringLiteral("数据库文件 %1 无法使用：%2")
                       .arg(QDir::toNativeSeparators(s.sqliteFile), q.lastError().text()));
        // tSoftInfo is probed only when an existing database is required. A new file, opened with
        // mustExist false, has no tables yet.
        if (mustExist && !q.exec(QStringLiteral("select count(*) from tSoftInfo")))
            refuse(QStringLiteral("%1 不是本系统的数据库：%2")
                       .arg(QDir::toNativeSeparators(s.sqliteFile), q.lastError().text()));
        // WAL mode and turning off foreign-key enforcement must both succeed, or the file is
        // refused. The synchronous setting that follows may fail without effect.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA foreign_keys=OFF")))
            refuse(QStringLiteral("数据库文件 %1 无法使用：%2")
                       .arg(QDir::toNativeSeparators(s.sqliteFile), q.lastError().text()));
        q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        return Database(connectionName, DbKind::SQLite);
    }
    if (s.dataType == QLatin1String("PostgreSQL")) {
        if (s.server.trimmed().isEmpty())
            throw DbError(QStringLiteral("Config.ini 的 [DBConn] 中没有指定服务器 (Server)"));
        if (s.database.trimmed().isEmpty())
            throw DbError(QStringLiteral("Config.ini 的 [DBConn] 中没有指定数据库 (Database)"));
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        // "db.local:6543" gives host db.local and port 6543, and "[::1]:5433" gives host ::1 and
        // port 5433. A bare "::1" has two colons, so it is taken whole as the host and the default
        // port is used.
        QString host = s.server.trimmed();
        QString portText;
        if (host.startsWith(u'[')) { // [IPv6]:port
            const int end = host.indexOf(u']');
            if (end > 0 && host.mid(end + 1).startsWith(u':'))
                portText = host.mid(end + 2);
            // Without a closing bracket, end is -1 and everything after "[" becomes the host.
            host = host.mid(1, end > 0 ? end - 1 : -1);
        } else if (host.count(u':') == 1) {
            portText = host.mid(host.indexOf(u':') + 1);
            host = host.left(host.indexOf(u':'));
        }
        if (!portText.isEmpty()) {
            bool ok = false;
            const int port = portText.toInt(&ok);
            // Port text such as "abc", "0" or "70000" is refused before any connection is tried.
            if (!ok || port <= 0 || port > 65535) {
                h = QSqlDatabase();
                close(connectionName);
                throw DbError(QStringLiteral("服务器地址 %1 中的端口无效").arg(s.server));
            }
            h.setPort(port);
        }
        h.setHostName(host);
        h.setDatabaseName(s.database.trimmed());
        h.setUserName(s.user.trimmed());
        // An empty password leaves libpq to its password file (PGPASSFILE or ~/.pgpass).
        if (!s.password.isEmpty())
            h.setPassword(s.password);
        h.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=qozt"));
        if (!h.open()) {
            const QString err = h.lastError().text();
            h = QSqlDatabase();
            close(connectionName);
            throw DbError(QStringLiteral("无法连接数据库服务器 %1：%2").arg(s.server, err));
        }
        QSqlQuery q(h);
        // The result of this statement is not checked, and it never stops the connection.
        q.exec(QStringLiteral("set client_encoding to 'UTF8'"));
        // As for SQLite, only the existence of tSoftInfo is tested; its rows are not read.
        if (mustExist && !q.exec(QStringLiteral("select count(*) from tSoftInfo"))) {
            const QString err = q.lastError().text();
            q = QSqlQuery();
            h = QSqlDatabase();
            close(connectionName);
            throw DbError(QStringLiteral("数据库 %1 不是本系统的数据库：%2").arg(s.database, err));
        }
        return Database(connectionName, DbKind::PostgreSQL);
    }
    // This is reached for any other DataType, including one that differs only in letter case,
    // because the comparisons above are exact.
    if (s.dataType.isEmpty())
        throw DbError(QStringLiteral("Config.ini 中没有设置数据库类型 ([Config] DataType)"));
    throw DbError(
        QStringLiteral("Config.ini 中的数据库类型 \"%1\" 无效，应为 \"SQLite\" 或 \"PostgreSQL\"").arg(s.dataType));
}
