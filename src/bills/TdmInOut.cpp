#include "bills/TdmInOut.h"

#include "app/DbError.h"
#include "money/TdmPay.h"

#include <QMap>
#include <QPair>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

const QString kTransfer = QStringLiteral("仓库调拨");
const QString kProduction = QStringLiteral("生产加工");

QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

double dbl(const QVariant& v)
{
    return v.isNull() ? 0 : v.toDouble();
}

// A cost in currency units computed in extended precision, rounded half to even to 4 places.
Money costOf(long double value)
{
    return Money(double(value));
}

struct StockLine {
    qint64 id = 0;
    QString goodscode;
    Money price;
    double number = 0;
    Money inprice;
    QString depotname; // material lines only
};

using StockKey = QPair<QString, QString>; // depot, goods

std::optional<StockValue> stockRow(const Database& db, const QString& depot, const QString& goods)
{
    QSqlQuery q = OpenSql(db, QStringLiteral("select qty, price from tDepot where depotname = ? and goodscode = ?"),
        { text(depot), text(goods) });
    if (!q.next())
        return std::nullopt;
    return StockValue { dbl(q.value(0)), Money(q.value(1)) };
}

} // namespace

// The tDepot rows one posting touches: locked up front in one order, then kept in step with the
// movements applied.
class TdmInOut::Posting {
public:
    explicit Posting(const Database& db)
        : m_db(db)
    {
    }

    // Locks (creating when missing) the stock rows in depot and goods order, so that two postings
    // wait for each other instead of deadlocking.
    void lock(QList<StockKey> keys)
    {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const StockKey& k : keys) {
            if (m_rows.contains(k))
                continue;
            // A row made here stands for "no row yet": the first movement is applied by the rule
            // for a missing row and overwrites it.
            const int made = ExecSql(m_db,
                QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, 0, 0) "
                               "on conflict (depotname, goodscode) do nothing"),
                { text(k.first), text(k.second) });
            if (made == 1) {
                m_rows.insert(k, std::nullopt);
                continue;
            }
            QSqlQuery q = OpenSql(m_db,
                QStringLiteral("select qty, price from tDepot where depotname = ? and goodscode = ?%1")
                    .arg(m_db.isPostgres() ? QStringLiteral(" for update") : QString()),
                { text(k.first), text(k.second) });
            if (!q.next())
                throw DbError(QStringLiteral("库存记录丢失：%1 %2").arg(k.first, k.second));
            m_rows.insert(k, StockValue { dbl(q.value(0)), Money(q.value(1)) });
        }
    }

    // The stock of a locked row; none when the goods had no row in the depot.
    std::optional<StockValue> current(const QString& depot, const QString& goods) const
    {
        const StockKey k { depot, goods };
        if (!m_rows.contains(k))
            throw DbError(QStringLiteral("库存记录未锁定：%1 %2").arg(depot, goods));
        return m_rows.value(k);
    }

    StockValue post(const JournalRow& r)
    {
        const StockValue next = ApplyRule(current(r.depotname, r.goodscode), r.qty, r.inprice, r.flag);
        ExecSql(m_db,
            QStringLiteral("insert into tInOut (billcode, goodscode, qty, price, inprice, depotname, flag) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            { text(r.billcode), text(r.goodscode), r.qty, r.price.toVariant(), r.inprice.toVariant(), text(r.depotname),
                r.flag });
        ExecSql(m_db, QStringLiteral("update tDepot set qty = ?, price = ? where depotname = ? and goodscode = ?"),
            { next.qty, next.price.toVariant(), text(r.depotname), text(r.goodscode) });
        m_rows.insert({ r.depotname, r.goodscode }, next);
        return next;
    }

private:
    Database m_db;
    QMap<StockKey, std::optional<StockValue>> m_rows;
};

StockValue TdmInOut::ApplyRule(const std::optional<StockValue>& current, double qty, const Money& cost, int flag)
{
    if (flag == 0)
        return current.value_or(StockValue {});
    const bool in = flag > 0;
    if (!current)
        return in ? StockValue { RoundQuantity(qty), cost } : StockValue { RoundQuantity(-qty), Money() };
    const long double Q = current->qty;
    const long double P = (long double)(current->price.units()) / Money::Scale;
    const long double q = qty;
    const long double c = (long double)(cost.units()) / Money::Scale;
    // What is left within binary noise of the quantities involved is nothing: issuing 0.3 from
    // 0.1 + 0.2 empties the stock instead of dividing by the noise.
    const long double sum = in ? Q + q : Q - q;
    const double newQty = fabsl(sum) <= std::max(fabsl(Q), fabsl(q)) * 1e-12L ? 0 : RoundQuantity(double(sum));
    if (newQty == 0)
        return {};
    const long double value = in ? Q * P + q * c : Q * P - q * c;
    return { newQty, costOf(value / newQty) };
}

StockValue TdmInOut::ApplyJournalRow(const JournalRow& row) const
{
    Posting p(m_db);
    p.lock({ { row.depotname, row.goodscode } });
    return p.post(row);
}

