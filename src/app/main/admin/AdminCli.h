#pragma once

#include "app/TdmConnection.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

// The plumbing every sub-command of qozt-admin shares: exit codes, its own parser with --help and
// the database options, and the database it works on.
namespace AdminCli {

enum Exit {
    Success = 0,
    Failure = 1, // the work failed, or a check found something
    Usage = 2, // the command line was wrong
};

// What the program was started with, as far as it concerns one sub-command.
struct Context {
    QString command; // "backup", "user", …
    QStringList args; // everything after the sub-command
    QString home; // --home given before the sub-command
    QString dbFile; // --db given before the sub-command
};

QTextStream& out();
QTextStream& err();

QCommandLineOption homeOption();
QCommandLineOption dbOption();

// The parser of one sub-command: its description, --help and the database options, to which the
// sub-command adds its own options and positional arguments.
class CommandLine {
public:
    CommandLine(Context& context, const QString& description);

    QCommandLineParser& parser() { return m_parser; }
    void addOption(const QCommandLineOption& option) { m_parser.addOption(option); }
    void addPositional(const QString& name, const QString& description, const QString& syntax = QString())
    {
        m_parser.addPositionalArgument(name, description, syntax);
    }

    // Parses the sub-command's arguments. Returns an exit code when the command is done here:
    // 0 after --help, 2 after a parse error or when the number of positional arguments is
    // outside [minArgs, maxArgs] (maxArgs < 0: no limit). Returns nothing to go on.
    std::optional<int> parse(int minArgs, int maxArgs);
    bool isSet(const QCommandLineOption& option) const { return m_parser.isSet(option); }
    QString value(const QCommandLineOption& option) const { return m_parser.value(option); }
    QStringList positional() const { return m_parser.positionalArguments(); }

    // Prints the problem and the usage line on stderr; returns Usage.
    int usageError(const QString& message) const;
    QString helpText() const;

    // The program folder: --home, else the one the program finds itself in.
    QString programFolder() const;

    // The database of the program folder's Config.ini, or the SQLite file given by --db.
    // Throws DbError when it cannot be opened or is not this program's database. With
    // createMissing, a --db file that does not exist is made first as a new database.
    std::unique_ptr<TdmConnection> connect(bool createMissing = false) const;

private:
    Context& m_context;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
};

// Runs the work and turns a DbError into its message on stderr and exit code 1.
template <typename Work> int Guard(Work&& work)
{
    try {
        return work();
    } catch (const DbError& e) {
        err() << e.message() << Qt::endl;
        return Failure;
    }
}

// A line of text typed by the operator: from the terminal without echo, or, when stdin is not a
// terminal, the next line of stdin (its line end removed). Nothing at the end of stdin.
std::optional<QString> ReadSecret(const QString& prompt);
bool StdinIsTerminal();
bool StderrIsTerminal();

// How far a long step is, on stderr: on a terminal one line counting up by the hundredth, in a
// log a line every tenth.
class ProgressLine {
public:
    explicit ProgressLine(const QString& label);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    void show(int done, int total);

private:
    QString m_label;
    bool m_terminal = false;
    int m_last = -1;
};

// The sub-commands.
int Backup(Context& c);
int Restore(Context& c);
int Compact(Context& c);
int Check(Context& c);
int RebuildStock(Context& c);
int Import(Context& c);
int User(Context& c);
int Demo(Context& c);
int Report(Context& c);

} // namespace AdminCli
