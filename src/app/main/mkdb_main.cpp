// Creates a new embedded database with the schema and the rows a new database carries.
// Used by ./run when the program folder has no database yet.
#include "app/AppPaths.h"
#include "app/DbError.h"

#include <QCoreApplication>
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
    try {
        AppPaths::CreateSqliteDatabase(file);
    } catch (const DbError& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