QList<JournalRow> TdmInOut::Journal(const QString& billcode) const
{
    QString sql = QStringLiteral("select id, billcode, goodscode, qty, price, inprice, depotname, flag from tInOut");
    QVariantList params;
    if (!billcode.isNull()) {
        sql += QStringLiteral(" where billcode = ?");
        params << billcode.trimmed();
    }
    QSqlQuery q = OpenSql(m_db, sql + QStringLiteral(" order by id"), params);
    QList<JournalRow> out;
    while (q.next()) {
        JournalRow r;
        r.id = q.value(0).toLongLong();
        r.billcode = q.value(1).toString();
        r.goodscode = q.value(2).toString();
        r.qty = dbl(q.value(3));
        r.price = Money(q.value(4));
        r.inprice = Money(q.value(5));
        r.depotname = q.value(6).toString();
        r.flag = q.value(7).toInt();
        out << r;
    }
    return out;
}

TdmInOut::Result TdmInOut::Audit(const QString& billcode) const
{
    return post(billcode, true);
}

TdmInOut::Result TdmInOut::UnAudit(const QString& billcode) const
{
    return post(billcode, false);
}

TdmInOut::Result TdmInOut::post(const QString& billcode, bool audit) const
{
    const QString code = billcode.trimmed();
    Result result;
    Transaction tr(m_db);
    // The mark comes first and only from the other state: a second workstation auditing the same
    // bill waits here and then finds it done, so a bill is never posted twice. (On SQLite this
    // write also takes the database's write lock for the whole posting.)
    const int marked = ExecSql(m_db,
        audit ? QStringLiteral("update tBill set \"check\" = 1 where billcode = ? and coalesce(\"check\", 0) <> 1")
              : QStringLiteral("update tBill set \"check\" = 0 where billcode = ? and \"check\" = 1"),
        { code });
    if (marked != 1) {
        const bool exists = OpenSql(m_db, QStringLiteral("select 1 from tBill where billcode = ?"), { code }).next();
        result.message = !exists ? QStringLiteral("单据不存在！")
            : audit              ? QStringLiteral("此单据已经审核，不能重复审核！")
                                 : QStringLiteral("此单据尚未审核，不能反审！");
        return result;
    }
    if (!audit && TdmPay(m_db).BillHasPayments(code)) {
        result.message = QStringLiteral("该单据有收付款记录,不能反审！");
        return result;
    }

    QSqlQuery h = OpenSql(
        m_db, QStringLiteral("select depotname, custname, billtype, \"sign\" from tBill where billcode = ?"), { code });
    if (!h.next())
        throw DbError(QStringLiteral("单据%1不存在").arg(code));
    const QString depot = h.value(0).toString().trimmed();
    const QString receiving = h.value(1).toString().trimmed();
    const QString kind = h.value(2).toString().trimmed();
    const int sign = h.value(3).toInt();
    const bool transfer = kind == kTransfer;
    const bool production = kind == kProduction;

    QList<StockLine> lines;
    for (QSqlQuery q = OpenSql(m_db,
             QStringLiteral("select id, goodscode, price, \"number\", inprice from tBillDetail where billcode = ? "
                            "order by id"),
             { code });
         q.next();)
        lines << StockLine { q.value(0).toLongLong(), q.value(1).toString().trimmed(), Money(q.value(2)),
            dbl(q.value(3)), Money(q.value(4)), QString() };
    QList<StockLine> materials;
    if (production) {
        for (QSqlQuery q = OpenSql(m_db,
                 QStringLiteral("select id, goodscode, price, \"number\", inprice, depotname from tProductDetail "
                                "where billcode = ? order by id"),
                 { code });
             q.next();) {
            // A material without a depot of its own is drawn from the bill's depot.
            const QString d = q.value(5).toString().trimmed();
            materials << StockLine { q.value(0).toLongLong(), q.value(1).toString().trimmed(), Money(q.value(2)),
                dbl(q.value(3)), Money(q.value(4)), d.isEmpty() ? depot : d };
        }
    }

    Posting posting(m_db);
    if (sign != 0) {
        QList<StockKey> keys;
        for (const StockLine& l : lines) {
            keys << StockKey { depot, l.goodscode };
            if (transfer)
                keys << StockKey { receiving, l.goodscode };
        }
        for (const StockLine& m : materials)
            keys << StockKey { m.depotname, m.goodscode };
        posting.lock(keys);
    }
    auto row = [&code](const StockLine& l, const QString& depotName, int flag) {
        return JournalRow { 0, code, l.goodscode, l.number, l.price, l.inprice, depotName, flag };
    };

    // Audit moves the goods lines in the direction of the kind, materials and the receiving depot
    // of a transfer the other way; un-audit reverses each with the costs audit fixed.
    const int dir = audit ? 1 : -1;
    for (StockLine& l : lines) {
        if (audit) {
            if (sign == 1) {
                l.inprice = l.price;
            } else {
                // Orders move nothing, so their cost is read without locking the row.
                const std::optional<StockValue> cur
                    = sign != 0 ? posting.current(depot, l.goodscode) : stockRow(m_db, depot, l.goodscode);
                l.inprice = cur ? cur->price : Money();
            }
            ExecSql(m_db, QStringLiteral("update tBillDetail set inprice = ? where id = ?"),
                { l.inprice.toVariant(), l.id });
        }
        if (sign != 0)
            posting.post(row(l, depot, dir * sign));
    }
    if (sign != 0) {
        for (const StockLine& m : materials)
            posting.post(row(m, m.depotname, -dir * sign));
        if (transfer)
            for (const StockLine& l : lines)
                posting.post(row(l, receiving, -dir * sign));
    }
    tr.commit();
    result.done = true;
    return result;
}
