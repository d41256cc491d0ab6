// user list and user reset-password: the operators of the database.
#include "AdminCli.h"

#include "app/DbError.h"
#include "app/TDMUser.h"

namespace AdminCli {

namespace {

// Prints a tab-separated header, then one row per user from TDMUser::users(), with name and memo
// trimmed. A password is shown only as set or not set, never as its value. Guard runs the lambda
// and turns its outcome into the exit code.
int List(CommandLine& cl)
{
    return Guard([&] {
        const auto conn = cl.connect();
        out() << QStringLiteral("用户名\t密码\t备注") << Qt::endl;
        for (const UserRow& u : TDMUser(conn->db()).users())
            out() << u.userName.trimmed() << u'\t'
                  << (u.password.isEmpty() ? QStringLiteral("未设置") : QStringLiteral("已设置")) << u'\t'
                  << u.memo.trimmed() << Qt::endl;
        return int(Success);
    });
}

// Looks up the trimmed name, reads the new password and, on a terminal, a confirmation. It rejects
// a blank one, then rewrites the row with only the password changed. Any failure is thrown as a
// DbError for Guard to report.
int ResetPassword(CommandLine& cl, const QString& name)
{
    return Guard([&] {
        const auto conn = cl.connect();
        const TDMUser users(conn->db());
        const std::optional<UserRow> u = users.findUser(name.trimmed());
        if (!u)
            throw DbError(QStringLiteral("没有用户“%1”").arg(name.trimmed()));
        const std::optional<QString> first = ReadSecret(QStringLiteral("新密码："));
        if (!first)
            throw DbError(QStringLiteral("没有读到新密码"));
        // The prompt repeats only on a terminal; piped input gives a single line, so a script
        // never needs to send the password twice.
        if (StdinIsTerminal()) {
            const std::optional<QString> again = ReadSecret(QStringLiteral("确认新密码："));
            if (!again || *again != *first)
                throw DbError(QStringLiteral("密码录入不一致，请重新输入！"));
        }
        // Kept as the user window keeps a password it saves (trimmed); an empty one is not
        // taken from a script by mistake.
        if (first->trimmed().isEmpty())
            throw DbError(QStringLiteral("新密码不能为空"));
        // Name, authority and memo are copied from the found row, so updateUser leaves them as
        // they were and only the password differs.
        UserInput input;
        input.userName = u->userName;
        input.password = *first;
        input.authority = u->authority;
        input.memo = u->memo;
        users.updateUser(u->id, input);
        // The confirmation goes to stderr, like other messages, leaving stdout for results.
        err() << QStringLiteral("用户“%1”的密码已修改").arg(u->userName.trimmed()) << Qt::endl;
        return int(Success);
    });
}

} // namespace

int User(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("操作员管理。\n"
                       "  list                 列出用户（用户名、是否设置了密码、备注）\n"
                       "  reset-password NAME  设置用户的新密码：在终端上不回显地输入两次，"
                       "或不是终端时从标准输入读一行；密码从不写在命令行上"));
    cl.addPositional(QStringLiteral("ACTION"), QStringLiteral("list 或 reset-password"),
        QStringLiteral("list | reset-password NAME"));
    // When parse returns a value, the command ends with that code and no action runs.
    if (const auto done = cl.parse(1, 2))
        return *done;
    const QStringList args = cl.positional();
    // Each action checks its exact count: "list x" reports x as extra, and "reset-password" alone
    // reports the missing name.
    if (args.at(0) == QLatin1String("list")) {
        if (args.size() != 1)
            return cl.usageError(QStringLiteral("多余的参数：") + args.at(1));
        return List(cl);
    }
    if (args.at(0) == QLatin1String("reset-password")) {
        if (args.size() != 2)
            return cl.usageError(QStringLiteral("缺少用户名"));
        return ResetPassword(cl, args.at(1));
    }
    // Any other first word, such as "delete", is a usage error naming it.
    return cl.usageError(QStringLiteral("未知的操作：") + args.at(0));
}

} // namespace AdminCli
