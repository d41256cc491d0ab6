/*
 * Handles the data side of bills of materials: it lists products and candidate materials from
 * tGoods and reads a product's rows from tBOMDetail joined to the goods. Every write passes
 * checkMaterial, then writeRow inside RetryTransaction, which rechecks that product and material
 * still exist and refuses duplicates. After a successful write or delete, ChangeNotifier::announce
 * names tBOMDetail and the product. The tGoods column names are read once into m_columns, and only
 * names found there reach SQL text.
 */
#include "bills/TdmBom.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/ListRoutines.h"
#include "app/ValueChecks.h"
#include "masterdata/TdmGoods.h"

#include <QLocale>
#include <QSet>
#include <QSqlRecord>
#include <cmath>

namespace {

const QString kTable = QStringLiteral("tBOMDetail");

// An empty text, never NULL: a null QString would be bound as NULL.
QString clean(const QString& s)
{
    // Trimmed first; a null result becomes an empty non-null string, so the bound value is '' and
    // not NULL.
    const QString t = s.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

QString text(const QSqlQuery& q, const char* field)
{
    return q.value(QLatin1String(field)).toString().trimmed();
}

BomMaterial materialOf(const QSqlQuery& q)
{
    BomMaterial m;
    m.id = q.value(QStringLiteral("id")).toLongLong();
    m.productcode = text(q, "productcode");
    m.goodscode = text(q, "goodscode");
    m.goodsname = text(q, "goodsname");
    m.goodsunit = text(q, "goodsunit");
    m.units = text(q, "units");
    m.number = q.value(QStringLiteral("number")).toDouble();
    m.depotname = text(q, "depotname");
    return m;
}

// The first text that sorts after every text that starts with `prefix` (prefix not empty).
QString prefixUpperBound(const QString& prefix)
{
    // Example: "AB" becomes "AC"; every text starting with "AB" sorts at or after "AB" and before
    // "AC", so the two form a half-open range.
    QString upper = prefix;
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return upper;
}

QString typeCodeCondition(const Database& db, const QString& typeCode, QVariantList* params)
{
    if (typeCode.isEmpty())
        return QString();
    // PostgreSQL gets a like on the escaped prefix pattern (two values follow it for SQLite: the
    // prefix and its upper bound).
    if (db.isPostgres()) {
        params->append(ListFilter::prefixPattern(typeCode));
        return QStringLiteral(" and typecode like ? escape '\\'");
    }
    // SQLite's like ignores case and so cannot use the index on typecode; a range can.
    params->append(typeCode);
    params->append(prefixUpperBound(typeCode));
    return QStringLiteral(" and typecode >= ? and typecode < ?");
}

// The left join keeps material rows whose goods were deleted; their goods columns come back empty.
const QString kMaterialSelect = QStringLiteral(
    "select d.id, d.productcode, d.goodscode, g.goodsname, g.goodsunit, g.units, d.\"number\", d.depotname "
    "from tBOMDetail d left join tGoods g on g.goodscode = d.goodscode where d.productcode = ? order by d.id");

} // namespace

// ---- product list ----

QStringList TdmBom::searchCaptions() const
{
    QStringList out;
    // The search box captions are the names in the ProductLayout layout of tFieldShow, in showid
    // order; searchField maps a caption back to its field.
    QSqlQuery q = OpenSql(
        m_db, QStringLiteral("select \"name\" from tFieldShow where tablename = ? order by showid"), { ProductLayout });
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

QString TdmBom::searchField(const QString& caption) const
{
    const QString field = ScalarSql(m_db,
        QStringLiteral("select field from tFieldShow where tablename = ? and \"name\" = ?"), { ProductLayout, caption })
                              .toString()
                              .trimmed()
                              .toLower();
    // A field that is not a tGoods column gives an empty text, so nothing unknown can be searched
    // on.
    return goodsColumns().contains(field) ? field : QString();
}

QStringList TdmBom::goodsColumns() const
{
    // Filled on the first call only; where 1=0 returns no rows, but its record still carries every
    // column name, stored lower-cased.
    if (m_columns.isEmpty()) {
        const QSqlRecord rec = OpenSql(m_db, QStringLiteral("select * from tGoods where 1=0")).record();
        for (int i = 0; i < rec.count(); ++i)
            m_columns << rec.fieldName(i).toLower();
    }
    return m_columns;
}

QString TdmBom::productSql(const ProductFilter& filter, QVariantList* params) const
{
    QString sql = QStringLiteral("select * from tGoods where 1=1");
    const QString field = filter.searchField.toLower();
    // Only a column of tGoods reaches the SQL text: layouts are data anyone may have edited.
    if (!field.isEmpty() && goodsColumns().contains(field)) {
        const QString column = ColumnSql(field);
        // On PostgreSQL the column is cast to text by asText, so non-text columns can still be
        // searched with contains.
        sql += ListFilter::contains(m_db, m_db.isPostgres() ? m_db.asText(column) : column, filter.searchText, params);
    }
    switch (filter.kind) {
    // Kind::All leaves out only raw materials, so semi-finished and finished goods both appear.
    case Kind::All:
        sql += QStringLiteral(" and goodscategory <> ?");
        params->append(RawMaterial);
        break;
    case Kind::Finished:
        sql += QStringLiteral(" and goodscategory = ?");
        params->append(Finished);
        break;
    case Kind::SemiFinished:
        sql += QStringLiteral(" and goodscategory = ?");
        params->append(SemiFinished);
        break;
    }
    return sql + QStringLiteral(" order by id");
}

QSqlQuery TdmBom::openProducts(const ProductFilter& filter) const
{
    QVariantList params;
    const QString sql = productSql(filter, &params);
    return OpenSql(m_db, sql, params);
}

std::optional<BomGoods> TdmBom::goods(const QString& goodscode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral(
            "select id, goodscode, goodsname, goodsunit, units, goodscategory from tGoods where goodscode = ?"),
        { goodscode.trimmed() });
    if (!q.next())
        return std::nullopt;
    return BomGoods { q.value(0).toLongLong(), text(q, "goodscode"), text(q, "goodsname"), text(q, "goodsunit"),
        text(q, "units"), text(q, "goodscategory") };
}

// ---- materials ----

QSqlQuery TdmBom::openMaterials(const QString& productcode) const
{
    return OpenSql(m_db, kMaterialSelect, { productcode.trimmed() });
}

QList<BomMaterial> TdmBom::materials(const QString& productcode) const
{
    QList<BomMaterial> out;
    QSqlQuery q = openMaterials(productcode);
    while (q.next())
        out << materialOf(q);
    return out;
}

QString TdmBom::candidateSql(const CandidateFilter& filter, QVariantList* params) const
{
    // Only raw materials and semi-finished goods can be materials.
    QString sql = QStringLiteral("select * from tGoods where (goodscategory = ? or goodscategory = ?)");
    *params << RawMaterial << SemiFinished;
    sql += typeCodeCondition(m_db, filter.typeCode, params);
    if (!filter.text.isEmpty()) {
        const QString pattern = ListFilter::containsPattern(filter.text);
        // The same contains pattern is matched against code, name and py, using the database's
        // like operator, so a hit in any one of them lists the goods.
        sql += QStringLiteral(" and (goodscode %1 ? escape '\\' or goodsname %1 ? escape '\\' or py %1 ? escape '\\')")
                   .arg(m_db.likeOp());
        *params << pattern << pattern << pattern;
    }
    return sql + QStringLiteral(" order by id");
}

QSqlQuery TdmBom::openCandidates(const CandidateFilter& filter) const
{
    QVariantList params;
    const QString sql = candidateSql(filter, &params);
    return OpenSql(m_db, sql, params);
}

std::optional<BomMaterial> TdmBom::newMaterial(const QString& productcode, const QString& goodscode) const
{
    const std::optional<BomGoods> g = goods(goodscode);
    if (!g)
        return std::nullopt;
    BomMaterial m;
    m.productcode = productcode.trimmed();
    m.goodscode = g->goodscode;
    m.goodsname = g->goodsname;
    m.goodsunit = g->goodsunit;
    m.units = g->units;
    // A new row starts with quantity 1 and no depot, so checkMaterial refuses it until a depot is
    // chosen.
    m.number = 1;
    return m;
}

int TdmBom::indexOf(const QList<BomMaterial>& rows, const QString& goodscode)
{
    // The trimmed code is compared with the stored code as it is; -1 when no row has it.
    const QString code = goodscode.trimmed();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].goodscode == code)
            return i;
    return -1;
}

