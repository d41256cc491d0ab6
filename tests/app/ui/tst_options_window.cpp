/*
 * Drives the option, company, text-input, date-picker and delete-confirmation dialogs the way a
 * user would, and checks the captions, what reaches the database and the ini file, and the Tab
 * order. Each test runs on a fresh TestDb and IniFile that init creates and places on
 * Session::current(). A ScriptedPrompter records every message box and hands out queued answers.
 * cleanup fails the test if any message was unexpected or any answer went unused. Windows open
 * without blocking, so a test can edit controls right after openCommand returns, and it waits for
 * a window to close by polling a QPointer with QTRY_VERIFY.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TDMCompany.h"
#include "app/TDMSoftinfo.h"
#include "app/ui/ArrangeTabOrder.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/DeleteConfirm.h"
#include "app/ui/InputText.h"
#include "app/ui/Pickers.h"
#include "app/ui/TFrmSelectDate.h"
#include "app/ui/TFrmSetOption.h"
#include "app/ui/WindowHost.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

// Called once in initTestCase so that the names "SetOption", "SetCompany" and "ShowCompanyAtStart"
// resolve when openCommand passes them to CommandRegistry::run.
void RegisterOptionCommands();

namespace {
// The captions of the labels of a window, to check the texts a user reads.
QStringList labelTexts(QWidget* w)
{
    // findChildren searches the whole tree, hidden widgets included, so captions on the tab page
    // that is not shown are collected too.
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    // Group box titles are gathered with the labels, so a caption is found whichever of the two
    // widgets shows it.
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        out << g->title();
    return out;
}

// Runs `action` on the modal dialog that `open` shows, once it is up.
void onModal(std::function<void(QDialog*)> action)
{
    // A zero-delay timer fires only once the event loop runs again, which happens inside the modal
    // loop of the call made after onModal; called straight away, activeModalWidget would find no
    // dialog.
    QTimer::singleShot(0, [action] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        action(d);
    });
}
} // namespace

class TestOptionsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Lives in the program folder of the test database and is rebuilt with it for each test, so
    // keys written in one test do not reach the next.
    std::unique_ptr<IniFile> m_ini;
    // Records every message shown and hands out the answers queued with answer(); cleanup requires
    // the queue to be empty.
    std::unique_ptr<ScriptedPrompter> m_p;
    // Incremented by the restart handler installed in initTestCase instead of restarting the
    // process; init resets it to zero.
    int m_restarts = 0;

    // Opens a window by command name and returns it only if it is new.
    QDialog* openCommand(const QString& name)
    {
        // Taking the last opened window before the run lets an older window still held by
        // WindowHost be told apart from the one this command opens.
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(name, nullptr))
            return nullptr;
        QDialog* d = WindowHost::lastOpened();
        // If the command ran but opened nothing, lastOpened still returns the earlier window, the
        // two are equal, and the result is null.
        return d == before ? nullptr : d;
    }

    // Inserts one lookup row into tType; the values are bound as parameters, and the columns
    // "type" and "name" are quoted in the SQL.
    void addType(const QString& type, const QString& code, const QString& name)
    {
        ExecSql(m_t->db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
            { type, code, name });
    }

private slots:
    void initTestCase()
    {
        RegisterOptionCommands();
        // Non-blocking opening makes WindowHost return at once, which is what lets each test reach
        // into a dialog after openCommand.
        WindowHost::setNonBlocking(true);
        TFrmSetOption::setRestartHandler([this] { ++m_restarts; });
    }

    // Runs before every test: database first, then the ini file placed in its folder, then the
    // session pointers that the dialogs read.
    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        m_p = std::make_unique<ScriptedPrompter>();
        m_restarts = 0;
        // The partner picker is cleared because partnerButtons sets a lambda that captures a local
        // list by reference; left in place, it would point at a dead local in later tests.
        Pickers::PartnerPicker = nullptr;
    }

    // The prompter checks come before teardown, so an unexpected or unused message fails the test
    // that caused it.
    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        // A window the test left open is deleted here so that it cannot count as the last opened
        // window in the next test.
        if (QDialog* d = WindowHost::lastOpened())
            delete d;
        m_p.reset();
        // The session gives up its config and database before m_ini and m_t are destroyed, so it
        // never holds a pointer to a freed object.
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // The dialog shows the stored options and writes every control back.
    void optionsFillAndSave()
    {
        // Two depots and two departments fill the combo boxes; the employee row checks that other
        // lookup types stay out of those lists.
        addType(QStringLiteral("depot"), QStringLiteral("0001"), QStringLiteral("主仓库"));
        addType(QStringLiteral("depot"), QStringLiteral("0002"), QStringLiteral("原料仓"));
        addType(QStringLiteral("department"), QStringLiteral("0001"), QStringLiteral("生产部"));
        addType(QStringLiteral("department"), QStringLiteral("0002"), QStringLiteral("销售部"));
        addType(QStringLiteral("employee"), QStringLiteral("0001"), QStringLiteral("张三"));
        // The row is loaded, changed and saved before the dialog opens, so the form starts from
        // known values.
        SoftOptions stored = TDMSoftinfo(m_t->db()).load();
        stored.dotPrice = 3;
        stored.custCodeCheck = true;
        stored.defaultDepot = QStringLiteral("原料仓");
        // This department name has no tType row, to check how a stored value outside the list is
        // shown.
        stored.defaultDepart = QStringLiteral("已撤销部门");
        stored.defaultCust = QStringLiteral("老客户");
        TDMSoftinfo(m_t->db()).save(stored);

        QDialog* d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("系统设置"));
        auto* pages = child<QTabWidget>(d, "PageControl1");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("系统设置"));
        QCOMPARE(pages->tabText(1), QStringLiteral("默认设置"));
        const QStringList labels = labelTexts(d);
        // Captions from both tabs are found because labelTexts searches hidden pages as well.
        for (const char* text : { "程序名称", "小数点位数", "价格", "数量", "金额", "自动编码", "货    品", "往来单位",
                 "出库设置", "原材料出库仓", "默认仓库", "默认供应商", "默认客户", "默认部门" })
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        QVERIFY(labels.contains(QStringLiteral("提示：允许负出库后，\n可能造成库存成本核算不准确")));
        QCOMPARE(child<QCheckBox>(d, "CheckFuchuku")->text(), QStringLiteral("允许负出库"));
        QCOMPARE(child<QCheckBox>(d, "CheckMemoryPrice")->text(), QStringLiteral("单据价格默认为记忆价"));
        QCOMPARE(child<QCheckBox>(d, "CheckBigUnit")->text(), QStringLiteral("双计量单位"));
        QCOMPARE(child<QPushButton>(d, "BtnSave")->text(), QStringLiteral("保存(&S)"));
        QCOMPARE(child<QPushButton>(d, "BtnCancel")->text(), QStringLiteral("取消(&C)"));

        // Filled from the row and the lookup lists.
        QCOMPARE(child<QLineEdit>(d, "EditSoftName")->text(), stored.softName);
        QCOMPARE(child<QSpinBox>(d, "SpinPrice")->value(), 3);
        QCOMPARE(child<QSpinBox>(d, "SpinNumber")->value(), stored.dotNumber);
        QCOMPARE(child<QCheckBox>(d, "CheckCustCode")->isChecked(), true);
        QCOMPARE(child<QCheckBox>(d, "CheckGoodsCode")->isChecked(), false);
        QCOMPARE(child<QLineEdit>(d, "EditGoodsCode")->text(), stored.goodsCode);
        QCOMPARE(child<QCheckBox>(d, "CheckMemoryPrice")->isChecked(), stored.memoryPrice);
        auto* depot = child<QComboBox>(d, "ComboDepot");
        auto* material = child<QComboBox>(d, "ComboMeterialDepot");
        auto* depart = child<QComboBox>(d, "ComboDepart");
        const QStringList depots { QStringLiteral("主仓库"), QStringLiteral("原料仓") };
        // The depot combo and the material depot combo must both list exactly the depot rows, in
        // the order they were inserted.
        for (QComboBox* c : { depot, material }) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            QCOMPARE(items, depots);
        }
        // The department combo holds only the two department rows and not the employee row.
        QCOMPARE(depart->count(), 2);
        QCOMPARE(depart->itemText(1), QStringLiteral("销售部"));
        QCOMPARE(depot->currentText(), QStringLiteral("原料仓"));
        // The material depot has no value set in this test, so the combo is expected to show no
        // selection.
        QCOMPARE(material->currentText(), QString());
        // A stored name no longer in the list is shown as it is.
        QCOMPARE(depart->currentText(), QStringLiteral("已撤销部门"));
        QCOMPARE(child<QLineEdit>(d, "EditDefaultCust")->text(), QStringLiteral("老客户"));

        // Change every control.
        child<QLineEdit>(d, "EditSoftName")->setText(QStringLiteral("新程序"));
        child<QSpinBox>(d, "SpinPrice")->setValue(4);
        child<QSpinBox>(d, "SpinNumber")->setValue(1);
        child<QSpinBox>(d, "SpinMoney")->setValue(0);
        child<QCheckBox>(d, "CheckGoodsCode")->setChecked(true);
        // The apostrophe checks that a quote in user text is saved and loaded back unchanged.
        child<QLineEdit>(d, "EditGoodsCode")->setText(QStringLiteral("G'"));
        child<QCheckBox>(d, "CheckCustCode")->setChecked(false);
        child<QLineEdit>(d, "EditCustCode")->setText(QStringLiteral("C"));
        child<QCheckBox>(d, "CheckFuchuku")->setChecked(true);
        // Index 1 of the material combo is 原料仓 and index 0 of the depot combo is 主仓库, the values
        // expected after the save.
        material->setCurrentIndex(1);
        depot->setCurrentIndex(0);
        child<QLineEdit>(d, "EditDefaultSupply")->setText(QStringLiteral("供应商甲"));
        child<QLineEdit>(d, "EditDefaultCust")->setText(QStringLiteral("客户乙"));
        depart->setCurrentIndex(0);
        child<QCheckBox>(d, "CheckMemoryPrice")->setChecked(!stored.memoryPrice);
        child<QCheckBox>(d, "CheckBigUnit")->setChecked(true);

        // The QPointer becomes null once the dialog is destroyed, which lets the test wait for the
        // close even though it keeps only a plain pointer to the dialog.
        QPointer<QDialog> guard(d);
        // Queues No for the restart question that follows a successful save, so m_restarts must
        // stay at zero.
        m_p->answer(QMessageBox::No);
        child<QPushButton>(d, "BtnSave")->click();
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        // The two sentences of the question are separated by a carriage return.
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功，需要重启软件后新权限才能生效！\r是否重启软件？"));
        QVERIFY(m_p->messages.last().question);
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Question);
        QCOMPARE(m_restarts, 0);
        // Closing may finish only after pending events run, so the test polls until the guard is
        // null instead of checking once.
        QTRY_VERIFY(!guard);

        // Built from the stored row with only the edited fields changed, so comparing whole
        // structs also catches any field the dialog writes wrongly or leaves out.
        SoftOptions expected = stored;
        expected.softName = QStringLiteral("新程序");
        expected.dotPrice = 4;
        expected.dotNumber = 1;
        expected.dotMoney = 0;
        expected.goodsCodeCheck = true;
        expected.goodsCode = QStringLiteral("G'");
        expected.custCodeCheck = false;
        expected.custCode = QStringLiteral("C");
        expected.fuchuku = true;
        expected.defaultMeterialDepot = QStringLiteral("原料仓");
        expected.defaultDepot = QStringLiteral("主仓库");
        expected.defaultSupply = QStringLiteral("供应商甲");
        expected.defaultCust = QStringLiteral("客户乙");
        expected.defaultDepart = QStringLiteral("生产部");
        expected.memoryPrice = !stored.memoryPrice;
        expected.bigUnit = true;
        QCOMPARE(TDMSoftinfo(m_t->db()).load(), expected);
    }

    void restartQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes restarts") << true;
        QTest::newRow("no keeps running") << false;
    }

    // Yes runs the restart handler exactly once and No never runs it; in both cases the dialog
    // closes and the saved value 5 is in the database.
    void restartQuestion()
    {
        QFETCH(bool, yes);
        QPointer<QDialog> d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        child<QSpinBox>(d, "SpinMoney")->setValue(5);
        m_p->answer(yes ? QMessageBox::Yes : QMessageBox::No);
        child<QPushButton>(d, "BtnSave")->click();
        QCOMPARE(m_restarts, yes ? 1 : 0);
        QTRY_VERIFY(!d);
        QCOMPARE(TDMSoftinfo(m_t->db()).load().dotMoney, 5);
    }

    void failedSaveRollsBackAndCloses()
    {
        const SoftOptions before = TDMSoftinfo(m_t->db()).load();
        QPointer<QDialog> d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        // A second tSoftInfo row is added after the dialog opens, and with it the save is expected
        // to fail with an error, ask no restart question and still close the dialog.
        ExecSql(m_t->db(), QStringLiteral("insert into tSoftInfo (softname) values (?)"), { QStringLiteral("第二行") });
        child<QLineEdit>(d, "EditSoftName")->setText(QStringLiteral("不会保存"));
        child<QPushButton>(d, "BtnSave")->click();
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->lastTitle(), QStringLiteral("错误"));
        QCOMPARE(m_p->lastText(), QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"));
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Critical);
        QCOMPARE(m_restarts, 0);
        QTRY_VERIFY(!d);
        // Exactly one row still carries the original name, so the rename to 不会保存 did not stay in
        // the database.
        QCOMPARE(ScalarSql(m_t->db(), QStringLiteral("select count(*) from tSoftInfo where softname = ?"),
                     { before.softName })
                     .toInt(),
            1);
    }

    void escapeClosesWithoutSaving()
    {
        const SoftOptions before = TDMSoftinfo(m_t->db()).load();
        QPointer<QDialog> d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        child<QLineEdit>(d, "EditSoftName")->setText(QStringLiteral("改了"));
        // Escape closes the dialog without a prompt, and reloading the row shows the edited name
        // was not stored.
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d);
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(TDMSoftinfo(m_t->db()).load(), before);
    }

    void partnerButtons()
    {
        QPointer<QDialog> d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        auto* supply = child<QLineEdit>(d, "EditDefaultSupply");
        supply->setText(QStringLiteral("原值"));
        // No partner list yet: a clear message, the box unchanged.
        child<QAbstractButton>(d, "BtnSupply")->click();
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QVERIFY(m_p->lastText().contains(QStringLiteral("往来单位")));
        QCOMPARE(supply->text(), QStringLiteral("原值"));

        QStringList callers;
        // The picker gets a caller tag that tells the two buttons apart and calls pick at once
        // with a name chosen by that tag, so the test can check which edit box each button fills.
        Pickers::PartnerPicker = [&callers](QWidget*, const QString& caller, std::function<void(const QString&)> pick) {
            callers << caller;
            pick(caller == QLatin1String("FrmSetOptionSupply") ? QStringLiteral("甲供应商") : QStringLiteral("乙客户"));
        };
        child<QAbstractButton>(d, "BtnSupply")->click();
        child<QAbstractButton>(d, "BtnCust")->click();
        // The tags appear in click order: supply first, then customer.
        QCOMPARE(callers, QStringList({ QStringLiteral("FrmSetOptionSupply"), QStringLiteral("FrmSetOptionCust") }));
        QCOMPARE(supply->text(), QStringLiteral("甲供应商"));
        QCOMPARE(child<QLineEdit>(d, "EditDefaultCust")->text(), QStringLiteral("乙客户"));
        // Rejected without saving; cleanup deletes the window if it still exists.
        d->reject();
    }

    void companySave()
    {
        QPointer<QDialog> d = openCommand(QStringLiteral("SetCompany"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("公司信息"));
        const QStringList labels = labelTexts(d);
        for (const char* text : { "公司名称", "联 系 人", "公司地址", "邮政编码", "联系电话", "传    真", "邮    箱" })
            QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
        auto* show = child<QCheckBox>(d, "CheckShow");
        QCOMPARE(show->text(), QStringLiteral("启动时显示此窗体"));
        QVERIFY(show->isChecked()); // no key yet: default 1
        // As the default button, BtnSave is the one Enter presses.
        QVERIFY(child<QPushButton>(d, "BtnSave")->isDefault());
        QCOMPARE(child<QPushButton>(d, "BtnExit")->text(), QStringLiteral("退出(&C)"));

        // The apostrophe checks that quoting in the company save keeps the text whole.
        child<QLineEdit>(d, "EditCompany")->setText(QStringLiteral("O'Neil 贸易"));
        child<QLineEdit>(d, "EditContact")->setText(QStringLiteral("王五"));
        child<QLineEdit>(d, "EditAddress")->setText(QStringLiteral("北京路 8 号"));
        // Ten digits, more than the zip column keeps, to check how the text is cut on save.
        child<QLineEdit>(d, "EditZip")->setText(QStringLiteral("1000001234"));
        child<QLineEdit>(d, "EditTel")->setText(QStringLiteral("010-1"));
        child<QLineEdit>(d, "EditFax")->setText(QStringLiteral("010-2"));
        child<QLineEdit>(d, "EditEmail")->setText(QStringLiteral("w@x.cn"));
        child<QPushButton>(d, "BtnSave")->click();
        // texts() must hold exactly one message: the save confirmation, with no error before it.
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功！") });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QVERIFY(d); // saving leaves the dialog open

        const CompanyInfo c = TDMCompany(m_t->db()).load();
        QCOMPARE(c.company, QStringLiteral("O'Neil 贸易"));
        QCOMPARE(c.contact, QStringLiteral("王五"));
        QCOMPARE(c.address, QStringLiteral("北京路 8 号"));
        QCOMPARE(c.zip, QStringLiteral("100000")); // the column holds six characters
        QCOMPARE(c.tel, QStringLiteral("010-1"));
        QCOMPARE(c.fax, QStringLiteral("010-2"));
        QCOMPARE(c.email, QStringLiteral("w@x.cn"));

        // Exiting with the box still ticked must store ShowCompany as the string "1" in the Config
        // section.
        child<QPushButton>(d, "BtnExit")->click();
        QTRY_VERIFY(!d);
        QCOMPARE(m_ini->readString(QStringLiteral("Config"), QStringLiteral("ShowCompany")), QStringLiteral("1"));

        // Reopened, it shows what was saved.
        d = openCommand(QStringLiteral("SetCompany"));
        // Reopening loads the row again, so the saved name must come back from the database.
        QCOMPARE(child<QLineEdit>(d, "EditCompany")->text(), QStringLiteral("O'Neil 贸易"));
        d->reject();
    }

    // The check box is written on every close, however the dialog closes.
    void showCompanyWrittenOnClose_data()
    {
        // stored is the ShowCompany value written before opening, tick is the box state set by the
        // test, and how picks Escape, the Exit button or close().
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("how");
        QTest::newRow("untick, escape") << 1 << false << "escape";
        QTest::newRow("untick, exit button") << 1 << false << "exit";
        QTest::newRow("untick, window closed") << 1 << false << "close";
        QTest::newRow("tick again, escape") << 0 << true << "escape";
        QTest::newRow("left ticked, exit") << 1 << true << "exit";
    }

    void showCompanyWrittenOnClose()
    {
        QFETCH(int, stored);
        QFETCH(bool, tick);
        QFETCH(QString, how);
        // Seeds the ini value so the dialog's initial tick can be checked against it: 1 ticks the
        // box and 0 clears it.
        m_ini->writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), stored);
        const CompanyInfo before = TDMCompany(m_t->db()).load();

        QPointer<QDialog> d = openCommand(QStringLiteral("ShowCompanyAtStart"));
        QVERIFY(d);
        // The startup variant has its own title, and its check box is visible.
        QCOMPARE(d->windowTitle(), QStringLiteral("请输入公司信息，该信息将在单据打印中出现"));
        auto* show = child<QCheckBox>(d, "CheckShow");
        QVERIFY(show->isVisible());
        QCOMPARE(show->isChecked(), stored != 0);
        show->setChecked(tick);
        // The company edit is changed only to show that no way of closing saves it.
        child<QLineEdit>(d, "EditCompany")->setText(QStringLiteral("未保存"));
        if (how == QLatin1String("escape"))
            QTest::keyClick(d, Qt::Key_Escape);
        else if (how == QLatin1String("exit"))
            child<QPushButton>(d, "BtnExit")->click();
        else
            d->close();
        QTRY_VERIFY(!d);
        QVERIFY(m_p->messages.isEmpty());
        // A second IniFile opened on the same path reads the stored value; the default of -1 makes
        // a missing key fail whether 0 or 1 is expected.
        IniFile reread(m_ini->path());
        QCOMPARE(reread.readInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), -1), tick ? 1 : 0);
        QCOMPARE(TDMCompany(m_t->db()).load().company, before.company);
    }

    void arrangeTabOrder_data()
    {
        // recursive chooses whether the group's children are reordered too, and shownFirst whether
        // the window is already visible when arranged.
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("shownFirst");
        // Inside the group, "g2" was created before "g1" though it sits lower.
        QTest::newRow("recursive") << true
                                   << QStringList { "top", "tieA", "tieB", "g1", "g2", "mid", "bottomLeft",
                                          "bottomRight" }
                                   << false;
        // Without recursion the group's children keep their creation order, so g2 comes before g1.
        QTest::newRow("flat") << false
                              << QStringList { "top", "tieA", "tieB", "g2", "g1", "mid", "bottomLeft", "bottomRight" }
                              << true;
    }

    // Expected order sorts by y, then x: top (y 10) comes before tieA and tieB (y 40) although it
    // lies further right, and bottomLeft (x 10) comes before bottomRight (x 200) at y 300. tieA
    // and tieB share a spot, and tieA comes first because it was created first. The label and the
    // group box take no focus and never appear.
    void arrangeTabOrder()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, order);
        QFETCH(bool, shownFirst);
        QWidget w;
        w.resize(400, 400);
        auto place = [](QWidget* c, const char* name, int x, int y) {
            c->setObjectName(QLatin1String(name));
            c->setGeometry(x, y, 60, 20);
        };
        // Created in an order unlike their places.
        place(new QPushButton(&w), "bottomRight", 200, 300);
        place(new QLineEdit(&w), "mid", 10, 200);
        place(new QLabel(QStringLiteral("标签"), &w), "label", 10, 5);
        auto* group = new QGroupBox(&w);
        group->setObjectName(QStringLiteral("group"));
        group->setGeometry(10, 100, 200, 90);
        place(new QSpinBox(group), "g2", 10, 50);
        place(new QComboBox(group), "g1", 10, 20);
        place(new QLineEdit(&w), "bottomLeft", 10, 300);
        place(new QLineEdit(&w), "tieA", 50, 40);
        place(new QCheckBox(&w), "tieB", 50, 40);
        place(new QLineEdit(&w), "top", 300, 10);

        if (shownFirst)
            w.show();
        ArrangeTabOrder(&w, recursive);
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus and Tab key handling only work in the active window, so the test waits for
        // activation before walking the chain.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.findChild<QWidget*>(QStringLiteral("top"))->setFocus();
        QStringList seen;
        for (int i = 0; i < order.size(); ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            // A spin box's edit stands for the spin box.
            while (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_")))
                f = f->parentWidget();
            seen << f->objectName();
            // The key is sent to the widget that really has focus, such as a spin box's inner
            // edit, not to the named parent recorded above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(seen, order);
    }

    // A laid-out window arranged before it is shown: Tab follows the rows of each page, the
    // hidden page included.
    void optionsTabOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("系统设置") << 0
                                  << QStringList { "EditSoftName", "SpinPrice", "SpinNumber", "SpinMoney",
                                         "CheckGoodsCode", "EditGoodsCode", "CheckCustCode", "EditCustCode",
                                         "CheckFuchuku", "BtnSave", "BtnCancel" };
        QTest::newRow("默认设置") << 1
                                  << QStringList { "ComboMeterialDepot", "ComboDepot", "EditDefaultSupply", "BtnSupply",
                                         "EditDefaultCust", "BtnCust", "ComboDepart", "CheckMemoryPrice",
                                         "CheckBigUnit", "BtnSave" };
    }

    void optionsTabOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        QPointer<QDialog> d = openCommand(QStringLiteral("SetOption"));
        QVERIFY(d);
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        // The page is made current so that its controls can take focus before the walk starts.
        child<QTabWidget>(d, "PageControl1")->setCurrentIndex(page);
        // The walk starts at the first expected name, and each Tab must then reach the next one.
        d->findChild<QWidget*>(order.first())->setFocus();
        QStringList seen;
        for (int i = 0; i < order.size(); ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            while (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_")))
                f = f->parentWidget();
            seen << f->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(seen, order);
        d->reject();
    }

    void inputText_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("value");
        QTest::newRow("ok") << true << QStringLiteral("新分类") << true << QStringLiteral("新分类");
        QTest::newRow("cancel keeps value") << false << QStringLiteral("新分类") << false << QStringLiteral("旧名");
        // 300 typed characters must come back as 255.
        QTest::newRow("cut to 255") << true << QString(300, u'x') << true << QString(255, u'x');
    }

    void inputText()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(bool, result);
        QFETCH(QString, value);
        QString text = QStringLiteral("旧名");
        bool checked = false;
        // Queued before InputText runs, so it acts inside the dialog's modal loop; checked proves
        // the action actually ran.
        onModal([&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改分类"));
            QCOMPARE(child<QLabel>(d, "Prompt")->text(), QStringLiteral("请输入分类名称"));
            auto* edit = child<QLineEdit>(d, "Edit");
            QCOMPARE(edit->text(), QStringLiteral("旧名"));
            // The old text starts fully selected, so typing replaces it.
            QCOMPARE(edit->selectedText(), QStringLiteral("旧名"));
            auto* ok = child<QPushButton>(d, "OKButton");
            QCOMPARE(ok->text(), QStringLiteral("确认 "));
            QVERIFY(ok->isDefault());
            QCOMPARE(child<QPushButton>(d, "CancelButton")->text(), QStringLiteral("放弃 "));
            QVERIFY(d->width() >= 180);
            edit->setText(typed);
            checked = true;
            if (accept)
                ok->click();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        // InputText returns true and writes the typed text back on OK; on cancel it returns false
        // and text keeps 旧名.
        QCOMPARE(InputText(nullptr, QStringLiteral("修改分类"), QStringLiteral("请输入分类名称"), text), result);
        QVERIFY(checked);
        QCOMPARE(text, value);
    }

    void selectDate()
    {
        const QDate chosen(2013, 3, 5);
        // Button: the short date text goes into the caller's edit box.
        QLineEdit edit;
        edit.setText(QStringLiteral("旧"));
        // Each date window is created with its target (a QLineEdit, a QDateEdit or a callback),
        // and the QPointer shows when it has been destroyed after closing.
        QPointer<TFrmSelectDate> d = new TFrmSelectDate(&edit);
        WindowHost::open(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("日期选择"));
        // The calendar starts on today's date, not on the text already in the edit box.
        QCOMPARE(d->calendar()->selectedDate(), QDate::currentDate());
        d->calendar()->setSelectedDate(chosen);
        child<QPushButton>(d, "BtnSelect")->click();
        QTRY_VERIFY(!d);
        // The text is compared with the default locale's short date format.
        QCOMPARE(edit.text(), QLocale().toString(chosen, QLocale::ShortFormat));

        // Activating a day (double click or Enter) chooses it too.
        QDateEdit dateEdit(QDate(2000, 1, 1));
        d = new TFrmSelectDate(&dateEdit);
        WindowHost::open(d);
        d->calendar()->setSelectedDate(chosen);
        // Return goes to the calendar's inner table view, where it activates the selected day.
        auto* view = d->calendar()->findChild<QTableView*>();
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!d);
        QCOMPARE(dateEdit.date(), chosen);

        // Escape leaves the target alone.
        QDate got;
        d = new TFrmSelectDate([&got](const QDate& date) { got = date; });
        WindowHost::open(d);
        d->calendar()->setSelectedDate(chosen);
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d);
        // got stays an invalid default QDate, so the callback was never called.
        QVERIFY(!got.isValid());
    }

    void confirmDelete_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void confirmDelete()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        // The answer is stored as an int in the data row, cast back to the prompter's button type
        // and queued before ConfirmDelete asks.
        m_p->answer(static_cast<Prompter::Button>(answer));
        // True only when the queued answer is Yes.
        QCOMPARE(ConfirmDelete(nullptr), result);
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QVERIFY(m_p->messages.last().question);
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Question);
    }
};

// Creates the QApplication that the widgets need and runs every private slot; the moc include that
// follows is needed because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestOptionsWindow)
#include "tst_options_window.moc"
