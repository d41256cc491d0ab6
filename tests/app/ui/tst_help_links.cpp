#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/UrlOpener.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QDir>
#include <QtTest>

// "给作者写信" and "访问我们的网站" on a desktop with and without a program for the address.
class TestHelpLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }
    void cleanup()
    {
        UrlOpener::setOpener({});
        Session::current() = Session();
    }

    void addressShownWhenNothingOpensIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("address");

        QTest::newRow("mail, no mail program") << "MailAuthor" << false << "mailto:support@qozt.example"
                                               << "support@qozt.example";
        QTest::newRow("mail opened") << "MailAuthor" << true << "mailto:support@qozt.example"
                                     << "support@qozt.example";
        QTest::newRow("web, no browser") << "WebSite" << false << "https://support.qozt.example/"
                                         << "https://support.qozt.example/";
        QTest::newRow("web opened") << "WebSite" << true << "https://support.qozt.example/"
                                    << "https://support.qozt.example/";
    }

    void addressShownWhenNothingOpensIt()
    {
        QFETCH(QString, action);
        QFETCH(bool, opens);
        QFETCH(QString, url);
        QFETCH(QString, address);

        TestDb t;
        IniFile ini(QDir(t.programFolder()).filePath("Config.ini"));
        ini.writeInteger("Config", "ShowCompany", 0);
        ini.writeString("Vendor", "Mail", "support@qozt.example");
        ini.writeString("Vendor", "Web", "https://support.qozt.example/");
        Session& s = Session::current();
        s.db = t.db();
        s.config = &ini;
        s.programFolder = t.programFolder();
        s.userName = QStringLiteral("admin");

        QList<QUrl> asked;
        UrlOpener::setOpener([&](const QUrl& u) {
            asked.append(u);
            return opens;
        });
        ScriptedPrompter p;
        TFrmMain w;
        auto* a = w.findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();

        QCOMPARE(asked, QList<QUrl> { QUrl(url) });
        if (opens) {
            QVERIFY2(p.messages.isEmpty(), qPrintable(p.texts().join('\n')));
        } else {
            QCOMPARE(p.messages.size(), 1);
            QCOMPARE(p.lastTitle(), QStringLiteral("提示"));
            QCOMPARE(p.messages.last().icon, Prompter::Icon::Information);
            // The address on a line of its own, ready to copy.
            QCOMPARE(p.lastText().split(u'\n').last(), address);
        }
        QVERIFY(p.unexpected.isEmpty());
    }
};

QTEST_MAIN(TestHelpLinks)
#include "tst_help_links.moc"
