/*
 * Reads and writes trading partners in tCustom. The filtered list and its count share one
 * statement from listSql. check gives the first rule a record breaks, and save applies it again
 * before it writes in one transaction. remove refuses a partner that documents or an opening
 * balance still hold. changeCategory sets the category of partners chosen by name. The order of
 * kTextColumns binds textValues to the insert and update statements, so the two must change
 * together.
 */
#include "masterdata/TdmCustom.h"

#include "app/ChangeNotifier.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/ListRoutines.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"
#include "masterdata/RecordInUse.h"

#include <QSqlRecord>

namespace {

// The text columns a save writes, in statement order (all trimmed but the memo).
const QStringList kTextColumns = {
    QStringLiteral("custcode"),
    QStringLiteral("custname"),
    QStringLiteral("zone"),
    QStringLiteral("py"),
    QStringLiteral("custtype"),
    QStringLiteral("typecode"),
    QStringLiteral("zip"),
    QStringLiteral("fr"),
    QStringLiteral("tel"),
    QStringLiteral("mobile"),
    QStringLiteral("fax"),
    QStringLiteral("contact"),
    QStringLiteral("website"),
    QStringLiteral("email"),
    QStringLiteral("address"),
    QStringLiteral("carriageaddress"),
    QStringLiteral("accountname"),
    QStringLiteral("companycode"),
    QStringLiteral("bankname"),
    QStringLiteral("account"),
    QStringLiteral("taxcode"),
    QStringLiteral("memo"),
    QStringLiteral("maker"),
    QStringLiteral("editor"),
};

// Every column of tCustom: the only columns a search may name.
bool isCustomColumn(const QString& field)
{
    // The name is lowered first, so a search field in any case is matched.
    const QString f = field.toLower();
    // Besides the text columns, only the id and the two opening balances are accepted.
    return kTextColumns.contains(f) || f == QLatin1String("id") || f == QLatin1String("startmoneys")
        || f == QLatin1String("startmoneyf");
}

QVariantList textValues(const CustomRecord& r)
{
    auto t = [](const QString& s) { return QVariant(s.trimmed()); };
    // Position i here must be column i of kTextColumns, since save pairs values with columns by
    // position only.
    return { t(r.custcode), t(r.custname), t(r.zone), t(r.py), t(r.custtype), t(r.typecode), t(r.zip), t(r.fr),
        t(r.tel), t(r.mobile), t(r.fax), t(r.contact), t(r.website), t(r.email), t(r.address), t(r.carriageaddress),
        t(r.accountname), t(r.companycode), t(r.bankname), t(r.account), t(r.taxcode), QVariant(r.memo), t(r.maker),
        t(r.editor) };
}

QString str(const QSqlRecord& rec, const char* field)
{
    // Stored texts are trimmed on load, so the editor sees no padding.
    return rec.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

QString TdmCustom::listSql(const CustomFilter& filter, QVariantList* params) const
{
    // The "is not null" condition lets every later filter start with " and".
    QString sql = QStringLiteral("select * from tCustom where custname is not null");
    if (!filter.searchField.isEmpty() && !filter.searchText.isEmpty()) {
        // An unknown column name is refused with a message before ColumnSql puts the name into the
        // statement text.
        if (!isCustomColumn(filter.searchField))
            throw DbError(QStringLiteral("往来单位没有“%1”这一列，不能按它查询").arg(filter.searchField));
        sql += ListFilter::contains(m_db, m_db.asText(ColumnSql(filter.searchField)), filter.searchText, params);
    }
    if (!filter.typeCode.isEmpty()) {
        // The category filter is a LIKE with a backslash escape. Its value comes from
        // ListFilter::prefixPattern over the chosen category code.
        sql += QStringLiteral(" and typecode like ? escape '\\'");
        *params << ListFilter::prefixPattern(filter.typeCode);
    }
    return sql;
}

QSqlQuery TdmCustom::openList(const CustomFilter& filter) const
{
    QVariantList params;
    // The order is added here and not in listSql, so count works on the same filter without it.
    return OpenSql(m_db, listSql(filter, &params) + QStringLiteral(" order by id"), params);
}

int TdmCustom::count(const CustomFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, listSql(filter, &params), params);
}

QStringList TdmCustom::searchTitles() const
{
    // The search titles are the rows of tFieldShow for "cust", in showid order; searchField maps a
    // chosen title back to its column.
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select \"name\" from tFieldShow where tablename = ? order by showid"),
        { QStringLiteral("cust") });
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QString TdmCustom::searchField(const QString& title) const
{
    return ScalarSql(m_db, QStringLiteral("select field from tFieldShow where tablename = ? and \"name\" = ?"),
        { QStringLiteral("cust"), title })
        .toString()
        .trimmed();
}

