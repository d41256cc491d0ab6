// backup, restore, compact, check, rebuild-stock and import: the maintenance of the whole
// database from the command line, through the same data modules as the windows.
#include "AdminCli.h"

#include "app/DbError.h"
#include "app/TDMUser.h"
#include "bills/TdmCheckDepot.h"
#include "maintenance/BooksCheck.h"
#include "maintenance/TdmImport.h"
#include "maintenance/TdmMaintenance.h"
#include "maintenance/Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace AdminCli {

namespace {

// Converts a path to the platform's separators for messages, for example "C:\data\x.db" on
// Windows.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// Prints only the backup file's path on stdout, so a script can capture it. Every error goes
// through Guard to stderr with exit code 1.
int Backup(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("把数据库备份到文件夹中，文件名为 qozt + 日期 + .db（PostgreSQL：数据库名 + 日期 + .dump）；"
                       "同一天的备份会被替换。成功时在标准输出打印备份文件的路径，退出码 0；失败时退出码 1。"));
    const QCommandLineOption to(QStringLiteral("to"),
        QStringLiteral(
            "备份文件夹（不存在时创建）；默认为 Config.ini 中 [Config] DirectoryList，或主目录下的 qozt-backup"),
        QStringLiteral("DIR"));
    cl.addOption(to);
    if (const auto done = cl.parse(0, 0))
        return *done;
    return Guard([&] {
        const auto conn = cl.connect();
        // Without --to, the folder is the default that TdmMaintenance derives from the
        // connection's Config.ini.
        const QString folder = cl.isSet(to) ? cl.value(to) : TdmMaintenance::defaultBackupFolder(&conn->config());
        // absolutePath resolves a relative --to against the current directory before it is handed
        // to the backup.
        const QString path = TdmMaintenance(conn->db(), conn->settings()).backup(QDir(folder).absolutePath());
        out() << native(path) << Qt::endl;
        return int(Success);
    });
}

// Takes exactly one FILE. It checks that the file exists, opens the database and lets
// TdmMaintenance replace it, then reports on stderr where the replaced database was kept.
int Restore(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("用备份文件替换数据库。先检查文件是本系统的备份；被替换的数据库先另存一份"
                       "（在数据库所在的文件夹，PostgreSQL 在备份文件所在的文件夹），其路径打印在标准错误上。"
                       "请在没有人使用程序时还原。"));
    cl.addPositional(QStringLiteral("FILE"), QStringLiteral("备份文件"));
    if (const auto done = cl.parse(1, 1))
        return *done;
    return Guard([&] {
        // The file is checked before connect, so a wrong path fails without opening the database.
        // A relative FILE is resolved against the current directory.
        const QString file = QFileInfo(cl.positional().constFirst()).absoluteFilePath();
        if (!QFileInfo(file).isFile())
            throw DbError(QStringLiteral("备份文件不存在：%1").arg(native(file)));
        const auto conn = cl.connect();
        // restore returns the path of the copy it kept. That path is printed only on stderr,
        // leaving stdout empty.
        const QString kept = TdmMaintenance(conn->db(), conn->settings()).restore(file);
        err() << QStringLiteral("数据恢复成功!") << Qt::endl
              << QStringLiteral("原来的数据库已保存为：") << native(kept) << Qt::endl;
        return int(Success);
    });
}

// Compaction runs through TdmMaintenance. A failure, such as a damaged file, surfaces as a DbError
// and becomes exit code 1.
int Compact(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("检查并压缩数据库（SQLite：完整性检查后 VACUUM；PostgreSQL：VACUUM ANALYZE）。"
                       "数据库文件损坏时不压缩，退出码 1。"));
    if (const auto done = cl.parse(0, 0))
        return *done;
    return Guard([&] {
        const auto conn = cl.connect();
        TdmMaintenance(conn->db(), conn->settings()).compact();
        err() << TdmMaintenance::compactMessage() << Qt::endl;
        return int(Success);
    });
}

