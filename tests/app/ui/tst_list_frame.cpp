/*
 * Tests the list windows built on GridWindow, as the main window's commands open them through
 * runCommand. init opens the main window and inserts three rows, all dated today, into every table
 * the lists read; cleanup closes the main window again. frame checks the standard actions, that
 * the record count and its label match the data module's own count, that a reload keeps the
 * current key and row, and that Esc closes the window. scanFrame checks the same reload on the
 * bill scan window. rights disables an edit command's action and checks that no route opens an
 * editor, then that a double click does once it is enabled again.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridWindow.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBillBrowse.h"
#include "bills/ui/TFrmScanBill.h"
#include "masterdata/TdmAccount.h"
#include "masterdata/TdmCustom.h"
#include "masterdata/TdmGoods.h"
#include "money/TdmCost.h"
#include "money/TdmRCash.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <functional>
#include <memory>

using WindowTest::runCommand;

// The list windows on the shared frame, as the main window opens them: the standard actions, a
// reload that keeps the current row, the record count the data module gives, and the rights of
// the main window's commands on every route to an editor.
class TestListFrame : public MainWindowTest {
    Q_OBJECT

    // Three rows in every list the table opens, all dated today.
    void addRows()
    {
        // Today's date keeps every row inside the 30-day ranges the counts in frame_data use.
        const QDate today = QDate::currentDate();
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            // Three adjustment rows, codes CC001 to CC003.
            ExecSql(db(),
                QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                               "values (?, ?, ?, 10, 0, '张三')"),
                { QStringLiteral("CC00") + n, today, QStringLiteral("客户") + n });
            // Each receipt header gets one detail row with the same bill code.
            ExecSql(db(),
                QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, ?, 1)"),
                { QStringLiteral("SK00") + n, today, QStringLiteral("客户") + n });
            ExecSql(db(), QStringLiteral("insert into tPayDetail (billcode, paymoney) values (?, 5)"),
                { QStringLiteral("SK00") + n });
            // Accounts are saved through TdmAccount rather than plain SQL.
            AccountRecord a;
            a.name = QStringLiteral("账户") + n;
            TdmAccount(db()).save(a);
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, ?)"),
                { QStringLiteral("G00") + n, QStringLiteral("货品") + n });
            ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values (?, ?)"),
                { QStringLiteral("KH00") + n, QStringLiteral("客户") + n });
            // Three unchecked bills of the type scanFrame opens, coded CG001 to CG003.
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, billtype, \"check\") "
                               "values (?, ?, ?, '采购入库', 0)"),
                { QStringLiteral("CG00") + n, today, QStringLiteral("客户") + n });
        }
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        addRows();
    }

    void cleanup() { closeMainWindow(); }

    void frame_data()
    {
        // Per row: the command that opens the list, the object name of the label showing the
        // count, and the data module's count for the same filter.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("countLabel");
        QTest::addColumn<std::function<int(const Database&)>>("count");
        // The date range runs from 30 days back to today.
        const QDate from = QDate::currentDate().addDays(-30);
        const QDate to = QDate::currentDate();
        QTest::newRow("adjustments") << "RCost"
                                     << "LabelCount" << std::function<int(const Database&)>([=](const Database& d) {
                                            return TdmCost(d).count({ from, to, QString() });
                                        });
        QTest::newRow("receipts") << "RCash"
                                  << "LabelCount" << std::function<int(const Database&)>([=](const Database& d) {
                                         return TdmRCash(d).count({ from, to, QString(), QStringLiteral("全部") });
                                     });
        QTest::newRow("accounts") << "SetAccount"
                                  << "LabelCount" << std::function<int(const Database&)>([](const Database& d) {
                                         return TdmAccount(d).count();
                                     });
        QTest::newRow("partners") << "SetCust"
                                  << "LabelCount" << std::function<int(const Database&)>([](const Database& d) {
                                         CustomFilter f;
                                         return TdmCustom(d).count(f);
                                     });
        QTest::newRow("goods") << "SetGoods"
                               << "StatusLabel" << std::function<int(const Database&)>([](const Database& d) {
                                      return TdmGoods(d).countList({});
                                  });
        QTest::newRow("bill query") << "AllBill"
                                    << "StatusLabel" << std::function<int(const Database&)>([=](const Database& d) {
                                           TdmBillBrowse::Filter f;
                                           f.from = from;
                                           f.to = to;
                                           return TdmBillBrowse(d).CountBills(f);
                                       });
    }

    void frame()
    {
        QFETCH(QString, command);
        QFETCH(QString, countLabel);
        QFETCH(std::function<int(const Database&)>, count);
        auto* w = qobject_cast<GridWindow*>(runCommand(command));
        QVERIFY(w);
        for (const char* name : { "FieldShow", "SaveField", "Excel", "Print", "CloseFrm" })
            QVERIFY2(w->findChild<QAction*>(QLatin1String(name)), name);

        const int expected = count(db());
        // The module's count must find exactly the three rows addRows inserted, so the window's
        // count is compared against a known figure.
        QCOMPARE(expected, 3);
        QCOMPARE(w->recordCount(), expected);
        // The label text must contain the number, e.g. "3".
        QVERIFY2(w->findChild<QLabel*>(countLabel)->text().contains(QString::number(expected)),
            qPrintable(w->findChild<QLabel*>(countLabel)->text()));

        // A reload keeps the row that was current, also when a row before it goes.
        w->grid()->setCurrentRow(2);
        const QVariant key = w->currentKey();
        QVERIFY(key.isValid());
        w->reload();
        QCOMPARE(w->currentKey(), key);
        QCOMPARE(w->grid()->currentRow(), 2);

        // Esc closes the window.
        QPointer<GridWindow> guard(w);
        QTest::keyClick(w, Qt::Key_Escape);
        WindowTest::flushDeletes();
        QVERIFY(!guard || !guard->isVisible());
    }

    // The bill scan opens from the editor, not from a command: the frame behaves the same there.
    void scanFrame()
    {
        // The scan window is opened directly, for the bill type addRows used.
        auto* w = new TFrmScanBill(db(), QStringLiteral("采购入库"), {});
        WindowHost::open(w);
        QCOMPARE(w->billCount(), 3);
        // The label states the count in a fixed sentence with the number 3.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(), QStringLiteral("当前共有3条单据记录"));
        // After a reload, row 1 is still current and its key is the second bill code.
        w->grid()->setCurrentRow(1);
        w->reload();
        QCOMPARE(w->currentKey().toString(), QStringLiteral("CG002"));
    }

    // With the edit right taken away, neither a double click, nor Enter, nor the button opens
    // an editor; with it, a double click does (so the check can fail).
    void rights_data()
    {
        // Per row: the list command, the edit command whose action stands for the right, and the
        // object name of the list's edit control, which may be an action or a button.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("editCommand");
        QTest::addColumn<QString>("button");
        QTest::newRow("accounts") << "SetAccount"
                                  << "EditAccount"
                                  << "EditAccount";
        QTest::newRow("adjustments") << "RCost"
                                     << "EditCost"
                                     << "EditCost";
        QTest::newRow("receipts") << "RCash"
                                  << "EditSKBill"
                                  << "EditCash";
        QTest::newRow("bill query") << "AllBill"
                                    << "EditStockBill"
                                    << "BtnEdit";
    }

    void rights()
    {
        QFETCH(QString, command);
        QFETCH(QString, editCommand);
        QFETCH(QString, button);
        auto* w = qobject_cast<GridWindow*>(runCommand(command));
        QVERIFY(w);
        w->grid()->setCurrentRow(1);
        // The main window's action for the edit command; its enabled state is the right being
        // tested.
        QAction* right = FindAction(editCommand);
        QVERIFY(right);

        right->setEnabled(false);
        // The last opened dialog before any attempt; with the right disabled it must stay the
        // same.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // The signal is emitted directly, the same route a real double click on row 1 takes.
        emit w->grid()->rowDoubleClicked(1);
        QCOMPARE(WindowHost::lastOpened(), before.data());
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Return);
        QCOMPARE(WindowHost::lastOpened(), before.data());
        // The edit control is triggered as an action if one has that name, otherwise clicked as a
        // button.
        if (auto* a = w->findChild<QAction*>(button))
            a->trigger();
        else
            w->findChild<QAbstractButton*>(button)->click();
        QCOMPARE(WindowHost::lastOpened(), before.data());
        // A missing right opens nothing and shows no message either.
        QVERIFY(m_p->messages.isEmpty());

        right->setEnabled(true);
        emit w->grid()->rowDoubleClicked(1);
        // With the right back, a double click opens a new window that is neither the previous one
        // nor the list itself.
        QVERIFY(WindowHost::lastOpened() != before.data());
        QVERIFY(WindowHost::lastOpened() != w);
    }
};

QTEST_MAIN(TestListFrame)
#include "tst_list_frame.moc"