QString TdmCustom::newCode(const QString& prefix) const
{
    return NewMasterCode(m_db, prefix, QStringLiteral("tCustom"), QStringLiteral("custcode"));
}

bool TdmCustom::codeTaken(const QString& code, qint64 exceptId) const
{
    // Codes are compared trimmed on both sides, and the record's own id is left out. Saving a
    // record again with its own code does not count as a clash.
    return ScalarSql(m_db, QStringLiteral("select count(*) from tCustom where trim(custcode) = ? and id <> ?"),
               { code.trimmed(), exceptId }, 0)
               .toLongLong()
        > 0;
}

bool TdmCustom::nameTaken(const QString& name, qint64 exceptId) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tCustom where trim(custname) = ? and id <> ?"),
               { name.trimmed(), exceptId }, 0)
               .toLongLong()
        > 0;
}

// The checks run in this order and stop at the first failure. The two queries run only when both
// code and name are filled in.
TdmCustom::Check TdmCustom::check(const CustomRecord& r) const
{
    if (r.custcode.trimmed().isEmpty())
        return Check::EmptyCode;
    if (r.custname.trimmed().isEmpty())
        return Check::EmptyName;
    if (codeTaken(r.custcode, r.id))
        return Check::CodeTaken;
    if (nameTaken(r.custname, r.id))
        return Check::NameTaken;
    return Check::Ok;
}

QString TdmCustom::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::EmptyCode:
        return QStringLiteral("请输入单位编码！!");
    case Check::EmptyName:
        return QStringLiteral("请输入单位名称！!");
    case Check::CodeTaken:
        return QStringLiteral("编码重复，请重新输入！");
    case Check::NameTaken:
        // Names must be unique because documents and receipts store the partner's name and not its
        // id.
        return QStringLiteral("单位名称重复，请重新输入！（单据和收付款都按名称记录往来单位）");
    }
    // Reached only by a value outside the enum, which gets no message.
    return {};
}

std::optional<CustomRecord> TdmCustom::load(qint64 id) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tCustom where id = ?"), { id });
    if (!q.next())
        return std::nullopt;
    const QSqlRecord rec = q.record();
    CustomRecord r;
    r.id = rec.value(QStringLiteral("id")).toLongLong();
    r.custcode = str(rec, "custcode");
    r.custname = str(rec, "custname");
    r.zone = str(rec, "zone");
    r.py = str(rec, "py");
    r.custtype = str(rec, "custtype");
    r.typecode = str(rec, "typecode");
    r.zip = str(rec, "zip");
    r.fr = str(rec, "fr");
    r.tel = str(rec, "tel");
    r.mobile = str(rec, "mobile");
    r.fax = str(rec, "fax");
    r.contact = str(rec, "contact");
    r.website = str(rec, "website");
    r.email = str(rec, "email");
    r.address = str(rec, "address");
    r.carriageaddress = str(rec, "carriageaddress");
    r.accountname = str(rec, "accountname");
    r.companycode = str(rec, "companycode");
    r.bankname = str(rec, "bankname");
    r.account = str(rec, "account");
    r.taxcode = str(rec, "taxcode");
    // The memo alone keeps its spaces, as save writes it untrimmed.
    r.memo = rec.value(QStringLiteral("memo")).toString();
    r.startmoneys = Money(rec.value(QStringLiteral("startmoneys")));
    r.startmoneyf = Money(rec.value(QStringLiteral("startmoneyf")));
    r.maker = str(rec, "maker");
    r.editor = str(rec, "editor");
    return r;
}

