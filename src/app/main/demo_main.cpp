// Fills a new database with a demonstration company:
//   qozt-demo --bills N --goods G --partners P [--years Y] [--seed S] FILE
//   qozt-demo ... --home DIR      (the database named by DIR/Config.ini)
// A FILE that does not exist is created as a new embedded database first. Progress goes to
// stderr. Exit 0 when done, 1 when the database refused (or already holds data), 2 for bad usage.
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/TdmConnection.h"
#include "bills/DemoCompany.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// An absent option leaves value unchanged, so the DemoOptions default stays. Text that is not a
// whole number, or a negative one, fails: "--goods 3x" or "--goods -5" sets problem to name
// --goods and returns false.
bool readCount(const QCommandLineParser& p, const QString& name, int& value, QString& problem)
{
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < 0) {
        problem = QStringLiteral("--%1 needs a whole number of 0 or more").arg(name);
        return false;
    }
    value = v;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Fills a new database with a demonstration company."));
    p.addHelpOption();
    p.addOption({ QStringLiteral("bills"), QStringLiteral("Stock bills to make (all kinds)."), QStringLiteral("N") });
    p.addOption({ QStringLiteral("goods"), QStringLiteral("Goods records."), QStringLiteral("G") });
    p.addOption({ QStringLiteral("partners"), QStringLiteral("Customers and suppliers."), QStringLiteral("P") });
    p.addOption({ QStringLiteral("years"), QStringLiteral("Years the bills spread over, ending today."),
        QStringLiteral("Y") });
    p.addOption({ QStringLiteral("seed"), QStringLiteral("Seed of the random choices."), QStringLiteral("S") });
    p.addOption({ QStringLiteral("home"), QStringLiteral("Program folder whose Config.ini names the database."),
        QStringLiteral("DIR") });
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("SQLite database file (made when missing)."));
    if (!p.parse(app.arguments())) {
        err << p.errorText() << Qt::endl;
        return 2;
    }
    if (p.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << p.helpText();
        return 0;
    }
    DemoOptions o;
    QString problem;
    int seed = int(o.seed);
    // The || chain stops at the first bad option, so only that problem is printed. The seed goes
    // through an int, so the command line can give only 0 up to the int maximum.
    if (!readCount(p, QStringLiteral("bills"), o.bills, problem) || !readCount(p, QStringLiteral("goods"), o.goods, problem)
        || !readCount(p, QStringLiteral("partners"), o.partners, problem)
        || !readCount(p, QStringLiteral("years"), o.years, problem) || !readCount(p, QStringLiteral("seed"), seed, problem)) {
        err << problem << Qt::endl;
        return 2;
    }
    o.seed = quint32(seed);
    const QStringList files = p.positionalArguments();
    const bool home = p.isSet(QStringLiteral("home"));
    // Exactly one source is allowed. With --home and a FILE, home is true and the count test is
    // true, so it is an error. With neither, both sides are false and equal, so it is also an
    // error. Two or more files are always an error.
    if (home == (files.size() == 1) || files.size() > 1) {
        err << "usage: qozt-demo --bills N --goods G --partners P [--years Y] [--seed S] FILE | --home DIR"
            << Qt::endl;
        return 2;
    }
    int lastPercent = -1;
    // The percent is computed in 64 bits, so done*100 cannot overflow. A total of 0 shows 100.
    // Output happens only when the percent changes, so 50000 bills print at most 101 updates, each
    // rewriting one line through "\r".
    o.progress = [&](int done, int total) {
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        if (percent != lastPercent) {
            lastPercent = percent;
            err << "\r" << done << "/" << total << " (" << percent << "%)" << Qt::flush;
        }
    };

    // The same connection name is used to open and to close the database, on both the error path
    // and the success path.
    const QString name = QStringLiteral("demo");
    std::unique_ptr<TdmConnection> conn;
    QString madeFile;
    try {
        Database db;
        if (home) {
            // The home folder is made absolute before it is handed to the connection.
            conn = std::make_unique<TdmConnection>(QDir(p.value(QStringLiteral("home"))).absolutePath(), name);
            if (!conn->connected()) {
                err << conn->failureReason() << Qt::endl;
                return 1;
            }
            db = conn->db();
        } else {
            const QString file = files.first();
            ConnectionSettings s;
            s.dataType = QStringLiteral("SQLite");
            s.sqliteFile = file;
            // madeFile is set only for a file created here, so a failure deletes that new file but
            // never a database that already existed.
            if (!QFileInfo::exists(file)) {
                QDir().mkpath(QFileInfo(file).absolutePath());
                madeFile = file;
            }
            db = TdmConnection::open(s, name, false);
        }
        // The schema is created only when it is missing, so an existing database keeps its own.
        if (!Schema::HasSchema(db))
            Schema::CreateDatabase(db);
        const DemoResult r = GenerateDemoCompany(db, o);
        // The leading newline ends the progress line that "\r" kept rewriting.
        err << "\n"
            << r.bills << " bills, " << r.lines << " lines, " << r.payments << " receipts and payments in "
            << QString::number(r.seconds, 'f', 1) << " s" << Qt::endl;
    } catch (const DbError& e) {
        err << "\n" << e.message() << Qt::endl;
        // The connection object is released and the named connection closed before any new file is
        // removed.
        conn.reset();
        TdmConnection::close(name);
        if (!madeFile.isEmpty())
            QFile::remove(madeFile);
        return 1;
    }
    // On success the same release and close run, and the file is kept.
    conn.reset();
    TdmConnection::close(name);
    return 0;
}
