/*
 * Runs SQL against either SQLite or PostgreSQL through Qt, binding every value positionally and
 * turning failures into DbError, or into DbConflict when the database reports a deadlock,
 * serialization failure or lock. OpenSql, ExecSql, ScalarSql and PreparedSql all prepare and bind
 * the same way: dates become text for SQLite, and on PostgreSQL each prepared statement is parked
 * in a per-thread list while a Transaction is open. Transaction keeps a per-thread depth counter
 * for each connection, so nested transactions become numbered savepoints and must end in reverse
 * order of opening. The bulk InsertRows and UpdateRows send PostgreSQL one statement over unnested
 * array parameters. SQLite gets one statement run a row, through the SQLite C API when the Qt
 * driver exposes its handle.
 */
#include "app/Sql.h"

#include "app/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <cmath>
#include <sqlite3.h>

QString DbKindName(DbKind kind)
{
    return kind == DbKind::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString Database::round4(const QString& expr) const
{
    // The expression is cast to numeric, the type PostgreSQL's two-argument round takes.
    return isPostgres() ? QStringLiteral("round((%1)::numeric, 4)").arg(expr)
                        : QStringLiteral("round(%1, 4)").arg(expr);
}

QString Database::asText(const QString& expr) const
{
    return isPostgres() ? QStringLiteral("(%1)::text").arg(expr) : QStringLiteral("cast(%1 as text)").arg(expr);
}

bool IsConflictError(const QSqlError& error, DbKind kind)
{
    // An error-free result is never a conflict, whatever its native code holds.
    if (error.type() == QSqlError::NoError)
        return false;
    const QString code = error.nativeErrorCode().trimmed();
    if (kind == DbKind::PostgreSQL)
        return code == u"40P01" || code == u"40001"; // deadlock detected, serialization failure
    // SQLITE_BUSY and SQLITE_LOCKED, also as extended codes (SQLITE_BUSY_SNAPSHOT is 517).
    bool ok = false;
    // The low byte of a SQLite extended code is its primary code, so 517 & 0xff and 261 & 0xff
    // both give 5; a non-numeric or empty code fails toInt and counts as no conflict.
    const int n = code.toInt(&ok);
    return ok && ((n & 0xff) == 5 || (n & 0xff) == 6);
}

namespace {

// PostgreSQL statements prepared inside an open Transaction, by connection: kept alive until the
// transaction has ended, so that none is freed inside a failed transaction. Connections belong to
// one thread, so each thread keeps its own.
thread_local QHash<QString, QList<QSqlQuery>*> t_heldStatements;

[[noreturn]] void throwError(const Database& db, const QSqlError& error, const QString& sql)
{
    // The failing SQL text follows the driver's message so the report shows which statement
    // failed; conflicts get DbConflict so RetryTransaction can catch them and rerun the work.
    const QString message = error.text() + QStringLiteral("\n") + sql;
    if (IsConflictError(error, db.kind()))
        throw DbConflict(message);
    throw DbError(message);
}

void holdStatement(const Database& db, const QSqlQuery& q)
{
    // Only PostgreSQL statements are held, and only while a list for this connection exists, which
    // an outermost PostgreSQL Transaction creates and deletes; outside one the query is not kept.
    if (!db.isPostgres())
        return;
    const auto it = t_heldStatements.constFind(db.connectionName());
    if (it == t_heldStatements.constEnd())
        return;
    QList<QSqlQuery>* held = *it;
    // A long transaction lets go of its oldest statements while it is sound (a statement was
    // just prepared): those its code no longer holds are freed now, the others when they go.
    constexpr qsizetype kHeld = 256;
    // When the list reaches 256 entries the oldest 128 are dropped before the append, leaving 129.
    if (held->size() >= kHeld)
        held->remove(0, kHeld / 2);
    held->append(q);
}

QVariant bindable(const Database& db, const QVariant& v)
{
    // SQLite keeps business dates as ISO text; PostgreSQL takes a DATE.
    if (!db.isPostgres()) {
        // A null QDate becomes a null QString variant, which is bound as NULL rather than as empty
        // text.
        if (v.typeId() == QMetaType::QDate)
            return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toDate().toString(Qt::ISODate));
        // Date-times are written with a space and whole seconds, so their first ten characters are
        // the date that DateValue reads back.
        if (v.typeId() == QMetaType::QDateTime)
            return v.isNull() ? QVariant(QMetaType(QMetaType::QString))
                              : QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    return v;
}

QSqlQuery prepareAndRun(const Database& db, const QString& sql, const QVariantList& params)
{
    QSqlDatabase h = db.handle();
    if (!h.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    QSqlQuery q(h);
    // The result is scrollable rather than forward-only, so callers may seek back over rows they
    // have already read.
    q.setForwardOnly(false);
    // Statements without values run unprepared: PostgreSQL cannot prepare DDL.
    if (params.isEmpty()) {
        // Such statements are neither prepared nor held, so a plain statement inside a PostgreSQL
        // Transaction adds nothing to the held list.
        if (!q.exec(sql))
            throwError(db, q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throwError(db, q.lastError(), sql);
    // The statement is held as soon as it is prepared, before binding, so it stays in the
    // transaction's list even when exec then fails.
    holdStatement(db, q);
    // Values bind in list order to the positional ? marks, each passed through bindable first.
    for (const QVariant& p : params)
        q.addBindValue(bindable(db, p));
    if (!q.exec())
        throwError(db, q.lastError(), sql);
    return q;
}

} // namespace

QSqlQuery OpenSql(const Database& db, const QString& sql, const QVariantList& params)
{
    return prepareAndRun(db, sql, params);
}

int ExecSql(const Database& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q = prepareAndRun(db, sql, params);
    // numRowsAffected is the driver's count of changed rows, which Qt gives as -1 when it cannot
    // be determined.
    return q.numRowsAffected();
}

QVariant ScalarSql(const Database& db, const QString& sql, const QVariantList& params, const QVariant& def)
{
    QSqlQuery q = prepareAndRun(db, sql, params);
    // Only the first column of the first row is read; def comes back when the statement yields no
    // row.
    if (q.next())
        return q.value(0);
    return def;
}

void ReopenQuery(QSqlQuery& query)
{
    // The query runs again with the statement and bindings it already holds; a failure gives
    // DbError, never DbConflict, because IsConflictError is not consulted here.
    if (!query.exec())
        throw DbError(query.lastError().text());
}

QDate DateValue(const QVariant& v)
{
    // A null value gives an invalid QDate; text is cut to its first ten characters so ISO
    // date-time text yields its date, and text that does not parse also gives an invalid QDate.
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

Savepoint::Savepoint(const Database& db, const QString& name)
    : m_db(db)
    , m_name(name)
{
    // The name goes into the SQL as is, so it must be a valid identifier; the savepoint is
    // released or rolled back only when release or rollback is called.
    ExecSql(m_db, QStringLiteral("savepoint ") + m_name);
}

void Savepoint::release()
{
    ExecSql(m_db, QStringLiteral("release savepoint ") + m_name);
}

void Savepoint::rollback()
{
    ExecSql(m_db, QStringLiteral("rollback to savepoint ") + m_name);
}

namespace {
// How deep the transactions open on each connection of this thread are: an inner one is a
// savepoint, so a data module's own transaction can run inside a larger operation (an import)
// and fail alone.
thread_local QHash<QString, int> t_depth;
QString savepointName(int level)
{
    // Level 1 gives qozt_sp1; the level is the depth before the inner Transaction opened, so each
    // nesting level has its own name.
    return QStringLiteral("qozt_sp%1").arg(level);
}
} // namespace

bool InTransaction(const Database& db)
{
    // A missing entry reads as 0, so a connection never used with Transaction is not in one.
    return t_depth.value(db.connectionName()) > 0;
}

Transaction::Transaction(const Database& db)
    : m_db(db)
{
    QSqlDatabase h = m_db.handle();
    if (!h.isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    // The reference creates a zero entry for a new connection; depth counts the Transactions open
    // on it in this thread.
    int& depth = t_depth[m_db.connectionName()];
    // Nested case: the savepoint takes the current depth, so after an outer Transaction has left
    // depth at 1, the first inner one opens qozt_sp1.
    if (depth > 0) {
        QSqlQuery q(h);
        if (!q.exec(QStringLiteral("savepoint ") + savepointName(depth))) {
            const QSqlError e = q.lastError();
            if (IsConflictError(e, m_db.kind()))
                throw DbConflict(QStringLiteral("无法开始事务: ") + e.text());
            throw DbError(QStringLiteral("无法开始事务: ") + e.text());
        }
    } else if (m_db.isPostgres()) {
        if (!h.transaction()) {
            const QSqlError e = h.lastError();
            if (IsConflictError(e, m_db.kind()))
                throw DbConflict(QStringLiteral("无法开始事务: ") + e.text());
            throw DbError(QStringLiteral("无法开始事务: ") + e.text());
        }
        // Only the outermost PostgreSQL Transaction creates the held-statement list, and as its
        // owner it deletes the list when it ends.
        if (!t_heldStatements.contains(m_db.connectionName())) {
            t_heldStatements.insert(m_db.connectionName(), new QList<QSqlQuery>);
            m_owner = true;
        }
    } else {
        // The write lock up front: a deferred transaction that read first could not write later
        // once another connection has written in between.
        QSqlQuery q(h);
        if (!q.exec(QStringLiteral("begin immediate"))) {
            const QSqlError e = q.lastError();
            if (IsConflictError(e, m_db.kind()))
                throw DbConflict(QStringLiteral("无法开始事务: ") + e.text());
            throw DbError(QStringLiteral("无法开始事务: ") + e.text());
        }
    }
    // Depth rises only after the begin succeeded, so a failed begin leaves the count unchanged;
    // m_level is the depth this Transaction restores when it ends.
    m_level = depth++;
    m_open = true;
}

Transaction::~Transaction()
{
    // Ending without commit never throws, because an error is recorded only on the commit path, so
    // the destructor's rollback cannot throw.
    if (m_open)
        end(false);
    else if (m_owner)
        delete t_heldStatements.take(m_db.connectionName());
}

void Transaction::end(bool commit)
{
    QSqlDatabase h = m_db.handle();
    QSqlError error;
    m_open = false;
    // The Transaction is marked closed and the depth restored before any SQL runs, so even a
    // commit that throws leaves the counter as it was before this Transaction opened; Transactions
    // on one connection must therefore end in reverse order of opening.
    t_depth[m_db.connectionName()] = m_level;
    if (m_level > 0) {
        // A savepoint: released when committed, rolled back alone otherwise.
        QSqlQuery q(h);
        // A failed release is turned into a rollback to the savepoint, so the inner work is undone
        // while the outer transaction stays open, and the release error is thrown afterwards.
        if (commit && !q.exec(QStringLiteral("release savepoint ") + savepointName(m_level))) {
            error = q.lastError();
            commit = false;
        }
        if (!commit) {
            q.exec(QStringLiteral("rollback to savepoint ") + savepointName(m_level));
            q.exec(QStringLiteral("release savepoint ") + savepointName(m_level));
        }
    } else if (commit && !h.commit()) {
        error = h.lastError();
        h.rollback();
    } else if (!commit) {
        h.rollback();
    }
    // Statements are freed now, outside the transaction.
    if (m_owner) {
        delete t_heldStatements.take(m_db.connectionName());
        m_owner = false;
    }
    // Conflicts become DbConflict so a RetryTransaction around the outermost transaction reruns
    // the work.
    if (error.type() != QSqlError::NoError) {
        if (IsConflictError(error, m_db.kind()))
            throw DbConflict(QStringLiteral("提交事务失败: ") + error.text());
        throw DbError(QStringLiteral("提交事务失败: ") + error.text());
    }
}

void Transaction::commit()
{
    end(true);
}

QString ConflictMessage(const QString& detail)
{
    // Fills in kConflictAttempts and, on a new line, the detail text.
    return QStringLiteral("其他工作站正在修改相同的数据，重试%1次仍未完成，请稍后再试。\n%2")
        .arg(kConflictAttempts)
        .arg(detail);
}

void ConflictBackoff(int attempt)
{
    // A random wait that grows with the attempts, so that the transactions that met each other
    // do not meet again at once.
    const int ceiling = qMin(5 << qMin(attempt, 6), 200);
    QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
}

// ---- many rows in one statement ----

namespace {

QString arrayElement(const QVariant& v)
{
    // Elements use PostgreSQL's array literal syntax: an unquoted NULL is SQL null, while texts
    // are always quoted, so a text reading NULL stays text.
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // NaN and the infinities get the spellings PostgreSQL accepts for floating-point input.
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        // The C locale keeps the decimal point a dot, and the shortest form reads back to the same
        // double, so 0.1 gives 0.1 rather than seventeen digits.
        return QLocale::c().toString(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        // Integers and bools go through toLongLong, so true becomes 1.
        return QString::number(v.toLongLong());
    default: {
        QString t = v.toString();
        // Backslashes are doubled before quotes are escaped, so a"b becomes "a\"b" and the
        // backslash added for the quote is not itself doubled.
        t.replace(u'\\', QStringLiteral("\\\\"));
        t.replace(u'"', QStringLiteral("\\\""));
        return u'"' + t + u'"';
    }
    }
}

QString aliases(int n)
{
    QStringList a;
    // aliases(3) gives c1, c2, c3, the names of the unnest output columns.
    for (int i = 1; i <= n; ++i)
        a << QStringLiteral("c%1").arg(i);
    return a.join(QStringLiteral(", "));
}

// "unnest(?::t1[], ?::t2[]) with ordinality as u(c1, c2, o)" and its parameters, one array a
// column of the rows.
QString unnestFrom(const QStringList& pgTypes, const QList<QVariantList>& rows, QVariantList& params)
{
    QStringList marks;
    for (qsizetype c = 0; c < pgTypes.size(); ++c) {
        QVariantList column;
        column.reserve(rows.size());
        // r.value(c) yields an invalid QVariant for a row shorter than pgTypes, which arrayElement
        // writes as NULL.
        for (const QVariantList& r : rows)
            column << r.value(c);
        params << PgArray(column);
        // Each column travels as one array parameter cast to its element type, so types text and
        // numeric over three rows give two parameters and unnest(?::text[], ?::numeric[]) with
        // ordinality as u(c1, c2, o).
        marks << QStringLiteral("?::%1[]").arg(pgTypes[c]);
    }
    // with ordinality adds o, the 1-based position of each row in the arrays, which InsertRows
    // sorts on to keep the given row order.
    return QStringLiteral("unnest(%1) with ordinality as u(%2, o)")
        .arg(marks.join(QStringLiteral(", ")), aliases(int(pgTypes.size())));
}

} // namespace

QString PgArray(const QVariantList& values)
{
    QStringList items;
    items.reserve(values.size());
    for (const QVariant& v : values)
        items << arrayElement(v);
    // An empty list gives {}, an empty array.
    return u'{' + items.join(u',') + u'}';
}

PreparedSql::PreparedSql(const Database& db, const QString& sql)
    : m_db(db)
    , m_sql(sql)
    , m_query(db.handle())
{
    if (!m_db.handle().isOpen())
        throw DbError(QStringLiteral("数据库未连接"));
    if (!m_query.prepare(sql))
        throwError(m_db, m_query.lastError(), sql);
    // The statement is held in the transaction's list like those prepared in prepareAndRun.
    holdStatement(m_db, m_query);
}

QSqlQuery& PreparedSql::run(const QVariantList& params)
{
    // Values bind by index 0, 1, ... to the positional marks; the returned reference is m_query
    // itself, so its rows are replaced by the next run.
    for (qsizetype i = 0; i < params.size(); ++i)
        m_query.bindValue(int(i), bindable(m_db, params[i]));
    if (!m_query.exec())
        throwError(m_db, m_query.lastError(), m_sql);
    return m_query;
}

namespace {

// A statement run straight through the SQLite library, for the bulk writes below: Qt binds each
// value through a lookup by a generated placeholder name, which costs more than the insert
// itself. Values are bound as the Qt driver binds them (null texts as NULL).
class SqliteStatement {
public:
    // Null when the connection is not a SQLite one this library can reach.
    static sqlite3* connection(const Database& db)
    {
        // PostgreSQL, and any driver whose handle is not a sqlite3*, give null, and callers then
        // fall back to PreparedSql.
        if (db.isPostgres())
            return nullptr;
        const QVariant h = db.handle().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            return nullptr;
        return *static_cast<sqlite3* const*>(h.constData());
    }

    SqliteStatement(sqlite3* h, const QString& sql)
        : m_h(h)
        , m_sql(sql)
    {
        // A length of -1 makes SQLite read the UTF-8 text up to its terminating zero; a failed
        // prepare throws from the constructor.
        if (sqlite3_prepare_v2(m_h, sql.toUtf8().constData(), -1, &m_st, nullptr) != SQLITE_OK)
            fail(sqlite3_extended_errcode(m_h));
    }
    ~SqliteStatement() { sqlite3_finalize(m_st); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Runs the statement with the values; the rows it returns go to `out` (when given).
    void run(const QVariantList& params, QList<QVariantList>* out = nullptr)
    {
        // The statement is reset before binding, because SQLite accepts new bindings only on a
        // statement not in mid-run. It is reset again after SQLITE_DONE so that it holds nothing
        // open between runs.
        sqlite3_reset(m_st);
        for (int i = 0; i < int(params.size()); ++i)
            bind(i + 1, params[i]);
        int rc;
        // Rows are drained even when out is null, so an insert with returning still runs to
        // completion.
        while ((rc = sqlite3_step(m_st)) == SQLITE_ROW) {
            if (!out)
                continue;
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(m_st); ++c)
                row << column(c);
            *out << row;
        }
        // Any result other than SQLITE_DONE is an error, read as the connection's extended code so
        // that busy and locked variants are recognised.
        if (rc != SQLITE_DONE)
            fail(sqlite3_extended_errcode(m_h));
        sqlite3_reset(m_st);
    }

private:
    void bind(int i, const QVariant& v)
    {
        // Bound indexes are 1-based; a null QVariant of a numeric, double or byte-array type binds
        // NULL, not zero.
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(m_st, i);
            break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = v.isNull() ? sqlite3_bind_null(m_st, i) : sqlite3_bind_int64(m_st, i, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = v.isNull() ? sqlite3_bind_null(m_st, i) : sqlite3_bind_double(m_st, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = b.isNull() ? sqlite3_bind_null(m_st, i)
                            : sqlite3_bind_blob(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // A default-constructed Database is of kind SQLite, so bindable turns dates and
            // date-times into ISO text here.
            const QVariant t = bindable(Database(), v); // dates as ISO text
            const QString s = t.toString();
            // Null text or a null variant binds NULL, while an empty but non-null string binds
            // empty text; the byte length is two bytes for each UTF-16 unit.
            rc = s.isNull() || v.isNull()
                ? sqlite3_bind_null(m_st, i)
                : sqlite3_bind_text16(m_st, i, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }

    QVariant column(int c) const
    {
        // Values come back by SQLite's stored type, so an integer gives qint64, and text is built
        // from its UTF-16 form with the byte count halved into a character count.
        switch (sqlite3_column_type(m_st, c)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_st, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_st, c));
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, c)), sqlite3_column_bytes(m_st, c));
        default:
            return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_st, c)),
                sqlite3_column_bytes16(m_st, c) / int(sizeof(QChar)));
        }
    }

    [[noreturn]] void fail(int code) const
    {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_h)) + QStringLiteral("\n") + m_sql;
        // SQLITE_BUSY and SQLITE_LOCKED, also as extended codes.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            throw DbConflict(message);
        throw DbError(message);
    }

    sqlite3* m_h = nullptr;
    QString m_sql;
    sqlite3_stmt* m_st = nullptr;
};

} // namespace

