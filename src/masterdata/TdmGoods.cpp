/*
 * Lists, loads, checks, saves and deletes rows of tGoods for the goods window, and answers the
 * goods and stock look-ups that bills need. listSql builds one statement text from a ListFilter;
 * openList and countList run it, and any search or sort column must match a column name read once
 * from tGoods and cached in m_columns and m_textColumns. save reads every number box first, builds
 * parallel column and value lists, checks them with ValueChecks::CheckRow, then inserts or updates
 * inside one transaction. deleteGoods checks every id through inUseSql and goodsUses before it
 * deletes any. Text values pass through clean so they bind as empty text rather than NULL.
 */
#include "masterdata/TdmGoods.h"

#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/ListRoutines.h"
#include "app/Money.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"
#include "masterdata/RecordInUse.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <cmath>

namespace {

// The tablename of the tFieldShow rows that searchCaptions and searchField read, one row per
// search caption with its column.
const QString kSearchLayout = QStringLiteral("goods");

// A box's number; an empty box or any other text is not one.
double numberOf(const QString& text, const QString& label)
{
    // Plain numbers only: "1,000.5" is no number here.
    QLocale plain = QLocale::c();
    // The C locale also fixes the decimal point as ".", so a box reads the same whatever locale
    // the user runs.
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = plain.toDouble(text.trimmed(), &ok);
    // A parse that gives infinity or NaN is refused the same way as text that is no number.
    if (!ok || !std::isfinite(v))
        throw DbError(QStringLiteral("“%1”不是有效的数字：“%2”").arg(label, text));
    ValueChecks::CheckNumber(v, label);
    return v;
}

Money moneyOf(const QString& text, const QString& label)
{
    bool ok = false, outOfRange = false;
    const Money m = Money::parse(text.trimmed(), &ok, &outOfRange);
    // outOfRange is tested before ok, so an amount too large gets the range message rather than
    // the invalid-amount one.
    if (outOfRange)
        throw DbError(ValueChecks::RangeMessage(label));
    if (!ok)
        throw DbError(QStringLiteral("“%1”不是有效的金额：“%2”").arg(label, text));
    return m;
}

// The first text that sorts after every text that starts with `prefix` (prefix not empty).
QString prefixUpperBound(const QString& prefix)
{
    // Example: prefix "01" gives "02", so typecode >= '01' and < '02' holds "01" and every code
    // below it, such as "0103". An empty prefix would index -1; listSql calls this only when
    // typeCode is not empty.
    QString upper = prefix;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return upper;
}

// An empty text, never NULL: a null QString would be bound as NULL.
QString clean(const QString& s)
{
    const QString t = s.trimmed();
    // A null result is replaced by an empty literal, so the value binds as '' even when the input
    // QString was null.
    return t.isNull() ? QStringLiteral("") : t;
}

QString text(const QSqlQuery& q, const char* field)
{
    // Reads the column by name; a NULL column gives an empty text.
    return q.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

QString TdmGoods::listSql(const ListFilter& filter, QVariantList* params, bool count) const
{
    // "where 1=1" lets each condition below be appended with a leading " and".
    QString sql = count ? QStringLiteral("select count(*) from tGoods where 1=1")
                        : QStringLiteral("select * from tGoods where 1=1");
    // searchColumnSql returns empty for any name that is not a tGoods column, so an unknown search
    // field drops the search rather than reaching the SQL text.
    const QString column = filter.searchField.isEmpty() ? QString() : searchColumnSql(filter.searchField);
    // An emptied search box shows every goods again, those with an empty column included.
    if (!column.isEmpty() && !filter.searchText.isEmpty()) {
        // A typed % or _ matches itself.
        sql += ::ListFilter::contains(
            m_db, m_db.isPostgres() ? m_db.asText(column) : column, filter.searchText, params);
    }
    if (filter.byCategory && !filter.typeCode.isEmpty()) {
        if (m_db.isPostgres()) {
            // On PostgreSQL the category is matched as a like prefix, with backslash as the escape
            // character for the pattern built by prefixPattern.
            sql += QStringLiteral(" and typecode like ? escape '\\'");
            params->append(::ListFilter::prefixPattern(filter.typeCode));
        } else {
            // SQLite's like ignores case and so cannot use the index on typecode; a range can.
            sql += QStringLiteral(" and typecode >= ? and typecode < ?");
            params->append(filter.typeCode);
            params->append(prefixUpperBound(filter.typeCode));
        }
    }
    // A count needs no order, so the count statement ends after its conditions.
    if (!count) {
        // The database sorts, so the grid can still read the rows a chunk at a time.
        QStringList order;
        for (const SortKey& k : filter.order) {
            // A sort key that names no column of tGoods gives empty and is passed over.
            const QString c = searchColumnSql(k.field);
            if (c.isEmpty())
                continue;
            // Texts sort with letter case ignored, as everywhere else in the grids.
            QString key = c;
            // m_textColumns is filled by goodsColumns, which searchColumnSql has just called on
            // the line above, so it is set before this test.
            if (m_textColumns.contains(k.field.toLower()))
                key = m_db.isPostgres() ? QStringLiteral("lower(%1)").arg(c) : c + QStringLiteral(" collate nocase");
            order << key + (k.descending ? QStringLiteral(" desc") : QString());
        }
        // id is always the last key, so rows that are equal on every chosen key still keep a fixed
        // order, and reading the grid a chunk at a time neither repeats nor skips rows.
        order << QStringLiteral("id");
        sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    }
    return sql;
}

QSqlQuery TdmGoods::openList(const ListFilter& filter) const
{
    QVariantList params;
    const QString sql = listSql(filter, &params);
    QSqlQuery q = OpenSql(m_db, sql, params);
    return q;
}

int TdmGoods::countList(const ListFilter& filter) const
{
    QVariantList params;
    const QString sql = listSql(filter, &params, true);
    // ScalarSql's default 0 covers a statement that returns no row.
    return ScalarSql(m_db, sql, params, 0).toInt();
}

QStringList TdmGoods::searchCaptions() const
{
    QStringList out;
    QSqlQuery q = OpenSql(
        m_db, QStringLiteral("select \"name\" from tFieldShow where tablename = ? order by showid"), { kSearchLayout });
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

QString TdmGoods::searchField(const QString& caption) const
{
    const QString field = ScalarSql(m_db,
        QStringLiteral("select field from tFieldShow where tablename = ? and \"name\" = ?"), { kSearchLayout, caption })
                              .toString()
                              .trimmed();
    // The field is lowercased both for the test and for the result. Example: a layout row whose
    // field is "GoodsName" gives "goodsname"; a field tGoods lacks gives empty.
    return goodsColumns().contains(field.toLower()) ? field.toLower() : QString();
}

QString TdmGoods::searchColumnSql(const QString& field) const
{
    // Only a column of tGoods reaches the SQL text: layouts are data anyone may have edited.
    return goodsColumns().contains(field.toLower()) ? ColumnSql(field) : QString();
}

QStringList TdmGoods::goodsColumns() const
{
    // The lists are read once per object from an empty result whose record still carries the
    // column names and types; they are mutable so that const methods can fill them.
    if (m_columns.isEmpty()) {
        const QSqlRecord rec = OpenSql(m_db, QStringLiteral("select * from tGoods where 1=0")).record();
        for (int i = 0; i < rec.count(); ++i) {
            m_columns << rec.fieldName(i).toLower();
            // A column counts as text when the driver reports it as QString; listSql sorts such
            // columns with letter case ignored.
            if (rec.field(i).metaType().id() == QMetaType::QString)
                m_textColumns << rec.fieldName(i).toLower();
        }
    }
    return m_columns;
}

GoodsInput TdmGoods::load(qint64 id) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tGoods where id = ?"), { id });
    if (!q.next())
        throw DbError(QStringLiteral("该货品已不存在，可能已被其他用户删除"));
    GoodsInput g;
    g.goodsCode = text(q, "goodscode");
    g.goodsName = text(q, "goodsname");
    g.goodsUnit = text(q, "goodsunit");
    g.barcode = text(q, "barcode");
    g.units = text(q, "units");
    g.bigUnits = text(q, "bigunits");
    // A NULL conversion stays an empty box, while other NULL numbers show "0" through numberText.
    // An empty conversion box makes save leave that column out.
    g.conversion = q.value(QStringLiteral("conversion")).isNull() ? QString()
                                                                  : numberText(q.value(QStringLiteral("conversion")));
    g.py = text(q, "py");
    g.goodsType = text(q, "goodstype");
    g.typeCode = text(q, "typecode");
    g.goodsCategory = text(q, "goodscategory");
    g.depotUp = numberText(q.value(QStringLiteral("depotup")));
    g.depotDown = numberText(q.value(QStringLiteral("depotdown")));
    g.inPrice = moneyText(q.value(QStringLiteral("inprice")));
    g.outPrice = moneyText(q.value(QStringLiteral("outprice")));
    g.inPriceLimit = moneyText(q.value(QStringLiteral("inpricelimit")));
    g.outPriceLimit = moneyText(q.value(QStringLiteral("outpricelimit")));
    g.price1 = moneyText(q.value(QStringLiteral("price1")));
    g.price2 = moneyText(q.value(QStringLiteral("price2")));
    g.memo = text(q, "memo");
    g.maker = text(q, "maker");
    g.editor = text(q, "editor");
    return g;
}

qint64 TdmGoods::idOfCode(const QString& code) const
{
    return ScalarSql(m_db, QStringLiteral("select id from tGoods where goodscode = ?"), { code }, 0).toLongLong();
}

TdmGoods::Check TdmGoods::check(const GoodsInput& input, const QString& loadedCode) const
{
    // The default Check has Field::None, so reaching the end without a failure returns a result
    // whose ok() is true; each failed check returns at once.
    Check c;
    const QString warning = QStringLiteral("警告");
    if (input.goodsCode.trimmed().isEmpty()) {
        c = { Check::Field::Code, warning, QStringLiteral("请输入货品编码！!"), false };
        return c;
    }
    if (input.goodsName.trimmed().isEmpty()) {
        c = { Check::Field::Name, warning, QStringLiteral("请输入货品名称！!"), false };
        return c;
    }
    // The limits are compared only when both boxes hold numbers. Example: upper 10 and lower 20
    // fails; upper 10 and lower 10 passes, since only down > up is refused.
    if (!input.depotUp.trimmed().isEmpty() && !input.depotDown.trimmed().isEmpty()) {
        // Texts that are not numbers are refused when the record is written.
        bool okUp = false, okDown = false;
        const double up = QLocale::c().toDouble(input.depotUp.trimmed(), &okUp);
        const double down = QLocale::c().toDouble(input.depotDown.trimmed(), &okDown);
        if (okUp && okDown && down > up) {
            c = { Check::Field::Limits, warning, QStringLiteral("库存上限不能小于或等于库存下限！!"), false };
            return c;
        }
    }
    // The code the record was loaded with is excluded, so saving an edited goods under its own
    // unchanged code does not count as a duplicate. clearField is set so the code box is emptied.
    if (GoodsCodeTaken(input.goodsCode.trimmed(), loadedCode.trimmed())) {
        c = { Check::Field::Code, QStringLiteral("提示"), QStringLiteral("编码重复，请重新输入！"), true };
        return c;
    }
    return c;
}

bool TdmGoods::GoodsCodeTaken(const QString& code, const QString& ownCode) const
{
    // Both values pass through clean: a NULL ownCode would make "goodscode <> NULL" never true, so
    // no code would ever count as taken. For a new record ownCode is '', and any row with the code
    // is a match.
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select goodscode from tGoods where goodscode = ? and goodscode <> ?"),
        { clean(code), clean(ownCode) });
    return q.next();
}

qint64 TdmGoods::save(const GoodsInput& input, qint64 id, const QString& userName) const
{
    // Every number is read before anything is written.
    const bool withConversion = !input.conversion.trimmed().isEmpty();
    // The conversion is parsed only when its box holds text. The stock limits have no such test:
    // numberOf throws on an empty box.
    const double conversion = withConversion ? numberOf(input.conversion, QStringLiteral("换算率")) : 0.0;
    const double depotUp = numberOf(input.depotUp, QStringLiteral("库存上限"));
    const double depotDown = numberOf(input.depotDown, QStringLiteral("库存下限"));
    const Money inPrice = moneyOf(input.inPrice, QStringLiteral("参考进价"));
    const Money outPrice = moneyOf(input.outPrice, QStringLiteral("参考售价"));
    const Money inPriceLimit = moneyOf(input.inPriceLimit, QStringLiteral("进价上限"));
    const Money outPriceLimit = moneyOf(input.outPriceLimit, QStringLiteral("销售下限"));
    const Money price1 = moneyOf(input.price1, QStringLiteral("参考价一"));
    const Money price2 = moneyOf(input.price2, QStringLiteral("参考价二"));
    const QString code = input.goodsCode.trimmed();
    // This test comes after the number parsing, so a bad number box is reported before an empty
    // code or name.
    if (code.isEmpty() || input.goodsName.trimmed().isEmpty())
        throw DbError(QStringLiteral("货品编码和货品名称不能为空"));

    // columns and values are kept as parallel lists: entry i of one belongs to entry i of the
    // other. Both the insert's marks and the update's "column = ?" pairs depend on this.
    QStringList columns = { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
        QStringLiteral("barcode"), QStringLiteral("units"), QStringLiteral("bigunits") };
    QVariantList values = { code, clean(input.goodsName), clean(input.goodsUnit), clean(input.barcode),
        clean(input.units), clean(input.bigUnits) };
    // Without a conversion the column is not written at all: an insert leaves it to the table, and
    // an update keeps the stored value.
    if (withConversion) {
        columns << QStringLiteral("conversion");
        values << conversion;
    }
    columns << QStringLiteral("py") << QStringLiteral("goodstype") << QStringLiteral("typecode")
            << QStringLiteral("goodscategory") << QStringLiteral("depotup") << QStringLiteral("depotdown")
            << QStringLiteral("inprice") << QStringLiteral("outprice") << QStringLiteral("inpricelimit")
            << QStringLiteral("outpricelimit") << QStringLiteral("price1") << QStringLiteral("price2")
            << QStringLiteral("\"memo\"") << QStringLiteral("maker") << QStringLiteral("editor");
    values << clean(input.py) << clean(input.goodsType) << clean(input.typeCode) << clean(input.goodsCategory)
           << depotUp << depotDown << inPrice.toVariant() << outPrice.toVariant() << inPriceLimit.toVariant()
           << outPriceLimit.toVariant() << price1.toVariant() << price2.toVariant() << clean(input.memo)
           << clean(input.maker) << clean(userName);

    // The row is checked before the transaction opens, so a refused value writes nothing.
    ValueChecks::CheckRow(QStringLiteral("tGoods"), columns, values);

    Transaction tr(m_db);
    qint64 savedId = id;
    if (id <= 0) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q = OpenSql(m_db,
            QStringLiteral("insert into tGoods (%1) values (%2)").arg(columns.join(u','), marks.join(u',')), values);
        // When the driver gives no last insert id, the id is found again by the code just written.
        savedId = q.lastInsertId().toLongLong();
        if (savedId <= 0)
            savedId = idOfCode(code);
    } else {
        QStringList sets;
        for (const QString& c : std::as_const(columns))
            sets << c + QStringLiteral(" = ?");
        // The id is appended last to match the final "where id = ?" after all the set values.
        values << id;
        // An update that changes no row means another user deleted the goods meanwhile.
        if (ExecSql(m_db, QStringLiteral("update tGoods set %1 where id = ?").arg(sets.join(u',')), values) != 1)
            throw DbError(QStringLiteral("该货品已不存在，可能已被其他用户删除"));
    }
    tr.commit();
    return savedId;
}

