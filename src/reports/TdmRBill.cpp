/*
 * Builds the SQL behind the bill reports and opens it through OpenSql with positional parameters.
 * A report word such as "采购" resolves through kindOf to a Kind, which holds its in and back bill
 * kinds and a sign factor. open then runs either the detail query over vBillDetail or a summary
 * that left-joins per-kind sums to a driving list of partners, goods or operators. lineConditions
 * turns the filter boxes into " and …" fragments and pushes their values in placeholder order, so
 * each caller must bind its values in the order their ? marks appear in the final text. openOrders
 * and openGoodsCount follow the same pattern for order fulfilment and for partner-by-goods totals.
 */
#include "reports/TdmRBill.h"

#include "app/ListFilter.h"
#include "bills/TdmBillType.h"
#include "reports/ReportLines.h"

namespace {
// Both state captions are spliced into the order query as quoted literals rather than bound, so
// they must contain no apostrophe.
const QString kDone = QStringLiteral("已完成");
const QString kOpen = QStringLiteral("未完成");

// Wraps a sum so that a group whose values are all NULL yields 0 instead of NULL. The column text
// is pasted in unchanged, so it may be any SQL expression, as openGoodsCount does with a case
// expression.
QString numberSum(const QString& column)
{
    return QStringLiteral("coalesce(sum(%1), 0)").arg(column);
}
} // namespace

// Maps the three report words to their kinds; any other word gives nullopt, which reportKind turns
// into a DbError. Purchases keep factor 1 while sales and department issues use -1, so their
// detail lines show quantity and money with the sign flipped: sign 1 and number 5 read as -5 under
// sales.
std::optional<TdmRBill::Kind> TdmRBill::kindOf(const QString& word)
{
    const QString goods = QStringLiteral("货品汇总");
    const QString user = QStringLiteral("经办人汇总");
    const QString detail = QStringLiteral("明细");
    if (word == QStringLiteral("采购"))
        return Kind { word, QStringLiteral("采购入库"), QStringLiteral("采购退货"), 1,
            { detail, QStringLiteral("供应商汇总"), goods, user },
            { QStringLiteral("AddStockBill"), QStringLiteral("AddStockBack") } };
    if (word == QStringLiteral("销售"))
        return Kind { word, QStringLiteral("销售出库"), QStringLiteral("销售退货"), -1,
            { detail, QStringLiteral("客户汇总"), goods, user },
            { QStringLiteral("AddSaleBill"), QStringLiteral("AddSaleBack") } };
    if (word == QStringLiteral("部门"))
        return Kind { word, QStringLiteral("部门领料"), QStringLiteral("部门退料"), -1,
            { detail, QStringLiteral("部门汇总"), goods, user },
            { QStringLiteral("AddLingliao"), QStringLiteral("AddTuiliao") } };
    return std::nullopt;
}

// Joins the word to the view's suffix, e.g. "销售" with View::ByGoods gives "销售goodscount"; the word
// itself is not checked.
QString TdmRBill::layoutKey(const QString& word, View view)
{
    switch (view) {
    case View::Detail:
        return word + QStringLiteral("detail");
    case View::ByPartner:
        return word + QStringLiteral("custcount");
    case View::ByGoods:
        return word + QStringLiteral("goodscount");
    case View::ByUser:
        return word + QStringLiteral("usercount");
    }
    // Reached only for a value outside the four enumerators; the empty key names no layout.
    return QString();
}

TdmRBill::PartnerBox TdmRBill::partnerBox(const QString& word) const
{
    PartnerBox box;
    // The first kind of the word in the delivered order is the report's own (in) kind: the label
    // reads "领料部门" rather than the back kind's "退料部门". The table keeps no order of its own on
    // a server, so the in kind is asked for first by name.
    const std::optional<Kind> report = kindOf(word);
    // The exact in-kind name sorts as 0 and every other match as 1, then by name. So "limit 1"
    // picks the in kind when its name holds the word, and otherwise the alphabetically first
    // match. For a word kindOf does not know, the bound empty name matches no row.
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select \"name\" from tBillType where \"name\" like ? escape '\\' "
                       "order by case when \"name\" = ? then 0 else 1 end, \"name\" limit 1"),
        { ListFilter::containsPattern(word), report ? report->inType : QString() });
    // When no bill kind name holds the word the box comes back empty, as it does when the kind row
    // cannot be read.
    if (!q.next())
        return box;
    const std::optional<BillKind> kind = TdmBillType(m_db).KindByName(q.value(0).toString());
    if (!kind)
        return box;
    box.label = kind->custName;
    box.picker = kind->selectCust;
    // The offered names depend on the kind found, so this step must follow KindByName.
    box.names = TdmBillType(m_db).PartnerNames(*kind);
    return box;
}

