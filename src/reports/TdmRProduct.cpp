#include "reports/TdmRProduct.h"

#include "app/ListFilter.h"

#include <QSqlQuery>

namespace {
const QString kProductKind = QStringLiteral("生产加工");

// The date range and a whole-code condition, shared by both pages.
QString rangeWhere(const QDate& from, const QDate& to, QVariantList* params)
{
    *params << ListFilter::dateParam(from) << ListFilter::dateParam(to);
    return QStringLiteral("adddate >= ? and adddate <= ?");
}

QString codeIs(const QString& column, const QString& code, QVariantList* params)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QString();
    *params << c;
    return QStringLiteral(" and %1 = ?").arg(column);
}
} // namespace

QString TdmRProduct::productLayout(View view)
{
    return view == View::Detail ? QStringLiteral("产品明细") : QStringLiteral("产品汇总");
}

QString TdmRProduct::materialLayout(View view)
{
    return view == View::Detail ? QStringLiteral("材料明细") : QStringLiteral("材料汇总");
}

QString TdmRProduct::productSql(const ProductFilter& f, View view, QVariantList* params) const
{
    *params << kProductKind;
    QString where = QStringLiteral("billtype = ? and ") + rangeWhere(f.from, f.to, params);
    where += codeIs(QStringLiteral("goodscode"), f.goodsCode, params);
    where += ListFilter::contains(m_db, QStringLiteral("goodsname"), f.goodsName.trimmed(), params);
    if (view == View::Detail)
        return QStringLiteral("select * from vBillDetail where %1").arg(where);
    return QStringLiteral("select goodscode, goodsname, goodsunit, units, sum(\"number\") as tnum, %1 as tmon "
                          "from vBillDetail where %2 group by goodscode, goodsname, goodsunit, units")
        .arg(m_db.round4(QStringLiteral("sum(\"money\")")), where);
}

QString TdmRProduct::materialSql(const MaterialFilter& f, View view, QVariantList* params) const
{
    QString where = rangeWhere(f.from, f.to, params);
    where += codeIs(QStringLiteral("goodscode"), f.materialCode, params);
    where += ListFilter::contains(m_db, QStringLiteral("goodsname"), f.materialName.trimmed(), params);
    where += codeIs(QStringLiteral("productcode"), f.productCode, params);
    if (view == View::Detail)
        return QStringLiteral("select v.*, %1 as \"money\" from vProductDetail v where %2")
            .arg(m_db.round4(QStringLiteral("v.\"number\" * v.price")), where);
    return QStringLiteral("select goodscode, goodsname, goodsunit, units, sum(\"number\") as tnum, %1 as tmon "
                          "from vProductDetail where %2 group by goodscode, goodsname, goodsunit, units")
        .arg(m_db.round4(QStringLiteral("sum(\"number\" * price)")), where);
}

QSqlQuery TdmRProduct::openProducts(const ProductFilter& filter, View view) const
{
    QVariantList params;
    const QString order = view == View::Detail ? QStringLiteral(" order by adddate, billcode, id")
                                               : QStringLiteral(" order by goodscode");
    return OpenSql(m_db, productSql(filter, view, &params) + order, params);
}

QSqlQuery TdmRProduct::openMaterials(const MaterialFilter& filter, View view) const
{
    QVariantList params;
    const QString order = view == View::Detail ? QStringLiteral(" order by adddate, billcode, id")
                                               : QStringLiteral(" order by goodscode");
    return OpenSql(m_db, materialSql(filter, view, &params) + order, params);
}

TdmRProduct::Totals TdmRProduct::totals(const QString& sql, const QVariantList& params, View view) const
{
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
