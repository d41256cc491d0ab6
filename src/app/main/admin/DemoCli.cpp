// demo: a demonstration company in a new, empty database.
#include "AdminCli.h"

#include "app/DbError.h"
#include "bills/DemoCompany.h"

namespace AdminCli {

// Parses the count options into a DemoOptions. It then opens the --db or Config.ini database,
// creating a missing --db file, and generates the company while drawing a progress line.
int Demo(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("在新的空数据库中生成一家演示公司：货品、往来单位、最近几年各类单据（含按物料清单生产）、"
                       "收付款、应收应付调整、发票和其他收支，单据全部审核；同样的参数生成同样的公司。"
                       "已有单据的数据库不会被改动（退出码 1）。用 --db 指定的文件不存在时先新建。"));
    // Pairs an option with the variable its parsed value goes into. This lets one loop register
    // all the options and another parse them the same way.
    struct Count {
        QCommandLineOption option;
        int* value;
    };
    DemoOptions o;
    // The seed is held as an int so it fits the table's int pointers. The defaults shown in the
    // help come from a default-constructed DemoOptions.
    int seed = int(o.seed);
    const Count counts[] = {
        { { QStringLiteral("bills"), QStringLiteral("单据张数（各类，含订单）；默认 %1").arg(o.bills),
              QStringLiteral("N") },
            &o.bills },
        { { QStringLiteral("goods"), QStringLiteral("货品数；默认 %1").arg(o.goods), QStringLiteral("G") }, &o.goods },
        { { QStringLiteral("partners"), QStringLiteral("往来单位数；默认 %1").arg(o.partners), QStringLiteral("P") },
            &o.partners },
        { { QStringLiteral("years"), QStringLiteral("单据分布在截至今天的几年中；默认 %1").arg(o.years),
              QStringLiteral("Y") },
            &o.years },
        { { QStringLiteral("seed"), QStringLiteral("随机数种子；默认 %1").arg(seed), QStringLiteral("S") }, &seed },
    };
    for (const Count& n : counts)
        cl.addOption(n.option);
    // With parse(0, 0), any positional argument is a usage error.
    if (const auto done = cl.parse(0, 0))
        return *done;
    for (const Count& n : counts) {
        if (!cl.isSet(n.option))
            continue;
        bool ok = false;
        const int v = cl.value(n.option).toInt(&ok);
        // Non-integers and negative values are usage errors, exit code 2. For example, "--goods
        // ten" and "--goods -5" are both refused, while "--goods 0" is accepted.
        if (!ok || v < 0)
            return cl.usageError(
                QStringLiteral("--%1 应为 0 或更大的整数：%2").arg(n.option.names().constFirst(), cl.value(n.option)));
        *n.value = v;
    }
    // The parsed non-negative int is converted back to the unsigned seed type.
    o.seed = quint32(seed);
    return Guard([&] {
        // connect(true) makes a --db file that does not exist into a new database first.
        const auto conn = cl.connect(true);
        DemoResult r;
        {
            ProgressLine line(QStringLiteral("生成演示数据"));
            o.progress = [&](int done, int total) { line.show(done, total); };
            r = GenerateDemoCompany(conn->db(), o);
        }
        out() << QStringLiteral("%1 张单据，%2 行明细，%3 张收付款单，用时 %4 秒")
                     .arg(r.bills)
                     .arg(r.lines)
                     .arg(r.payments)
                     .arg(r.seconds, 0, 'f', 1)
              << Qt::endl;
        // Exceptions from connect or GenerateDemoCompany become exit code 1 through Guard.
        return int(Success);
    });
}

} // namespace AdminCli