qint64 TdmCustom::save(const CustomRecord& record) const
{
    // save runs check itself, so a caller that never called check is still refused with the same
    // message.
    const Check c = check(record);
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    // Negative opening amounts are refused before any size check or write.
    if (record.startmoneys.isNegative() || record.startmoneyf.isNegative())
        throw DbError(QStringLiteral("期初应收款和期初应付款不能小于0"));

    QVariantList values = textValues(record);
    // The two balances follow the text values, in the same order as the column names added below.
    values << record.startmoneys.round(4).toVariant() << record.startmoneyf.round(4).toVariant();
    QStringList columns;
    for (const QString& c2 : kTextColumns)
        columns << ColumnSql(c2);
    columns << QStringLiteral("startmoneys") << QStringLiteral("startmoneyf");
    // The money checks label a value that is too large with the column's caption from ColumnSizes.
    ValueChecks::CheckMoney(
        record.startmoneys.round(4), ColumnSizes::Caption(QStringLiteral("tCustom"), QStringLiteral("startmoneys")));
    ValueChecks::CheckMoney(
        record.startmoneyf.round(4), ColumnSizes::Caption(QStringLiteral("tCustom"), QStringLiteral("startmoneyf")));
    ValueChecks::CheckRow(QStringLiteral("tCustom"), columns, values);

    Transaction tr(m_db);
    qint64 id = record.id;
    if (id == 0) {
        // One "?" per column: 24 text columns and 2 balances give 26.
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        id = ScalarSql(m_db,
            QStringLiteral("insert into tCustom (%1) values (%2) returning id")
                .arg(columns.join(u','), marks.join(u',')),
            values)
                 .toLongLong();
    } else {
        QStringList sets;
        // Each column becomes "column = ?", and the id is bound last for the where clause.
        for (const QString& col : std::as_const(columns))
            sets << col + QStringLiteral(" = ?");
        values << id;
        // No updated row means the partner was deleted after it was loaded.
        if (ExecSql(m_db, QStringLiteral("update tCustom set %1 where id = ?").arg(sets.join(u',')), values) != 1)
            throw DbError(QStringLiteral("要修改的往来单位已不存在"));
    }
    tr.commit();
    ChangeNotifier::announce(QStringLiteral("tCustom"), id);
    return id;
}

namespace {

// Where partners are named, in the order their refusals are given. Documents name a partner by
// its name: while another partner of the same name remains they still name a partner, so only
// the last of a name is held back by them. The opening balance settled by receipts and payments
// is the partner's own (by code), and so is an opening balance still open.
QList<UsePlace> partnerUses()
{
    // Each "?" is bound to the partner's name by NameParams.
    const QString name = QStringLiteral("?");
    // Holds only for the last partner of a non-empty name. With two partners both named "A",
    // documents naming "A" hold back neither until one is gone.
    const QString lastOfName = QStringLiteral(
        "c.custname <> '' and not exists (select 1 from tCustom o where o.custname = c.custname and o.id <> c.id)");
    auto byName = [&](const QString& exists) { return QStringLiteral("(%1 and %2)").arg(lastOfName, exists); };
    // Bills of kinds whose partner box offers departments or depots name those, not partners.
    const QString bills
        = QStringLiteral("exists (select 1 from tBill x where x.custname = ? and not exists "
                         "(select 1 from tBillType k where k.\"name\" = x.billtype and lower(k.custtable) = 'ttype'))");
    return {
        { byName(bills), QStringLiteral("该往来单位已在单据中使用，不能删除！") },
        { byName(InUse::Exists(QStringLiteral("tPay"), QStringLiteral("custname"), name))
                + QStringLiteral(" or (c.custcode <> '' and %1)")
                      .arg(InUse::Exists(
                          QStringLiteral("tPayDetail"), QStringLiteral("relationbill"), QStringLiteral("c.custcode"))),
            QStringLiteral("该往来单位已在收款付款单中使用，不能删除！") },
        { byName(InUse::Exists(QStringLiteral("tCost"), QStringLiteral("custname"), name)),
            QStringLiteral("该往来单位已在应收应付调整中使用，不能删除！") },
        { byName(InUse::Exists(QStringLiteral("tInvoice"), QStringLiteral("custname"), name)),
            QStringLiteral("该往来单位已在发票中使用，不能删除！") },
        { QStringLiteral("(coalesce(c.startmoneys, 0) <> 0 or coalesce(c.startmoneyf, 0) <> 0)"),
            QStringLiteral("该往来单位有期初应收应付款，不能删除！") },
    };
}

} // namespace

