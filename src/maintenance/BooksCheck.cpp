/*
 * Cross-checks the stored books against each other and reports each mismatch as a BooksFinding
 * tagged with its area. integrity runs the embedded file's own check. stock compares tDepot with a
 * replay of the stock journal. posting compares each bill's movements with what the journal holds
 * for it. openItems compares each partner's open items with their amounts less settlements. all
 * runs the four checks in that order.
 */
#include "maintenance/BooksCheck.h"

#include "app/DbError.h"
#include "app/Money.h"
#include "bills/StockValue.h"
#include "bills/TdmInOut.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

QString text(const QVariant& v)
{
    // Every key compared is trimmed, so 'A1 ' and 'A1' match.
    return v.toString().trimmed();
}

QString qtyText(double v)
{
    // Rounded by RoundQuantity, then printed with up to 15 significant digits and no trailing
    // zeros.
    return QString::number(RoundQuantity(v), 'g', 15);
}

// Quantities summed in another order differ in their last bits only.
bool sameQty(double a, double b)
{
    // The tolerance grows with the values. For 1000 and 1000.0000001 the gap is 1e-7 and the
    // allowed gap is 1e-6, so they match; below 1 the allowed gap stays 1e-9.
    return std::fabs(a - b) <= 1e-9 * std::max({ 1.0, std::fabs(a), std::fabs(b) });
}

BooksFinding finding(BooksFinding::Area area, const QString& s)
{
    return BooksFinding { area, s };
}

using StockKey = QPair<QString, QString>; // depot, goods

} // namespace

QString BooksCheck::areaName(Area area)
{
    // OpenItems leaves the switch and takes the name after it.
    switch (area) {
    case Area::Integrity:
        return QStringLiteral("数据库文件");
    case Area::Stock:
        return QStringLiteral("库存");
    case Area::Posting:
        return QStringLiteral("单据记账");
    case Area::OpenItems:
        break;
    }
    return QStringLiteral("往来账款");
}

QList<BooksFinding> BooksCheck::integrity() const
{
    // The server keeps its own files; only the embedded file can be damaged under us.
    if (m_db.isPostgres())
        return {};
    QSqlQuery q(m_db.handle());
    // A query that cannot run gives a single finding with the driver's error; otherwise every
    // result line other than 'ok' becomes a finding of its own.
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return { finding(Area::Integrity, QStringLiteral("无法检查数据库文件：") + q.lastError().text()) };
    QList<BooksFinding> out;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            out << finding(Area::Integrity, line);
    }
    return out;
}

QList<BooksFinding> BooksCheck::stock() const
{
    // What the journal says each depot and goods should hold, and below it what tDepot stores; a
    // null stored quantity counts as 0.
    const QMap<StockKey, StockValue> replayed = TdmInOut::Replay(TdmInOut(m_db).Journal());
    QMap<StockKey, StockValue> stored;
    for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select depotname, goodscode, qty, price from tDepot")); q.next();)
        stored.insert({ text(q.value(0)), text(q.value(1)) },
            StockValue { q.value(2).isNull() ? 0 : q.value(2).toDouble(), Money(q.value(3)) });
    // A stock cost adjustment sets the cost outside the journal: there only the quantity is owed.
    QSet<StockKey> adjusted;
    for (QSqlQuery q = OpenSql(m_db,
             QStringLiteral("select distinct m.depotname, d.goodscode from tPriceMaster m "
                            "join tPriceDetail d on d.billcode = m.billcode"));
         q.next();)
        adjusted.insert({ text(q.value(0)), text(q.value(1)) });

    // Journal and stock name depots and goods trimmed; older rows may not.
    QMap<StockKey, StockValue> owedStock;
    for (auto it = replayed.cbegin(); it != replayed.cend(); ++it)
        owedStock.insert({ it.key().first.trimmed(), it.key().second.trimmed() }, it.value());
    // Keys from both sides are joined and sorted. A pair that only one side has is compared with a
    // default StockValue, and findings come out ordered by depot, then goods.
    QSet<StockKey> keys;
    for (auto it = owedStock.cbegin(); it != owedStock.cend(); ++it)
        keys.insert(it.key());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        keys.insert(it.key());
    QList<StockKey> ordered(keys.cbegin(), keys.cend());
    std::sort(ordered.begin(), ordered.end());

    QList<BooksFinding> out;
    for (const StockKey& k : std::as_const(ordered)) {
        const StockValue have = stored.value(k);
        const StockValue owed = owedStock.value(k);
        const bool qtyDiffers = !sameQty(have.qty, owed.qty);
        // Quantities are compared with sameQty. Costs are compared exactly, and only for pairs
        // never named on a cost adjustment.
        const bool costDiffers = !adjusted.contains(k) && have.price != owed.price;
        if (!qtyDiffers && !costDiffers)
            continue;
        out << finding(Area::Stock,
            QStringLiteral("仓库“%1”货品“%2”：库存表为 数量 %3 成本 %4，按出入库流水应为 数量 %5 成本 %6")
                .arg(k.first, k.second, qtyText(have.qty), have.price.toString(4), qtyText(owed.qty),
                    owed.price.toString(4)));
    }
    return out;
}

