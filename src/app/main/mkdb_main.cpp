// Creates a new embedded database with the schema and the rows a new database carries.
// Used by ./run when the program folder has no database yet.
#include "app/DbError.h"
#include "app/Schema.h"
#include "app/TdmConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: qozt-mkdb <file.db>" << Qt::endl;
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(file)) {
        err << "exists already: " << file << Qt::endl;
        return 1;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    ConnectionSettings s;
    s.dataType = QStringLiteral("SQLite");
    s.sqliteFile = file;
    try {
        const Database db = TdmConnection::open(s, QStringLiteral("mkdb"), false);
        Schema::CreateDatabase(db);
    } catch (const DbError& e) {
        TdmConnection::close(QStringLiteral("mkdb"));
        QFile::remove(file);
        err << e.message() << Qt::endl;
        return 1;
    }
    TdmConnection::close(QStringLiteral("mkdb"));
    return 0;
}