QString TdmCustom::inUseSql()
{
    // The id is column 0, so FirstUse starts at 1. The bills, tPay, tCost and tInvoice places hold
    // one "?" each, so with the id's mark there are five, and NameParams binds the name four times
    // and then the id.
    return QStringLiteral("select c.id, %1 from tCustom c where c.id = ?").arg(InUse::Columns(partnerUses()));
}

void TdmCustom::remove(qint64 id) const
{
    Transaction tr(m_db);
    QSqlQuery row = OpenSql(m_db, QStringLiteral("select custname from tCustom where id = ?"), { id });
    if (!row.next())
        return; // already gone
    const QString sql = inUseSql();
    QSqlQuery q = OpenSql(m_db, sql, InUse::NameParams(sql, row.value(0), id));
    // The first place in partnerUses order that holds gives the message, so bills are named before
    // payments and payments before opening balances.
    const QString refusal = q.next() ? InUse::FirstUse(q, 1, partnerUses()) : QString();
    if (!refusal.isEmpty())
        throw RecordInUse(refusal);
    ExecSql(m_db, QStringLiteral("delete from tCustom where id = ?"), { id });
    tr.commit();
}

int TdmCustom::changeCategory(const QStringList& custNames, const QString& typeCode, const QString& typeName) const
{
    // Category code and name are checked against the column sizes once, before any row is changed.
    ValueChecks::CheckRow(
        QStringLiteral("tCustom"), { QStringLiteral("typecode"), QStringLiteral("custtype") }, { typeCode, typeName });
    Transaction tr(m_db);
    int changed = 0;
    // Rows are chosen by name, so every partner holding that name changes. The returned count can
    // exceed the number of names given, and a name with no partner adds 0.
    for (const QString& name : custNames)
        changed += ExecSql(m_db, QStringLiteral("update tCustom set typecode = ?, custtype = ? where custname = ?"),
            { typeCode, typeName, name });
    tr.commit();
    return changed;
}

Money TdmCustom::amountFromText(const QString& text, const QString& label)
{
    const QString t = text.trimmed();
    // Only digits and points pass, so an empty text, a minus sign or a letter is "not a number". A
    // text such as "1.2.3" passes this test and is left for Money::parse to judge.
    bool ok = !t.isEmpty();
    for (const QChar ch : t)
        ok = ok && ((ch >= u'0' && ch <= u'9') || ch == u'.');
    Money m;
    bool outOfRange = false;
    if (ok)
        m = Money::parse(t, &ok, &outOfRange);
    // The range is tested before validity, so an oversized number gets the range message with the
    // caller's label.
    if (outOfRange)
        throw DbError(ValueChecks::RangeMessage(label));
    if (!ok)
        throw DbError(QStringLiteral("%1“%2”不是数字").arg(label, text));
    return m;
}
