#include "money/TdmPay.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/Numbering.h"
#include "app/TextRoutines.h"
#include "app/ValueChecks.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <algorithm>

namespace {

// Item values read for many lines at once: an IN list of bound numbers, in chunks that stay well
// below the parameter limits of both databases. A constant list (not a join) lets both planners
// push the condition into each branch of vAllPayBill, so only the named items are computed.
constexpr qsizetype kItemChunk = 500;
// Lines written by one insert statement (five values each).
constexpr qsizetype kLineChunk = 200;

const char* const kItemColumns = "billcode, adddate, tmon, billtype, paiedmoney, freemoney, payflag, openmoney";

// The values of a receipt or payment about to be written (header texts trimmed).
void checkValues(const PayHeader& h, const QList<PayLine>& lines)
{
    ValueChecks::CheckRow(QStringLiteral("tPay"),
        { QStringLiteral("billcode"), QStringLiteral("custname"), QStringLiteral("cashtype"), QStringLiteral("account"),
            QStringLiteral("memo"), QStringLiteral("user"), QStringLiteral("maker") },
        { h.billcode, h.custname, h.cashtype, h.account, h.memo, h.user, h.maker });
    const QStringList columns { QStringLiteral("relationbill"), QStringLiteral("paymoney"), QStringLiteral("freemoney"),
        QStringLiteral("detailmemo") };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PayLine& l = lines[i];
        ValueChecks::CheckRow(QStringLiteral("tPayDetail"), columns,
            { l.relationbill.trimmed(), l.paymoney.toVariant(), l.freemoney.toVariant(), l.detailmemo },
            QStringLiteral("第%1行").arg(i + 1));
    }
}

// One row of vAllPayBill as a line sees it.
struct ItemValues {
    QDate adddate;
    QString paytype;
    Money tmon; // signed
    Money paied;
    Money free;
    Money nopay;
    QString type;
};

ItemValues readItem(const QSqlQuery& q)
{
    ItemValues v;
    v.adddate = DateValue(q.value(1));
    const int payflag = q.value(6).toInt() < 0 ? -1 : 1;
    const Money tmon(q.value(2));
    v.tmon = payflag < 0 ? -tmon : tmon;
    v.paytype = payflag < 0 ? QStringLiteral("-") : QStringLiteral("+");
    v.type = q.value(3).toString().trimmed();
    v.paied = Money(q.value(4));
    v.free = Money(q.value(5));
    v.nopay = Money(q.value(7));
    return v;
}

void applyItem(PayLine& line, const ItemValues& v)
{
    line.itemDate = v.adddate;
    line.paytype = v.paytype;
    line.tmon = v.tmon;
    line.paied = v.paied;
    line.free = v.free;
    line.nopay = v.nopay;
    line.type = v.type;
}

// Opening balances (no date) first, then by date, then by number.
bool itemBefore(const PayLine& a, const PayLine& b)
{
    if (a.itemDate.isValid() != b.itemDate.isValid())
        return !a.itemDate.isValid();
    if (a.itemDate != b.itemDate)
        return a.itemDate < b.itemDate;
    return a.relationbill < b.relationbill;
}

// Items of the kinds that run the other way: returns and negative adjustments carry -1.
int billPayflag(const QString& billtype)
{
    return billtype.trimmed().endsWith(QStringLiteral("退货")) ? -1 : 1;
}

PayHeader trimmed(const PayHeader& h)
{
    PayHeader t = h;
    t.billcode = h.billcode.trimmed();
    t.custname = h.custname.trimmed();
    t.cashtype = h.cashtype.trimmed();
    t.account = h.account.trimmed();
    t.memo = h.memo.trimmed();
    t.user = h.user.trimmed();
    t.maker = h.maker.trimmed();
    return t;
}

using ListFilter::dateParam;

