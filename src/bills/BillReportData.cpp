/*
 * Gathers what a bill or BOM report prints: named datasets of fields and rows, plus a few
 * variables. For a bill, Load reads the header and lines through TdmBill, the first tCustom row of
 * the bill's partner and the company record. It then sets the title, partner caption and total in
 * capitals. Sample builds the same four datasets from made-up values, so a layout can be designed
 * without a database. Fields lists each dataset's columns. The lists at the top decide those names
 * and, for Cust, the order in which query values are stored.
 */
#include "bills/BillReportData.h"

#include "app/DbError.h"
#include "app/TDMCompany.h"
#include "app/TextRoutines.h"
#include "bills/TdmBill.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// These are the Depot dataset's columns, named like tBill's. headerSet fills its single row under
// these names.
const QStringList kDepot
    = { QStringLiteral("id"), QStringLiteral("billcode"), QStringLiteral("adddate"), QStringLiteral("custname"),
          QStringLiteral("depotname"), QStringLiteral("maker"), QStringLiteral("user"), QStringLiteral("memo"),
          QStringLiteral("billtype"), QStringLiteral("sign"), QStringLiteral("relationbill"), QStringLiteral("check") };
const QStringList kDetail = { QStringLiteral("id"), QStringLiteral("billcode"), QStringLiteral("goodscode"),
    QStringLiteral("goodsname"), QStringLiteral("price"), QStringLiteral("number"), QStringLiteral("money"),
    QStringLiteral("units"), QStringLiteral("detailnote"), QStringLiteral("goodsunit"), QStringLiteral("discount"),
    QStringLiteral("inprice"), QStringLiteral("depotnum") };
// The order matters: Load selects tCustom's columns in this order and stores the values by
// position, so each value lines up with its field name.
const QStringList kCust = { QStringLiteral("id"), QStringLiteral("custname"), QStringLiteral("zone"),
    QStringLiteral("py"), QStringLiteral("custtype"), QStringLiteral("typecode"), QStringLiteral("zip"),
    QStringLiteral("fr"), QStringLiteral("tel"), QStringLiteral("mobile"), QStringLiteral("fax"),
    QStringLiteral("contact"), QStringLiteral("website"), QStringLiteral("email"), QStringLiteral("address"),
    QStringLiteral("carriageaddress"), QStringLiteral("accountname"), QStringLiteral("companycode"),
    QStringLiteral("bankname"), QStringLiteral("account"), QStringLiteral("taxcode"), QStringLiteral("memo"),
    QStringLiteral("startmoneys"), QStringLiteral("startmoneyf") };
const QStringList kCompany = { QStringLiteral("company"), QStringLiteral("contact"), QStringLiteral("address"),
    QStringLiteral("zip"), QStringLiteral("fax"), QStringLiteral("tel"), QStringLiteral("email") };

// Wrapping the name in double quotes makes SQL read it as an identifier, whatever the word is.
QString quoted(const QString& column)
{
    return u'"' + column + u'"';
}

ReportDataset headerSet(const BillHeader& h)
{
    ReportDataset d;
    d.fields = kDepot;
    d.addRow({ { QStringLiteral("id"), h.id }, { QStringLiteral("billcode"), h.billcode },
        { QStringLiteral("adddate"), h.adddate }, { QStringLiteral("custname"), h.custname },
        { QStringLiteral("depotname"), h.depotname }, { QStringLiteral("maker"), h.maker },
        { QStringLiteral("user"), h.user }, { QStringLiteral("memo"), h.memo },
        { QStringLiteral("billtype"), h.billtype }, { QStringLiteral("sign"), h.sign },
        { QStringLiteral("relationbill"), h.relationbill }, { QStringLiteral("check"), h.check } });
    return d;
}

