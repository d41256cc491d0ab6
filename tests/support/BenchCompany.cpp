/*
 * Provides the demo company that benchmarks measure on, either reusing one made the same day at
 * the same size and generator version or generating it anew. A SQLite company is a file in a cache
 * folder; otherwise it is a database on the test server. A new company is generated under a
 * temporary name and renamed only once complete, so an interrupted run leaves nothing that a later
 * run would reuse. Making a new company removes same-size companies from other days. A reused
 * company is upgraded to the current schema, and its counts are read back. Each company holds one
 * named connection, which the destructor closes.
 */
#include "BenchCompany.h"

#include "Bench.h"
#include "TestDb.h"
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/TdmConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// Raise when the generator makes a different company for the same options.
constexpr int kCompanyVersion = 1;

// QOZT_BENCH_CACHE chooses the folder; otherwise it is bench-cache beside the executable. The
// folder is created if it is missing.
QString cacheFolder()
{
    const QString set = qEnvironmentVariable("QOZT_BENCH_CACHE");
    const QString folder
        = set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-cache")) : set;
    QDir().mkpath(folder);
    return folder;
}

// The company of `bills` bills made today; older ones of that size are removed when a new one is made.
QString baseName(int bills)
{
    // For 1000 bills this gives qozt_bench_1000_v1. Raising kCompanyVersion changes the name, so a
    // company from the earlier generator is never reused.
    return QStringLiteral("qozt_bench_%1_v%2").arg(bills).arg(kCompanyVersion);
}

QString todayName(int bills)
{
    // Adds an underscore and today's date as yyyyMMdd, so a company is reused only on the day it
    // was made.
    return baseName(bills) + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

bool fresh()
{
    // Any nonzero integer forces a new company.
    return qEnvironmentVariableIntValue("QOZT_BENCH_FRESH") != 0;
}

// Only bills, lines and payments are counted for a reused company. The generation time stays
// unset, and origin does not show it.
DemoResult counted(const Database& db)
{
    DemoResult r;
    r.bills = ScalarSql(db, QStringLiteral("select count(*) from tBill"), {}, 0).toInt();
    r.lines = ScalarSql(db, QStringLiteral("select count(*) from tBillDetail"), {}, 0).toInt();
    r.payments = ScalarSql(db, QStringLiteral("select count(*) from tPay"), {}, 0).toInt();
    return r;
}

DemoResult generate(const Database& db, DbKind kind, int bills)
{
    Schema::CreateDatabase(db);
    const DemoResult made = GenerateDemoCompany(db, Bench::DemoOf(bills, DbKindName(kind)));
    // Statistics as a database in use has them.
    ExecSql(db, QStringLiteral("analyze"));
    return made;
}
} // namespace

BenchCompany::BenchCompany(DbKind kind, int bills, const QString& connectionName)
    : m_name(connectionName.isEmpty() ? QStringLiteral("qozt_bench_company") : connectionName)
{
    const QString name = todayName(bills);
    if (kind == DbKind::SQLite) {
        const QDir dir(cacheFolder());
        const QString file = dir.filePath(name + QStringLiteral(".db"));
        // Once the file is removed, the existence check below fails and a new company is
        // generated.
        if (fresh())
            QFile::remove(file);
        ConnectionSettings s;
        s.dataType = QStringLiteral("SQLite");
        if (QFileInfo::exists(file)) {
            s.sqliteFile = file;
            m_db = TdmConnection::open(s, m_name, true);
            m_kept = true;
        } else {
            // The pattern also covers files left by an interrupted run, such as today's .part file
            // and its side files.
            for (const QString& old :
                dir.entryList({ baseName(bills) + QStringLiteral("_*") }, QDir::Files | QDir::NoDotAndDotDot))
                QFile::remove(dir.filePath(old));
            const QString part = file + QStringLiteral(".part");
            s.sqliteFile = part;
            {
                const Database db = TdmConnection::open(s, m_name, false);
                m_made = generate(db, kind, bills);
            }
            TdmConnection::close(m_name);
            // The part file's -wal and -shm side files are removed so none is left behind once the
            // file is renamed.
            for (const char* suffix : { "-wal", "-shm" })
                QFile::remove(part + QLatin1String(suffix));
            // A failed rename throws DbError, so no company is opened from the part file.
            if (!QFile::rename(part, file))
                throw DbError(QStringLiteral("cannot keep the benchmark company in %1").arg(file));
            s.sqliteFile = file;
            m_db = TdmConnection::open(s, m_name, true);
        }
    } else {
        const auto exists = [](const QString& db) {
            return TestDb::serverValue(QStringLiteral("select count(*) from pg_database where datname = ?"), { db })
                       .toInt()
                > 0;
        };
        if (fresh())
            TestDb::serverExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        if (exists(name)) {
            m_db = TdmConnection::open(TestDb::serverSettings(name), m_name, true);
            m_kept = true;
        } else {
            // The underscore is escaped so LIKE takes it literally and matches only this size's
            // names. With no match, string_agg yields null, which splits into nothing.
            const QVariant olds = TestDb::serverValue(
                QStringLiteral("select string_agg(datname, ' ') from pg_database where datname like ?"),
                { baseName(bills) + QStringLiteral("\\_%") });
            for (const QString& old : olds.toString().split(u' ', Qt::SkipEmptyParts))
                TestDb::serverExec(QStringLiteral("drop database if exists %1 with (force)").arg(old));
            // Generated under a _part name that the server listing cannot take for a finished
            // company until the rename below.
            const QString part = name + QStringLiteral("_part");
            TestDb::serverExec(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(part));
            {
                const Database db = TdmConnection::open(TestDb::serverSettings(part), m_name, false);
                m_made = generate(db, kind, bills);
            }
            TdmConnection::close(m_name);
            TestDb::serverExec(QStringLiteral("alter database %1 rename to %2").arg(part, name));
            m_db = TdmConnection::open(TestDb::serverSettings(name), m_name, true);
        }
    }
    // Only a reused company needs an upgrade; a new one was just created from the current schema.
    if (m_kept) {
        // A kept company gains the indexes added since, as the program's own database does, and
        // the statistics that go with them.
        const QString indexes = !m_db.isPostgres()
            ? QStringLiteral("select count(*) from sqlite_master where type = 'index'")
            : QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema()");
        const int before = ScalarSql(m_db, indexes, {}, 0).toInt();
        Schema::UpgradeDatabase(m_db);
        // Statistics are refreshed only when the upgrade added indexes.
        if (ScalarSql(m_db, indexes, {}, 0).toInt() != before)
            ExecSql(m_db, QStringLiteral("analyze"));
        m_made = counted(m_db);
    }
}

BenchCompany::~BenchCompany()
{
    TdmConnection::close(m_name);
}

QString BenchCompany::origin() const
{
    // The time is shown with no decimals: 12.6 seconds shows as 13 s.
    return m_kept ? QStringLiteral("kept from an earlier run; QOZT_BENCH_FRESH=1 makes it anew")
                  : QStringLiteral("generated in %1 s").arg(m_made.seconds, 0, 'f', 0);
}
