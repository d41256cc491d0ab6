#include "app/Sql.h"

#include "app/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlError>

QString DbKindName(DbKind kind)
{
    return kind == DbKind::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString Database::round4(const QString& expr) const
{
    return isPostgres() ? QStringLiteral("round((%1)::numeric, 4)").arg(expr)
                        : QStringLiteral("round(%1, 4)").arg(expr);
}

QString Database::asText(const QString& expr) const
{
    return isPostgres() ? QStringLiteral("(%1)::text").arg(expr) : QStringLiteral("cast(%1 as text)").arg(expr);
}

namespace {

QVariant bindable(const Database& db, const QVariant& v)
{
    // SQLite keeps business dates as ISO text; PostgreSQL takes a DATE.
    if (!db.isPostgres()) {
        if (v.typeId() == QMetaType::QDate)
            return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v.toDate().toString(Qt::ISODate));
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
    q.setForwardOnly(false);
    // Statements without values run unprepared: PostgreSQL cannot prepare DDL.
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    for (const QVariant& p : params)
        q.addBindValue(bindable(db, p));
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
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
    return q.numRowsAffected();
}

QVariant ScalarSql(const Database& db, const QString& sql, const QVariantList& params, const QVariant& def)
{
    QSqlQuery q = prepareAndRun(db, sql, params);
    if (q.next())
        return q.value(0);
    return def;
}

void ReopenQuery(QSqlQuery& query)
{
    if (!query.exec())
        throw DbError(query.lastError().text());
}

QDate DateValue(const QVariant& v)
{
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

namespace {
// How deep the transactions open on each connection are: an inner one is a savepoint, so a data
// module's own transaction can run inside a larger operation (an import) and fail alone.
QHash<QString, int>& transactionDepth()
{
    static QHash<QString, int> depth;
    return depth;
}
QString savepointName(int level)
{
    return QStringLiteral("qozt_sp%1").arg(level);
}
} // namespace

Transaction::Transaction(const Database& db) : m_db(db)
{
    int& depth = transactionDepth()[m_db.connectionName()];
    QSqlDatabase h = m_db.handle();
    if (depth > 0) {
        QSqlQuery q(h);
        if (!q.exec(QStringLiteral("savepoint ") + savepointName(depth)))
            throw DbError(QStringLiteral("无法开始事务: ") + q.lastError().text());
    } else if (!h.transaction()) {
        throw DbError(QStringLiteral("无法开始事务: ") + h.lastError().text());
    }
    m_level = depth++;
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    QSqlDatabase h = m_db.handle();
    if (m_level > 0) {
        QSqlQuery q(h);
        q.exec(QStringLiteral("rollback to savepoint ") + savepointName(m_level));
        q.exec(QStringLiteral("release savepoint ") + savepointName(m_level));
    } else {
        h.rollback();
    }
    transactionDepth()[m_db.connectionName()] = m_level;
}

void Transaction::commit()
{
    QSqlDatabase h = m_db.handle();
    if (m_level > 0) {
        QSqlQuery q(h);
        if (!q.exec(QStringLiteral("release savepoint ") + savepointName(m_level))) {
            const QString err = q.lastError().text();
            q.exec(QStringLiteral("rollback to savepoint ") + savepointName(m_level));
            q.exec(QStringLiteral("release savepoint ") + savepointName(m_level));
            m_open = false;
            transactionDepth()[m_db.connectionName()] = m_level;
            throw DbError(QStringLiteral("提交事务失败: ") + err);
        }
        m_open = false;
        transactionDepth()[m_db.connectionName()] = m_level;
        return;
    }
    m_open = false;
    transactionDepth()[m_db.connectionName()] = 0;
    if (!h.commit()) {
        const QString err = h.lastError().text();
        h.rollback();
        throw DbError(QStringLiteral("提交事务失败: ") + err);
    }
}