ReportDataset detailSet(const QList<BillLine>& lines)
{
    ReportDataset d;
    d.fields = kDetail;
    for (const BillLine& l : lines)
        d.addRow({ { QStringLiteral("id"), l.id }, { QStringLiteral("billcode"), l.billcode },
            { QStringLiteral("goodscode"), l.goodscode }, { QStringLiteral("goodsname"), l.goodsname },
            { QStringLiteral("price"), l.price.toDouble() }, { QStringLiteral("number"), l.number },
            { QStringLiteral("money"), l.money.toDouble() }, { QStringLiteral("units"), l.units },
            { QStringLiteral("detailnote"), l.detailnote }, { QStringLiteral("goodsunit"), l.goodsunit },
            { QStringLiteral("discount"), l.discount }, { QStringLiteral("inprice"), l.inprice.toDouble() },
            { QStringLiteral("depotnum"), l.depotnum } });
    return d;
}

ReportDataset companySet(const CompanyInfo& c)
{
    ReportDataset d;
    d.fields = kCompany;
    d.addRow({ { QStringLiteral("company"), c.company }, { QStringLiteral("contact"), c.contact },
        { QStringLiteral("address"), c.address }, { QStringLiteral("zip"), c.zip }, { QStringLiteral("fax"), c.fax },
        { QStringLiteral("tel"), c.tel }, { QStringLiteral("email"), c.email } });
    return d;
}

void setVariables(ReportData& data, const QString& company, const BillKind& kind, const Money& total)
{
    // The company name and the kind's caption go on two lines. With no company row the first line
    // is empty.
    data.variables[QStringLiteral("MTitle")] = company + u'\n' + kind.caption;
    data.variables[QStringLiteral("mcust")] = kind.custName;
    data.variables[QStringLiteral("mbig")] = BillReportData::TotalInCapitals(total);
}
} // namespace

Money BillReportData::BillTotal(const Database& db, const QString& billcode)
{
    // Sums the saved tBillDetail rows for the trimmed code, so the printed total comes from the
    // database, not from the lines loaded for the detail dataset.
    return Money(ScalarSql(
        db, QStringLiteral("select sum(money) as tmon from tBillDetail where billcode = ?"), { billcode.trimmed() }));
}

QString BillReportData::TotalInCapitals(const Money& total)
{
    // The sign is written in words and MoneyToChinese gets the absolute value. For example, -12.50
    // gives 合计：负 followed by the words for 12.50.
    if (total.isNegative())
        return QStringLiteral("合计：负") + MoneyToChinese(total.abs());
    return QStringLiteral("合计：") + MoneyToChinese(total);
}

ReportData BillReportData::Load(const Database& db, const QString& billcode, const BillKind& kind)
{
    TdmBill dm(db);
    const auto header = dm.Header(billcode);
    // An unknown bill code is an error. A header without lines still prints with an empty detail.
    if (!header)
        throw DbError(QStringLiteral("单据 %1 不存在，无法打印").arg(billcode));
    ReportData data;
    data.datasets[QStringLiteral("Depot")] = headerSet(*header);
    data.datasets[QStringLiteral("DepotDetail")] = detailSet(dm.Lines(billcode));

    // The partner table positioned on the bill's partner: only that row is read.
    ReportDataset cust;
    cust.fields = kCust;
    QStringList cols;
    for (const QString& f : kCust)
        cols << quoted(f);
    // When several partners share the name, only the one with the lowest id is kept. No match
    // leaves Cust with no rows.
    QSqlQuery q = OpenSql(db,
        QStringLiteral("select %1 from tCustom where custname = ? order by id").arg(cols.join(QStringLiteral(", "))),
        { header->custname });
    if (q.next()) {
        QVariantList row;
        for (int i = 0; i < kCust.size(); ++i)
            row << q.value(i);
        cust.rows << row;
    }
    data.datasets[QStringLiteral("Cust")] = cust;

    CompanyInfo company;
    // A DbError from the company load is dropped, and the default CompanyInfo leaves every company
    // field empty.
    try {
        company = TDMCompany(db).load();
    } catch (const DbError&) {
        // no company row: the bill still prints, without the company's name
    }
    data.datasets[QStringLiteral("Company")] = companySet(company);
    setVariables(data, company.company, kind, BillTotal(db, billcode));
    return data;
}

// The database is not read: the field lists are fixed.
QMap<QString, QStringList> BillReportData::Fields(const Database&)
{
    return { { QStringLiteral("Depot"), kDepot }, { QStringLiteral("DepotDetail"), kDetail },
        { QStringLiteral("Cust"), kCust }, { QStringLiteral("Company"), kCompany } };
}

