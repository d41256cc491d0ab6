#pragma once

#include <QString>

namespace AppPaths {
// The program folder: the executable's folder unless QOZT_HOME names another.
QString programFolder();
// A path inside the program folder ("DataBase/qozt.db", "Config.ini", …).
QString inProgramFolder(const QString& relative);
QString configFile();
QString sqliteDatabaseFile();
} // namespace AppPaths
