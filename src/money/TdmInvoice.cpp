/*
 * Maps the two invoice kinds to their number prefixes and runs the SQL behind the invoice list,
 * the per-partner summary, the amount still to invoice, and the editor's load and save on
 * tInvoice. kindOfPrefix is the gate: newNumber, openSummary and save throw DbError on an unknown
 * prefix, and stillToInvoice returns none. A save runs check, then the column checks, then one
 * transaction that inserts or updates, and announces the change only after that transaction
 * returns. listSql builds the date, kind and partner conditions once, so openList and count always
 * filter the same rows.
 */
#include "money/TdmInvoice.h"

#include "app/ChangeNotifier.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"

using ListFilter::dateParam;

QString TdmInvoice::kindOfPrefix(const QString& prefix)
{
    // The comparison is exact and the prefix is not trimmed, unlike prefixOfKind, so " SP" or "sp"
    // yields empty and is treated as an unknown kind.
    if (prefix == QLatin1String("SP"))
        return QStringLiteral("收票");
    if (prefix == QLatin1String("KP"))
        return QStringLiteral("开票");
    return {};
}

QString TdmInvoice::prefixOfKind(const QString& kind)
{
    // The kind text is trimmed, so a filter value with stray spaces still matches; "全部" or any
    // other text gives empty, which listSql reads as no kind condition.
    if (kind.trimmed() == QStringLiteral("收票"))
        return QStringLiteral("SP");
    if (kind.trimmed() == QStringLiteral("开票"))
        return QStringLiteral("KP");
    return {};
}

QString TdmInvoice::newNumber(const QString& prefix, QDate day) const
{
    // An unknown prefix is refused before NewDocNumber runs, so no number is ever drawn under a
    // foreign prefix.
    if (kindOfPrefix(prefix).isEmpty())
        throw DbError(QStringLiteral("未知的发票类型：%1").arg(prefix));
    return NewDocNumber(m_db, prefix, QStringLiteral("tInvoice"), QStringLiteral("cashcode"), day);
}

bool TdmInvoice::numberTaken(const QString& cashcode) const
{
    // The code is trimmed before the lookup, and the default of 0 covers an empty result, so the
    // answer is only true when a stored row has that exact number.
    return ScalarSql(
               m_db, QStringLiteral("select count(*) from tInvoice where cashcode = ?"), { cashcode.trimmed() }, 0)
               .toLongLong()
        > 0;
}

std::optional<Money> TdmInvoice::stillToInvoice(const QString& prefix, const QString& partner) const
{
    const QString kind = kindOfPrefix(prefix);
    if (kind.isEmpty())
        return std::nullopt;
    // Received invoices (SP) are set against payment lines of sign -1 and issued ones (KP) against
    // sign 1, the same mapping openSummary uses.
    const int sign = prefix == QLatin1String("SP") ? -1 : 1;
    const QString name = partner.trimmed();
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select count(*), coalesce(sum(paymoney), 0) from vPayDetail where \"sign\" = ? and "
                       "custname = ?"),
        { sign, name });
    // A zero count means the partner has no lines on that side, so the result is none rather than
    // 0 minus its invoices.
    if (!q.next() || q.value(0).toLongLong() == 0)
        return std::nullopt;
    const Money paid(q.value(1));
    // coalesce makes the invoice sum 0 when there are none. For example, 1000 paid and 600
    // invoiced gives 400; invoicing 1200 gives -200.
    const Money invoiced(ScalarSql(m_db,
        QStringLiteral("select coalesce(sum(\"money\"), 0) from tInvoice where billtype = ? and custname = ?"),
        { kind, name }, 0));
    return paid - invoiced;
}

QString TdmInvoice::listSql(const InvoiceFilter& filter, QVariantList* params) const
{
    *params = { dateParam(filter.from), dateParam(filter.to) };
    // The two date parameters are pushed first because their placeholders come first; each later
    // condition appends its parameters in the order its text is added.
    QString sql = QStringLiteral("select * from tInvoice where adddate >= ? and adddate <= ?");
    // Only a recognised kind adds the condition, and the trimmed kind text is bound because
    // billtype stores the kind itself, not the prefix.
    if (!prefixOfKind(filter.kind).isEmpty()) {
        sql += QStringLiteral(" and billtype = ?");
        *params << filter.kind.trimmed();
    }
    return sql + ListFilter::contains(m_db, QStringLiteral("custname"), filter.partner.trimmed(), params);
}

QSqlQuery TdmInvoice::openList(const InvoiceFilter& filter) const
{
    QVariantList params;
    // The order clause is added here rather than in listSql, so count can run the same statement
    // without it.
    return OpenSql(m_db, listSql(filter, &params) + QStringLiteral(" order by adddate, cashcode"), params);
}

int TdmInvoice::count(const InvoiceFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, listSql(filter, &params), params);
}

