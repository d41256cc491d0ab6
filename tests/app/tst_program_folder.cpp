/*
 * Tests how AppPaths picks the folder the program runs from and how PrepareProgramFolder fills a
 * user's folder from an installed one, inside a temporary directory holding both trees. The user
 * folder follows XDG_DATA_HOME or the home folder. QOZT_HOME, the executables' folder or a marker
 * file decide the program folder. A first start copies the installed files and makes a SQLite
 * database. Later starts add new files but keep edited files, settings and the database. A server
 * configuration gets no database file.
 */
#include "app/AppPaths.h"
#include "app/DbError.h"
#include "app/IniFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Makes missing parent folders first. A failed open marks the test failed but returns only from
// this helper, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Gives an empty array for a file that cannot be opened, so a missing copy fails the content
// comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts tGoods tables in a SQLite file over its own connection named check, and returns -1 if the
// file cannot be opened or queried. The inner block destroys the database handle and the query
// before removeDatabase, which Qt expects of a connection that is being removed.
int goodsTableCount(const QString& file)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("select count(*) from sqlite_master where name = 'tGoods'")) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return n;
}
} // namespace

// An installed program under a read-only prefix: each user's folder is made from the installed one.
class TestProgramFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString installed() const { return m_tmp.filePath(QStringLiteral("installed")); }
    // Laid out like an XDG data home, so userFolderFollowsXdg can compare against it.
    QString user() const { return m_tmp.filePath(QStringLiteral("home/.local/share/qozt")); }

private slots:
    // Runs before each test function. Both trees are wiped so every test sees a first start, and
    // the installed tree is rebuilt with a SQLite Config.ini, a report, an include file, the help
    // page and a manual picture.
    void init()
    {
        QDir(installed()).removeRecursively();
        QDir(m_tmp.filePath(QStringLiteral("home"))).removeRecursively();
        writeFile(installed() + QStringLiteral("/Config.ini"), "[Config]\nDataType=SQLite\n");
        writeFile(installed() + QStringLiteral("/Reports/BillDepot.qrl"), "<layout/>");
        writeFile(installed() + QStringLiteral("/inc/goods.inc"), "layout");
        writeFile(installed() + QStringLiteral("/Help.html"), "<html/>");
        writeFile(installed() + QStringLiteral("/manual/login.png"), "png");
    }

    void userFolderFollowsXdg()
    {
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("home/.local/share")).toLocal8Bit());
        QCOMPARE(AppPaths::userFolder(), user());
        // QOZT_HOME wins over the executables' folder. It is unset at once so the next checks see
        // the default choice.
        qputenv("QOZT_HOME", m_tmp.filePath(QStringLiteral("elsewhere")).toLocal8Bit());
        QCOMPARE(AppPaths::programFolder(), m_tmp.filePath(QStringLiteral("elsewhere")));
        qunsetenv("QOZT_HOME");
        // The executables' folder is the program folder, unless it is marked as an installed one.
        QCOMPARE(AppPaths::programFolder(), QCoreApplication::applicationDirPath());
        // The marker is removed right after programFolder reads it, before any comparison can end
        // the test, so the executables' folder is not left marked.
        const QString marker = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(".per-user"));
        writeFile(marker, "");
        const QString chosen = AppPaths::programFolder();
        QFile::remove(marker);
        QCOMPARE(chosen, user());
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(AppPaths::userFolder(), QDir::home().filePath(QStringLiteral(".local/share/qozt")));
    }

    // First start: the installed files are copied and a new database is made; the next start keeps
    // what the user changed and the data entered.
    void firstAndLaterStarts()
    {
        QString error;
        QVERIFY2(AppPaths::PrepareProgramFolder(user(), installed(), &error), qPrintable(error));
        QCOMPARE(readFile(user() + QStringLiteral("/Reports/BillDepot.qrl")), QByteArray("<layout/>"));
        QCOMPARE(readFile(user() + QStringLiteral("/inc/goods.inc")), QByteArray("layout"));
        QCOMPARE(readFile(user() + QStringLiteral("/Help.html")), QByteArray("<html/>"));
        // The manual's pictures beside it, or the manual shows none.
        QCOMPARE(readFile(user() + QStringLiteral("/manual/login.png")), QByteArray("png"));
        QCOMPARE(goodsTableCount(user() + QStringLiteral("/DataBase/qozt.db")), 1);

        {
            IniFile ini(user() + QStringLiteral("/Config.ini"));
            ini.writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 0);
        }
        writeFile(user() + QStringLiteral("/Reports/BillDepot.qrl"), "<mine/>");
        // Added to the installed tree only after the first start, to show that a later start
        // copies files the user folder lacks while keeping the changed BillDepot.qrl.
        writeFile(installed() + QStringLiteral("/Reports/BillBom.qrl"), "<bom/>");
        // Kept to show that the second start neither rewrites nor remakes the database.
        const QDateTime made = QFileInfo(user() + QStringLiteral("/DataBase/qozt.db")).lastModified();
        QVERIFY(AppPaths::PrepareProgramFolder(user(), installed(), &error));
        QCOMPARE(readFile(user() + QStringLiteral("/Reports/BillDepot.qrl")), QByteArray("<mine/>"));
        QCOMPARE(readFile(user() + QStringLiteral("/Reports/BillBom.qrl")), QByteArray("<bom/>"));
        QCOMPARE(IniFile(user() + QStringLiteral("/Config.ini"))
                     .readString(QStringLiteral("Config"), QStringLiteral("ShowCompany")),
            QStringLiteral("0"));
        QCOMPARE(QFileInfo(user() + QStringLiteral("/DataBase/qozt.db")).lastModified(), made);
    }

    // A server database is the configuration program's business: no file is made for it.
    void serverConfigurationMakesNoFile()
    {
        // Replaces the installed Config.ini before the first start, so the copied configuration
        // names a server database.
        writeFile(installed() + QStringLiteral("/Config.ini"), "[Config]\nDataType=PostgreSQL\n");
        QVERIFY(AppPaths::PrepareProgramFolder(user(), installed()));
        QVERIFY(QFileInfo::exists(user() + QStringLiteral("/Config.ini")));
        QVERIFY(!QFileInfo::exists(user() + QStringLiteral("/DataBase/qozt.db")));
    }

    // The installed folder itself (a folder laid out by hand) is left as it is; a folder that cannot
    // be made is reported.
    void installedFolderAndFailures()
    {
        // A user folder equal to the installed one is taken as it is: the call succeeds and no
        // DataBase folder is made in it.
        QVERIFY(AppPaths::PrepareProgramFolder(installed(), installed()));
        QVERIFY(!QFileInfo::exists(installed() + QStringLiteral("/DataBase")));
        writeFile(m_tmp.filePath(QStringLiteral("plainfile")), "x");
        QString error;
        // A folder below a plain file cannot be made, so the call returns false and the error text
        // names the path.
        QVERIFY(!AppPaths::PrepareProgramFolder(m_tmp.filePath(QStringLiteral("plainfile/sub")), installed(), &error));
        QVERIFY(error.contains(QStringLiteral("plainfile")));
        // A file that exists but holds no database is refused with DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, AppPaths::CreateSqliteDatabase(installed() + QStringLiteral("/Help.html")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_program_folder.moc"
