#pragma once

#include "app/Sql.h"

// For the duration of a large write on SQLite (a stock repair, generated data): a page cache large
// enough for the indexes being filled, so that each insert does not read its index pages back
// from the file. Does nothing on PostgreSQL.
class LargeCache {
public:
    explicit LargeCache(const Database& db)
        : m_db(db)
    {
        if (m_db.isPostgres())
            return;
        m_before = ScalarSql(m_db, QStringLiteral("pragma cache_size"));
        ExecSql(m_db, QStringLiteral("pragma cache_size = -262144")); // 256 MiB
    }
    ~LargeCache()
    {
        if (m_before.isNull())
            return;
        try {
            ExecSql(m_db, QStringLiteral("pragma cache_size = %1").arg(m_before.toLongLong()));
        } catch (const DbError&) {
            // The connection keeps the larger cache; nothing depends on its size.
        }
    }
    LargeCache(const LargeCache&) = delete;
    LargeCache& operator=(const LargeCache&) = delete;

private:
    Database m_db;
    QVariant m_before;
};
