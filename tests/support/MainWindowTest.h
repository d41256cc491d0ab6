#pragma once

#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <memory>

// What most window tests set up before each test: a new database with its program folder and a
// Config.ini that skips the company dialog, a session (admin unless told another user) with the
// money right, a scripted prompter and the main window with its commands. A test class derives
// from it, calls openMainWindow() in init() (or in the test) and closeMainWindow() in cleanup().
class MainWindowTest : public QObject {
protected:
    void openMainWindow(const QString& user = QStringLiteral("admin"));
    // Closes what is open and tears the set-up down; first fails the test on a message nobody
    // expected or on an answer scripted but never asked for, unless told not to.
    void closeMainWindow(bool checkPrompts = true);

    const Database& db() const { return m_t->db(); }
    // Runs a main-window command: the dialog it opened as W, nullptr when it opened none.
    template <typename W> W* run(const QString& name)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        runAction(name);
        QDialog* d = WindowHost::lastOpened();
        return d == before.data() ? nullptr : qobject_cast<W*>(d);
    }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;
    std::unique_ptr<TFrmMain> m_main;

private:
    static void runAction(const QString& name);
};