// ---- checks ----

double TdmBom::numberOf(const QString& text)
{
    // Plain numbers only: "1,000.5" is no number here.
    QLocale plain = QLocale::c();
    // With group separators rejected, "1,000.5" fails to parse. A text that parses to infinity or
    // NaN is refused as well.
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = plain.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        throw DbRefusal(QStringLiteral("请输入有效的数量！"));
    return v;
}

void TdmBom::checkMaterial(const BomMaterial& row)
{
    // The checks run in this order, so a row missing both depot and material reports the depot
    // first.
    if (row.depotname.trimmed().isEmpty())
        throw DbRefusal(QStringLiteral("请选择仓库！"));
    if (row.goodscode.trimmed().isEmpty())
        throw DbRefusal(QStringLiteral("请选择原材料！"));
    // A product made of itself would take itself out of stock while it is being made.
    if (row.goodscode.trimmed() == row.productcode.trimmed())
        throw DbRefusal(QStringLiteral("产品不能作为自己的原材料！"));
    // isfinite catches NaN, which compares false with <= 0 and would otherwise pass.
    if (!std::isfinite(row.number) || row.number <= 0)
        throw DbRefusal(QStringLiteral("数量必须大于0！"));
    // Last, the cleaned values are checked against the tBOMDetail columns, and any problem text is
    // thrown as a refusal.
    const QString problem = ValueChecks::RowProblem(kTable,
        { QStringLiteral("productcode"), QStringLiteral("goodscode"), QStringLiteral("number"),
            QStringLiteral("depotname") },
        { clean(row.productcode), clean(row.goodscode), row.number, clean(row.depotname) });
    if (!problem.isEmpty())
        throw DbRefusal(problem);
}