QList<QVariantList> InsertRows(const Database& db, const QString& table, const QStringList& columns,
    const QStringList& pgTypes, const QList<QVariantList>& rows, const QString& suffix, const QStringList& returning)
{
    QList<QVariantList> out;
    // No rows means no statement at all and an empty result.
    if (rows.isEmpty())
        return out;
    // tail adds the suffix and the returning list, so suffix on conflict do nothing with returning
    // id gives " on conflict do nothing returning id".
    const QString tail = (suffix.isEmpty() ? QString() : u' ' + suffix)
        + (returning.isEmpty() ? QString() : QStringLiteral(" returning ") + returning.join(QStringLiteral(", ")));
    auto collect = [&](QSqlQuery& q) {
        // Nothing is read without a returning list; otherwise each result row gives one entry, and
        // a row the suffix skipped (on conflict do nothing) returns none, so out can be shorter
        // than rows.
        while (!returning.isEmpty() && q.next()) {
            QVariantList r;
            for (qsizetype i = 0; i < returning.size(); ++i)
                r << q.value(int(i));
            out << r;
        }
    };
    // Table t with columns a and b and types text and numeric gives insert into t (a, b) select
    // c1, c2 from unnest(?::text[], ?::numeric[]) with ordinality as u(c1, c2, o) order by o, with
    // two array parameters for any number of rows. columns and pgTypes must have the same count.
    if (db.isPostgres()) {
        QVariantList params;
        const QString from = unnestFrom(pgTypes, rows, params);
        QSqlQuery q = OpenSql(db,
            QStringLiteral("insert into %1 (%2) select %3 from %4 order by o%5")
                .arg(table, columns.join(QStringLiteral(", ")), aliases(int(columns.size())), from, tail),
            params);
        collect(q);
        return out;
    }
    // SQLite gets one mark per column, as in insert into t (a, b) values (?, ?), run once a row.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)%4")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), tail);
    // With the SQLite C handle reachable, returned rows go straight into out; otherwise
    // PreparedSql runs each row through Qt and collect reads its result.
    if (sqlite3* h = SqliteStatement::connection(db)) {
        SqliteStatement insert(h, sql);
        for (const QVariantList& r : rows)
            insert.run(r, returning.isEmpty() ? nullptr : &out);
        return out;
    }
    PreparedSql insert(db, sql);
    for (const QVariantList& r : rows)
        collect(insert.run(r));
    return out;
}

