#include "bills/TdmInOut.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "bills/LargeCache.h"
#include "money/TdmPay.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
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

const QStringList kDepotKey { QStringLiteral("depotname"), QStringLiteral("goodscode") };
const QStringList kDepotValues { QStringLiteral("qty"), QStringLiteral("price") };
const QStringList kJournalColumns { QStringLiteral("billcode"), QStringLiteral("goodscode"), QStringLiteral("qty"),
    QStringLiteral("price"), QStringLiteral("inprice"), QStringLiteral("depotname"), QStringLiteral("flag") };
const QStringList kJournalTypes { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"),
    QStringLiteral("numeric"), QStringLiteral("numeric"), QStringLiteral("text"), QStringLiteral("int") };

} // namespace

// The tDepot rows one posting touches: locked up front in one order, kept in step with the
// movements applied in memory, and written back with the journal rows in a few statements.
class TdmInOut::Posting {
public:
    explicit Posting(const Database& db)
        : m_db(db)
    {
    }

    // Locks (creating when missing) the stock rows in depot and goods order, the one order every
    // posting takes them in, so that two postings wait for each other instead of deadlocking.
    void lock(QList<StockKey> keys)
    {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        keys.removeIf([this](const StockKey& k) { return m_rows.contains(k); });
        if (keys.isEmpty())
            return;
        // A row made here stands for "no row yet": the first movement is applied by the rule for
        // a missing row and overwrites it.
        QList<QVariantList> placeholders;
        for (const StockKey& k : keys)
            placeholders << QVariantList { text(k.first), text(k.second), 0.0, 0.0 };
        const QList<QVariantList> made = InsertRows(m_db, QStringLiteral("tDepot"), kDepotKey + kDepotValues,
            { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("numeric") },
            placeholders, QStringLiteral("on conflict (depotname, goodscode) do nothing"), kDepotKey);
        QList<StockKey> existing = keys;
        for (const QVariantList& r : made) {
            const StockKey k { r[0].toString(), r[1].toString() };
            m_rows.insert(k, std::nullopt);
            m_made << k;
            existing.removeOne(k);
        }
        if (existing.isEmpty())
            return;
        if (m_db.isPostgres()) {
            // Locked in the order of the array, which is the sorted order above.
            QVariantList depots, goods;
            for (const StockKey& k : existing) {
                depots << text(k.first);
                goods << text(k.second);
            }
            QSqlQuery q = OpenSql(m_db,
                QStringLiteral("select u.c1, u.c2, t.qty, t.price "
                               "from unnest(?::text[], ?::text[]) with ordinality as u(c1, c2, o) "
                               "join tDepot t on t.depotname = u.c1 and t.goodscode = u.c2 "
                               "order by u.o for update of t"),
                { PgArray(depots), PgArray(goods) });
            while (q.next())
                m_rows.insert({ q.value(0).toString(), q.value(1).toString() },
                    StockValue { dbl(q.value(2)), Money(q.value(3)) });
        } else {
            // The transaction holds the database's write lock: nobody else changes the rows.
            PreparedSql select(
                m_db, QStringLiteral("select qty, price from tDepot where depotname = ? and goodscode = ?"));
            for (const StockKey& k : existing) {
                QSqlQuery& q = select.run({ text(k.first), text(k.second) });
                if (q.next())
                    m_rows.insert(k, StockValue { dbl(q.value(0)), Money(q.value(1)) });
            }
        }
        for (const StockKey& k : existing)
            if (!m_rows.contains(k))
                throw DbError(QStringLiteral("库存记录丢失：%1 %2").arg(k.first, k.second));
    }

    // The stock of a locked row; none when the goods had no row in the depot.
    std::optional<StockValue> current(const QString& depot, const QString& goods) const
    {
        const StockKey k { depot, goods };
        if (!m_rows.contains(k))
            throw DbError(QStringLiteral("库存记录未锁定：%1 %2").arg(depot, goods));
        return m_rows.value(k);
    }

    // The cost of a goods in a depot without locking its row (orders move nothing): as the
    // movements so far left it, else as stored; 0 without a row.
    Money peek(const QString& depot, const QString& goods)
    {
        const StockKey k { depot, goods };
        if (const auto it = m_rows.constFind(k); it != m_rows.constEnd())
            return it->has_value() ? (*it)->price : Money();
        if (const auto it = m_peeked.constFind(k); it != m_peeked.constEnd())
            return *it;
        if (!m_peek)
            m_peek.emplace(m_db, QStringLiteral("select price from tDepot where depotname = ? and goodscode = ?"));
        QSqlQuery& q = m_peek->run({ text(depot), text(goods) });
        const Money price = q.next() ? Money(q.value(0)) : Money();
        m_peeked.insert(k, price);
        return price;
    }

