/*
 * Creates and upgrades the program's database from SQL scripts held in Qt resources.
 * SplitStatements cuts a script into statements, and execScriptStatement runs them one by one.
 * CreateDatabase runs the dialect's schema and then the seed in one transaction. UpgradeDatabase
 * gives an older database the line-head columns, the schema's "if not exists" indexes and its
 * missing seed rows. Seed rows come from building schema and seed in a throwaway in-memory SQLite
 * database and reading them back, then comparing keys with the live table.
 */
#include "app/Schema.h"

#include "app/DbError.h"
#include "app/Passwords.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

static void initResources()
{
    // Registers the "core" resource bundle; it runs before each read so the ":/sql" paths resolve.
    Q_INIT_RESOURCE(core);
}

namespace Schema {

namespace {
// A SQLite trigger's body holds statements of its own: the trigger ends at the "end" that closes it.
bool insideTriggerBody(const QString& statement)
{
    // Whitespace is collapsed first, so "create  trigger" across line breaks still matches. With
    // "create trigger t after insert on a begin update b set x = 1" gathered so far the result is
    // true, and the ';' stays in the statement; once the text ends with " end" the next ';'
    // splits.
    const QString flat = statement.simplified();
    if (!flat.startsWith(QLatin1String("create trigger"), Qt::CaseInsensitive))
        return false;
    if (!flat.contains(QLatin1String(" begin "), Qt::CaseInsensitive))
        return false;
    return !(flat.endsWith(QLatin1String(" end"), Qt::CaseInsensitive));
}
} // namespace

QStringList SplitStatements(const QString& script)
{
    QStringList out;
    QString cur;
    bool inSingle = false, inDouble = false, inDollar = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar n = i + 1 < script.size() ? script[i + 1] : QChar();
        // A line comment is skipped up to its newline and replaced by a newline, so the words on
        // either side never join.
        if (!inSingle && !inDouble && !inDollar && c == u'-' && n == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            cur += u'\n';
            continue;
        }
        // Inside a $$ body, quotes and semicolons are plain text, so a whole function body stays
        // one statement.
        if (!inSingle && !inDouble && c == u'$' && n == u'$') {
            inDollar = !inDollar;
            cur += QStringLiteral("$$");
            ++i;
            continue;
        }
        // A doubled quote toggles twice: in 'it''s' the state goes on, off, on, off and the string
        // ends closed as it should.
        if (!inDouble && !inDollar && c == u'\'')
            inSingle = !inSingle;
        else if (!inSingle && !inDollar && c == u'"')
            inDouble = !inDouble;
        // The ';' itself is dropped, and empty pieces such as ";;" produce no statement.
        if (c == u';' && !inSingle && !inDouble && !inDollar && !insideTriggerBody(cur)) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // A last statement with no closing ';' is still kept.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

static QString readResource(const QString& path)
{
    initResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("缺少资源 %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString SchemaScript(DbKind kind)
{
    return readResource(kind == DbKind::PostgreSQL ? QStringLiteral(":/sql/schema_postgresql.sql")
                                                   : QStringLiteral(":/sql/schema_sqlite.sql"));
}

QString SeedScript()
{
    // seed.sql first, then each area's own seed file (seed_<area>.sql) in name order.
    QString script = readResource(QStringLiteral(":/sql/seed.sql"));
    QStringList extra = QDir(QStringLiteral(":/sql")).entryList({ QStringLiteral("seed_*.sql") }, QDir::Files);
    // Sorting fixes the order, so seed_a.sql runs before seed_b.sql after the main seed.
    extra.sort();
    for (const QString& name : std::as_const(extra))
        script += u'\n' + readResource(QStringLiteral(":/sql/") + name);
    return script;
}

bool HasSchema(const Database& db)
{
    // Names are compared ignoring case, because PostgreSQL reports the unquoted tSoftInfo as
    // "tsoftinfo".
    const QStringList tables = db.handle().tables(QSql::Tables);
    for (const QString& t : tables)
        if (t.compare(QLatin1String("tSoftInfo"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Script statements run unprepared: PostgreSQL cannot prepare DDL, and scripts bind no values.
static void execScriptStatement(const Database& db, const QString& stmt)
{
    QSqlQuery q(db.handle());
    if (!q.exec(stmt))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + stmt);
}

void CreateDatabase(const Database& db)
{
    // Checked before any transaction opens, so a database that already has the tables is left
    // untouched.
    if (HasSchema(db))
        throw DbError(QStringLiteral("数据库中已经有本系统的数据表，不能重复创建"));
    Transaction tr(db);
    for (const QString& stmt : SplitStatements(SchemaScript(db.kind())))
        execScriptStatement(db, stmt);
    for (const QString& stmt : SplitStatements(SeedScript()))
        execScriptStatement(db, stmt);
    // The commit is reached only after every schema and seed statement has run.
    tr.commit();
}

QList<SeededTable> UpgradedTables()
{
    return { { QStringLiteral("tFieldShow"), { QStringLiteral("tablename"), QStringLiteral("field") } } };
}

QStringList AddedIndexes(DbKind kind)
{
    QStringList out;
    // The statements come back in simplified form, with whitespace collapsed, and each is returned
    // even when the index exists; "if not exists" makes running it again harmless.
    for (const QString& stmt : SplitStatements(SchemaScript(kind))) {
        const QString flat = stmt.simplified();
        if (flat.startsWith(QLatin1String("create index if not exists "), Qt::CaseInsensitive))
            out << flat;
    }
    return out;
}

namespace {
// The rows the seed gives a table, read from a scratch in-memory database made from the scripts:
// the seed files stay the one place those rows are written down.
QList<QSqlRecord> seedRows(const QString& table)
{
    // A fresh connection name keeps repeated calls apart in Qt's list of named connections.
    const QString name = QStringLiteral("seed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<QSqlRecord> rows;
    {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        h.setDatabaseName(QStringLiteral(":memory:"));
        if (!h.open()) {
            const QString err = h.lastError().text();
            // The handle is emptied before removeDatabase, because Qt warns when a connection is
            // removed while a QSqlDatabase still refers to it.
            h = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DbError(err);
        }
        try {
            const Database scratch(name, DbKind::SQLite);
            Transaction tr(scratch);
            for (const QString& stmt : SplitStatements(SchemaScript(DbKind::SQLite)))
                execScriptStatement(scratch, stmt);
            for (const QString& stmt : SplitStatements(SeedScript()))
                execScriptStatement(scratch, stmt);
            tr.commit();
            QSqlQuery q(h);
            if (!q.exec(QStringLiteral("select * from %1").arg(table)))
                throw DbError(q.lastError().text());
            while (q.next())
                rows << q.record();
        } catch (...) {
            h.close();
            h = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        h.close();
    }
    // The inner block has ended, so no QSqlDatabase copy of the connection is left when it is
    // removed.
    QSqlDatabase::removeDatabase(name);
    return rows;
}

QString keyOf(const QSqlRecord& r, const QStringList& keyColumns)
{
    QStringList parts;
    for (const QString& c : keyColumns)
        parts << r.value(c).toString();
    // The unit separator keeps ("ab","c") and ("a","bc") apart as keys.
    return parts.join(QChar(0x1f));
}

QSet<QString> heldKeys(const Database& db, const SeededTable& t)
{
    QStringList columns;
    for (const QString& c : t.keyColumns)
        columns << u'"' + c + u'"';
    QSqlQuery q = OpenSql(db, QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), t.table));
    QSet<QString> keys;
    while (q.next())
        keys.insert(keyOf(q.record(), t.keyColumns));
    return keys;
}
} // namespace

int AddMissingSeedRows(const Database& db, const SeededTable& t)
{
    const QList<QSqlRecord> seed = seedRows(t.table);
    auto missing = [&](const QSet<QString>& held) {
        QList<QSqlRecord> out;
        for (const QSqlRecord& r : seed)
            if (!held.contains(keyOf(r, t.keyColumns)))
                out << r;
        return out;
    };
    // Nothing missing is the usual case: no write, no lock.
    if (missing(heldKeys(db, t)).isEmpty())
        return 0;
    return RetryTransaction(db, [&](Transaction& tr) {
        // Two workstations opening an older database at once must not both insert the rows.
        if (db.isPostgres())
            ExecSql(db, QStringLiteral("lock table %1 in share row exclusive mode").arg(t.table));
        // The list is worked out again under the lock, because another workstation may have
        // inserted rows since the first check.
        const QList<QSqlRecord> rows = missing(heldKeys(db, t));
        int inserted = 0;
        for (const QSqlRecord& r : rows) {
            QStringList columns, marks;
            QVariantList values;
            for (int i = 0; i < r.count(); ++i) {
                if (r.fieldName(i).compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                    continue; // the database numbers its rows itself
                columns << u'"' + r.fieldName(i) + u'"';
                marks << QStringLiteral("?");
                values << r.value(i);
            }
            ExecSql(db,
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(t.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
            ++inserted;
        }
        tr.commit();
        return inserted;
    });
}

QStringList LineHeadTriggers(DbKind kind)
{
    QStringList out;
    for (const QString& stmt : SplitStatements(SchemaScript(kind))) {
        const QString flat = stmt.simplified();
        // Both the SQLite "create trigger" form and PostgreSQL's "create or replace" trigger and
        // function forms are taken. The statement is returned as written, not simplified.
        if (flat.startsWith(QLatin1String("create trigger "), Qt::CaseInsensitive)
            || flat.startsWith(QLatin1String("create or replace trigger "), Qt::CaseInsensitive)
            || flat.startsWith(QLatin1String("create or replace function "), Qt::CaseInsensitive))
            out << stmt;
    }
    return out;
}

namespace {
bool hasLineHeads(const Database& db)
{
    // "where 1 = 0" returns no rows, but the record still lists the columns, so the test reads no
    // data.
    return OpenSql(db, QStringLiteral("select * from tBillDetail where 1 = 0"))
        .record()
        .contains(QStringLiteral("btype"));
}

// An earlier release's lines lack the copy of their bill's head: the columns are added, filled from
// the heads and kept from then on by the triggers, all in one transaction.
void addLineHeads(const Database& db)
{
    // The first check runs without a transaction, so an upgraded database takes no lock.
    if (hasLineHeads(db))
        return;
    struct Column {
        const char* name;
        const char* sqlite;
        const char* postgres;
    };
    static const Column columns[] = { { "btype", "text", "varchar(50)" }, { "bdate", "text", "date" },
        { "bcust", "text", "varchar(100)" }, { "bdepot", "text", "varchar(50)" }, { "buser", "text", "varchar(50)" },
        { "bsign", "integer", "smallint" } };
    RetryTransaction(db, [&](Transaction& tr) {
        // A second workstation opening the same older database waits here and then finds the work done.
        if (db.isPostgres())
            execScriptStatement(db, QStringLiteral("lock table tBillDetail in access exclusive mode"));
        // This is checked again after the lock: a workstation that waited finds the columns and
        // returns without altering anything.
        if (hasLineHeads(db))
            return;
        for (const Column& c : columns)
            execScriptStatement(db,
                QStringLiteral("alter table tBillDetail add column %1 %2")
                    .arg(QLatin1String(c.name), QLatin1String(db.isPostgres() ? c.postgres : c.sqlite)));
        // One statement copies each line's head fields from its bill, matched on billcode. Lines
        // with no bill keep the nulls of the new columns.
        execScriptStatement(db,
            QStringLiteral("update tBillDetail set btype = b.billtype, bdate = b.adddate, bcust = b.custname, "
                           "bdepot = b.depotname, buser = b.\"user\", bsign = b.\"sign\" "
                           "from tBill b where b.billcode = tBillDetail.billcode"));
        // The triggers come after the fill, so they only keep copies that are already correct.
        for (const QString& stmt : LineHeadTriggers(db.kind()))
            execScriptStatement(db, stmt);
        tr.commit();
    });
}
} // namespace

void UpgradeDatabase(const Database& db)
{
    // The line heads are handled first, in their own transaction, before the indexes and the seed
    // rows.
    addLineHeads(db);
    for (const QString& stmt : AddedIndexes(db.kind())) {
        QSqlQuery q(db.handle());
        // Another workstation creating the same index at this moment is no failure.
        if (!q.exec(stmt) && !q.exec(stmt))
            throw DbError(q.lastError().text() + QStringLiteral("\n") + stmt);
    }
    for (const SeededTable& t : UpgradedTables())
        AddMissingSeedRows(db, t);
}

} // namespace Schema