QString TdmRBill::actionNameOf(const QString& billType) const
{
    const std::optional<BillKind> kind = TdmBillType(m_db).KindByName(billType);
    // An unknown bill kind also gives an empty string; surrounding blanks are dropped from the
    // suffix.
    return kind ? kind->actionName.trimmed() : QString();
}

// Returns only " and …" fragments, so it must be appended after an existing where clause. Each
// fragment's value is pushed onto params as its text is added, keeping ?s and values aligned; a
// blank box adds neither. depotAndSpec adds the model and depot boxes; dates=false leaves the
// period to the caller, as openOrders does. Every referenced column must exist in the source the
// caller filters.
QString TdmRBill::lineConditions(const BillReportFilter& f, QVariantList* params, bool depotAndSpec, bool dates) const
{
    QString sql;
    // The dates go first, so their two values precede every box value in params.
    if (dates) {
        sql = QStringLiteral(" and adddate >= ? and adddate <= ?");
        *params << ListFilter::dateParam(f.from) << ListFilter::dateParam(f.to);
    }
    sql += ListFilter::contains(m_db, QStringLiteral("custname"), f.partner.trimmed(), params);
    // The goods code is compared whole, while partner and goods name go through
    // ListFilter::contains.
    if (const QString code = f.goodsCode.trimmed(); !code.isEmpty()) {
        sql += QStringLiteral(" and goodscode = ?");
        *params << code;
    }
    sql += ListFilter::contains(m_db, QStringLiteral("goodsname"), f.goodsName.trimmed(), params);
    if (depotAndSpec) {
        sql += ListFilter::contains(m_db, QStringLiteral("goodsunit"), f.goodsUnit.trimmed(), params);
        if (const QString depot = f.depot.trimmed(); !depot.isEmpty()) {
            sql += QStringLiteral(" and depotname = ?");
            *params << depot;
        }
    }
    if (const QString user = f.user.trimmed(); !user.isEmpty()) {
        sql += QStringLiteral(" and \"user\" = ?");
        *params << user;
    }
    return sql;
}

QString TdmRBill::lineSource(const BillReportFilter& f, const QString& lines)
{
    // The lines (as ReportLines gives them) under the heads' names, joined to the goods only when a
    // goods name or model box is filled.
    const bool goods = !f.goodsName.trimmed().isEmpty() || !f.goodsUnit.trimmed().isEmpty();
    // goodsname and goodsunit exist only when the join is made, and lineConditions refers to them
    // only when the matching box is filled. The two tests must stay in step or the filter would
    // name a missing column.
    return QStringLiteral("(select d.btype as billtype, d.bdate as adddate, d.bcust as custname, "
                          "d.bdepot as depotname, d.buser as \"user\", d.billcode, "
                          "d.goodscode, d.\"number\", d.\"money\"%1 from %2 d%3) x")
        .arg(goods ? QStringLiteral(", g.goodsname, g.goodsunit") : QString(), lines,
            goods ? QStringLiteral(" left join tGoods g on g.goodscode = d.goodscode") : QString());
}

// Three values go in before the filter's: the factor for t_number, the factor inside the rounded
// t_money, then the kind pattern, matching the order of the ?s in the text. The pattern takes
// every bill type whose name contains the word, and lines with sign 0 are dropped.
QString TdmRBill::detailSql(const Kind& kind, const BillReportFilter& filter, QVariantList* params) const
{
    *params << kind.factor << kind.factor << ListFilter::containsPattern(kind.word);
    return QStringLiteral("select v.*, ? * v.\"sign\" * v.\"number\" as t_number, "
                          "%1 as t_money from vBillDetail v "
                          "where v.\"sign\" <> 0 and v.billtype like ? escape '\\'")
               .arg(m_db.round4(QStringLiteral("? * v.\"sign\" * v.\"money\"")))
        + lineConditions(filter, params, true);
}

// Rejecting an unknown word here keeps it out of every query; the message names the word.
TdmRBill::Kind TdmRBill::reportKind(const QString& word)
{
    const std::optional<Kind> kind = kindOf(word);
    if (!kind)
        throw DbError(QStringLiteral("没有这种报表：%1").arg(word));
    return *kind;
}

