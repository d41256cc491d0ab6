/*
 * Reads bill kinds from tBillType into BillKind values and keeps one current kind, set by
 * OpenKind. It builds a kind's partner list from an allow-listed table and column, and converts
 * between a kind and the settings dialog's fields. SaveSettings runs CheckSettings, then the
 * column checks, then one update in a transaction. When the saved kind is the current one, it
 * reopens it so kind() shows the new values.
 */
#include "bills/TdmBillType.h"

#include "app/DbError.h"
#include "app/ValueChecks.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QStringEncoder>

namespace {

// The three goods categories; they are quoted with single quotes both to build ShowCategory and to
// search it.
const QString kRawMaterial = QStringLiteral("原材料");
const QString kSemiFinished = QStringLiteral("半成品");
const QString kFinished = QStringLiteral("成品");

// A text to bind: never NULL, so that comparisons with stored empty texts hold.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

BillKind kindOf(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    // Most texts are trimmed on reading; caption and custname are kept exactly as stored.
    auto s = [&r](const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); };
    BillKind k;
    k.name = s("name");
    k.caption = r.value(QStringLiteral("caption")).toString();
    k.logo = s("logo");
    k.sign = r.value(QStringLiteral("sign")).toInt();
    k.custName = r.value(QStringLiteral("custname")).toString();
    k.custTable = s("custtable");
    k.custField = s("custfield");
    k.custType = s("custtype");
    k.selectCust = s("selectcust");
    k.relationBillType = s("relationbilltype");
    k.showCategory = s("showcategory");
    k.showDepot = r.value(QStringLiteral("showdepot")).toInt();
    k.defaultPrice = s("defaultprice");
    k.actionName = s("actionname");
    k.checkAction = s("checkaction");
    k.uncheckAction = s("uncheckaction");
    return k;
}

// ShowCategory holds quoted names separated by commas.
bool listsCategory(const QString& showCategory, const QString& name)
{
    // Example: "'原材料', '成品'" splits into "'原材料'" and " '成品'", and trimming lets the second item
    // match "'成品'". An unquoted stored name never matches.
    const QString quoted = u'\'' + name + u'\'';
    for (const QString& item : showCategory.split(u','))
        if (item.trimmed() == quoted)
            return true;
    return false;
}

} // namespace

bool TdmBillType::OpenKind(const QString& name)
{
    const std::optional<BillKind> k = KindByName(name);
    // On a miss the current kind is reset to an empty BillKind, so kind() never keeps the previous
    // one.
    m_kind = k ? *k : BillKind();
    return k.has_value();
}

std::optional<BillKind> TdmBillType::KindByName(const QString& name) const
{
    // A blank name returns none without querying; otherwise the lookup uses the trimmed name.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tBillType where \"name\" = ?"), { name.trimmed() });
    if (!q.next())
        return std::nullopt;
    return kindOf(q);
}

QList<BillKind> TdmBillType::Kinds() const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tBillType where \"name\" <> '' order by \"name\""));
    QList<BillKind> out;
    while (q.next())
        out << kindOf(q);
    return out;
}

QSqlQuery TdmBillType::OpenList() const
{
    // Both ShowZeroText texts are bound as parameters. showzero takes the first when showdepot is
    // 0 and the second for any other value.
    return OpenSql(m_db,
        QStringLiteral("select *, case when showdepot = 0 then ? else ? end as showzero "
                       "from tBillType where \"name\" <> '' order by \"name\""),
        { ShowZeroText(0), ShowZeroText(1) });
}

QString TdmBillType::ShowZeroText(int showDepot)
{
    return showDepot == 0 ? QStringLiteral("显示所有库存") : QStringLiteral("显示库存数量不为负的库存");
}

