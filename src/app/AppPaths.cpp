#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace AppPaths {

QString programFolder()
{
    const QString home = qEnvironmentVariable("QOZT_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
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

} // namespace AppPaths
