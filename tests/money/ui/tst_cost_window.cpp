/*
 * Drives the adjustment editor TFrmAddCost and the adjustment list TFrmRCost through commands run
 * in the main window. init opens a main window before each test and cleanup closes it. WindowHost
 * is made non-blocking so that opened dialogs can be filled in by the test. fill types a partner,
 * payable, receivable and handler into an editor by widget object name. Each save is judged by the
 * messages shown, the rows in tCost and whether the editor is still open. The list tests check
 * that the grid, its footer total and its date and partner filters follow the changes.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TFrmRCost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The adjustment list and editor: save checks in their order, add, edit and delete from the list,
// the list's filters.
class TestCostWindow : public MainWindowTest {
    Q_OBJECT

    int costCount() const { return ScalarSql(db(), QStringLiteral("select count(*) from tCost"), {}, 0).toInt(); }
    // The handler is set as combo edit text, so any text can be typed, including a single space to
    // hit the blank check.
    static void fill(TFrmAddCost* e, const QString& partner, const QString& fk, const QString& sk, const QString& user)
    {
        child<QLineEdit>(e, "EditCust")->setText(partner);
        child<QLineEdit>(e, "EditFK")->setText(fk);
        child<QLineEdit>(e, "EditSK")->setText(sk);
        child<QComboBox>(e, "ComboUser")->setEditText(user);
    }

private slots:
    // Set once for the whole test case, before any window opens.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init() { openMainWindow(); }

    void cleanup() { closeMainWindow(); }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("fk");
        QTest::addColumn<QString>("sk");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message"); // empty: saved
        // The rows follow the order of the checks. An empty partner is reported first, even though
        // both amounts are 0 and the handler is empty too.
        QTest::newRow("partner first") << ""
                                       << "0"
                                       << "0"
                                       << ""
                                       << "往来单位不能为空，请选择往来单位！";
        // Once a partner is given, both amounts being 0 is reported before the still-empty
        // handler.
        QTest::newRow("both 0 before the handler") << "华联超市"
                                                   << "0"
                                                   << "0"
                                                   << ""
                                                   << "应收应付不能同时为0！";
        // A handler that is only a space counts as empty once one amount is non-zero.
        QTest::newRow("handler") << "华联超市"
                                 << "0"
                                 << "200"
                                 << " "
                                 << "经办人不能为空！";
        // A payable written as 0.00 with a receivable of 0 is saved; the both-zero message does
        // not appear for this spelling.
        QTest::newRow("0.00 and 0 pass") << "华联超市"
                                         << "0.00"
                                         << "0"
                                         << "张三"
                                         << "";
        // An empty payable box with a receivable of 0 is also saved.
        QTest::newRow("an empty box passes") << "华联超市"
                                             << ""
                                             << "0"
                                             << "张三"
                                             << "";
        QTest::newRow("negative receivable") << "华联超市"
                                             << "0"
                                             << "-50"
                                             << "张三"
                                             << "";
        // "1-2" gets the number message, the only row that fails a check after the handler.
        QTest::newRow("not a number") << "华联超市"
                                      << "1-2"
                                      << "0"
                                      << "张三"
                                      << "请输入正确的数值！";
    }
    void saveChecks()
    {
        QFETCH(QString, partner);
        QFETCH(QString, fk);
        QFETCH(QString, sk);
        QFETCH(QString, user);
        QFETCH(QString, message);
        // Add mode assigns a code starting with CC before any save; it is read first so the stored
        // row can be looked up by it.
        auto* e = run<TFrmAddCost>(QStringLiteral("AddCost"));
        QVERIFY(e && e->isAddMode());
        QCOMPARE(child<QLabel>(e, "LabelPage")->text(), QStringLiteral("新增"));
        const QString code = child<QLineEdit>(e, "EditBillCode")->text();
        QVERIFY(code.startsWith(QStringLiteral("CC")));
        // A QPointer is used so that an editor deleted on save reads as null instead of dangling.
        QPointer<TFrmAddCost> editor(e);
        fill(e, partner, fk, sk, user);
        child<QPushButton>(e, "Save")->click();
        if (message.isEmpty()) {
            QCOMPARE(m_p->texts(), QStringList({ "保存成功！" }));
            QCOMPARE(costCount(), 1);
            // The stored skcost must equal the receivable text as a number, so "-50" is stored as
            // -50.
            QCOMPARE(
                ScalarSql(db(), QStringLiteral("select skcost from tCost where billcode = ?"), { code }).toDouble(),
                sk.toDouble());
            QVERIFY(!editor || !editor->isVisible());
        } else {
            // A failed check shows exactly one message, under the 提示 title, stores nothing and
            // leaves the editor open.
            QCOMPARE(m_p->texts(), QStringList({ message }));
            QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
            QCOMPARE(costCount(), 0);
            QVERIFY(editor && editor->isVisible());
        }
    }

    // Add, edit and delete from the list; the list follows.
    void listAddEditDelete()
    {
        auto* list = run<TFrmRCost>(QStringLiteral("RCost"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("应收应付款调整"));
        // The list's start date defaults to 30 days before today.
        QCOMPARE(child<QDateEdit>(list, "DateTimePicker1")->date(), QDate::currentDate().addDays(-30));
        QCOMPARE(list->grid()->rowCount(), 0);

        // The list's own AddCost action opens the editor; because nothing blocks,
        // WindowHost::lastOpened hands it back.
        child<QAction>(list, "AddCost")->trigger();
        auto* e = qobject_cast<TFrmAddCost*>(WindowHost::lastOpened());
        QVERIFY(e);
        fill(e, QStringLiteral("华联超市"), QStringLiteral("0"), QStringLiteral("200"), QStringLiteral("张三"));
        child<QLineEdit>(e, "EditMemo")->setText(QStringLiteral("运费"));
        child<QPushButton>(e, "Save")->click();
        // After the save the list already shows the new row, and its footer totals the receivable
        // column: 200.00.
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->value(0, QStringLiteral("custname")).toString(), QStringLiteral("华联超市"));
        const int sk = list->grid()->columnIndex(QStringLiteral("skcost"));
        QCOMPARE(list->grid()->footerText(sk), QStringLiteral("200.00"));

        // A double click edits the current row.
        emit list->grid()->rowDoubleClicked(0);
        // The double click opens the same row in edit mode, with a caption naming the partner and
        // the stored payable shown as 0.
        e = qobject_cast<TFrmAddCost*>(WindowHost::lastOpened());
        QVERIFY(e && !e->isAddMode());
        QCOMPARE(child<QLabel>(e, "LabelPage")->text(), QStringLiteral("编辑-华联超市"));
        QCOMPARE(child<QLineEdit>(e, "EditFK")->text(), QStringLiteral("0"));
        // Changing the receivable to 250.5 updates the row in place: the count stays 1 and the
        // footer becomes 250.50.
        child<QLineEdit>(e, "EditSK")->setText(QStringLiteral("250.5"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(costCount(), 1);
        QCOMPARE(list->grid()->footerText(sk), QStringLiteral("250.50"));

        // Delete asks first; No keeps the row.
        m_p->answer(QMessageBox::No);
        QVERIFY(RunAction(QStringLiteral("DelCost")));
        QCOMPARE(costCount(), 1);
        m_p->answer(QMessageBox::Yes);
        // With Yes, the list's own action asks the same question, deletes the row and empties the
        // grid.
        child<QAction>(list, "DelCost")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(costCount(), 0);
        QCOMPARE(list->grid()->rowCount(), 0);
        // Nothing to edit: nothing opens.
        QPointer<QDialog> before = WindowHost::lastOpened();
        QVERIFY(RunAction(QStringLiteral("EditCost")));
        QCOMPARE(WindowHost::lastOpened(), before.data());
    }

    void listFilters()
    {
        // Three rows are written directly. CC2 is 40 days old, outside the default 30-day window,
        // so the list opens with CC1 and CC3.
        const QString insert
            = QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                             "values (?, ?, ?, ?, 0, '张三')");
        ExecSql(db(), insert, { "CC1", QDate::currentDate(), "华联超市", 10 });
        ExecSql(db(), insert, { "CC2", QDate::currentDate().addDays(-40), "华联超市", 20 });
        ExecSql(db(), insert, { "CC3", QDate::currentDate(), "宏达五金", 30 });
        auto* list = run<TFrmRCost>(QStringLiteral("RCost"));
        QCOMPARE(list->grid()->rowCount(), 2);
        // A part of the partner name keeps only CC1, and the search button applies it.
        child<QLineEdit>(list, "EditCust")->setText(QStringLiteral("华联"));
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 1);
        // Moving the start date back 60 days brings CC2 in, listed ahead of the newer CC1.
        child<QDateEdit>(list, "DateTimePicker1")->setDate(QDate::currentDate().addDays(-60));
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 2);
        QCOMPARE(list->grid()->value(0, QStringLiteral("billcode")).toString(), QStringLiteral("CC2"));
    }
};

QTEST_MAIN(TestCostWindow)
#include "tst_cost_window.moc"
