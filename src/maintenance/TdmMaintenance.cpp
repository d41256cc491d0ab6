/*
 * Backs up, restores, compacts and clears the program's database, which is either an embedded
 * SQLite file or a PostgreSQL database. SQLite copies use SQLite's online backup between the
 * program's live connection and a second connection to a file. PostgreSQL copies run pg_dump and
 * pg_restore as child processes, with connection settings and a temporary password file passed
 * through the environment. Every backup is written to a .part file first and renamed over the
 * target only after it succeeds. A restore first checks that the chosen file is one of this
 * program's databases and saves the current data to a new keep file before overwriting; progress
 * callbacks get -1 while work goes on and 100 at the end, and a false answer cancels.
 */
#include "maintenance/TdmMaintenance.h"

#include "app/DbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <sqlite3.h>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The tables every database of this program has: a file without them is not ours.
const QStringList kOwnTables { QStringLiteral("tsoftinfo"), QStringLiteral("tbill"), QStringLiteral("tbilltype"),
    QStringLiteral("tgoods"), QStringLiteral("tcustom"), QStringLiteral("tfieldshow") };

// Takes the raw sqlite3 handle behind the Qt connection. The driver returns it as a QVariant typed
// sqlite3*, and any other type, as from another driver, is refused instead of being cast.
sqlite3* liveHandle(const Database& db)
{
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("无法取得数据库连接"));
    sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
    if (!h)
        throw DbError(QStringLiteral("数据库连接没有打开"));
    return h;
}

// Owns a second SQLite connection to a file and closes it on destruction. Copying is deleted so
// the handle is closed exactly once.
class SqliteFile {
public:
    SqliteFile(const QString& path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite may hand back a handle even when opening fails. That handle carries the more
            // specific message and must still be closed; without a handle, only the text for the
            // result code is available.
            const QString err = m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(m_h);
            m_h = nullptr;
            throw DbError(QStringLiteral("无法打开 %1：%2").arg(native(path), err));
        }
        // A locked file is waited on for up to 10 seconds before a statement reports busy.
        sqlite3_busy_timeout(m_h, 10000);
    }
    ~SqliteFile()
    {
        if (m_h)
            sqlite3_close(m_h);
    }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* handle() const { return m_h; }

    // The first column of every row of a statement; throws with SQLite's message.
    QStringList column(const QString& sql) const
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_h)));
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement is finalized before rc is checked, so it is freed whether the loop ended
        // in DONE or in an error.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_h)));
        return out;
    }

private:
    sqlite3* m_h = nullptr;
};

// Copies the database "main" of one connection into another with SQLite's online backup, which
// reads one consistent state of the source while others go on writing.
void copyDatabase(sqlite3* from, sqlite3* to, const TdmMaintenance::Progress& progress)
{
    // Both connections use their main database; the content of to is replaced by that of from.
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    int rc;
    int waits = 0;
    // -1 tells the callback that progress cannot be measured. It is called once before the first
    // step.
    if (progress)
        progress(-1);
    // One step copies everything under one read transaction of the source, so the copy is one state
    // of it even when another connection commits meanwhile.
    while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        // A busy or locked source is retried every 50 ms, up to 200 times (about 10 seconds), or
        // until the callback returns false.
        if (++waits > 200)
            break;
        QThread::msleep(50);
        if (progress && !progress(-1))
            break;
    }
    // finish is always called to release the backup object, even after giving up. An error from
    // the step is reported before one from finish.
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("数据库正忙，请稍后再试")
                                                               : QString::fromUtf8(sqlite3_errstr(rc)));
    if (finish != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(to)));
    if (progress)
        progress(100);
}

void replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    // Renaming replaces an existing target, so an earlier backup with the same name is replaced
    // only once the new copy is complete.
    std::filesystem::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), ec);
    if (ec)
        throw DbError(QStringLiteral("无法写入 %1：%2").arg(native(to), QString::fromLocal8Bit(ec.message().c_str())));
}

void removeQuietly(const QString& path)
{
    // Removes the database file and any journal, WAL or shared-memory companion SQLite may have
    // left. Failures are ignored, including for files that do not exist.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// A new file in the folder: prefix + time + suffix, numbered when that name is taken.
QString keepName(const QString& folder, const QString& prefix, const QString& suffix)
{
    // The name is precise to the second, so keep files made within the same second get the
    // suffixes -2, -3 and so on.
    const QString base = prefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral("-%1").arg(n) + suffix);
    return path;
}

