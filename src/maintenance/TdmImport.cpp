/*
 * Turns worksheet rows into goods records, partner records or opening stock rows, using the
 * per-kind column mapping stored in tImport. import() first resolves the mapping into pairs of
 * sheet column index and target field. For each row it then builds a hash from field name to cell
 * text and hands it to importGoods, importCustom or importStart. Those validate the row and write
 * it through the goods and partner data modules, or insert it directly into tStart. A DbError from
 * a row is caught and the row is recorded as a failure, which writeFailures can later save as a
 * comma separated file; category() settles a category's name and code against tTree for both the
 * goods and partner imports.
 */
#include "maintenance/TdmImport.h"

#include "app/DbError.h"
#include "app/Money.h"
#include "app/TextRoutines.h"
#include "masterdata/GoodsInput.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"

#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <cmath>

namespace {

// These are the only values a goods category may take; when the cell is empty, importGoods uses
// the last one, 成品.
const QStringList kGoodsCategories { QStringLiteral("原材料"), QStringLiteral("半成品"), QStringLiteral("成品") };

// Quotes a field only when it holds a comma, quote or line break, and doubles each inner quote:
// a"b becomes "a""b". Plain text stays bare, so most cells read exactly as in the sheet.
QString csvField(const QString& v)
{
    if (v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r'))
        return u'"' + QString(v).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return v;
}

} // namespace

QString ImportResult::message() const
{
    return QStringLiteral("成功导入%1条，失败%2条").arg(imported).arg(failed);
}

QString TdmImport::tableName(Kind kind)
{
    // The switch has no default, so the compiler can warn when a Kind is not handled; Start leaves
    // the switch and reaches the final return.
    switch (kind) {
    case Kind::Goods:
        return QStringLiteral("TGoods");
    case Kind::Custom:
        return QStringLiteral("TCustom");
    case Kind::Start:
        break;
    }
    return QStringLiteral("TStart");
}

QString TdmImport::caption(Kind kind)
{
    switch (kind) {
    case Kind::Goods:
        return QStringLiteral("从Excel导入货品资料");
    case Kind::Custom:
        return QStringLiteral("从Excel导入往来单位资料");
    case Kind::Start:
        break;
    }
    return QStringLiteral("从Excel导入期初货品资料");
}

QList<ImportMapping> TdmImport::mapping(Kind kind) const
{
    // Because tablename is matched without regard to case, mapping rows stored as TGoods or tgoods
    // both belong to the Goods kind; ordering by id keeps the stored row order.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select id, fieldname, s_field, f_field, need from tImport where lower(tablename) = lower(?) "
                       "order by id"),
        { tableName(kind) });
    QList<ImportMapping> rows;
    while (q.next()) {
        ImportMapping m;
        m.id = q.value(0).toLongLong();
        m.fieldName = q.value(1).toString();
        m.sField = q.value(2).toString();
        m.fField = q.value(3).toString();
        m.need = q.value(4).toBool();
        rows << m;
    }
    return rows;
}

void TdmImport::saveMapping(Kind kind, const QList<ImportMapping>& rows) const
{
    // All rows are written in one transaction. A name that is too long throws before commit, so
    // the updates already made for earlier rows are not committed either.
    Transaction tr(m_db);
    for (const ImportMapping& m : rows) {
        // The limit of 100 is checked before trimming, so surrounding spaces count toward it. The
        // message shows only the first 20 characters of the name.
        if (m.fField.size() > 100)
            throw DbError(QStringLiteral("Excel列名“%1”太长").arg(m.fField.left(20)));
        // The update matches both id and tablename, so a mapping row of another kind is never
        // changed even if its id appears in the list.
        ExecSql(m_db, QStringLiteral("update tImport set f_field = ? where id = ? and lower(tablename) = lower(?)"),
            { m.fField.trimmed(), m.id, tableName(kind) });
    }
    tr.commit();
}

void TdmImport::autoMatch(QList<ImportMapping>& rows, const QStringList& columns)
{
    for (ImportMapping& m : rows) {
        // The old choice is cleared first, so a title with no matching column ends up unmapped.
        // When the sheet repeats a title, the first matching column wins.
        m.fField.clear();
        for (const QString& c : columns)
            if (c.trimmed().compare(m.fieldName.trimmed(), Qt::CaseInsensitive) == 0) {
                m.fField = c;
                break;
            }
    }
}

