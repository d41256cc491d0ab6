/*
 * Drives the user-management window, the change-password dialog and the database-configuration
 * window through their widgets, then checks what reached the test database, the ini file and the
 * pgpass file. Each test gets a fresh TestDb and ScriptedPrompter from init, with the session
 * pointed at that database as admin. cleanup deletes the last window WindowHost opened and fails
 * the test if the prompter saw unexpected messages or still holds unused scripted answers. Windows
 * are opened by running registered commands, so initTestCase must register the user commands and
 * make WindowHost non-blocking before any test runs. Rights-tree checkboxes are read through
 * nodeOf, indexed by catalogue position.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Passwords.h"
#include "app/Session.h"
#include "app/TDMUser.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DataGrid.h"
#include "app/ui/TFrmSetUser.h"
#include "app/ui/TFrmVostrel.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// Called once in initTestCase so that the command names passed to open are known to
// CommandRegistry.
void RegisterUserCommands();

namespace {
// Reads one column of the tUser row with this username as a string. The column name is spliced
// into the SQL text, so callers quote reserved names such as "password" and "memo" themselves; the
// user name is bound as a parameter.
QString stored(const Database& db, const QString& column, const QString& user)
{
    return ScalarSql(db, QStringLiteral("select %1 from tUser where username = ?").arg(column), { user }).toString();
}

// Counts every tUser row; tests use it to check that a refused add or delete left the table
// unchanged.
int userCount(const Database& db)
{
    return ScalarSql(db, QStringLiteral("select count(*) from tUser")).toInt();
}
} // namespace

class TestUsersWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Stands in for message boxes: it records each text and title shown and hands out answers
    // queued with answer(). cleanup requires the unexpected list to be empty and every queued
    // answer to have been used.
    std::unique_ptr<ScriptedPrompter> m_p;

    // Runs a registered command and returns the dialog it opened. A dialog counts as new only if
    // WindowHost::lastOpened changed during the run.
    QDialog* open(const QString& command)
    {
        // A QPointer turns null if the earlier window has been deleted, so a new window allocated
        // at the same address is not mistaken for the old one.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // An unknown command, or one that opens nothing, aborts the whole run with qFatal rather
        // than failing a single test.
        if (!CommandRegistry::run(command, nullptr))
            qFatal("no command %s", qPrintable(command));
        QDialog* d = WindowHost::lastOpened();
        if (!d || d == before)
            qFatal("%s opened no window", qPrintable(command));
        return d;
    }

    // A small catalogue: two groups with a right of the same name each, a group of its own.
    void smallCatalogue()
    {
        const Database& db = m_t->db();
        // Replaces the whole catalogue. Groups have two-character codes and an empty authority;
        // rights have four-character codes under their group. The codes are inserted out of order
        // so that tests can check the window sorts by code. Sorted, the indices are 01=0, 0101=1,
        // 0102=2, 02=3, 0201=4, 0202=5, 03=6.
        ExecSql(db, QStringLiteral("delete from tAuthority"));
        const QString sql = QStringLiteral("insert into tAuthority (code, \"name\", authority) values (?, ?, ?)");
        ExecSql(db, sql, { "02", "销售", "" });
        ExecSql(db, sql, { "0201", "新增", "AddSaleBill" });
        ExecSql(db, sql, { "0202", "报表", "RBillSale" });
        ExecSql(db, sql, { "01", "采购", "" });
        ExecSql(db, sql, { "0101", "新增", "AddStockBill" });
        ExecSql(db, sql, { "0102", "审核", "CheckBillStock" });
        ExecSql(db, sql, { "03", "空组", "" });
    }

    // Pointers to the SetUser window and its named children, looked up once. They stay valid only
    // while the window lives, which is until cleanup deletes it.
    struct Win {
        TFrmSetUser* w;
        DataGrid* grid;
        QLineEdit* user;
        QLineEdit* pass;
        QLineEdit* memo;
        QAction* add;
        QAction* edit;
        QAction* del;
        QAction* cancel;
        QAction* save;
    };

    Win openUsers()
    {
        // open only promises a QDialog; the cast checks that the command really built a
        // TFrmSetUser.
        auto* w = qobject_cast<TFrmSetUser*>(open(QStringLiteral("SetUser")));
        if (!w)
            qFatal("SetUser opened another window");
        return { w, child<DataGrid>(w, "dgUser"), child<QLineEdit>(w, "EditUser"), child<QLineEdit>(w, "EditPass"),
            child<QLineEdit>(w, "EditMemo"), child<QAction>(w, "ActAdd"), child<QAction>(w, "ActEdit"),
            child<QAction>(w, "ActDel"), child<QAction>(w, "ActCancel"), child<QAction>(w, "ActSave") };
    }

    // Makes the last grid row with this username current. The QCOMPARE then checks that the edit
    // fields followed the current row, and it fails if the name was never found and was not
    // already shown.
    static void selectUser(const Win& u, const QString& name)
    {
        for (int r = 0; r < u.grid->rowCount(); ++r)
            if (u.grid->value(r, QStringLiteral("username")).toString() == name)
                u.grid->setCurrentRow(r);
        QCOMPARE(u.user->text(), name);
    }

    // Check states of the catalogue rows' nodes, in catalogue order.
    static QList<Qt::CheckState> states(const TFrmSetUser* w)
    {
        QList<Qt::CheckState> out;
        // Catalogue index i maps to its tree node through nodeOf; column 0 holds the checkbox.
        for (int i = 0; i < w->catalogue().size(); ++i)
            out << w->nodeOf(i)->checkState(0);
        return out;
    }

    // Edit-mode action state: add, edit and delete off, cancel and save on. This is the reverse of
    // the browse state checked when the window first opens.
    static bool onlyCancelAndSave(const Win& u)
    {
        return !u.add->isEnabled() && !u.edit->isEnabled() && !u.del->isEnabled() && u.cancel->isEnabled()
            && u.save->isEnabled();
    }

private slots:
    void initTestCase()
    {
        RegisterUserCommands();
        // Non-blocking, so that running a command returns with the dialog still showing and the
        // test can go on driving it.
        WindowHost::setNonBlocking(true);
    }

    void init()
    {
        // A new database per test, so rows added by one test never reach the next.
        m_t = std::make_unique<TestDb>();
        m_p = std::make_unique<ScriptedPrompter>();
        Session& s = Session::current();
        s.db = m_t->db();
        s.userName = QStringLiteral("admin");
        s.showMoney = false;
    }

    void cleanup()
    {
        // Deletes whatever window the test left open, so that the next test's open sees a change
        // in lastOpened.
        if (QDialog* d = WindowHost::lastOpened())
            delete d;
        QCOMPARE(m_p->unexpected, QStringList());
        QCOMPARE(m_p->pendingAnswers(), 0);
        // The prompter checks run before it is reset. The session's database is cleared before
        // TestDb is destroyed, so the session never holds a handle to a removed database.
        m_p.reset();
        Session::current().db = Database();
        m_t.reset();
    }

    void windowShowsUsersAndCatalogue()
    {
        smallCatalogue();
        const Win u = openUsers();
        QCOMPARE(u.w->windowTitle(), QStringLiteral("操作员管理"));
        auto* pages = child<QTabWidget>(u.w, "PageControl1");
        QCOMPARE(pages->tabText(0), QStringLiteral("用户管理"));
        // The status bar's first QLabel carries the restart notice.
        QVERIFY(child<QStatusBar>(u.w, "StatusBar1")->findChild<QLabel*>()->text()
            == QStringLiteral("修改权限后需要重启软件！"));
        QStringList captions;
        for (QAction* a : { u.add, u.edit, u.del, u.cancel, u.save, child<QAction>(u.w, "ActClose") })
            captions << a->text();
        QCOMPARE(captions, QStringList({ "新增", "编辑", "删除", "取消", "保存", "退出" }));
        QVERIFY(u.add->isEnabled() && u.edit->isEnabled() && u.del->isEnabled());
        QVERIFY(!u.cancel->isEnabled() && !u.save->isEnabled());
        // Columns of the layout "user"; no password in the grid's data at all.
        QStringList titles;
        for (const ColumnSpec& c : u.grid->columns())
            titles << c.title;
        QCOMPARE(titles, QStringList({ "用户名", "备注" }));
        // The password column must not be in the grid's fields under any letter case, not merely
        // hidden from view.
        QVERIFY(!u.grid->fieldNames().contains(QStringLiteral("password"), Qt::CaseInsensitive));
        // Tree: root, then the catalogue in code order.
        auto* tree = child<QTreeWidget>(u.w, "TreeAuthority");
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("权限"));
        QVERIFY(root->isExpanded());
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(root->child(0)->text(0), QStringLiteral("采购"));
        QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("新增"));
        QCOMPARE(u.w->nodeOf(4), root->child(1)->child(0)); // 0201 销售/新增
        // admin is shown: no password, its rights ticked.
        QCOMPARE(u.user->text(), QStringLiteral("admin"));
        QCOMPARE(u.pass->text(), QString());
        QCOMPARE(u.pass->echoMode(), QLineEdit::Password);
        using S = Qt::CheckState;
        // Index 6 is the empty group 03. It stays unchecked even though all six other nodes are
        // ticked, because it has no rights of its own.
        QCOMPARE(states(u.w),
            QList<S>({ S::Checked, S::Checked, S::Checked, S::Checked, S::Checked, S::Checked, S::Unchecked }));
        QPointer<QDialog> alive(u.w);
        QTest::keyClick(u.w, Qt::Key_Escape);
        // Escape closes the window and its deletion is deferred, so posted DeferredDelete events
        // are flushed before checking that the QPointer went null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }

    void addUserWithRights()
    {
        smallCatalogue();
        const Win u = openUsers();
        u.add->trigger();
        QVERIFY(onlyCancelAndSave(u));
        QCOMPARE(u.user->text(), QString());
        QCOMPARE(u.memo->text(), QString());
        // A new user starts with no right ticked.
        QVERIFY(!states(u.w).contains(Qt::Checked));
        // Surrounding spaces test trimming: the name and memo are stored trimmed. The password is
        // typed through keyClicks, as a user would, and its inner space must survive.
        u.user->setText(QStringLiteral("  张三 "));
        QTest::keyClicks(u.pass, QStringLiteral(" p 1 "));
        u.memo->setText(QStringLiteral(" 仓库 "));
        // The second "新增" (sales), the group "空组" on its own, and 采购/审核.
        u.w->nodeOf(4)->setCheckState(0, Qt::Checked);
        u.w->nodeOf(6)->setCheckState(0, Qt::Checked);
        u.w->nodeOf(2)->setCheckState(0, Qt::Checked);
        // Group 01 shows partially checked because only 0102, one of its two rights, is ticked.
        QCOMPARE(u.w->nodeOf(0)->checkState(0), Qt::PartiallyChecked);
        u.save->trigger();

        // An empty text list means the save raised no message box at all.
        QCOMPARE(m_p->texts(), QStringList());
        QCOMPARE(u.w->mode(), TFrmSetUser::Mode::Browse);
        // Each ticked right's authority, prefixed by "|", in catalogue order: 0102
        // (CheckBillStock) before 0201 (AddSaleBill). The ticked empty group 03 adds nothing.
        QCOMPARE(stored(m_t->db(), "authority", "张三"), QStringLiteral("|CheckBillStock|AddSaleBill"));
        QCOMPARE(stored(m_t->db(), "\"memo\"", "张三"), QStringLiteral("仓库"));
        const QString hash = stored(m_t->db(), "\"password\"", "张三");
        // The stored value must be a hash that verifies, not the typed text.
        QVERIFY(!hash.contains(QStringLiteral("p 1")));
        QVERIFY(Passwords::VerifyPassword(hash, QStringLiteral("p 1")));
        // The new user is current and shown again, with its rights.
        QCOMPARE(u.user->text(), QStringLiteral("张三"));
        QCOMPARE(u.pass->text(), QString());
        using S = Qt::CheckState;
        // On reload, 01 and 02 are partial because each has one right, 0102 and 0201 ticked. The
        // group 03 comes back unchecked because nothing was stored for it.
        QCOMPARE(states(u.w),
            QList<S>({ S::PartiallyChecked, S::Unchecked, S::Checked, S::PartiallyChecked, S::Checked, S::Unchecked,
                S::Unchecked }));
        // A whole group checked: its heading adds nothing, its rights in catalogue order.
        u.add->trigger();
        u.user->setText(QStringLiteral("李四"));
        // Index 3 is group 02; ticking it ticks both of its rights, 0201 and 0202.
        u.w->nodeOf(3)->setCheckState(0, Qt::Checked);
        u.save->trigger();
        QCOMPARE(stored(m_t->db(), "authority", "李四"), QStringLiteral("|AddSaleBill|RBillSale"));
    }

    void duplicateNameOnlyWhenAdding_data()
    {
        // Rows cover an exact duplicate, a duplicate after trimming, the existing admin, a name
        // differing only in case (accepted, so the comparison is case-sensitive), and a
        // whitespace-only name refused as empty.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << "li" << true;
        QTest::newRow("same with spaces") << " li " << true;
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("other letter case") << "LI" << false;
        QTest::newRow("empty") << "  " << true;
    }

    void duplicateNameOnlyWhenAdding()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // The user the duplicate rows collide with.
        ExecSql(m_t->db(), QStringLiteral("insert into tUser (username) values ('li')"));
        const int before = userCount(m_t->db());
        const Win u = openUsers();
        u.add->trigger();
        u.user->setText(name);
        u.save->trigger();
        if (!refused) {
            QCOMPARE(m_p->texts(), QStringList());
            QCOMPARE(userCount(m_t->db()), before + 1);
            return;
        }
        // A whitespace-only name gets the enter-a-name prompt and the other refusals get the
        // duplicate prompt; either way exactly one message appears.
        QCOMPARE(m_p->texts(),
            QStringList({ name.trimmed().isEmpty() ? QStringLiteral("请输入用户名")
                                                   : QStringLiteral("用户名重复，请重新输入") }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(userCount(m_t->db()), before);
        // A refused save stays in Add mode with the input kept, so cancel is needed to get back to
        // Browse.
        QCOMPARE(u.w->mode(), TFrmSetUser::Mode::Add);
        u.cancel->trigger();
        QCOMPARE(u.w->mode(), TFrmSetUser::Mode::Browse);
        QVERIFY(u.add->isEnabled() && !u.save->isEnabled());
    }

    void editKeepsOrChangesThePassword()
    {
        // The user is added directly through TDMUser, before the window opens, so the window's
        // grid lists it.
        TDMUser users(m_t->db());
        UserInput in;
        in.userName = QStringLiteral("li");
        in.password = QStringLiteral("secret");
        in.authority = QStringLiteral("|RDepot");
        users.addUser(in);
        const QString hash = stored(m_t->db(), "\"password\"", "li");
        const Win u = openUsers();
        selectUser(u, QStringLiteral("li"));
        QCOMPARE(u.pass->text(), QString()); // the stored password is never shown

        // Rename to a name that exists: allowed when editing; the password stays as it was.
        u.edit->trigger();
        QVERIFY(onlyCancelAndSave(u));
        // "admin " is trimmed to admin and accepted, giving a second admin row, because the
        // duplicate check applies only when adding.
        u.user->setText(QStringLiteral("admin "));
        u.memo->setText(QStringLiteral("  second admin "));
        u.save->trigger();
        QCOMPARE(m_p->texts(), QStringList());
        QCOMPARE(ScalarSql(m_t->db(), "select count(*) from tUser where username = 'admin'").toInt(), 2);
        // The renamed row can no longer be told apart by its username, so it is found by its
        // trimmed memo.
        const QString after = ScalarSql(
            m_t->db(), "select \"password\" from tUser where \"memo\" = ?", { QStringLiteral("second admin") })
                                  .toString();
        // An empty password field on an edit leaves the stored hash untouched.
        QCOMPARE(after, hash);

        // Retyped: replaced, trimmed.
        u.edit->trigger();
        u.user->setText(QStringLiteral("li"));
        // The typed "  new  " is stored trimmed, so logging in with "new" succeeds.
        QTest::keyClicks(u.pass, QStringLiteral("  new  "));
        u.save->trigger();
        QCOMPARE(users.checkLogin(QStringLiteral("li"), QStringLiteral("new")), TDMUser::LoginResult::Ok);
        // The tree was not touched, so the user's rights survive both edits.
        QCOMPARE(stored(m_t->db(), "authority", "li"), QStringLiteral("|RDepot"));

        // Cancel drops what was typed.
        u.edit->trigger();
        u.user->setText(QStringLiteral("changed"));
        u.cancel->trigger();
        // Cancel reloads the stored name into the field, and nothing is written under the typed
        // one.
        QCOMPARE(u.user->text(), QStringLiteral("li"));
        QVERIFY(!users.findUser(QStringLiteral("changed")));
    }

    void deleteUsers()
    {
        ExecSql(m_t->db(), QStringLiteral("insert into tUser (username) values ('li')"));
        const Win u = openUsers();
        selectUser(u, QStringLiteral("admin"));
        // A single Ok answers the confirmation question. Deleting admin is then refused with a
        // second message, so both texts appear and no row goes.
        m_p->answer(QMessageBox::Ok);
        u.del->trigger();
        QCOMPARE(m_p->texts(), QStringList({ "你确认要删用户吗？", "admin不能被删除！" }));
        QCOMPARE(m_p->messages[0].title, QStringLiteral("提示"));
        QVERIFY(m_p->messages[0].question);
        QCOMPARE(userCount(m_t->db()), 2);

        m_p->clear();
        selectUser(u, QStringLiteral("li"));
        // Cancel on the confirmation keeps the user. The next Ok deletes it, and the grid reloads
        // with admin as the current row.
        m_p->answer(QMessageBox::Cancel);
        u.del->trigger();
        QCOMPARE(userCount(m_t->db()), 2);
        m_p->answer(QMessageBox::Ok);
        u.del->trigger();
        QCOMPARE(m_p->texts(), QStringList({ "你确认要删用户吗？", "你确认要删用户吗？" }));
        QCOMPARE(userCount(m_t->db()), 1);
        QCOMPARE(u.grid->rowCount(), 1);
        QCOMPARE(u.user->text(), QStringLiteral("admin"));
    }

    void changePassword_data()
    {
        // The columns are the three typed fields, the expected message and title, and the password
        // that must log in afterwards.
        QTest::addColumn<QString>("oldPass");
        QTest::addColumn<QString>("newPass");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("loginWith");
        // Here, unlike in the user window, surrounding spaces are kept: the new password is " n 2
        // " with its spaces.
        QTest::newRow("changed, spaces kept") << " old "
                                              << " n 2 "
                                              << " n 2 "
                                              << "密码修改成功，请妥善保管密码！"
                                              << "提示"
                                              << " n 2 ";
        // "OLD" fails against "old", so the old-password check is case-sensitive and the old
        // password still works.
        QTest::newRow("wrong old") << "OLD"
                                   << "x"
                                   << "x"
                                   << "密码错误，请重新输入密码！"
                                   << "错误"
                                   << "old";
        // The repeat differs only by a trailing space and is rejected, so no trimming happens
        // before the comparison.
        QTest::newRow("repeat differs") << "old"
                                        << "x"
                                        << "x "
                                        << "密码录入不一致，请重新输入！"
                                        << "错误"
                                        << "old";
    }

    void changePassword()
    {
        QFETCH(QString, oldPass);
        QFETCH(QString, newPass);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, loginWith);
        UserInput in;
        // A name containing an apostrophe, which must survive every lookup the dialog makes.
        in.userName = QStringLiteral("O'Brien");
        in.password = QStringLiteral("old");
        TDMUser(m_t->db()).addUser(in);
        // The dialog works on the session's current user, which is shown read-only.
        Session::current().userName = QStringLiteral("O'Brien");
        QDialog* d = open(QStringLiteral("ChangePassword"));
        QPointer<QDialog> alive(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("修改密码"));
        auto* name = child<QLineEdit>(d, "EditUserName");
        QCOMPARE(name->text(), QStringLiteral("O'Brien"));
        QVERIFY(name->isReadOnly());
        auto* oldEdit = child<QLineEdit>(d, "EditOldPass");
        auto* repeatEdit = child<QLineEdit>(d, "EditNewPass2");
        oldEdit->setText(oldPass);
        child<QLineEdit>(d, "EditNewPass")->setText(newPass);
        repeatEdit->setText(repeat);
        QCOMPARE(child<QPushButton>(d, "BtnOK")->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(child<QPushButton>(d, "BtnCancel")->text(), QStringLiteral("取消(&C)"));
        QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);

        QCOMPARE(m_p->texts(), QStringList({ message }));
        QCOMPARE(m_p->lastTitle(), title);
        // After a success the new password logs in; after a failure the old one still does.
        QCOMPARE(TDMUser(m_t->db()).checkLogin(QStringLiteral("O'Brien"), loginWith), TDMUser::LoginResult::Ok);
        if (title == QStringLiteral("提示")) {
            // A success closes the dialog, and its deferred deletion is flushed before checking it
            // is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!alive);
            return;
        }
        // Failures are warnings that leave the dialog open for another try.
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Warning);
        QVERIFY(alive && alive->isVisible());
        // A wrong old password clears only the old field; a mismatch clears only the repeat field.
        if (message.startsWith(QStringLiteral("密码错误"))) {
            QCOMPARE(oldEdit->text(), QString());
            QCOMPARE(repeatEdit->text(), repeat);
        } else {
            QCOMPARE(repeatEdit->text(), QString());
            QCOMPARE(oldEdit->text(), oldPass);
        }
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }

    void vostrelSavesTheServerWithoutPassword()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("Config.ini"));
        // A plaintext password left in the ini beforehand.
        IniFile(config).writeString(QStringLiteral("DBConn"), QStringLiteral("Password"), QStringLiteral("plain"));
        const QString pgpass = dir.filePath(QStringLiteral("pgpass"));
        TFrmVostrel w(dir.path(), pgpass);
        QCOMPARE(w.windowTitle(), QStringLiteral("数据库配置"));
        QVERIFY(child<QRadioButton>(&w, "RadioSQLite")->isChecked()); // no DataType yet
        child<QRadioButton>(&w, "RadioPostgreSQL")->setChecked(true);
        child<QLineEdit>(&w, "EditHost")->setText(QStringLiteral("db.local"));
        child<QSpinBox>(&w, "EditPort")->setValue(5544);
        child<QLineEdit>(&w, "EditDatabase")->setText(QStringLiteral("qozt"));
        child<QLineEdit>(&w, "EditUser")->setText(QStringLiteral("clerk"));
        QCOMPARE(child<QLineEdit>(&w, "EditPassword")->text(), QStringLiteral("plain")); // offered to move it
        // A colon and a backslash, both of which the pgpass format requires escaped with a
        // backslash.
        child<QLineEdit>(&w, "EditPassword")->setText(QStringLiteral("a:b\\c"));
        QTest::mouseClick(child<QPushButton>(&w, "BtnSave"), Qt::LeftButton);

        // Exactly one message, naming the Password key, which must be gone from the ini
        // afterwards.
        QCOMPARE(m_p->messages.size(), 1);
        QVERIFY(m_p->lastText().contains(QStringLiteral("Password")));
        const IniFile ini(config);
        QCOMPARE(ini.readString("Config", "DataType"), QStringLiteral("PostgreSQL"));
        // Host and port are stored together as one Server value.
        QCOMPARE(ini.readString("DBConn", "Server"), QStringLiteral("db.local:5544"));
        QCOMPARE(ini.readString("DBConn", "Database"), QStringLiteral("qozt"));
        QCOMPARE(ini.readString("DBConn", "User"), QStringLiteral("clerk"));
        QVERIFY(!ini.hasKey("DBConn", "Password"));
        QFile f(pgpass);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("db.local:5544:qozt:clerk:a\\:b\\\\c\n"));
        // The mask 0x0077 covers the group and other permission bits; the pgpass file must grant
        // neither any access.
        QCOMPARE(f.permissions() & 0x0077, QFileDevice::Permissions());

        // A second start shows the saved server, never the password.
        TFrmVostrel again(dir.path(), pgpass);
        QVERIFY(child<QRadioButton>(&again, "RadioPostgreSQL")->isChecked());
        QCOMPARE(child<QLineEdit>(&again, "EditHost")->text(), QStringLiteral("db.local"));
        QCOMPARE(child<QSpinBox>(&again, "EditPort")->value(), 5544);
        // The password lives only in pgpass and is never read back into the field.
        QCOMPARE(child<QLineEdit>(&again, "EditPassword")->text(), QString());
    }

    void vostrelCreatesAndTestsTheEmbeddedDatabase()
    {
        QTemporaryDir dir;
        TFrmVostrel w(dir.path(), dir.filePath(QStringLiteral("pgpass")));
        auto* result = child<QLabel>(&w, "LabelResult");
        // Before creation, the test button reports that the database does not exist.
        QTest::mouseClick(child<QPushButton>(&w, "BtnTest"), Qt::LeftButton);
        QVERIFY(result->text().contains(QStringLiteral("不存在")));

        // Ok answers the creation confirmation.
        m_p->answer(QMessageBox::Ok);
        QTest::mouseClick(child<QPushButton>(&w, "BtnCreate"), Qt::LeftButton);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("DataBase/qozt.db"))));
        QVERIFY(result->text().startsWith(QStringLiteral("新数据库已创建")));

        m_p->clear();
        QTest::mouseClick(child<QPushButton>(&w, "BtnTest"), Qt::LeftButton);
        QCOMPARE(result->text(), QStringLiteral("连接成功，数据库可以使用。"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("测试连接"));

        m_p->answer(QMessageBox::Ok); // a second creation is refused, the file kept
        QTest::mouseClick(child<QPushButton>(&w, "BtnCreate"), Qt::LeftButton);
        QVERIFY(m_p->lastText().contains(QStringLiteral("已经存在")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("DataBase/qozt.db"))));

        QTest::mouseClick(child<QPushButton>(&w, "BtnSave"), Qt::LeftButton);
        // Saving writes the configuration, so a new connection opened on the same folder under its
        // own connection name must succeed; on failure its reason is printed.
        TdmConnection c(dir.path(), QStringLiteral("after_vostrel"));
        QVERIFY2(c.connected(), qPrintable(c.failureReason()));
    }
};

// Widget tests need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestUsersWindow)
#include "tst_users_window.moc"
