/*
 * Shared plumbing for the admin sub-commands. Each sub-command builds a CommandLine from its
 * Context, adds its own options and calls parse. Only when parse returns nothing does it go on,
 * usually inside Guard, to connect and do its work. CommandLine lets a --home or --db given after
 * the sub-command override the one given before it, then resolves the program folder and opens a
 * TdmConnection, either through Config.ini or directly on a SQLite file. ProgressLine and
 * ReadSecret change their behaviour depending on whether stderr or stdin is a terminal, using the
 * platform's isatty and its console or termios echo settings.
 */
#include "AdminCli.h"

#include "app/AppPaths.h"
#include "app/DbError.h"
#include "app/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace AdminCli {

QTextStream& out()
{
    // A function-local static, so every call returns the same stream and its buffer. It is built
    // on first use.
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

QCommandLineOption homeOption()
{
    // A new option object is built on each call. QCommandLineParser matches options by name, so
    // the copy added in the constructor and the copies later passed to isSet and value refer to
    // the same option.
    return QCommandLineOption(QStringLiteral("home"),
        QStringLiteral("程序文件夹（读取其中的 Config.ini 和数据库）；默认为程序所在的文件夹，或环境变量 QOZT_HOME"),
        QStringLiteral("DIR"));
}

QCommandLineOption dbOption()
{
    return QCommandLineOption(QStringLiteral("db"), QStringLiteral("直接使用这个 SQLite 数据库文件，不按 Config.ini"),
        QStringLiteral("FILE"));
}

// -h/--help is an ordinary option here. parse checks it itself and prints helpText, which carries
// the sub-command's name.
CommandLine::CommandLine(Context& context, const QString& description)
    : m_context(context)
    , m_help(QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("显示这个子命令的帮助"))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addOption(homeOption());
    m_parser.addOption(dbOption());
}

QString CommandLine::helpText() const
{
    QString text = m_parser.helpText();
    const QStringList args = QCoreApplication::arguments();
    const QString program = args.isEmpty() ? QString() : args.constFirst();
    // Only the first occurrence of the running program's own path is replaced, such as the one in
    // Qt's usage line, so the help reads "qozt-admin backup …". If there are no arguments, or the
    // path is not found, the text is left unchanged.
    const qsizetype at = program.isEmpty() ? -1 : text.indexOf(program);
    if (at >= 0)
        text.replace(at, program.size(), QStringLiteral("qozt-admin ") + m_context.command);
    return text;
}

int CommandLine::usageError(const QString& message) const
{
    // The message comes first, then a hint naming this sub-command's --help. The caller returns
    // Usage (2) as the exit code.
    err() << message << Qt::endl
          << QStringLiteral("用 qozt-admin %1 --help 查看用法").arg(m_context.command) << Qt::endl;
    return Usage;
}

std::optional<int> CommandLine::parse(int minArgs, int maxArgs)
{
    // A fixed first element is prepended because QCommandLineParser::parse takes the first element
    // as the program name and skips it, while m_context.args holds only what follows the
    // sub-command.
    if (!m_parser.parse(QStringList { QStringLiteral("qozt-admin") } + m_context.args))
        return usageError(m_parser.errorText());
    // --help is checked before the positional count. For example, "restore --help" exits 0 even
    // though FILE is missing.
    if (m_parser.isSet(m_help)) {
        out() << helpText() << Qt::flush;
        return Success;
    }
    const qsizetype n = m_parser.positionalArguments().size();
    if (n < minArgs)
        return usageError(QStringLiteral("缺少参数"));
    // Example: with maxArgs 1 and the positionals "a b c", mid(1) reports "b c" as extra. A
    // negative maxArgs skips this check.
    if (maxArgs >= 0 && n > maxArgs)
        return usageError(QStringLiteral("多余的参数：") + m_parser.positionalArguments().mid(maxArgs).join(u' '));
    return std::nullopt;
}

QString CommandLine::programFolder() const
{
    // A --home after the sub-command wins over one given before it. An empty value falls back to
    // AppPaths::programFolder, and a relative path is made absolute against the current directory.
    const QString home = m_parser.isSet(homeOption()) ? m_parser.value(homeOption()) : m_context.home;
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return AppPaths::programFolder();
}

