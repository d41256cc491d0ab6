/*
 * Tests the main window's help actions and the shipped help pages. The mail and web actions hand
 * their configured address to UrlOpener; when the opener reports failure, one information message
 * shows the address on its own last line. The help file actions open the copy in the program
 * folder, or name the missing file. The help HTML files are also scanned, and every relative link,
 * picture and anchor must resolve. Each test injects a recording opener and fills the global
 * Session; cleanup clears both after every row.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/UrlOpener.h"
#include "app/ui/WindowHost.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {
// The help files as they are shipped in the program folder.
const QString kDocs = QStringLiteral(QOZT_DOCS_DIR);

// Returns an empty string when the file cannot be opened. The link test treats an empty help file
// as a failure, and an unreadable link target yields no ids.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace

// "给作者写信" and "访问我们的网站" on a desktop with and without a program for the address; the help
// files opened from the help menu and the tool bar, and the help files' own links and pictures.
class TestHelpLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }
    // Clears the injected opener and the global Session after each data row, so no row sees the
    // previous row's setup.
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

        // Per row: the action's object name, what the fake opener returns, the single URL it must
        // be asked for, and the text expected on the message's last line.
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

        // Config.ini in the program folder supplies the addresses: the Vendor section's Mail and
        // Web entries become the URLs the actions pass on.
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
        // Records each URL and returns the row's opens flag, which decides whether the action
        // falls back to a message.
        UrlOpener::setOpener([&](const QUrl& u) {
            asked.append(u);
            return opens;
        });
        ScriptedPrompter p;
        TFrmMain w;
        auto* a = w.findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();

        // Exactly one URL is asked for, whether or not it opens.
        QCOMPARE(asked, QList<QUrl> { QUrl(url) });
        if (opens) {
            QVERIFY2(p.messages.isEmpty(), qPrintable(p.texts().join('\n')));
        } else {
            // Failure gives exactly one information message with the prompt title.
            QCOMPARE(p.messages.size(), 1);
            QCOMPARE(p.lastTitle(), QStringLiteral("提示"));
            QCOMPARE(p.messages.last().icon, Prompter::Icon::Information);
            // The address on a line of its own, ready to copy.
            QCOMPARE(p.lastText().split(u'\n').last(), address);
        }
        // No prompt came up that the prompter was not scripted for.
        QVERIFY(p.unexpected.isEmpty());
    }

    void helpFileOpens_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
        QTest::newRow("menu 帮助文件") << "HelpFile"
                                       << "Help.html"
                                       << "帮助文件";
        QTest::newRow("tool bar 帮助") << "ToolHelp"
                                       << "Help.html"
                                       << "帮助文件";
        QTest::newRow("menu 操作手册") << "Manual"
                                       << "操作手册.html"
                                       << "操作手册";
    }

    // The shipped file in the program folder is handed to the desktop; without it the user is
    // told which file is missing and nothing is opened.
    void helpFileOpens()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, what);

        TestDb t;
        IniFile ini(QDir(t.programFolder()).filePath("Config.ini"));
        ini.writeInteger("Config", "ShowCompany", 0);
        Session& s = Session::current();
        s.db = t.db();
        s.config = &ini;
        s.programFolder = t.programFolder();
        s.userName = QStringLiteral("admin");
        // The help file is copied from the docs folder into the test's program folder, where the
        // action looks for it.
        const QString shipped = QDir(t.programFolder()).filePath(file);
        QVERIFY(QFile::copy(QDir(kDocs).filePath(file), shipped));

        QList<QUrl> asked;
        UrlOpener::setOpener([&](const QUrl& u) {
            asked.append(u);
            return true;
        });
        ScriptedPrompter p;
        TFrmMain w;
        auto* a = w.findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();
        // The action asks for the local-file URL of the copy in the program folder.
        QCOMPARE(asked, QList<QUrl> { QUrl::fromLocalFile(shipped) });
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.texts().join('\n')));

        // With the copy removed, a second trigger asks the opener nothing (still one URL) and
        // shows one message naming the kind of file and its native path.
        QVERIFY(QFile::remove(shipped));
        a->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY2(p.lastText().contains(what) && p.lastText().contains(QDir::toNativeSeparators(shipped)),
            qPrintable(p.lastText()));
        QVERIFY(p.unexpected.isEmpty());
    }

    void helpFileLinksResolve_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("short help") << "Help.html";
        QTest::newRow("manual") << "操作手册.html";
    }

    // Every picture and every link of a help file leads somewhere: pictures and pages by paths
    // relative to the file (the program folder is moved and installed as a whole), anchors to an
    // element of the page they name.
    void helpFileLinksResolve()
    {
        QFETCH(QString, file);
        const QString text = readText(QDir(kDocs).filePath(file));
        QVERIFY2(!text.isEmpty(), qPrintable(file));

        // Collects every id="…" value of a page, to check anchors against.
        auto idsOf = [](const QString& html) {
            QSet<QString> ids;
            static const QRegularExpression idRe(QStringLiteral("\\bid=\"([^\"]+)\""));
            for (const auto& m : idRe.globalMatch(html))
                ids.insert(m.captured(1));
            return ids;
        };
        const QSet<QString> ownIds = idsOf(text);

        // Captures the attribute (src or href) and its quoted value. An empty value is caught by
        // the next check.
        static const QRegularExpression linkRe(QStringLiteral("\\b(src|href)=\"([^\"]*)\""));
        int pictures = 0;
        for (const auto& m : linkRe.globalMatch(text)) {
            const QString link = m.captured(2);
            QVERIFY2(!link.isEmpty(), qPrintable(file + ": empty link"));
            // External links and mail links are not checked.
            if (link.contains(QLatin1String("://")) || link.startsWith(QLatin1String("mailto:")))
                continue;
            // Splits at the first '#'. "a.html#x" gives path "a.html" and anchor "x"; "#x" gives
            // an empty path and anchor "x".
            const QString path = link.section(u'#', 0, 0);
            const QString anchor = link.section(u'#', 1);
            // Links must be relative so they keep working after the program folder moves.
            QVERIFY2(!QDir::isAbsolutePath(path), qPrintable(file + ": absolute path " + link));
            if (!path.isEmpty()) {
                const QString target = QDir(kDocs).filePath(path);
                QVERIFY2(QFileInfo(target).isFile(), qPrintable(file + ": missing " + link));
                if (m.captured(1) == QLatin1String("src")) {
                    // A src target must load as an image with a non-zero width; only those count
                    // as pictures.
                    QVERIFY2(QImage(target).width() > 0, qPrintable(file + ": not a picture " + link));
                    ++pictures;
                }
            }
            if (!anchor.isEmpty()) {
                // An anchor with no path is looked up in this page's own ids, otherwise in the ids
                // of the linked page.
                const QSet<QString> ids = path.isEmpty() ? ownIds : idsOf(readText(QDir(kDocs).filePath(path)));
                QVERIFY2(ids.contains(anchor), qPrintable(file + ": no element for " + link));
            }
        }
        // Each help file must show at least one picture.
        QVERIFY2(pictures > 0, qPrintable(file + ": no pictures found"));
    }
};

QTEST_MAIN(TestHelpLinks)
#include "tst_help_links.moc"