QList<BooksFinding> BooksCheck::posting() const
{
    struct Bill {
        QString kind;
        bool audited = false;
    };
    QHash<QString, Bill> bills;
    // Each bill's kind, and whether its check column equals 1, which counts as audited.
    for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select billcode, billtype, \"check\" from tBill")); q.next();)
        bills.insert(text(q.value(0)), Bill { text(q.value(1)), q.value(2).toInt() == 1 });

    using Key = std::tuple<QString, QString, QString>; // bill, depot, goods
    // What the audited bills move by their lines, and what the journal holds for each bill (an
    // un-audit appends the reversing movements, so an unaudited bill nets to nothing).
    QMap<Key, double> owed;
    // Rows with sign 0 move no stock and are left out; a null number counts as 0.
    for (QSqlQuery q = OpenSql(m_db,
             QStringLiteral("select billcode, depotname, goodscode, sum(\"sign\" * coalesce(\"number\", 0)) "
                            "from vCount where \"sign\" <> 0 group by billcode, depotname, goodscode"));
         q.next();)
        owed[Key { text(q.value(0)), text(q.value(1)), text(q.value(2)) }] += q.value(3).toDouble();
    QMap<Key, double> posted;
    // Holds every bill with any journal row, even rows that net to zero, so an audited bill can be
    // told apart from one never posted.
    QSet<QString> inJournal;
    for (QSqlQuery q = OpenSql(m_db,
             QStringLiteral("select billcode, depotname, goodscode, sum(flag * coalesce(qty, 0)) "
                            "from tInOut group by billcode, depotname, goodscode"));
         q.next();) {
        const Key k { text(q.value(0)), text(q.value(1)), text(q.value(2)) };
        posted[k] += q.value(3).toDouble();
        inJournal.insert(std::get<0>(k));
    }

    // The differing movements, by bill.
    QMap<QString, QStringList> differences;
    std::set<Key> keys;
    for (auto it = owed.cbegin(); it != owed.cend(); ++it)
        keys.insert(it.key());
    for (auto it = posted.cbegin(); it != posted.cend(); ++it)
        keys.insert(it.key());
    // A triple missing on one side counts as 0 there, so a movement only the journal holds is
    // reported as well as one only the bills hold.
    for (const Key& k : keys) {
        const double want = owed.value(k);
        const double have = posted.value(k);
        if (!sameQty(want, have))
            differences[std::get<0>(k)] << QStringLiteral("仓库“%1”货品“%2”按单据 %3，流水中 %4")
                                               .arg(std::get<1>(k), std::get<2>(k), qtyText(want), qtyText(have));
    }

    QList<BooksFinding> out;
    for (auto it = differences.begin(); it != differences.end(); ++it) {
        QStringList& lines = it.value();
        // Each bill's lines are sorted and differences is ordered by bill code, so the output is
        // the same on every run.
        lines.sort();
        const QString& code = it.key();
        const auto bill = bills.constFind(code);
        if (bill == bills.constEnd()) {
            out << finding(Area::Posting, QStringLiteral("出入库流水中有单据 %1 的记录，但没有这张单据").arg(code));
            continue;
        }
        QString head;
        // Audited with no journal row means the bill was never posted; unaudited means quantities
        // are left over; audited with rows means the rows disagree.
        if (bill->audited && !inJournal.contains(code))
            head = QStringLiteral("单据 %1（%2）已审核，但没有记入出入库流水").arg(code, bill->kind);
        else if (!bill->audited)
            head = QStringLiteral("单据 %1（%2）未审核，但出入库流水中还有它的数量").arg(code, bill->kind);
        else
            head = QStringLiteral("单据 %1（%2）的出入库流水与单据不符").arg(code, bill->kind);
        out << finding(Area::Posting, head + QStringLiteral("：") + lines.join(QStringLiteral("；")));
    }
    return out;
}

