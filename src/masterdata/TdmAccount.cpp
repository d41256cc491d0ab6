/*
 * Reads and writes money accounts in tAccount. load trims texts and turns a null balance into
 * none. save checks the record, then inserts or updates it in one transaction and announces the
 * change. remove looks for the places an account is named before it deletes. amountFromText and
 * amountText turn the editor's balance text into a value and back.
 */
#include "masterdata/TdmAccount.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"
#include "app/ValueChecks.h"
#include "masterdata/RecordInUse.h"

#include <QRegularExpression>
#include <QSqlRecord>

QSqlQuery TdmAccount::openList() const
{
    return OpenSql(m_db, QStringLiteral("select * from tAccount order by id"));
}

int TdmAccount::count() const
{
    // With no value from the database the count is 0.
    return ScalarSql(m_db, QStringLiteral("select count(*) from tAccount"), {}, 0).toInt();
}

std::optional<AccountRecord> TdmAccount::load(qint64 id) const
{
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select * from tAccount where id = ?"), { id });
    if (!q.next())
        return std::nullopt;
    const QSqlRecord rec = q.record();
    AccountRecord r;
    r.id = rec.value(QStringLiteral("id")).toLongLong();
    r.name = rec.value(QStringLiteral("name")).toString().trimmed();
    r.account = rec.value(QStringLiteral("account")).toString().trimmed();
    const QVariant start = rec.value(QStringLiteral("startmoney"));
    // A null balance stays none, so an empty box comes back empty and is not shown as 0.
    if (!start.isNull())
        r.startMoney = Money(start);
    r.bankname = rec.value(QStringLiteral("bankname")).toString().trimmed();
    r.memo = rec.value(QStringLiteral("memo")).toString().trimmed();
    return r;
}

qint64 TdmAccount::save(const AccountRecord& r) const
{
    if (r.name.trimmed().isEmpty())
        throw DbError(QStringLiteral("账号名不能为空!"));
    // With no balance a null value of type double is bound, so the column is written as NULL. A
    // balance is rounded to four decimals, as the check below also sees it.
    const QVariant start = r.startMoney ? r.startMoney->round(4).toVariant() : QVariant(QMetaType(QMetaType::Double));
    // The order of the values follows both statements' column lists; the update adds the id as its
    // last value.
    QVariantList values { r.name.trimmed(), r.account.trimmed(), start, r.bankname.trimmed(), r.memo.trimmed() };
    if (r.startMoney)
        ValueChecks::CheckMoney(r.startMoney->round(4), QStringLiteral("期初余额"));
    ValueChecks::CheckRow(QStringLiteral("tAccount"),
        { QStringLiteral("name"), QStringLiteral("account"), QStringLiteral("startmoney"), QStringLiteral("bankname"),
            QStringLiteral("memo") },
        values);
    Transaction tr(m_db);
    qint64 id = r.id;
    // An id of 0 inserts, and the id comes back from "returning id".
    if (id == 0) {
        id = ScalarSql(m_db,
            QStringLiteral("insert into tAccount (\"name\", account, startmoney, bankname, \"memo\") "
                           "values (?, ?, ?, ?, ?) returning id"),
            values)
                 .toLongLong();
    } else {
        values << id;
        // The update must touch exactly one row. If it touches none, the account was deleted after
        // it was loaded.
        if (ExecSql(m_db,
                QStringLiteral("update tAccount set \"name\" = ?, account = ?, startmoney = ?, bankname = ?, "
                               "\"memo\" = ? where id = ?"),
                values)
            != 1)
            throw DbError(QStringLiteral("要修改的账户已不存在"));
    }
    tr.commit();
    // The change is announced only after the commit, so a failed save announces nothing.
    ChangeNotifier::announce(QStringLiteral("tAccount"), id);
    return id;
}

namespace {

// Where accounts are named, in the order their refusals are given. Names may repeat: while
// another account of the same name remains, the records still name an account.
QList<UsePlace> accountUses()
{
    // A place holds only when the name is not empty, no other account has the same name, and some
    // row of the table names it. For example, with two accounts both named "Cash", neither is held
    // back; once one is gone, the other is.
    auto byName = [](const char* table) {
        return QStringLiteral("(a.\"name\" <> '' and not exists (select 1 from tAccount o where o.\"name\" = "
                              "a.\"name\" and o.id <> a.id) and %1)")
            .arg(InUse::Exists(QLatin1String(table), QStringLiteral("account"), QStringLiteral("?")));
    };
    return {
        { byName("tPay"), QStringLiteral("该账户已在收款付款单中使用，不能删除！") },
        { byName("tOtherCash"), QStringLiteral("该账户已在其他收入支出中使用，不能删除！") },
    };
}

} // namespace

QString TdmAccount::inUseSql()
{
    // The id comes first, so the place columns start at index 1, the index remove passes to
    // FirstUse. The two places hold one "?" each, so with the id's mark NameParams binds name,
    // name, id.
    return QStringLiteral("select a.id, %1 from tAccount a where a.id = ?").arg(InUse::Columns(accountUses()));
}

void TdmAccount::remove(qint64 id) const
{
    Transaction tr(m_db);
    // The name is read inside the same transaction as the check and the delete.
    QSqlQuery row = OpenSql(m_db, QStringLiteral("select \"name\" from tAccount where id = ?"), { id });
    if (!row.next())
        return; // already gone
    const QString sql = inUseSql();
    QSqlQuery q = OpenSql(m_db, sql, InUse::NameParams(sql, row.value(0), id));
    // A row that vanished since the name was read gives no refusal, and the delete then finds
    // nothing to remove.
    const QString refusal = q.next() ? InUse::FirstUse(q, 1, accountUses()) : QString();
    if (!refusal.isEmpty())
        throw RecordInUse(refusal);
    ExecSql(m_db, QStringLiteral("delete from tAccount where id = ?"), { id });
    tr.commit();
    ChangeNotifier::announce(QStringLiteral("tAccount"), id);
}

std::optional<Money> TdmAccount::amountFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The pattern accepts "-12", "12.", ".5" and "-.5". It refuses "+1", "1,000" and "1e3", and it
    // takes one minus sign at most.
    static const QRegularExpression form(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    bool ok = form.match(t).hasMatch();
    Money m;
    bool outOfRange = false;
    if (ok)
        m = Money::parse(t, &ok, &outOfRange);
    // The range is tested first, so a number too big to store gets the range message and not "not
    // a number".
    if (outOfRange)
        throw DbError(ValueChecks::RangeMessage(QStringLiteral("期初余额")));
    if (!ok)
        throw DbError(QStringLiteral("期初余额“%1”不是数字").arg(text));
    return m;
}

QString TdmAccount::amountText(const std::optional<Money>& amount)
{
    if (!amount)
        return {};
    QString s = amount->toString(4);
    // Keep two decimals, and the third and fourth only when they are not zero.
    while (s.endsWith(u'0') && s.size() - s.indexOf(u'.') > 3)
        s.chop(1);
    return s;
}
