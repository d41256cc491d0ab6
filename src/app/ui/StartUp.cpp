/*
 * Runs the program's start-up: a splash while the database connection is opened and the main
 * window is built, then the login dialog, then the maximised main window. The open connection is
 * published in the shared Session, from which login takes its database and config, and the
 * destructor withdraws it only if the Session still points at it. The configuration program is
 * started through a replaceable hook, and QOZT_TIMING prints how long the login dialog took to
 * appear.
 */
#include "app/ui/StartUp.h"

#include "app/Session.h"
#include "app/TdmConnection.h"
#include "app/ui/Prompter.h"
#include "app/ui/TFrmLogin.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/TFrmSplash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace {

// Milliseconds since the kernel started this process (Linux), or -1.
qint64 msSinceProcessStart()
{
#ifdef Q_OS_LINUX
    // The process start time comes from /proc/self/stat and the system uptime from /proc/uptime;
    // if either file fails to open, the result is -1.
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = stat.readAll();
    // Fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 20)
        return -1;
    const double startTicks = f[19].toDouble(); // field 22: start time in clock ticks after boot
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    // Uptime minus the start ticks converted to seconds: with an uptime of 1000.5 s, 99800 start
    // ticks and 100 ticks per second, (1000.5 - 998) * 1000 = 2500 ms.
    return static_cast<qint64>((up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0);
#else
    return -1;
#endif
}

bool startDetached(const QString& program, const QString& folder)
{
    return QProcess::startDetached(program, {}, folder);
}

} // namespace

StartUp::StartUp(const QString& programFolder)
    : m_folder(programFolder)
    , m_startProgram(startDetached)
{
    m_sinceMain.start();
}

StartUp::~StartUp()
{
    delete m_main.data(); // before the connection it uses
    // The Session is cleared only if it still refers to this connection, so a Session set up by
    // another owner is left alone; the connection itself is freed after this body, when the member
    // is destroyed.
    Session& s = Session::current();
    if (s.connection == m_connection.get()) {
        s.connection = nullptr;
        s.config = nullptr;
        s.db = Database();
    }
}

QString StartUp::VostrelPath(const QString& programFolder)
{
#ifdef Q_OS_WIN
    return QDir(programFolder).filePath(QStringLiteral("vostrel.exe"));
#else
    return QDir(programFolder).filePath(QStringLiteral("vostrel"));
#endif
}

StartUp::Outcome StartUp::run()
{
    auto splash = std::make_unique<TFrmSplash>(m_folder);
    splash->showNow();

    if (!connectDatabase())
        return Outcome::ConnectionFailed;
    createMainWindow();
    // The splash stays up through the connection and the main window's construction; on
    // ConnectionFailed it closes when the unique_ptr leaves scope.
    splash.reset();

    if (!login())
        return Outcome::LoginCancelled;
    m_main->showAfterLogin();
    m_main->showMaximized();
    return Outcome::LoggedIn;
}

bool StartUp::connectDatabase()
{
    m_connection = std::make_unique<TdmConnection>(m_folder);
    if (m_connection->connected()) {
        Session& s = Session::current();
        s.connection = m_connection.get();
        s.db = m_connection->db();
        s.config = &m_connection->config();
        s.programFolder = m_folder;
        return true;
    }
    qWarning("%s", qPrintable(m_connection->failureReason()));
    // On failure the reason goes to the log and the user may start the configuration program;
    // either way the result is false, so run ends with ConnectionFailed.
    if (Prompter::instance().ask(nullptr, QStringLiteral("失败"),
            QStringLiteral("连接数据库失败,是否要重新配置数据库?"), QMessageBox::Yes | QMessageBox::No,
            Prompter::Icon::Information, QMessageBox::Yes)
        == QMessageBox::Yes) {
        const QString program = VostrelPath(m_folder);
        if (!m_startProgram(program, m_folder))
            Prompter::instance().error(
                nullptr, QStringLiteral("无法启动数据库配置程序 %1").arg(QDir::toNativeSeparators(program)));
    }
    return false;
}

void StartUp::createMainWindow()
{
    m_main = new TFrmMain(nullptr);
}

bool StartUp::login()
{
    Session& s = Session::current();
    TFrmLogin dlg(s.db, s.config, m_folder);
    if (qEnvironmentVariableIsSet("QOZT_TIMING"))
        QObject::connect(&dlg, &TFrmLogin::shownAndFilled, &dlg, [this] { reportTiming(); });
    if (dlg.exec() != QDialog::Accepted)
        return false;
    s.userName = dlg.userName();
    return true;
}

void StartUp::reportTiming() const
{
    fprintf(stderr, "QOZT_TIMING login dialog shown: %lld ms after process start, %lld ms after main\n",
        static_cast<long long>(msSinceProcessStart()), static_cast<long long>(m_sinceMain.elapsed()));
    fflush(stderr);
}