    // Marks where one bill's movements start, so that undo() can take them back in memory.
    void begin()
    {
        m_saved.clear();
        m_journalMark = m_journal.size();
        m_touchedMark = m_touched.size();
    }
    void undo()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            m_rows.insert(it.key(), it.value());
        m_saved.clear();
        m_journal.resize(m_journalMark);
        for (qsizetype i = m_touchedMark; i < m_touched.size(); ++i)
            m_touchedSet.remove(m_touched.at(i));
        m_touched.resize(m_touchedMark);
    }

    // Applies a movement to the locked row in memory; written by flush().
    StockValue post(const JournalRow& r)
    {
        const StockValue next = ApplyRule(current(r.depotname, r.goodscode), r.qty, r.inprice, r.flag);
        const StockKey k { r.depotname, r.goodscode };
        if (!m_saved.contains(k))
            m_saved.insert(k, m_rows.value(k));
        m_journal << r;
        m_rows.insert(k, next);
        if (!m_touchedSet.contains(k)) {
            m_touchedSet.insert(k);
            m_touched << k;
        }
        return next;
    }

    // Appends the journal rows in the order they were applied and writes the stock rows they left.
    void flush()
    {
        QList<QVariantList> journal;
        for (const JournalRow& r : std::as_const(m_journal))
            journal << QVariantList { text(r.billcode), text(r.goodscode), r.qty, r.price.toVariant(),
                r.inprice.toVariant(), text(r.depotname), r.flag };
        InsertRows(m_db, QStringLiteral("tInOut"), kJournalColumns, kJournalTypes, journal);
        QList<QVariantList> stock;
        for (const StockKey& k : std::as_const(m_touched)) {
            const StockValue v = m_rows.value(k).value_or(StockValue {});
            stock << QVariantList { text(k.first), text(k.second), v.qty, v.price.toVariant() };
        }
        UpdateRows(m_db, QStringLiteral("tDepot"), kDepotKey, kDepotValues,
            { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"), QStringLiteral("numeric") },
            stock);
        // Rows made for movements that were taken back stand for nothing.
        QList<QVariantList> unused;
        for (const StockKey& k : std::as_const(m_made))
            if (!m_touchedSet.contains(k))
                unused << QVariantList { text(k.first), text(k.second) };
        if (!unused.isEmpty()) {
            if (m_db.isPostgres()) {
                QVariantList depots, goods;
                for (const QVariantList& r : std::as_const(unused)) {
                    depots << r[0];
                    goods << r[1];
                }
                ExecSql(m_db,
                    QStringLiteral("delete from tDepot t using unnest(?::text[], ?::text[]) as u(d, g) "
                                   "where t.depotname = u.d and t.goodscode = u.g"),
                    { PgArray(depots), PgArray(goods) });
            } else {
                PreparedSql del(m_db, QStringLiteral("delete from tDepot where depotname = ? and goodscode = ?"));
                for (const QVariantList& r : std::as_const(unused))
                    del.run(r);
            }
        }
        m_journal.clear();
        m_touched.clear();
        m_touchedSet.clear();
        m_made.clear();
        m_saved.clear();
    }

private:
    Database m_db;
    QHash<StockKey, std::optional<StockValue>> m_rows; // looked up per movement: hashed
    QList<JournalRow> m_journal;
    QList<StockKey> m_touched;
    QSet<StockKey> m_touchedSet;
    QList<StockKey> m_made; // rows lock() created
    QHash<StockKey, std::optional<StockValue>> m_saved; // rows as they were before the current bill
    qsizetype m_journalMark = 0;
    qsizetype m_touchedMark = 0;
    QHash<StockKey, Money> m_peeked;
    std::optional<PreparedSql> m_peek;
};

StockValue TdmInOut::ApplyRule(const std::optional<StockValue>& current, double qty, const Money& cost, int flag)
{
    if (flag == 0)
        return current.value_or(StockValue {});
    const bool in = flag > 0;
    if (!current)
        return in ? StockValue { RoundQuantity(qty), cost } : StockValue { RoundQuantity(-qty), Money() };
    const long double Q = current->qty;
    const long double q = qty;
    // What is left within binary noise of the quantities involved is nothing: issuing 0.3 from
    // 0.1 + 0.2 empties the stock instead of dividing by the noise.
    const long double sum = in ? Q + q : Q - q;
    const double newQty = fabsl(sum) <= std::max(fabsl(Q), fabsl(q)) * 1e-12L ? 0 : RoundQuantity(double(sum));
    if (newQty == 0)
        return {};
    // An average over stock that is not there (none or negative before or after the movement)
    // divides by a small or negative quantity and runs away: a receipt then sets its own cost,
    // an issue leaves the cost as it was.
    if (Q <= 0 || newQty < 0)
        return { newQty, in ? cost : current->price };
    const long double P = (long double)(current->price.units()) / Money::Scale;
    const long double c = (long double)(cost.units()) / Money::Scale;
    const long double value = in ? Q * P + q * c : Q * P - q * c;
    return { newQty, costOf(value / newQty) };
}