QString pgTool(const QString& name)
{
    // The newest installed client first: it reads and writes dumps of every older server.
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Version folder names are sorted numerically, highest first. A non-numeric name counts as 0
    // and sorts last.
    std::sort(
        versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString p = root.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    // Falls back to a PATH search when no version folder has the tool. The result is empty when
    // neither finds it.
    return QStandardPaths::findExecutable(name);
}

} // namespace

QString TdmMaintenance::backupFileName(const QDate& day) const
{
    const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
    // PostgreSQL dumps are named after the database, while SQLite copies get the fixed prefix
    // qozt. There is one name per day, so a second backup on the same day replaces the first.
    if (m_db.isPostgres())
        return m_settings.database.trimmed() + date + QStringLiteral(".dump");
    return QStringLiteral("qozt") + date + QStringLiteral(".db");
}

QString TdmMaintenance::fileMask() const
{
    return m_db.isPostgres() ? QStringLiteral("*.dump") : QStringLiteral("*.db");
}

QString TdmMaintenance::defaultBackupFolder(const IniFile* config)
{
    // config may be null. A missing or blank DirectoryList falls back to qozt-backup in the home
    // folder.
    const QString chosen
        = config ? config->readString(QStringLiteral("Config"), QStringLiteral("DirectoryList")).trimmed() : QString();
    return chosen.isEmpty() ? QDir::home().filePath(QStringLiteral("qozt-backup")) : chosen;
}

QString TdmMaintenance::backup(const QString& folder, const Progress& progress) const
{
    if (folder.trimmed().isEmpty())
        throw DbError(QStringLiteral("请选择备份文件夹"));
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("无法创建文件夹 %1").arg(native(folder)));
    const QString target = QDir(folder).filePath(backupFileName(QDate::currentDate()));
    backupTo(target, progress);
    return target;
}

void TdmMaintenance::backupTo(const QString& target, const Progress& progress) const
{
    // The .part file sits beside the target, so the rename stays within one folder and the target
    // never holds half a backup.
    const QString part = target + QStringLiteral(".part");
    // Leftovers of an earlier interrupted attempt are removed before writing.
    removeQuietly(part);
    try {
        if (m_db.isPostgres())
            pgDump(part, progress);
        else
            sqliteBackup(part, progress);
        replaceFile(part, target);
    } catch (...) {
        // Any exception, including a cancellation, removes the partial file before it is rethrown.
        removeQuietly(part);
        throw;
    }
}

