/*
 * Finds the layout keys that have no tFieldShow row at all. Then, in one retried transaction, it
 * runs those seed-script statements that insert into tFieldShow with one of the missing keys as
 * the first value.
 */
#include "reports/LayoutRows.h"

#include "app/Schema.h"

void AddMissingLayoutRows(const Database& db, const QStringList& layoutKeys)
{
    QStringList missing;
    for (const QString& key : layoutKeys)
        if (ScalarSql(db, QStringLiteral("select count(*) from tFieldShow where tablename = ?"), { key }, 0).toInt()
            == 0)
            missing << key;
    // When every key already has rows, no transaction is opened.
    if (missing.isEmpty())
        return;
    RetryTransaction(db, [&](Transaction& tr) {
        // The seed's own rows of those keys, as a new database has them.
        for (const QString& stmt : Schema::SplitStatements(Schema::SeedScript())) {
            if (!stmt.contains(QLatin1String("insert into tFieldShow"), Qt::CaseInsensitive))
                continue;
            // A statement matches only when the key is its first inserted value. The break stops a
            // statement from running twice when it matches more than one missing key.
            for (const QString& key : std::as_const(missing))
                if (stmt.contains(QStringLiteral("values ('%1',").arg(key))) {
                    ExecSql(db, stmt);
                    break;
                }
        }
        tr.commit();
    });
}
