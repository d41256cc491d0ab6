#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QtGlobal>
#include <functional>

// A believable company for demonstrations and benchmarks: master data, bills of every stock kind
// over some years, money documents and production, all audited through the normal posting.
struct DemoOptions {
    int bills = 1000; // stock bills of every kind (orders included)
    int goods = 200;
    int partners = 50;
    int years = 3; // bills spread over this many years ending today
    QDate today; // the day the bills end on; invalid: the current date
    quint32 seed = 1; // deterministic: the same options give the same company
    std::function<void(int done, int total)> progress; // may be empty
};

struct DemoResult {
    int bills = 0;
    int lines = 0;
    int payments = 0;
    double seconds = 0;
};

// Fills a new, empty database (schema and seed data already in place). Refuses a database that
// already holds bills. Throws DbError.
DemoResult GenerateDemoCompany(const Database& db, const DemoOptions& options);