QString TdmGoods::nextGoodsCode(const QString& prefix) const
{
    try {
        // NewMasterCode throws DbError when no code is left under the prefix; the caller then gets
        // an empty text.
        return NewMasterCode(m_db, prefix, QStringLiteral("tGoods"), QStringLiteral("goodscode"));
    } catch (const DbError&) {
        // Every code under the prefix is taken: the operator types one.
        return QString();
    }
}

bool TdmGoods::hasBom(const QString& goodsCode) const
{
    // Only rows that name the goods as the product (productcode) count; its use as a material does
    // not.
    return ScalarSql(
               m_db, QStringLiteral("select count(1) as c from tBOMDetail where productcode = ?"), { goodsCode }, 0)
               .toInt()
        >= 1;
}

namespace {

// Where goods are named, in the order their refusals are given.
QList<UsePlace> goodsUses()
{
    // Each Exists fragment refers to g.goodscode, the alias of the outer select in inUseSql.
    const QString key = QStringLiteral("g.goodscode");
    auto on = [&](const char* table, const char* column) {
        return InUse::Exists(QLatin1String(table), QLatin1String(column), key);
    };
    // The list order decides which refusal is given when a goods is named in several places: a
    // bill of materials comes first, then bills, stock, cost adjustments and use as a material.
    return {
        { on("tBOMDetail", "productcode"), QStringLiteral("该商品有BOM清单，不能在此处删除!") },
        { on("tBillDetail", "goodscode") + QStringLiteral(" or ") + on("tProductDetail", "goodscode")
                + QStringLiteral(" or ") + on("tProductDetail", "productcode"),
            QStringLiteral("该货品已在单据中使用，不能删除！") },
        { on("tDepot", "goodscode") + QStringLiteral(" or ") + on("tInOut", "goodscode") + QStringLiteral(" or ")
                + on("tStart", "goodscode"),
            QStringLiteral("该货品已有库存记录，不能删除！") },
        { on("tPriceDetail", "goodscode"), QStringLiteral("该货品已在调整成本价单中使用，不能删除！") },
        { on("tBOMDetail", "goodscode") + QStringLiteral(" or ") + on("tBOM", "goodscode"),
            QStringLiteral("该货品已在BOM清单中使用，不能删除！") },
    };
}

// Ids a statement binds at most, well below what either database allows.
constexpr int kIdsPerStatement = 500;

// Example: marks(3) gives "?,?,?".
QString marks(qsizetype count)
{
    QStringList m;
    for (qsizetype i = 0; i < count; ++i)
        m << QStringLiteral("?");
    return m.join(u',');
}

} // namespace