bool TdmImport::hasBills() const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) as T_Num from tbill "), {}, 0).toLongLong() > 0;
}

QString TdmImport::hasBillsMessage()
{
    return QStringLiteral("软件已经录入了单据信息,请确保是在软件开始使用时进行期初导入！");
}

ImportResult TdmImport::import(Kind kind, const QList<ImportMapping>& mapping, const QStringList& columns,
    const QList<QStringList>& rows, const QString& userName, const Progress& progress) const
{
    // Pairs of (spreadsheet column index, target column), checked before anything is written.
    QList<QPair<int, QString>> pairs;
    // Every mapping row is resolved before the transaction opens, so a bad mapping fails with
    // nothing written.
    for (const ImportMapping& m : mapping) {
        const QString f = m.fField.trimmed();
        if (m.need && f.isEmpty())
            throw DbError(QStringLiteral("必选项不能为空！"));
        if (f.isEmpty())
            continue;
        int index = -1;
        // The first sheet column whose trimmed title matches wins; the loop stops as soon as index
        // is set.
        for (qsizetype i = 0; i < columns.size() && index < 0; ++i)
            if (columns.at(i).trimmed().compare(f, Qt::CaseInsensitive) == 0)
                index = static_cast<int>(i);
        if (index < 0)
            throw DbError(QStringLiteral("Excel数据中没有“%1”列，请重新设置“%2”的对应关系").arg(f, m.fieldName));
        // The target field is lower-cased so the import functions can look cells up by fixed
        // lowercase keys such as goodscode.
        pairs << qMakePair(index, m.sField.trimmed().toLower());
    }
    // The count is taken after unmapped rows are skipped, so only columns that are actually fed
    // count toward the limit.
    if (pairs.size() > kMaxMappedColumns)
        throw DbError(QStringLiteral("对应的数据项不能超过%1个").arg(kMaxMappedColumns));

    ImportResult result;
    const int total = static_cast<int>(rows.size());
    Transaction tr(m_db);
    for (int r = 0; r < total; ++r) {
        const QStringList& row = rows.at(r);
        QHash<QString, QString> values;
        // A row shorter than the header gives empty text for the missing cells instead of failing.
        // For example, with the pair (5, goodsname) and a row of 3 cells, goodsname gets an empty
        // string.
        for (const auto& [index, field] : pairs)
            values.insert(field, index < row.size() ? row.at(index) : QString());
        try {
            // Only a DbError is caught below; any other exception leaves the loop and abandons the
            // whole import uncommitted.
            Transaction savepoint(m_db);
            switch (kind) {
            case Kind::Goods:
                importGoods(values, userName);
                break;
            case Kind::Custom:
                importCustom(values, userName);
                break;
            case Kind::Start:
                importStart(values);
                break;
            }
            savepoint.commit();
            ++result.imported;
        } catch (const DbError& e) {
            ++result.failed;
            // r + 1 is the position among the rows passed in, counting from 1. The raw cells are
            // kept so writeFailures can print them beside the reason.
            result.failures << ImportFailure { r + 1, row, e.message() };
        }
        // Progress is asked after the row's outcome has been counted. A false answer throws before
        // the outer commit, so rows that were already imported are dropped too.
        if (progress && !progress(r + 1, total))
            throw DbError(QStringLiteral("导入已取消，没有导入任何数据"));
    }
    tr.commit();
    return result;
}

void TdmImport::category(const QString& treeKind, QString& name, QString& code) const
{
    // The code takes precedence. When both name and code are given, the name must equal the stored
    // one. When only a name is given, the lowest code carrying it is taken. When both are empty,
    // the record gets no category.
    name = name.trimmed();
    code = code.trimmed();
    if (name.isEmpty() && code.isEmpty())
        return;
    if (!code.isEmpty()) {
        QSqlQuery q = OpenSql(
            m_db, QStringLiteral("select \"name\" from tTree where \"type\" = ? and code = ?"), { treeKind, code });
        if (!q.next())
            throw DbError(QStringLiteral("类别编码“%1”不存在").arg(code));
        const QString stored = q.value(0).toString().trimmed();
        if (!name.isEmpty() && name != stored)
            throw DbError(QStringLiteral("类别编码“%1”的名称是“%2”，不是“%3”").arg(code, stored, name));
        name = stored;
        return;
    }
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select code from tTree where \"type\" = ? and \"name\" = ? order by code"), { treeKind, name });
    if (!q.next())
        throw DbError(QStringLiteral("类别“%1”不存在").arg(name));
    // Ordering by code makes the choice deterministic when several categories share a name: codes
    // 02 and 01 with the same name give 01.
    code = q.value(0).toString().trimmed();
}