// A date bound on a statement of our own: SQLite keeps dates as ISO text.
QVariant dateParam(const Database& db, const QDate& d)
{
    if (db.isPostgres())
        return dateParam(d);
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

// A query read once from first row to last: forward only, so the driver keeps no copy of the
// rows already read (thousands of open items). Values are strings and numbers only.
QSqlQuery openForward(const Database& db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw DbError(q.lastError().text() + QStringLiteral("\n") + sql);
    return q;
}

} // namespace

QString TdmPay::prefix(int sign)
{
    return sign < 0 ? QStringLiteral("FK") : QStringLiteral("SK");
}

QString TdmPay::title(int sign)
{
    return sign < 0 ? QStringLiteral("付款单") : QStringLiteral("收款单");
}

int TdmPay::signOfNumber(const QString& billcode)
{
    const QString p = billcode.trimmed().left(2).toUpper();
    if (p == QLatin1String("SK"))
        return 1;
    if (p == QLatin1String("FK"))
        return -1;
    return 0;
}

QString TdmPay::newNumber(int sign, QDate day) const
{
    return NewDocNumber(m_db, prefix(sign), QStringLiteral("tPay"), QStringLiteral("billcode"), day);
}

PayDocument TdmPay::newPayment(int sign, const QString& maker) const
{
    PayDocument doc;
    doc.header.sign = sign < 0 ? -1 : 1;
    doc.header.billcode = newNumber(doc.header.sign);
    doc.header.adddate = QDate::currentDate();
    doc.header.maker = maker;
    return doc;
}

std::optional<PayDocument> TdmPay::LoadPayment(const QString& billcode) const
{
    const QString code = billcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    QSqlQuery h = OpenSql(m_db,
        QStringLiteral("select billcode, adddate, custname, cashtype, account, \"memo\", \"user\", maker, \"sign\" "
                       "from tPay where billcode = ?"),
        { code });
    if (!h.next())
        return std::nullopt;
    PayDocument doc;
    PayHeader& hd = doc.header;
    hd.billcode = h.value(0).toString().trimmed();
    hd.adddate = DateValue(h.value(1));
    hd.custname = h.value(2).toString().trimmed();
    hd.cashtype = h.value(3).toString().trimmed();
    hd.account = h.value(4).toString().trimmed();
    hd.memo = h.value(5).toString().trimmed();
    hd.user = h.value(6).toString().trimmed();
    hd.maker = h.value(7).toString().trimmed();
    const int byNumber = signOfNumber(hd.billcode);
    hd.sign = byNumber != 0 ? byNumber : (h.value(8).toInt() < 0 ? -1 : 1);

    QSqlQuery d = openForward(m_db,
        QStringLiteral("select relationbill, paymoney, freemoney, detailmemo from tPayDetail where billcode = ?"),
        { code });
    QList<PayLine> stored;
    while (d.next()) {
        PayLine line;
        line.relationbill = d.value(0).toString().trimmed();
        line.paymoney = Money(d.value(1));
        line.freemoney = Money(d.value(2));
        line.detailmemo = d.value(3).toString();
        stored << line;
    }
    doc.lines = linesWithItems(stored);
    return doc;
}

QList<PayLine> TdmPay::linesWithItems(const QList<PayLine>& stored) const
{
    QStringList codes;
    QSet<QString> seen;
    for (const PayLine& l : stored)
        if (!seen.contains(l.relationbill)) {
            seen.insert(l.relationbill);
            codes << l.relationbill;
        }
    QHash<QString, ItemValues> items;
    for (qsizetype from = 0; from < codes.size(); from += kItemChunk) {
        const QStringList chunk = codes.mid(from, kItemChunk);
        QStringList marks;
        QVariantList params;
        for (const QString& c : chunk) {
            marks << QStringLiteral("?");
            params << c;
        }
        QSqlQuery q = openForward(m_db,
            QStringLiteral("select %1 from vAllPayBill where billcode in (%2)")
                .arg(QLatin1String(kItemColumns), marks.join(u',')),
            params);
        while (q.next()) {
            const QString c = q.value(0).toString().trimmed();
            if (!items.contains(c))
                items.insert(c, readItem(q));
        }
    }
    QList<PayLine> out = stored;
    for (PayLine& line : out) {
        const auto it = items.constFind(line.relationbill);
        if (it == items.cend()) {
            // The item is gone: nothing of it is open any more.
            line.paytype = QStringLiteral("+");
            line.openBefore = Money();
            continue;
        }
        applyItem(line, *it);
        line.openBefore = line.nopay + line.paymoney + line.freemoney;
    }
    std::stable_sort(out.begin(), out.end(), itemBefore);
    return out;
}

