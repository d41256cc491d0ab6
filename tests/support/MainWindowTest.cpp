/*
 * Builds and tears down the fixture the window tests share. openMainWindow creates the database
 * and a Config.ini, fills the global Session, installs the scripted prompter and only then builds
 * the main window; closeMainWindow undoes this in reverse order.
 */
#include "MainWindowTest.h"

#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/FindAction.h"

#include <QDir>
#include <QtTest>

void MainWindowTest::openMainWindow(const QString& user)
{
    m_t = std::make_unique<TestDb>();
    m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
    m_ini->writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 0);
    Session& s = Session::current();
    s.db = m_t->db();
    s.config = m_ini.get();
    s.programFolder = m_t->programFolder();
    s.userName = user;
    s.showMoney = true;
    m_p = std::make_unique<ScriptedPrompter>();
    m_main = std::make_unique<TFrmMain>();
}

void MainWindowTest::closeMainWindow(bool checkPrompts)
{
    // The prompter's findings are copied first because m_p is reset below, and they are checked
    // last because a failing QVERIFY2 or QCOMPARE returns at once and would otherwise skip the
    // teardown.
    const QStringList unexpected = m_p ? m_p->unexpected : QStringList();
    const int pending = m_p ? m_p->pendingAnswers() : 0;
    WindowTest::closeAll();
    m_main.reset();
    m_p.reset();
    Session::current() = Session();
    m_ini.reset();
    m_t.reset();
    if (checkPrompts) {
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        QCOMPARE(pending, 0);
    }
}

void MainWindowTest::runAction(const QString& name)
{
    if (!RunAction(name))
        qFatal("command %s did not run", qPrintable(name));
}
