#include "masterdata/TdmTree.h"

#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ValueChecks.h"

#include <QSqlQuery>

// Prefixes are compared with substr rather than like: a code is matched as text, whatever it holds.

QList<TreeRow> TdmTree::rows(const QString& kind) const
{
    return TreeRows(m_db, kind);
}

QString TdmTree::NextCode(const QString& parentCode, const QString& kind) const
{
    // The top level has no prefix to match (and an empty text may reach SQL as NULL).
    QString sql = QStringLiteral("select code from tTree where length(code) = ? and \"type\" = ?");
    QVariantList params { int(parentCode.size() + 2), kind };
    if (!parentCode.isEmpty()) {
        sql += QStringLiteral(" and substr(code, 1, ?) = ?");
        params << int(parentCode.size()) << parentCode;
    }
    QSqlQuery q = OpenSql(m_db, sql, params);
    // Codes of one length are all digits, so plain text order is number order on both databases.
    QString last;
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (QString::compare(code, last, Qt::CaseSensitive) > 0)
            last = code;
    }
    return last.isEmpty() ? QStringLiteral("00") : last;
}

bool TdmTree::CodeExists(const QString& code, const QString& kind) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tTree where code = ? and \"type\" = ?"), { code, kind })
               .toInt()
        > 0;
}

bool TdmTree::HasDescendants(const QString& code, const QString& kind) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tTree where \"type\" = ? and substr(code, 1, ?) = ?"),
               { kind, int(code.size()), code })
               .toInt()
        > 1;
}

QString TdmTree::name(const QString& code, const QString& kind) const
{
    return ScalarSql(m_db, QStringLiteral("select \"name\" from tTree where code = ? and \"type\" = ?"), { code, kind })
        .toString();
}

void TdmTree::insert(const QString& code, const QString& name, const QString& kind) const
{
    ValueChecks::CheckRow(QStringLiteral("tTree"), { QStringLiteral("code"), QStringLiteral("name") },
        { code.trimmed(), name.trimmed() });
    ExecSql(m_db, QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, ?)"),
        { code.trimmed(), name.trimmed(), kind });
}

void TdmTree::rename(const QString& code, const QString& name, const QString& kind) const
{
    ValueChecks::CheckText(QStringLiteral("tTree"), QStringLiteral("name"), name.trimmed(),
        ColumnSizes::Caption(QStringLiteral("tTree"), QStringLiteral("name")));
    ExecSql(m_db, QStringLiteral("update tTree set \"name\" = ? where code = ? and \"type\" = ?"),
        { name.trimmed(), code, kind });
}

int TdmTree::deleteSubtree(const QString& code, const QString& kind) const
{
    // An empty code would match every row of the kind.
    if (code.isEmpty())
        return 0;
    return ExecSql(m_db, QStringLiteral("delete from tTree where substr(code, 1, ?) = ? and \"type\" = ?"),
        { int(code.size()), code, kind });
}

QString TdmTree::Increment(const QString& code)
{
    QString out = code;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            throw DbError(QStringLiteral("分类编码“%1”不是数字，无法生成下一个编码").arg(code));
    // Add one from the right; a carry out of the first digit is dropped, keeping the width.
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        if (out[i] != u'9') {
            out[i] = QChar(out[i].unicode() + 1);
            return out;
        }
        out[i] = u'0';
    }
    return out;
}