QString TdmGoods::inUseSql(int count)
{
    // One row per goods id that still exists: its id, code and name, then one column per entry of
    // goodsUses from index 3 on.
    return QStringLiteral("select g.id, g.goodscode, g.goodsname, %1 from tGoods g where g.id in (%2)")
        .arg(InUse::Columns(goodsUses()), marks(count));
}

int TdmGoods::deleteGoods(const QList<qint64>& ids) const
{
    // Duplicates are dropped in first-seen order, so each id binds once. An empty input returns 0
    // without opening a transaction.
    QList<qint64> unique;
    QSet<qint64> seen;
    for (qint64 id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            unique << id;
        }
    if (unique.isEmpty())
        return 0;
    const QList<UsePlace> uses = goodsUses();

    Transaction tr(m_db);
    // Every goods is checked before the first is deleted, so a refusal leaves all of them.
    struct Use {
        QString code, name, refusal;
    };
    QHash<qint64, Use> found;
    // Ids are checked in chunks of kIdsPerStatement. Example: 1200 ids run three statements, of
    // 500, 500 and 200 ids.
    for (qsizetype at = 0; at < unique.size(); at += kIdsPerStatement) {
        const QList<qint64> part = unique.mid(at, kIdsPerStatement);
        QVariantList params;
        for (qint64 id : part)
            params << id;
        QSqlQuery q = OpenSql(m_db, inUseSql(int(part.size())), params);
        while (q.next())
            found.insert(q.value(0).toLongLong(),
                { q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), InUse::FirstUse(q, 3, uses) });
    }
    // The loop runs over the caller's order rather than over the hash, so the refusal given is
    // always the one for the first used goods in that order.
    for (qint64 id : std::as_const(unique)) {
        const auto it = found.constFind(id);
        // An id that is missing from found no longer exists; it is passed over, as is a goods with
        // no refusal.
        if (it == found.constEnd() || it->refusal.isEmpty())
            continue;
        // A single goods gets the bare refusal; with several goods the message names the goods and
        // says none were deleted.
        if (unique.size() == 1)
            throw RecordInUse(it->refusal);
        throw RecordInUse(
            QStringLiteral("货品“%1”（%2）：%3\n所选货品都没有删除。").arg(it->name, it->code, it->refusal));
    }
    int deleted = 0;
    // Deletion uses the same chunks; the sum counts only rows that still existed.
    for (qsizetype at = 0; at < unique.size(); at += kIdsPerStatement) {
        const QList<qint64> part = unique.mid(at, kIdsPerStatement);
        QVariantList params;
        for (qint64 id : part)
            params << id;
        deleted += ExecSql(m_db, QStringLiteral("delete from tGoods where id in (%1)").arg(marks(part.size())), params);
    }
    tr.commit();
    return deleted;
}