void UpdateRows(const Database& db, const QString& table, const QStringList& keyColumns, const QStringList& setColumns,
    const QStringList& pgTypes, const QList<QVariantList>& rows, bool onlyChanged)
{
    if (rows.isEmpty())
        return;
    // Each row holds keys first: with key id and set columns name and price a row is [id, name,
    // price], and pgTypes lists the types in that same order.
    const int keys = int(keyColumns.size());
    if (db.isPostgres()) {
        QVariantList params;
        const QString from = unnestFrom(pgTypes, rows, params);
        QStringList sets, where;
        for (int i = 0; i < setColumns.size(); ++i)
            sets << QStringLiteral("%1 = u.c%2").arg(setColumns[i]).arg(keys + i + 1);
        for (int i = 0; i < keys; ++i)
            where << QStringLiteral("t.%1 = u.c%2").arg(keyColumns[i]).arg(i + 1);
        // onlyChanged adds (t.name is distinct from u.c2 or t.price is distinct from u.c3), a
        // comparison that treats nulls as values, so rows already holding the values are not
        // written.
        if (onlyChanged) {
            QStringList changed;
            for (int i = 0; i < setColumns.size(); ++i)
                changed << QStringLiteral("t.%1 is distinct from u.c%2").arg(setColumns[i]).arg(keys + i + 1);
            where << u'(' + changed.join(QStringLiteral(" or ")) + u')';
        }
        ExecSql(db,
            QStringLiteral("update %1 t set %2 from %3 where %4")
                .arg(table, sets.join(QStringLiteral(", ")), from, where.join(QStringLiteral(" and "))),
            params);
        return;
    }
    QStringList sets, where;
    for (const QString& c : setColumns)
        sets << c + QStringLiteral(" = ?");
    for (const QString& c : keyColumns)
        where << c + QStringLiteral(" = ?");
    QStringList changed;
    // SQLite's is not also compares nulls as values, matching is distinct from.
    if (onlyChanged)
        for (const QString& c : setColumns)
            changed << c + QStringLiteral(" is not ?");
    if (!changed.isEmpty())
        where << u'(' + changed.join(QStringLiteral(" or ")) + u')';
    const QString sql = QStringLiteral("update %1 set %2 where %3")
                            .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
    // Set values first, then the key, then (when only changed rows are written) the set values
    // again, as the statement names them.
    auto params = [keys, onlyChanged](const QVariantList& r) {
        // For key id and row [7, a, 2.5] the parameters are [a, 2.5, 7], plus a and 2.5 again when
        // onlyChanged, matching the set list, the key and the change test in that order.
        return r.mid(keys) + r.mid(0, keys) + (onlyChanged ? r.mid(keys) : QVariantList());
    };
    if (sqlite3* h = SqliteStatement::connection(db)) {
        SqliteStatement update(h, sql);
        for (const QVariantList& r : rows)
            update.run(params(r));
        return;
    }
    PreparedSql update(db, sql);
    for (const QVariantList& r : rows)
        update.run(params(r));
}
