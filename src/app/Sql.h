#pragma once

#include "app/DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

enum class DbKind { SQLite, PostgreSQL };

// A handle on one open connection and its dialect. Cheap to copy.
class Database {
public:
    Database() = default;
    Database(const QString& connectionName, DbKind kind)
        : m_name(connectionName)
        , m_kind(kind)
    {
    }

    QSqlDatabase handle() const { return QSqlDatabase::database(m_name, false); }
    QString connectionName() const { return m_name; }
    DbKind kind() const { return m_kind; }
    bool isPostgres() const { return m_kind == DbKind::PostgreSQL; }
    bool isValid() const { return !m_name.isEmpty() && handle().isOpen(); }

    // Case-insensitive pattern match operator of the dialect ("like" or "ilike").
    QString likeOp() const { return isPostgres() ? QStringLiteral("ilike") : QStringLiteral("like"); }
    // Text of an expression rounded to 4 places, for comparisons of amounts.
    QString round4(const QString& expr) const;
    // An expression that turns a column of any type into text.
    QString asText(const QString& expr) const;

private:
    QString m_name;
    DbKind m_kind = DbKind::SQLite;
};

QString DbKindName(DbKind kind);

// Query routines: every value is a bound parameter (positional "?").
// An error raises DbError with the database's message; the caller reports it.
QSqlQuery OpenSql(const Database& db, const QString& sql, const QVariantList& params = {});
int ExecSql(const Database& db, const QString& sql, const QVariantList& params = {});
QVariant ScalarSql(
    const Database& db, const QString& sql, const QVariantList& params = {}, const QVariant& def = QVariant());
// Re-runs a query with its current SQL text and bound values.
void ReopenQuery(QSqlQuery& query);
// The value of a date column as a QDate (SQLite keeps dates as ISO text).
QDate DateValue(const QVariant& v);

// A statement met a deadlock or a serialization failure with another workstation's transaction
// (PostgreSQL SQLSTATE 40P01 or 40001), or the SQLite file stayed locked by another writer. The
// transaction is lost; run whole again, it normally goes through (RetryTransaction).
class DbConflict : public DbError {
public:
    using DbError::DbError;
};

// True for the errors DbConflict stands for.
bool IsConflictError(const QSqlError& error, DbKind kind);

// One business operation: rolls back unless committed. On SQLite it takes the write lock at once
// (waiting for another writer), so it never fails halfway for a writer that came in between.
// PostgreSQL statements prepared inside it are freed only after the commit or rollback: freeing
// one inside a failed transaction is refused by the server. Opened inside another on the same
// connection, it is a savepoint of that one (and a conflict ends the outer one).
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    bool isOpen() const { return m_open; }

private:
    void end(bool commit);

    Database m_db;
    bool m_open = false;
    bool m_owner = false; // registered the statements of its connection
    int m_level = 0; // 0: the connection's transaction; above: a savepoint inside it
};

// True while a Transaction is open on the connection in this thread.
bool InTransaction(const Database& db);

// A savepoint inside the caller's transaction: a statement that fails (a number taken by another
// workstation) can be undone alone, which PostgreSQL needs before it runs anything else.
class Savepoint {
public:
    Savepoint(const Database& db, const QString& name);
    void release();
    void rollback();

private:
    Database m_db;
    QString m_name;
};

// How often a transaction that met a conflict is run again before the conflict is reported.
constexpr int kConflictAttempts = 6;
// The message of a conflict that persisted through every attempt.
QString ConflictMessage(const QString& detail);
// Waits a short random time before attempt `attempt` (2, 3, ...) of a transaction.
void ConflictBackoff(int attempt);

// Runs `work(Transaction&)` in a transaction of its own and returns what it returns; work commits
// when it is done (a return without commit rolls back). A deadlock or serialization failure rolls
// the transaction back and runs work again from the start, after a short random wait, up to
// kConflictAttempts times; then DbError with ConflictMessage. Other errors pass at once.
template <typename Work> auto RetryTransaction(const Database& db, Work&& work)
{
    // Inside another transaction a conflict has lost the outer one: only its owner can retry.
    if (InTransaction(db)) {
        Transaction tr(db);
        return work(tr);
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tr(db);
            return work(tr);
        } catch (const DbConflict& e) {
            if (attempt >= kConflictAttempts)
                throw DbError(ConflictMessage(e.message()));
        }
        ConflictBackoff(attempt + 1);
    }
}

// ---- many rows in one statement ----

// The text of a PostgreSQL array of the values (for a "?::text[]" or "?::numeric[]" parameter):
// texts quoted, numbers as the shortest decimal that reads back the same, nulls NULL.
QString PgArray(const QVariantList& values);

// A statement prepared once and run many times with other values.
class PreparedSql {
public:
    PreparedSql(const Database& db, const QString& sql);
    // Runs the statement with the values; the query holds its result until the next run.
    QSqlQuery& run(const QVariantList& params);

private:
    Database m_db;
    QString m_sql;
    QSqlQuery m_query;
};

// Inserts rows into a table: PostgreSQL in one statement over arrays of the columns (one array
// parameter a column; `pgTypes` names each column's array element type, as "text" or "numeric"),
// SQLite one prepared statement run a row. Rows go in in the order given; `suffix` follows the
// values ("on conflict ..."). Returns, for each row inserted and in that order, the values of the
// `returning` columns (none when it is empty).
QList<QVariantList> InsertRows(const Database& db, const QString& table, const QStringList& columns,
    const QStringList& pgTypes, const QList<QVariantList>& rows, const QString& suffix = QString(),
    const QStringList& returning = {});
// Updates rows of a table by key: each row holds the key columns' values, then the set columns'.
// PostgreSQL one statement over arrays, SQLite one prepared statement run a row. `onlyChanged`
// leaves alone the rows that already hold the values (no write, no index entry moved).
void UpdateRows(const Database& db, const QString& table, const QStringList& keyColumns, const QStringList& setColumns,
    const QStringList& pgTypes, const QList<QVariantList>& rows, bool onlyChanged = false);