ReportData BillReportData::Sample(int lines)
{
    ReportData data;
    BillHeader h;
    h.id = 1;
    h.billcode = QStringLiteral("XS202601010001");
    h.adddate = QDate(2026, 1, 1);
    h.custname = QStringLiteral("示例客户");
    h.depotname = QStringLiteral("总仓");
    h.maker = QStringLiteral("admin");
    h.user = QStringLiteral("张三");
    h.billtype = QStringLiteral("销售出库");
    h.sign = -1;
    h.check = 1;
    data.datasets[QStringLiteral("Depot")] = headerSet(h);
    QList<BillLine> rows;
    Money total;
    for (int i = 1; i <= lines; ++i) {
        BillLine l;
        l.id = i;
        l.billcode = h.billcode;
        l.goodscode = QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'));
        l.goodsname = QStringLiteral("示例商品%1").arg(i);
        l.goodsunit = QStringLiteral("规格%1").arg(i);
        l.units = QStringLiteral("个");
        l.number = i;
        l.price = Money(QStringLiteral("12.50"));
        l.money = l.price.times(i);
        total += l.money;
        rows << l;
    }
    data.datasets[QStringLiteral("DepotDetail")] = detailSet(rows);
    ReportDataset cust;
    cust.fields = kCust;
    // The sample partner row names just the partner and a phone number.
    cust.addRow(
        { { QStringLiteral("custname"), h.custname }, { QStringLiteral("tel"), QStringLiteral("010-12345678") } });
    data.datasets[QStringLiteral("Cust")] = cust;
    CompanyInfo c;
    c.company = QStringLiteral("示例商贸有限公司");
    data.datasets[QStringLiteral("Company")] = companySet(c);
    BillKind kind;
    kind.caption = QStringLiteral("销售出库单");
    // This caption fills the mcust variable, the way a real kind's partner caption does.
    kind.custName = QStringLiteral("客    户:");
    setVariables(data, c.company, kind, total);
    return data;
}

// Reads one product from tGoods and its BOM materials in id order. A left join keeps a material
// whose goods record is gone, printed with its code, quantity and depot.
ReportData BomReportData::Load(const Database& db, const QString& productcode)
{
    ReportData data;
    ReportDataset product;
    product.fields = { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
        QStringLiteral("units"), QStringLiteral("goodscategory") };
    QSqlQuery p = OpenSql(db,
        QStringLiteral("select goodscode, goodsname, goodsunit, units, goodscategory from tGoods where goodscode = ?"),
        { productcode.trimmed() });
    // An unknown product code is an error. A product without materials prints with an empty
    // Material set.
    if (!p.next())
        throw DbError(QStringLiteral("产品 %1 不存在，无法打印").arg(productcode));
    product.rows << QVariantList { p.value(0), p.value(1), p.value(2), p.value(3), p.value(4) };
    data.datasets[QStringLiteral("Product")] = product;

    ReportDataset materials;
    materials.fields = { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
        QStringLiteral("units"), QStringLiteral("number"), QStringLiteral("depotname") };
    QSqlQuery m = OpenSql(db,
        QStringLiteral("select d.goodscode, g.goodsname, g.goodsunit, g.units, d.\"number\", d.depotname "
                       "from tBOMDetail d left join tGoods g on g.goodscode = d.goodscode "
                       "where d.productcode = ? order by d.id"),
        { productcode.trimmed() });
    while (m.next())
        materials.rows << QVariantList { m.value(0), m.value(1), m.value(2), m.value(3), m.value(4).toDouble(),
            m.value(5) };
    data.datasets[QStringLiteral("Material")] = materials;

    QString company;
    try {
        company = TDMCompany(db).load().company;
    } catch (const DbError&) {
        // printed without the company's name
    }
    // BOM reports set only the title, with no partner caption or total. With no company row the
    // first line is empty.
    data.variables[QStringLiteral("MTitle")] = company + QStringLiteral("\n产品组装BOM单");
    return data;
}