void TdmGoods::changeCategory(const QStringList& goodsCodes, const QString& typeCode, const QString& typeName) const
{
    // The name is required, while the code may be empty. This refusal comes before any write.
    if (typeName.trimmed().isEmpty())
        throw DbError(QStringLiteral("类别不能为空！"));
    ValueChecks::CheckRow(QStringLiteral("tGoods"), { QStringLiteral("typecode"), QStringLiteral("goodstype") },
        { clean(typeCode), clean(typeName) });
    Transaction tr(m_db);
    // A code that matches no goods changes nothing, and no count is returned.
    for (const QString& code : goodsCodes)
        ExecSql(m_db, QStringLiteral("update tGoods set typecode = ?, goodstype = ? where goodscode = ?"),
            { clean(typeCode), clean(typeName), code });
    tr.commit();
}

QString TdmGoods::numberText(const QVariant& value)
{
    // NULL is shown as "0".
    if (value.isNull())
        return QStringLiteral("0");
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Fifteen significant digits in 'g' form: 12.5 gives "12.5" and 3.0 gives "3". A value that is
    // no number comes back as its own trimmed text.
    return ok ? QLocale::c().toString(d, 'g', 15) : value.toString().trimmed();
}

QString TdmGoods::moneyText(const QVariant& value)
{
    QString s = Money(value).toString(Money::Places);
    // "12.5000" is shown as "12.5", "3.0000" as "3".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// ---- look-ups of the bills ----

std::optional<QSqlRecord> TdmGoods::OpenGoods(const QString& code) const
{
    // Only the first row with the code is returned.
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tGoods where goodscode = ?"), { code });
    if (!q.next())
        return std::nullopt;
    return q.record();
}

Money TdmGoods::StockPrice(const QString& code, const QString& depot) const
{
    return Money(ScalarSql(
        m_db, QStringLiteral("select price from tDepot where goodscode = ? and depotname = ?"), { code, depot }));
}

double TdmGoods::StockQty(const QString& code, const QString& depot) const
{
    // Without a tDepot row for the goods and depot, the default 0.0 is returned.
    return ScalarSql(
        m_db, QStringLiteral("select qty from tDepot where goodscode = ? and depotname = ?"), { code, depot }, 0.0)
        .toDouble();
}
