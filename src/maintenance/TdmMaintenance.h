#pragma once

#include "app/Sql.h"
#include "app/TdmConnection.h"

#include <QDate>
#include <QString>
#include <functional>

// Backup, restore, compaction and reset of the whole database. The embedded database is copied
// through SQLite's online backup (a consistent copy while other workstations write); the server
// database through pg_dump / pg_restore in their custom format, run on this workstation with the
// program's connection settings.
class TdmMaintenance {
public:
    TdmMaintenance(const Database& db, const ConnectionSettings& settings)
        : m_db(db)
        , m_settings(settings)
    {
    }

    // Told how far a long step is (0–100; -1 while the length is unknown); returning false stops it.
    using Progress = std::function<bool(int percent)>;

    // "qozt2026-05-01.db" or, on the server, database name + date + ".dump".
    QString backupFileName(const QDate& day) const;
    // The files the restore list shows: "*.db" or "*.dump".
    QString fileMask() const;
    // The folder backups go to unless another is chosen: Config/DirectoryList of Config.ini, else
    // "qozt-backup" in the user's home folder.
    static QString defaultBackupFolder(const IniFile* config);

    // Writes a backup into the folder (created when missing) and returns its path. A backup of the
    // same day is replaced. The copy is written under another name first, so a failed backup
    // leaves no partial file under the final name. Throws DbError with the reason.
    QString backup(const QString& folder, const Progress& progress = {}) const;
    // Writes a backup to exactly this path (same rules).
    void backupTo(const QString& target, const Progress& progress = {}) const;

    // Throws DbError unless the file is a backup of this program's database.
    void checkBackupFile(const QString& file) const;
    // Replaces the database by the backup file after checking it; the database it replaces is
    // first kept as a backup beside it (in the program's DataBase folder, or the backup's folder on
    // the server), whose path is returned. Throws DbError and leaves the database as it was when
    // the file is not ours or cannot be read.
    QString restore(const QString& file, const Progress& progress = {}) const;

    // Checks the embedded database file and compacts it (VACUUM); the server database is vacuumed
    // and analysed. Throws DbError, compacting nothing, when the file is damaged.
    void compact() const;
    static QString compactMessage() { return QStringLiteral("压缩数据库成功！"); }

    // Empties the business tables (and with keepBasic false the master data too, leaving the user
    // "admin" with an empty password), in one transaction: a failure changes nothing.
    void clearData(bool keepBasic) const;
    // The statements of a reset, in their order.
    static QStringList clearStatements(bool keepBasic);

private:
    void sqliteBackup(const QString& target, const Progress& progress) const;
    void pgDump(const QString& target, const Progress& progress) const;
    void runPgTool(
        const QString& tool, const QStringList& args, const Progress& progress, QString* output = nullptr) const;

    Database m_db;
    ConnectionSettings m_settings;
};
