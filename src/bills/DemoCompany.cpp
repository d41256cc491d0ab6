/*
 * Fills an empty database with a generated company inside one transaction: Generator::run checks
 * the options and that the database is empty, writes lookup lists, category trees, goods, bills of
 * materials, partners and accounts, and then generates bills day by day over the chosen years.
 * Bill heads, goods lines, material lines, payments, invoices, cash entries and balance
 * adjustments are collected in row lists and written in bulk by flush, which then audits the
 * collected bills through TdmInOut. m_stock follows the stock the written bills leave so that
 * issues, counts and production stay within it. A failed check, insert or audit throws before
 * tr.commit(), and only after the commit are tBill and tDepot announced as changed.
 */
#include "bills/DemoCompany.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/Money.h"
#include "app/TextRoutines.h"
#include "bills/LargeCache.h"
#include "bills/TdmInOut.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <random>

// The company is a small maker of household appliances: it buys parts and materials, assembles
// motors, boards and finished appliances from bills of materials, and sells to dealers and shops.
// Everything is drawn from one random stream seeded by the options, in a fixed order, so the same
// options give the same company. Bills are written day by day in date order and audited in groups
// through the normal posting, in the order a stock repair uses (date, then number).

namespace {

// Written as the maker and editor of every master record and as the maker of every bill and
// payment.
const QString kMaker = QStringLiteral("admin");

// The first two big units are appended to this list for the units lookup; the third big unit is
// already in it.
const QStringList kUnits { QStringLiteral("个"), QStringLiteral("件"), QStringLiteral("台"), QStringLiteral("套"),
    QStringLiteral("千克"), QStringLiteral("米"), QStringLiteral("包"), QStringLiteral("卷") };
const QStringList kBigUnits { QStringLiteral("箱"), QStringLiteral("盒"), QStringLiteral("件") };
const QStringList kDepartments { QStringLiteral("采购部"), QStringLiteral("销售部"), QStringLiteral("生产部"),
    QStringLiteral("仓储部"), QStringLiteral("财务部") };
// The main depot keeps everything; parts wait in the parts store, appliances in the finished store.
const QString kMainDepot = QStringLiteral("总仓");
const QString kPartsDepot = QStringLiteral("原料仓");
const QString kFinishedDepot = QStringLiteral("成品仓");
const QString kShopDepot = QStringLiteral("门市仓");
// The order matters for the depot lookup codes (001 to 004), and a stock count picks its depot
// from this list.
const QStringList kDepots { kMainDepot, kPartsDepot, kFinishedDepot, kShopDepot };
const QStringList kSurnames { QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("刘"),
    QStringLiteral("陈"), QStringLiteral("杨"), QStringLiteral("赵"), QStringLiteral("黄"), QStringLiteral("周"),
    QStringLiteral("吴"), QStringLiteral("徐"), QStringLiteral("孙"), QStringLiteral("马"), QStringLiteral("朱") };
const QStringList kGivenNames { QStringLiteral("伟"), QStringLiteral("芳"), QStringLiteral("娜"), QStringLiteral("敏"),
    QStringLiteral("静"), QStringLiteral("强"), QStringLiteral("磊"), QStringLiteral("军"), QStringLiteral("洋"),
    QStringLiteral("勇"), QStringLiteral("艳"), QStringLiteral("杰"), QStringLiteral("涛"), QStringLiteral("明"),
    QStringLiteral("超"), QStringLiteral("秀英"), QStringLiteral("建华"), QStringLiteral("志强") };
const QStringList kCashTypes { QStringLiteral("现金"), QStringLiteral("银行转账"), QStringLiteral("支票"),
    QStringLiteral("承兑汇票") };
const QStringList kIncomes { QStringLiteral("利息收入"), QStringLiteral("租金收入"), QStringLiteral("废料收入") };
const QStringList kExpenses { QStringLiteral("房租"), QStringLiteral("水电费"), QStringLiteral("工资"),
    QStringLiteral("运费"), QStringLiteral("办公费"), QStringLiteral("差旅费") };
const QStringList kZones { QStringLiteral("华东"), QStringLiteral("华南"), QStringLiteral("华北"),
    QStringLiteral("华中"), QStringLiteral("西南"), QStringLiteral("东北") };
const QStringList kCities { QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州"),
    QStringLiteral("珠海"), QStringLiteral("杭州"), QStringLiteral("苏州"), QStringLiteral("南京"),
    QStringLiteral("武汉"), QStringLiteral("成都"), QStringLiteral("重庆"), QStringLiteral("天津"),
    QStringLiteral("西安"), QStringLiteral("宁波"), QStringLiteral("厦门"), QStringLiteral("青岛"),
    QStringLiteral("长沙"), QStringLiteral("郑州"), QStringLiteral("合肥"), QStringLiteral("福州"),
    QStringLiteral("无锡") };
const QStringList kTradeNames { QStringLiteral("华信"), QStringLiteral("恒通"), QStringLiteral("金达"),
    QStringLiteral("宏远"), QStringLiteral("瑞丰"), QStringLiteral("金源"), QStringLiteral("永盛"),
    QStringLiteral("博达"), QStringLiteral("嘉禾"), QStringLiteral("天成"), QStringLiteral("东方"),
    QStringLiteral("长城"), QStringLiteral("顺发"), QStringLiteral("利民"), QStringLiteral("兴业"),
    QStringLiteral("联创"), QStringLiteral("正大"), QStringLiteral("新世纪"), QStringLiteral("美华"),
    QStringLiteral("百通") };
const QStringList kCustomerKinds { QStringLiteral("商贸有限公司"), QStringLiteral("电器商行"),
    QStringLiteral("百货公司"), QStringLiteral("贸易有限公司"), QStringLiteral("家电城") };
const QStringList kSupplierKinds { QStringLiteral("五金制品厂"), QStringLiteral("电子有限公司"),
    QStringLiteral("塑胶制品厂"), QStringLiteral("机械配件厂"), QStringLiteral("包装材料公司") };

const QString kRaw = QStringLiteral("原材料");
const QString kSemi = QStringLiteral("半成品");
const QString kFinished = QStringLiteral("成品");

// Goods categories (code, name), which kind of goods each holds and how its goods are named: a
// word of the first list before one of the second.
struct Category {
    // Codes of two digits are headings and codes of four digits are the leaves that hold goods or
    // partners.
    const char* code;
    const char* name;
    // In kCustTree the kind is 0 for a customer category and 1 for a supplier category.
    int kind; // 0 raw material, 1 semi-finished, 2 finished; -1 a heading
    // Space-separated words; a goods name is one modifier followed by one noun of its category.
    const char* modifiers = "";
    const char* nouns = "";
};
// Every goods kind 0, 1 and 2 has at least one leaf here; goods creation picks from the leaves of
// a kind and needs that list to be non-empty.
const Category kGoodsTree[] = {
    { "01", "原材料", -1 },
    { "0101", "五金配件", 0, "不锈钢 镀锌 高强度 加厚 精密 标准", "螺丝 螺母 垫片 轴承 齿轮 弹簧 支架 铝型材 钢板" },
    { "0102", "电子元件", 0, "贴片 插件 精密 工业级 耐高温 标准",
        "电阻 电容 二极管 三极管 芯片 继电器 开关 插头 线缆" },
    { "0103", "包装材料", 0, "加厚 环保 防潮 彩印 白色 标准", "纸箱 泡沫垫 封箱胶带 塑料袋 说明书 标签" },
    { "02", "半成品", -1 },
    { "0201", "组件", 1, "标准 加强 节能 静音 大功率 小型", "电机组件 控制板 传动总成 外壳组件 线束 加热模块" },
    { "03", "成品", -1 },
    { "0301", "电动工具", 2, "家用 专业 充电式 大功率 轻型 多功能", "电钻 角磨机 电锤 切割机 电动扳手 热风枪" },
    { "0302", "小家电", 2, "静音 节能 智能 迷你 家用 豪华", "电风扇 电水壶 台灯 吸尘器 加湿器 电饭锅 榨汁机 挂烫机" },
};
const Category kCustTree[] = {
    { "01", "客户", -1 },
    { "0101", "批发商", 0 },
    { "0102", "零售商", 0 },
    { "02", "供应商", -1 },
    { "0201", "原料供应商", 1 },
    { "0202", "外协厂", 1 },
};

// The stock kinds and how often each occurs, in hundredths of the bills.
struct KindShare {
    // The kind's bill name and the two-letter prefix of its bill numbers.
    const char* name;
    const char* logo;
    // +1 receipt, -1 issue, 0 for orders, which move no stock.
    int sign;
    // The weights of all kinds sum to 100.
    int weight;
};
// The order is the roll order of the weighted choice, and kKinds[1] (采购入库) is the fallback when a
// drawn kind writes no line.
const KindShare kKinds[] = {
    { "采购订单", "CD", 0, 6 },
    { "采购入库", "CG", 1, 22 },
    { "采购退货", "CT", -1, 2 },
    { "销售订单", "XD", 0, 8 },
    { "销售出库", "XS", -1, 34 },
    { "销售退货", "XT", 1, 3 },
    { "部门领料", "LL", -1, 5 },
    { "部门退料", "TL", 1, 1 },
    { "其他入库", "QR", 1, 2 },
    { "其他出库", "QC", -1, 2 },
    { "库存盘点", "PD", 1, 2 },
    { "仓库调拨", "DB", -1, 5 },
    { "生产加工", "SC", 1, 8 },
};

// A generated goods with its buying and selling prices; its index in m_goods is the number used in
// BOMs, stock keys and the kind lists.
struct Goods {
    QString code;
    QString name;
    int kind = 0; // 0 raw material, 1 semi-finished, 2 finished
    Money inprice;
    Money outprice;
};

// One material of a generated bill of materials.
struct BomLine {
    int goods; // index into the goods
    double base; // per one product
};

struct Partner {
    QString name;
    bool customer = false;
};

using Row = QVariantList;

// Holds all generated state for one run; the methods must be called in run's order, since bills
// need the goods, boms and partners that masterData fills.
class Generator {
public:
    Generator(const Database& db, const DemoOptions& options)
        : m_db(db)
        , m_o(options)
        , m_rng(options.seed)
    {
    }