void TdmMaintenance::sqliteBackup(const QString& target, const Progress& progress) const
{
    {
        // The output connection closes at the end of this inner block, before its leftover journal
        // is removed below.
        SqliteFile out(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        copyDatabase(liveHandle(m_db), out.handle(), progress);
        // A backup is one self-contained file.
        out.column(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
    // With the connection closed, a remaining rollback journal is removed so the renamed backup is
    // a single file.
    QFile::remove(target + QStringLiteral("-journal"));
}

void TdmMaintenance::runPgTool(
    const QString& tool, const QStringList& args, const Progress& progress, QString* output) const
{
    const QString program = pgTool(tool);
    if (program.isEmpty())
        throw DbError(QStringLiteral("没有找到 %1，请安装 PostgreSQL 客户端程序").arg(tool));
    QString host = m_settings.server.trimmed();
    QString port;
    // The server text may carry a port. [::1]:5433 gives host ::1 and port 5433, and db.local:5433
    // gives db.local and 5433. A bare address with several colons, such as ::1, is kept whole with
    // no port.
    if (host.startsWith(u'[')) {
        const int end = host.indexOf(u']');
        if (end > 0 && host.mid(end + 1).startsWith(u':'))
            port = host.mid(end + 2);
        host = host.mid(1, end > 0 ? end - 1 : -1);
    } else if (host.count(u':') == 1) {
        port = host.mid(host.indexOf(u':') + 1);
        host = host.left(host.indexOf(u':'));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), host);
    if (!port.isEmpty())
        env.insert(QStringLiteral("PGPORT"), port);
    else
        env.remove(QStringLiteral("PGPORT"));
    env.insert(QStringLiteral("PGUSER"), m_settings.user.trimmed());
    env.insert(QStringLiteral("PGDATABASE"), m_settings.database.trimmed());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // An inherited PGPASSWORD is removed, so only the password file written below can supply a
    // password.
    env.remove(QStringLiteral("PGPASSWORD"));
    // A password of Config.ini reaches the tool through a password file only its owner reads,
    // never through its command line or environment.
    QTemporaryDir secret;
    if (!m_settings.password.isEmpty()) {
        if (!secret.isValid())
            throw DbError(QStringLiteral("无法创建临时文件"));
        const QString path = secret.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法创建临时文件"));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Backslashes are escaped before colons so the backslashes added for colons are not
        // doubled. The line *:*:*:user:password matches any host, port and database.
        auto esc
            = [](QString s) { return s.replace(u'\\', QStringLiteral("\\\\")).replace(u':', QStringLiteral("\\:")); };
        f.write((QStringLiteral("*:*:*:") + esc(m_settings.user.trimmed()) + u':' + esc(m_settings.password) + u'\n')
                    .toUtf8());
        f.close();
        env.insert(QStringLiteral("PGPASSFILE"), path);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw DbError(QStringLiteral("无法运行 %1：%2").arg(tool, p.errorString()));
    QByteArray out;
    QByteArray err;
    // Output and error are drained every 200 ms so the pipes do not fill while the tool runs. Each
    // tick also gives progress -1.
    while (!p.waitForFinished(200)) {
        out += p.readAllStandardOutput();
        err += p.readAllStandardError();
        if (progress && !progress(-1)) {
            // On cancel the tool is killed, and the code waits up to 5 seconds for it to end
            // before throwing.
            p.kill();
            p.waitForFinished(5000);
            throw DbError(QStringLiteral("操作已取消"));
        }
        if (p.state() == QProcess::NotRunning)
            break;
    }
    out += p.readAllStandardOutput();
    err += p.readAllStandardError();
    // A crash or a nonzero exit code is reported with the tool's standard error text, or with a
    // generic message when it wrote none.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString reason = QString::fromUtf8(err).trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("%1 异常结束").arg(tool);
        throw DbError(reason);
    }
    if (output)
        *output = QString::fromUtf8(out);
    if (progress)
        progress(100);
}

void TdmMaintenance::pgDump(const QString& target, const Progress& progress) const
{
    // --no-password makes the tool fail instead of prompting when no password reaches it. The
    // custom format is what pg_restore reads and what checkBackupFile recognises by its PGDMP
    // header.
    runPgTool(QStringLiteral("pg_dump"),
        { QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + target },
        progress);
}

void TdmMaintenance::checkBackupFile(const QString& file) const
{
    const QString notOurs = QStringLiteral("%1 不是本系统的数据库备份文件").arg(native(file));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开 %1：%2").arg(native(file), f.errorString()));
    // Sixteen bytes are enough to compare against both file headers tested below.
    const QByteArray head = f.read(16);
    f.close();
    if (m_db.isPostgres()) {
        if (!head.startsWith("PGDMP"))
            throw DbError(notOurs);
        QString toc;
        try {
            // pg_restore --list only reads the file's table of contents; it does not touch a
            // database.
            runPgTool(QStringLiteral("pg_restore"), { QStringLiteral("--list"), file }, {}, &toc);
        } catch (const DbError& e) {
            throw DbError(notOurs + QStringLiteral("：") + e.message());
        }
        for (const QString& t : kOwnTables)
            if (!toc.contains(QStringLiteral(" TABLE public ") + t + u' '))
                throw DbError(notOurs + QStringLiteral("（缺少表 %1）").arg(t));
        return;
    }
    if (!head.startsWith("SQLite format 3"))
        throw DbError(notOurs);
    try {
        SqliteFile src(file, SQLITE_OPEN_READONLY);
        const QStringList tables
            = src.column(QStringLiteral("select lower(name) from sqlite_master where type = 'table'"));
        for (const QString& t : kOwnTables)
            if (!tables.contains(t))
                throw DbError(notOurs + QStringLiteral("（缺少表 %1）").arg(t));
        const QStringList check = src.column(QStringLiteral("PRAGMA quick_check"));
        // A sound file gives the single row ok. Anything else is listed in the message.
        if (check != QStringList { QStringLiteral("ok") })
            throw DbError(QStringLiteral("%1 已损坏：%2").arg(native(file), check.join(u'；')));
    } catch (const DbError& e) {
        // Messages that already say "not ours" or "damaged" pass through unchanged. Anything else,
        // such as SQLite failing to open or read the file, is wrapped as not ours.
        if (e.message().startsWith(notOurs) || e.message().contains(QStringLiteral("已损坏")))
            throw;
        throw DbError(notOurs + QStringLiteral("：") + e.message());
    }
}

QString TdmMaintenance::restore(const QString& file, const Progress& progress) const
{
    checkBackupFile(file);
    if (m_db.isPostgres()) {
        // The keep file goes into the folder of the chosen backup and is named after the database.
        // The current data is saved there before pg_restore overwrites it.
        const QString keep = keepName(QFileInfo(file).absolutePath(),
            m_settings.database.trimmed() + QStringLiteral("-还原前-"), QStringLiteral(".dump"));
        backupTo(keep, progress);
        // --clean with --if-exists drops existing objects before recreating them.
        // --single-transaction with --exit-on-error leaves the database as it was if the restore
        // fails. --no-owner and --no-privileges skip the dump's ownership and grants.
        runPgTool(QStringLiteral("pg_restore"),
            { QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                QStringLiteral("--no-privileges"), QStringLiteral("--single-transaction"),
                QStringLiteral("--exit-on-error"), QStringLiteral("--no-password"),
                QStringLiteral("--dbname=") + m_settings.database.trimmed(), file },
            progress);
        return keep;
    }
    const QString folder = QFileInfo(m_settings.sqliteFile).absolutePath();
    const QString keep = keepName(folder, QStringLiteral("qozt-还原前-"), QStringLiteral(".db"));
    // Canonical paths resolve links and relative paths, so the live file reached by another path
    // is still refused. This check runs before any keep copy is written.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(m_settings.sqliteFile).canonicalFilePath())
        throw DbError(QStringLiteral("不能用正在使用的数据库文件还原"));
    backupTo(keep, progress);
    SqliteFile src(file, SQLITE_OPEN_READONLY);
    // This is the reverse of a backup: the chosen file's content replaces the live database
    // through the program's own connection, which stays open.
    copyDatabase(src.handle(), liveHandle(m_db), progress);
    // The copied file was written in another journal mode; the program works in WAL.
    QSqlQuery q(m_db.handle());
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return keep;
}

void TdmMaintenance::compact() const
{
    QSqlQuery q(m_db.handle());
    // PostgreSQL gets VACUUM ANALYZE directly. SQLite is checked first, and VACUUM runs only on a
    // sound file; otherwise at most the first 10 problems are shown.
    if (m_db.isPostgres()) {
        if (!q.exec(QStringLiteral("VACUUM ANALYZE")))
            throw DbError(QStringLiteral("压缩数据库失败：") + q.lastError().text());
        return;
    }
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        throw DbError(QStringLiteral("数据库文件已损坏，无法检查：") + q.lastError().text());
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (problems != QStringList { QStringLiteral("ok") })
        throw DbError(
            QStringLiteral("数据库文件已损坏，没有压缩。请用备份还原数据库。\n") + problems.mid(0, 10).join(u'\n'));
    // Releases the check's statement before VACUUM, which SQLite refuses while another statement
    // of the connection is still active.
    q.finish();
    if (!q.exec(QStringLiteral("VACUUM")))
        throw DbError(QStringLiteral("压缩数据库失败：") + q.lastError().text());
}

QStringList TdmMaintenance::clearStatements(bool keepBasic)
{
    QStringList s { QStringLiteral("delete from tBill"), QStringLiteral("delete from tBillDetail"),
        QStringLiteral("delete from tBomDetail"), QStringLiteral("delete from tProductDetail"),
        QStringLiteral("delete from tPay"), QStringLiteral("delete from tPayDetail"),
        QStringLiteral("delete from tCost"), QStringLiteral("delete from tOtherCash"),
        QStringLiteral("delete from tInvoice"), QStringLiteral("delete from tMemoryPrice") };
    // With keepBasic, bills, payments, opening stock and stock movements are removed, and goods,
    // partners, categories, users and prices stay. Without it, those go too: only admin remains,
    // with an empty password, and the defaults in tSoftInfo are blanked.
    if (keepBasic) {
        s << QStringLiteral("delete from tDepot") << QStringLiteral("delete from tInOut")
          << QStringLiteral("delete from tstart");
        return s;
    }
    s << QStringLiteral("delete from tstart") << QStringLiteral("delete from tAccount")
      << QStringLiteral("delete from tCustom") << QStringLiteral("delete from tGoods")
      << QStringLiteral("delete from tTree") << QStringLiteral("delete from tType")
      << QStringLiteral("delete from tDepot") << QStringLiteral("delete from tInOut")
      << QStringLiteral("delete from tPriceDetail") << QStringLiteral("delete from tPriceMaster")
      << QStringLiteral("delete from tUser where username <> 'admin'")
      << QStringLiteral("update tUser set \"password\" = '' where username = 'admin'")
      << QStringLiteral("update tSoftInfo set defaultMeterialDepot='',defaultDepot='',defaultSupply='',defaultCust='',"
                        "defaultDepart=''");
    return s;
}

void TdmMaintenance::clearData(bool keepBasic) const
{
    // A failing statement throws before commit, so none of the deletes are committed.
    Transaction tr(m_db);
    for (const QString& sql : clearStatements(keepBasic))
        ExecSql(m_db, sql);
    tr.commit();
}
