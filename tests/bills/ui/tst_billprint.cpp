/*
 * Drives bill printing through the editor's PrintBill action, PrintBillExecute, the CheckBillStock
 * command and BillPrint::PrintBom, each against a fresh test database. ReportPreview::Hook stands
 * in for the preview and appends each call's title, layout and laid-out result to m_shown, so
 * tests read printed texts instead of looking at a window. init builds the database, ini file,
 * session and a ScriptedPrompter, then seeds the company, depot, employee, partner and goods that
 * the printed bill refers to. Each test queues prompt answers before the action that asks. cleanup
 * fails the test if a prompt was not expected or a queued answer was left unused.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/WindowHost.h"
#include "bills/ReportLayout.h"
#include "bills/ui/BillPrint.h"
#include "bills/ui/ReportPainter.h"
#include "bills/ui/TFrmAddBill.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QtTest>
#include <memory>

// Called once in initTestCase so that EditStockBill, CheckBillStock and the other commands run by
// name below are known to CommandRegistry.
void RegisterBillCommands();
void RegisterPrintCommands();

namespace {
using WindowTest::closeAll;

// Keeps the page's object order, so a test can look for a printed string wherever the layout
// placed it.
QStringList texts(const ReportPage& page)
{
    QStringList out;
    for (const ReportObject& o : page.objects)
        out << o.text;
    return out;
}
} // namespace

// Printing from the bill editor: the audit question for unaudited bills, the printed variables,
// the layout file and its fallback. The preview is replaced by a hook that records what it gets.
class TestBillPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Set as Session's config in init; cleanup nulls that pointer before deleting this, so the
    // session never refers to a freed ini.
    std::unique_ptr<IniFile> m_ini;
    // Answers are consumed in the order they were queued; its messages and texts record what was
    // shown.
    std::unique_ptr<ScriptedPrompter> m_p;
    // One entry per preview call, copied at hook time so the test can inspect it after the action
    // returns.
    struct Shown {
        QString title;
        ReportLayout layout;
        ReportResult result;
    };
    QList<Shown> m_shown;

    const Database& db() const { return m_t->db(); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const { return ScalarSql(db(), sql, params); }

    // A purchase receipt of two lines (10 × 3.00 and 1 × 4.56), audited or not, open in the editor.
    TFrmAddBill* openBill(bool audited)
    {
        // The title assertion in auditedBillPrints expects exactly this code.
        const QString code = QStringLiteral("CG202603050001");
        // The partner, depot and employee names match the rows seeded in init so the print can
        // resolve them; the "check" column carries the audited flag that audited() reads back.
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", billtype, "
                           "\"sign\", \"check\") values (?, '2026-03-05', '供应商甲', '总仓', 'admin', '张三', "
                           "'采购入库', 1, ?)"),
            { code, audited ? 1 : 0 });
        // Lines of 10 × 3.00 = 30.00 and 1 × 4.56 = 4.56, with money stored as price × number,
        // give the total of 34.56 that the tests expect as a figure and in capitals.
        for (const auto& [goods, number, price] : { std::tuple { "G1", 10.0, 3.0 }, { "G2", 1.0, 4.56 } })
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "inprice, depotnum) values (?, ?, ?, ?, 1, ?, ?, 0)"),
                { code, QString::fromLatin1(goods), price, number, price * number, price });
        // The target must be set before EditStockBill runs; the command opens the bill named here.
        CommandTarget::set(CommandTarget::Bill, code);
        // Taken before the command so that a dialog left over from earlier is not mistaken for the
        // new editor.
        QPointer<QDialog> before = WindowHost::lastOpened();
        CommandRegistry::run(QStringLiteral("EditStockBill"), nullptr);
        auto* e = qobject_cast<TFrmAddBill*>(WindowHost::lastOpened());
        // qFatal stops the whole run, since no test can go on without an editor.
        if (!e || e == before)
            qFatal("no editor");
        return e;
    }
    // Each test creates one bill, so this unfiltered select reads that bill's flag.
    int audited() const { return scalar(QStringLiteral("select \"check\" from tBill")).toInt(); }

private slots:
    void initTestCase()
    {
        // Dialogs open without entering a modal loop, so the test keeps control after each exec.
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
        RegisterPrintCommands();
        // The lambda captures this, so cleanupTestCase clears the hook before the test object goes
        // away.
        ReportPreview::Hook = [this](const QString& title, const ReportLayout& layout, const ReportResult& result) {
            m_shown << Shown { title, layout, result };
        };
    }
    void cleanupTestCase() { ReportPreview::Hook = nullptr; }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        // Points the program home at this test's folder, where Config.ini and the Reports/ folder
        // used by layoutFile live.
        qputenv("QOZT_HOME", m_t->programFolder().toLocal8Bit());
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        // Cleared so that each test's first preview is at index 0.
        m_shown.clear();
        // This company name appears in the first line of the printed title.
        ExecSql(db(), QStringLiteral("update tCompany set company = '好运商贸有限公司'"));
        ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values ('depot', '01', '总仓')"));
        ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values ('employee', '01', '张三')"));
        ExecSql(
            db(), QStringLiteral("insert into tCustom (custcode, custname, tel) values ('001', '供应商甲', '555')"));
        // These names are what the printed bill lines show for G1 and G2.
        for (const auto& [code, name] : { std::pair { "G1", "螺丝" }, { "G2", "螺母" } })
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, units, goodsunit, goodscategory) values (?, "
                               "?, '个', 'M6', '原材料')"),
                { QString::fromLatin1(code), QString::fromUtf8(name) });
    }

    void cleanup()
    {
        // The joined list of unexpected prompts becomes the failure text.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        // A leftover answer means a prompt the test expected never appeared.
        QCOMPARE(m_p->pendingAnswers(), 0);
        closeAll();
        m_p.reset();
        // The session pointers are reset before the objects they point at are destroyed.
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
        qunsetenv("QOZT_HOME");
    }

    // An audited bill prints at once, with the company and kind as title, the partner label,
    // the lines and the total in capitals.
    void auditedBillPrints()
    {
        TFrmAddBill* e = openBill(true);
        e->findChild<QAction*>(QStringLiteral("PrintBill"))->trigger();
        // An audited bill prints without asking anything.
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].title, QStringLiteral("采购入库单 CG202603050001"));
        // No layout file was written into Reports/, so the built-in layout is used.
        QVERIFY(m_shown[0].layout == ReportLayout::builtInBill()); // no file in Reports/: the built-in layout
        QCOMPARE(m_shown[0].result.pages.size(), 1);
        const QStringList t = texts(m_shown[0].result.pages[0]);
        QVERIFY(t.contains(QStringLiteral("好运商贸有限公司\n采购入库单")));
        QVERIFY(t.contains(QStringLiteral("供 应 商:")));
        QVERIFY(t.contains(QStringLiteral("供应商甲")));
        QVERIFY(t.contains(QStringLiteral("螺丝")));
        QVERIFY(t.contains(QStringLiteral("34.56")));
        // 34.56 in capitals, from the two lines set up by openBill.
        QVERIFY(t.contains(QStringLiteral("合计：人民币叁拾肆元伍角陆分")));
        // Any warnings are joined into the failure text.
        QVERIFY2(m_shown[0].result.warnings.isEmpty(), qPrintable(m_shown[0].result.warnings.join(u';')));
    }

    // Unaudited: refusing the audit prints nothing; accepting it audits, then prints once, whether
    // or not the audit's own "审核成功，是否打印单据？" was answered Yes.
    void unauditedBill_data()
    {
        QTest::addColumn<bool>("audit");
        QTest::addColumn<bool>("printFromAudit");
        QTest::addColumn<int>("shown");
        // The audit is refused, so nothing is printed.
        QTest::newRow("refused") << false << false << 0;
        QTest::newRow("audited, print later") << true << false << 1;
        // Even when the audit's own print question is answered Yes, only one preview results.
        QTest::newRow("audited, printed by the audit") << true << true << 1;
    }
    void unauditedBill()
    {
        QFETCH(bool, audit);
        QFETCH(bool, printFromAudit);
        QFETCH(int, shown);
        TFrmAddBill* e = openBill(false);
        // Answers go in the order asked: the audit question first, then the audit's print
        // question.
        m_p->answer(audit ? QMessageBox::Yes : QMessageBox::No);
        if (audit)
            m_p->answer(printFromAudit ? QMessageBox::Yes : QMessageBox::No);
        e->PrintBillExecute();
        QStringList asked { QStringLiteral("未审核的单据不允许打印，是否立即审核？") };
        if (audit)
            asked << QStringLiteral("审核成功，是否打印单据？");
        QCOMPARE(m_p->texts(), asked);
        QCOMPARE(audited(), audit ? 1 : 0);
        // shown is at most 1, so a Yes from the audit does not cause a second preview.
        QCOMPARE(m_shown.size(), shown);
        if (shown)
            QVERIFY(texts(m_shown[0].result.pages[0]).contains(QStringLiteral("合计：人民币叁拾肆元伍角陆分")));
    }

    // The audit command asks to print; Yes shows the bill, No does not.
    void printAfterAudit_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void printAfterAudit()
    {
        QFETCH(bool, yes);
        openBill(false);
        m_p->answer(yes ? QMessageBox::Yes : QMessageBox::No);
        // Runs on the command target that openBill set.
        QVERIFY(CommandRegistry::run(QStringLiteral("CheckBillStock"), nullptr));
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("审核成功，是否打印单据？") });
        QCOMPARE(audited(), 1);
        QCOMPARE(m_shown.size(), yes ? 1 : 0);
    }

    // The layout in Reports/ is used; a broken one is reported and the built-in layout prints.
    void layoutFile()
    {
        TFrmAddBill* e = openBill(true);
        // The folder may not exist yet, and save writes into it.
        QDir().mkpath(BillPrint::ReportsFolder());
        const QString file = QDir(m_t->programFolder()).filePath(ReportFiles::Bill);
        // A minimal layout: one title band holding one object whose field reference should print
        // as the bill code.
        ReportLayout mine;
        ReportBand title;
        title.kind = ReportBand::Kind::ReportTitle;
        ReportObject o;
        o.text = QStringLiteral("送货单 [Depot.\"billcode\"]");
        title.objects << o;
        mine.bands << title;
        QVERIFY(mine.save(file, nullptr));
        e->PrintBillExecute();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(texts(m_shown[0].result.pages[0]), QStringList { QStringLiteral("送货单 CG202603050001") });

        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // height "x" is not a number, so this file fails to load.
        f.write("<report><band kind=\"detail\" height=\"x\"/></report>");
        f.close();
        e->PrintBillExecute();
        // The one message is the notice that the built-in layout is used.
        QCOMPARE(m_p->messages.size(), 1);
        QVERIFY(m_p->lastText().contains(QStringLiteral("使用内置格式")));
        QCOMPARE(m_shown.size(), 2);
        QVERIFY(m_shown[1].layout == ReportLayout::builtInBill());
    }

    // The bill of materials prints on its own layout; an unknown product is an error, not a preview.
    void billOfMaterials()
    {
        // P1 is the product; its one material, G1, prints as 螺丝.
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, units, goodscategory) values ('P1', "
                           "'工具箱', '套', '成品')"));
        ExecSql(db(),
            QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\", depotname) values "
                           "('P1', 'G1', 2, '总仓')"));
        BillPrint::PrintBom(nullptr, QStringLiteral("P1"));
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(m_shown[0].layout == ReportLayout::builtInBom());
        const QStringList t = texts(m_shown[0].result.pages[0]);
        QVERIFY(t.contains(QStringLiteral("好运商贸有限公司\n产品组装BOM单")));
        QVERIFY(t.contains(QStringLiteral("螺丝")));
        // P9 is not in tGoods, so an error message is shown and the preview count stays at 1.
        BillPrint::PrintBom(nullptr, QStringLiteral("P9"));
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_p->lastText(), QStringLiteral("产品 P9 不存在，无法打印"));
    }

    // The preview's PDF export: one page per laid-out page.
    void pdfExport()
    {
        openBill(true)->PrintBillExecute();
        QCOMPARE(m_shown.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        QString error;
        QVERIFY(ReportPainter::ExportPdf(pdf, m_shown[0].layout, m_shown[0].result, QString(), &error));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Page objects are counted with a newline or a space after "/Type /Page"; "/Type /Pages"
        // does not match because an "s" follows.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
        // The directory does not exist, so the export must fail and fill in error.
        QVERIFY(!ReportPainter::ExportPdf(dir.filePath(QStringLiteral("no/such/dir/x.pdf")), m_shown[0].layout,
            m_shown[0].result, QString(), &error));
        QVERIFY(!error.isEmpty());
    }
};

// QTEST_MAIN supplies main and the QApplication the widgets need.
QTEST_MAIN(TestBillPrint)
#include "tst_billprint.moc"
