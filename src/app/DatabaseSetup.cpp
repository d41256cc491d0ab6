/*
 * Tests, creates and saves a database choice for the configuration program. TestConnection and
 * CreateNewDatabase open one named connection, kTestConnection, and close it whether they succeed
 * or fail. SaveConfig checks the server fields, stores a server password through PgPassFile, and
 * then writes Config.ini. ParseServer and ServerText turn the server text into a host and port and
 * back again.
 */
#include "app/DatabaseSetup.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/PgPassFile.h"
#include "app/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The name of the connection that the test and the creation share; each of them closes it before
// it returns or rethrows.
const QString kTestConnection = QStringLiteral("vostrel_check");
}

namespace DatabaseSetup {

ServerAddress ParseServer(const QString& server)
{
    ServerAddress a;
    QString host = server.trimmed();
    QString portText;
    // The bracketed form: "[::1]:6000" gives host ::1 and port 6000. Without a closing bracket,
    // everything after "[" is taken as the host.
    if (host.startsWith(u'[')) {
        const int end = static_cast<int>(host.indexOf(u']'));
        if (end > 0 && host.mid(end + 1).startsWith(u':'))
            portText = host.mid(end + 2);
        host = host.mid(1, end > 0 ? end - 1 : -1);
    } else if (host.count(u':') == 1) {
        portText = host.mid(host.indexOf(u':') + 1);
        host = host.left(host.indexOf(u':'));
    }
    a.host = host;
    bool ok = false;
    const int port = portText.toInt(&ok);
    // A port that is missing, not a number or out of range keeps 5432, so "db:70000" gives port
    // 5432.
    if (ok && port > 0 && port <= 65535)
        a.port = port;
    return a;
}

QString ServerText(const QString& host, int port)
{
    const QString h = host.trimmed();
    // A host with a colon is put in brackets so that ParseServer reads it back: ("::1", 5432)
    // gives "[::1]:5432".
    return (h.contains(u':') ? u'[' + h + u']' : h) + u':' + QString::number(port);
}

TestResult TestConnection(const ConnectionSettings& settings)
{
    TestResult r;
    // A missing embedded file is reported before any connection is tried.
    if (settings.dataType == QLatin1String("SQLite") && !QFileInfo::exists(settings.sqliteFile)) {
        r.message = QStringLiteral("数据库文件不存在：%1\n请点击“创建新数据库”。")
                        .arg(QDir::toNativeSeparators(settings.sqliteFile));
        return r;
    }
    try {
        const Database db = TdmConnection::open(settings, kTestConnection, false);
        r.connected = true;
        r.hasSchema = Schema::HasSchema(db);
    } catch (const DbError& e) {
        r.message = QStringLiteral("连接失败：%1").arg(e.message());
        TdmConnection::close(kTestConnection);
        return r;
    }
    TdmConnection::close(kTestConnection);
    r.message = r.hasSchema ? QStringLiteral("连接成功，数据库可以使用。")
                            : QStringLiteral("连接成功，但数据库中还没有本系统的数据表，请点击“创建新数据库”。");
    return r;
}

void CreateNewDatabase(const ConnectionSettings& settings)
{
    const bool embedded = settings.dataType == QLatin1String("SQLite");
    if (embedded) {
        // This check comes before the try block, so the cleanup below only ever removes a file
        // that this call created.
        if (QFileInfo::exists(settings.sqliteFile))
            throw DbError(QStringLiteral("数据库文件已经存在：%1\n不能覆盖已有的数据库。")
                              .arg(QDir::toNativeSeparators(settings.sqliteFile)));
        if (!QDir().mkpath(QFileInfo(settings.sqliteFile).absolutePath()))
            throw DbError(QStringLiteral("无法创建文件夹 %1")
                              .arg(QDir::toNativeSeparators(QFileInfo(settings.sqliteFile).absolutePath())));
    }
    try {
        const Database db = TdmConnection::open(settings, kTestConnection, false);
        // Views count too: a server database that holds tables or views is refused.
        if (!embedded && (!db.handle().tables(QSql::Tables).isEmpty() || !db.handle().tables(QSql::Views).isEmpty()))
            throw DbError(QStringLiteral("数据库 %1 中已经有数据表，只能在空数据库中创建。").arg(settings.database));
        Schema::CreateDatabase(db);
    } catch (const DbError&) {
        TdmConnection::close(kTestConnection);
        if (embedded) { // leave no half-made file behind
            // The -wal and -shm files are the write-ahead log companions that SQLite keeps beside
            // the database file.
            QFile::remove(settings.sqliteFile);
            QFile::remove(settings.sqliteFile + QStringLiteral("-wal"));
            QFile::remove(settings.sqliteFile + QStringLiteral("-shm"));
        }
        throw;
    }
    TdmConnection::close(kTestConnection);
}

SaveResult SaveConfig(const QString& configPath, const ConnectionSettings& settings, const QString& pgPassPath)
{
    SaveResult r;
    const bool server = settings.dataType == QLatin1String("PostgreSQL");
    const ServerAddress address = ParseServer(settings.server);
    // Both checks throw before anything is written.
    if (server) {
        if (address.host.isEmpty())
            throw DbError(QStringLiteral("请输入服务器地址"));
        if (settings.database.trimmed().isEmpty())
            throw DbError(QStringLiteral("请输入数据库名称"));
    }
    // The password file first: a failure there leaves Config.ini as it was.
    if (server && !settings.password.isEmpty()) {
        PgPassFile::Store(pgPassPath, address.host, address.port, settings.database.trimmed(), settings.user.trimmed(),
            settings.password);
        r.passwordStored = true;
        r.passwordFile = pgPassPath;
    }
    IniFile ini(configPath);
    ini.writeString(QStringLiteral("Config"), QStringLiteral("DataType"), settings.dataType);
    if (server) {
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("Server"), ServerText(address.host, address.port));
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("Database"), settings.database.trimmed());
        ini.writeString(QStringLiteral("DBConn"), QStringLiteral("User"), settings.user.trimmed());
    }
    // Loops until no DBConn/Password entry remains, for every data type, so a password never stays
    // in Config.ini.
    while (ini.hasKey(QStringLiteral("DBConn"), QStringLiteral("Password"))) {
        ini.deleteKey(QStringLiteral("DBConn"), QStringLiteral("Password"));
        r.passwordKeyRemoved = true;
    }
    return r;
}

} // namespace DatabaseSetup
