/*
 * Drives the login dialog TFrmLogin, the splash TFrmSplash and the StartUp sequence through Qt
 * Test, with a ScriptedPrompter recording the message boxes they raise so tests can check texts
 * and queue answers to questions. openLogin builds a fresh TestDb with two extra users and, if
 * asked, seeds Login/Username in Config.ini with a stored list index before showing the dialog.
 * The attempt tests then pick or type a name, enter a password and press Return, and check the
 * resulting user name, the index written back and any message shown. init creates the prompter
 * before each test, and cleanup fails the test unless the prompter's unexpected list is empty,
 * then releases prompter, ini and database.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TDMUser.h"
#include "app/ui/StartUp.h"
#include "app/ui/TFrmLogin.h"
#include "app/ui/TFrmSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Runs `action` on the first modal dialog of type T once it is up (the splash runs events before).
template <typename T> void whenModal(std::function<void(T*)> action)
{
    // Polls every 10 ms instead of checking once, because the login dialog only becomes modal
    // inside StartUp's own event processing, after the splash. The timer has no parent and is
    // deleted only after the first match, so it keeps polling until a dialog of type T appears.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        // activeModalWidget gives the topmost modal widget, and qobject_cast yields null for any
        // other type, so a different modal dialog is ignored and polling goes on.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // The timer is stopped before action runs, so a tick during any event processing
            // inside action, such as a click that closes the dialog, cannot call action a second
            // time.
            action(d);
        }
    });
    timer->start();
}

// Only name and password are set in the UserInput; every other field keeps its default, and
// TDMUser writes the row to the given database.
void addUser(const Database& db, const QString& name, const QString& password)
{
    UserInput in;
    in.userName = name;
    in.password = password;
    TDMUser(db).addUser(in);
}
} // namespace

// Each test builds its own database through openLogin; the members keep database, ini and prompter
// alive after openLogin returns, so checks can still read back what the dialog wrote.
class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Shared with the dialog as a raw pointer, so it must outlive the dialog that openLogin
    // returns.
    std::unique_ptr<IniFile> m_ini;
    // Replaced in init before every test and checked in cleanup, so prompts never carry over from
    // one test to the next.
    std::unique_ptr<ScriptedPrompter> m_p;

    // Users in id order: admin (empty password), li, O'Brien.
    std::unique_ptr<TFrmLogin> openLogin(const QString& storedIndex)
    {
        // A new TestDb for each call, so user ids and Config.ini start the same in every test row.
        m_t = std::make_unique<TestDb>();
        // Added with surrounding spaces, yet the list test expects the entry "li", so the name is
        // stored or shown without them.
        addUser(m_t->db(), QStringLiteral(" li "), QStringLiteral("pw"));
        // A name and a password holding an apostrophe, which the attempts that type this name must
        // still match.
        addUser(m_t->db(), QStringLiteral("O'Brien"), QStringLiteral("Quote'1"));
        // The same Config.ini in the program folder that the dialog gets through m_ini and
        // programFolder.
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        // A null storedIndex leaves the key absent; any other string, even one that is no number
        // such as "x", is written as it stands so the dialog's own parsing is tested.
        if (!storedIndex.isNull())
            m_ini->writeString(QStringLiteral("Login"), QStringLiteral("Username"), storedIndex);
        auto dlg = std::make_unique<TFrmLogin>(m_t->db(), m_ini.get(), m_t->programFolder());
        dlg->show();
        // Focus checks need an active window; a failure here only warns, so the test's own checks
        // report what actually went wrong.
        if (!QTest::qWaitForWindowActive(dlg.get()))
            qWarning("login dialog not active");
        return dlg;
    }

private slots:
    void init() { m_p = std::make_unique<ScriptedPrompter>(); }
    // Runs after every test; the ini is released before the TestDb whose programFolder holds
    // Config.ini.
    void cleanup()
    {
        QCOMPARE(m_p->unexpected, QStringList());
        m_p.reset();
        m_ini.reset();
        m_t.reset();
    }

    // stored is the raw text in Login/Username, index the combo index expected. With three users,
    // only 0, 1 and 2 select an entry; an absent key, 3, 99 or "x" all leave the box with no
    // selection (-1).
    void showsTheListAndTheStoredUser_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("absent") << QString() << -1;
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("second") << "1" << 1;
        QTest::newRow("last") << "2" << 2;
        QTest::newRow("past the end") << "3" << -1;
        QTest::newRow("far past the end") << "99" << -1;
        QTest::newRow("not a number") << "x" << -1;
    }

    void showsTheListAndTheStoredUser()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        auto dlg = openLogin(stored);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("登录"));
        auto* combo = child<QComboBox>(dlg.get(), "ComboUser");
        // Editable, so a name can also be typed; the typed-name rows of attempts depend on this.
        QVERIFY(combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, QStringList({ "admin", "li", "O'Brien" }));
        QCOMPARE(combo->currentIndex(), index);
        // With index -1 the edit text must be empty, not a leftover name from the list.
        QCOMPARE(combo->currentText(), index < 0 ? QString() : items[index]);
        auto* pass = child<QLineEdit>(dlg.get(), "EditPass");
        QCOMPARE(pass->echoMode(), QLineEdit::Password);
        // Focus starts in the password box even when no name is preselected.
        QVERIFY(pass->hasFocus());
        QStringList labels;
        // Labels are collected by text, not by object name, so only the captions shown are
        // checked.
        for (QLabel* l : dlg->findChildren<QLabel*>())
            labels << l->text();
        QVERIFY(labels.contains(QStringLiteral("请选择操作员姓名并输入相应密码")));
        QVERIFY(labels.contains(QStringLiteral("初始用户为：“Admin” 初始密码为空")));
        QVERIFY(labels.contains(QStringLiteral("用户名称：")));
        QVERIFY(labels.contains(QStringLiteral("用户密码：")));
        QCOMPARE(child<QPushButton>(dlg.get(), "BtnOK")->text(), QStringLiteral("确定(&Y)"));
        // The OK button is the default, so Return in the password box confirms; attempts presses
        // Return rather than clicking.
        QVERIFY(child<QPushButton>(dlg.get(), "BtnOK")->isDefault());
        QCOMPARE(child<QPushButton>(dlg.get(), "BtnCancel")->text(), QStringLiteral("取消(&C)"));
    }

    // written is Login/Username read back with default 7 after the attempt. openLogin seeds 7, so
    // 7 means the key was left alone, -1 means the accepted name was typed, and 0 to 2 is the
    // index picked. user is userName() afterwards, empty when no user was matched.
    void attempts_data()
    {
        QTest::addColumn<int>("pick"); // index picked from the list, -1: none
        QTest::addColumn<QString>("typed"); // typed into the combo box (after the pick)
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("written"); // Login/Username afterwards
        QTest::addColumn<QString>("user");
        QTest::newRow("admin picked, empty password") << 0 << QString() << "" << QString() << 0 << "admin";
        QTest::newRow("li picked") << 1 << QString() << "pw" << QString() << 1 << "li";
        QTest::newRow("typed existing name") << -1 << "li"
                                             << "pw" << QString() << -1 << "li";
        QTest::newRow("picked, then retyped") << 0 << "O'Brien"
                                              << "Quote'1" << QString() << -1 << "O'Brien";
        QTest::newRow("typed with a quote") << -1 << "O'Brien"
                                            << "Quote'1" << QString() << -1 << "O'Brien";
        // Typing "Admin" logs in and userName() returns the stored spelling "admin", so the name
        // lookup ignores case.
        QTest::newRow("typed Admin") << -1 << "Admin"
                                     << "" << QString() << -1 << "admin";
        // An unknown name leaves userName() empty and Login/Username untouched at 7.
        QTest::newRow("unknown user") << -1 << "nobody"
                                      << ""
                                      << "该用户不存在，请重新选择！" << 7 << "";
        // An empty name is reported the same way as an unknown one.
        QTest::newRow("empty name") << -1 << ""
                                    << ""
                                    << "该用户不存在，请重新选择！" << 7 << "";
        // "PW" differs from "pw" only in case and is rejected, so the password comparison keeps
        // case.
        QTest::newRow("wrong password") << 1 << QString() << "PW"
                                        << "用户名或密码不正确，请重新输入！" << 7 << "li";
        // A single space does not count as the empty password that admin has.
        QTest::newRow("password for empty one") << 0 << QString() << " "
                                                << "用户名或密码不正确，请重新输入！" << 7 << "admin";
    }

    void attempts()
    {
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, written);
        QFETCH(QString, user);
        // Seeds 7, which is past the three users, so nothing is preselected; the same 7 as the
        // read default marks an untouched key.
        auto dlg = openLogin(QStringLiteral("7"));
        auto* combo = child<QComboBox>(dlg.get(), "ComboUser");
        auto* pass = child<QLineEdit>(dlg.get(), "EditPass");
        // setCurrentIndex alone does not send activated, which Qt only emits on user interaction,
        // so the signal is emitted by hand with the same index.
        if (pick >= 0) {
            combo->setFocus();
            combo->setCurrentIndex(pick);
            emit combo->activated(pick); // what choosing with the mouse sends
            // Choosing from the list moves the focus to the password box.
            QVERIFY(pass->hasFocus());
        }
        // Select all and one Backspace clear any picked text first, so the edit text afterwards is
        // exactly typed; an empty typed string leaves the box empty.
        if (!typed.isNull()) {
            combo->lineEdit()->selectAll();
            combo->setFocus();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(combo->lineEdit(), typed);
        }
        pass->setText(password);
        // The dialog reads the name and password only when Return fires the default OK button.
        QTest::keyClick(pass, Qt::Key_Return); // Enter is "确定(&Y)"

        QCOMPARE(dlg->userName(), user);
        QCOMPARE(m_ini->readInteger(QStringLiteral("Login"), QStringLiteral("Username"), 7), written);
        // Success: no prompt at all, the dialog accepted and hidden.
        if (message.isEmpty()) {
            QCOMPARE(m_p->texts(), QStringList());
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
            QVERIFY(!dlg->isVisible());
            return;
        }
        // Failure: exactly one information prompt with the expected text and title, and the dialog
        // stays open for another try.
        QCOMPARE(m_p->texts(), QStringList({ message }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Information);
        QVERIFY(dlg->isVisible());
        if (user.isEmpty()) { // the name box is cleared and gets the focus
            QCOMPARE(combo->currentText(), QString());
            QVERIFY(combo->hasFocus() || combo->lineEdit()->hasFocus());
        } else { // the password box is cleared and gets the focus
            QCOMPARE(combo->currentText(), user);
            QCOMPARE(pass->text(), QString());
            QVERIFY(pass->hasFocus());
        }
    }

    // Return in the editable name box confirms as well. admin has an empty password, and because
    // the name was typed, not picked, -1 is written although admin is in the list.
    void enterInTheNameBoxLogsIn()
    {
        auto dlg = openLogin(QString());
        auto* combo = child<QComboBox>(dlg.get(), "ComboUser");
        combo->setFocus();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("admin"));
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(dlg->userName(), QStringLiteral("admin"));
        QCOMPARE(m_ini->readInteger(QStringLiteral("Login"), QStringLiteral("Username"), 7), -1);
    }

    // Cancel rejects and leaves the seeded index 0 in Login/Username unchanged.
    void cancelEndsWithoutSuccess()
    {
        auto dlg = openLogin(QStringLiteral("0"));
        QTest::mouseClick(child<QPushButton>(dlg.get(), "BtnCancel"), Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_ini->readInteger(QStringLiteral("Login"), QStringLiteral("Username"), 7), 0);
    }

    // Only the exact text "SQLite" picks splash.bmp; any other DataType, including "sqlite" in
    // other case, picks splash1.bmp.
    void splashPicture_data()
    {
        QTest::addColumn<QString>("dataType");
        QTest::addColumn<QString>("picture");
        QTest::newRow("embedded") << "SQLite"
                                  << "img/splash.bmp";
        QTest::newRow("server") << "PostgreSQL"
                                << "img/splash1.bmp";
        QTest::newRow("anything else") << "sqlite"
                                       << "img/splash1.bmp";
    }

    void splashPicture()
    {
        QFETCH(QString, dataType);
        QFETCH(QString, picture);
        QTemporaryDir dir;
        // PicturePath only builds a path and is checked before any file exists.
        QCOMPARE(TFrmSplash::PicturePath(dir.path(), dataType), QDir(dir.path()).filePath(picture));
        // DataType is written so the constructor picks the same picture as PicturePath.
        IniFile(dir.filePath(QStringLiteral("Config.ini"))).writeString("Config", "DataType", dataType);
        // Without the picture file the splash is still built at its fixed 487x286 size.
        TFrmSplash bare(dir.path());
        QVERIFY(!bare.hasPicture()); // a plain splash, no failure
        QCOMPARE(bare.size(), QSize(487, 286));
        // An image of the same size is saved as BMP at the chosen path, so the second splash finds
        // it.
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        QImage img(487, 286, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        QVERIFY(img.save(dir.filePath(picture), "BMP"));
        TFrmSplash withPicture(dir.path());
        QVERIFY(withPicture.hasPicture());
        withPicture.showNow();
        QVERIFY(withPicture.isVisible());
        QVERIFY(withPicture.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // answer is the button the prompter returns to the reconfigure question; started says whether
    // the configuration program is expected to be launched.
    void failedConnectionAsksToReconfigure_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("started");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void failedConnectionAsksToReconfigure()
    {
        QFETCH(int, answer);
        QFETCH(bool, started);
        QTemporaryDir dir;
        // With this DataType in Config.ini the run is expected to end in ConnectionFailed.
        IniFile(dir.filePath(QStringLiteral("Config.ini"))).writeString("Config", "DataType", "SQLlite");
        // Queued before run, so the reconfigure question gets this answer.
        m_p->answer(static_cast<Prompter::Button>(answer));
        QStringList programs;
        {
            StartUp s(dir.path());
            // Records program and folder instead of launching anything, and reports success.
            s.setStartProgram([&programs](const QString& program, const QString& folder) {
                programs << program << folder;
                return true;
            });
            QCOMPARE(s.run(), StartUp::Outcome::ConnectionFailed);
            QVERIFY(!s.mainWindow());
        }
        // Exactly one prompt: a question with the failure title and text.
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->messages[0].title, QStringLiteral("失败"));
        QCOMPARE(m_p->messages[0].text, QStringLiteral("连接数据库失败,是否要重新配置数据库?"));
        QCOMPARE(m_p->messages[0].icon, Prompter::Icon::Information);
        QVERIFY(m_p->messages[0].question);
        // Yes launches "vostrel" from the program folder, with that folder as the second argument;
        // No launches nothing.
        if (started)
            QCOMPARE(programs, QStringList({ QDir(dir.path()).filePath(QStringLiteral("vostrel")), dir.path() }));
        else
            QCOMPARE(programs, QStringList());
        // No top-level widget, such as the splash, may be left visible; the object name of any
        // that is tells which.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    void startUpRunsTheLoginThenShowsTheMainWindow_data()
    {
        QTest::addColumn<bool>("logIn");
        QTest::newRow("login") << true;
        QTest::newRow("cancel") << false;
    }

    // Runs the whole StartUp with the login answered or cancelled from a whenModal action.
    void startUpRunsTheLoginThenShowsTheMainWindow()
    {
        QFETCH(bool, logIn);
        TestDb t;
        addUser(t.db(), QStringLiteral("li"), QStringLiteral("pw"));
        // Cleared first, so the LoggedIn check proves this run set the user name.
        Session::current().userName.clear();
        bool vostrel = false;
        // The polling starts before run, since the login dialog only exists while run is
        // processing events.
        whenModal<TFrmLogin>([logIn](TFrmLogin* d) {
            // No splash left on the screen while the login is up.
            for (QWidget* w : QApplication::topLevelWidgets())
                QVERIFY(!w->isVisible() || w == d || !w->inherits("TFrmSplash"));
            // Cancelling clicks Cancel and touches nothing else in the dialog.
            if (!logIn) {
                QTest::mouseClick(child<QPushButton>(d, "BtnCancel"), Qt::LeftButton);
                return;
            }
            auto* combo = child<QComboBox>(d, "ComboUser");
            // Index 1 is "li", the user added above after the database's admin.
            combo->setCurrentIndex(1);
            emit combo->activated(1);
            child<QLineEdit>(d, "EditPass")->setText(QStringLiteral("pw"));
            QTest::mouseClick(child<QPushButton>(d, "BtnOK"), Qt::LeftButton);
        });
        StartUp s(t.programFolder());
        // The configuration program must not be launched when the connection succeeds.
        s.setStartProgram([&vostrel](const QString&, const QString&) { return vostrel = true; });
        const StartUp::Outcome outcome = s.run();
        QVERIFY(!vostrel);
        // The main window exists in both outcomes; only a successful login shows it.
        QVERIFY(s.mainWindow());
        if (logIn) {
            QCOMPARE(outcome, StartUp::Outcome::LoggedIn);
            QCOMPARE(Session::current().userName, QStringLiteral("li"));
            QVERIFY(s.mainWindow()->isVisible());
            QVERIFY(s.mainWindow()->windowState().testFlag(Qt::WindowMaximized));
            // The picked index 1 is written to Login/Username; the default -2 tells an absent key
            // apart.
            QCOMPARE(IniFile(QDir(t.programFolder()).filePath("Config.ini")).readInteger("Login", "Username", -2), 1);
        } else {
            QCOMPARE(outcome, StartUp::Outcome::LoginCancelled);
            QVERIFY(!s.mainWindow()->isVisible());
            QCOMPARE(Session::current().userName, QString());
        }
    }
};

// QTEST_MAIN creates the QApplication that the widgets and modal polling need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