QSqlQuery TdmInvoice::openSummary(const InvoiceSummaryFilter& filter) const
{
    const QString kind = kindOfPrefix(filter.prefix);
    if (kind.isEmpty())
        throw DbError(QStringLiteral("未知的发票类型：%1").arg(filter.prefix));
    const int sign = filter.prefix == QLatin1String("SP") ? -1 : 1;
    const QVariant from = dateParam(filter.from);
    const QVariant to = dateParam(filter.to);
    const QString partner = filter.partner.trimmed();
    // The lambdas append to params in the order their joins are built, and the where clause adds
    // its own after them. The calls below must therefore keep the same order as the placeholders
    // in the final text.
    QVariantList params;
    // A sum per partner of the money lines (pay) or invoices (inv) within a date condition.
    auto pays = [&](const QString& alias, const QString& dateCond, const QVariantList& dates) {
        // Each join binds its sign or kind, then its dates, then its partner parameters, matching
        // the order of its placeholders.
        params << sign << dates;
        QString sql = QStringLiteral(" left join (select custname, sum(paymoney) as m from vPayDetail where "
                                     "\"sign\" = ? and ")
            + dateCond;
        sql += ListFilter::contains(m_db, QStringLiteral("custname"), partner, &params);
        return sql + QStringLiteral(" group by custname) %1 on %1.custname = c.custname").arg(alias);
    };
    auto invoices = [&](const QString& alias, const QString& dateCond, const QVariantList& dates) {
        params << kind << dates;
        QString sql
            = QStringLiteral(" left join (select custname, sum(\"money\") as m from tInvoice where billtype = ? and ")
            + dateCond;
        sql += ListFilter::contains(m_db, QStringLiteral("custname"), partner, &params);
        return sql + QStringLiteral(" group by custname) %1 on %1.custname = c.custname").arg(alias);
    };
    // qc covers everything before from, bq covers from..to, and qm covers everything up to to, so
    // qm = qc + bq. With a March period, qc ends on the last day of February.
    QString joins = pays(QStringLiteral("qcm"), QStringLiteral("adddate < ?"), { from });
    joins += invoices(QStringLiteral("qcp"), QStringLiteral("adddate < ?"), { from });
    joins += pays(QStringLiteral("bqm"), QStringLiteral("adddate >= ? and adddate <= ?"), { from, to });
    joins += invoices(QStringLiteral("bqp"), QStringLiteral("adddate >= ? and adddate <= ?"), { from, to });
    joins += pays(QStringLiteral("qmm"), QStringLiteral("adddate <= ?"), { to });
    joins += invoices(QStringLiteral("qmp"), QStringLiteral("adddate <= ?"), { to });
    // The left joins from tCustom keep every partner even without money or invoices, and coalesce
    // reads each missing sum as 0. wpay is the closing money less the closing invoices.
    QString sql
        = QStringLiteral("select c.custname, coalesce(qcm.m, 0) as qcmon, coalesce(qcp.m, 0) as qcpay, coalesce(bqm.m, "
                         "0) as bqmon, "
                         "coalesce(bqp.m, 0) as bqpay, coalesce(qmm.m, 0) as qmmon, coalesce(qmp.m, 0) as qmpay, "
                         "coalesce(qmm.m, 0) - coalesce(qmp.m, 0) as wpay from tCustom c")
        + joins + QStringLiteral(" where c.custname is not null");
    // The partner condition is applied again on c.custname because the joins only narrow the sums,
    // not the partners listed.
    sql += ListFilter::contains(m_db, QStringLiteral("c.custname"), partner, &params);
    if (!filter.typeCode.trimmed().isEmpty()) {
        // A backslash is the LIKE escape character here, and the pattern comes from
        // ListFilter::prefixPattern.
        sql += QStringLiteral(" and c.typecode like ? escape '\\'");
        params << ListFilter::prefixPattern(filter.typeCode.trimmed());
    }
    return OpenSql(m_db, sql + QStringLiteral(" order by c.custname"), params);
}

std::optional<InvoiceRecord> TdmInvoice::load(const QString& cashcode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select cashcode, oldbill, adddate, billtype, custname, \"money\", \"user\", \"memo\" "
                       "from tInvoice where cashcode = ?"),
        { cashcode.trimmed() });
    // An unknown number gives none rather than an empty record.
    if (!q.next())
        return std::nullopt;
    InvoiceRecord r;
    r.cashcode = q.value(0).toString().trimmed();
    r.oldbill = q.value(1).toString().trimmed();
    r.adddate = DateValue(q.value(2));
    r.billtype = q.value(3).toString().trimmed();
    r.custname = q.value(4).toString().trimmed();
    r.money = Money(q.value(5));
    r.user = q.value(6).toString().trimmed();
    // The memo is the one text not trimmed, so its spacing is kept as stored.
    r.memo = q.value(7).toString();
    return r;
}

