/*
 * Reads and writes the user table and the rights catalogue through the Database handle it was
 * given. Every name lookup for a login or a password change goes through findUser, so both follow
 * one letter-case rule. addUser and updateUser run checkValues before any SQL, so a refused name
 * or remark leaves the table untouched. Passwords are stored only as Passwords::HashPassword
 * output and compared with Passwords::VerifyPassword. RightsText turns the checked catalogue rows
 * into the text saved as a user's authority.
 */
#include "app/TDMUser.h"

#include "app/ListRoutines.h"
#include "app/Passwords.h"
#include "app/TextRoutines.h"
#include "app/ValueChecks.h"

#include <QSqlRecord>

namespace {

// Columns are found by name in the record, so any select that lists these five columns works,
// whatever their order.
UserRow readUser(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    UserRow u;
    u.id = q.value(r.indexOf(QStringLiteral("id"))).toLongLong();
    u.userName = q.value(r.indexOf(QStringLiteral("username"))).toString();
    u.password = q.value(r.indexOf(QStringLiteral("password"))).toString();
    u.authority = q.value(r.indexOf(QStringLiteral("authority"))).toString();
    u.memo = q.value(r.indexOf(QStringLiteral("memo"))).toString();
    return u;
}

const QString kSelectUser = QStringLiteral("select id, username, \"password\", authority, \"memo\" from tUser ");

} // namespace

std::optional<UserRow> TDMUser::findUser(const QString& name) const
{
    // The original database compared names without regard to case (the login hint spells the
    // first user "Admin"); an exact match is preferred so that "Bob" and "bob" stay apart.
    QSqlQuery q = OpenSql(m_db,
        kSelectUser
            + QStringLiteral("where lower(username) = lower(?) "
                             "order by case when username = ? then 0 else 1 end, id"),
        { name, name });
    // Only the first row is used. With rows "bob" (id 3) and "Bob" (id 5), "Bob" gives id 5 and
    // "BOB" gives id 3, the lowest id among the case-insensitive matches.
    if (!q.next())
        return std::nullopt;
    return readUser(q);
}

TDMUser::LoginResult TDMUser::checkLogin(
    const QString& typedName, const QString& typedPassword, QString* userName) const
{
    const std::optional<UserRow> u = findUser(typedName.trimmed());
    // The stored spelling is handed back even when the password then proves wrong; it is cleared
    // when no row matched.
    if (userName)
        *userName = u ? u->userName : QString();
    if (!u)
        return LoginResult::NoSuchUser;
    return Passwords::VerifyPassword(u->password, typedPassword) ? LoginResult::Ok : LoginResult::WrongPassword;
}

QStringList TDMUser::userNames() const
{
    return LoadColumnList(m_db, QStringLiteral("tUser"), QStringLiteral("username"), QStringLiteral("id"));
}

QList<UserRow> TDMUser::users() const
{
    QList<UserRow> out;
    QSqlQuery q = OpenSql(m_db, kSelectUser + QStringLiteral("order by id"));
    while (q.next())
        out << readUser(q);
    return out;
}

QSqlQuery TDMUser::openUsers() const
{
    // The grid never gets the password hashes, whatever its layout names.
    return OpenSql(m_db,
        QStringLiteral("select id, username, status, authority, \"type\", \"memo\", team "
                       "from tUser order by id"));
}

static void checkValues(const UserInput& input)
{
    ValueChecks::CheckRow(QStringLiteral("tUser"), { QStringLiteral("username"), QStringLiteral("memo") },
        { input.userName.trimmed(), input.memo.trimmed() });
}

bool TDMUser::nameTaken(const QString& typedName) const
{
    // This is a case-sensitive list search, unlike findUser: "bob" is not taken when only "Bob" is
    // stored.
    return userNames().contains(typedName);
}

qint64 TDMUser::addUser(const UserInput& input) const
{
    // Only the name and the remark are checked against their columns. A DbError here means nothing
    // was inserted.
    checkValues(input);
    QSqlQuery q = OpenSql(m_db,
        QStringLiteral("insert into tUser (username, \"password\", authority, \"memo\") "
                       "values (?, ?, ?, ?) returning id"),
        { input.userName.trimmed(), Passwords::HashPassword(input.password.trimmed()), input.authority,
            input.memo.trimmed() });
    // The result is 0 when the insert returned no row.
    return q.next() ? q.value(0).toLongLong() : 0;
}

void TDMUser::updateUser(qint64 id, const UserInput& input) const
{
    checkValues(input);
    if (input.keepPassword) {
        ExecSql(m_db, QStringLiteral("update tUser set username = ?, authority = ?, \"memo\" = ? where id = ?"),
            { input.userName.trimmed(), input.authority, input.memo.trimmed(), id });
        return;
    }
    ExecSql(m_db,
        QStringLiteral("update tUser set username = ?, \"password\" = ?, authority = ?, \"memo\" = ? where id = ?"),
        { input.userName.trimmed(), Passwords::HashPassword(input.password.trimmed()), input.authority,
            input.memo.trimmed(), id });
}

bool TDMUser::deleteUser(qint64 id) const
{
    const QString name = ScalarSql(m_db, QStringLiteral("select username from tUser where id = ?"), { id }).toString();
    // The stored name is trimmed before the comparison, so an "admin" saved with padding is still
    // kept.
    if (name.trimmed() == QLatin1String("admin"))
        return false;
    ExecSql(m_db, QStringLiteral("delete from tUser where id = ?"), { id });
    return true;
}

QList<AuthorityRow> TDMUser::catalogue() const
{
    QList<AuthorityRow> out;
    QSqlQuery q = OpenSql(m_db, QStringLiteral("select code, \"name\", authority from tAuthority order by code"));
    while (q.next()) {
        AuthorityRow r;
        r.code = q.value(0).toString().trimmed();
        r.name = q.value(1).toString().trimmed();
        r.authority = q.value(2).toString();
        // Codes are trimmed first so that padding does not change their length. A code whose
        // length is not a sum of leading widths, such as 3 characters, gets level -1.
        r.level = TreeLevel(QStringLiteral("222222222222222"), r.code);
        out << r;
    }
    return out;
}

QString TDMUser::RightsText(const QList<AuthorityRow>& catalogue, const QList<bool>& checked)
{
    QString text;
    // The loop stops at the end of the shorter list. With authorities "A", "" and "C" all checked,
    // the text is "|A|C".
    for (qsizetype i = 0; i < catalogue.size() && i < checked.size(); ++i)
        if (checked[i] && !catalogue[i].authority.isEmpty())
            text += u'|' + catalogue[i].authority;
    return text;
}

TDMUser::PasswordChange TDMUser::changePassword(const QString& userName, const QString& oldPassword,
    const QString& newPassword, const QString& repeatPassword) const
{
    const std::optional<UserRow> u = findUser(userName);
    // A missing user and a wrong old password give the same result.
    if (!u || !Passwords::VerifyPassword(u->password, oldPassword.trimmed()))
        return PasswordChange::WrongOldPassword;
    if (newPassword != repeatPassword)
        return PasswordChange::Mismatch;
    // An empty new password is accepted when the repeat is empty too.
    ExecSql(m_db, QStringLiteral("update tUser set \"password\" = ? where id = ?"),
        { Passwords::HashPassword(newPassword), u->id });
    return PasswordChange::Changed;
}
