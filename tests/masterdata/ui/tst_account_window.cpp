/*
 * Drives the account list and account editor through registered commands against a fresh TestDb.
 * It checks captions, grid contents, Enter-key navigation, saving, failure handling and deletion.
 * initTestCase registers the commands once and makes windows non-blocking, so a command returns
 * with its dialog still open and WindowHost::lastOpened() yields it. Each case puts its database,
 * config file, user and money right into the shared Session in init and clears them in cleanup.
 * The list hands its current row to the commands through CommandTarget, which is how EditAccount
 * and DelAccount find their account.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/ui/TFrmAddAccount.h"
#include "masterdata/ui/TFrmSetAccount.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Called once in initTestCase, so that CommandRegistry::run finds SetAccount, AddAccount,
// EditAccount and DelAccount by name.
void RegisterCustAccountCommands();

using WindowTest::closeAll;
using WindowTest::flushDeletes;

namespace {
// Finds a named line edit below w through the shared child helper. Every box in these tests is
// reached by its object name.
QLineEdit* edit(QWidget* w, const char* name)
{
    return child<QLineEdit>(w, name);
}

} // namespace

class TestAccountWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Each case gets its own config file in the test database's program folder, made in init and
    // destroyed in cleanup.
    std::unique_ptr<IniFile> m_ini;
    // Receives every message box and confirmation the windows raise, and hands back the answers
    // scripted with answer().
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // Runs a main command and returns the window it opened (nullptr when none).
    template <typename W> W* run(const QString& name)
    {
        // The last dialog opened before the command is held in a QPointer. A command that opens
        // nothing then compares equal, and a deleted earlier dialog reads as null instead of
        // dangling.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // An unregistered command name stops the whole test run instead of failing one case.
        if (!CommandRegistry::run(name, nullptr))
            qFatal("no command %s", qPrintable(name));
        QDialog* d = WindowHost::lastOpened();
        // A cast to the wrong window type also gives nullptr, so callers that check the result
        // catch both cases.
        return d == before ? nullptr : qobject_cast<W*>(d);
    }
    // start is parsed as Money text. A null start leaves startMoney unset, which editAccount's
    // emptied balance shows is stored as NULL.
    qint64 add(const QString& name, const char* start = nullptr) const
    {
        AccountRecord r;
        r.name = name;
        if (start)
            r.startMoney = Money(start);
        return TdmAccount(db()).save(r);
    }
    int accountCount() const { return TdmAccount(db()).count(); }
    // column is pasted into the SQL text unquoted, so callers quote names such as memo and name
    // themselves.
    QString stored(const QString& column, qint64 id) const
    {
        return ScalarSql(db(), QStringLiteral("select %1 from tAccount where id = ?").arg(column), { id }).toString();
    }
    // The page caption shows which mode the editor is in: one text for add and one for edit.
    static QString pageCaption(QWidget* editor) { return child<QLabel>(editor, "LabelPage")->text(); }

private slots:
    void initTestCase()
    {
        // Non-blocking windows let a command return while its dialog stays open; run and every
        // check after it depend on this.
        WindowHost::setNonBlocking(true);
        RegisterCustAccountCommands();
    }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        // The windows read the database, config, user and money right from Session, so these must
        // be set before any command runs.
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        // With the money right on, the list shows the startmoney column that listShowsAccounts
        // reads.
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
    }

    void cleanup()
    {
        // Any prompt the script did not plan for fails the case that just ran, as does a scripted
        // answer that was never used.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        // Open windows are deleted first. Session is then cleared before the IniFile and TestDb it
        // points at are destroyed.
        closeAll();
        m_p.reset();
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    void listShowsAccounts()
    {
        // The opening balance of 100 is expected in the first row as 100.00. The second account
        // has no balance.
        add(QStringLiteral("现金"), "100");
        add(QStringLiteral("工行"));
        auto* list = run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("账户管理"));
        QCOMPARE(list->grid()->rowCount(), 2);
        // The count label reports the number of accounts, here two.
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有2条账户信息"));
        QCOMPARE(list->grid()->column(0).title, QStringLiteral("账户名称"));
        const int money = list->grid()->columnIndex(QStringLiteral("startmoney"));
        QVERIFY(money >= 0);
        QCOMPARE(list->grid()->cellText(0, money), QStringLiteral("100.00"));
        // Each action is looked up by object name, and the name doubles as the failure message.
        for (const char* a :
            { "AddAccount", "EditAccount", "DelAccount", "FieldShow", "SaveField", "Excel", "Print", "CloseFrm" })
            QVERIFY2(list->findChild<QAction*>(QLatin1String(a)), a);
        // The list hands its current row to the account commands.
        QCOMPARE(CommandTarget::get(CommandTarget::Account), list->grid()->currentValue(QStringLiteral("id")));
    }

    // Add mode: an empty name is refused; Enter walks the boxes and saves from the remark; the
    // editor stays open with empty boxes and the list shows the new account.
    void addWithEnter()
    {
        auto* list = run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        // With the list open, AddAccount opens the editor in add mode on top of it.
        auto* editor = run<TFrmAddAccount>(QStringLiteral("AddAccount")); // the main command on the open list
        QVERIFY(editor && editor->isAddMode());
        QCOMPARE(editor->windowTitle(), QStringLiteral("账户管理"));
        QCOMPARE(pageCaption(editor), QStringLiteral("新增"));

        // Saving with an empty name gives the hint and stores nothing, and the editor stays open.
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(m_p->lastText(), QStringLiteral("账号名不能为空!"));
        QCOMPARE(accountCount(), 0);

        // The window is activated and the name box focused so that key clicks and focus changes
        // behave as they would for a user.
        editor->activateWindow();
        edit(editor, "EditName")->setFocus();
        QTest::keyClicks(edit(editor, "EditName"), QStringLiteral("Cash"));
        // Enter moves focus from the name to the account box, and from there to the balance box.
        QTest::keyClick(edit(editor, "EditName"), Qt::Key_Return);
        QCOMPARE(editor->focusWidget(), edit(editor, "EditAccount"));
        QTest::keyClick(editor->focusWidget(), Qt::Key_Return);
        QCOMPARE(editor->focusWidget(), edit(editor, "EditStartMoney"));
        // The balance box takes a number only.
        QTest::keyClicks(edit(editor, "EditStartMoney"), QStringLiteral("-12a.345x6"));
        // Letters are dropped while digits, the minus and the point are kept: -12a.345x6 becomes
        // -12.3456.
        QCOMPARE(edit(editor, "EditStartMoney")->text(), QStringLiteral("-12.3456"));
        QTest::keyClick(editor->focusWidget(), Qt::Key_Return);
        // Two more Enters pass the balance box and the bank-name box to reach the memo.
        QTest::keyClick(editor->focusWidget(), Qt::Key_Return);
        QCOMPARE(editor->focusWidget(), edit(editor, "EditMemo"));
        QTest::keyClicks(edit(editor, "EditMemo"), QStringLiteral("note"));
        // Earlier messages are cleared, so texts() afterwards holds only the save's own message.
        m_p->clear();
        // Enter in the memo saves instead of moving focus further.
        QTest::keyClick(edit(editor, "EditMemo"), Qt::Key_Return);
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功！") });
        QCOMPARE(accountCount(), 1);
        const qint64 id = ScalarSql(db(), QStringLiteral("select id from tAccount")).toLongLong();
        QCOMPARE(stored(QStringLiteral("\"memo\""), id), QStringLiteral("note"));
        // The balance keeps its four decimals as Money -12.3456; it is not rounded to cents.
        QCOMPARE(TdmAccount(db()).load(id)->startMoney, std::optional<Money>(Money("-12.3456")));
        // Ready for the next account.
        QVERIFY(editor->isVisible());
        // In add mode the editor stays open after a save, with every box empty and focus back on
        // the name.
        for (const char* box : { "EditName", "EditAccount", "EditStartMoney", "EditBankName", "EditMemo" })
            QVERIFY2(edit(editor, box)->text().isEmpty(), box);
        QCOMPARE(editor->focusWidget(), edit(editor, "EditName"));
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条账户信息"));

        // The same name again is a second account.
        edit(editor, "EditName")->setText(QStringLiteral("Cash"));
        // Names need not be unique. The list gains a second row and its current row moves to the
        // new account.
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(accountCount(), 2);
        QCOMPARE(list->grid()->rowCount(), 2);
        QCOMPARE(list->grid()->currentRow(), 1);
    }

    // Edit mode: caption with the name, the boxes filled, a save writes the row and closes.
    void editAccount()
    {
        add(QStringLiteral("现金"));
        const qint64 id = add(QStringLiteral("工行"), "100.05");
        // The account number, bank name and memo are set with SQL, so the editor's filling of
        // every box can be checked.
        ExecSql(db(), QStringLiteral("update tAccount set account = ?, bankname = ?, \"memo\" = ? where id = ?"),
            { QStringLiteral("6222"), QStringLiteral("工商银行"), QStringLiteral("基本户"), id });
        auto* list = run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        list->grid()->setCurrentRow(1);
        // A double click opens the editor.
        const QRect cell = list->grid()->visualRect(list->grid()->model()->index(1, 0));
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click returns nothing, so the editor is taken from lastOpened.
        auto* editor = qobject_cast<TFrmAddAccount*>(WindowHost::lastOpened());
        QVERIFY(editor && !editor->isAddMode());
        // In edit mode the title carries the account name in parentheses.
        QCOMPARE(editor->windowTitle(), QStringLiteral("账户管理(工行)"));
        QCOMPARE(pageCaption(editor), QStringLiteral("编辑"));
        QCOMPARE(edit(editor, "EditName")->text(), QStringLiteral("工行"));
        QCOMPARE(edit(editor, "EditAccount")->text(), QStringLiteral("6222"));
        QCOMPARE(edit(editor, "EditStartMoney")->text(), QStringLiteral("100.05"));
        QCOMPARE(edit(editor, "EditBankName")->text(), QStringLiteral("工商银行"));
        QCOMPARE(edit(editor, "EditMemo")->text(), QStringLiteral("基本户"));

        edit(editor, "EditName")->setText(QStringLiteral("工行基本户"));
        edit(editor, "EditStartMoney")->clear(); // an emptied balance stores no value
        // The QPointer turns null once the editor is deleted. After flushDeletes runs the deferred
        // deletion, that shows the save closed it.
        QPointer<TFrmAddAccount> guard(editor);
        child<QPushButton>(editor, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        flushDeletes();
        QVERIFY(!guard);
        QCOMPARE(stored(QStringLiteral("\"name\""), id), QStringLiteral("工行基本户"));
        // The emptied balance box stores SQL NULL, not zero.
        QVERIFY(ScalarSql(db(), QStringLiteral("select startmoney from tAccount where id = ?"), { id }).isNull());
        // The list row is refreshed in place with the new name, and no row is added.
        QCOMPARE(list->grid()->value(1, QStringLiteral("name")).toString(), QStringLiteral("工行基本户"));
        QCOMPARE(accountCount(), 2);
    }

    // A failure while saving: the message titled "提示" with the error icon, nothing stored, the
    // editor closed.
    void saveFailureClosesEditor()
    {
        run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        auto* editor = run<TFrmAddAccount>(QStringLiteral("AddAccount"));
        QPointer<TFrmAddAccount> guard(editor);
        edit(editor, "EditName")->setText(QStringLiteral("现金"));
        // 1.2.3 passes the empty-name check and fails only when written.
        edit(editor, "EditStartMoney")->setText(QStringLiteral("1.2.3")); // pasted past the box's check
        child<QPushButton>(editor, "Save")->click();
        // Exactly one message appears, the error, with no success message after it.
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(m_p->lastText(), QStringLiteral("保存过程出现问题，请检出数据并联系管理员！"));
        QCOMPARE(m_p->messages.last().icon, Prompter::Icon::Critical);
        flushDeletes();
        // Unlike the refused empty name in addWithEnter, a write failure deletes the editor, and
        // nothing is stored.
        QVERIFY(!guard);
        QCOMPARE(accountCount(), 0);
    }

    void deleteAccount()
    {
        add(QStringLiteral("现金"));
        add(QStringLiteral("农行"));
        // Payments refer to an account by name in tPay.account, which marks the second account as
        // used.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, account) values ('SK1', '农行')"));
        auto* list = run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        list->grid()->setCurrentRow(1);
        // The scripted No answers the confirmation, so both accounts remain.
        m_p->answer(QMessageBox::No);
        // The command is run only for its prompts. It opens no window, and its result is not
        // checked.
        run<QDialog>(QStringLiteral("DelAccount"));
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(accountCount(), 2);
        m_p->answer(QMessageBox::Yes);
        // The list's own action runs the same deletion. The scripted Yes passes the confirmation
        // and reaches the in-use check.
        child<QAction>(list, "DelAccount")->trigger();
        // Payments name it: refused with a hint, nothing deleted.
        QCOMPARE(m_p->lastText(), QStringLiteral("该账户已在收款付款单中使用，不能删除！"));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(accountCount(), 2);
        ExecSql(db(), QStringLiteral("delete from tPay"));
        // The current row is set again so that the next attempt addresses the second account.
        list->grid()->setCurrentRow(1);
        m_p->answer(QMessageBox::Yes);
        child<QAction>(list, "DelAccount")->trigger();
        // With the payment gone the deletion succeeds, and both the grid and the count label drop
        // to one.
        QCOMPARE(accountCount(), 1);
        QCOMPARE(list->grid()->value(0, QStringLiteral("name")).toString(), QStringLiteral("现金"));
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条账户信息"));
    }

    // Without the list, AddAccount opens the editor on its own; EditAccount and DelAccount have
    // no row to work on and do nothing.
    void commandsWithoutList()
    {
        add(QStringLiteral("现金"));
        // No list is open, so no account is published as the target.
        QVERIFY(!CommandTarget::get(CommandTarget::Account).isValid());
        QVERIFY(!run<QDialog>(QStringLiteral("EditAccount")));
        QVERIFY(!run<QDialog>(QStringLiteral("DelAccount")));
        // Neither command prompts, not even for the delete confirmation.
        QVERIFY(m_p->messages.isEmpty());
        auto* editor = run<TFrmAddAccount>(QStringLiteral("AddAccount"));
        QVERIFY(editor && editor->isAddMode());
        edit(editor, "EditName")->setText(QStringLiteral("邮储"));
        child<QPushButton>(editor, "Save")->click();
        // The account added without a list is stored next to the one made by add.
        QCOMPARE(accountCount(), 2);

        // With an empty list, EditAccount does nothing either.
        ExecSql(db(), QStringLiteral("delete from tAccount"));
        run<TFrmSetAccount>(QStringLiteral("SetAccount"));
        // An open list with no rows still gives EditAccount nothing to open.
        QVERIFY(!run<QDialog>(QStringLiteral("EditAccount")));
    }
};

// QTEST_MAIN creates a full QApplication, which the windows and key and mouse events need.
QTEST_MAIN(TestAccountWindow)
#include "tst_account_window.moc"
