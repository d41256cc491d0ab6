/*
 * Reads and writes receivable and payable adjustments in tCost. listSql builds the filtered
 * statement shared by openList and count, so both see the same rows. save runs its range, order
 * and column-size checks before any write, then inserts or updates inside RetryTransaction. Both
 * save and remove announce the change through ChangeNotifier only after the transaction has
 * returned.
 */
#include "money/TdmCost.h"

#include "app/ChangeNotifier.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"

using ListFilter::dateParam;

QString TdmCost::newNumber(QDate day) const
{
    return NewDocNumber(m_db, QStringLiteral("CC"), QStringLiteral("tCost"), QStringLiteral("billcode"), day);
}

QString TdmCost::listSql(const CostFilter& filter, QVariantList* params) const
{
    *params = { dateParam(filter.from), dateParam(filter.to) };
    // The two date parameters are set first because their placeholders come first;
    // ListFilter::contains appends its own clause after them.
    return QStringLiteral("select * from tCost where adddate >= ? and adddate <= ?")
        + ListFilter::contains(m_db, QStringLiteral("custname"), filter.partner.trimmed(), params);
}

QSqlQuery TdmCost::openList(const CostFilter& filter) const
{
    QVariantList params;
    // The sort order is added only here; count uses the statement without it.
    return OpenSql(m_db, listSql(filter, &params) + QStringLiteral(" order by adddate, billcode"), params);
}

int TdmCost::count(const CostFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, listSql(filter, &params), params);
}

std::optional<CostRecord> TdmCost::load(const QString& billcode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select billcode, adddate, custname, fkcost, skcost, \"user\", \"memo\" from tCost "
                       "where billcode = ?"),
        { billcode.trimmed() });
    if (!q.next())
        return std::nullopt;
    CostRecord r;
    r.billcode = q.value(0).toString().trimmed();
    r.adddate = DateValue(q.value(1));
    r.custname = q.value(2).toString().trimmed();
    r.fkcost = Money(q.value(3));
    r.skcost = Money(q.value(4));
    r.user = q.value(5).toString().trimmed();
    r.memo = q.value(6).toString();
    return r;
}

std::optional<Money> TdmCost::amountFromText(const QString& text)
{
    // Example: " 12.50 " is trimmed and parsed, "abc" fails to parse and gives none, and "   "
    // gives an empty Money.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

TdmCost::Check TdmCost::check(const CostInput& input)
{
    // The first failing check wins: with no partner and a bad amount the result is NoPartner. The
    // zero pair is compared untrimmed, so " 0" next to "0" is not BothZero.
    if (input.custname.trimmed().isEmpty())
        return Check::NoPartner;
    // The editor shows "0" for an empty amount; only that exact pair is refused.
    if (input.fkText == QLatin1String("0") && input.skText == QLatin1String("0"))
        return Check::BothZero;
    if (input.user.trimmed().isEmpty())
        return Check::NoHandler;
    if (!amountFromText(input.fkText) || !amountFromText(input.skText))
        return Check::BadAmount;
    return Check::Ok;
}

QString TdmCost::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::NoPartner:
        return QStringLiteral("往来单位不能为空，请选择往来单位！");
    case Check::BothZero:
        return QStringLiteral("应收应付不能同时为0！");
    case Check::NoHandler:
        return QStringLiteral("经办人不能为空！");
    case Check::BadAmount:
        return QStringLiteral("请输入正确的数值！");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QString TdmCost::save(const CostInput& input, bool isNew) const
{
    // An amount beyond what the databases keep is named, not taken for a text that is no number.
    for (const auto& [text, column] : { std::pair { input.fkText, "fkcost" }, std::pair { input.skText, "skcost" } }) {
        bool ok = false, outOfRange = false;
        Money::parse(text.trimmed(), &ok, &outOfRange);
        if (outOfRange)
            throw DbError(
                ValueChecks::RangeMessage(ColumnSizes::Caption(QStringLiteral("tCost"), QLatin1String(column))));
    }
    // Nothing is written when any check throws, because the transaction starts only after all of
    // them.
    const Check c = check(input);
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    QString code = input.billcode.trimmed();
    // Once check has passed, both amounts parse, so each optional holds a value. The order of
    // these values must match the column list of CheckRow, the update and the insert, with
    // billcode added last.
    const QVariantList values { dateParam(input.adddate), input.custname.trimmed(),
        amountFromText(input.fkText)->toVariant(), amountFromText(input.skText)->toVariant(), input.user.trimmed(),
        input.memo.trimmed() };
    ValueChecks::CheckRow(QStringLiteral("tCost"),
        { QStringLiteral("adddate"), QStringLiteral("custname"), QStringLiteral("fkcost"), QStringLiteral("skcost"),
            QStringLiteral("user"), QStringLiteral("memo") },
        values);
    // The billcode is checked separately, because a new one may still be replaced by a fresh
    // number in insertNumbered.
    ValueChecks::CheckText(QStringLiteral("tCost"), QStringLiteral("billcode"), code,
        ColumnSizes::Caption(QStringLiteral("tCost"), QStringLiteral("billcode")));
    // code is captured by reference: insertNumbered may replace it with a fresh number, and that
    // number is what is returned and announced.
    const QString saved = RetryTransaction(m_db, [&](Transaction& tr) {
        if (isNew)
            insertNumbered(code, values);
        else {
            const int changed = ExecSql(m_db,
                QStringLiteral("update tCost set adddate = ?, custname = ?, fkcost = ?, skcost = ?, \"user\" = ?, "
                               "\"memo\" = ? where billcode = ?"),
                values + QVariantList { code });
            // No changed row means the adjustment was deleted meanwhile; throwing skips the
            // commit.
            if (changed < 1)
                throw DbError(QStringLiteral("调整单 %1 已被删除，不能保存修改").arg(code));
        }
        tr.commit();
        return code;
    });
    ChangeNotifier::announce(QStringLiteral("tCost"), saved);
    return saved;
}

void TdmCost::insertNumbered(QString& code, const QVariantList& values) const
{
    // newNumber() is called without a day, so a replacement number is dated today, not on the
    // adjustment's date.
    InsertNumberedDoc(
        m_db, QStringLiteral("tCost"), QStringLiteral("billcode"), code, [&] { return newNumber(); },
        [&](const QString& number) {
            ExecSql(m_db,
                QStringLiteral("insert into tCost (adddate, custname, fkcost, skcost, \"user\", \"memo\", billcode) "
                               "values (?, ?, ?, ?, ?, ?, ?)"),
                values + QVariantList { number });
        });
}

bool TdmCost::remove(const QString& billcode) const
{
    const bool removed = RetryTransaction(m_db, [&](Transaction& tr) {
        const bool gone
            = ExecSql(m_db, QStringLiteral("delete from tCost where billcode = ?"), { billcode.trimmed() }) > 0;
        tr.commit();
        return gone;
    });
    // The change is announced whether or not a row was deleted.
    ChangeNotifier::announce(QStringLiteral("tCost"), billcode.trimmed());
    return removed;
}
