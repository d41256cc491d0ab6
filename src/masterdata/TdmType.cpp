/*
 * Keeps the eight lookup lists stored in tType, each row told apart by its type column and
 * compared in lower case. A static table of kinds and window captions backs Kinds, NormalKind and
 * Caption. Every method that takes a kind passes it through NormalKind first, so an unknown kind
 * throws DbError before any SQL runs. save writes an entry inside a transaction. remove reads the
 * entry back and, for a known kind, runs the statement from inUseSql, whose columns come from
 * typeUses; it throws RecordInUse for the first place that names the entry and deletes only when
 * there is none.
 */
#include "masterdata/TdmType.h"

#include "app/DbError.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"
#include "masterdata/RecordInUse.h"

#include <QSqlQuery>

namespace {
// One list: its stored type text, in the lower-case form NormalKind compares against, and its
// window caption held as UTF-8 bytes.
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

// Read straight from kKinds, so the menu order is the table's order.
QStringList TdmType::Kinds()
{
    QStringList out;
    for (const Kind& k : kKinds)
        out << QString::fromLatin1(k.type);
    return out;
}

// Trims and lower-cases before comparing, so " Depot " and "DEPOT" both give "depot". The value
// returned is the normalized input, which equals the table's text.
QString TdmType::NormalKind(const QString& kind)
{
    const QString lower = kind.trimmed().toLower();
    for (const Kind& k : kKinds)
        if (lower == QLatin1String(k.type))
            return lower;
    throw DbError(QStringLiteral("没有“%1”这种列表").arg(kind));
}

// The caption is decoded from UTF-8 because kKinds holds it as a plain byte string.
QString TdmType::Caption(const QString& kind)
{
    const QString type = NormalKind(kind);
    for (const Kind& k : kKinds)
        if (type == QLatin1String(k.type))
            return QString::fromUtf8(k.caption);
    return QString();
}

// Compares lower(type), so rows stored in any letter case still match the normalized kind.
QSqlQuery TdmType::openList(const QString& kind) const
{
    return OpenSql(m_db,
        QStringLiteral("select id, \"type\", code, \"name\", note from tType where lower(\"type\") = ? order by code"),
        { NormalKind(kind) });
}

int TdmType::count(const QString& kind) const
{
    // Uses the same kind filter as openList, so the count agrees with the rows the grid shows.
    return ScalarSql(m_db, QStringLiteral("select count(*) from tType where lower(\"type\") = ?"), { NormalKind(kind) })
        .toInt();
}

// Not limited to a kind: any tType id is read. When no row has the id, q.next() fails and the
// default TypeRow with id 0 is returned; remove relies on this to tell that an entry is gone.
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
    // Example: editing an entry that keeps code "0003" gives code = '0003' and code <> '0003',
    // which matches nothing, so the code is not taken.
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
    // Normalizing first means an unknown kind throws before any check or write.
    const QString type = NormalKind(kind);
    // Runs before the transaction is opened, on the same trimmed values that are written below.
    ValueChecks::CheckRow(QStringLiteral("tType"),
        { QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("note") },
        { code.trimmed(), name.trimmed(), note });
    Transaction tr(m_db);
    // Id 0 inserts and takes the new id from the returning clause. Any other id updates every
    // column, type included, so the entry is stored under the normalized kind.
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

namespace {

// Each condition built here carries one "?" placeholder, which is later bound to the entry's name.
QString on(const char* table, const char* column)
{
    return InUse::Exists(QLatin1String(table), QLatin1String(column), QStringLiteral("?"));
}

// Joins with "or" and no parentheses; inUseSql wraps each whole condition in parentheses before
// combining it with "and".
QString any(const QStringList& conditions)
{
    return conditions.join(QStringLiteral(" or "));
}

// Bills whose partner box offers the entries of this list (departments, receiving depots) keep
// the entry's name as their partner.
QString billPartner(const char* type)
{
    // The type text is pasted into the SQL. Here it is called only with literals.
    return QStringLiteral("exists (select 1 from tBill x join tBillType k on k.\"name\" = x.billtype "
                          "where x.custname = ? and lower(k.custtype) = '%1')")
        .arg(QLatin1String(type));
}

// The cash type is pasted into the SQL as a quoted literal. Here it is called only with the two
// literals below.
QString otherCash(const char* cashType)
{
    return QStringLiteral("exists (select 1 from tOtherCash x where x.othercashname = ? "
                          "and x.othercashtype = '%1')")
        .arg(QString::fromUtf8(cashType));
}

// Pairs a condition with the refusal text built from what is in use and where it is used.
UsePlace place(const QString& condition, const char* what, const char* where)
{
    return { condition,
        QStringLiteral("该%1已在%2中使用，不能删除！").arg(QString::fromUtf8(what), QString::fromUtf8(where)) };
}

// Where the entries of a list are named, in the order their refusals are given.
QList<UsePlace> typeUses(const QString& type)
{
    // The list order is the order in which refusals are checked, so the first match decides the
    // message. The kind must already be normalized, and an unknown kind gets an empty list.
    if (type == u"depot")
        return {
            place(any({ on("tBill", "depotname"), billPartner("depot"), on("tProductDetail", "depotname") }), "仓库",
                "单据"),
            place(on("tPriceMaster", "depotname"), "仓库", "调整成本价单"),
            { any({ on("tDepot", "depotname"), on("tInOut", "depotname"), on("tStart", "depotname") }),
                QStringLiteral("该仓库已有库存记录，不能删除！") },
            place(on("tBOMDetail", "depotname"), "仓库", "BOM清单"),
        };
    if (type == u"department")
        return { place(billPartner("department"), "部门", "单据") };
    if (type == u"employee")
        return {
            place(on("tBill", "\"user\""), "员工", "单据"),
            place(on("tPriceMaster", "username"), "员工", "调整成本价单"),
            place(on("tPay", "\"user\""), "员工", "收款付款单"),
            place(on("tCost", "\"user\""), "员工", "应收应付调整"),
            place(on("tInvoice", "\"user\""), "员工", "发票"),
            place(on("tOtherCash", "\"user\""), "员工", "其他收入支出"),
        };
    if (type == u"units")
        return { place(any({ on("tGoods", "units"), on("tGoods", "bigunits") }), "计量单位", "货品资料") };
    if (type == u"cashtype")
        return {
            place(on("tPay", "cashtype"), "支付方式", "收款付款单"),
            place(on("tOtherCash", "cashtype"), "支付方式", "其他收入支出"),
        };
    if (type == u"income")
        return { place(otherCash("收入"), "收入项目", "其他收入支出") };
    if (type == u"expend")
        return { place(otherCash("支出"), "支出项目", "其他收入支出") };
    if (type == u"zone")
        return { place(on("tCustom", "zone"), "地区", "往来单位资料") };
    // Kinds with no known uses get no columns, so deleting their entries is never refused.
    return {};
}

} // namespace

// The statement returns one row for the id, with column 0 holding t.id and one further column per
// use.
QString TdmType::inUseSql(const QString& kind)
{
    // Records name an entry by its name: while another entry of the list has the same name, they
    // still name an entry, so only the last of a name is held back.
    const QString lastOfName
        = QStringLiteral("t.\"name\" <> '' and not exists (select 1 from tType o where o.\"name\" = t.\"name\" "
                         "and lower(o.\"type\") = lower(t.\"type\") and o.id <> t.id)");
    // Example: two departments are both named "Sales". Each has a twin with the same name, so the
    // not-exists test fails and neither is held back. Once only one remains, its uses are checked.
    // An empty name is never held back.
    QList<UsePlace> uses = typeUses(NormalKind(kind));
    // Each condition is changed in place inside the list before InUse::Columns turns the list into
    // columns.
    for (UsePlace& u : uses)
        u.condition = QStringLiteral("(%1 and (%2))").arg(lastOfName, u.condition);
    return QStringLiteral("select t.id, %1 from tType t where t.id = ?").arg(InUse::Columns(uses));
}

void TdmType::remove(qint64 id) const
{
    // The transaction is opened before the read, so the in-use check and the delete happen in one
    // transaction.
    Transaction tr(m_db);
    const TypeRow entry = row(id);
    // A missing id returns quietly, and the transaction is never committed.
    if (entry.id == 0)
        return; // already gone
    // The kind comes from the stored row, not from a caller. A type that is not among the eight
    // skips the check and is deleted directly.
    const QString kind = entry.type.trimmed().toLower();
    if (Kinds().contains(kind)) {
        const QString sql = inUseSql(kind);
        QSqlQuery q = OpenSql(m_db, sql, InUse::NameParams(sql, entry.name, id));
        // FirstUse starts reading at column 1 because column 0 is t.id. It reads in typeUses
        // order. When no row comes back, the refusal is empty and the delete goes ahead.
        const QString refusal = q.next() ? InUse::FirstUse(q, 1, typeUses(kind)) : QString();
        if (!refusal.isEmpty())
            throw RecordInUse(refusal);
    }
    ExecSql(m_db, QStringLiteral("delete from tType where id = ?"), { id });
    tr.commit();
}
