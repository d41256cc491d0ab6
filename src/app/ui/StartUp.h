#pragma once

#include "app/ui/TFrmMain.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class TdmConnection;

// The start-up sequence of the program: splash, connection, main window, login.
class StartUp {
public:
    enum class Outcome { LoggedIn, LoginCancelled, ConnectionFailed };
    // Starts a program detached; false when it could not be started.
    using StartProgram = std::function<bool(const QString& program, const QString& workingFolder)>;

    explicit StartUp(const QString& programFolder);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Replaces the way the configuration program is started (tests).
    void setStartProgram(StartProgram hook) { m_startProgram = std::move(hook); }
    // With QOZT_TIMING set, the time from process start to the login dialog is printed.
    void setClock(const QElapsedTimer& sinceMain) { m_sinceMain = sinceMain; }

    // Runs the sequence up to the login. On LoggedIn the main window is shown maximised and the
    // caller runs the message loop; otherwise the process ends (exit code 0).
    Outcome run();

    TFrmMain* mainWindow() const { return m_main.data(); }
    // The configuration program beside the executable.
    static QString VostrelPath(const QString& programFolder);

private:
    bool connectDatabase();
    void createMainWindow();
    bool login();
    void reportTiming() const;

    QString m_folder;
    StartProgram m_startProgram;
    QElapsedTimer m_sinceMain;
    std::unique_ptr<TdmConnection> m_connection;
    QPointer<TFrmMain> m_main;
};
