/*
 * Maps the two kinds of other cash, income "收入" (SR, sign 1) and expense "支出" (ZC, sign -1), to
 * prefixes and signs. It runs the SQL behind the list, the item and account pickers, and the
 * editor's load and save on tOtherCash. A save runs check, then the column checks, then one
 * transaction that inserts with a fresh number or updates in place, and announces the change after
 * that transaction returns. The kind and sign are written only on insert, derived from the prefix.
 */
#include "money/TdmOtherCash.h"

#include "app/ChangeNotifier.h"
#include "app/ColumnSizes.h"
#include "app/DbError.h"
#include "app/ListFilter.h"
#include "app/Numbering.h"
#include "app/ValueChecks.h"

using ListFilter::dateParam;

namespace {
// This one name is shared by the numbering, column checks, captions and change announcements.
const QString kTable = QStringLiteral("tOtherCash");
}

QString TdmOtherCash::kindOfPrefix(const QString& prefix)
{
    // The prefix match is exact with no trimming, so any other text is treated as an unknown kind.
    if (prefix == QLatin1String("SR"))
        return QStringLiteral("收入");
    if (prefix == QLatin1String("ZC"))
        return QStringLiteral("支出");
    return {};
}

int TdmOtherCash::signOfPrefix(const QString& prefix)
{
    // The sign stored with each entry: for example, an SR of 50 counts +50 and a ZC of 50 counts
    // -50.
    return prefix == QLatin1String("SR") ? 1 : prefix == QLatin1String("ZC") ? -1 : 0;
}

QString TdmOtherCash::prefixOfKind(const QString& kind)
{
    // Unlike kindOfPrefix, this never returns empty: any text other than "支出" maps to SR.
    return kind.trimmed() == QStringLiteral("支出") ? QStringLiteral("ZC") : QStringLiteral("SR");
}

QString TdmOtherCash::newNumber(const QString& prefix, QDate day) const
{
    // An unknown prefix is refused before NewDocNumber runs.
    if (kindOfPrefix(prefix).isEmpty())
        throw DbError(QStringLiteral("未知的收支类型：%1").arg(prefix));
    return NewDocNumber(m_db, prefix, kTable, QStringLiteral("cashcode"), day);
}

bool TdmOtherCash::numberTaken(const QString& cashcode) const
{
    return ScalarSql(
               m_db, QStringLiteral("select count(*) from tOtherCash where cashcode = ?"), { cashcode.trimmed() }, 0)
               .toLongLong()
        > 0;
}

QString TdmOtherCash::listSql(const OtherCashFilter& filter, QVariantList* params) const
{
    *params = { dateParam(filter.from), dateParam(filter.to) };
    // tmon is the signed amount, money times sign, so a 50 expense lists as -50.
    QString sql = QStringLiteral("select *, \"money\" * \"sign\" as tmon from tOtherCash where adddate >= ? and "
                                 "adddate <= ?");
    const QString type = filter.type.trimmed();
    // The list type "费用" is stored as "支出", so it is translated before binding; any other type
    // adds no condition.
    if (type == QStringLiteral("费用") || type == QStringLiteral("收入")) {
        sql += QStringLiteral(" and othercashtype = ?");
        *params << (type == QStringLiteral("费用") ? QStringLiteral("支出") : QStringLiteral("收入"));
    }
    // The item must match exactly, and an empty item adds no condition.
    if (!filter.item.trimmed().isEmpty()) {
        sql += QStringLiteral(" and othercashname = ?");
        *params << filter.item.trimmed();
    }
    return sql;
}

QSqlQuery TdmOtherCash::openList(const OtherCashFilter& filter) const
{
    QVariantList params;
    return OpenSql(m_db, listSql(filter, &params) + QStringLiteral(" order by adddate, cashcode"), params);
}

int TdmOtherCash::count(const OtherCashFilter& filter) const
{
    QVariantList params;
    return ListFilter::countOf(m_db, listSql(filter, &params), params);
}

