/*
 * Tests TDMUser account handling, each test on its own TestDb, whose seed holds an admin user with
 * an empty password. It covers login lookup and password check, adding and updating users, name
 * listing and uniqueness, deletion, the rights catalogue with the rights text built from checked
 * rows, and password changes. Across the cases, user names and old passwords are trimmed. A
 * password set in the user window (addUser, updateUser) loses its outer spaces, while one set
 * through changePassword keeps them. A non-empty password is stored in a form that never contains
 * the typed text and that Passwords::VerifyPassword accepts; an empty one is stored as empty text.
 */
#include "TestDb.h"
#include "app/Passwords.h"
#include "app/TDMUser.h"

#include <QtTest>

// Needed so QTest::addColumn and QFETCH can carry these enum types through the data tables.
Q_DECLARE_METATYPE(TDMUser::LoginResult)
Q_DECLARE_METATYPE(TDMUser::PasswordChange)

class TestUsers : public QObject {
    Q_OBJECT

    static QString storedPassword(const Database& db, const QString& name)
    {
        // Reads the row by the exact stored name, bypassing TDMUser, to see what was really
        // written.
        return ScalarSql(db, QStringLiteral("select \"password\" from tUser where username = ?"), { name }).toString();
    }
    static qint64 idOf(const Database& db, const QString& name)
    {
        return ScalarSql(db, QStringLiteral("select id from tUser where username = ?"), { name }).toLongLong();
    }
    // Fills a UserInput as the user window would and returns the new row's id from addUser.
    static qint64 add(const TDMUser& users, const QString& name, const QString& password,
        const QString& rights = QString(), const QString& memo = QString())
    {
        UserInput in;
        in.userName = name;
        in.password = password;
        in.authority = rights;
        in.memo = memo;
        return users.addUser(in);
    }

private slots:
    void login_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<TDMUser::LoginResult>("result");
        QTest::addColumn<QString>("storedName");
        using R = TDMUser::LoginResult;
        // The seeded admin has an empty password, so an empty box logs in.
        QTest::newRow("admin, empty password") << "admin"
                                               << "" << R::Ok << "admin";
        // The typed name is trimmed before lookup.
        QTest::newRow("admin typed with spaces") << "  admin "
                                                 << "" << R::Ok << "admin";
        // No user is stored as "Admin", so the lookup falls back to ignoring letter case and
        // reports the stored spelling.
        QTest::newRow("admin as the hint spells it") << "Admin"
                                                     << "" << R::Ok << "admin";
        // An empty stored password matches only an empty box, not any text.
        QTest::newRow("empty stored password, typed one") << "admin"
                                                          << "x" << R::WrongPassword << "admin";
        // On an unknown user the found name is set to empty, not left as it was.
        QTest::newRow("unknown user") << "nobody"
                                      << "" << R::NoSuchUser << "";
        // This password was set through changePassword, which keeps it as typed, so only the exact
        // text matches.
        QTest::newRow("right password") << "王五"
                                        << "Secret 1" << R::Ok << "王五";
        QTest::newRow("password letter case counts") << "王五"
                                                     << "secret 1" << R::WrongPassword << "王五";
        QTest::newRow("password spaces count") << "王五"
                                               << " Secret 1" << R::WrongPassword << "王五";
        QTest::newRow("set password, empty box") << "王五"
                                                 << "" << R::WrongPassword << "王五";
        // An apostrophe in the name is stored and matched like any other character.
        QTest::newRow("quote in the name") << "O'Brien"
                                           << "pw" << R::Ok << "O'Brien";
        // The quotes are matched as part of the name, so no row matches.
        QTest::newRow("quote trick") << "x' or '1'='1"
                                     << "" << R::NoSuchUser << "";
        // With both "Bob" and "bob" stored, each typed spelling finds its own row and password.
        QTest::newRow("exact letter case wins") << "bob"
                                                << "lower" << R::Ok << "bob";
        QTest::newRow("exact letter case wins 2") << "Bob"
                                                  << "upper" << R::Ok << "Bob";
    }

    void login()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(TDMUser::LoginResult, result);
        QFETCH(QString, storedName);
        TestDb t;
        const TDMUser users(t.db());
        // The password of the user window loses its outer spaces: set this one as the password dialog does.
        add(users, QStringLiteral("王五"), QString());
        QCOMPARE(users.changePassword(
                     QStringLiteral("王五"), QString(), QStringLiteral("Secret 1"), QStringLiteral("Secret 1")),
            TDMUser::PasswordChange::Changed);
        add(users, QStringLiteral("O'Brien"), QStringLiteral("pw"));
        add(users, QStringLiteral("Bob"), QStringLiteral("upper"));
        add(users, QStringLiteral("bob"), QStringLiteral("lower"));
        // Preset so the test proves checkLogin writes the found name on every outcome.
        QString found = QStringLiteral("unset");
        QCOMPARE(users.checkLogin(name, password, &found), result);
        QCOMPARE(found, storedName);
    }

    void userNamesAreTrimmedInIdOrder()
    {
        TestDb t;
        const QString sql = QStringLiteral("insert into tUser (username) values (?)");
        ExecSql(t.db(), sql, { QStringLiteral("  zed  ") });
        // A null QString variant, so this row's username is NULL; userNames leaves it out.
        ExecSql(t.db(), sql, { QVariant(QMetaType(QMetaType::QString)) });
        ExecSql(t.db(), sql, { QStringLiteral("amy") });
        // Admin comes first as the seeded row with the lowest id; names are trimmed, not sorted.
        QCOMPARE(TDMUser(t.db()).userNames(), QStringList({ "admin", "zed", "amy" }));
    }

    void addTrimsAndHashes()
    {
        TestDb t;
        const TDMUser users(t.db());
        // Name, password and memo all carry outer spaces; the rights text is kept as given.
        const qint64 id = add(users, QStringLiteral("  李四 "), QStringLiteral("  pass word  "),
            QStringLiteral("|RDepot"), QStringLiteral(" 仓管 "));
        QVERIFY(id > 0);
        QCOMPARE(idOf(t.db(), QStringLiteral("李四")), id);
        const QString stored = storedPassword(t.db(), QStringLiteral("李四"));
        QVERIFY(!stored.contains(QStringLiteral("pass")));
        QVERIFY(Passwords::VerifyPassword(stored, QStringLiteral("pass word")));
        QCOMPARE(users.checkLogin(QStringLiteral("李四"), QStringLiteral("pass word")), TDMUser::LoginResult::Ok);
        // The password was trimmed on add, so the padded form no longer matches.
        QCOMPARE(users.checkLogin(QStringLiteral("李四"), QStringLiteral("  pass word  ")),
            TDMUser::LoginResult::WrongPassword);
        const std::optional<UserRow> u = users.findUser(QStringLiteral("李四"));
        QVERIFY(u);
        QCOMPARE(u->memo, QStringLiteral("仓管"));
        QCOMPARE(u->authority, QStringLiteral("|RDepot"));
        // An empty password stays empty text, so it matches only an empty box.
        add(users, QStringLiteral("空"), QStringLiteral("   "));
        QCOMPARE(storedPassword(t.db(), QStringLiteral("空")), QString());
        QCOMPARE(users.checkLogin(QStringLiteral("空"), QString()), TDMUser::LoginResult::Ok);
    }

    void updateKeepsOrReplacesThePassword()
    {
        TestDb t;
        const TDMUser users(t.db());
        const qint64 id = add(users, QStringLiteral("zhang"), QStringLiteral("old"));
        const QString hash = storedPassword(t.db(), QStringLiteral("zhang"));

        UserInput in;
        // The new name is trimmed on update too; it is looked up below without spaces.
        in.userName = QStringLiteral(" zhang2 ");
        // With keepPassword set, the typed password is ignored and the stored hash stays byte for
        // byte.
        in.keepPassword = true;
        in.password = QStringLiteral("ignored");
        in.authority = QStringLiteral("|SetUser");
        users.updateUser(id, in);
        QCOMPARE(storedPassword(t.db(), QStringLiteral("zhang2")), hash);
        QCOMPARE(users.findUser(QStringLiteral("zhang2"))->authority, QStringLiteral("|SetUser"));

        in.keepPassword = false;
        // Trimmed on update, so the login below uses "new" without spaces.
        in.password = QStringLiteral(" new ");
        users.updateUser(id, in);
        QCOMPARE(users.checkLogin(QStringLiteral("zhang2"), QStringLiteral("new")), TDMUser::LoginResult::Ok);
        in.password.clear(); // retyped as empty: the password is removed
        users.updateUser(id, in);
        QCOMPARE(storedPassword(t.db(), QStringLiteral("zhang2")), QString());
    }

    void nameTakenIsExact_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same") << "admin" << true;
        // Stored as " li  " by a direct insert; stored names are trimmed before comparing.
        QTest::newRow("stored with spaces") << "li" << true;
        // Unlike checkLogin, nameTaken never ignores letter case, and a prefix is not a match.
        QTest::newRow("other letter case") << "ADMIN" << false;
        QTest::newRow("prefix") << "adm" << false;
        QTest::newRow("new") << "wang" << false;
    }

    void nameTakenIsExact()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        TestDb t;
        ExecSql(t.db(), QStringLiteral("insert into tUser (username) values (?)"), { QStringLiteral(" li  ") });
        QCOMPARE(TDMUser(t.db()).nameTaken(typed), taken);
    }

    void deleteRefusesAdmin()
    {
        TestDb t;
        const TDMUser users(t.db());
        const qint64 other = add(users, QStringLiteral("temp"), QString());
        // deleteUser reports false for admin's id and leaves the row in place.
        QVERIFY(!users.deleteUser(idOf(t.db(), QStringLiteral("admin"))));
        QVERIFY(users.findUser(QStringLiteral("admin")));
        QVERIFY(users.deleteUser(other));
        QVERIFY(!users.findUser(QStringLiteral("temp")));
    }

    void rightsTextFollowsTheCatalogue()
    {
        TestDb t;
        // Starts from an empty catalogue, so only the five rows below count.
        ExecSql(t.db(), QStringLiteral("delete from tAuthority"));
        const QString sql = QStringLiteral("insert into tAuthority (code, \"name\", authority) values (?, ?, ?)");
        // Inserted out of order; two rows share a name; one code has no level.
        ExecSql(t.db(), sql, { QStringLiteral("0201"), QStringLiteral("新增"), QStringLiteral("AddSaleBill") });
        ExecSql(t.db(), sql, { QStringLiteral("01"), QStringLiteral("采购"), QString() });
        ExecSql(t.db(), sql, { QStringLiteral("0101"), QStringLiteral("新增"), QStringLiteral("AddStockBill") });
        ExecSql(t.db(), sql, { QStringLiteral("02 "), QStringLiteral(" 销售 "), QString() });
        ExecSql(t.db(), sql, { QStringLiteral("010"), QStringLiteral("坏代码"), QStringLiteral("Broken") });
        // Rows come back sorted by code, with code and name trimmed. The level is the code length
        // over two: "01" is 1 and "0101" is 2, while "010", of odd length, gets -1.
        const QList<AuthorityRow> cat = TDMUser(t.db()).catalogue();
        QCOMPARE(cat.size(), 5);
        QStringList codes;
        QList<int> levels;
        for (const AuthorityRow& r : cat) {
            codes << r.code;
            levels << r.level;
        }
        QCOMPARE(codes, QStringList({ "01", "010", "0101", "02", "0201" }));
        QCOMPARE(levels, QList<int>({ 1, -1, 2, 1, 2 }));
        QCOMPARE(cat[3].name, QStringLiteral("销售"));
        // Every row checked: headings add nothing; the order is the catalogue's.
        QCOMPARE(
            TDMUser::RightsText(cat, { true, false, true, true, true }), QStringLiteral("|AddStockBill|AddSaleBill"));
        // Only the second "新增": its own authority, not the first row of that name.
        QCOMPARE(TDMUser::RightsText(cat, { false, false, false, false, true }), QStringLiteral("|AddSaleBill"));
        // Only headings checked gives an empty QString, not a lone bar.
        QCOMPARE(TDMUser::RightsText(cat, { true, false, false, true, false }), QString());
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<TDMUser::PasswordChange>("result");
        // The password that must log in afterwards: the new one if changed, else the original
        // "abc".
        QTest::addColumn<QString>("loginWith");
        using C = TDMUser::PasswordChange;
        QTest::newRow("changed, spaces kept") << "abc"
                                              << " n e w "
                                              << " n e w " << C::Changed << " n e w ";
        // The old password is trimmed before checking, so padded "abc" is accepted.
        QTest::newRow("old is trimmed") << "  abc  "
                                        << "x"
                                        << "x" << C::Changed << "x";
        QTest::newRow("wrong old") << "abd"
                                   << "x"
                                   << "x" << C::WrongOldPassword << "abc";
        QTest::newRow("old letter case") << "ABC"
                                         << "x"
                                         << "x" << C::WrongOldPassword << "abc";
        QTest::newRow("repeat differs") << "abc"
                                        << "x"
                                        << "X" << C::Mismatch << "abc";
        // The repeat is compared exactly, so a trailing space is a mismatch.
        QTest::newRow("repeat differs by a space") << "abc"
                                                   << "x"
                                                   << "x " << C::Mismatch << "abc";
        // Changing to empty is allowed; afterwards only an empty box logs in.
        QTest::newRow("to empty") << "abc"
                                  << ""
                                  << "" << C::Changed << "";
    }

    void changePassword()
    {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, repeat);
        QFETCH(TDMUser::PasswordChange, result);
        QFETCH(QString, loginWith);
        TestDb t;
        const TDMUser users(t.db());
        // A name with an apostrophe, so the change must handle quoting.
        add(users, QStringLiteral("O'Brien"), QStringLiteral("abc"));
        QCOMPARE(users.changePassword(QStringLiteral("O'Brien"), oldPassword, newPassword, repeat), result);
        QCOMPARE(users.checkLogin(QStringLiteral("O'Brien"), loginWith), TDMUser::LoginResult::Ok);
        // For the first row: the kept spaces are part of the password, yet the typed text never
        // appears in what is stored.
        QVERIFY(!storedPassword(t.db(), QStringLiteral("O'Brien")).contains(QStringLiteral("n e w")));
    }

    void adminChangesTheEmptyPassword()
    {
        TestDb t;
        const TDMUser users(t.db());
        // The old password of two spaces trims to empty and matches admin's empty seed password.
        QCOMPARE(users.changePassword(
                     QStringLiteral("admin"), QStringLiteral("  "), QStringLiteral("s"), QStringLiteral("s")),
            TDMUser::PasswordChange::Changed);
        QCOMPARE(users.checkLogin(QStringLiteral("admin"), QStringLiteral("s")), TDMUser::LoginResult::Ok);
        // Once a password is set, the empty box no longer logs admin in.
        QCOMPARE(users.checkLogin(QStringLiteral("admin"), QString()), TDMUser::LoginResult::WrongPassword);
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