TdmRBill::DetailTotals TdmRBill::detailTotals(const QString& word, const BillReportFilter& filter) const
{
    const Kind kind = reportKind(word);
    QVariantList params;
    // The detail query becomes a subquery, so the footer sums exactly the rows the grid shows. The
    // aggregate returns one row even when no line matches, giving 0, 0, 0.
    const QString sql
        = QStringLiteral("select count(*), coalesce(sum(x.t_number), 0), %1 from (%2) x")
              .arg(m_db.round4(QStringLiteral("coalesce(sum(x.t_money), 0)")), detailSql(kind, filter, &params));
    QSqlQuery q = OpenSql(m_db, sql, params);
    DetailTotals t;
    if (q.next()) {
        t.count = q.value(0).toLongLong();
        t.number = q.value(1).toDouble();
        t.money = q.value(2).toDouble();
    }
    return t;
}

QSqlQuery TdmRBill::open(const QString& word, View view, const BillReportFilter& filter) const
{
    const Kind kind = reportKind(word);
    QVariantList params;
    // Detail rows come straight from detailSql, ordered by date, bill and line id.
    if (view == View::Detail) {
        const QString sql = detailSql(kind, filter, &params) + QStringLiteral(" order by v.adddate, v.billcode, v.id");
        return OpenSql(m_db, sql, params);
    }

    // The driving list, narrowed by the boxes that concern it, and its key.
    QString list;
    QString listKey;
    QString lineKey;
    QString listColumns;
    QVariantList listParams;
    switch (view) {
    case View::ByPartner:
        // Department reports list departments from tType under the name custname, so the summary
        // joins on the same key as for customers and suppliers.
        if (word == QStringLiteral("部门"))
            list = QStringLiteral("select \"name\" as custname from tType where \"type\" = 'department'")
                + ListFilter::contains(m_db, QStringLiteral("\"name\""), filter.partner.trimmed(), &listParams);
        else
            list = QStringLiteral("select custname from tCustom where 1 = 1")
                + ListFilter::contains(m_db, QStringLiteral("custname"), filter.partner.trimmed(), &listParams);
        listKey = QStringLiteral("custname");
        lineKey = QStringLiteral("custname");
        listColumns = QStringLiteral("m.custname");
        break;
    case View::ByGoods: {
        // The goods list is narrowed by code, name and model; the same boxes also narrow the line
        // sums through lineConditions.
        list = QStringLiteral("select goodscode, goodsname, goodsunit, units from tGoods where 1 = 1");
        if (const QString code = filter.goodsCode.trimmed(); !code.isEmpty()) {
            list += QStringLiteral(" and goodscode = ?");
            listParams << code;
        }
        list += ListFilter::contains(m_db, QStringLiteral("goodsname"), filter.goodsName.trimmed(), &listParams);
        list += ListFilter::contains(m_db, QStringLiteral("goodsunit"), filter.goodsUnit.trimmed(), &listParams);
        listKey = QStringLiteral("goodscode");
        lineKey = QStringLiteral("goodscode");
        listColumns = QStringLiteral("m.goodscode, m.goodsname, m.goodsunit, m.units");
        break;
    }
    case View::ByUser:
        list = QStringLiteral("select \"name\" from tType where \"type\" = 'employee'");
        if (const QString user = filter.user.trimmed(); !user.isEmpty()) {
            list += QStringLiteral(" and \"name\" = ?");
            listParams << user;
        }
        // The operator list calls its key name while the lines call it user, so list and line keys
        // differ only here.
        listKey = QStringLiteral("\"name\"");
        lineKey = QStringLiteral("\"user\"");
        listColumns = QStringLiteral("m.\"name\"");
        break;
    // Detail has already returned above; this case only completes the switch.
    case View::Detail:
        break;
    }

    // The sums of the in and of the back kind, each read in the order of its key from the lines of
    // that kind alone, and joined to the list.
    auto kindSums = [&](const QString& billType, QVariantList* sumParams) {
        *sumParams << billType;
        // Each call pushes its kind first and then its filter values, matching the ?s of one sum
        // block. Called for the in kind and then the back kind, the blocks land in params in the
        // order i and o appear in the final text. Sums are grouped by the line key and exposed as
        // k, n and m.
        return QStringLiteral("select %1 as k, %2 as n, %3 as m from %4 where billtype = ?")
                   .arg(lineKey, numberSum(QStringLiteral("\"number\"")),
                       m_db.round4(numberSum(QStringLiteral("\"money\""))),
                       lineSource(filter, ReportLines::of(filter.from, filter.to)))
            + lineConditions(filter, sumParams, true) + QStringLiteral(" group by ") + lineKey;
    };
    QVariantList sumParams;
    const QString inSums = kindSums(kind.inType, &sumParams);
    const QString backSums = kindSums(kind.backType, &sumParams);

    // Left joins keep every list member, so one without lines shows zeros. tnum and tmon are in
    // minus back without the factor: in 10 units for 100 and back 2 for 20 give tnum 8 and tmon
    // 80.
    const QString sql = QStringLiteral("select %1, coalesce(i.n, 0) as innum, coalesce(i.m, 0) as inmon, "
                                       "coalesce(o.n, 0) as outnum, coalesce(o.m, 0) as outmon, "
                                       "coalesce(i.n, 0) - coalesce(o.n, 0) as tnum, "
                                       "coalesce(i.m, 0) - coalesce(o.m, 0) as tmon "
                                       "from (%2) m left join (%3) i on i.k = m.%5 left join (%4) o on o.k = m.%5 "
                                       "order by m.%5")
                            .arg(listColumns, list, inSums, backSums, listKey);
    // The list's ?s come before both sum blocks in the text, so its values must be bound first.
    params << listParams << sumParams;
    return OpenSql(m_db, sql, params);
}