// Runs every books check read-only. Findings go to stdout one per line, and the summary goes to
// stderr.
int Check(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("检查账务是否一致（只读）：数据库文件的完整性（SQLite），按出入库流水重算的库存与库存表，"
                       "已审核单据都已记账，往来单位的未结项目与余额。发现的问题逐条打印在标准输出上，"
                       "有问题时退出码 1，没有问题时退出码 0。"));
    if (const auto done = cl.parse(0, 0))
        return *done;
    return Guard([&] {
        const auto conn = cl.connect();
        const QList<BooksFinding> found = BooksCheck(conn->db()).all();
        // Each finding is printed as "[area] text", where BooksCheck::areaName gives the area's
        // label.
        for (const BooksFinding& f : found)
            out() << QStringLiteral("[%1] %2").arg(BooksCheck::areaName(f.area), f.text) << Qt::endl;
        if (found.isEmpty()) {
            err() << QStringLiteral("检查完毕，没有发现问题") << Qt::endl;
            return int(Success);
        }
        err() << QStringLiteral("检查完毕，发现 %1 处问题").arg(found.size()) << Qt::endl;
        return int(Failure);
    });
}

// Runs the stock repair as the user "admin". Without --yes it refuses when cost-adjustment bills
// exist, and it lists each bill that could not be re-posted.
int RebuildStock(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("库存修正：清空出入库流水和库存表，按日期和单号把全部单据重新审核一遍。"
                       "在程序窗口中只有 admin 用户才能运行；命令行按数据库文件的操作者可信处理，以 admin 的身份运行。"
                       "整个修正在一个事务中完成：中途失败时库存保持原样。有单据无法记账时逐条列出，退出码 1。"));
    const QCommandLineOption yes(
        QStringLiteral("yes"), QStringLiteral("已有调整成本价单时也进行修正（手工调整的成本价不再保留）"));
    cl.addOption(yes);
    if (const auto done = cl.parse(0, 0))
        return *done;
    return Guard([&] {
        const auto conn = cl.connect();
        const TdmCheckDepot repair(conn->db());
        // This check comes before any change. Without --yes, exit code 1 leaves the database
        // untouched.
        if (repair.HasCostAdjustments() && !cl.isSet(yes)) {
            err() << TdmCheckDepot::AdjustmentsWarning() << Qt::endl << QStringLiteral("要继续请加 --yes") << Qt::endl;
            return int(Failure);
        }
        TdmCheckDepot::Report r;
        {
            ProgressLine line(QStringLiteral("库存修正"));
            // The callback only draws progress and returns true each time.
            r = repair.Repair(QStringLiteral("admin"), [&](int done, int total) {
                line.show(done, total);
                return true;
            });
        }
        for (const TdmCheckDepot::Failure& f : r.failures)
            out() << QStringLiteral("单据 %1 无法记账：%2").arg(f.billcode, f.reason) << Qt::endl;
        err() << TdmCheckDepot::DoneMessage()
              << QStringLiteral(" 重新审核 %1 张单据，失败 %2 张").arg(r.bills).arg(r.failures.size()) << Qt::endl;
        // Even a completed repair gives exit code 1 when any bill failed to post.
        return int(r.failures.isEmpty() ? Success : Failure);
    });
}