QStringList TdmBillType::PartnerNames(const BillKind& kind) const
{
    if (!kind.hasPartner())
        return {};
    // The source is configuration text: only known tables and plain column names reach the SQL.
    QString table;
    // custTable is compared without regard to case, but only the known spelling from this list is
    // put into the SQL.
    for (const char* known : { "tCustom", "tType", "tAccount" })
        if (kind.custTable.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            table = QLatin1String(known);
    // custField must be a plain identifier; it is then lower-cased and double-quoted before being
    // pasted into the SQL.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (table.isEmpty() || !plainName.match(kind.custField).hasMatch())
        throw DbError(
            QStringLiteral("单据类型“%1”的往来单位来源无效：%2.%3").arg(kind.name, kind.custTable, kind.custField));
    const QString field = u'"' + kind.custField.toLower() + u'"';
    // Without custType, the whole table's distinct values are listed, sorted by value. With a
    // custType, only rows of that type are listed, in id order, with duplicates kept.
    QSqlQuery q = kind.custType.isEmpty()
        ? OpenSql(m_db, QStringLiteral("select distinct %1 from %2 order by %1").arg(field, table))
        : OpenSql(m_db, QStringLiteral("select %1 from %2 where \"type\" = ? order by id").arg(field, table),
            { kind.custType });
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

BillKindSettings TdmBillType::SettingsOf(const BillKind& kind)
{
    BillKindSettings s;
    s.caption = kind.caption;
    s.logo = kind.logo;
    s.rawMaterial = listsCategory(kind.showCategory, kRawMaterial);
    s.semiFinished = listsCategory(kind.showCategory, kSemiFinished);
    s.finished = listsCategory(kind.showCategory, kFinished);
    // A showdepot of 0 means negative stock is shown; SaveSettings writes 0 back when showNegative
    // is on and 1 otherwise.
    s.showNegative = kind.showDepot == 0;
    return s;
}

int TdmBillType::GbkLength(const QString& s)
{
    // Throws when no GBK codec is available rather than guessing a length. Example: "XS" gives 2,
    // a single Chinese character gives 2, and "XSA" gives 3.
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        throw DbError(QStringLiteral("系统不支持 GBK 编码，无法检查单据标识"));
    return int(QByteArray(gbk.encode(s)).size());
}

QString TdmBillType::CategoryList(const BillKindSettings& settings)
{
    QStringList names;
    // The order is fixed as raw, semi-finished, finished, whatever order the boxes were ticked in;
    // raw plus finished gives "'原材料','成品'".
    if (settings.rawMaterial)
        names << u'\'' + kRawMaterial + u'\'';
    if (settings.semiFinished)
        names << u'\'' + kSemiFinished + u'\'';
    if (settings.finished)
        names << u'\'' + kFinished + u'\'';
    return names.join(u',');
}

TdmBillType::Check TdmBillType::CheckSettings(const BillKindSettings& settings)
{
    Check c;
    // A caption of blanks passes and is stored empty, as the dialog always did.
    if (settings.caption.isEmpty()) {
        c.field = Check::Field::Caption;
        c.message = QStringLiteral("单据标题不能为空！");
    } else if (GbkLength(settings.logo.trimmed()) != 2) {
        // Measured as stored (trimmed): a prefix of any other length breaks the 14-byte numbers.
        c.field = Check::Field::Logo;
        c.message = QStringLiteral("单据标识长度必须为2位！");
    } else if (CategoryList(settings).isEmpty()) {
        c.field = Check::Field::Category;
        c.message = QStringLiteral("显示类型至少要选择一项！");
    }
    return c;
}

void TdmBillType::SaveSettings(const QString& kindName, const BillKindSettings& settings)
{
    const Check c = CheckSettings(settings);
    if (!c.ok())
        throw DbError(c.message);
    // The trimmed caption and logo are checked against the tBillType columns before any
    // transaction opens.
    ValueChecks::CheckRow(QStringLiteral("tBillType"), { QStringLiteral("caption"), QStringLiteral("logo") },
        { settings.caption.trimmed(), settings.logo.trimmed() });
    Transaction tr(m_db);
    const int n = ExecSql(m_db,
        QStringLiteral("update tBillType set caption = ?, logo = ?, showcategory = ?, showdepot = ? "
                       "where \"name\" = ?"),
        { text(settings.caption.trimmed()), text(settings.logo.trimmed()), CategoryList(settings),
            settings.showNegative ? 0 : 1, kindName });
    // An update that matched no row, or more than one, throws before commit.
    if (n != 1)
        throw DbError(QStringLiteral("单据类型“%1”不存在").arg(kindName));
    tr.commit();
    // Reread after commit so the current kind matches what was just stored.
    if (m_kind.name == kindName)
        OpenKind(kindName);
}