QSqlQuery TdmRBill::openOrders(const QString& orderKind, OrderState state, const BillReportFilter& filter) const
{
    // The order lines as vChooseBill gives them, computed set-based: the quantities delivered
    // against each order and goods summed once, not looked up line by line. Several lines of one
    // goods in one order take the deliveries in line order; the last takes what is left.
    QVariantList params { orderKind, ListFilter::dateParam(filter.from), ListFilter::dateParam(filter.to) };
    // earlier is the ordered quantity of the same goods on lower-id lines of the same order, and
    // later counts the lines after it. Together they let each line take its share of the goods'
    // deliveries.
    const QString lines = QStringLiteral(
        "select d.id, b.adddate, b.billcode, b.custname, b.\"memo\", b.\"user\", b.maker, b.depotname, b.billtype, "
        "d.goodscode, g.goodsname, g.goodsunit, g.units, d.price, coalesce(d.\"number\", 0) as tnum, "
        "coalesce(sum(d.\"number\") over (partition by d.billcode, d.goodscode order by d.id "
        "rows between unbounded preceding and 1 preceding), 0) as earlier, "
        "count(*) over (partition by d.billcode, d.goodscode order by d.id "
        "rows between 1 following and unbounded following) as later "
        "from tBill b join tBillDetail d on d.billcode = b.billcode "
        "left join tGoods g on g.goodscode = d.goodscode "
        "where b.billtype = ? and b.adddate >= ? and b.adddate <= ?");
    QVariantList whereParams;
    // Dates are left out here because the period is already applied to the order heads inside the
    // lines query; every column lineConditions may reference exists in r.
    QString where = QStringLiteral("1 = 1") + lineConditions(filter, &whereParams, true, false);
    if (const QString code = filter.billCode.trimmed(); !code.isEmpty()) {
        where += QStringLiteral(" and billcode = ?");
        whereParams << code;
    }
    const QString left = QStringLiteral("(l.delivered - l.earlier)");
    const QString notBelowZero = QStringLiteral("case when %1 > 0 then %1 else 0 end").arg(left);
    // A line with later lines takes the smaller of its quantity and what is left; the last takes
    // all that is left, possibly above its quantity. Example: lines of 5 and 3 with 4 delivered
    // give fnum 4 and 0 (wnum 1 and 3). With 10 delivered they give 5 and 5 (wnum 0 and -2, both
    // done).
    const QString fnum
        = QStringLiteral("case when l.later > 0 and l.tnum < %1 then l.tnum else %1 end").arg(notBelowZero);
    // f sums, per related order and goods, every bill line whose head names an order of o in
    // relationbill.
    const QString sql
        = QStringLiteral("with o as (%1), "
                         "f as (select fb.relationbill, fd.goodscode, sum(fd.\"number\") as delivered "
                         "from tBill fb join tBillDetail fd on fd.billcode = fb.billcode "
                         "where fb.relationbill in (select billcode from o) group by fb.relationbill, fd.goodscode), "
                         "l as (select o.*, coalesce(f.delivered, 0) as delivered from o "
                         "left join f on f.relationbill = o.billcode and f.goodscode = o.goodscode), "
                         "r as (select adddate, billcode, custname, \"memo\", \"user\", maker, depotname, billtype, "
                         "goodscode, goodsname, goodsunit, units, price, tnum, %2 as fnum, id from l) "
                         "select r.adddate, r.billcode, r.custname, r.\"memo\", r.\"user\", r.maker, r.depotname, "
                         "r.billtype, r.goodscode, r.goodsname, r.goodsunit, r.units, r.price, r.tnum, r.fnum, "
                         "%3 as wnum, case when %3 > 0 then '%4' else '%5' end as state from r where %6")
              .arg(lines, fnum, m_db.round4(QStringLiteral("r.tnum - r.fnum")), kOpen, kDone, where);
    QString full = sql;
    // The state test repeats the rounded wnum expression because the output alias cannot be used
    // in where. It is appended after the box conditions, and All adds none.
    if (state == OrderState::Done)
        full += QStringLiteral(" and %1 <= 0").arg(m_db.round4(QStringLiteral("r.tnum - r.fnum")));
    else if (state == OrderState::Open)
        full += QStringLiteral(" and %1 > 0").arg(m_db.round4(QStringLiteral("r.tnum - r.fnum")));
    full += QStringLiteral(" order by r.adddate, r.billcode, r.id");
    // The three head values were put first; the box values follow because the where clause is the
    // last text with ?s.
    params << whereParams;
    return OpenSql(m_db, full, params);
}

