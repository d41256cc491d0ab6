/*
 * Benchmarks a goods import end to end. It writes an .xlsx with libxlsxwriter holding a header and
 * N rows (argv[1], or 10,000 by default). It then reads the file with Workbook, matches columns by
 * header, and imports into a fresh TestDb. It times the read and the import separately, and also
 * tracks the longest interval between progress callbacks. The exit status is 0 only if the number
 * imported equals N.
 */
#include "TestDb.h"
#include "maintenance/TdmImport.h"
#include "maintenance/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <xlsxwriter.h>

// Writes a goods workbook of 10,000 rows, reads it and imports it; prints the times and how often
// the progress callback came (the window repaints there).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    // The name is encoded for the file system, as libxlsxwriter takes a C path.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* s = workbook_add_worksheet(wb, "goods");
    worksheet_write_string(s, 0, 0, "货品编码", nullptr);
    worksheet_write_string(s, 0, 1, "货品名称", nullptr);
    worksheet_write_string(s, 0, 2, "参考进价", nullptr);
    for (int r = 1; r <= rows; ++r) {
        // Codes are zero-padded to six digits, e.g. row 42 gives B000042, so every code is
        // distinct.
        worksheet_write_string(s, r, 0, QStringLiteral("B%1").arg(r, 6, 10, QChar(u'0')).toUtf8().constData(), nullptr);
        worksheet_write_string(s, r, 1, QStringLiteral("货品名称%1").arg(r).toUtf8().constData(), nullptr);
        // The price column is row × 0.25, e.g. 0.75 for row 3.
        worksheet_write_number(s, r, 2, r * 0.25, nullptr);
    }
    // workbook_close writes the file out, so it must come before Workbook::read.
    workbook_close(wb);

    TestDb t;
    QElapsedTimer timer;
    timer.start();
    const Workbook book = Workbook::read(path);
    // restart() returns the read time and restarts the timer, so the import figure covers mapping,
    // matching and import.
    const qint64 readMs = timer.restart();
    QList<ImportMapping> m = TdmImport(t.db()).mapping(TdmImport::Kind::Goods);
    // Fills the goods mapping from the header names in the sheet's first row.
    TdmImport::autoMatch(m, book.sheet(0).columns);
    qint64 longest = 0;
    qint64 last = 0;
    QElapsedTimer gap;
    gap.start();
    const ImportResult r = TdmImport(t.db()).import(
        TdmImport::Kind::Goods, m, book.sheet(0).columns, book.sheet(0).rows, QStringLiteral("admin"), [&](int, int) {
            const qint64 now = gap.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            return true;
        });
    const qint64 importMs = timer.elapsed();
    std::printf("%s: %d rows read in %lld ms, imported in %lld ms (%s), longest gap between progress calls %lld ms\n",
        qPrintable(DbKindName(t.kind())), rows, static_cast<long long>(readMs), static_cast<long long>(importMs),
        qPrintable(r.message()), static_cast<long long>(longest));
    // Any row that was not imported gives exit status 1.
    return r.imported == rows ? 0 : 1;
}
