#include "app/AppPaths.h"
#include "app/ui/StartUp.h"

#include "app/ui/AppLocale.h"

#include <QApplication>
#include <QElapsedTimer>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qozt"));
    InstallChineseLocale();
    int code = 0;
    {
        StartUp startUp(AppPaths::programFolder());
        startUp.setClock(sinceMain);
        // A failed connection or a cancelled login ends the process without running the loop.
        if (startUp.run() == StartUp::Outcome::LoggedIn)
            code = QApplication::exec();
    }
    return code;
}
