// qozt-admin: the maintenance of a qozt database from the command line (backups by cron, checks,
// stock repair, imports, passwords). Exit codes: 0 done, 1 failed or a check found something,
// 2 wrong command line. Messages go to stderr; results (paths, lists, findings) to stdout.
#include "admin/AdminCli.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {

// One row per sub-command: the name is compared exactly with the first positional argument, the
// summary appears in the overview, and run gets the parsed context and returns the exit code.
struct SubCommand {
    const char* name;
    const char* summary;
    int (*run)(AdminCli::Context&);
};

// Each sub-command is one row here and one function taking the context.
const SubCommand kCommands[] = {
    { "backup", "备份数据库 [--to DIR]", AdminCli::Backup },
    { "restore", "用备份文件还原数据库 FILE", AdminCli::Restore },
    { "compact", "检查并压缩数据库", AdminCli::Compact },
    { "check", "检查账务一致性（库存、记账、往来），有问题时退出码 1", AdminCli::Check },
    { "rebuild-stock", "库存修正：按单据重建库存 [--yes]", AdminCli::RebuildStock },
    { "import", "导入电子表格 goods|partners|opening FILE [--sheet NAME]", AdminCli::Import },
    { "user", "操作员：list | reset-password NAME", AdminCli::User },
    { "report", "报表写成文件 NAME [--from D --to D …] [--format csv|xlsx|json] [--out FILE]；--list 列出报表",
        AdminCli::Report },
    { "demo", "生成演示公司 [--bills N --goods G --partners P --seed S]", AdminCli::Demo },
};

// Each name is left-justified to 16 characters before its summary, so "backup" gets 10 spaces of
// padding and the summaries line up.
QString overview()
{
    QString text = QStringLiteral("qozt 的管理命令行。\n\n子命令：\n");
    for (const SubCommand& c : kCommands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromUtf8(c.name).leftJustified(16), QString::fromUtf8(c.summary));
    text += QStringLiteral("\n用 qozt-admin <子命令> --help 查看子命令的用法。\n"
                           "退出码：0 成功；1 失败或检查发现问题；2 命令行有误。");
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qozt-admin"));
    using namespace AdminCli;

    QCommandLineParser parser;
    parser.setApplicationDescription(overview());
    const QCommandLineOption help(
        QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("显示帮助"));
    parser.addOption(help);
    parser.addOption(homeOption());
    parser.addOption(dbOption());
    parser.addPositionalArgument(
        QStringLiteral("command"), QStringLiteral("子命令"), QStringLiteral("<子命令> [参数]"));
    // Everything after the sub-command is its own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QString usageHint = QStringLiteral("用 qozt-admin --help 查看子命令");
    // Only options placed before the sub-command are checked here, so an unknown one such as "--x
    // backup" fails with code 2.
    if (!parser.parse(QCoreApplication::arguments())) {
        err() << parser.errorText() << Qt::endl << usageHint << Qt::endl;
        return Usage;
    }
    QStringList rest = parser.positionalArguments();
    // With no sub-command, --help prints the global help. Without it, the missing sub-command is a
    // usage error.
    if (rest.isEmpty()) {
        if (parser.isSet(help)) {
            QString text = parser.helpText();
            // The first argument is the path the program was started by; replacing it makes the
            // usage line read qozt-admin however it was invoked.
            text.replace(QCoreApplication::arguments().constFirst(), QStringLiteral("qozt-admin"));
            out() << text << Qt::flush;
            return Success;
        }
        err() << QStringLiteral("缺少子命令") << Qt::endl << usageHint << Qt::endl;
        return Usage;
    }
    Context context;
    // takeFirst removes the sub-command name, so args holds only what follows it.
    context.command = rest.takeFirst();
    context.args = rest;
    // A top-level --help, as in "qozt-admin --help backup", is passed down as the sub-command's
    // first argument, so the sub-command prints its own usage instead of the global text.
    if (parser.isSet(help))
        context.args.prepend(QStringLiteral("--help"));
    // The home and database options are read only before the sub-command; after it, they are left
    // in args for the sub-command.
    context.home = parser.value(homeOption());
    context.dbFile = parser.value(dbOption());
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
        [&](const SubCommand& c) { return context.command == QLatin1String(c.name); });
    if (found == std::end(kCommands)) {
        err() << QStringLiteral("未知的子命令：") << context.command << Qt::endl << usageHint << Qt::endl;
        return Usage;
    }
    // The process exits with whatever the sub-command returns.
    return found->run(context);
}