QList<BooksFinding> BooksCheck::openItems() const
{
    using Side = QPair<QString, int>; // partner, 1 receivable / -1 payable
    struct Sums {
        Money due; // the items' signed amounts
        Money open; // what the items still leave open
        Money settled; // what the partner's documents settled and wrote off
    };
    QMap<Side, Sums> sides;
    QHash<QString, Side> itemSide;
    for (QSqlQuery q
         = OpenSql(m_db, QStringLiteral("select billcode, custname, flag, tmon, payflag, openmoney from vAllPayBill"));
         q.next();) {
        // Items are grouped by partner and side. A payflag below 0 negates the amount: tmon 200
        // with payflag -1 adds -200 to due.
        const Side s { text(q.value(1)), q.value(2).toInt() };
        Sums& sum = sides[s];
        const Money tmon(q.value(3));
        sum.due += q.value(4).toInt() < 0 ? -tmon : tmon;
        sum.open += Money(q.value(5));
        // Remembers each item's side, so settlements can be matched against it.
        itemSide.insert(text(q.value(0)), s);
    }

    QList<BooksFinding> out;
    auto sideName = [](int side) { return side == 1 ? QStringLiteral("应收") : QStringLiteral("应付"); };
    QStringList strayLines;
    for (QSqlQuery q = OpenSql(m_db,
             QStringLiteral("select d.billcode, d.relationbill, d.paymoney, d.freemoney, p.billcode, p.custname, "
                            "p.\"sign\" from tPayDetail d left join tPay p on p.billcode = d.billcode "
                            "order by d.billcode, d.relationbill"));
         q.next();) {
        const QString code = text(q.value(0));
        const QString item = text(q.value(1));
        // With no tPay row for the detail's billcode, the line is reported and adds to no side.
        if (q.value(4).isNull()) {
            strayLines << QStringLiteral("收付款明细属于单据 %1，但没有这张收付款单（结算 %2）").arg(code, item);
            continue;
        }
        const Side s { text(q.value(5)), q.value(6).toInt() };
        // Paid and written-off money both count against the pay document's own partner and side,
        // whatever item the line names.
        sides[s].settled += Money(q.value(2)) + Money(q.value(3));
        const auto found = itemSide.constFind(item);
        // An item that no longer exists, or one belonging to another partner or side, is reported
        // as well.
        if (found == itemSide.constEnd())
            strayLines << QStringLiteral("收付款单 %1（往来单位“%2”）结算的 %3 已不存在").arg(code, s.first, item);
        else if (*found != s)
            strayLines << QStringLiteral("收付款单 %1（往来单位“%2”，%3）结算的 %4 不是该单位的%3项目")
                              .arg(code, s.first, sideName(s.second), item);
    }

    for (auto it = sides.cbegin(); it != sides.cend(); ++it) {
        // Due less settled must equal what the items leave open. Due 1000, settled 300 and open
        // 700 give no finding; open 800 would give one.
        const Money balance = it->due - it->settled;
        if (balance != it->open)
            out << finding(Area::OpenItems,
                QStringLiteral("往来单位“%1”%2：未结项目合计 %3，余额（项目金额 %4 减收付款 %5）为 %6")
                    .arg(it.key().first, sideName(it.key().second), it->open.toString(4), it->due.toString(4),
                        it->settled.toString(4), balance.toString(4)));
    }
    // Stray settlement lines come after all balance findings, in the query's order by bill code
    // and item.
    for (const QString& s : std::as_const(strayLines))
        out << finding(Area::OpenItems, s);
    return out;
}

QList<BooksFinding> BooksCheck::all() const
{
    QList<BooksFinding> out;
    const std::pair<Area, QList<BooksFinding> (BooksCheck::*)() const> checks[] = {
        { Area::Integrity, &BooksCheck::integrity },
        { Area::Stock, &BooksCheck::stock },
        { Area::Posting, &BooksCheck::posting },
        { Area::OpenItems, &BooksCheck::openItems },
    };
    // Each check has its own try, so a DbError in one becomes a single 'cannot check' finding for
    // its area and the later checks still run.
    for (const auto& [area, check] : checks) {
        try {
            out << (this->*check)();
        } catch (const DbError& e) {
            out << finding(area, QStringLiteral("无法检查：") + e.message());
        }
    }
    return out;
}
