/*
 * Tests the invoice editor TFrmAddInvoice, the invoice list TFrmRInvoice and the per-partner
 * summary TFrmRCustInvoiceCount by running commands in a fresh main window for each test.
 * WindowHost is non-blocking, so each dialog can be filled in after it opens. Issued and received
 * invoices share tInvoice and are told apart by billtype. A KP or SP suffix on a command picks the
 * kind, and editing a saved invoice keeps its kind. Tests write to tPay, tPayDetail, tInvoice and
 * tCustom directly with ExecSql, then check what the windows show, what saves store, which
 * messages appear and where focus lands after a failed check. pickEditDelete swaps the global
 * Pickers::PartnerPicker for a stub and puts the old one back.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FilterBar.h"
#include "app/ui/FindAction.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "money/ui/TFrmAddInvoice.h"
#include "money/ui/TFrmRCustInvoiceCount.h"
#include "money/ui/TFrmRInvoice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The invoice editor through the main window's commands: the checks in their order, the amount
// still to invoice on picking a partner, edit keeping the kind, delete with its question.
class TestInvoiceWindow : public MainWindowTest {
    Q_OBJECT

    int invoiceCount() const { return ScalarSql(db(), QStringLiteral("select count(*) from tInvoice"), {}, 0).toInt(); }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init() { openMainWindow(); }

    void cleanup() { closeMainWindow(); }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message"); // empty: saved
        // The object name of the widget expected to hold focus after a failed check; it stays
        // empty for the saved row.
        QTest::addColumn<QString>("focus");
        // The amount "." is invalid in the first three rows. They show that the checks run
        // partner, then handler, then amount, and stop at the first failure.
        QTest::newRow("partner first") << ""
                                       << "."
                                       << ""
                                       << "往来单位不能为空！"
                                       << "EditCust";
        QTest::newRow("handler next") << "华联超市"
                                      << "."
                                      << " "
                                      << "经办人不能为空！"
                                      << "ComboUser";
        QTest::newRow("amount last") << "华联超市"
                                     << "."
                                     << "张三"
                                     << "请输入正确的金额（0或更大的数值）！"
                                     << "EditMoney";
        // A 17-digit amount fails on range rather than on format. Only part of its message is
        // required, via contains below.
        QTest::newRow("absurd amount") << "华联超市"
                                       << "99999999999999999"
                                       << "张三"
                                       << "超出允许的范围"
                                       << "EditMoney";
        QTest::newRow("saved") << "华联超市"
                               << "120.5"
                               << "张三"
                               << ""
                               << "";
    }
    void saveChecks()
    {
        QFETCH(QString, partner);
        QFETCH(QString, money);
        QFETCH(QString, user);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // AddInvoiceKP opens an editor for an issued invoice, titled 新增 and captioned 开票, with a
        // code of KP followed by today's yyyyMMdd.
        auto* e = run<TFrmAddInvoice>(QStringLiteral("AddInvoiceKP"));
        QVERIFY(e && e->isAddMode());
        QCOMPARE(e->windowTitle(), QStringLiteral("新增"));
        QCOMPARE(e->pageCaption(), QStringLiteral("开票"));
        const QString code = child<QLineEdit>(e, "EditCashCode")->text();
        QVERIFY(code.startsWith(QStringLiteral("KP") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        QPointer<TFrmAddInvoice> editor(e);
        // The editor is shown and made active so that QApplication::focusWidget reflects the focus
        // the failed check sets.
        e->show();
        QApplication::setActiveWindow(e);
        child<QLineEdit>(e, "EditCust")->setText(partner);
        child<QLineEdit>(e, "EditMoney")->setText(money);
        child<QComboBox>(e, "ComboUser")->setEditText(user);
        child<QPushButton>(e, "Save")->click();
        if (message.isEmpty()) {
            QCOMPARE(m_p->texts(), QStringList({ "保存成功！" }));
            QCOMPARE(ScalarSql(db(), QStringLiteral("select billtype from tInvoice where cashcode = ?"), { code })
                         .toString(),
                QStringLiteral("开票"));
            QVERIFY(!editor || !editor->isVisible());
            return;
        }
        // Exactly one message must appear, and its text only has to contain the expected part.
        QCOMPARE(m_p->messages.size(), 1);
        QVERIFY2(m_p->lastText().contains(message), qPrintable(m_p->lastText()));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(invoiceCount(), 0);
        QVERIFY(editor && editor->isVisible());
        // Compared by object name; no focus widget at all gives an empty string.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    // A number taken since the window opened is named, replaced, and the next save stores it.
    void numberTakenMeanwhile()
    {
        // The editor's code is written into tInvoice behind its back, so the first save hits a
        // duplicate. It reports it, puts a new code in the box and stores nothing. The second
        // click stores the row under the new code.
        auto* e = run<TFrmAddInvoice>(QStringLiteral("AddInvoiceSP"));
        QVERIFY(e);
        const QString code = child<QLineEdit>(e, "EditCashCode")->text();
        ExecSql(db(), QStringLiteral("insert into tInvoice (cashcode, billtype) values (?, '收票')"), { code });
        child<QLineEdit>(e, "EditCust")->setText(QStringLiteral("供应商甲"));
        child<QComboBox>(e, "ComboUser")->setEditText(QStringLiteral("张三"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(m_p->texts(), QStringList({ "单号重复！请再次点击保存！" }));
        const QString fresh = child<QLineEdit>(e, "EditCashCode")->text();
        QVERIFY(fresh != code);
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select custname from tInvoice where cashcode = ?"), { fresh }).toString(),
            QStringLiteral("供应商甲"));
    }

    // Picking a partner proposes what is still to invoice; editing keeps the kind; delete asks.
    void pickEditDelete()
    {
        // Payment FK1 to the supplier has sign -1 and a 1000 detail, and 600 has already been
        // received on SP0. Picking that partner therefore proposes 1000 - 600 = 400, both in the
        // amount box and in the caption.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, custname, \"sign\") values ('FK1', '供应商甲', -1)"));
        ExecSql(db(), QStringLiteral("insert into tPayDetail (billcode, paymoney) values ('FK1', 1000)"));
        ExecSql(db(),
            QStringLiteral("insert into tInvoice (cashcode, billtype, custname, \"money\") "
                           "values ('SP0', '收票', '供应商甲', 600)"));
        QString caller;
        // The real picker is kept here and put back before the editor k is closed, so later tests
        // use it again.
        const Pickers::PartnerPickerFn saved = Pickers::PartnerPicker;
        // The stub records the caller name and calls done at once with the partner, so the click's
        // effects can be checked straight after it.
        Pickers::PartnerPicker = [&caller](QWidget*, const QString& c, std::function<void(const QString&)> done) {
            caller = c;
            done(QStringLiteral("供应商甲"));
        };
        auto* e = run<TFrmAddInvoice>(QStringLiteral("AddInvoiceSP"));
        QVERIFY(e);
        child<QToolButton>(e, "SelectCust")->click();
        QCOMPARE(caller, QStringLiteral("FrmAddInvoice"));
        QCOMPARE(child<QLineEdit>(e, "EditCust")->text(), QStringLiteral("供应商甲"));
        QCOMPARE(child<QLineEdit>(e, "EditMoney")->text(), QStringLiteral("400"));
        QCOMPARE(e->pageCaption(), QStringLiteral("付款【供应商甲】未收票金额400"));
        // No receipts from this partner: the box is emptied for an issued invoice.
        auto* k = run<TFrmAddInvoice>(QStringLiteral("AddInvoiceKP"));
        child<QToolButton>(k, "SelectCust")->click();
        QCOMPARE(child<QLineEdit>(k, "EditMoney")->text(), QString());
        Pickers::PartnerPicker = saved;
        k->reject();

        child<QComboBox>(e, "ComboUser")->setEditText(QStringLiteral("张三"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        // The only tInvoice row other than SP0 is the invoice just saved.
        const QString code
            = ScalarSql(db(), QStringLiteral("select cashcode from tInvoice where cashcode <> 'SP0'")).toString();

        // CommandTarget names the invoice that EditInvoiceSP opens. It opens in edit mode, titled
        // 编辑, with a caption of kind and partner.
        CommandTarget::set(CommandTarget::Invoice, code);
        e = run<TFrmAddInvoice>(QStringLiteral("EditInvoiceSP"));
        QVERIFY(e && !e->isAddMode());
        QCOMPARE(e->windowTitle(), QStringLiteral("编辑"));
        QCOMPARE(e->pageCaption(), QStringLiteral("收票-供应商甲"));
        child<QLineEdit>(e, "EditMoney")->setText(QStringLiteral("300"));
        child<QPushButton>(e, "Save")->click();
        // Saving with an amount of 300 keeps billtype as 收票.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select billtype from tInvoice where cashcode = ?"), { code }).toString(),
            QStringLiteral("收票"));

        // Answering No keeps both rows, SP0 and the saved one; answering Yes then deletes one,
        // leaving 1.
        m_p->answer(QMessageBox::No);
        QVERIFY(RunAction(QStringLiteral("DelInvoiceSP")));
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(invoiceCount(), 2);
        m_p->answer(QMessageBox::Yes);
        QVERIFY(RunAction(QStringLiteral("DelInvoiceSP")));
        QCOMPARE(invoiceCount(), 1);
    }

    // The list: kinds, edit and delete through the command of the row's kind, the record count.
    void listCommands()
    {
        // Three invoices dated today are written: one received, one issued and one of another
        // kind. The default list shows all three, and the count label says 3.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        ExecSql(db(),
            QStringLiteral("insert into tInvoice (cashcode, adddate, billtype, custname, \"money\", \"user\") values "
                           "('SP1', ?, '收票', '供应商甲', 100, '张三'), ('KP1', ?, '开票', '客户乙', 50, '张三'), "
                           "('XX1', ?, '其他', '客户乙', 5, '张三')"),
            { today, today, today });
        auto* list = run<TFrmRInvoice>(QStringLiteral("RInvoice"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("发票查询"));
        QCOMPARE(list->grid()->rowCount(), 3);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有3条发票记录"));
        auto* type = child<QComboBox>(list, "ComboType");
        // Changing the type combo refilters the list at once, with no search click, leaving only
        // KP1.
        type->setCurrentText(QStringLiteral("开票"));
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->value(0, QStringLiteral("cashcode")).toString(), QStringLiteral("KP1"));
        // The row's kind picks the command: an issued invoice opens the KP editor.
        child<QAction>(list, "EditCash")->trigger();
        auto* e = qobject_cast<TFrmAddInvoice*>(WindowHost::lastOpened());
        QVERIFY(e && !e->isAddMode());
        QCOMPARE(e->pageCaption(), QStringLiteral("开票-客户乙"));
        child<QLineEdit>(e, "EditMoney")->setText(QStringLiteral("75"));
        child<QPushButton>(e, "Save")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        const int money = list->grid()->columnIndex(QStringLiteral("money"));
        QCOMPARE(list->grid()->footerText(money), QStringLiteral("75.00"));

        type->setCurrentText(QStringLiteral("全部"));
        QCOMPARE(list->grid()->rowCount(), 3);
        // A row of another kind does nothing.
        list->grid()->setCurrentRow(2);
        QCOMPARE(list->grid()->currentValue(QStringLiteral("cashcode")).toString(), QStringLiteral("XX1"));
        QPointer<QDialog> before = WindowHost::lastOpened();
        const int messages = m_p->messages.size();
        child<QAction>(list, "EditCash")->trigger();
        child<QAction>(list, "DelCash")->trigger();
        QCOMPARE(WindowHost::lastOpened(), before.data());
        QCOMPARE(m_p->messages.size(), messages);

        // Deleting row 0 with Yes asks first, then drops it from tInvoice and the grid and updates
        // the count label to 2.
        list->grid()->setCurrentRow(0);
        m_p->answer(QMessageBox::Yes);
        child<QAction>(list, "DelCash")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(invoiceCount(), 2);
        QCOMPARE(list->grid()->rowCount(), 2);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有2条发票记录"));
    }

    // Each summary mode: its caption, its layout's columns, its own add shortcut only, and the
    // saved invoice showing at once.
    void summaryModes()
    {
        // The tCustom row is what gives the partner a row in the summary, with bqpay 0 before any
        // invoice.
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('C1', '供应商甲')"));
        // Both modes run in one test: each has its own title, offers only its own AddInvoice
        // action, and its layout has the wpay column.
        for (const QString& mode : { QStringLiteral("SP"), QStringLiteral("KP") }) {
            auto* w = run<TFrmRCustInvoiceCount>(QStringLiteral("RCustInvoiceCount") + mode);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(),
                mode == QLatin1String("SP") ? QStringLiteral("往来单位收票汇总") : QStringLiteral("往来单位开票汇总"));
            const QString other = mode == QLatin1String("SP") ? QStringLiteral("KP") : QStringLiteral("SP");
            QVERIFY(w->findChild<QAction*>(QStringLiteral("AddInvoice") + mode));
            QVERIFY(!w->findChild<QAction*>(QStringLiteral("AddInvoice") + other));
            QVERIFY(w->grid()->columnIndex(QStringLiteral("wpay")) >= 0);
            // The partner's row is found by name, since the grid's order is not asserted.
            const int row = [&] {
                for (int i = 0; i < w->grid()->rowCount(); ++i)
                    if (w->grid()->value(i, QStringLiteral("custname")).toString() == QStringLiteral("供应商甲"))
                        return i;
                return -1;
            }();
            QVERIFY(row >= 0);
            QCOMPARE(Money(w->grid()->value(row, QStringLiteral("bqpay"))), Money());

            // Saving 40 through the window's own add action updates the same row at once: bqpay
            // becomes 40 and wpay -40 in either mode.
            w->findChild<QAction*>(QStringLiteral("AddInvoice") + mode)->trigger();
            auto* e = qobject_cast<TFrmAddInvoice*>(WindowHost::lastOpened());
            QVERIFY(e);
            child<QLineEdit>(e, "EditCust")->setText(QStringLiteral("供应商甲"));
            child<QLineEdit>(e, "EditMoney")->setText(QStringLiteral("40"));
            child<QComboBox>(e, "ComboUser")->setEditText(QStringLiteral("张三"));
            child<QPushButton>(e, "Save")->click();
            QCOMPARE(Money(w->grid()->value(row, QStringLiteral("bqpay"))), Money(40));
            QCOMPARE(Money(w->grid()->value(row, QStringLiteral("wpay"))), Money(-40));
            // Closes this summary before the next mode opens its own.
            w->reject();
        }
    }

    // The partner category box limits the list to the partners under the chosen category, its
    // subcategories included; emptied, every partner is back.
    void summaryCategory()
    {
        // Category codes nest by prefix: 0102 lies under 01, and 02 is a separate branch.
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname, typecode) values ('C1', '供应商甲', '01'), "
                           "('C2', '供应商乙', '0102'), ('C3', '客户丙', '02')"));
        auto* w = run<TFrmRCustInvoiceCount>(QStringLiteral("RCustInvoiceCountSP"));
        QVERIFY(w);
        auto names = [w] {
            QStringList n;
            for (int i = 0; i < w->grid()->rowCount(); ++i)
                n << w->grid()->value(i, QStringLiteral("custname")).toString();
            return n;
        };
        // Filtering by 01 gives both suppliers, 0102 only the second, 03 nobody, and an empty code
        // all three partners.
        const struct {
            const char* code;
            QStringList expected;
        } cases[] = {
            { "01", { QStringLiteral("供应商乙"), QStringLiteral("供应商甲") } },
            { "0102", { QStringLiteral("供应商乙") } },
            { "03", {} },
            { "", { QStringLiteral("供应商乙"), QStringLiteral("供应商甲"), QStringLiteral("客户丙") } },
        };
        // Both sides are sorted, so only the set of names shown is compared, not their order.
        for (const auto& c : cases) {
            child<QLineEdit>(w, "EditTypeCode")->setText(QLatin1String(c.code));
            child<QPushButton>(w, "BtnSearch")->click();
            QStringList got = names();
            got.sort();
            QStringList want = c.expected;
            want.sort();
            QCOMPARE(got, want);
        }
        // Only the category code is typed; the category name box is read-only.
        QVERIFY(child<QLineEdit>(w, "EditCustType")->isReadOnly());
        w->reject();
    }
};

QTEST_MAIN(TestInvoiceWindow)
#include "tst_invoice_window.moc"
