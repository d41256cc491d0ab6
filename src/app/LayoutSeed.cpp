/*
 * Adds the seed script's rows for one layout when the database has none. seedRows keeps the split
 * seed statements that insert into tFieldShow for that layout. AddMissingLayout counts rows
 * outside a transaction to skip the usual case, then counts again inside it before inserting, so
 * racing workstations insert once.
 */
#include "app/LayoutSeed.h"

#include "app/Schema.h"

#include <QRegularExpression>

namespace {
// The seed statements that insert rows of the layout.
QStringList seedRows(const QString& layout)
{
    // Both statics are built once per process; the pattern captures the first quoted value after
    // "values (", which is compared with the layout name.
    static const QStringList statements = Schema::SplitStatements(Schema::SeedScript());
    static const QRegularExpression insert(
        QStringLiteral("^insert\\s+into\\s+tFieldShow\\b.*\\bvalues\\s*\\(\\s*'([^']*)'"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    for (const QString& s : statements) {
        const QRegularExpressionMatch m = insert.match(s);
        if (m.hasMatch() && m.captured(1) == layout)
            out << s;
    }
    return out;
}

int rowsOf(const Database& db, const QString& layout)
{
    return ScalarSql(db, QStringLiteral("select count(*) from tFieldShow where tablename = ?"), { layout }, 0).toInt();
}
} // namespace

bool AddMissingLayout(const Database& db, const QString& layout)
{
    if (rowsOf(db, layout) > 0)
        return false;
    const QStringList rows = seedRows(layout);
    if (rows.isEmpty())
        return false;
    return RetryTransaction(db, [&](Transaction& tr) {
        // Another workstation adding the same rows waits here and then finds them.
        if (db.isPostgres())
            ExecSql(db, QStringLiteral("lock table tFieldShow in share row exclusive mode"));
        if (rowsOf(db, layout) > 0)
            return false;
        for (const QString& statement : rows)
            ExecSql(db, statement);
        tr.commit();
        return true;
    });
}
