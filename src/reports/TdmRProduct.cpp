/*
 * Builds the production report pages: goods made by production bills and materials consumed by
 * them, each as a detail list of lines or a per-goods summary. productSql and materialSql write
 * one statement and fill the parameter list in the order its placeholders stand. openProducts and
 * openMaterials add the sort order and run that statement. productTotals and materialTotals wrap
 * the same unsorted statement in a count and two sums. The View must be the same for the statement
 * and for totals, because it picks the column names that are summed.
 */
#include "reports/TdmRProduct.h"

#include "app/ListFilter.h"

#include <QSqlQuery>

namespace {
// The bill kind that both product views select on, bound first so that it lines up with the
// leading billtype placeholder.
const QString kProductKind = QStringLiteral("生产加工");

// The date range and a whole-code condition, shared by both pages.
QString rangeWhere(const QString& column, const QDate& from, const QDate& to, QVariantList* params)
{
    *params << ListFilter::dateParam(from) << ListFilter::dateParam(to);
    return QStringLiteral("%1 >= ? and %1 <= ?").arg(column);
}

// An empty or blank code adds neither text nor a parameter, which keeps the list in step with the
// placeholders; a given code must match the whole column, e.g. " A1 " matches only A1.
QString codeIs(const QString& column, const QString& code, QVariantList* params)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QString();
    *params << c;
    return QStringLiteral(" and %1 = ?").arg(column);
}
} // namespace

// The detail layout for View::Detail, the summary layout for any other view; materialLayout picks
// the same way.
QString TdmRProduct::productLayout(View view)
{
    return view == View::Detail ? QStringLiteral("产品明细") : QStringLiteral("产品汇总");
}

QString TdmRProduct::materialLayout(View view)
{
    return view == View::Detail ? QStringLiteral("材料明细") : QStringLiteral("材料汇总");
}

// Parameters are appended in the order their placeholders stand in the text: kind, from, to, code,
// then name. Moving a condition means moving its parameter with it.
QString TdmRProduct::productSql(const ProductFilter& f, View view, QVariantList* params) const
{
    if (view == View::Detail) {
        *params << kProductKind;
        QString where
            = QStringLiteral("billtype = ? and ") + rangeWhere(QStringLiteral("adddate"), f.from, f.to, params);
        where += codeIs(QStringLiteral("goodscode"), f.goodsCode, params);
        where += ListFilter::contains(m_db, QStringLiteral("goodsname"), f.goodsName.trimmed(), params);
        return QStringLiteral("select * from vBillDetail where %1").arg(where);
    }
    // Summed per goods code first, then joined to the goods record: a code names one goods, so
    // this is the grouping by code, name, model and unit, without carrying the texts
    // through the sums.
    *params << kProductKind;
    QString where
        = QStringLiteral("b.billtype = ? and ") + rangeWhere(QStringLiteral("b.adddate"), f.from, f.to, params);
    where += codeIs(QStringLiteral("d.goodscode"), f.goodsCode, params);
    // The name condition sits outside the grouping, on the goods record, since the inner sums
    // carry only the code; its parameter therefore comes after all the inner ones.
    QString outer = QStringLiteral("1 = 1");
    outer += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), f.goodsName.trimmed(), params);
    return QStringLiteral("select x.goodscode, g.goodsname, g.goodsunit, g.units, x.tnum, x.tmon from "
                          "(select d.goodscode, sum(d.\"number\") as tnum, %1 as tmon from tBill b "
                          "join tBillDetail d on d.billcode = b.billcode where %2 group by d.goodscode) x "
                          "left join tGoods g on g.goodscode = x.goodscode where %3")
        .arg(m_db.round4(QStringLiteral("sum(d.\"money\")")), where, outer);
}