// Maps the four mode names to their caption, partner label, grouping and kinds; the two operator
// modes reuse the purchase or sales kinds with byUser set.
std::optional<TdmRBill::GoodsCountMode> TdmRBill::goodsCountMode(const QString& mode)
{
    const QString customer = QStringLiteral("客户");
    const QString supplier = QStringLiteral("供应商");
    const QString saleIn = QStringLiteral("销售出库");
    const QString saleBack = QStringLiteral("销售退货");
    const QString buyIn = QStringLiteral("采购入库");
    const QString buyBack = QStringLiteral("采购退货");
    if (mode == QLatin1String("RCustGoodCount"))
        return GoodsCountMode { mode, QStringLiteral("客户商品汇总"), customer, false, saleIn, saleBack };
    if (mode == QLatin1String("RSupGoodCount"))
        return GoodsCountMode { mode, QStringLiteral("供应商商品汇总"), supplier, false, buyIn, buyBack };
    if (mode == QLatin1String("RUserStore"))
        return GoodsCountMode { mode, QStringLiteral("经办人采购汇总"), supplier, true, buyIn, buyBack };
    if (mode == QLatin1String("RUserSale"))
        return GoodsCountMode { mode, QStringLiteral("经办人销售汇总"), customer, true, saleIn, saleBack };
    return std::nullopt;
}

QSqlQuery TdmRBill::openGoodsCount(const QString& mode, const BillReportFilter& filter) const
{
    const std::optional<GoodsCountMode> m = goodsCountMode(mode);
    if (!m)
        throw DbError(QStringLiteral("没有这种报表：%1").arg(mode));
    // The group column is named grp inside the sums and given back its own name in the outer
    // select.
    const QString group = m->byUser ? QStringLiteral("\"user\"") : QStringLiteral("custname");
    // Each use of this template holds one ?, so every quantity or amount expression needs its own
    // kind value.
    const QString in = QStringLiteral("case when billtype = ? then %1 else 0 end");
    const QString qty = numberSum(in.arg(QStringLiteral("\"number\"")));
    const QString amt = numberSum(in.arg(QStringLiteral("\"money\"")));
    // The placeholders in order: xqty, xamt, tqty, tamt, qty (in, back), amt (in, back), the kinds.
    QVariantList params { m->inType, m->inType, m->backType, m->backType, m->inType, m->backType, m->inType,
        m->backType, m->inType, m->backType };
    // Summed per partner (or operator) and goods from the lines of the period's heads; the names
    // joined after.
    QString sums
        = QStringLiteral("select %1 as grp, goodscode, %2 as xqty, %3 as xamt, %4 as tqty, %5 as tamt, "
                         "%2 - %4 as qty, %6 as amt from %7 where billtype in (?, ?) and %8")
              .arg(group, qty, m_db.round4(amt), qty, m_db.round4(amt), m_db.round4(amt + QStringLiteral(" - ") + amt),
                  lineSource(filter, ReportLines::heads()), ReportLines::audited());
    // Dates, depot and model are left out; these values follow the ten kind values, which matches
    // the text because the fragments come after the billtype test.
    sums += lineConditions(filter, &params, false);
    sums += QStringLiteral(" group by %1, goodscode").arg(group);
    // Goods are joined after summing, so a missing goods row leaves goodsname null without
    // dropping the sums.
    const QString sql = QStringLiteral("select s.grp as %1, s.goodscode, g.goodsname, s.xqty, s.xamt, s.tqty, s.tamt, "
                                       "s.qty, s.amt from (%2) s left join tGoods g on g.goodscode = s.goodscode "
                                       "order by s.grp, s.goodscode")
                            .arg(group, sums);
    return OpenSql(m_db, sql, params);
}
