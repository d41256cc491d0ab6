#pragma once
// What the benchmarks share: their sizes, the demo company they measure on, and best-of timing.

#include "bills/DemoCompany.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace Bench {

// The argument at `index` when it is a number, else the environment variable `env`, else `fallback`.
inline int Size(const QStringList& args, int index, const char* env, int fallback)
{
    bool ok = false;
    int n = args.value(index).toInt(&ok);
    if (ok && n >= 0)
        return n;
    n = qEnvironmentVariable(env).toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

// A demo company of `bills` bills, its goods and partners growing with it; progress by tenths on
// stderr under `label`.
inline DemoOptions DemoOf(int bills, const QString& label)
{
    DemoOptions o;
    o.bills = bills;
    o.goods = std::max(200, bills / 50);
    o.partners = std::max(50, bills / 500);
    auto shown = std::make_shared<int>(-1);
    o.progress = [shown, label](int done, int total) {
        const int percent = total ? int(qint64(done) * 100 / total) : 100;
        if (percent / 10 != *shown / 10) {
            *shown = percent;
            std::fprintf(stderr, "  %s: generating %d%%\n", qPrintable(label), percent);
        }
    };
    return o;
}

// Best of `runs` runs of `work`, in milliseconds.
inline double BestMs(const std::function<void()>& work, int runs = 3)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Reads every row, as a window does before it shows its count; the number of rows.
inline qint64 Drain(QSqlQuery q)
{
    qint64 n = 0;
    while (q.next())
        ++n;
    return n;
}

// Best of three of opening a query and reading every row: milliseconds and rows.
inline std::pair<double, int> TimeQuery(const std::function<QSqlQuery()>& open)
{
    int rows = 0;
    const double ms = BestMs([&] { rows = int(Drain(open())); });
    return { ms, rows };
}

} // namespace Bench
