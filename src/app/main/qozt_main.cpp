#include "app/AppPaths.h"
#include "app/TdmConnection.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TdmConnection connection(AppPaths::programFolder());
    QTextStream out(stdout);
    if (!connection.connected()) {
        out << "连接数据库失败: " << connection.failureReason() << Qt::endl;
        return 1;
    }
    out << "已连接数据库 (" << connection.databaseKind() << ")" << Qt::endl;
    return 0;
}