// ---- writes ----

void TdmBom::writeRow(const BomMaterial& row, QList<qint64>* ids) const
{
    checkMaterial(row);
    const QString product = clean(row.productcode);
    const QString material = clean(row.goodscode);
    // Checked again inside the write, since the material may have been deleted after the row was
    // picked.
    if (!goods(material))
        throw DbRefusal(QStringLiteral("原材料“%1”已不存在，可能已被其他用户删除！").arg(material));
    // One row a material: a second row is refused here and, for two workstations at once, by the
    // unique index.
    const qint64 other = ScalarSql(m_db,
        QStringLiteral("select id from tBOMDetail where productcode = ? and goodscode = ? and id <> ?"),
        { product, material, row.id }, 0)
                             .toLongLong();
    if (other > 0)
        throw DbRefusal(QStringLiteral("已经有此原材料“%1”，不能重复添加！").arg(material));
    const QVariantList values { product, material, row.number, clean(row.depotname) };
    // An existing row is updated by id; an update that hits no row means the row was deleted
    // meanwhile, and is refused.
    if (row.id > 0) {
        if (ExecSql(m_db,
                QStringLiteral("update tBOMDetail set productcode = ?, goodscode = ?, \"number\" = ?, depotname = ? "
                               "where id = ?"),
                values + QVariantList { row.id })
            != 1)
            throw DbRefusal(QStringLiteral("原材料“%1”已被其他用户删除！").arg(material));
        if (ids)
            ids->append(row.id);
        return;
    }
    // The insert returns the new id column; it is added to ids only when the caller passed a list.
    const QList<QVariantList> added = InsertRows(m_db, kTable,
        { QStringLiteral("productcode"), QStringLiteral("goodscode"), QStringLiteral("\"number\""),
            QStringLiteral("depotname") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("text") },
        { values }, QString(), { QStringLiteral("id") });
    if (ids)
        ids->append(added.value(0).value(0).toLongLong());
}

