/*
 * Drives the other income and expense list (TFrmOtherCash) and its add/edit dialog
 * (TFrmAddOtherCash) through the main window's SetOtherCash command. editorChecks opens the
 * expense editor with one field wrong per data row. It expects exactly one prompt, no stored row
 * and focus on the faulty box. listTools seeds item types, saves one expense, and then works the
 * list's type filter, item list, edit and delete. Each test gets a fresh main window from init and
 * loses it in cleanup. Dialogs are reached through WindowHost::lastOpened() because hosting is
 * made non-blocking once, before any test.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "money/ui/TFrmAddOtherCash.h"
#include "money/ui/TFrmOtherCash.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

// Other income and expense: the editor's checks in their order, the list's tools, the item list
// by type, edit keeping the kind.
class TestOtherCashWindow : public MainWindowTest {
    Q_OBJECT

    int rows() const { return ScalarSql(db(), QStringLiteral("select count(*) from tOtherCash"), {}, 0).toInt(); }
    // Sets the four combo boxes through their edit text and the amount as raw text, so Save
    // validates exactly what a user would have typed; an empty string leaves that box blank.
    static void fill(TFrmAddOtherCash* e, const QString& item, const QString& user, const QString& account,
        const QString& cashtype, const QString& money)
    {
        child<QComboBox>(e, "ComboOtherCashName")->setEditText(item);
        child<QComboBox>(e, "ComboUser")->setEditText(user);
        child<QComboBox>(e, "ComboAccount")->setEditText(account);
        child<QComboBox>(e, "ComboCashType")->setEditText(cashtype);
        child<QLineEdit>(e, "EditMoney")->setText(money);
    }

private slots:
    // Runs once before every test so that dialogs opened by the windows return at once, can be
    // found through WindowHost::lastOpened() and do not block the test.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init() { openMainWindow(); }

    void cleanup() { closeMainWindow(); }

    void editorChecks_data()
    {
        QTest::addColumn<QStringList>("boxes"); // item, user, account, cashtype, money
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row fills only the boxes before the one that should fail, so together the rows fix
        // the order of the checks: item name, handler, account, payment method, amount.
        QTest::newRow("item first") << QStringList { "", "", "", "", "x" } << "项目名称不能为空！"
                                    << "ComboOtherCashName";
        QTest::newRow("handler") << QStringList { "房租", "", "", "", "x" } << "经办人不能为空！"
                                 << "ComboUser";
        QTest::newRow("account") << QStringList { "房租", "张三", "", "", "x" } << "账户不能为空！"
                                 << "ComboAccount";
        QTest::newRow("method") << QStringList { "房租", "张三", "现金", "", "x" } << "支付方式不能为空！"
                                << "ComboCashType";
        // "." is not a number, so with every other box filled only the amount check can fail here.
        QTest::newRow("amount") << QStringList { "房租", "张三", "现金", "现金", "." }
                                << "请输入正确的金额（0或更大的数值）！"
                                << "EditMoney";
    }
    void editorChecks()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto* list = run<TFrmOtherCash>(QStringLiteral("SetOtherCash"));
        QVERIFY(list);
        // AddExpend must open the editor in add mode on the expense page; the caption and title
        // checks show that the expense kind was chosen.
        child<QAction>(list, "AddExpend")->trigger();
        auto* e = qobject_cast<TFrmAddOtherCash*>(WindowHost::lastOpened());
        QVERIFY(e && e->isAddMode());
        QCOMPARE(e->pageCaption(), QStringLiteral("支出"));
        QCOMPARE(e->windowTitle(), QStringLiteral("新增"));
        e->show();
        // The editor has to be shown and made active for QApplication::focusWidget() to report the
        // box a failed check moved focus to.
        QApplication::setActiveWindow(e);
        fill(e, boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]);
        child<QPushButton>(e, "Save")->click();
        // Exactly one prompt is expected: the checks stop at the first failure instead of
        // reporting every empty box.
        QCOMPARE(m_p->texts(), QStringList({ message }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(rows(), 0);
        // Nothing is stored and the editor stays open, so the user can correct the field that has
        // focus.
        QVERIFY(e->isVisible());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    void listTools()
    {
        // n numbers the inserted types T1, T2, T3: one income item and two expense items, so the
        // editor and the list can be checked to offer only one kind.
        int n = 0;
        for (const auto& [type, name] :
            { std::pair { "income", "利息" }, std::pair { "expend", "房租" }, std::pair { "expend", "水电" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QLatin1String(type), QStringLiteral("T%1").arg(++n), QString::fromUtf8(name) });
        auto* list = run<TFrmOtherCash>(QStringLiteral("SetOtherCash"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("其他收入支出"));
        // The list opens with its first date 30 days before today.
        QCOMPARE(child<QDateEdit>(list, "DateTimePicker1")->date(), QDate::currentDate().addDays(-30));
        child<QAction>(list, "AddExpend")->trigger();
        auto* e = qobject_cast<TFrmAddOtherCash*>(WindowHost::lastOpened());
        QVERIFY(e);
        // The expense editor's item box leaves out the income item "利息" and offers the expense
        // item "房租".
        QVERIFY(child<QComboBox>(e, "ComboOtherCashName")->findText(QStringLiteral("利息")) < 0);
        QVERIFY(child<QComboBox>(e, "ComboOtherCashName")->findText(QStringLiteral("房租")) >= 0);
        fill(e, QStringLiteral("房租"), QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("转账"),
            QStringLiteral("300"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条其他收入支出记录"));
        // A saved expense of 300 appears in the list as -300, the sign coming from the kind.
        QCOMPARE(Money(list->grid()->value(0, QStringLiteral("tmon"))), Money(-300));

        // "费用" offers the expense items only when the item list drops down.
        child<QRadioButton>(list, "RadioExpend")->click();
        // fillItems is called directly in place of dropping the list down; with the expense radio
        // chosen, only the two expense names are offered, in the order expected here.
        list->fillItems();
        auto* names = child<QComboBox>(list, "ComboName");
        QStringList offered;
        for (int i = 0; i < names->count(); ++i)
            offered << names->itemText(i);
        QCOMPARE(offered, QStringList({ "房租", "水电" }));
        child<QRadioButton>(list, "RadioIncome")->click();
        // Searching for income hides the single expense; searching again with "all" shows it once
        // more.
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 0);
        child<QRadioButton>(list, "RadioAll")->click();
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 1);

        // Editing an expense keeps its kind.
        child<QAction>(list, "EditOtherCash")->trigger();
        e = qobject_cast<TFrmAddOtherCash*>(WindowHost::lastOpened());
        // Edit opens the current row in edit mode, titled "编辑", still on the expense page.
        QVERIFY(e && !e->isAddMode());
        QCOMPARE(e->windowTitle(), QStringLiteral("编辑"));
        QCOMPARE(e->pageCaption(), QStringLiteral("支出"));
        child<QLineEdit>(e, "EditMoney")->setText(QStringLiteral("250"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(Money(list->grid()->value(0, QStringLiteral("tmon"))), Money(-250));
        // The stored sign stays -1 after the amount changes from 300 to 250, so editing does not
        // turn the expense into income.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select \"sign\" from tOtherCash")).toInt(), -1);

        // A No answer to the delete question leaves the row; a Yes then removes it from the table
        // and from the grid.
        m_p->answer(QMessageBox::No);
        child<QAction>(list, "DelOtherCash")->trigger();
        QCOMPARE(rows(), 1);
        m_p->answer(QMessageBox::Yes);
        child<QAction>(list, "DelOtherCash")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(rows(), 0);
        QCOMPARE(list->grid()->rowCount(), 0);
        // An empty list: nothing to edit or delete.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // With no row left, edit and delete must neither open a dialog nor show a message; the
        // QPointer keeps the comparison valid if the earlier dialog has been deleted meanwhile.
        const int messages = m_p->messages.size();
        child<QAction>(list, "EditOtherCash")->trigger();
        child<QAction>(list, "DelOtherCash")->trigger();
        QCOMPARE(WindowHost::lastOpened(), before.data());
        QCOMPARE(m_p->messages.size(), messages);
    }
};

// QTEST_MAIN creates the QApplication that widget tests need and runs every private slot as a
// test.
QTEST_MAIN(TestOtherCashWindow)
#include "tst_othercash_window.moc"
