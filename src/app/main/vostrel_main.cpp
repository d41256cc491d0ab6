// The database configuration program: chooses the database the program uses.
#include "app/AppPaths.h"
#include "app/ui/TFrmVostrel.h"

#include "app/ui/AppLocale.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vostrel"));
    InstallChineseLocale();
    const QString folder = AppPaths::programFolder();
    AppPaths::PrepareProgramFolder(folder, AppPaths::installFolder());
    TFrmVostrel window(folder);
    window.show();
    return QApplication::exec();
}
