#pragma once

#include "app/Sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One row of tUser.
struct UserRow {
    qint64 id = 0;
    QString userName;
    QString password; // the stored hash (empty: no password)
    QString authority;
    QString memo;
};

// One row of the rights catalogue tAuthority, in catalogue order.
struct AuthorityRow {
    QString code; // trimmed
    QString name; // trimmed
    QString authority;
    int level = -1; // TreeLevel of the code; -1: the row gets no tree node
};

// What the user window hands over for saving.
struct UserInput {
    QString userName;
    QString password; // as typed; ignored when keepPassword is set
    bool keepPassword = false;
    QString authority;
    QString memo;
};

// Users, their passwords and rights.
class TDMUser {
public:
    enum class LoginResult { Ok, NoSuchUser, WrongPassword };
    enum class PasswordChange { Changed, WrongOldPassword, Mismatch };

    explicit TDMUser(const Database& db)
        : m_db(db)
    {
    }

    // The user of that name; an exact match wins over one that differs only in letter case.
    std::optional<UserRow> findUser(const QString& name) const;
    // Checks a login: the typed name is trimmed, the password compared exactly as typed.
    // `userName` receives the stored name of the row found (empty when none).
    LoginResult checkLogin(const QString& typedName, const QString& typedPassword, QString* userName = nullptr) const;
    // The trimmed user names in id order (the login list).
    QStringList userNames() const;
    // All users in id order.
    QList<UserRow> users() const;
    // The rows of the user grid in id order; every column but the password.
    QSqlQuery openUsers() const;

    // True when a stored (trimmed) user name equals the text exactly.
    bool nameTaken(const QString& typedName) const;
    // Appends a user; returns its id. The name, password and remark are trimmed; the password hashed.
    qint64 addUser(const UserInput& input) const;
    // Rewrites a user; with keepPassword the stored password stays as it is.
    void updateUser(qint64 id, const UserInput& input) const;
    // Deletes a user; false (nothing deleted) for "admin".
    bool deleteUser(qint64 id) const;

    // The rights catalogue, ordered by code.
    QList<AuthorityRow> catalogue() const;
    // The rights text of the checked catalogue rows: "|" + authority for each, in catalogue order;
    // rows with an empty authority add nothing.
    static QString RightsText(const QList<AuthorityRow>& catalogue, const QList<bool>& checked);

    // Changes the password of the named user: the old one is compared trimmed, the new one is
    // stored as typed.
    PasswordChange changePassword(const QString& userName, const QString& oldPassword, const QString& newPassword,
        const QString& repeatPassword) const;

private:
    Database m_db;
};
