#pragma once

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
    Database(const QString& connectionName, DbKind kind) : m_name(connectionName), m_kind(kind) {}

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
QVariant ScalarSql(const Database& db, const QString& sql, const QVariantList& params = {},
                   const QVariant& def = QVariant());
// Re-runs a query with its current SQL text and bound values.
void ReopenQuery(QSqlQuery& query);
// The value of a date column as a QDate (SQLite keeps dates as ISO text).
QDate DateValue(const QVariant& v);

// One business operation: rolls back unless committed. Opened inside another on the same
// connection, it is a savepoint of that one.
class Transaction {
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database m_db;
    bool m_open = false;
    int m_level = 0; // 0: the connection's transaction; above: a savepoint inside it
};