qint64 TdmBom::saveMaterial(const BomMaterial& row) const
{
    checkMaterial(row);
    const QString product = clean(row.productcode);
    // The product's existence check and the row write both sit inside the transaction body; the
    // change is announced only after it returns.
    const qint64 id = RetryTransaction(m_db, [&](Transaction& tr) {
        if (!goods(product))
            throw DbRefusal(QStringLiteral("产品“%1”已不存在，可能已被其他用户删除！").arg(product));
        QList<qint64> ids;
        writeRow(row, &ids);
        tr.commit();
        return ids.value(0);
    });
    ChangeNotifier::announce(kTable, product);
    return id;
}

void TdmBom::saveMaterials(const QString& productcode, const QList<BomMaterial>& rows) const
{
    const QString product = clean(productcode);
    QSet<QString> seen;
    // Every row is validated before any transaction opens: each must belong to the product, pass
    // checkMaterial and have a distinct material, so two rows of one goods are refused before
    // anything is written.
    for (const BomMaterial& r : rows) {
        if (clean(r.productcode) != product)
            throw DbRefusal(QStringLiteral("原材料“%1”不属于产品“%2”！").arg(r.goodscode.trimmed(), product));
        checkMaterial(r);
        const QString code = clean(r.goodscode);
        if (seen.contains(code))
            throw DbRefusal(QStringLiteral("已经有此原材料“%1”，不能重复添加！").arg(code));
        seen.insert(code);
    }
    // An empty list writes nothing and announces nothing.
    if (rows.isEmpty())
        return;
    RetryTransaction(m_db, [&](Transaction& tr) {
        if (!goods(product))
            throw DbRefusal(QStringLiteral("产品“%1”已不存在，可能已被其他用户删除！").arg(product));
        for (const BomMaterial& r : rows)
            writeRow(r, nullptr);
        tr.commit();
    });
    ChangeNotifier::announce(kTable, product);
}

void TdmBom::deleteMaterial(qint64 id) const
{
    // The product code is read before the delete so the announcement can name it; the delete runs
    // outside a transaction.
    const QString product = ScalarSql(m_db, QStringLiteral("select productcode from tBOMDetail where id = ?"), { id })
                                .toString()
                                .trimmed();
    ExecSql(m_db, QStringLiteral("delete from tBOMDetail where id = ?"), { id });
    ChangeNotifier::announce(kTable, product);
}

void TdmBom::deleteProduct(const QString& productcode) const
{
    const QString product = clean(productcode);
    RetryTransaction(m_db, [&](Transaction& tr) {
        // Detail rows first, then the tBOM row, then the goods itself when it exists, all in one
        // transaction; both tables are announced afterwards.
        ExecSql(m_db, QStringLiteral("delete from tBOMDetail where productcode = ?"), { product });
        ExecSql(m_db, QStringLiteral("delete from tBOM where goodscode = ?"), { product });
        TdmGoods goodsDm(m_db);
        if (const qint64 id = goodsDm.idOfCode(product); id > 0)
            goodsDm.deleteGoods({ id });
        tr.commit();
    });
    ChangeNotifier::announce(kTable, product);
    ChangeNotifier::announce(QStringLiteral("tGoods"), product);
}
