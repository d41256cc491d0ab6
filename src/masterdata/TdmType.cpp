#include "masterdata/TdmType.h"

#include "app/DbError.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"

namespace {
struct Kind {
    const char* type;
    const char* caption;
};
// The lists with the captions of their windows.
const Kind kKinds[] = {
    { "units", "计量单位管理" },
    { "department", "部门管理" },
    { "depot", "仓库管理" },
    { "employee", "员工管理" },
    { "cashtype", "支付方式管理" },
    { "income", "收入项目管理" },
    { "expend", "支出项目管理" },
    { "zone", "地区分类" },
};
} // namespace

QStringList TdmType::Kinds()
{
    QStringList out;
    for (const Kind& k : kKinds)
        out << QString::fromLatin1(k.type);
    return out;
}

QString TdmType::NormalKind(const QString& kind)
{
    const QString lower = kind.trimmed().toLower();
    for (const Kind& k : kKinds)
        if (lower == QLatin1String(k.type))
            return lower;
    throw DbError(QStringLiteral("没有“%1”这种列表").arg(kind));
}

QString TdmType::Caption(const QString& kind)
{
    const QString type = NormalKind(kind);
    for (const Kind& k : kKinds)
        if (type == QLatin1String(k.type))
            return QString::fromUtf8(k.caption);
    return QString();
}

QSqlQuery TdmType::openList(const QString& kind) const
{
    return OpenSql(m_db,
        QStringLiteral("select id, \"type\", code, \"name\", note from tType where lower(\"type\") = ? order by code"),
        { NormalKind(kind) });
}

int TdmType::count(const QString& kind) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tType where lower(\"type\") = ?"), { NormalKind(kind) })
        .toInt();
}

TypeRow TdmType::row(qint64 id) const
{
    QSqlQuery q
        = OpenSql(m_db, QStringLiteral("select id, code, \"name\", note, \"type\" from tType where id = ?"), { id });
    TypeRow r;
    if (q.next()) {
        r.id = q.value(0).toLongLong();
        r.code = q.value(1).toString();
        r.name = q.value(2).toString();
        r.note = q.value(3).toString();
        r.type = q.value(4).toString();
    }
    return r;
}

QString TdmType::nextCode(const QString& kind) const
{
    return NextListCode(m_db, QStringLiteral("tType"), QStringLiteral("code"), NormalKind(kind));
}

bool TdmType::codeTaken(const QString& kind, const QString& code, const QString& oldCode) const
{
    QString sql = QStringLiteral("select count(*) from tType where lower(\"type\") = ? and code = ?");
    QVariantList params { NormalKind(kind), code.trimmed() };
    // No old code passes nothing over (an empty text may reach SQL as NULL, which matches nothing).
    if (!oldCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" and code <> ?");
        params << oldCode.trimmed();
    }
    return ScalarSql(m_db, sql, params).toInt() > 0;
}

qint64 TdmType::save(
    const QString& kind, qint64 id, const QString& code, const QString& name, const QString& note) const
{
    const QString type = NormalKind(kind);
    ValueChecks::CheckRow(QStringLiteral("tType"),
        { QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("note") },
        { code.trimmed(), name.trimmed(), note });
    Transaction tr(m_db);
    if (id == 0) {
        id = ScalarSql(m_db,
            QStringLiteral("insert into tType (\"type\", code, \"name\", note) values (?, ?, ?, ?) returning id"),
            { type, code.trimmed(), name.trimmed(), note })
                 .toLongLong();
    } else {
        ExecSql(m_db, QStringLiteral("update tType set code = ?, \"name\" = ?, note = ?, \"type\" = ? where id = ?"),
            { code.trimmed(), name.trimmed(), note, type, id });
    }
    tr.commit();
    return id;
}

void TdmType::remove(qint64 id) const
{
    ExecSql(m_db, QStringLiteral("delete from tType where id = ?"), { id });
}