    DemoResult run();

private:
    // ---- randomness: only through these, in a fixed order
    int pick(int n) { return n <= 1 ? 0 : int(m_rng() % quint32(n)); }
    // A value in [0, 1): each 32-bit mt19937 output divided by 2^32.
    double unit() { return double(m_rng()) / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    template <typename T> const T& any(const QList<T>& list) { return list.at(pick(int(list.size()))); }
    // Uniform between the bounds, rounded to cents: amount(20, 200) with a draw of 0.5 gives
    // 110.00.
    Money amount(double from, double to) { return Money(from + (to - from) * unit()).round(2); }

    void check() const;
    void masterData();
    void bills();
    void flush();
    QString number(const QString& prefix, const QDate& day);
    QString employee() { return any(m_employees); }

    // False when the stock allowed no line (nothing written).
    bool makeBill(const QDate& day, const KindShare& kind);
    void payFor(const QString& billcode, const QDate& day, const Partner& partner, const Money& total);
    void monthly(const QDate& month);

    // The key joins depot and goods index with a unit separator; the first access of a key inserts
    // 0.
    double& stock(const QString& depot, int goods) { return m_stock[depot + u'\x1f' + QString::number(goods)]; }

    Database m_db;
    DemoOptions m_o;
    std::mt19937 m_rng;
    DemoResult m_result;
    QDate m_today;

    QList<Goods> m_goods;
    QList<int> m_byKind[3];
    QHash<int, QList<BomLine>> m_boms;
    QList<Partner> m_partners;
    QList<int> m_customers, m_suppliers;
    QStringList m_employees;
    QStringList m_accounts;
    // Keyed by prefix plus the eight date digits, so each prefix restarts its sequence every day.
    QHash<QString, int> m_sequence; // prefix + date: last number given
    // Written back after every line, and read as the line's depotnum before the line changes it.
    QHash<QString, double> m_stock; // what the bills so far leave, to keep issues within stock
    // Partner name and total of purchase receipts and sales issues since the last monthly run;
    // monthly invoices some of them and clears both lists.
    QList<QPair<QString, Money>> m_openSales, m_openPurchases; // recent bills to invoice

    // Rows waiting for the next flush.
    QList<Row> m_billRows, m_lineRows, m_materialRows, m_payRows, m_payLineRows, m_costRows, m_invoiceRows, m_cashRows;
    // Codes of the bills written since the last flush, which flush audits.
    QStringList m_pendingBills;
};

void Generator::check() const
{
    // Refuses options that could not produce a consistent company: negative bill count, fewer than
    // 10 goods, fewer than 2 partners, or years outside 1 to 50.
    if (m_o.bills < 0 || m_o.goods < 10 || m_o.partners < 2 || m_o.years < 1 || m_o.years > 50)
        throw DbError(
            QStringLiteral("演示数据的参数不合理：单据数不能为负，货品至少10个，往来单位至少2个，年数在1到50之间。"));
    // Numbers carry a four-digit sequence a day and kind.
    if (double(m_o.bills) / (365.0 * m_o.years) > 2000)
        throw DbError(QStringLiteral("演示数据的单据太多：每天每种单据不能超过9999张，请增加年数。"));
    // Any existing bill, goods, partner or payment makes the run refuse, so generated codes never
    // meet existing ones.
    const int used = ScalarSql(m_db,
        QStringLiteral("select (select count(*) from tBill) + (select count(*) from tGoods) + "
                       "(select count(*) from tCustom) + (select count(*) from tPay)"),
        {}, 0)
                         .toInt();
    if (used > 0)
        throw DbError(QStringLiteral("数据库中已有单据或基础资料，演示公司只能生成在新建的空数据库中。"));
}

QString Generator::number(const QString& prefix, const QDate& day)
{
    // The number is the prefix, the day as eight digits and a four-digit daily sequence: the first
    // sale issue of a day ends in 0001, the next in 0002.
    const QString stem = prefix + day.toString(QStringLiteral("yyyyMMdd"));
    const int n = ++m_sequence[stem];
    return stem + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

void Generator::masterData()
{
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // Lookup lists.
    QList<Row> types;
    // Codes run 001, 002, … within each lookup type, in list order.
    auto list = [&](const QString& type, const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            types << Row { type, QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), names[i], QString() };
    };
    list(QStringLiteral("units"), kUnits + QStringList { kBigUnits[0], kBigUnits[1] });
    list(QStringLiteral("department"), kDepartments);
    list(QStringLiteral("depot"), kDepots);
    QSet<QString> seen;
    // Draws until there are twelve distinct names; a repeated name is drawn again, and each draw
    // moves the random stream on.
    while (m_employees.size() < 12) {
        const QString name = any(kSurnames) + any(kGivenNames);
        if (!seen.contains(name)) {
            seen.insert(name);
            m_employees << name;
        }
    }
    list(QStringLiteral("employee"), m_employees);
    list(QStringLiteral("cashtype"), kCashTypes);
    list(QStringLiteral("income"), kIncomes);
    list(QStringLiteral("expend"), kExpenses);
    list(QStringLiteral("zone"), kZones);
    InsertRows(m_db, QStringLiteral("tType"),
        { QStringLiteral("\"type\""), QStringLiteral("code"), QStringLiteral("\"name\""), QStringLiteral("note") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text") }, types);

    QList<Row> tree;
    for (const Category& c : kGoodsTree)
        tree << Row { QStringLiteral("goods"), t(c.code), t(c.name) };
    for (const Category& c : kCustTree)
        tree << Row { QStringLiteral("cust"), t(c.code), t(c.name) };
    InsertRows(m_db, QStringLiteral("tTree"),
        { QStringLiteral("\"type\""), QStringLiteral("code"), QStringLiteral("\"name\"") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text") }, tree);

    // Goods: three in five raw materials, one in ten semi-finished, the rest finished; the first
    // three one of each, so that every kind has goods.
    QList<const Category*> leaves;
    for (const Category& c : kGoodsTree)
        if (c.kind >= 0)
            leaves << &c;
    QList<Row> goods;
    // The first three goods are forced to kinds 0, 1 and 2; after that a roll of 0–5 gives raw
    // material, 6 semi-finished and 7–9 finished. The roll is drawn for the first three goods too,
    // so the stream's order does not depend on the index.
    for (int i = 0; i < m_o.goods; ++i) {
        const int roll = pick(10);
        const int kind = i < 3 ? i : roll < 6 ? 0 : roll < 7 ? 1 : 2;
        QList<const Category*> cats;
        for (const Category* c : std::as_const(leaves))
            if (c->kind == kind)
                cats << c;
        const Category* cat = cats.at(pick(int(cats.size())));
        Goods g;
        g.code = QStringLiteral("HP%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        g.kind = kind;
        g.name = any(t(cat->modifiers).split(u' ')) + any(t(cat->nouns).split(u' '));
        QString spec;
        if (kind == 0) {
            spec = QStringLiteral("M%1×%2").arg(3 + pick(10)).arg(10 + 5 * pick(10));
            g.inprice = amount(0.2, 60);
        } else if (kind == 1) {
            spec = QStringLiteral("ZJ-%1").arg(100 + pick(900));
            g.inprice = amount(20, 200);
        } else {
            spec = QStringLiteral("%1-%2").arg(QChar(u'A' + pick(26))).arg(1000 + pick(9000));
            g.inprice = amount(80, 600);
        }
        // The selling price is 1.25 to 1.65 times the buying price.
        g.outprice = g.inprice.times(1.25 + 0.4 * unit()).round(2);
        const QString unitName = kind == 0 ? any(kUnits) : QStringLiteral("台");
        const double conversion = QList<double> { 10, 12, 20, 50 }.at(pick(4));
        // The values follow the tGoods column list below: the spec goes into goodsunit, the
        // barcode is 69 followed by 10000000000 + index, the stock limits are 5000 and 10,
        // inpricelimit is 1.3 × cost, outpricelimit the cost, and price1 and price2 are 95% and
        // 90% of the selling price.
        goods << Row { g.code, g.name, spec, QStringLiteral("69%1").arg(10000000000LL + i), unitName, any(kBigUnits),
            conversion, PinyinInitials(g.name), t(cat->name), t(cat->code),
            kind == 0       ? kRaw
                : kind == 1 ? kSemi
                            : kFinished,
            5000.0, 10.0, g.inprice.toVariant(), g.outprice.toVariant(), g.inprice.times(1.3).toVariant(),
            g.inprice.toVariant(), g.outprice.times(0.95).toVariant(), g.outprice.times(0.9).toVariant(), QString(),
            kMaker, kMaker };
        // Kind lists hold indexes into m_goods, so the index is taken before the goods is
        // appended.
        m_byKind[kind] << int(m_goods.size());
        m_goods << g;
    }
    InsertRows(m_db, QStringLiteral("tGoods"),
        { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
            QStringLiteral("barcode"), QStringLiteral("units"), QStringLiteral("bigunits"),
            QStringLiteral("conversion"), QStringLiteral("py"), QStringLiteral("goodstype"), QStringLiteral("typecode"),
            QStringLiteral("goodscategory"), QStringLiteral("depotup"), QStringLiteral("depotdown"),
            QStringLiteral("inprice"), QStringLiteral("outprice"), QStringLiteral("inpricelimit"),
            QStringLiteral("outpricelimit"), QStringLiteral("price1"), QStringLiteral("price2"),
            QStringLiteral("\"memo\""), QStringLiteral("maker"), QStringLiteral("editor") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"),
            QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("text"),
            QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"),
            QStringLiteral("float8"), QStringLiteral("numeric"), QStringLiteral("numeric"), QStringLiteral("numeric"),
            QStringLiteral("numeric"), QStringLiteral("numeric"), QStringLiteral("numeric"), QStringLiteral("text"),
            QStringLiteral("text"), QStringLiteral("text") },
        goods);

    // Bills of materials: every semi-finished and finished goods is made of two to five parts;
    // finished goods may take semi-finished parts too. Materials are drawn from the parts store.
    QList<Row> bom, bomLines;
    for (int kind : { 1, 2 }) {
        for (int p : std::as_const(m_byKind[kind])) {
            // For a finished product, half the time its first part is drawn from the semi-finished
            // goods; the chance is drawn only for finished products when semi-finished goods
            // exist.
            const QList<int>& pool = kind == 2 && !m_byKind[1].isEmpty() && chance(0.5) ? m_byKind[1] : m_byKind[0];
            if (pool.isEmpty() && m_byKind[0].isEmpty())
                continue;
            QList<BomLine> lines;
            // Two to five draws; a draw that repeats a material is dropped, not redrawn, so a
            // product can end with fewer parts than drawn.
            const int parts = 2 + pick(4);
            for (int k = 0; k < parts; ++k) {
                const QList<int>& from = k == 0 ? pool : m_byKind[0];
                if (from.isEmpty())
                    continue;
                const int m = from.at(pick(int(from.size())));
                if (std::any_of(lines.cbegin(), lines.cend(), [m](const BomLine& l) { return l.goods == m; }))
                    continue;
                // One to four of each material per product.
                lines << BomLine { m, double(1 + pick(4)) };
            }
            if (lines.isEmpty())
                continue;
            m_boms.insert(p, lines);
            const Goods& g = m_goods[p];
            // The tBOM row takes the spec and unit from columns 2 and 4 of the goods row written
            // above.
            bom << Row { g.code, g.name, goods[p][2], goods[p][4] };
            for (const BomLine& l : std::as_const(lines))
                bomLines << Row { g.code, m_goods[l.goods].code, l.base, kPartsDepot };
        }
    }
    InsertRows(m_db, QStringLiteral("tBOM"),
        { QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
            QStringLiteral("units") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text") }, bom);
    InsertRows(m_db, QStringLiteral("tBOMDetail"),
        { QStringLiteral("productcode"), QStringLiteral("goodscode"), QStringLiteral("\"number\""),
            QStringLiteral("depotname") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("text") }, bomLines);

    // Partners: customers and suppliers, about half each, some with opening balances.
    QList<Row> partners;
    QSet<QString> names;
    for (int i = 0; i < m_o.partners; ++i) {
        // Even indexes are customers and odd ones suppliers, so with at least two partners both
        // lists hold at least one.
        const bool customer = i % 2 == 0;
        QString name = any(kCities) + any(kTradeNames) + (customer ? any(kCustomerKinds) : any(kSupplierKinds));
        // A repeated name gets the partner's index as a branch suffix.
        if (names.contains(name))
            name += QStringLiteral("%1分公司").arg(i);
        names.insert(name);
        QList<const Category*> cats;
        for (const Category& c : kCustTree)
            if (c.kind == (customer ? 0 : 1))
                cats << &c;
        const Category* cat = cats.at(pick(int(cats.size())));
        // The chance is drawn for every partner; the amount becomes a customer's receivable
        // opening (startmoneys) or a supplier's payable one (startmoneyf), the other being 0.
        const Money opening = chance(0.3) ? amount(1000, 50000) : Money();
        // Codes are KH or GY plus the partner's index + 1, so customers take the odd numbers and
        // suppliers the even ones.
        partners << Row { QStringLiteral("%1%2")
                              .arg(customer ? QStringLiteral("KH") : QStringLiteral("GY"))
                              .arg(i + 1, 4, 10, QLatin1Char('0')),
            name, any(kZones), PinyinInitials(name), t(cat->name), t(cat->code),
            QStringLiteral("0%1-%2").arg(10 + pick(90)).arg(60000000 + pick(30000000)),
            QStringLiteral("13%1").arg(100000000 + pick(900000000)), any(kSurnames) + any(kGivenNames),
            name.left(2) + QStringLiteral("市%1路%2号").arg(any(kTradeNames)).arg(1 + pick(300)),
            customer ? opening.toVariant() : QVariant(0.0), customer ? QVariant(0.0) : opening.toVariant(), kMaker,
            kMaker };
        (customer ? m_customers : m_suppliers) << int(m_partners.size());
        m_partners << Partner { name, customer };
    }
    InsertRows(m_db, QStringLiteral("tCustom"),
        { QStringLiteral("custcode"), QStringLiteral("custname"), QStringLiteral("zone"), QStringLiteral("py"),
            QStringLiteral("custtype"), QStringLiteral("typecode"), QStringLiteral("tel"), QStringLiteral("mobile"),
            QStringLiteral("contact"), QStringLiteral("address"), QStringLiteral("startmoneys"),
            QStringLiteral("startmoneyf"), QStringLiteral("maker"), QStringLiteral("editor") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"),
            QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"),
            QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("numeric"), QStringLiteral("numeric"),
            QStringLiteral("text"), QStringLiteral("text") },
        partners);

    m_accounts = { QStringLiteral("现金"), QStringLiteral("工商银行基本户"), QStringLiteral("建设银行一般户") };
    InsertRows(m_db, QStringLiteral("tAccount"),
        { QStringLiteral("\"name\""), QStringLiteral("account"), QStringLiteral("bankname"),
            QStringLiteral("startmoney") },
        { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("numeric") },
        { Row { m_accounts[0], QString(), QString(), 20000.0 },
            Row { m_accounts[1], QStringLiteral("6222021001012345678"), QStringLiteral("中国工商银行"), 500000.0 },
            Row { m_accounts[2], QStringLiteral("6227001002098765432"), QStringLiteral("中国建设银行"), 200000.0 } });

    // Index 0 of both partner lists exists because the first partner is a customer and the second
    // a supplier, and check requires at least two.
    ExecSql(m_db,
        QStringLiteral("update tSoftInfo set defaultdepot = ?, defaultmeterialdepot = ?, defaultdepart = ?, "
                       "defaultsupply = ?, defaultcust = ?"),
        { kMainDepot, kPartsDepot, kDepartments[2], m_partners[m_suppliers[0]].name, m_partners[m_customers[0]].name });
    ExecSql(m_db, QStringLiteral("update tCompany set company = ?, contact = ?, tel = ?"),
        { QStringLiteral("华信电器制造有限公司"), m_employees[0], QStringLiteral("0571-88886666") });
}

// Writes one bill of the given kind for the day into the row buffers and updates m_stock; it
// returns false when no goods line could be made.
bool Generator::makeBill(const QDate& day, const KindShare& kind)
{
    const QString name = QString::fromUtf8(kind.name);
    const QString logo = QString::fromUtf8(kind.logo);
    const bool production = name == QStringLiteral("生产加工");
    const bool transfer = name == QStringLiteral("仓库调拨");
    const bool sale = name.startsWith(QStringLiteral("销售"));
    const bool purchase = name.startsWith(QStringLiteral("采购"));
    const bool department = name.startsWith(QStringLiteral("部门"));
    const bool count = name == QStringLiteral("库存盘点");

    // Where the goods go: parts are bought into the parts store and issued to the workshop from
    // there; appliances are made into the finished store (their parts into the parts store),
    // bought for resale into the main depot, moved to the shop and the main depot and sold from
    // all three.
    const QList<int>& raw = m_byKind[0];
    const QList<int>& semi = m_byKind[1];
    const QList<int>& finished = m_byKind[2];
    // A copy of all goods in kind order, the pool of a stock count in the main depot and of other
    // receipts and issues.
    const QList<int> everything = raw + semi + finished;
    QString depot = kMainDepot;
    QString cust;
    const QList<int>* pool = &everything;
    const Partner* partner = nullptr;
    if (sale) {
        partner = &m_partners[any(m_customers)];
        const int roll = pick(4);
        depot = roll < 2 ? kFinishedDepot : roll == 2 ? kShopDepot : kMainDepot;
        pool = &finished;
    } else if (purchase) {
        partner = &m_partners[any(m_suppliers)];
        const bool parts = chance(0.7);
        depot = parts ? kPartsDepot : kMainDepot;
        pool = parts ? &raw : &finished;
    } else if (department) {
        // Department bills go to 生产部 or 仓储部.
        cust = any(kDepartments.mid(2, 2));
        depot = kPartsDepot;
        pool = &raw;
    } else if (transfer) {
        const bool fromFinished = chance(0.6);
        depot = fromFinished ? kFinishedDepot : kMainDepot;
        // For a transfer, cust holds the receiving depot: from the finished store half go to the
        // main depot and half to the shop, from the main depot always to the shop.
        cust = fromFinished && chance(0.5) ? kMainDepot : kShopDepot;
        pool = &finished;
    } else if (production) {
        const bool parts = !semi.isEmpty() && chance(0.3);
        depot = parts ? kPartsDepot : kFinishedDepot;
        pool = parts ? &semi : &finished;
    } else if (count) {
        depot = any(kDepots);
        // The count's pool follows the depot: raw materials in the parts store, everything in the
        // main depot, finished goods elsewhere.
        pool = depot == kPartsDepot ? &raw : depot == kMainDepot ? &everything : &finished;
    } else {
        // Other receipts and issues take any partner, customer or supplier.
        partner = &m_partners[pick(int(m_partners.size()))]; // other receipts and issues
    }
    if (partner)
        cust = partner->name;

    // The number is taken before any line is made, so it stays used when the bill writes nothing.
    const QString code = number(logo, day);
    const bool out = kind.sign < 0;
    // One to twenty-one lines wanted, with three attempts per wanted line; duplicate goods and
    // goods the stock rules out use up attempts.
    const int wanted = 1 + pick(21); // about ten lines a bill once short stock has dropped some
    auto candidate = [&]() { return pool->isEmpty() ? -1 : pool->at(pick(int(pool->size()))); };

    QSet<int> used;
    Money total;
    int lines = 0;
    for (int attempt = 0; attempt < wanted * 3 && lines < wanted; ++attempt) {
        const int g = candidate();
        if (g < 0 || used.contains(g))
            continue;
        const Goods& goods = m_goods[g];
        // Quantities up to 60 for production, 100 for raw materials and 20 for other goods, before
        // the stock limits below.
        double qty = double(1 + pick(production ? 60 : goods.kind == 0 ? 100 : 20));
        Money price = sale ? goods.outprice.times(0.9 + 0.2 * unit()).round(2)
                           : goods.inprice.times(0.9 + 0.2 * unit()).round(2);
        QList<Row> materials;
        if (production) {
            const QList<BomLine> bom = m_boms.value(g);
            if (bom.isEmpty())
                continue;
            // As many as the materials in store allow, at most what was planned.
            for (const BomLine& l : bom)
                qty = std::min(qty, std::floor(stock(kPartsDepot, l.goods) / l.base));
            if (depot == kPartsDepot)
                qty = std::floor(qty / 2); // its own parts are drawn from the same store
            if (qty < 1)
                continue;
            Money cost;
            for (const BomLine& l : bom) {
                const Goods& m = m_goods[l.goods];
                cost += m.inprice.times(l.base);
                // Material rows record the stock before this bill draws on it; the material is
                // then taken out of the parts store at base × quantity.
                materials << Row { code, goods.code, m.code, m.inprice.toVariant(), l.base * qty, 1.0, QString(), 0.0,
                    kPartsDepot, l.base, stock(kPartsDepot, l.goods) };
                stock(kPartsDepot, l.goods) -= l.base * qty;
            }
            // The product is priced at its material cost at the materials' buying prices.
            price = cost;
        } else if (count) {
            // A count corrects by -3 to +3; 0 becomes +1, and a correction that would leave
            // negative stock drops the goods.
            qty = double(pick(7) - 3);
            if (qty == 0)
                qty = 1;
            if (stock(depot, g) + qty < 0)
                continue;
            price = goods.inprice;
        } else if (out) {
            const double have = stock(depot, g);
            if (have < 1)
                continue;
            // An issue takes 20% to 80% of what the depot holds, rounded down, but at least 1;
            // goods with less than 1 in stock are dropped.
            qty = std::min(qty, std::floor(have * (0.2 + 0.6 * unit())));
            if (qty < 1)
                qty = 1;
        } else if (name == QStringLiteral("销售退货") || name == QStringLiteral("部门退料")) {
            qty = double(1 + pick(5));
        }
        const double discount = sale && chance(0.2) ? 0.95 : 1.0;
        const Money money = price.times(qty * discount);
        // The values follow the tBillDetail columns up to depotnum: the quantity is also the small
        // number, the big number and inprice are 0, and depotnum is the stock before this line.
        m_lineRows << Row { code, goods.code, price.toVariant(), qty, discount, money.toVariant(), qty, 0.0, QString(),
            0.0, stock(depot, g) };
        m_materialRows += materials;
        // Orders (sign 0) change no stock; every other kind adds or removes the quantity in the
        // bill's depot.
        if (kind.sign != 0)
            stock(depot, g) += kind.sign * qty;
        // A transfer's sign of -1 took the goods from the source depot, and the receiving depot
        // held in cust gains them here.
        if (transfer)
            stock(cust, g) += qty;
        used.insert(g);
        total += money;
        ++lines;
    }
    if (lines == 0) {
        // Nothing to issue or make: the day buys parts instead (the number stays taken, as a
        // deleted bill leaves it).
        return false;
    }
    m_result.lines += lines;
    const QString user = employee();
    // Bill heads are written unaudited (check 0); one in ten is marked 加急.
    m_billRows << Row { code, day, cust, depot, kMaker, user, chance(0.1) ? QStringLiteral("加急") : QString(), name,
        kind.sign, QString(), 0 };
    // The lines carry their head as they are written (a line written without it would take it from
    // the head row by row).
    for (qsizetype i = m_lineRows.size() - lines; i < m_lineRows.size(); ++i)
        m_lineRows[i] << name << day << cust << depot << user << kind.sign;
    m_pendingBills << code;
    ++m_result.bills;

    // Only purchase receipts and sale issues are paid (six in ten at once) and kept for the next
    // month's invoices.
    if (partner && (name == QStringLiteral("采购入库") || name == QStringLiteral("销售出库"))) {
        if (chance(0.6))
            payFor(code, day, *partner, total);
        (sale ? m_openSales : m_openPurchases) << QPair<QString, Money> { partner->name, total };
    }
    return true;
}

void Generator::payFor(const QString& billcode, const QDate& day, const Partner& partner, const Money& total)
{
    // A zero or negative total writes no payment and draws nothing from the random stream.
    if (total.isZero() || total.isNegative())
        return;
    // Paid up to 19 days after the bill, but never after today.
    QDate when = day.addDays(pick(20));
    if (when > m_today)
        when = m_today;
    const QString prefix = partner.customer ? QStringLiteral("SK") : QStringLiteral("FK");
    const QString code = number(prefix, when);
    // Most bills are settled in full, some in part, a few with a small amount written off.
    Money paid = total;
    Money free;
    const int roll = pick(10);
    if (roll < 2)
        paid = total.times(0.3 + 0.5 * unit()).round(2);
    else if (roll == 2 && total > Money(10)) {
        // The written-off part is the total's amount below a multiple of ten: a total of 1234.56
        // is paid as 1230.00 with 4.56 written off.
        free = Money::fromUnits(total.units() % (10 * Money::Scale)); // the odd amount below ten
        paid = total - free;
    }
    // Sign 1 for money received from a customer, -1 for money paid to a supplier.
    m_payRows << Row { code, when, partner.name, any(m_accounts), any(kCashTypes), QString(), employee(), kMaker,
        partner.customer ? 1 : -1 };
    m_payLineRows << Row { code, billcode, paid.toVariant(), free.toVariant(), QString() };
    ++m_result.payments;
}

void Generator::monthly(const QDate& month)
{
    // Rent, wages and the like every month; now and then an income.
    for (int i = 0; i < 3; ++i) {
        // Two expenses and, half the time, one income on random days of the month; a day after
        // today is skipped.
        const QDate day = month.addDays(pick(month.daysInMonth()));
        if (day > m_today)
            continue;
        const bool income = i == 2;
        if (income && !chance(0.5))
            continue;
        m_cashRows << Row { number(income ? QStringLiteral("SR") : QStringLiteral("ZC"), day), QString(), day,
            income ? any(kIncomes) : any(kExpenses), income ? QStringLiteral("收入") : QStringLiteral("支出"),
            any(m_accounts), any(kCashTypes), amount(200, 20000).toVariant(), employee(), QString(), income ? 1 : -1 };
    }
    // Invoices for a part of last month's trade, and a rare balance adjustment.
    for (auto* open : { &m_openSales, &m_openPurchases }) {
        const bool sales = open == &m_openSales;
        // About one in two of the open bills is invoiced, stepping forward by 1 to 4 entries.
        for (qsizetype i = 0; i < open->size(); i += 1 + pick(4)) {
            const QDate day = month.addDays(pick(28));
            // Once a drawn day passes today, the remaining entries are not invoiced; they are
            // cleared with the rest.
            if (day > m_today)
                break;
            m_invoiceRows << Row { number(sales ? QStringLiteral("KP") : QStringLiteral("SP"), day),
                QStringLiteral("NO.%1").arg(10000000 + pick(90000000)), day,
                sales ? QStringLiteral("开票") : QStringLiteral("收票"), open->at(i).first,
                open->at(i).second.toVariant(), employee(), QString() };
        }
        open->clear();
    }
    if (chance(0.5)) {
        const Partner& p = m_partners[pick(int(m_partners.size()))];
        const QDate day = month.addDays(pick(month.daysInMonth()));
        if (day <= m_today) {
            // A balance adjustment of -500 to 2000, on the receivable side for a customer and on
            // the payable side for a supplier.
            const Money m = amount(-500, 2000);
            m_costRows << Row { number(QStringLiteral("CC"), day), day, p.name,
                p.customer ? m.toVariant() : QVariant(0.0), p.customer ? QVariant(0.0) : m.toVariant(), employee(),
                QStringLiteral("对账调整") };
        }
    }
}

void Generator::flush()
{
    const QString text = QStringLiteral("text");
    const QString numeric = QStringLiteral("numeric");
    const QString real = QStringLiteral("float8");
    const QString date = QStringLiteral("date");
    // Every buffer is inserted before the audit, so AuditBatch finds the heads, lines and material
    // lines of the bills it posts; each column list matches the order the rows were built in.
    InsertRows(m_db, QStringLiteral("tBill"),
        { QStringLiteral("billcode"), QStringLiteral("adddate"), QStringLiteral("custname"),
            QStringLiteral("depotname"), QStringLiteral("maker"), QStringLiteral("\"user\""),
            QStringLiteral("\"memo\""), QStringLiteral("billtype"), QStringLiteral("\"sign\""),
            QStringLiteral("relationbill"), QStringLiteral("\"check\"") },
        { text, date, text, text, text, text, text, text, QStringLiteral("int"), text, QStringLiteral("int") },
        m_billRows);
    InsertRows(m_db, QStringLiteral("tBillDetail"),
        { QStringLiteral("billcode"), QStringLiteral("goodscode"), QStringLiteral("price"),
            QStringLiteral("\"number\""), QStringLiteral("discount"), QStringLiteral("\"money\""),
            QStringLiteral("smallnumber"), QStringLiteral("bignumber"), QStringLiteral("detailnote"),
            QStringLiteral("inprice"), QStringLiteral("depotnum"), QStringLiteral("btype"), QStringLiteral("bdate"),
            QStringLiteral("bcust"), QStringLiteral("bdepot"), QStringLiteral("buser"), QStringLiteral("bsign") },
        { text, text, numeric, real, real, numeric, real, real, text, numeric, real, text, date, text, text, text,
            QStringLiteral("int") },
        m_lineRows);
    InsertRows(m_db, QStringLiteral("tProductDetail"),
        { QStringLiteral("billcode"), QStringLiteral("productcode"), QStringLiteral("goodscode"),
            QStringLiteral("price"), QStringLiteral("\"number\""), QStringLiteral("discount"),
            QStringLiteral("detailnote"), QStringLiteral("inprice"), QStringLiteral("depotname"),
            QStringLiteral("basenumber"), QStringLiteral("depotnum") },
        { text, text, text, numeric, real, real, text, numeric, text, real, real }, m_materialRows);
    InsertRows(m_db, QStringLiteral("tPay"),
        { QStringLiteral("billcode"), QStringLiteral("adddate"), QStringLiteral("custname"), QStringLiteral("account"),
            QStringLiteral("cashtype"), QStringLiteral("\"memo\""), QStringLiteral("\"user\""), QStringLiteral("maker"),
            QStringLiteral("\"sign\"") },
        { text, date, text, text, text, text, text, text, QStringLiteral("int") }, m_payRows);
    InsertRows(m_db, QStringLiteral("tPayDetail"),
        { QStringLiteral("billcode"), QStringLiteral("relationbill"), QStringLiteral("paymoney"),
            QStringLiteral("freemoney"), QStringLiteral("detailmemo") },
        { text, text, numeric, numeric, text }, m_payLineRows);
    InsertRows(m_db, QStringLiteral("tCost"),
        { QStringLiteral("billcode"), QStringLiteral("adddate"), QStringLiteral("custname"), QStringLiteral("skcost"),
            QStringLiteral("fkcost"), QStringLiteral("\"user\""), QStringLiteral("\"memo\"") },
        { text, date, text, numeric, numeric, text, text }, m_costRows);
    InsertRows(m_db, QStringLiteral("tInvoice"),
        { QStringLiteral("cashcode"), QStringLiteral("oldbill"), QStringLiteral("adddate"), QStringLiteral("billtype"),
            QStringLiteral("custname"), QStringLiteral("\"money\""), QStringLiteral("\"user\""),
            QStringLiteral("\"memo\"") },
        { text, text, date, text, text, numeric, text, text }, m_invoiceRows);
    InsertRows(m_db, QStringLiteral("tOtherCash"),
        { QStringLiteral("cashcode"), QStringLiteral("oldbill"), QStringLiteral("adddate"),
            QStringLiteral("othercashname"), QStringLiteral("othercashtype"), QStringLiteral("account"),
            QStringLiteral("cashtype"), QStringLiteral("\"money\""), QStringLiteral("\"user\""),
            QStringLiteral("\"memo\""), QStringLiteral("\"sign\"") },
        { text, text, date, text, text, text, text, numeric, text, text, QStringLiteral("int") }, m_cashRows);

    // Audited in the order a stock repair takes them: date, then number.
    std::sort(m_pendingBills.begin(), m_pendingBills.end(), [&](const QString& a, const QString& b) {
        // Characters 2 to 9 are the date digits after the two-letter prefix of every stock bill;
        // on the same date the full code decides, so bills sort by prefix and then by sequence.
        const QStringView da = QStringView(a).mid(2, 8), db = QStringView(b).mid(2, 8);
        return da != db ? da < db : a < b;
    });
    // The first failure of the batch aborts the whole run with its bill code and reason.
    const TdmInOut::BatchResult r = TdmInOut(m_db).AuditBatch(m_pendingBills);
    if (!r.failures.isEmpty())
        throw DbError(QStringLiteral("演示单据 %1 审核失败：%2").arg(r.failures[0].billcode, r.failures[0].reason));

    // The buffers are emptied so that the next flush writes only rows made after this one.
    for (QList<Row>* rows : { &m_billRows, &m_lineRows, &m_materialRows, &m_payRows, &m_payLineRows, &m_costRows,
             &m_invoiceRows, &m_cashRows })
        rows->clear();
    m_pendingBills.clear();
}

void Generator::bills()
{
    // The range ends today and covers exactly `years` years: one year back plus a day, so `days`
    // counts both ends.
    const QDate first = m_today.addYears(-m_o.years).addDays(1);
    const qint64 days = first.daysTo(m_today) + 1;
    int weights = 0;
    for (const KindShare& k : kKinds)
        weights += k.weight;
    // Bills spread evenly over the days; flushed every two thousand or so, at the end of a day.
    constexpr int kFlushBills = 2000;
    QDate month(first.year(), first.month(), 1);
    monthly(month);
    int made = 0;
    for (int i = 0; i < m_o.bills; ++i) {
        // Bill i falls on day i × days / bills, spreading bills evenly: 730 bills over 365 days
        // give two a day.
        const QDate day = first.addDays(qint64(i) * days / std::max(1, m_o.bills));
        const QDate dayMonth(day.year(), day.month(), 1);
        // The month's cash, invoices and adjustment are written when the first bill of a new month
        // appears; a month that no bill falls in gets none.
        if (dayMonth != month) {
            month = dayMonth;
            monthly(month);
        }
        // A weighted choice over the kinds: a roll of 30 passes 采购订单 (6), 采购入库 (22) and 采购退货 (2)
        // and lands on 销售订单.
        int roll = pick(weights);
        const KindShare* kind = &kKinds[0];
        for (const KindShare& k : kKinds) {
            if (roll < k.weight) {
                kind = &k;
                break;
            }
            roll -= k.weight;
        }
        // When the drawn kind writes nothing, a purchase receipt is written instead on the same
        // day.
        if (!makeBill(day, *kind))
            makeBill(day, kKinds[1]); // a purchase receipt always finds parts to buy
        ++made;
        const QDate next = first.addDays(qint64(i + 1) * days / std::max(1, m_o.bills));
        // A flush happens only at a day boundary, so all bills of a day are audited in the same
        // batch.
        if (m_pendingBills.size() >= kFlushBills && next != day) {
            flush();
            if (m_o.progress)
                m_o.progress(made, m_o.bills);
        }
    }
    // The last partial batch is written and audited before the transaction is committed.
    flush();
    if (m_o.progress)
        m_o.progress(m_o.bills, m_o.bills);
}

DemoResult Generator::run()
{
    QElapsedTimer timer;
    timer.start();
    // A given day in the options fixes the date range, so the same options give the same bills on
    // any day.
    m_today = m_o.today.isValid() ? m_o.today : QDate::currentDate();
    Transaction tr(m_db);
    const LargeCache cache(m_db);
    check();
    masterData();
    bills();
    tr.commit();
    // Change announcements go out only after the commit.
    ChangeNotifier::announce(QStringLiteral("tBill"));
    ChangeNotifier::announce(QStringLiteral("tDepot"));
    m_result.seconds = double(timer.nsecsElapsed()) / 1e9;
    return m_result;
}

} // namespace

DemoResult GenerateDemoCompany(const Database& db, const DemoOptions& options)
{
    return Generator(db, options).run();
}
