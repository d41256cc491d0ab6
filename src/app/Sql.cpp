#include "app/Sql.h"

#include "app/DbError.h"

#include <QDate>
#include <QDateTime>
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

Transaction::Transaction(const Database& db) : m_db(db)
{
    QSqlDatabase h = m_db.handle();
    if (!h.transaction())
        throw DbError(QStringLiteral("无法开始事务: ") + h.lastError().text());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.handle().rollback();
}

void Transaction::commit()
{
    QSqlDatabase h = m_db.handle();
    if (!h.commit()) {
        const QString err = h.lastError().text();
        h.rollback();
        m_open = false;
        throw DbError(QStringLiteral("提交事务失败: ") + err);
    }
    m_open = false;
}
