/*
 * Works out where the program keeps its files, and fills a chosen folder from the installed one.
 * programFolder checks three places in order: QOZT_HOME, then a writable install folder without
 * the marker file, then the per-user folder. configFile and sqliteDatabaseFile build their paths
 * on programFolder. PrepareProgramFolder uses copyMissing to copy the installed files that are not
 * there yet. It then reads the copied Config.ini, and when that asks for SQLite and no database
 * file exists, CreateSqliteDatabase makes one.
 */
#include "app/AppPaths.h"

#include "app/DbError.h"
#include "app/IniFile.h"
#include "app/Schema.h"
#include "app/TdmConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace AppPaths {

QString installFolder()
{
    // applicationDirPath needs an application object, so before one exists the current directory
    // is returned.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString userFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("qozt"));
}

QString programFolder()
{
    const QString home = qEnvironmentVariable("QOZT_HOME");
    // QOZT_HOME wins over every other choice; a relative value is made absolute against the
    // current directory.
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    const QString installed = installFolder();
    // An installed package marks its folder: even the superuser, who could write there, gets a
    // folder of their own.
    if (QFileInfo(installed).isWritable() && !QFileInfo::exists(QDir(installed).filePath(QStringLiteral(".per-user"))))
        return installed;
    return userFolder();
}

QString inProgramFolder(const QString& relative)
{
    return QDir(programFolder()).filePath(relative);
}

QString configFile()
{
    return inProgramFolder(QStringLiteral("Config.ini"));
}

QString sqliteDatabaseFile()
{
    return inProgramFolder(QStringLiteral("DataBase/qozt.db"));
}

namespace {
bool copyMissing(const QString& from, const QString& to, QString* error)
{
    const QFileInfo source(from);
    // A source that is not installed counts as done, so an optional item of the list never fails
    // the copy.
    if (!source.exists())
        return true;
    if (source.isFile()) {
        // An existing target is kept as it is, even when it differs from the installed file.
        if (QFileInfo::exists(to))
            return true;
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::copy(from, to)) {
            if (error)
                *error = QStringLiteral("不能复制 %1 到 %2").arg(from, to);
            return false;
        }
        // Installed files are read-only; the user's copies are the user's to change.
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        return true;
    }
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Each file keeps its path under the source folder, so from/a/b.txt goes to to/a/b.txt.
        // Only files are walked, so empty folders are not made again. The first failure stops the
        // walk and leaves the files copied before it in place.
        if (!copyMissing(file, QDir(to).filePath(QDir(from).relativeFilePath(file)), error))
            return false;
    }
    return true;
}
} // namespace

bool PrepareProgramFolder(const QString& folder, const QString& installed, QString* error)
{
    if (QDir(folder).absolutePath() == QDir(installed).absolutePath())
        return true;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("不能创建文件夹 %1").arg(folder);
        return false;
    }
    const QDir from(installed);
    const QDir to(folder);
    for (const QString& name :
        { QStringLiteral("Config.ini"), QStringLiteral("Reports"), QStringLiteral("img"), QStringLiteral("inc"),
            QStringLiteral("Help.html"), QStringLiteral("操作手册.html"), QStringLiteral("manual") }) {
        if (!copyMissing(from.filePath(name), to.filePath(name), error))
            return false;
    }
    // This reads the target's Config.ini, which may be the user's own edited copy kept from an
    // earlier run.
    const IniFile ini(to.filePath(QStringLiteral("Config.ini")));
    const QString database = to.filePath(QStringLiteral("DataBase/qozt.db"));
    if (ini.readString(QStringLiteral("Config"), QStringLiteral("DataType")) == QLatin1String("SQLite")
        && !QFileInfo::exists(database)) {
        try {
            CreateSqliteDatabase(database);
        } catch (const DbError& e) {
            if (error)
                *error = e.message();
            return false;
        }
    }
    return true;
}

void CreateSqliteDatabase(const QString& file)
{
    if (QFileInfo::exists(file))
        throw DbError(QStringLiteral("exists already: ") + file);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ConnectionSettings s;
    s.dataType = QStringLiteral("SQLite");
    s.sqliteFile = file;
    const QString name = QStringLiteral("create-database");
    try {
        const Database db = TdmConnection::open(s, name, false);
        Schema::CreateDatabase(db);
    } catch (const DbError&) {
        // The connection is closed before the half-made file is removed, and then the error goes
        // on to the caller.
        TdmConnection::close(name);
        QFile::remove(file);
        throw;
    }
    TdmConnection::close(name);
}

} // namespace AppPaths