QMap<QPair<QString, QString>, StockValue> TdmInOut::Replay(const QList<JournalRow>& journal)
{
    QMap<QPair<QString, QString>, StockValue> out;
    for (const JournalRow& r : journal) {
        const QPair<QString, QString> k { r.depotname, r.goodscode };
        const auto it = out.constFind(k);
        const std::optional<StockValue> cur = it != out.constEnd() ? std::optional<StockValue>(*it) : std::nullopt;
        out.insert(k, ApplyRule(cur, r.qty, r.inprice, r.flag));
    }
    return out;
}

StockValue TdmInOut::ApplyJournalRow(const JournalRow& row) const
{
    Posting p(m_db);
    p.lock({ { row.depotname, row.goodscode } });
    const StockValue next = p.post(row);
    p.flush();
    return next;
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
    const Result r = RetryTransaction(m_db, [&](Transaction& tr) { return post(tr, billcode, true); });
    if (r.done)
        ChangeNotifier::announce(QStringLiteral("tBill"), billcode.trimmed());
    return r;
}

TdmInOut::Result TdmInOut::UnAudit(const QString& billcode) const
{
    const Result r = RetryTransaction(m_db, [&](Transaction& tr) { return post(tr, billcode, false); });
    if (r.done)
        ChangeNotifier::announce(QStringLiteral("tBill"), billcode.trimmed());
    return r;
}

