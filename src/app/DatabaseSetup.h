#pragma once

#include "app/TdmConnection.h"

#include <QString>

// What the configuration program vostrel does with a choice of database: test it, create a new
// database in it, and save it into Config.ini (the server password into libpq's password file).
namespace DatabaseSetup {

struct ServerAddress {
    QString host;
    int port = 5432;
};
// "host", "host:port" or "[v6-address]:port"; the port defaults to 5432.
ServerAddress ParseServer(const QString& server);
QString ServerText(const QString& host, int port);

struct TestResult {
    bool connected = false;
    bool hasSchema = false; // the program's tables are there
    QString message; // for the operator
};
TestResult TestConnection(const ConnectionSettings& settings);

// A new database: for the embedded kind a new file (refused when the file exists), for the
// server an existing, empty database (refused when it holds tables). Throws DbError.
void CreateNewDatabase(const ConnectionSettings& settings);

struct SaveResult {
    bool passwordKeyRemoved = false; // an old DBConn/Password was taken out of Config.ini
    bool passwordStored = false; // the password went into the password file
    QString passwordFile;
};
// Writes Config/DataType and, for the server, DBConn Server/Database/User into Config.ini; never
// a password. A non-empty server password is stored in the password file at `pgPassPath`.
SaveResult SaveConfig(const QString& configPath, const ConnectionSettings& settings, const QString& pgPassPath);

} // namespace DatabaseSetup