QStringList TdmOtherCash::itemNames(const QString& type) const
{
    // Each type maps to a tType category; any other type gets both categories.
    QString sql = QStringLiteral("select \"name\" from tType where ");
    const QString t = type.trimmed();
    if (t == QStringLiteral("费用"))
        sql += QStringLiteral("\"type\" = 'expend'");
    else if (t == QStringLiteral("收入"))
        sql += QStringLiteral("\"type\" = 'income'");
    else
        sql += QStringLiteral("(\"type\" = 'income' or \"type\" = 'expend')");
    // The type texts are fixed literals, so no parameters are bound.
    QSqlQuery q = OpenSql(m_db, sql + QStringLiteral(" order by \"name\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

QStringList TdmOtherCash::accountNames() const
{
    QSqlQuery q = OpenSql(
        m_db, QStringLiteral("select distinct \"name\" from tAccount where \"name\" is not null order by \"name\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

std::optional<OtherCashRecord> TdmOtherCash::load(const QString& cashcode) const
{
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("select cashcode, oldbill, adddate, othercashname, othercashtype, account, cashtype, "
                       "\"money\", \"user\", \"memo\", \"sign\" from tOtherCash where cashcode = ?"),
        { cashcode.trimmed() });
    if (!q.next())
        return std::nullopt;
    OtherCashRecord r;
    r.cashcode = q.value(0).toString().trimmed();
    r.oldbill = q.value(1).toString().trimmed();
    r.adddate = DateValue(q.value(2));
    r.othercashname = q.value(3).toString().trimmed();
    r.othercashtype = q.value(4).toString().trimmed();
    r.account = q.value(5).toString().trimmed();
    r.cashtype = q.value(6).toString().trimmed();
    r.money = Money(q.value(7));
    r.user = q.value(8).toString().trimmed();
    r.memo = q.value(9).toString();
    // sign is read as an int.
    r.sign = q.value(10).toInt();
    return r;
}

std::optional<Money> TdmOtherCash::amountFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    bool ok = false;
    const Money m = Money::parse(t, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

TdmOtherCash::Check TdmOtherCash::check(const OtherCashInput& input)
{
    // The checks run in the order of the Check enum, and the first failure is returned.
    if (input.othercashname.trimmed().isEmpty())
        return Check::NoItem;
    if (input.user.trimmed().isEmpty())
        return Check::NoHandler;
    if (input.account.trimmed().isEmpty())
        return Check::NoAccount;
    if (input.cashtype.trimmed().isEmpty())
        return Check::NoCashType;
    bool ok = false, outOfRange = false;
    // The range test comes before the amount test, so an over-large number reports TooLarge.
    Money::parse(input.moneyText.trimmed(), &ok, &outOfRange);
    if (outOfRange)
        return Check::TooLarge;
    const std::optional<Money> m = amountFromText(input.moneyText);
    // An empty box reads as zero and passes; a negative amount or non-number gives BadAmount.
    if (!m || *m < Money())
        return Check::BadAmount;
    return Check::Ok;
}

QString TdmOtherCash::checkMessage(Check check)
{
    switch (check) {
    case Check::Ok:
        return {};
    case Check::NoItem:
        return QStringLiteral("项目名称不能为空！");
    case Check::NoHandler:
        return QStringLiteral("经办人不能为空！");
    case Check::NoAccount:
        return QStringLiteral("账户不能为空！");
    case Check::NoCashType:
        return QStringLiteral("支付方式不能为空！");
    case Check::BadAmount:
        return QStringLiteral("请输入正确的金额（0或更大的数值）！");
    case Check::TooLarge:
        return ValueChecks::RangeMessage(ColumnSizes::Caption(kTable, QStringLiteral("money")));
    }
    return {};
}

QString TdmOtherCash::save(const QString& prefix, const OtherCashInput& input, bool isNew) const
{
    // The prefix is validated first because insertNumbered derives the stored kind and sign from
    // it.
    if (kindOfPrefix(prefix).isEmpty())
        throw DbError(QStringLiteral("未知的收支类型：%1").arg(prefix));
    const Check c = check(input);
    if (c != Check::Ok)
        throw DbError(checkMessage(c));
    // code may be replaced by insertNumbered through its reference; the final number is returned.
    QString code = input.cashcode.trimmed();
    // The order must match the CheckRow columns and both statements' placeholders. The amount
    // dereference holds because check returned Ok.
    const QVariantList values { input.oldbill.trimmed(), dateParam(input.adddate), input.othercashname.trimmed(),
        input.account.trimmed(), input.cashtype.trimmed(), amountFromText(input.moneyText)->toVariant(),
        input.user.trimmed(), input.memo.trimmed() };
    ValueChecks::CheckRow(kTable,
        { QStringLiteral("oldbill"), QStringLiteral("adddate"), QStringLiteral("othercashname"),
            QStringLiteral("account"), QStringLiteral("cashtype"), QStringLiteral("money"), QStringLiteral("user"),
            QStringLiteral("memo") },
        values);
    ValueChecks::CheckText(
        kTable, QStringLiteral("cashcode"), code, ColumnSizes::Caption(kTable, QStringLiteral("cashcode")));
    const QString saved = RetryTransaction(m_db, [&](Transaction& tr) {
        if (isNew)
            insertNumbered(prefix, code, values);
        else {
            // An edited entry keeps the kind and sign it was stored with.
            const int changed = ExecSql(m_db,
                QStringLiteral("update tOtherCash set oldbill = ?, adddate = ?, othercashname = ?, account = ?, "
                               "cashtype = ?, \"money\" = ?, \"user\" = ?, \"memo\" = ? where cashcode = ?"),
                values + QVariantList { code });
            // Zero updated rows means the entry was deleted meanwhile, so the transaction is left
            // uncommitted.
            if (changed < 1)
                throw DbError(QStringLiteral("收支单 %1 已被删除，不能保存修改").arg(code));
        }
        tr.commit();
        return code;
    });
    ChangeNotifier::announce(kTable, saved);
    return saved;
}

void TdmOtherCash::insertNumbered(const QString& prefix, QString& code, const QVariantList& values) const
{
    InsertNumberedDoc(
        m_db, kTable, QStringLiteral("cashcode"), code, [&] { return newNumber(prefix); },
        [&](const QString& number) {
            // The kind, the sign and the number are appended after the shared values, matching the
            // order of the column list.
            ExecSql(m_db,
                QStringLiteral("insert into tOtherCash (oldbill, adddate, othercashname, account, cashtype, \"money\", "
                               "\"user\", \"memo\", othercashtype, \"sign\", cashcode) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values + QVariantList { kindOfPrefix(prefix), signOfPrefix(prefix), number });
        });
}

bool TdmOtherCash::remove(const QString& cashcode) const
{
    const bool removed = RetryTransaction(m_db, [&](Transaction& tr) {
        const bool gone
            = ExecSql(m_db, QStringLiteral("delete from tOtherCash where cashcode = ?"), { cashcode.trimmed() }) > 0;
        tr.commit();
        return gone;
    });
    // The announcement is made even when nothing was deleted.
    ChangeNotifier::announce(kTable, cashcode.trimmed());
    return removed;
}