QList<PayLine> TdmPay::LoadOpenItems(const QString& partner, int sign) const
{
    const QString name = partner.trimmed();
    if (name.isEmpty())
        return {};
    // Opening balances have no date: they come first on both databases.
    QSqlQuery q = openForward(m_db,
        QStringLiteral("select %1 from vAllPayBill where custname = ? and \"flag\" = ? and openmoney <> 0 "
                       "order by adddate nulls first, billcode")
            .arg(QLatin1String(kItemColumns)),
        { name, sign < 0 ? -1 : 1 });
    QList<PayLine> out;
    while (q.next()) {
        PayLine line;
        line.relationbill = q.value(0).toString().trimmed();
        applyItem(line, readItem(q));
        line.openBefore = line.nopay;
        out << line;
    }
    return out;
}

TdmPay::Allocation TdmPay::AllocateInOrder(const QList<Money>& open, Money amount)
{
    Allocation a;
    a.pay.fill(Money(), open.size());
    // Items that run the other way are settled first; settling them frees that much money.
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open[i].isNegative()) {
            a.pay[i] = open[i];
            amount -= open[i];
        }
    }
    for (qsizetype i = 0; i < open.size(); ++i) {
        if (open[i] <= Money())
            continue;
        if (open[i] < amount) {
            a.pay[i] = open[i];
            amount -= open[i];
        } else {
            a.pay[i] = amount;
            amount = Money();
            break;
        }
    }
    a.unallocated = amount;
    return a;
}

Money TdmPay::AllocateInOrder(QList<PayLine>& lines, Money amount)
{
    QList<Money> open;
    open.reserve(lines.size());
    for (const PayLine& l : lines)
        open << l.openBefore - l.freemoney;
    const Allocation a = AllocateInOrder(open, amount);
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].paymoney = a.pay[i];
    return a.unallocated;
}

std::optional<Money> TdmPay::AmountFromText(const QString& text)
{
    if (!IsNumberText(text))
        return std::nullopt;
    bool ok = false;
    const Money m = Money::parse(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

TdmPay::Check TdmPay::check(const PayHeader& header, qsizetype lineCount)
{
    if (header.custname.trimmed().isEmpty())
        return Check::NoPartner;
    if (header.user.trimmed().isEmpty())
        return Check::NoHandler;
    if (header.cashtype.trimmed().isEmpty())
        return Check::NoCashType;
    if (header.account.trimmed().isEmpty())
        return Check::NoAccount;
    if (lineCount == 0)
        return Check::NoLines;
    return Check::Ok;
}

QString TdmPay::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::NoPartner:
        return QStringLiteral("请选择往来单位！");
    case Check::NoHandler:
        return QStringLiteral("请选择经办人！");
    case Check::NoCashType:
        return QStringLiteral("请选择支付方式！");
    case Check::NoAccount:
        return QStringLiteral("请选择账户信息！");
    case Check::NoLines:
        return QStringLiteral("没有付款记录！");
    }
    return {};
}

bool TdmPay::numberTaken(const QString& billcode) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tPay where billcode = ?"), { billcode }, 0).toLongLong()
        > 0;
}