TdmInOut::Result TdmInOut::post(Transaction& tr, const QString& billcode, bool audit) const
{
    const QString code = billcode.trimmed();
    Result result;
    // The mark comes first and only from the other state: a second workstation auditing the same
    // bill waits here and then finds it done, so a bill is never posted twice.
    QString depot, receiving, kind;
    int sign = 0;
    bool marked = false;
    {
        // (Read and let go before anything else: SQLite commits only when no write is in progress.)
        QSqlQuery h = OpenSql(m_db,
            (audit ? QStringLiteral("update tBill set \"check\" = 1 where billcode = ? and coalesce(\"check\", 0) <> 1")
                   : QStringLiteral("update tBill set \"check\" = 0 where billcode = ? and \"check\" = 1"))
                + QStringLiteral(" returning depotname, custname, billtype, \"sign\""),
            { code });
        if (h.next()) {
            marked = true;
            depot = h.value(0).toString().trimmed();
            receiving = h.value(1).toString().trimmed();
            kind = h.value(2).toString().trimmed();
            sign = h.value(3).toInt();
        }
        while (h.next()) { }
    }
    if (!marked) {
        const bool exists = OpenSql(m_db, QStringLiteral("select 1 from tBill where billcode = ?"), { code }).next();
        result.message = !exists ? QStringLiteral("单据不存在！")
            : audit              ? QStringLiteral("此单据已经审核，不能重复审核！")
                                 : QStringLiteral("此单据尚未审核，不能反审！");
        return result;
    }
    const bool transfer = kind == kTransfer;
    const bool production = kind == kProduction;
    if (!audit && TdmPay(m_db).BillHasPayments(code)) {
        result.message = QStringLiteral("该单据有收付款记录,不能反审！");
        return result;
    }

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
    QHash<QString, Money> orderCosts; // orders move nothing: their costs are read without locks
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
    } else if (audit) {
        for (QSqlQuery q = OpenSql(m_db,
                 QStringLiteral("select goodscode, price from tDepot where depotname = ? and goodscode in "
                                "(select goodscode from tBillDetail where billcode = ?)"),
                 { text(depot), code });
             q.next();)
            orderCosts.insert(q.value(0).toString().trimmed(), Money(q.value(1)));
    }
    auto row = [&code](const StockLine& l, const QString& depotName, int flag) {
        return JournalRow { 0, code, l.goodscode, l.number, l.price, l.inprice, depotName, flag };
    };

    // Audit moves the goods lines in the direction of the kind, materials and the receiving depot
    // of a transfer the other way; un-audit reverses each with the costs audit fixed.
    const int dir = audit ? 1 : -1;
    QList<QVariantList> costs;
    for (StockLine& l : lines) {
        if (audit) {
            if (sign == 1) {
                l.inprice = l.price;
            } else if (sign != 0) {
                // The cost as the lines before this one left it.
                const std::optional<StockValue> cur = posting.current(depot, l.goodscode);
                l.inprice = cur ? cur->price : Money();
            } else {
                l.inprice = orderCosts.value(l.goodscode);
            }
            costs << QVariantList { l.id, l.inprice.toVariant() };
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
    UpdateRows(m_db, QStringLiteral("tBillDetail"), { QStringLiteral("id") }, { QStringLiteral("inprice") },
        { QStringLiteral("int8"), QStringLiteral("numeric") }, costs, true);
    posting.flush();
    tr.commit();
    result.done = true;
    return result;
}

namespace {

// How many bills AuditBatch reads and writes together.
constexpr int kBatchBills = 500;

// "billcode in (...)" for SQLite, "billcode = any(array)" for PostgreSQL, with its parameters.
QString codeFilter(const Database& db, const QString& column, const QStringList& codes, QVariantList& params)
{
    if (db.isPostgres()) {
        QVariantList values;
        for (const QString& c : codes)
            values << c;
        params << PgArray(values);
        return column + QStringLiteral(" = any(?::text[])");
    }
    QStringList marks;
    for (const QString& c : codes) {
        params << c;
        marks << QStringLiteral("?");
    }
    return column + QStringLiteral(" in (") + marks.join(u',') + u')';
}

} // namespace

TdmInOut::BatchResult TdmInOut::AuditBatch(const QStringList& codes, const BatchProgress& progress) const
{
    if (!InTransaction(m_db))
        throw DbError(QStringLiteral("批量审核须在事务中进行"));
    BatchResult result;
    const int total = int(codes.size());
    const LargeCache cache(m_db);
    for (int start = 0; start < total; start += kBatchBills) {
        QStringList chunk;
        for (int i = start; i < std::min(total, start + kBatchBills); ++i)
            chunk << codes.at(i).trimmed();
        if (!auditChunk(chunk, result)) {
            // The database refused something of the chunk: post its bills one by one, so that
            // only the bill at fault stays out.
            for (const QString& code : std::as_const(chunk)) {
                try {
                    const Result r = Audit(code);
                    if (r.done)
                        ++result.posted;
                    else
                        result.failures << Failure { code, r.message };
                } catch (const DbConflict&) {
                    throw;
                } catch (const DbError& e) {
                    result.failures << Failure { code, e.message() };
                }
            }
        }
        for (int i = start; i < start + int(chunk.size()); ++i)
            if (progress && !progress(i + 1, total)) {
                result.stopped = true;
                return result;
            }
    }
    return result;
}

bool TdmInOut::auditChunk(const QStringList& codes, BatchResult& result) const
{
    struct Head {
        QString depot, receiving, kind;
        int sign = 0;
    };
    BatchResult chunk;
    try {
        Transaction sp(m_db);
        // Marked first, as a single audit does: a bill audited meanwhile elsewhere is not taken.
        QHash<QString, Head> heads;
        {
            QVariantList params;
            const QString where = codeFilter(m_db, QStringLiteral("billcode"), codes, params);
            QSqlQuery h = OpenSql(m_db,
                QStringLiteral("update tBill set \"check\" = 1 where ") + where
                    + QStringLiteral(" and coalesce(\"check\", 0) <> 1 "
                                     "returning billcode, depotname, custname, billtype, \"sign\""),
                params);
            while (h.next())
                heads.insert(h.value(0).toString(),
                    Head { h.value(1).toString().trimmed(), h.value(2).toString().trimmed(),
                        h.value(3).toString().trimmed(), h.value(4).toInt() });
        }
        QSet<QString> existing;
        if (heads.size() < codes.size()) {
            QVariantList params;
            const QString where = codeFilter(m_db, QStringLiteral("billcode"), codes, params);
            for (QSqlQuery q = OpenSql(m_db, QStringLiteral("select billcode from tBill where ") + where, params);
                 q.next();)
                existing << q.value(0).toString();
        }
        QHash<QString, QList<StockLine>> lines, materials;
        QStringList productions;
        {
            QVariantList params;
            const QString where = codeFilter(m_db, QStringLiteral("billcode"), codes, params);
            for (QSqlQuery q = OpenSql(m_db,
                     QStringLiteral("select billcode, id, goodscode, price, \"number\", inprice from tBillDetail "
                                    "where ")
                         + where + QStringLiteral(" order by id"),
                     params);
                 q.next();)
                lines[q.value(0).toString()] << StockLine { q.value(1).toLongLong(), q.value(2).toString().trimmed(),
                    Money(q.value(3)), dbl(q.value(4)), Money(q.value(5)), QString() };
        }
        for (auto it = heads.cbegin(); it != heads.cend(); ++it)
            if (it->kind == kProduction)
                productions << it.key();
        if (!productions.isEmpty()) {
            QVariantList params;
            const QString where = codeFilter(m_db, QStringLiteral("billcode"), productions, params);
            for (QSqlQuery q = OpenSql(m_db,
                     QStringLiteral("select billcode, id, goodscode, price, \"number\", inprice, depotname "
                                    "from tProductDetail where ")
                         + where + QStringLiteral(" order by id"),
                     params);
                 q.next();) {
                const QString code = q.value(0).toString();
                // A material without a depot of its own is drawn from the bill's depot.
                const QString d = q.value(6).toString().trimmed();
                materials[code] << StockLine { q.value(1).toLongLong(), q.value(2).toString().trimmed(),
                    Money(q.value(3)), dbl(q.value(4)), Money(q.value(5)), d.isEmpty() ? heads[code].depot : d };
            }
        }

        Posting posting(m_db);
        {
            QList<StockKey> keys;
            for (auto it = heads.cbegin(); it != heads.cend(); ++it) {
                if (it->sign == 0)
                    continue;
                for (const StockLine& l : lines.value(it.key())) {
                    keys << StockKey { it->depot, l.goodscode };
                    if (it->kind == kTransfer)
                        keys << StockKey { it->receiving, l.goodscode };
                }
                for (const StockLine& m : materials.value(it.key()))
                    keys << StockKey { m.depotname, m.goodscode };
            }
            posting.lock(keys);
        }

        // The same rule as a single audit, bill after bill in memory.
        QList<QVariantList> costs;
        QVariantList unmark;
        for (const QString& code : codes) {
            const auto h = heads.constFind(code);
            if (h == heads.constEnd()) {
                chunk.failures << Failure { code,
                    existing.contains(code) ? QStringLiteral("此单据已经审核，不能重复审核！")
                                            : QStringLiteral("单据不存在！") };
                continue;
            }
            QList<QVariantList> billCosts;
            posting.begin();
            try {
                QList<StockLine> own = lines.value(code);
                for (StockLine& l : own) {
                    if (h->sign == 1) {
                        l.inprice = l.price;
                    } else if (h->sign != 0) {
                        const std::optional<StockValue> cur = posting.current(h->depot, l.goodscode);
                        l.inprice = cur ? cur->price : Money();
                    } else {
                        l.inprice = posting.peek(h->depot, l.goodscode);
                    }
                    billCosts << QVariantList { l.id, l.inprice.toVariant() };
                    if (h->sign != 0)
                        posting.post(
                            JournalRow { 0, code, l.goodscode, l.number, l.price, l.inprice, h->depot, h->sign });
                }
                if (h->sign != 0) {
                    for (const StockLine& m : materials.value(code))
                        posting.post(
                            JournalRow { 0, code, m.goodscode, m.number, m.price, m.inprice, m.depotname, -h->sign });
                    if (h->kind == kTransfer)
                        for (const StockLine& l : std::as_const(own))
                            posting.post(JournalRow {
                                0, code, l.goodscode, l.number, l.price, l.inprice, h->receiving, -h->sign });
                }
            } catch (const DbError& e) {
                posting.undo();
                unmark << code;
                chunk.failures << Failure { code, e.message() };
                continue;
            }
            costs += billCosts;
            ++chunk.posted;
        }
        if (!unmark.isEmpty()) {
            QStringList failed;
            for (const QVariant& v : std::as_const(unmark))
                failed << v.toString();
            QVariantList params;
            const QString where = codeFilter(m_db, QStringLiteral("billcode"), failed, params);
            ExecSql(m_db, QStringLiteral("update tBill set \"check\" = 0 where ") + where, params);
        }
        UpdateRows(m_db, QStringLiteral("tBillDetail"), { QStringLiteral("id") }, { QStringLiteral("inprice") },
            { QStringLiteral("int8"), QStringLiteral("numeric") }, costs, true);
        posting.flush();
        sp.commit();
    } catch (const DbConflict&) {
        throw;
    } catch (const DbError&) {
        return false;
    }
    result.posted += chunk.posted;
    result.failures += chunk.failures;
    return true;
}