QString TdmRProduct::materialSql(const MaterialFilter& f, View view, QVariantList* params) const
{
    if (view == View::Detail) {
        QString where = rangeWhere(QStringLiteral("adddate"), f.from, f.to, params);
        where += codeIs(QStringLiteral("goodscode"), f.materialCode, params);
        where += ListFilter::contains(m_db, QStringLiteral("goodsname"), f.materialName.trimmed(), params);
        where += codeIs(QStringLiteral("productcode"), f.productCode, params);
        // Detail rows get money as number × price rounded to four places, and totals sums this
        // column by that name.
        return QStringLiteral("select v.*, %1 as \"money\" from vProductDetail v where %2")
            .arg(m_db.round4(QStringLiteral("v.\"number\" * v.price")), where);
    }
    // The material code and the product code match whole on the production lines before grouping,
    // and the material name is matched afterwards on the goods record; the join to tProductDetail
    // selects the lines, with no bill-kind test.
    QString where = rangeWhere(QStringLiteral("b.adddate"), f.from, f.to, params);
    where += codeIs(QStringLiteral("p.goodscode"), f.materialCode, params);
    where += codeIs(QStringLiteral("p.productcode"), f.productCode, params);
    QString outer = QStringLiteral("1 = 1");
    outer += ListFilter::contains(m_db, QStringLiteral("g.goodsname"), f.materialName.trimmed(), params);
    return QStringLiteral("select x.goodscode, g.goodsname, g.goodsunit, g.units, x.tnum, x.tmon from "
                          "(select p.goodscode, sum(p.\"number\") as tnum, %1 as tmon from tBill b "
                          "join tProductDetail p on p.billcode = b.billcode where %2 group by p.goodscode) x "
                          "left join tGoods g on g.goodscode = x.goodscode where %3")
        .arg(m_db.round4(QStringLiteral("sum(p.\"number\" * p.price)")), where, outer);
}

QSqlQuery TdmRProduct::openProducts(const ProductFilter& filter, View view) const
{
    QVariantList params;
    // The sort is added only here, so totals can wrap the same statement as a subquery with no
    // order by inside it. Detail rows sort by date, bill and line id, summary rows by goods code.
    const QString order = view == View::Detail ? QStringLiteral(" order by adddate, billcode, id")
                                               : QStringLiteral(" order by x.goodscode");
    return OpenSql(m_db, productSql(filter, view, &params) + order, params);
}

QSqlQuery TdmRProduct::openMaterials(const MaterialFilter& filter, View view) const
{
    QVariantList params;
    const QString order = view == View::Detail ? QStringLiteral(" order by adddate, billcode, id")
                                               : QStringLiteral(" order by x.goodscode");
    return OpenSql(m_db, materialSql(filter, view, &params) + order, params);
}

TdmRProduct::Totals TdmRProduct::totals(const QString& sql, const QVariantList& params, View view) const
{
    // Detail statements expose the line columns number and money, summaries tnum and tmon; the
    // chosen name is both the summed column and the key in sums.
    const QString number = view == View::Detail ? QStringLiteral("number") : QStringLiteral("tnum");
    const QString money = view == View::Detail ? QStringLiteral("money") : QStringLiteral("tmon");
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select count(*), sum(x.\"%1\"), sum(x.\"%2\") from (%3) x").arg(number, money, sql), params);
    Totals t;
    if (q.next()) {
        t.count = q.value(0).toLongLong();
        t.sums.insert(number, q.value(1).toDouble());
        t.sums.insert(money, q.value(2).toDouble());
    }
    return t;
}

TdmRProduct::Totals TdmRProduct::productTotals(const ProductFilter& filter, View view) const
{
    QVariantList params;
    const QString sql = productSql(filter, view, &params);
    return totals(sql, params, view);
}

TdmRProduct::Totals TdmRProduct::materialTotals(const MaterialFilter& filter, View view) const
{
    QVariantList params;
    const QString sql = materialSql(filter, view, &params);
    return totals(sql, params, view);
}

QString TdmRProduct::goodsName(const QString& goodsCode) const
{
    return ScalarSql(m_db, QStringLiteral("select goodsname from tGoods where goodscode = ?"), { goodsCode.trimmed() })
        .toString();
}
