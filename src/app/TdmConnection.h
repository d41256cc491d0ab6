#pragma once

#include "app/IniFile.h"
#include "app/Sql.h"

#include <memory>

// Settings of one database connection, as read from Config.ini or given by a caller.
struct ConnectionSettings {
    QString dataType; // Config/DataType: "SQLite" or "PostgreSQL"
    QString sqliteFile; // the embedded database file
    QString server; // DBConn/Server: host or host:port
    QString database; // DBConn/Database
    QString user; // DBConn/User
    QString password; // DBConn/Password (empty: libpq's password file is used)

    static ConnectionSettings fromConfig(const IniFile& ini, const QString& programFolder);
};

// The one connection of the program, with the configuration file it was read from.
class TdmConnection {
public:
    // Reads Config.ini of the program folder and connects at once.
    explicit TdmConnection(const QString& programFolder, const QString& connectionName = QStringLiteral("qozt"));
    // Connects with the given settings (tests, the configuration program).
    TdmConnection(const ConnectionSettings& settings, const QString& configPath,
        const QString& connectionName = QStringLiteral("qozt"));
    ~TdmConnection();
    TdmConnection(const TdmConnection&) = delete;
    TdmConnection& operator=(const TdmConnection&) = delete;

    bool connected() const { return m_connected; }
    // Why the connection is not open, in words for the operator.
    QString failureReason() const { return m_failure; }
    // Config/DataType exactly as read.
    QString databaseKind() const { return m_settings.dataType; }
    const Database& db() const { return m_db; }
    IniFile& config() { return *m_config; }
    const ConnectionSettings& settings() const { return m_settings; }

    // Opens a connection under the given name, or throws DbError with the reason.
    static Database open(const ConnectionSettings& settings, const QString& connectionName, bool mustExist = true);
    static void close(const QString& connectionName);

private:
    void connect();

    ConnectionSettings m_settings;
    QString m_name;
    std::unique_ptr<IniFile> m_config;
    Database m_db;
    bool m_connected = false;
    QString m_failure;
};
