/*
 * Builds a catalogue of tables and columns, once, by parsing the create table statements of the
 * PostgreSQL schema script, and pairs it with a fixed table of captions. read splits the script,
 * keeps only the create table statements, and sorts each column's type into a kind through
 * columnOf. catalogue caches the result in a function-local static, so later calls do no parsing.
 * The public lookups pass every name through bare, so case and enclosing double quotes do not
 * matter. An unknown table or column gives a default Column of kind Unknown.
 */
#include "app/ColumnSizes.h"

#include "app/Schema.h"

#include <QHash>
#include <QRegularExpression>

namespace ColumnSizes {

namespace {

// Holds the columns of one table: order keeps the DDL order for listing, and columns gives the
// lookup by lower-case name.
struct Table {
    QStringList order;
    QHash<QString, Column> columns;
};

struct Catalogue {
    QStringList order;
    QHash<QString, Table> tables;
};

// Lower-cases and trims a name and strips one pair of enclosing double quotes, so a quoted Memo
// becomes memo. A lone quote character is kept, since stripping needs at least two characters.
QString bare(const QString& name)
{
    QString n = name.trimmed().toLower();
    if (n.size() >= 2 && n.startsWith(u'"') && n.endsWith(u'"'))
        n = n.mid(1, n.size() - 2);
    return n;
}

// Maps a column type to a kind and, for bounded text, its size. varchar(40) gives Text with 40,
// text gives Text with 0, anything starting with numeric gives Money, and types it does not know,
// such as date, give Other.
Column columnOf(const QString& type)
{
    static const QRegularExpression varchar(QStringLiteral("^(?:varchar|character varying)\\s*\\((\\d+)\\)$"));
    const QString t = type.simplified().toLower();
    const QRegularExpressionMatch m = varchar.match(t);
    if (m.hasMatch())
        return { Kind::Text, m.captured(1).toInt() };
    if (t == u"text")
        return { Kind::Text, 0 };
    if (t.startsWith(u"numeric"))
        return { Kind::Money, 0 };
    if (t == u"double precision" || t == u"real")
        return { Kind::Number, 0 };
    if (t == u"integer" || t == u"smallint" || t == u"bigint")
        return { Kind::Integer, 0 };
    return { Kind::Other, 0 };
}

// The create table statements of the server's DDL: one column a line, "name type [default …]".
Catalogue read()
{
    // The statement is lower-cased and simplified first, so table and column names come out in
    // lower case and the body sits on one line. The greedy body runs to the last closing
    // parenthesis.
    static const QRegularExpression head(
        QStringLiteral("^create table\\s+(\\w+)\\s*\\((.*)\\)$"), QRegularExpression::DotMatchesEverythingOption);
    // The type alternatives are tried in order, with the bounded text types before the plain word,
    // so varchar(40) is captured whole rather than as varchar.
    static const QRegularExpression columnLine(QStringLiteral(
        "^(\"?\\w+\"?)\\s+((?:varchar|character varying)\\s*\\(\\d+\\)|numeric\\s*\\(\\d+,\\s*\\d+\\)|double "
        "precision|\\w+)"));
    Catalogue c;
    for (const QString& statement : Schema::SplitStatements(Schema::SchemaScript(DbKind::PostgreSQL))) {
        const QRegularExpressionMatch m = head.match(statement.simplified().toLower());
        if (!m.hasMatch())
            continue;
        Table t;
        // Splitting on commas cuts numeric(19,4) in two. The first part still matches, as the word
        // numeric, which columnOf classes as Money.
        for (const QString& part : m.captured(2).split(u',')) {
            const QRegularExpressionMatch cm = columnLine.match(part.trimmed());
            if (!cm.hasMatch())
                continue; // the scale of numeric(19,4) after its comma
            const QString name = bare(cm.captured(1));
            t.order << name;
            t.columns.insert(name, columnOf(cm.captured(2)));
        }
        c.order << m.captured(1);
        c.tables.insert(m.captured(1), t);
    }
    return c;
}

const Catalogue& catalogue()
{
    // This is built on first use; C++ guarantees that a function-local static is built only once,
    // even when several calls come first at the same time.
    static const Catalogue c = read();
    return c;
}

// The captions of the editors' boxes and of the grids' columns, by table and column.
const QHash<QString, QString>& captions()
{
    // Each key is the lower-case table name, a dot and the column as written here, which is
    // already lower case. This matches the key that Caption builds with bare.
    static const QHash<QString, QString> c = [] {
        QHash<QString, QString> h;
        auto add = [&h](const char* table, std::initializer_list<std::pair<const char*, const char*>> columns) {
            for (const auto& [column, caption] : columns)
                h.insert(QString::fromLatin1(table).toLower() + u'.' + QString::fromLatin1(column),
                    QString::fromUtf8(caption));
        };
        add("tBill",
            { { "billcode", "单号" }, { "custname", "往来单位" }, { "depotname", "仓库" }, { "maker", "制单人" },
                { "user", "经办人" }, { "memo", "备注" }, { "billtype", "单据类型" }, { "relationbill", "相关单据" } });
        add("tBillDetail",
            { { "billcode", "单号" }, { "goodscode", "货品编码" }, { "price", "单价" }, { "number", "数量" },
                { "discount", "折扣" }, { "money", "金额" }, { "smallnumber", "小数量" }, { "bignumber", "大数量" },
                { "detailnote", "备注" }, { "inprice", "成本价" }, { "depotnum", "库存数量" } });
        add("tProductDetail",
            { { "billcode", "单号" }, { "productcode", "产品编码" }, { "goodscode", "原料编码" },
                { "price", "原料单价" }, { "number", "原料数量" }, { "discount", "原料折扣" },
                { "detailnote", "原料备注" }, { "inprice", "原料成本价" }, { "depotname", "原料仓库" },
                { "basenumber", "单位用量" }, { "depotnum", "原料库存数量" } });
        add("tMemoryPrice",
            { { "billtype", "单据类型" }, { "custname", "往来单位" }, { "goodscode", "货品编码" },
                { "price", "单价" } });
        add("tPay",
            { { "billcode", "单号" }, { "custname", "往来单位" }, { "account", "账户" }, { "cashtype", "结算方式" },
                { "memo", "备注" }, { "user", "经办人" }, { "maker", "制单人" } });
        add("tPayDetail",
            { { "billcode", "单号" }, { "relationbill", "相关单据" }, { "paymoney", "本次结算" },
                { "freemoney", "本次优惠" }, { "detailmemo", "备注" } });
        add("tCost",
            { { "billcode", "单号" }, { "custname", "往来单位" }, { "skcost", "应收调整" }, { "fkcost", "应付调整" },
                { "user", "经办人" }, { "memo", "备注" } });
        add("tPriceMaster",
            { { "billcode", "单号" }, { "depotname", "仓库" }, { "billtype", "单据类型" }, { "maker", "制单人" },
                { "username", "经办人" }, { "memo", "备注" } });
        add("tPriceDetail",
            { { "billcode", "单号" }, { "goodscode", "货品编码" }, { "newprice", "新成本价" },
                { "detailnote", "备注" } });
        add("tGoods",
            { { "goodscode", "货品编码" }, { "goodsname", "货品名称" }, { "goodsunit", "规格型号" },
                { "barcode", "货品条码" }, { "units", "货品单位" }, { "bigunits", "大单位" },
                { "conversion", "换算率" }, { "py", "拼音简码" }, { "goodstype", "货品类别" },
                { "typecode", "类别编码" }, { "goodscategory", "货品类型" }, { "depotup", "库存上限" },
                { "depotdown", "库存下限" }, { "inprice", "参考进价" }, { "outprice", "参考售价" },
                { "inpricelimit", "进价上限" }, { "outpricelimit", "销售下限" }, { "price1", "参考价一" },
                { "price2", "参考价二" }, { "memo", "备注" }, { "maker", "创建人" }, { "editor", "修改人" } });
        add("tCustom",
            { { "custcode", "单位编码" }, { "custname", "单位名称" }, { "zone", "所在地区" }, { "py", "拼音简码" },
                { "custtype", "单位类别" }, { "typecode", "类别编码" }, { "zip", "邮政编码" }, { "fr", "法人代表" },
                { "tel", "办公电话" }, { "mobile", "移动电话" }, { "fax", "传真" }, { "contact", "联系人" },
                { "website", "网址" }, { "email", "电子信箱" }, { "address", "通讯地址" },
                { "carriageaddress", "发货地址" }, { "accountname", "开户名称" }, { "companycode", "企业代码" },
                { "bankname", "开户银行" }, { "account", "银行账号" }, { "taxcode", "纳税号" }, { "memo", "备注" },
                { "startmoneys", "期初应收款" }, { "startmoneyf", "期初应付款" }, { "maker", "创建人" },
                { "editor", "修改人" } });
        add("tAccount",
            { { "name", "账户名称" }, { "account", "账号" }, { "bankname", "开户行" }, { "startmoney", "期初余额" },
                { "memo", "备注" } });
        add("tType", { { "type", "类型" }, { "code", "编号" }, { "name", "名称" }, { "note", "备注" } });
        add("tTree", { { "type", "类型" }, { "code", "类别编码" }, { "name", "类别名称" } });
        add("tCompany",
            { { "company", "公司名称" }, { "contact", "联系人" }, { "address", "公司地址" }, { "zip", "邮政编码" },
                { "fax", "传真" }, { "tel", "联系电话" }, { "email", "邮箱" } });
        add("tSoftInfo",
            { { "softname", "程序名称" }, { "goodscode", "货品编码前缀" }, { "custcode", "往来单位编码前缀" },
                { "defaultmeterialdepot", "原材料出库仓" }, { "defaultdepot", "默认仓库" },
                { "defaultsupply", "默认供应商" }, { "defaultcust", "默认客户" }, { "defaultdepart", "默认部门" } });
        add("tBillType", { { "caption", "标题名称" }, { "logo", "单据标识" } });
        add("tUser", { { "username", "用户名" }, { "memo", "备注" } });
        return h;
    }();
    return c;
}

} // namespace

Column Of(const QString& table, const QString& column)
{
    const Catalogue& c = catalogue();
    const auto t = c.tables.constFind(bare(table));
    // An unknown table gives a default Column, of kind Unknown with maxChars 0. An unknown column
    // of a known table gives the same through QHash::value.
    if (t == c.tables.constEnd())
        return {};
    return t->columns.value(bare(column));
}

int MaxChars(const QString& table, const QString& column)
{
    return Of(table, column).maxChars;
}

QStringList Tables()
{
    return catalogue().order;
}

QStringList Columns(const QString& table)
{
    // An unknown table yields an empty list through the default Table.
    return catalogue().tables.value(bare(table)).order;
}

QString Caption(const QString& table, const QString& column)
{
    const QString key = bare(table) + u'.' + bare(column);
    // Example: Caption("tGoods", "GoodsName") looks up tgoods.goodsname and returns its caption. A
    // column with no caption returns its bare name, in lower case.
    return captions().value(key, bare(column));
}

} // namespace ColumnSizes