std::optional<Money> TdmInvoice::amountFromText(const QString& text)
{
    const QString t = text.trimmed();
    // An empty box reads as zero, so check accepts a blank amount.
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

TdmInvoice::Check TdmInvoice::check(const InvoiceInput& input)
{
    if (input.custname.trimmed().isEmpty())
        return Check::NoPartner;
    if (input.user.trimmed().isEmpty())
        return Check::NoHandler;
    bool ok = false, outOfRange = false;
    // The range check runs before the amount check, so an over-large number reports TooLarge
    // rather than BadAmount.
    Money::parse(input.moneyText.trimmed(), &ok, &outOfRange);
    if (outOfRange)
        return Check::TooLarge;
    const std::optional<Money> m = amountFromText(input.moneyText);
    // Zero passes this check and only a negative amount or unparseable text is refused.
    if (!m || *m < Money())
        return Check::BadAmount;
    return Check::Ok;
}

QString TdmInvoice::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::NoPartner:
        return QStringLiteral("往来单位不能为空！");
    case Check::NoHandler:
        return QStringLiteral("经办人不能为空！");
    case Check::BadAmount:
        return QStringLiteral("请输入正确的金额（0或更大的数值）！");
    case Check::TooLarge:
        // The message names the column by its caption from ColumnSizes.
        return ValueChecks::RangeMessage(ColumnSizes::Caption(QStringLiteral("tInvoice"), QStringLiteral("money")));
    }
    return {};
}

QString TdmInvoice::save(const QString& prefix, const InvoiceInput& input, bool isNew) const
{
    const QString kind = kindOfPrefix(prefix);
    if (kind.isEmpty())
        throw DbError(QStringLiteral("未知的发票类型：%1").arg(prefix));
    // The checks run again here, so a save never relies on the caller having run them.
    const Check c = check(input);
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    // code is passed by reference into insertNumbered and may come back as a new number, which is
    // what gets returned and announced.
    QString code = input.cashcode.trimmed();
    // The order of values must match both the CheckRow column list and the placeholders of the
    // update and insert. The dereference holds because check returned Ok.
    const QVariantList values { input.oldbill.trimmed(), dateParam(input.adddate), input.custname.trimmed(),
        amountFromText(input.moneyText)->toVariant(), input.user.trimmed(), input.memo.trimmed() };
    ValueChecks::CheckRow(QStringLiteral("tInvoice"),
        { QStringLiteral("oldbill"), QStringLiteral("adddate"), QStringLiteral("custname"), QStringLiteral("money"),
            QStringLiteral("user"), QStringLiteral("memo") },
        values);
    ValueChecks::CheckText(QStringLiteral("tInvoice"), QStringLiteral("cashcode"), code,
        ColumnSizes::Caption(QStringLiteral("tInvoice"), QStringLiteral("cashcode")));
    const QString saved = RetryTransaction(m_db, [&](Transaction& tr) {
        if (isNew)
            insertNumbered(prefix, code, values);
        else {
            // An edited invoice keeps the kind it was stored with.
            const int changed = ExecSql(m_db,
                QStringLiteral("update tInvoice set oldbill = ?, adddate = ?, custname = ?, \"money\" = ?, "
                               "\"user\" = ?, \"memo\" = ? where cashcode = ?"),
                values + QVariantList { code });
            // No row updated means the invoice was deleted meanwhile; throwing here leaves the
            // transaction uncommitted.
            if (changed < 1)
                throw DbError(QStringLiteral("发票 %1 已被删除，不能保存修改").arg(code));
        }
        tr.commit();
        return code;
    });
    // The announcement is made after RetryTransaction returns, outside the transaction.
    ChangeNotifier::announce(QStringLiteral("tInvoice"), saved);
    return saved;
}

void TdmInvoice::insertNumbered(const QString& prefix, QString& code, const QVariantList& values) const
{
    // InsertNumberedDoc is given a number source and an insert; the kind and the number are
    // appended last to match the insert's column list.
    InsertNumberedDoc(
        m_db, QStringLiteral("tInvoice"), QStringLiteral("cashcode"), code, [&] { return newNumber(prefix); },
        [&](const QString& number) {
            ExecSql(m_db,
                QStringLiteral("insert into tInvoice (oldbill, adddate, custname, \"money\", \"user\", \"memo\", "
                               "billtype, cashcode) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                values + QVariantList { kindOfPrefix(prefix), number });
        });
}

bool TdmInvoice::remove(const QString& cashcode) const
{
    const bool removed = RetryTransaction(m_db, [&](Transaction& tr) {
        const bool gone
            = ExecSql(m_db, QStringLiteral("delete from tInvoice where cashcode = ?"), { cashcode.trimmed() }) > 0;
        tr.commit();
        return gone;
    });
    // The announcement is made whether or not a row was removed.
    ChangeNotifier::announce(QStringLiteral("tInvoice"), cashcode.trimmed());
    return removed;
}
