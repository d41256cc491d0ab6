#pragma once

#include "app/Sql.h"
#include "bills/DemoCompany.h"

#include <QString>

// The demo company a benchmark measures on, generated once a day per size and kept for the next
// runs: a SQLite file in the cache folder (QOZT_BENCH_CACHE, else bench-cache beside the
// benchmark), or a database on the PostgreSQL test server (PGHOST). A company is kept only when
// its generation finished; QOZT_BENCH_FRESH=1 generates it anew. The benchmarks that only read
// share it; one that writes takes a fresh TestDb instead.
class BenchCompany {
public:
    BenchCompany(DbKind kind, int bills, const QString& connectionName = QString());
    ~BenchCompany();
    BenchCompany(const BenchCompany&) = delete;
    BenchCompany& operator=(const BenchCompany&) = delete;

    const Database& db() const { return m_db; }
    // The counts of the company; `seconds` is the generation time, 0 when it was kept from before.
    const DemoResult& made() const { return m_made; }
    // What a report says about where the company came from.
    QString origin() const;

private:
    QString m_name;
    Database m_db;
    DemoResult m_made;
    bool m_kept = false;
};