void TdmImport::importGoods(const QHash<QString, QString>& v, const QString& userName) const
{
    GoodsInput in;
    in.goodsCode = v.value(QStringLiteral("goodscode")).trimmed();
    in.goodsName = v.value(QStringLiteral("goodsname")).trimmed();
    in.goodsUnit = v.value(QStringLiteral("goodsunit"));
    in.barcode = v.value(QStringLiteral("barcode"));
    in.units = v.value(QStringLiteral("units"));
    in.bigUnits = v.value(QStringLiteral("bigunits"));
    in.conversion = v.value(QStringLiteral("conversion"));
    in.py = v.value(QStringLiteral("py")).trimmed();
    // When the pinyin cell is empty, the code is derived from the initials of the goods name.
    if (in.py.isEmpty())
        in.py = PinyinInitials(in.goodsName);
    in.goodsType = v.value(QStringLiteral("goodstype"));
    in.typeCode = v.value(QStringLiteral("typecode"));
    // category may rewrite both fields in place. Its DbError fails only this row.
    category(QStringLiteral("goods"), in.goodsType, in.typeCode);
    in.goodsCategory = v.value(QStringLiteral("goodscategory")).trimmed();
    if (in.goodsCategory.isEmpty())
        in.goodsCategory = QStringLiteral("成品");
    else if (!kGoodsCategories.contains(in.goodsCategory))
        throw DbError(QStringLiteral("货品类型“%1”无效，应为原材料、半成品或成品").arg(in.goodsCategory));
    // An empty numeric cell becomes the text 0. Any other text is left for TdmGoods::check to
    // judge.
    auto number = [&](const char* field) {
        const QString t = v.value(QString::fromLatin1(field)).trimmed();
        return t.isEmpty() ? QStringLiteral("0") : t;
    };
    in.depotUp = number("depotup");
    in.depotDown = number("depotdown");
    in.inPrice = number("inprice");
    in.outPrice = number("outprice");
    in.inPriceLimit = number("inpricelimit");
    in.outPriceLimit = number("outpricelimit");
    in.price1 = number("price1");
    in.price2 = number("price2");
    in.memo = v.value(QStringLiteral("memo"));
    in.maker = userName;
    TdmGoods goods(m_db);
    const TdmGoods::Check c = goods.check(in, QString());
    if (!c.ok())
        throw DbError(QString(c.message).remove(QStringLiteral("!")));
    goods.save(in, 0, userName);
}

void TdmImport::importCustom(const QHash<QString, QString>& v, const QString& userName) const
{
    CustomRecord r;
    auto text = [&](const char* field) { return v.value(QString::fromLatin1(field)); };
    r.custcode = text("custcode").trimmed();
    r.custname = text("custname").trimmed();
    r.zone = text("zone");
    r.py = text("py").trimmed();
    if (r.py.isEmpty())
        r.py = PinyinInitials(r.custname);
    r.custtype = text("custtype");
    r.typecode = text("typecode");
    category(QStringLiteral("cust"), r.custtype, r.typecode);
    r.zip = text("zip");
    r.fr = text("fr");
    r.tel = text("tel");
    r.mobile = text("mobile");
    r.fax = text("fax");
    r.contact = text("contact");
    r.website = text("website");
    r.email = text("email");
    r.address = text("address");
    r.carriageaddress = text("carriageaddress");
    r.accountname = text("accountname");
    r.companycode = text("companycode");
    r.bankname = text("bankname");
    r.account = text("account");
    r.taxcode = text("taxcode");
    r.memo = text("memo");
    auto amount = [&](const char* field, const QString& label) {
        const QString t = text(field).trimmed();
        // The label is passed so an error names which opening balance was bad; an empty cell
        // counts as zero.
        return TdmCustom::amountFromText(t.isEmpty() ? QStringLiteral("0") : t, label);
    };
    r.startmoneys = amount("startmoneys", QStringLiteral("期初应收款"));
    r.startmoneyf = amount("startmoneyf", QStringLiteral("期初应付款"));
    r.maker = userName;
    r.editor = userName;
    TdmCustom(m_db).save(r);
}

