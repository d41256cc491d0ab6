#pragma once

#include <QString>

namespace AppPaths {
// Where the executables are.
QString installFolder();
// The per-user folder: $XDG_DATA_HOME/qozt, by default ~/.local/share/qozt.
QString userFolder();
// The program folder, holding Config.ini, DataBase/, Reports/, img/, inc/ and the help files:
// QOZT_HOME when set, else the executables' folder when it is writable and not marked by a file
// ".per-user" (a folder laid out by hand or by ./run), else the per-user folder (an installed package).
QString programFolder();
// A path inside the program folder ("DataBase/qozt.db", "Config.ini", …).
QString inProgramFolder(const QString& relative);
QString configFile();
QString sqliteDatabaseFile();

// Makes `folder` a usable program folder from the installed one: copies what is missing of
// Config.ini, Reports/, img/, inc/, the help files and the manual's pictures (never overwriting a
// file of the user), and creates a new embedded database when Config.ini asks for SQLite and there
// is none. Does nothing when `folder` is the installed folder. Returns false with `error` set when
// it could not.
bool PrepareProgramFolder(const QString& folder, const QString& installed, QString* error = nullptr);
// Creates a new embedded database file with the schema and the rows of a new database; an existing
// file is refused. Throws DbError.
void CreateSqliteDatabase(const QString& file);
} // namespace AppPaths
