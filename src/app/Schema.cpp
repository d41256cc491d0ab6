#include "app/Schema.h"

#include "app/DbError.h"
#include "app/Passwords.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

static void initResources()
{
    Q_INIT_RESOURCE(core);
}

namespace Schema {

QStringList SplitStatements(const QString& script)
{
    QStringList out;
    QString cur;
    bool inSingle = false, inDouble = false, inDollar = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar n = i + 1 < script.size() ? script[i + 1] : QChar();
        if (!inSingle && !inDouble && !inDollar && c == u'-' && n == u'-') {
            while (i < script.size() && script[i] != u'\n')
                ++i;
            cur += u'\n';
            continue;
        }
        if (!inSingle && !inDouble && c == u'$' && n == u'$') {
            inDollar = !inDollar;
            cur += QStringLiteral("$$");
            ++i;
            continue;
        }
        if (!inDouble && !inDollar && c == u'\'')
            inSingle = !inSingle;
        else if (!inSingle && !inDollar && c == u'"')
            inDouble = !inDouble;
        if (c == u';' && !inSingle && !inDouble && !inDollar) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

static QString readResource(const QString& path)
{
    initResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("缺少资源 %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString SchemaScript(DbKind kind)
{
    return readResource(kind == DbKind::PostgreSQL ? QStringLiteral(":/sql/schema_postgresql.sql")
                                                   : QStringLiteral(":/sql/schema_sqlite.sql"));
}

QString SeedScript()
{
    // seed.sql first, then each area's own seed file (seed_<area>.sql) in name order.
    QString script = readResource(QStringLiteral(":/sql/seed.sql"));
    QStringList extra = QDir(QStringLiteral(":/sql")).entryList({ QStringLiteral("seed_*.sql") }, QDir::Files);
    extra.sort();
    for (const QString& name : std::as_const(extra))
        script += u'\n' + readResource(QStringLiteral(":/sql/") + name);
    return script;
}

bool HasSchema(const Database& db)
{
    const QStringList tables = db.handle().tables(QSql::Tables);
    for (const QString& t : tables)
        if (t.compare(QLatin1String("tSoftInfo"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Script statements run unprepared: PostgreSQL cannot prepare DDL, and scripts bind no values.
static void execScriptStatement(const Database& db, const QString& stmt)
{
    QSqlQuery q(db.handle());
    if (!q.exec(stmt))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + stmt);
}

void CreateDatabase(const Database& db)
{
    if (HasSchema(db))
        throw DbError(QStringLiteral("数据库中已经有本系统的数据表，不能重复创建"));
    Transaction tr(db);
    for (const QString& stmt : SplitStatements(SchemaScript(db.kind())))
        execScriptStatement(db, stmt);
    for (const QString& stmt : SplitStatements(SeedScript()))
        execScriptStatement(db, stmt);
    tr.commit();
}

} // namespace Schema