std::unique_ptr<TdmConnection> CommandLine::connect(bool createMissing) const
{
    const QString folder = programFolder();
    // The --db given with the sub-command wins over one given before it. An empty result means
    // Config.ini decides the database.
    const QString file = m_parser.isSet(dbOption()) ? m_parser.value(dbOption()) : m_context.dbFile;
    const QString config = QDir(folder).filePath(QStringLiteral("Config.ini"));
    std::unique_ptr<TdmConnection> c;
    if (!file.isEmpty()) {
        ConnectionSettings s;
        s.dataType = QStringLiteral("SQLite");
        s.sqliteFile = QFileInfo(file).absoluteFilePath();
        // The file is created only when createMissing is set and the file is absent. The schema is
        // built under a separate connection name, which is closed before the command's own
        // connection opens the finished file.
        if (createMissing && !QFileInfo::exists(s.sqliteFile)) {
            const QString name = QStringLiteral("qozt-admin-new");
            QDir().mkpath(QFileInfo(s.sqliteFile).absolutePath());
            // If schema creation throws, that connection is closed and the partly made file is
            // deleted before the DbError goes on to the caller. A later run then finds no file and
            // creates it again.
            try {
                Schema::CreateDatabase(TdmConnection::open(s, name, false));
            } catch (const DbError&) {
                TdmConnection::close(name);
                QFile::remove(s.sqliteFile);
                throw;
            }
            TdmConnection::close(name);
        }
        c = std::make_unique<TdmConnection>(s, config, QStringLiteral("qozt-admin"));
    } else {
        // Without --db, Config.ini must exist in the folder. Otherwise the error names the folder
        // and both options that could fix the command line.
        if (!QFileInfo::exists(config))
            throw DbError(QStringLiteral("%1 中没有 Config.ini；请用 --home 指定程序文件夹，或用 --db 指定数据库文件")
                              .arg(QDir::toNativeSeparators(folder)));
        c = std::make_unique<TdmConnection>(folder, QStringLiteral("qozt-admin"));
    }
    // Both branches end here. A connection object that did not connect becomes a DbError carrying
    // its own reason, which Guard turns into exit code 1.
    if (!c->connected())
        throw DbError(c->failureReason());
    return c;
}

ProgressLine::ProgressLine(const QString& label)
    : m_label(label)
    , m_terminal(StderrIsTerminal())
{
}

ProgressLine::~ProgressLine()
{
    // The line that was overwritten with \r is ended only if something was drawn on a terminal. In
    // a log, every show call already ended its own line.
    if (m_terminal && m_last >= 0)
        err() << Qt::endl;
}

void ProgressLine::show(int done, int total)
{
    // step is the percentage on a terminal and the tenth in a log. The qint64 product keeps
    // done*100 from overflowing int. Example: done 2345 of 10000 gives 23 on a terminal and 2 in a
    // log. A total of 0 or less always gives 0, so only the first call prints.
    const int step = total > 0 ? int(qint64(done) * (m_terminal ? 100 : 10) / total) : 0;
    // A repeated step prints nothing, so at most 101 lines can be drawn on a terminal and 11 in a
    // log.
    if (step == m_last)
        return;
    m_last = step;
    if (m_terminal)
        err() << QStringLiteral("\r%1 %2/%3").arg(m_label).arg(done).arg(total) << Qt::flush;
    else
        err() << QStringLiteral("%1 %2/%3").arg(m_label).arg(done).arg(total) << Qt::endl;
}

bool StdinIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin));
#else
    return isatty(STDIN_FILENO);
#endif
}

bool StderrIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr));
#else
    return isatty(STDERR_FILENO);
#endif
}

namespace {

std::optional<QString> readLine()
{
    std::string line;
    // Returns nothing when getline fails, as at the end of input.
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // A trailing carriage return is stripped, so CRLF-terminated piped input gives the same text
    // as LF input.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

// Turns the terminal's echo off for its lifetime.
class NoEcho {
public:
    // The current mode is saved and only the echo flag is cleared. If the mode cannot be read,
    // m_ok stays false and nothing is changed now or in the destructor.
    NoEcho()
    {
#ifdef Q_OS_WIN
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        m_ok = GetConsoleMode(m_handle, &m_mode);
        if (m_ok)
            SetConsoleMode(m_handle, m_mode & ~ENABLE_ECHO_INPUT);
#else
        m_ok = tcgetattr(STDIN_FILENO, &m_mode) == 0;
        if (m_ok) {
            termios quiet = m_mode;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH also discards input that was typed but not yet read, so nothing typed
            // before the prompt ends up in the secret.
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
#endif
    }
    ~NoEcho()
    {
        if (!m_ok)
            return;
#ifdef Q_OS_WIN
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_mode);
#endif
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    bool m_ok = false;
#ifdef Q_OS_WIN
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_mode {};
#endif
};

} // namespace

std::optional<QString> ReadSecret(const QString& prompt)
{
    // When stdin is not a terminal, there is no prompt and echo is not touched, so a script can
    // pipe the secret in as one line.
    if (!StdinIsTerminal())
        return readLine();
    err() << prompt << Qt::flush;
    std::optional<QString> line;
    {
        const NoEcho quiet;
        line = readLine();
    }
    err() << Qt::endl;
    return line;
}

} // namespace AdminCli