QString TdmPay::insertHeaderRenumbering(PayHeader& h, bool* renumbered) const
{
    *renumbered = false;
    // Each pass either stores the number or finds it stored by another workstation (committed,
    // since the unique index waited for it), so the next number is a later one; the day's last
    // number ends the loop through NewDocNumber's limit.
    QString refused;
    for (;;) {
        if (h.billcode.isEmpty() || numberTaken(h.billcode)) {
            if (!h.billcode.isEmpty())
                *renumbered = true;
            h.billcode = newNumber(h.sign);
            if (h.billcode == refused)
                throw DbError(QStringLiteral("单号 %1 一再被占用，没能保存，请重新保存").arg(h.billcode));
            continue;
        }
        Savepoint sp(m_db, QStringLiteral("pay_number"));
        // The statement stays alive until the savepoint is rolled back: PostgreSQL frees a
        // prepared statement only outside a failed transaction.
        QSqlQuery q(m_db.handle());
        if (!q.prepare(QStringLiteral("insert into tPay (billcode, adddate, custname, cashtype, account, \"memo\", "
                                      "\"user\", maker, \"sign\") values (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
            throw DbError(q.lastError().text());
        for (const QVariant& v : QVariantList { h.billcode, dateParam(m_db, h.adddate), h.custname, h.cashtype,
                 h.account, h.memo, h.user, h.maker, h.sign })
            q.addBindValue(v);
        if (q.exec()) {
            sp.release();
            return h.billcode;
        }
        const QString error = q.lastError().text();
        sp.rollback();
        // Another workstation stored the same number between the check and the insert: the
        // unique index refused ours; take the next one.
        if (!numberTaken(h.billcode))
            throw DbError(error);
        refused = h.billcode;
    }
}

void TdmPay::insertLines(const QString& billcode, const QList<PayLine>& lines) const
{
    // PostgreSQL: many rows a statement, so thousands of lines are a few round trips. SQLite has no
    // round trips; one statement prepared once and run per line is the fastest there.
    const qsizetype chunk = m_db.isPostgres() ? kLineChunk : 1;
    QSqlQuery q(m_db.handle());
    qsizetype prepared = 0;
    for (qsizetype from = 0; from < lines.size(); from += chunk) {
        const qsizetype n = qMin(chunk, lines.size() - from);
        if (n != prepared) {
            QStringList rows;
            for (qsizetype i = 0; i < n; ++i)
                rows << QStringLiteral("(?, ?, ?, ?, ?)");
            if (!q.prepare(QStringLiteral("insert into tPayDetail (billcode, relationbill, paymoney, freemoney, "
                                          "detailmemo) values %1")
                               .arg(rows.join(QStringLiteral(", ")))))
                throw DbError(q.lastError().text());
            prepared = n;
        }
        for (qsizetype i = from; i < from + n; ++i) {
            const PayLine& l = lines[i];
            q.addBindValue(billcode);
            q.addBindValue(l.relationbill.trimmed());
            q.addBindValue(l.paymoney.toVariant());
            q.addBindValue(l.freemoney.toVariant());
            q.addBindValue(l.detailmemo);
        }
        if (!q.exec())
            throw DbError(q.lastError().text());
    }
}

TdmPay::SaveResult TdmPay::SaveNewPayment(PayDocument& doc) const
{
    const Check c = check(doc.header, doc.lines.size());
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    PayHeader h = trimmed(doc.header);
    h.sign = h.sign < 0 ? -1 : 1;
    checkValues(h, doc.lines);
    SaveResult result;
    RetryTransaction(m_db, [&](Transaction& tr) {
        insertHeaderRenumbering(h, &result.renumbered);
        insertLines(h.billcode, doc.lines);
        tr.commit();
    });
    ChangeNotifier::announce(QStringLiteral("tPay"), h.billcode);
    doc.header.billcode = h.billcode;
    result.billcode = h.billcode;
    return result;
}

void TdmPay::SavePaymentChanges(const PayDocument& doc) const
{
    const Check c = check(doc.header, doc.lines.size());
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    const PayHeader h = trimmed(doc.header);
    checkValues(h, doc.lines);
    RetryTransaction(m_db, [&](Transaction& tr) {
        const int changed = ExecSql(m_db,
            QStringLiteral("update tPay set adddate = ?, custname = ?, cashtype = ?, account = ?, \"memo\" = ?, "
                           "\"user\" = ?, maker = ?, \"sign\" = ? where billcode = ?"),
            { dateParam(h.adddate), h.custname, h.cashtype, h.account, h.memo, h.user, h.maker, h.sign < 0 ? -1 : 1,
                h.billcode });
        if (changed < 1)
            throw DbError(QStringLiteral("单据 %1 已被删除，不能保存修改").arg(h.billcode));
        ExecSql(m_db, QStringLiteral("delete from tPayDetail where billcode = ?"), { h.billcode });
        insertLines(h.billcode, doc.lines);
        tr.commit();
    });
    ChangeNotifier::announce(QStringLiteral("tPay"), h.billcode);
}

bool TdmPay::DeletePayment(const QString& billcode) const
{
    const QString code = billcode.trimmed();
    if (code.isEmpty())
        return false;
    const bool removed = RetryTransaction(m_db, [&](Transaction& tr) {
        if (ExecSql(m_db, QStringLiteral("delete from tPay where billcode = ?"), { code }) < 1)
            return false;
        ExecSql(m_db, QStringLiteral("delete from tPayDetail where billcode = ?"), { code });
        tr.commit();
        return true;
    });
    if (removed)
        ChangeNotifier::announce(QStringLiteral("tPay"), code);
    return removed;
}

QString TdmPay::RecordBillPayment(const BillPayment& p) const
{
    if (p.paid.isZero() && p.free.isZero())
        return {};
    const QString bill = p.billcode.trimmed();
    if (bill.isEmpty())
        throw DbError(QStringLiteral("单据号为空，不能记录收付款"));
    // The document follows the side of the bill (purchases: a payment, sales: a receipt), and its
    // line carries the amounts signed like the item, so a return paid with its bill is settled
    // and the money flows the right way in the account and balance reports.
    const QString kind = p.billtype.trimmed();
    PayHeader h;
    h.sign = kind.startsWith(QStringLiteral("采购")) ? -1 : 1;
    h.adddate = p.day;
    h.custname = p.custname.trimmed();
    h.account = p.account.trimmed();
    h.user = p.user.trimmed();
    h.maker = p.maker.trimmed();
    bool renumbered = false;
    insertHeaderRenumbering(h, &renumbered);
    const int payflag = billPayflag(kind);
    PayLine line;
    line.relationbill = bill;
    line.paymoney = payflag < 0 ? -p.paid : p.paid;
    line.freemoney = payflag < 0 ? -p.free : p.free;
    insertLines(h.billcode, { line });
    return h.billcode;
}

std::optional<PaidSums> TdmPay::BillPaidSums(const QString& billcode) const
{
    const QString bill = billcode.trimmed();
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select sum(paymoney), sum(freemoney) from tPayDetail where relationbill = ? "
                       "group by relationbill"),
        { bill });
    if (!q.next())
        return std::nullopt;
    PaidSums s { Money(q.value(0)), Money(q.value(1)) };
    // Amounts on a return are stored negative (signed like the item); the bill shows them as paid.
    const QString kind
        = ScalarSql(m_db, QStringLiteral("select billtype from tBill where billcode = ?"), { bill }).toString();
    if (billPayflag(kind) < 0) {
        s.paid = -s.paid;
        s.free = -s.free;
    }
    return s;
}

bool TdmPay::BillHasPayments(const QString& billcode) const
{
    return ScalarSql(m_db, QStringLiteral("select count(*) from tPayDetail where relationbill = ?"),
               { billcode.trimmed() }, 0)
               .toLongLong()
        > 0;
}

QString TdmPay::BillPaymentNumber(const QString& billcode) const
{
    return ScalarSql(m_db,
        QStringLiteral("select p.billcode from tPay p "
                       "where coalesce(p.cashtype, '') = '' "
                       "and exists (select 1 from tPayDetail d where d.billcode = p.billcode and d.relationbill = ?) "
                       "and (select count(*) from tPayDetail d where d.billcode = p.billcode) = 1 "
                       "order by p.billcode"),
        { billcode.trimmed() })
        .toString()
        .trimmed();
}