void TdmImport::importStart(const QHash<QString, QString>& v) const
{
    const QString code = v.value(QStringLiteral("goodscode")).trimmed();
    const QString depot = v.value(QStringLiteral("depotname")).trimmed();
    if (code.isEmpty())
        throw DbError(QStringLiteral("货品编码不能为空"));
    if (depot.isEmpty())
        throw DbError(QStringLiteral("仓库不能为空"));
    // The goods must already exist in the goods table, so goods have to be imported before their
    // opening stock.
    if (TdmGoods(m_db).idOfCode(code) <= 0)
        throw DbError(QStringLiteral("货品编码“%1”不存在，请先导入货品资料").arg(code));
    if (!OpenSql(m_db, QStringLiteral("select id from tType where \"type\" = 'depot' and \"name\" = ?"), { depot })
             .next())
        throw DbError(QStringLiteral("仓库“%1”不存在").arg(depot));
    bool ok = false;
    const QString qtyText = v.value(QStringLiteral("qty")).trimmed();
    // The C locale reads a dot as the decimal point, whatever the system locale is.
    const double qty = QLocale::c().toDouble(qtyText, &ok);
    // Infinite values, NaN and magnitudes of 1e15 or more are refused: 999999999999999 passes and
    // 1e15 fails. Negative quantities are accepted.
    if (!ok || !std::isfinite(qty) || std::fabs(qty) >= 1e15)
        throw DbError(QStringLiteral("数量“%1”不是有效的数字").arg(qtyText));
    QVariantList values { code, depot, qty };
    QString columns = QStringLiteral("goodscode, depotname, qty");
    // Price is written only when the mapping feeds a price column. Otherwise it is left out of the
    // insert.
    if (v.contains(QStringLiteral("price"))) {
        const QString priceText = v.value(QStringLiteral("price")).trimmed();
        const Money price = Money::parse(priceText.isEmpty() ? QStringLiteral("0") : priceText, &ok);
        // An empty price counts as zero. Zero is accepted and negative prices are refused.
        if (!ok || price < Money())
            throw DbError(QStringLiteral("单价“%1”不是有效的金额").arg(priceText));
        columns += QStringLiteral(", price");
        values << price.toVariant();
    }
    // Only one opening row is allowed per goods and depot, so a second row for the same pair fails
    // instead of adding to the first.
    if (OpenSql(m_db, QStringLiteral("select id from tStart where goodscode = ? and depotname = ?"), { code, depot })
            .next())
        throw DbError(QStringLiteral("货品“%1”在仓库“%2”已有期初数量").arg(code, depot));
    // A fourth placeholder is added only when price was appended, giving columns goodscode,
    // depotname, qty, price with values (?, ?, ?, ?).
    ExecSql(m_db,
        QStringLiteral("insert into tStart (%1) values (?, ?, ?%2)")
            .arg(columns, values.size() > 3 ? QStringLiteral(", ?") : QString()),
        values);
}

void TdmImport::writeFailures(const QString& path, const QStringList& columns, const ImportResult& result)
{
    QString text;
    // The header is the row number, every sheet column and then the reason. Each failure line
    // lists its raw cells in the same order, so the cells sit under their titles.
    QStringList header { QStringLiteral("行号") };
    for (const QString& c : columns)
        header << csvField(c);
    header << QStringLiteral("失败原因");
    // Lines end with CR LF.
    text += header.join(u',') + QStringLiteral("\r\n");
    for (const ImportFailure& f : result.failures) {
        QStringList line { QString::number(f.row) };
        for (const QString& v : f.values)
            line << csvField(v);
        line << csvField(f.reason);
        text += line.join(u',') + QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file at path intact.
    QSaveFile file(path);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DbError(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
}
