#include "masterdata/TdmAccount.h"

#include "app/ChangeNotifier.h"
#include "app/DbError.h"

#include <QRegularExpression>
#include <QSqlRecord>

QSqlQuery TdmAccount::openList() const
{
    return OpenSql(m_db, QStringLiteral("select * from tAccount order by id"));
}

int TdmAccount::count() const
{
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
    const QVariant start = r.startMoney ? r.startMoney->round(4).toVariant() : QVariant(QMetaType(QMetaType::Double));
    QVariantList values { r.name.trimmed(), r.account.trimmed(), start, r.bankname.trimmed(), r.memo.trimmed() };
    Transaction tr(m_db);
    qint64 id = r.id;
    if (id == 0) {
        id = ScalarSql(m_db,
            QStringLiteral("insert into tAccount (\"name\", account, startmoney, bankname, \"memo\") "
                           "values (?, ?, ?, ?, ?) returning id"),
            values)
                 .toLongLong();
    } else {
        values << id;
        if (ExecSql(m_db,
                QStringLiteral("update tAccount set \"name\" = ?, account = ?, startmoney = ?, bankname = ?, "
                               "\"memo\" = ? where id = ?"),
                values)
            != 1)
            throw DbError(QStringLiteral("要修改的账户已不存在"));
    }
    tr.commit();
    ChangeNotifier::announce(QStringLiteral("tAccount"), id);
    return id;
}

void TdmAccount::remove(qint64 id) const
{
    ExecSql(m_db, QStringLiteral("delete from tAccount where id = ?"), { id });
    ChangeNotifier::announce(QStringLiteral("tAccount"), id);
}

std::optional<Money> TdmAccount::amountFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    bool ok = form.match(t).hasMatch();
    Money m;
    if (ok)
        m = Money::parse(t, &ok);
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