// Imports one sheet of a spreadsheet as goods, partners or opening stock, using the saved column
// mapping. Failed rows go to stderr and to a CSV file.
int Import(Context& c)
{
    CommandLine cl(c,
        QStringLiteral("从电子表格（.xlsx、.xls、.csv）导入货品资料 (goods)、往来单位资料 (partners) 或货品期初 "
                       "(opening)，按程序中保存的对应关系（“保存对应关系设置”）。每行单独导入，已有的记录不改变。"
                       "在标准输出打印成功和失败的条数；失败的行连同原因写入输入文件旁的 <文件名>.failed.csv。"
                       "全部成功时退出码 0，有失败的行或无法导入时退出码 1。"));
    cl.addPositional(QStringLiteral("KIND"), QStringLiteral("goods、partners 或 opening"));
    cl.addPositional(QStringLiteral("FILE"), QStringLiteral("电子表格文件"));
    const QCommandLineOption sheet(
        QStringLiteral("sheet"), QStringLiteral("工作表名称；默认为第一个工作表"), QStringLiteral("NAME"));
    const QCommandLineOption autoMatch(
        QStringLiteral("auto-match"), QStringLiteral("先按列名自动对应（不保存），再导入"));
    const QCommandLineOption failures(QStringLiteral("failures"),
        QStringLiteral("失败记录写到这个文件，而不是输入文件旁的 <文件名>.failed.csv"), QStringLiteral("FILE"));
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("记为制单人的用户；默认为 admin"), QStringLiteral("NAME"));
    cl.addOption(sheet);
    cl.addOption(autoMatch);
    cl.addOption(failures);
    cl.addOption(user);
    if (const auto done = cl.parse(2, 2))
        return *done;
    // An unknown KIND is a usage error caught before any file is read. "partners" maps to
    // Kind::Custom and "opening" maps to Kind::Start.
    const QString kindName = cl.positional().at(0);
    TdmImport::Kind kind;
    if (kindName == QLatin1String("goods"))
        kind = TdmImport::Kind::Goods;
    else if (kindName == QLatin1String("partners"))
        kind = TdmImport::Kind::Custom;
    else if (kindName == QLatin1String("opening"))
        kind = TdmImport::Kind::Start;
    else
        return cl.usageError(QStringLiteral("导入的种类应为 goods、partners 或 opening：") + kindName);
    return Guard([&] {
        const QString input = QFileInfo(cl.positional().at(1)).absoluteFilePath();
        // The workbook is read before connecting, so an unreadable file is reported without
        // opening the database.
        const Workbook book = Workbook::read(input);
        int index = 0;
        if (cl.isSet(sheet)) {
            // indexOf gives -1 for an unknown name. The error then lists the sheets that do exist.
            index = int(book.sheetNames().indexOf(cl.value(sheet)));
            if (index < 0)
                throw DbError(QStringLiteral("%1 中没有工作表“%2”，有：%3")
                                  .arg(native(input), cl.value(sheet), book.sheetNames().join(QStringLiteral("，"))));
        } else if (book.sheetCount() == 0) {
            throw DbError(QStringLiteral("%1 中没有工作表").arg(native(input)));
        }
        const Worksheet& ws = book.sheet(index);
        // As in the window, a sheet without rows imports nothing and checks nothing.
        if (ws.rows.isEmpty()) {
            // This prints the message of an empty ImportResult and never connects to the database.
            out() << ImportResult().message() << Qt::endl;
            return int(Success);
        }

        const auto conn = cl.connect();
        const TdmImport dm(conn->db());
        // Opening stock is refused once the database has bills.
        if (kind == TdmImport::Kind::Start && dm.hasBills())
            throw DbError(TdmImport::hasBillsMessage());
        // The --user value is trimmed before lookup. The stored name, trimmed again, is what is
        // recorded as the maker.
        const QString userName = cl.isSet(user) ? cl.value(user).trimmed() : QStringLiteral("admin");
        const std::optional<UserRow> maker = TDMUser(conn->db()).findUser(userName);
        if (!maker)
            throw DbError(QStringLiteral("没有用户“%1”").arg(userName));
        QList<ImportMapping> mapping = dm.mapping(kind);
        // Auto-matching changes only this run's copy of the mapping list.
        if (cl.isSet(autoMatch))
            TdmImport::autoMatch(mapping, ws.columns);
        const ImportResult r = dm.import(kind, mapping, ws.columns, ws.rows, maker->userName.trimmed());
        out() << r.message() << Qt::endl;
        if (r.failures.isEmpty())
            return int(Success);
        const QFileInfo in(input);
        // Example: input "/d/a.b.xlsx" gives "/d/a.b.failed.csv", because completeBaseName drops
        // only the last suffix.
        const QString failedFile = cl.isSet(failures)
            ? QFileInfo(cl.value(failures)).absoluteFilePath()
            : in.dir().filePath(in.completeBaseName() + QStringLiteral(".failed.csv"));
        // Each failed row is listed on stderr before the file is written. An error while writing
        // still goes through Guard.
        for (const ImportFailure& f : r.failures)
            err() << QStringLiteral("第%1条：%2").arg(f.row).arg(f.reason) << Qt::endl;
        TdmImport::writeFailures(failedFile, ws.columns, r);
        err() << QStringLiteral("失败的行已写入：") << native(failedFile) << Qt::endl;
        return int(Failure);
    });
}

} // namespace AdminCli
