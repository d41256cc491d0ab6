// report: a report window's rows written to a file or stdout, through the window's own data module
// with the window's default filter, so that a script gets the same rows and sums as the screen.
#include "AdminCli.h"

#include "app/DbError.h"
#include "app/FieldShowLayout.h"
#include "app/ui/GridWriters.h"
#include "money/TdmCost.h"
#include "money/TdmInvoice.h"
#include "money/TdmRCash.h"
#include "reports/TdmGain.h"
#include "reports/TdmRAccount.h"
#include "reports/TdmRBill.h"
#include "reports/TdmRCustCash.h"
#include "reports/TdmRDepot.h"
#include "reports/TdmRGoods.h"
#include "reports/TdmRJXC.h"
#include "reports/TdmRProduct.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace AdminCli {

namespace {

// The filter values of the command line; empty ones give no condition.
struct ReportArgs {
    // from and to always hold valid dates by the time a report runs, either the defaults or parsed
    // values.
    QDate from;
    QDate to;
    QString partner;
    QString depot;
    QString goodsCode;
    QString goodsName;
    QString spec;
    QString category;
    QString user;
    QString billCode;
    QString account;
    QString product;
    QString view;
    QString state;
    QString type;

    // Filter for the bill, order and goods-count queries. --spec goes into goodsUnit here, but
    // into model in the stock and goods filters.
    BillReportFilter bills() const
    {
        BillReportFilter f;
        f.from = from;
        f.to = to;
        f.partner = partner;
        f.depot = depot;
        f.goodsCode = goodsCode;
        f.goodsName = goodsName;
        f.goodsUnit = spec;
        f.user = user;
        f.billCode = billCode;
        return f;
    }
    // The stock filter has no dates, partner or user. Category becomes typeCode here.
    DepotFilter stock() const
    {
        DepotFilter f;
        f.goodsCode = goodsCode;
        f.goodsName = goodsName;
        f.model = spec;
        f.typeCode = category;
        f.depot = depot;
        return f;
    }
    // The goods filter carries dates but no partner, user or category. RGoodStart adds the
    // category itself.
    GoodsReportFilter goods() const
    {
        GoodsReportFilter f;
        f.from = from;
        f.to = to;
        f.goodsCode = goodsCode;
        f.goodsName = goodsName;
        f.model = spec;
        f.depot = depot;
        return f;
    }
};

// The options a report takes, besides the output options.
enum Takes : unsigned {
    // Each bit stands for options that a report accepts. Report refuses any option given whose bit
    // is not set, and optionsText lists the accepted options for --list.
    TakeDates = 1u << 0,
    TakePartner = 1u << 1,
    TakeDepot = 1u << 2,
    TakeGoods = 1u << 3, // --goods, --goods-name
    TakeUser = 1u << 4,
    TakeCategory = 1u << 5,
    TakeBillCode = 1u << 6,
    TakeViewChoice = 1u << 7,
    TakeStateChoice = 1u << 8,
    TakeSpec = 1u << 9,
    TakeAccount = 1u << 10,
    TakeType = 1u << 11,
    TakeProduct = 1u << 12,
};

// Rows a data module gives as values rather than as a query.
struct Table {
    // fields are the record's column names and the JSON keys. titles head the CSV and xlsx output.
    // Each row holds one value per field, in the same order.
    QStringList fields;
    QStringList titles;
    QList<QVariantList> rows;
};

struct ReportDef {
    QString name; // the main window's command
    QString caption; // the window's title
    // An OR of Takes bits.
    unsigned takes = 0;
    QStringList views; // what --view chooses, the window's first view first; empty: no views
    QStringList types; // what --type chooses, the window's first entry first
    // The grid layout the window shows the rows with (tFieldShow), for the view chosen.
    std::function<QString(const ReportArgs&)> layout;
    // Runs the report's query. Report reads its record for the column names and then steps through
    // its rows.
    std::function<QSqlQuery(const Database&, const ReportArgs&)> open;
    std::function<Table(const Database&, const ReportArgs&)> table = {}; // used instead of open when set
};

// Order matters: viewOf maps by index, and the first entry is the default when --view is absent.
const QStringList kViews { QStringLiteral("detail"), QStringLiteral("partner"), QStringLiteral("goods"),
    QStringLiteral("user") };
// "all" comes first because it is the default state and stateOf's fallback.
const QStringList kStates { QStringLiteral("all"), QStringLiteral("done"), QStringLiteral("open") };
const QStringList kAccountViews { QStringLiteral("summary"), QStringLiteral("ledger") };

// Example: "goods" is index 2, which gives ByGoods. An unlisted or empty value has index -1 and
// falls to Detail.
TdmRBill::View viewOf(const QString& v)
{
    switch (kViews.indexOf(v)) {
    case 1:
        return TdmRBill::View::ByPartner;
    case 2:
        return TdmRBill::View::ByGoods;
    case 3:
        return TdmRBill::View::ByUser;
    default:
        return TdmRBill::View::Detail;
    }
}

// "done" gives Done and "open" gives Open. Anything else, including "all", gives All.
TdmRBill::OrderState stateOf(const QString& s)
{
    switch (kStates.indexOf(s)) {
    case 1:
        return TdmRBill::OrderState::Done;
    case 2:
        return TdmRBill::OrderState::Open;
    default:
        return TdmRBill::OrderState::All;
    }
}

// Builds the definition of each report. The list order is the --list order, and Report picks the
// first definition whose name matches exactly.
QList<ReportDef> reports()
{
    QList<ReportDef> list;
    // The three bill query reports share one definition and differ only in the word passed to
    // TdmRBill. The lambdas capture that word by value, so each definition keeps its own.
    const QList<QPair<QString, QString>> bills { { QStringLiteral("RBillStock"), QStringLiteral("采购") },
        { QStringLiteral("RBillSale"), QStringLiteral("销售") },
        { QStringLiteral("RBillLingliao"), QStringLiteral("部门") } };
    for (const auto& [name, word] : bills)
        list.append({ name, word + QStringLiteral("单据查询"),
            TakeDates | TakePartner | TakeDepot | TakeUser | TakeGoods | TakeSpec | TakeViewChoice, kViews, {},
            [word](const ReportArgs& a) { return TdmRBill::layoutKey(word, viewOf(a.view)); },
            [word](const Database& db, const ReportArgs& a) {
                return TdmRBill(db).open(word, viewOf(a.view), a.bills());
            } });
    const QList<QPair<QString, QString>> orders { { QStringLiteral("ROrderBillStock"), QStringLiteral("采购订单") },
        { QStringLiteral("ROrderBillSale"), QStringLiteral("销售订单") } };
    // Order reports choose their state instead of a view, and they also accept --bill.
    for (const auto& [name, kind] : orders)
        list.append({ name, kind + QStringLiteral("报表"),
            TakeDates | TakePartner | TakeDepot | TakeUser | TakeGoods | TakeSpec | TakeBillCode | TakeStateChoice, {},
            {}, [](const ReportArgs&) { return QStringLiteral("rorderbill"); },
            [kind](const Database& db, const ReportArgs& a) {
                return TdmRBill(db).openOrders(kind, stateOf(a.state), a.bills());
            } });
    for (const QString& mode : { QStringLiteral("RCustGoodCount"), QStringLiteral("RSupGoodCount"),
             QStringLiteral("RUserStore"), QStringLiteral("RUserSale") }) {
        // A mode for which goodsCountMode returns nothing is left out of the list entirely.
        const auto m = TdmRBill::goodsCountMode(mode);
        if (!m)
            continue;
        list.append({ mode, m->caption, TakeDates | TakePartner | TakeUser | TakeGoods, {}, {},
            [mode](const ReportArgs&) { return mode; },
            [mode](const Database& db, const ReportArgs& a) { return TdmRBill(db).openGoodsCount(mode, a.bills()); } });
    }
    list.append({ QStringLiteral("RDepot"), QStringLiteral("库存情况"), TakeDepot | TakeGoods | TakeSpec | TakeCategory,
        {}, {}, [](const ReportArgs&) { return QStringLiteral("depotnumber"); },
        [](const Database& db, const ReportArgs& a) { return TdmRDepot(db).openStock(a.stock()); } });
    list.append({ QStringLiteral("RWarn"), QStringLiteral("库存报警"), TakeDepot | TakeGoods | TakeSpec, {}, {},
        [](const ReportArgs&) { return QStringLiteral("depotwarn"); },
        [](const Database& db, const ReportArgs& a) { return TdmRDepot(db).openWarn(a.stock()); } });
    // Shared by the two period reports built from TdmRJXC.
    const unsigned goodsPeriod = TakeDates | TakeDepot | TakeGoods | TakeSpec;
    list.append({ QStringLiteral("RJXC"), QStringLiteral("进销存报表"), goodsPeriod, {}, {},
        [](const ReportArgs&) { return QStringLiteral("jxc"); },
        [](const Database& db, const ReportArgs& a) { return TdmRJXC(db).openJXC(a.goods()); } });
    list.append({ QStringLiteral("RSaleTop"), QStringLiteral("销售排行"), goodsPeriod, {}, {},
        [](const ReportArgs&) { return QStringLiteral("saletop"); },
        [](const Database& db, const ReportArgs& a) { return TdmRJXC(db).openSaleTop(a.goods()); } });
    // The mode is appended to the name, giving RCustCashCountSK and RCustCashCountFK. It also
    // selects the caption, layout and filter mode.
    for (const QString& mode : { QStringLiteral("SK"), QStringLiteral("FK") })
        list.append({ QStringLiteral("RCustCashCount") + mode, TdmRCustCash::caption(mode),
            TakeDates | TakePartner | TakeCategory, {}, {},
            [mode](const ReportArgs&) { return TdmRCustCash::layoutKey(mode); },
            [mode](const Database& db, const ReportArgs& a) {
                CustCashFilter f;
                f.mode = mode;
                f.from = a.from;
                f.to = a.to;
                f.partner = a.partner;
                f.typeCode = a.category;
                return TdmRCustCash(db).openBalances(f);
            } });
    // Only the view "ledger" switches to the account-detail layout and the ledger query. Any other
    // view, including the default "summary", gives the summary.
    list.append({ QStringLiteral("RAccount"), QStringLiteral("账户报表"), TakeDates | TakeAccount | TakeViewChoice,
        kAccountViews, {},
        [](const ReportArgs& a) {
            return a.view == QLatin1String("ledger") ? QStringLiteral("accountdetail") : QStringLiteral("raccount");
        },
        [](const Database& db, const ReportArgs& a) {
            AccountFilter f;
            f.from = a.from;
            f.to = a.to;
            f.account = a.account;
            return a.view == QLatin1String("ledger") ? TdmRAccount(db).openLedger(f) : TdmRAccount(db).openSummary(f);
        } });
    // The first type is the default. The chosen text goes into the filter unchanged.
    list.append({ QStringLiteral("RCash"), QStringLiteral("往来账务"), TakeDates | TakePartner | TakeType, {},
        { QStringLiteral("全部"), QStringLiteral("收款"), QStringLiteral("付款") },
        [](const ReportArgs&) { return QStringLiteral("cash"); },
        [](const Database& db, const ReportArgs& a) {
            CashFilter f;
            f.from = a.from;
            f.to = a.to;
            f.partner = a.partner;
            f.type = a.type;
            return TdmRCash(db).openList(f);
        } });
    list.append({ QStringLiteral("RCost"), QStringLiteral("应收应付款调整"), TakeDates | TakePartner, {}, {},
        [](const ReportArgs&) { return QStringLiteral("cost"); },
        [](const Database& db, const ReportArgs& a) {
            CostFilter f;
            f.from = a.from;
            f.to = a.to;
            f.partner = a.partner;
            return TdmCost(db).openList(f);
        } });
    list.append({ QStringLiteral("RInvoice"), QStringLiteral("发票查询"), TakeDates | TakePartner | TakeType, {},
        { QStringLiteral("全部"), QStringLiteral("收票"), QStringLiteral("开票") },
        [](const ReportArgs&) { return QStringLiteral("invoice"); },
        [](const Database& db, const ReportArgs& a) {
            InvoiceFilter f;
            f.from = a.from;
            f.to = a.to;
            f.partner = a.partner;
            f.kind = a.type;
            return TdmInvoice(db).openList(f);
        } });
    // SP and KP choose both the caption and the layout, and the mode is passed to openSummary as
    // the filter prefix.
    for (const QString& mode : { QStringLiteral("SP"), QStringLiteral("KP") })
        list.append({ QStringLiteral("RCustInvoiceCount") + mode,
            mode == QLatin1String("SP") ? QStringLiteral("往来单位收票汇总") : QStringLiteral("往来单位开票汇总"),
            TakeDates | TakePartner | TakeCategory, {}, {},
            [mode](const ReportArgs&) {
                return mode == QLatin1String("SP") ? QStringLiteral("spinvoicecount")
                                                   : QStringLiteral("kpinvoicecount");
            },
            [mode](const Database& db, const ReportArgs& a) {
                InvoiceSummaryFilter f;
                f.prefix = mode;
                f.from = a.from;
                f.to = a.to;
                f.partner = a.partner;
                f.typeCode = a.category;
                return TdmInvoice(db).openSummary(f);
            } });
    list.append(
        { QStringLiteral("RGoodStart"), QStringLiteral("货品期初报表"), TakeDepot | TakeGoods | TakeSpec | TakeCategory,
            {}, {}, [](const ReportArgs&) { return QStringLiteral("RGoodStart"); },
            [](const Database& db, const ReportArgs& a) {
                // The dates from goods() are cleared and the category is added. Only depot, goods,
                // spec and category filter this report, because TakeDates is not among its bits.
                GoodsReportFilter f = a.goods();
                f.from = QDate();
                f.to = QDate();
                f.typeCode = a.category;
                return TdmRGoods(db).openStart(f);
            } });
    list.append({ QStringLiteral("actRGoods"), QStringLiteral("商品变动情况"), TakeDates | TakeGoods, {}, {},
        [](const ReportArgs&) { return QStringLiteral("rgoods"); },
        [](const Database& db, const ReportArgs& a) { return TdmRGoods(db).openMovement(a.goods()); } });
    // The production report's two pages: what was made, and the materials it consumed.
    const QStringList productViews { QStringLiteral("detail"), QStringLiteral("summary"),
        QStringLiteral("material-detail"), QStringLiteral("material-summary") };
    // The view string is split in two. A "summary" suffix chooses Summary and a "material" prefix
    // chooses the materials page. For example, "material-summary" gives materialLayout(Summary),
    // and the default "detail" gives productLayout(Detail).
    list.append({ QStringLiteral("RProduct"), QStringLiteral("生产报表"),
        TakeDates | TakeGoods | TakeProduct | TakeViewChoice, productViews, {},
        [](const ReportArgs& a) {
            const auto v
                = a.view.endsWith(QLatin1String("summary")) ? TdmRProduct::View::Summary : TdmRProduct::View::Detail;
            return a.view.startsWith(QLatin1String("material")) ? TdmRProduct::materialLayout(v)
                                                                : TdmRProduct::productLayout(v);
        },
        [](const Database& db, const ReportArgs& a) {
            const auto v
                = a.view.endsWith(QLatin1String("summary")) ? TdmRProduct::View::Summary : TdmRProduct::View::Detail;
            if (a.view.startsWith(QLatin1String("material")))
                return TdmRProduct(db).openMaterials({ a.from, a.to, a.product, a.goodsCode, a.goodsName }, v);
            return TdmRProduct(db).openProducts({ a.from, a.to, a.goodsCode, a.goodsName }, v);
        } });
    // The business analysis: its figures (the window's boxes by name) and its sales per day or month.
    list.append({ QStringLiteral("RGain"), QStringLiteral("营业分析"), TakeDates | TakeDepot | TakeViewChoice,
        { QStringLiteral("overview"), QStringLiteral("day"), QStringLiteral("month") }, {},
        [](const ReportArgs&) { return QString(); }, {},
        [](const Database& db, const ReportArgs& a) {
            const GainFilter f { a.from, a.to, a.depot };
            const TdmGain gain(db);
            Table t;
            // The overview view gives two columns, with one row per named figure and its text.
            if (a.view == QLatin1String("overview")) {
                t.fields = QStringList { QStringLiteral("name"), QStringLiteral("value") };
                t.titles = QStringList { QStringLiteral("项目"), QStringLiteral("数值") };
                for (const auto& [name, text] : TdmGain::overviewTexts(gain.overview(f)))
                    t.rows << QVariantList { name, text };
                return t;
            }
            // The day and month views share three columns. Only the first field's name changes,
            // and amounts are converted to double for output.
            const bool byMonth = a.view == QLatin1String("month");
            t.fields = QStringList { byMonth ? QStringLiteral("month") : QStringLiteral("adddate"),
                QStringLiteral("amount"), QStringLiteral("money") };
            t.titles = QStringList { QStringLiteral("日期"), QStringLiteral("数量"), QStringLiteral("金额") };
            for (const SalesPoint& p : byMonth ? gain.salesByMonth(f) : gain.salesByDay(f))
                t.rows << QVariantList { p.label, p.quantity, p.amount.toDouble() };
            return t;
        } });
    return list;
}

// Lists the options in a fixed order. Example: RAccount gives "--from --to --view summary|ledger
// --account".
QString optionsText(const ReportDef& r)
{
    const unsigned takes = r.takes;
    QStringList o;
    if (takes & TakeDates)
        o << QStringLiteral("--from --to");
    if (takes & TakePartner)
        o << QStringLiteral("--partner");
    if (takes & TakeDepot)
        o << QStringLiteral("--depot");
    if (takes & TakeUser)
        o << QStringLiteral("--user");
    if (takes & TakeGoods)
        o << QStringLiteral("--goods --goods-name");
    if (takes & TakeSpec)
        o << QStringLiteral("--spec");
    if (takes & TakeCategory)
        o << QStringLiteral("--category");
    if (takes & TakeBillCode)
        o << QStringLiteral("--bill");
    if (takes & TakeViewChoice)
        o << QStringLiteral("--view ") + r.views.join(u'|');
    if (takes & TakeStateChoice)
        o << QStringLiteral("--state ") + kStates.join(u'|');
    if (takes & TakeAccount)
        o << QStringLiteral("--account");
    if (takes & TakeType)
        o << QStringLiteral("--type ") + r.types.join(u'|');
    if (takes & TakeProduct)
        o << QStringLiteral("--product");
    return o.join(u' ');
}

// A value as the file shows it: numbers in full precision, dates as yyyy-MM-dd.
QString cellText(const QVariant& v)
{
    // A null value gives empty text. Doubles keep 15 significant digits, so 0.1+0.2 shows as 0.3.
    // Other types use QVariant's own text.
    if (v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Nulls become JSON null and numeric types become JSON numbers. Other values, including dates,
// become the same text as in the CSV.
QJsonValue jsonValue(const QVariant& v)
{
    if (v.isNull())
        return QJsonValue();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Bool:
        return v.toBool();
    default:
        return cellText(v);
    }
}

// Used to decide which xlsx cells stay numeric. Bool is not in the list, so a bool is written as
// its text.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

// Validates every option against the chosen report before connecting. It then gathers the fields,
// titles and rows and writes them as CSV, JSON or xlsx, to --out or to stdout.
int Report(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("把报表窗口的数据写成文件：与窗口用同一个数据模块、同样的条件，合计与窗口相同。"
                       "没有给出日期时用窗口的默认期间（最近 30 天到今天）。列标题取窗口的列设置。"
                       "CSV 为 UTF-8（带 BOM），第一行为列标题；JSON 为对象数组，键为字段名；xlsx 为一张工作表。"
                       "不给 --out 时 CSV 和 JSON 写到标准输出。用 --list 列出报表及其条件。"));
    cl.addPositional(QStringLiteral("NAME"), QStringLiteral("报表名（主窗口的命令名，如 RBillSale）"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("列出报表名、标题和条件"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("起始日期 yyyy-MM-dd"), QStringLiteral("D"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("截止日期 yyyy-MM-dd"), QStringLiteral("D"));
    const QCommandLineOption partner(
        QStringLiteral("partner"), QStringLiteral("往来单位（名称中含）"), QStringLiteral("X"));
    const QCommandLineOption depot(QStringLiteral("depot"), QStringLiteral("仓库"), QStringLiteral("X"));
    const QCommandLineOption goods(QStringLiteral("goods"), QStringLiteral("货品编码"), QStringLiteral("X"));
    const QCommandLineOption goodsName(
        QStringLiteral("goods-name"), QStringLiteral("货品名称（含）"), QStringLiteral("X"));
    const QCommandLineOption spec(QStringLiteral("spec"), QStringLiteral("规格型号（含）"), QStringLiteral("X"));
    const QCommandLineOption category(QStringLiteral("category"), QStringLiteral("货品类别编码"), QStringLiteral("X"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("经办人"), QStringLiteral("X"));
    const QCommandLineOption bill(QStringLiteral("bill"), QStringLiteral("单据号码"), QStringLiteral("X"));
    const QCommandLineOption account(QStringLiteral("account"), QStringLiteral("账户名称"), QStringLiteral("X"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("类型（见 --list）"), QStringLiteral("T"));
    const QCommandLineOption product(
        QStringLiteral("product"), QStringLiteral("生产报表材料视图：产品编码"), QStringLiteral("X"));
    const QCommandLineOption view(QStringLiteral("view"), QStringLiteral("视图（见 --list）"), QStringLiteral("V"));
    const QCommandLineOption state(
        QStringLiteral("state"), QStringLiteral("订单状态：") + kStates.join(u'|'), QStringLiteral("S"));
    const QCommandLineOption format(
        QStringLiteral("format"), QStringLiteral("csv、xlsx 或 json；默认 csv"), QStringLiteral("F"));
    const QCommandLineOption outFile(
        QStringLiteral("out"), QStringLiteral("输出文件；xlsx 必须给出"), QStringLiteral("FILE"));
    for (const QCommandLineOption* o : { &list, &from, &to, &partner, &depot, &goods, &goodsName, &spec, &category,
             &user, &bill, &account, &type, &product, &view, &state, &format, &outFile })
        cl.addOption(*o);
    // NAME is optional at this point because --list needs none. The check for a missing NAME
    // follows below.
    if (const auto done = cl.parse(0, 1))
        return *done;

    const QList<ReportDef> all = reports();
    // --list answers before a name or any other option is checked, and it never connects to the
    // database.
    if (cl.isSet(list)) {
        for (const auto& r : all)
            out() << r.name.leftJustified(20) << r.caption.leftJustified(10) << optionsText(r) << Qt::endl;
        return int(Success);
    }
    if (cl.positional().isEmpty())
        return cl.usageError(QStringLiteral("缺少报表名（用 --list 列出报表）"));
    const QString name = cl.positional().constFirst();
    // The name must match exactly, including case.
    const auto found = std::find_if(all.cbegin(), all.cend(), [&](const ReportDef& r) { return r.name == name; });
    if (found == all.cend())
        return cl.usageError(QStringLiteral("未知的报表：%1（用 --list 列出报表）").arg(name));
    const ReportDef& report = *found;

    ReportArgs a;
    const QDate today = QDate::currentDate();
    // These are the window's default dates. A --from alone keeps the end date at today, and a --to
    // alone keeps the start date at today minus 30 days.
    a.from = today.addDays(-30);
    a.to = today;
    // Both date options are handled by one loop. An invalid date is a usage error that names the
    // option it came from.
    for (const auto& [option, date] : { std::pair { &from, &a.from }, std::pair { &to, &a.to } }) {
        if (!cl.isSet(*option))
            continue;
        *date = QDate::fromString(cl.value(*option), Qt::ISODate);
        if (!date->isValid())
            return cl.usageError(
                QStringLiteral("--%1 不是日期（yyyy-MM-dd）：%2").arg(option->names().constFirst(), cl.value(*option)));
    }
    // This check runs after both dates are settled. For example, a --from later than today with no
    // --to is refused.
    if (a.from > a.to)
        return cl.usageError(QStringLiteral("起始日期晚于截止日期"));
    a.partner = cl.value(partner);
    a.depot = cl.value(depot);
    a.goodsCode = cl.value(goods);
    a.goodsName = cl.value(goodsName);
    a.spec = cl.value(spec);
    a.category = cl.value(category);
    a.user = cl.value(user);
    a.billCode = cl.value(bill);
    a.account = cl.value(account);
    a.product = cl.value(product);
    // value(0) gives an empty string when the report has no types or views, so their defaults are
    // empty.
    a.type = cl.isSet(type) ? cl.value(type) : report.types.value(0);
    a.view = cl.isSet(view) ? cl.value(view) : report.views.value(0);
    a.state = cl.isSet(state) ? cl.value(state) : kStates.constFirst();
    // Only a view actually given is checked. The default is always the report's first view.
    if (cl.isSet(view) && !report.views.contains(a.view))
        return cl.usageError(QStringLiteral("--view 应为 %1：%2").arg(report.views.join(u'|'), a.view));
    // This check runs before the needs table below, so --product on a report without material
    // views gets this message.
    if (cl.isSet(product) && !a.view.startsWith(QLatin1String("material")))
        return cl.usageError(QStringLiteral("--product 只用于材料视图（--view material-detail 或 material-summary）"));
    if (cl.isSet(type) && !report.types.contains(a.type))
        return cl.usageError(QStringLiteral("--type 应为 %1：%2").arg(report.types.join(u'|'), a.type));
    // The default "all" always passes. A given value must be one of kStates.
    if (!kStates.contains(a.state))
        return cl.usageError(QStringLiteral("--state 应为 %1：%2").arg(kStates.join(u'|'), a.state));
    // An option the window has no box for is refused rather than silently ignored.
    const QList<std::pair<const QCommandLineOption*, unsigned>> needs { { &from, TakeDates }, { &to, TakeDates },
        { &partner, TakePartner }, { &depot, TakeDepot }, { &goods, TakeGoods }, { &goodsName, TakeGoods },
        { &spec, TakeSpec }, { &category, TakeCategory }, { &user, TakeUser }, { &bill, TakeBillCode },
        { &view, TakeViewChoice }, { &state, TakeStateChoice }, { &account, TakeAccount }, { &type, TakeType },
        { &product, TakeProduct } };
    // Example: --account on RBillSale is refused with "报表 RBillSale 没有条件 --account", exit code 2.
    for (const auto& [option, need] : needs)
        if (cl.isSet(*option) && !(report.takes & need))
            return cl.usageError(
                QStringLiteral("报表 %1 没有条件 --%2").arg(report.name, option->names().constFirst()));
    const QString kind = cl.isSet(format) ? cl.value(format) : QStringLiteral("csv");
    if (kind != QLatin1String("csv") && kind != QLatin1String("json") && kind != QLatin1String("xlsx"))
        return cl.usageError(QStringLiteral("--format 应为 csv、xlsx 或 json：") + kind);
    // An xlsx workbook cannot go to stdout, so --out is required.
    if (kind == QLatin1String("xlsx") && !cl.isSet(outFile))
        return cl.usageError(QStringLiteral("xlsx 格式须用 --out 给出文件"));

    return Guard([&] {
        const auto conn = cl.connect();
        const Database& db = conn->db();
        // A table report fills everything in one call. For query reports the same three references
        // are filled below.
        Table table = report.table ? report.table(db, a) : Table {};
        QStringList& fields = table.fields;
        QStringList& titles = table.titles;
        QList<QVariantList>& rows = table.rows;
        if (!report.table) {
            QSqlQuery q = report.open(db, a);
            const QSqlRecord record = q.record();
            // The window's shown columns that the query has, in its order; all fields without a layout.
            for (const ColumnSpec& col : FieldShowLayout(db).shownColumns(report.layout(a), true)) {
                if (record.indexOf(col.field) >= 0 && !fields.contains(col.field, Qt::CaseInsensitive)) {
                    fields << record.fieldName(record.indexOf(col.field));
                    titles << (col.title.isEmpty() ? col.field : col.title);
                }
            }
            // If no layout column matched, or there is no layout, all query columns are used in
            // query order, with their names as titles.
            if (fields.isEmpty()) {
                for (int i = 0; i < record.count(); ++i)
                    fields << record.fieldName(i);
                titles = fields;
            }
            // Values are read by field name, in the same order as fields, so each row lines up
            // with the titles.
            while (q.next()) {
                QVariantList row;
                row.reserve(fields.size());
                for (const QString& f : std::as_const(fields))
                    row << q.value(f);
                rows << row;
            }
        }
        QByteArray bytes;
        // The output is one object per row, keyed by field. QJsonObject keeps its keys sorted, so
        // key order does not follow the column order.
        if (kind == QLatin1String("json")) {
            QJsonArray array;
            for (const QVariantList& row : std::as_const(rows)) {
                QJsonObject o;
                for (int i = 0; i < fields.size(); ++i)
                    o.insert(fields.at(i), jsonValue(row.at(i)));
                array.append(o);
            }
            bytes = QJsonDocument(array).toJson(QJsonDocument::Indented);
        } else if (kind == QLatin1String("csv")) {
            QList<QStringList> texts;
            for (const QVariantList& row : std::as_const(rows)) {
                QStringList t;
                for (const QVariant& v : row)
                    t << cellText(v);
                texts << t;
            }
            // CSV cells are the cellText forms, under the titles row.
            bytes = GridWriters::Csv(titles, texts);
        } else {
            // Numbers stay numbers in the workbook; everything else is written as its text.
            for (QVariantList& row : rows)
                for (QVariant& v : row)
                    if (!isNumber(v))
                        v = cellText(v);
            // The workbook is written to --out here, and bytes stays empty for xlsx.
            GridWriters::WriteXlsx(cl.value(outFile), titles, rows);
        }
        // The row count goes to stderr, so it never mixes with data written to stdout.
        if (cl.isSet(outFile)) {
            if (kind != QLatin1String("xlsx"))
                GridWriters::WriteFile(cl.value(outFile), bytes);
            err() << QStringLiteral("%1 行写入 %2").arg(rows.size()).arg(cl.value(outFile)) << Qt::endl;
        } else {
            QTextStream& s = out();
            // Whatever the text stream has buffered is flushed first so it comes before the raw
            // bytes. A short write to stdout becomes a DbError with exit code 1.
            s.flush();
            QFile stdoutFile;
            if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(bytes) != bytes.size())
                throw DbError(QStringLiteral("无法写到标准输出"));
        }
        return int(Success);
    });
}

} // namespace AdminCli
