#include "app/AppPaths.h"
#include "app/ui/StartUp.h"

#include "app/ui/AppLocale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qozt"));
    InstallChineseLocale();
    // An installed program keeps each user's configuration and database in the user's folder.
    const QString folder = AppPaths::programFolder();
    QString error;
    if (!AppPaths::PrepareProgramFolder(folder, AppPaths::installFolder(), &error))
        QMessageBox::critical(nullptr, QStringLiteral("qozt"), error);
    int code = 0;
    {
        StartUp startUp(folder);
        startUp.setClock(sinceMain);
        // A failed connection or a cancelled login ends the process without running the loop.
        if (startUp.run() == StartUp::Outcome::LoggedIn)
            code = QApplication::exec();
    }
    return code;
}
