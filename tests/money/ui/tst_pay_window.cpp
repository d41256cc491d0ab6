/*
 * Drives the receipt and payment editor TfrmAddPay, its amount dialog TfrmPayMoney and the
 * receipts-and-payments list TFrmRCash through the main window's commands. Partners, bills and
 * adjustments are seeded straight into the database. A test opens a document with run<>, fills the
 * header combos, spreads an amount with the dialog or by typing into grid cells, and saves. It
 * then compares the grid's lines with the tPayDetail rows. cleanup insists that no unexpected
 * message or unused answer is left, then tears down dialogs, the main window and the session in a
 * fixed order.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/FindAction.h"
#include "app/ui/TFrmSelectDate.h"
#include "app/ui/WindowHost.h"
#include "money/TdmPay.h"
#include "money/ui/TFrmAddCost.h"
#include "money/ui/TFrmRCash.h"
#include "money/ui/TfrmAddPay.h"
#include "money/ui/TfrmPayMoney.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Delivers pending deleteLater() requests now; without this, widgets scheduled for deletion would
// live on into the next test.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the top-level dialogs first and deletes them afterwards, so the list being walked is
// not changed by the deletions; QPointer turns the delete into a no-op for a dialog already
// destroyed along with an earlier one.
void closeDialogs()
{
    QList<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w))
            open << w;
    for (const QPointer<QWidget>& w : std::as_const(open))
        delete w.data();
    flushDeletes();
}
} // namespace

// The receipt and payment window with its amount dialog, and the receipts-and-payments list that
// edits and deletes them through the main window's commands.
class TestPayWindow : public MainWindowTest {
    Q_OBJECT

    void addPartner(const QString& code, const QString& name, const char* startS = "0") const
    {
        // Inserts a partner whose startmoneys is startS (a decimal string, default "0") and whose
        // startmoneyf is 0; partnerChangeReplacesLines uses a non-zero startS to get an opening
        // receivable line.
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname, startmoneys, startmoneyf) values (?, ?, ?, 0)"),
            { code, name, Money(startS).toVariant() });
    }
    void addBill(const QString& code, const QString& kind, const QString& partner, const char* amount,
        const QDate& date = QDate::currentDate()) const
    {
        // Sale issues and purchase returns get sign -1, every other kind +1; each bill is stored
        // checked, in depot "总仓", dated date, with one detail line of quantity 1 whose price and
        // money both equal amount.
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", \"check\") "
                           "values (?, ?, ?, '总仓', ?, ?, 1)"),
            { code, date, partner, kind,
                kind == QStringLiteral("销售出库") || kind == QStringLiteral("采购退货") ? -1 : 1 });
        ExecSql(db(),
            QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                           "values (?, 'HP0001', ?, 1, 1, ?)"),
            { code, Money(amount).toVariant(), Money(amount).toVariant() });
    }
    int count(const char* table) const
    {
        // The table name is spliced into the SQL with arg(), so only literal table names are
        // passed in.
        return ScalarSql(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), {}, 0).toInt();
    }
    // Runs a main command and returns the window it opened (nullptr when none).
    static void fillHeader(TfrmAddPay* w, const QString& partner, const QString& user = QStringLiteral("张三"),
        const QString& cashtype = QStringLiteral("现金"), const QString& account = QStringLiteral("基本户"))
    {
        // The boxes are set by edit text, so a name that is not in a box's list still reaches the
        // window's checks.
        child<QComboBox>(w, "ComboCust")->setEditText(partner);
        child<QComboBox>(w, "ComboUser")->setEditText(user);
        child<QComboBox>(w, "ComboCashType")->setEditText(cashtype);
        child<QComboBox>(w, "ComboAccount")->setEditText(account);
    }
    // "item:paymoney" of each line shown, in the grid's order.
    static QStringList shownPay(TfrmAddPay* w)
    {
        QStringList out;
        DataGrid* g = w->grid();
        // paymoney is formatted to two decimals so the comparison does not depend on how the grid
        // holds the number.
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QStringLiteral("relationbill")).toString() + u':'
                    + Money(g->value(r, QStringLiteral("paymoney"))).toString(2);
        return out;
    }
    QStringList storedPay(const QString& billcode) const
    {
        QStringList out;
        // Ordered by relationbill so the result can be compared to a fixed list; a billcode with
        // no lines gives an empty list.
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select relationbill, paymoney from tPayDetail where billcode = ? order by relationbill"),
            { billcode });
        while (q.next())
            out << q.value(0).toString() + u':' + Money(q.value(1)).toString(2);
        return out;
    }
    // Types into a cell as the user does.
    static void typeInto(TfrmAddPay* w, int row, const char* field, const QVariant& value)
    {
        DataGrid* g = w->grid();
        // Goes through the model's setData with EditRole, the path a cell editor takes, so the
        // window's reaction to an edited cell runs; if QVERIFY fails it only leaves this helper,
        // and the caller keeps running.
        const QModelIndex index = g->model()->index(row, g->columnIndex(QLatin1String(field)));
        QVERIFY(g->model()->setData(index, value, Qt::EditRole));
    }
    void allocate(TfrmAddPay* w, const QString& amount)
    {
        // Opens the amount dialog with actAutoAdd, enters amount and confirms with BtnOk; the
        // grid's paymoney column then holds the spread that allocationButton checks.
        child<QAction>(w, "actAutoAdd")->trigger();
        auto* dialog = qobject_cast<TfrmPayMoney*>(WindowHost::lastOpened());
        QVERIFY(dialog);
        dialog->amountBox()->setText(amount);
        child<QPushButton>(dialog, "BtnOk")->click();
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init() { openMainWindow(); }

    void cleanup()
    {
        // Every message shown during the test must have been expected, and every queued answer
        // must have been used, before anything is torn down.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        // Dialogs go first and the main window next, then deferred deletes are flushed, so nothing
        // scheduled during teardown outlives the session reset and the members released after it.
        closeDialogs();
        m_main.reset();
        flushDeletes();
        m_p.reset();
        Session::current() = Session();
        m_ini.reset();
        m_t.reset();
    }

    // New → saved → edited through the list → deleted through the list; the items open again.
    void receiptThroughTheList()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        // Two sale bills, 100 two days old and 200 one day old, so the older one comes first in
        // the lines.
        addBill(QStringLiteral("XS202401010001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100",
            QDate::currentDate().addDays(-2));
        addBill(QStringLiteral("XS202401020001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "200",
            QDate::currentDate().addDays(-1));

        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        QVERIFY(w && w->isNew());
        QCOMPARE(w->windowTitle(), QStringLiteral("收款单"));
        QCOMPARE(child<QLabel>(w, "PanelTitle")->text(), QStringLiteral("收款单"));
        const QString proposed = child<QLabel>(w, "PanelBH")->text();
        // The proposed number is "SK" followed by today as yyyyMMdd; the message shows it if the
        // check fails.
        QVERIFY2(proposed.startsWith(QStringLiteral("SK") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))),
            qPrintable(proposed));
        QCOMPARE(child<QLineEdit>(w, "edtMaker")->text(), QStringLiteral("admin"));
        QCOMPARE(child<QPushButton>(w, "PanRQ")->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

        fillHeader(w, QStringLiteral("华联超市"));
        // Choosing the partner loads both open sale bills with nothing paid yet.
        QCOMPARE(shownPay(w), QStringList({ "XS202401010001:0.00", "XS202401020001:0.00" }));
        // 150 settles the older bill in full (100) and the remaining 150 - 100 = 50 goes to the
        // newer one; the pay column's footer shows the sum.
        allocate(w, QStringLiteral("150"));
        QCOMPARE(shownPay(w), QStringList({ "XS202401010001:100.00", "XS202401020001:50.00" }));
        const int payColumn = w->grid()->columnIndex(QStringLiteral("paymoney"));
        QCOMPARE(w->grid()->footerText(payColumn), QStringLiteral("150.00"));

        child<QAction>(w, "actSave")->trigger();
        // The save keeps the proposed number, because no one else has taken it, and stores the
        // receipt with sign 1.
        QCOMPARE(m_p->texts(), QStringList({ "保存成功!" }));
        QVERIFY(!w->isNew());
        QCOMPARE(child<QLabel>(w, "PanelBH")->text(), proposed);
        QCOMPARE(storedPay(proposed), QStringList({ "XS202401010001:100.00", "XS202401020001:50.00" }));
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select \"sign\" from tPay where billcode = ?"), { proposed }).toInt(), 1);

        // A second save of the same window changes the stored one, it adds none.
        typeInto(w, 1, "paymoney", QStringLiteral("60"));
        child<QLineEdit>(w, "edtMemo")->setText(QStringLiteral("  二月货款 "));
        child<QAction>(w, "actSave")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(count("tPay"), 1);
        QCOMPARE(storedPay(proposed), QStringList({ "XS202401010001:100.00", "XS202401020001:60.00" }));
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select \"memo\" from tPay where billcode = ?"), { proposed }).toString(),
            QStringLiteral("二月货款"));
        delete w;

        auto* list = run<TFrmRCash>(QStringLiteral("RCash"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("往来账务"));
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有1条往来账务记录"));
        // The list's amount is the receipt's total, 100 + 60 = 160, and its kind shows as "收款".
        QCOMPARE(Money(list->grid()->value(0, QStringLiteral("tmon"))).toString(2), QStringLiteral("160.00"));
        QCOMPARE(list->grid()->value(0, QStringLiteral("billtype")).toString(), QStringLiteral("收款"));

        // Edit: the main command EditSKBill opens the current row's receipt.
        child<QAction>(list, "EditCash")->trigger();
        // EditCash opens the current row's receipt with the partner, account and lines as last
        // saved.
        auto* edited = qobject_cast<TfrmAddPay*>(WindowHost::lastOpened());
        QVERIFY(edited && !edited->isNew());
        QCOMPARE(child<QLabel>(edited, "PanelBH")->text(), proposed);
        QCOMPARE(child<QComboBox>(edited, "ComboCust")->currentText(), QStringLiteral("华联超市"));
        QCOMPARE(child<QComboBox>(edited, "ComboAccount")->currentText(), QStringLiteral("基本户"));
        QCOMPARE(shownPay(edited), QStringList({ "XS202401010001:100.00", "XS202401020001:60.00" }));
        // A double this time, instead of the string used before, so the cell also takes a number;
        // the line becomes 200 and the total 100 + 200 = 300.
        typeInto(edited, 1, "paymoney", 200.0);
        child<QAction>(edited, "actSave")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功!"));
        // The list shows what the window saved.
        QCOMPARE(Money(list->grid()->value(0, QStringLiteral("tmon"))).toString(2), QStringLiteral("300.00"));
        delete edited;

        // Delete: no question, header and lines go together, the list is read again.
        m_p->clear();
        child<QAction>(list, "DelCash")->trigger();
        // Delete asks no question: only the success message appears, and both the header and its
        // lines are gone.
        QCOMPARE(m_p->texts(), QStringList({ "删除成功！" }));
        QCOMPARE(count("tPay"), 0);
        QCOMPARE(count("tPayDetail"), 0);
        QCOMPARE(list->grid()->rowCount(), 0);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有0条往来账务记录"));

        // A number no longer stored.
        CommandTarget::set(CommandTarget::Payment, proposed);
        m_p->clear();
        QVERIFY(RunAction(QStringLiteral("DelSKBill")));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("错误"));
        QCOMPARE(m_p->lastText(), QStringLiteral("删除失败！"));

        // The items are open again, in full.
        auto* again = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        child<QComboBox>(again, "ComboCust")->setEditText(QStringLiteral("华联超市"));
        QCOMPARE(again->document().lines.size(), 2);
        QCOMPARE(again->document().lines.at(1).nopay.toString(2), QStringLiteral("200.00"));
    }

    // The list's filters: type, partner and dates; the edit command follows the row's kind.
    void listFiltersAndKinds()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        addPartner(QStringLiteral("GY001"), QStringLiteral("宏达五金"));
        addBill(QStringLiteral("XS202401010001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        addBill(QStringLiteral("CG202401010001"), QStringLiteral("采购入库"), QStringLiteral("宏达五金"), "80");
        // TdmPay saves a receipt (sign 1, 30 against the sale) and a payment (sign -1, 20 against
        // the purchase) without any window, so the list starts with two rows.
        TdmPay dm(db());
        for (int sign : { 1, -1 }) {
            PayDocument doc = dm.newPayment(sign, QStringLiteral("admin"));
            doc.header.custname = sign > 0 ? QStringLiteral("华联超市") : QStringLiteral("宏达五金");
            doc.header.user = QStringLiteral("张三");
            doc.header.cashtype = QStringLiteral("现金");
            doc.header.account = QStringLiteral("基本户");
            // Each partner has exactly one seeded bill of the matching kind, so lines[0] exists.
            doc.lines = dm.LoadOpenItems(doc.header.custname, sign);
            doc.lines[0].paymoney = Money(sign > 0 ? 30 : 20);
            dm.SaveNewPayment(doc);
        }
        auto* list = run<TFrmRCash>(QStringLiteral("RCash"));
        QCOMPARE(list->grid()->rowCount(), 2);
        auto* type = child<QComboBox>(list, "ComboType");
        QCOMPARE(type->currentText(), QStringLiteral("全部"));
        type->setCurrentText(QStringLiteral("付款"));
        QCOMPARE(list->grid()->rowCount(), 2); // changing the type does not search
        // The search applies the type: only the payment is left.
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->value(0, QStringLiteral("billtype")).toString(), QStringLiteral("付款"));

        // The payment opens as a payment.
        child<QAction>(list, "EditCash")->trigger();
        // EditCash follows the row's kind, so the payment opens titled "付款单" with its 20 against
        // the purchase.
        auto* w = qobject_cast<TfrmAddPay*>(WindowHost::lastOpened());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("付款单"));
        QCOMPARE(shownPay(w), QStringList({ "CG202401010001:20.00" }));
        delete w;

        type->setCurrentText(QStringLiteral("全部"));
        // Part of a name is enough: "华联" finds "华联超市".
        child<QLineEdit>(list, "EditCust")->setText(QStringLiteral("华联"));
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 1);
        QCOMPARE(list->grid()->value(0, QStringLiteral("custname")).toString(), QStringLiteral("华联超市"));

        child<QLineEdit>(list, "EditCust")->clear();
        // With DateTimePicker2 at yesterday, neither document saved today is listed and the count
        // label shows 0.
        child<QDateEdit>(list, "DateTimePicker2")->setDate(QDate::currentDate().addDays(-1));
        child<QPushButton>(list, "BtnSearch")->click();
        QCOMPARE(list->grid()->rowCount(), 0);
        QCOMPARE(child<QLabel>(list, "LabelCount")->text(), QStringLiteral("共有0条往来账务记录"));
    }

    // "按顺序结账": a return is settled first and raises the money; a wrong amount is refused.
    void allocationButton_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("pay");
        // Bills are 100, a return of 50 and 200, oldest first. The return is settled first at -50,
        // which adds 50 to spend: 200 + 50 = 250 covers 100 and leaves 150 for XS0002.
        QTest::newRow("a return raises the money")
            << "200" << QStringList({ "XS0001:100.00", "XT0001:-50.00", "XS0002:150.00" });
        // 1000 exceeds what is open, so every line is settled in full (100 - 50 + 200 = 250) and
        // the rest goes nowhere.
        QTest::newRow("more than is open")
            << "1000" << QStringList({ "XS0001:100.00", "XT0001:-50.00", "XS0002:200.00" });
        // With 0, the return's 50 alone pays 50 of XS0001, so the lines net to 50 - 50 + 0 = 0.
        QTest::newRow("nothing") << "0" << QStringList({ "XS0001:50.00", "XT0001:-50.00", "XS0002:0.00" });
    }
    void allocationButton()
    {
        QFETCH(QString, amount);
        QFETCH(QStringList, pay);
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        const QDate d = QDate::currentDate();
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100", d.addDays(-3));
        // A sales return gets sign +1 in addBill, the opposite of the sale issues around it.
        addBill(QStringLiteral("XT0001"), QStringLiteral("销售退货"), QStringLiteral("华联超市"), "50", d.addDays(-2));
        addBill(QStringLiteral("XS0002"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "200", d.addDays(-1));
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("华联超市"));
        allocate(w, amount);
        QCOMPARE(shownPay(w), pay);
        // No message appears, not even when the amount exceeds what is open.
        QVERIFY(m_p->messages.isEmpty());
    }

    void allocationRefusesText()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("华联超市"));
        child<QAction>(w, "actAutoAdd")->trigger();
        auto* dialog = qobject_cast<TfrmPayMoney*>(WindowHost::lastOpened());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("本次支付金额"));
        // The dialog opens with "0" in its amount box.
        QCOMPARE(dialog->amountBox()->text(), QStringLiteral("0"));
        // "12a", "1-2" and empty text are each refused with one prompt; the box goes back to "0"
        // and the dialog stays open, so after all three the line is still unpaid.
        for (const char* bad : { "12a", "1-2", "" }) {
            m_p->clear();
            dialog->amountBox()->setText(QString::fromUtf8(bad));
            child<QPushButton>(dialog, "BtnOk")->click();
            QCOMPARE(m_p->texts(), QStringList({ "请输入正确的数值！" }));
            QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
            QCOMPARE(dialog->amountBox()->text(), QStringLiteral("0"));
            QVERIFY(dialog->isVisible());
        }
        QCOMPARE(shownPay(w), QStringList({ "XS0001:0.00" }));
    }

    // The checks of a save in their order; nothing is stored while one fails.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("cashtype");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("no partner first") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "请选择往来单位！";
        // A single space counts as no handler, so the value is trimmed before it is checked.
        QTest::newRow("handler before method") << "华联超市"
                                               << " "
                                               << ""
                                               << ""
                                               << "请选择经办人！";
        QTest::newRow("method before account") << "华联超市"
                                               << "张三"
                                               << ""
                                               << ""
                                               << "请选择支付方式！";
        QTest::newRow("account") << "华联超市"
                                 << "张三"
                                 << "现金"
                                 << ""
                                 << "请选择账户信息！";
        // This partner has no open bill and a zero opening balance, so it passes the header checks
        // but has no line to save.
        QTest::newRow("a partner with nothing open") << "无欠款单位"
                                                     << "张三"
                                                     << "现金"
                                                     << "基本户"
                                                     << "没有付款记录！";
    }
    void saveChecks()
    {
        QFETCH(QString, partner);
        QFETCH(QString, user);
        QFETCH(QString, cashtype);
        QFETCH(QString, account);
        QFETCH(QString, message);
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        // Both partners are seeded in every row, so only the row's header decides which check
        // fails.
        addPartner(QStringLiteral("KH002"), QStringLiteral("无欠款单位"));
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        fillHeader(w, partner, user, cashtype, account);
        child<QAction>(w, "actSave")->trigger();
        QCOMPARE(m_p->texts(), QStringList({ message }));
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(count("tPay"), 0);
        QCOMPARE(count("tPayDetail"), 0);
        // A failed check leaves the window a new document.
        QVERIFY(w->isNew());
    }

    // A number stored meanwhile by another workstation: told, renumbered, saved once.
    void numberTakenMeanwhile()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        const QString proposed = child<QLabel>(w, "PanelBH")->text();
        // Stores a receipt under the proposed number behind the window's back, as another
        // workstation would.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, custname, \"sign\") values (?, '别人', 1)"),
            { proposed });
        fillHeader(w, QStringLiteral("华联超市"));
        allocate(w, QStringLiteral("40"));
        child<QAction>(w, "actSave")->trigger();
        // One save action reports the duplicate, takes a new number and then succeeds, so exactly
        // these two messages appear, in this order.
        QCOMPARE(m_p->texts(), QStringList({ "单号重复，请重新保存！", "保存成功!" }));
        const QString stored = child<QLabel>(w, "PanelBH")->text();
        QVERIFY(stored != proposed);
        QCOMPARE(w->document().header.billcode, stored);
        // The lines are stored only under the new number; the foreign row under the proposed
        // number gets none.
        QCOMPARE(storedPay(stored), QStringList({ "XS0001:40.00" }));
        QCOMPARE(storedPay(proposed), QStringList());
    }

    // Changing the partner of a stored receipt replaces its lines; the save drops the old ones.
    void partnerChangeReplacesLines()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        // "新世纪" has an opening receivable of 500 and no bills.
        addPartner(QStringLiteral("KH002"), QStringLiteral("新世纪"), "500");
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        fillHeader(w, QStringLiteral("华联超市"));
        allocate(w, QStringLiteral("100"));
        child<QAction>(w, "actSave")->trigger();
        const QString code = w->document().header.billcode;
        // Changing the partner of the already stored receipt reloads the lines for the new
        // partner.
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("新世纪"));
        // The opening receivable is an item numbered with the partner code.
        QCOMPARE(w->grid()->rowCount(), 1);
        QCOMPARE(w->grid()->value(0, QStringLiteral("type")).toString(), QStringLiteral("期初应收"));
        typeInto(w, 0, "paymoney", 120.0);
        child<QAction>(w, "actSave")->trigger();
        // Under the same number only the new line is stored: the 100 against XS0001 is gone and
        // the header names the new partner.
        QCOMPARE(storedPay(code), QStringList({ "KH002:120.00" }));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select custname from tPay where billcode = ?"), { code }).toString(),
            QStringLiteral("新世纪"));
        // A double click on an opening balance opens nothing.
        QPointer<QDialog> before = WindowHost::lastOpened();
        // actOpenBill on an opening-balance line opens no dialog.
        w->grid()->setCurrentRow(0);
        child<QAction>(w, "actOpenBill")->trigger();
        QCOMPARE(WindowHost::lastOpened(), before.data());
    }

    // The date panel opens the date picker, whose choice is stored; after a save the lines show
    // what is settled with this document.
    void datePickerAndSettledAmounts()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        // Clicking the date panel opens TFrmSelectDate; SelectExecute hands the picked day back to
        // the panel.
        child<QPushButton>(w, "PanRQ")->click();
        auto* picker = qobject_cast<TFrmSelectDate*>(WindowHost::lastOpened());
        QVERIFY(picker);
        const QDate day = QDate::currentDate().addDays(-3);
        picker->calendar()->setSelectedDate(day);
        picker->SelectExecute();
        QCOMPARE(child<QPushButton>(w, "PanRQ")->text(), day.toString(QStringLiteral("yyyy-MM-dd")));
        fillHeader(w, QStringLiteral("华联超市"));
        allocate(w, QStringLiteral("30"));
        child<QAction>(w, "actSave")->trigger();
        // The stored adddate is the picked day, not today.
        QCOMPARE(DateValue(ScalarSql(db(), QStringLiteral("select adddate from tPay"))), day);
        // After the save the line shows 30 settled and 100 - 30 = 70 still open, while paymoney
        // keeps this document's 30.
        QCOMPARE(Money(w->grid()->value(0, QStringLiteral("paied"))).toString(2), QStringLiteral("30.00"));
        QCOMPARE(Money(w->grid()->value(0, QStringLiteral("nopay"))).toString(2), QStringLiteral("70.00"));
        QCOMPARE(shownPay(w), QStringList({ "XS0001:30.00" }));
    }

    // A double click on an adjustment opens the adjustment editor on it.
    void openAdjustment()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        // An adjustment of 200 receivable with no bills gives the receipt window a single line of
        // type "应收调整".
        ExecSql(db(),
            QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                           "values ('CC202401010001', ?, '华联超市', 200, 0, '张三')"),
            { QDate::currentDate() });
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("华联超市"));
        QCOMPARE(w->grid()->value(0, QStringLiteral("type")).toString(), QStringLiteral("应收调整"));
        w->grid()->setCurrentRow(0);
        child<QAction>(w, "actOpenBill")->trigger();
        // actOpenBill on an adjustment opens the cost editor in edit mode on that adjustment's
        // number and amount.
        auto* editor = qobject_cast<TFrmAddCost*>(WindowHost::lastOpened());
        QVERIFY(editor);
        QVERIFY(!editor->isAddMode());
        QCOMPARE(child<QLineEdit>(editor, "EditBillCode")->text(), QStringLiteral("CC202401010001"));
        QCOMPARE(child<QLineEdit>(editor, "EditSK")->text(), QStringLiteral("200"));
    }

    // A double click on a bill runs the edit command of its kind on that bill.
    void openBill()
    {
        addPartner(QStringLiteral("KH001"), QStringLiteral("华联超市"));
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("华联超市"), "100");
        QStringList opened;
        // Replaces EditSaleBill with a lambda that records the bill number left in CommandTarget,
        // so the test sees which bill a double click would open.
        CommandRegistry::add(QStringLiteral("EditSaleBill"),
            [&opened](QWidget*) { opened << CommandTarget::text(CommandTarget::Bill); });
        auto* w = run<TfrmAddPay>(QStringLiteral("AddSKBill"));
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("华联超市"));
        w->grid()->setCurrentRow(0);
        child<QAction>(w, "actOpenBill")->trigger();
        // The command is registered again with an empty function before opened, which the lambda
        // captures by reference, goes out of scope.
        CommandRegistry::add(QStringLiteral("EditSaleBill"), {});
        QCOMPARE(opened, QStringList({ "XS0001" }));
    }

    // The payment the bill editor recorded with a purchase is shown, not edited, when reopened.
    void billPaymentIsReadOnly()
    {
        addPartner(QStringLiteral("GY001"), QStringLiteral("宏达五金"));
        addBill(QStringLiteral("CG0001"), QStringLiteral("采购入库"), QStringLiteral("宏达五金"), "300");
        QString code;
        {
            // RecordBillPayment runs inside a transaction committed here, the way the bill editor
            // records a purchase payment; the number it returns starts with "FK".
            Transaction tr(db());
            BillPayment p;
            p.billcode = QStringLiteral("CG0001");
            p.billtype = QStringLiteral("采购入库");
            p.custname = QStringLiteral("宏达五金");
            p.account = QStringLiteral("基本户");
            p.user = QStringLiteral("张三");
            p.maker = QStringLiteral("admin");
            p.paid = Money(120);
            code = TdmPay(db()).RecordBillPayment(p);
            tr.commit();
        }
        QVERIFY(code.startsWith(QStringLiteral("FK")));
        auto* list = run<TFrmRCash>(QStringLiteral("RCash"));
        QCOMPARE(list->grid()->rowCount(), 1);
        child<QAction>(list, "EditCash")->trigger();
        auto* w = qobject_cast<TfrmAddPay*>(WindowHost::lastOpened());
        QVERIFY(w);
        // A payment recorded with a bill opens read-only: save, allocation, the partner box and
        // the grid are all disabled.
        QVERIFY(w->isReadOnly());
        QCOMPARE(w->windowTitle(), QStringLiteral("付款单"));
        QCOMPARE(shownPay(w), QStringList({ "CG0001:120.00" }));
        QVERIFY(!child<QAction>(w, "actSave")->isEnabled());
        QVERIFY(!child<QAction>(w, "actAutoAdd")->isEnabled());
        QVERIFY(!child<QComboBox>(w, "ComboCust")->isEnabled());
        QVERIFY(!w->grid()->isEditable());
        // Triggering the disabled save shows nothing and leaves the stored line at 120.
        child<QAction>(w, "actSave")->trigger();
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(storedPay(code), QStringList({ "CG0001:120.00" }));

        // A payment entered in the window itself stays editable.
        auto* fresh = run<TfrmAddPay>(QStringLiteral("AddFKBill"));
        QVERIFY(!fresh->isReadOnly());
        QVERIFY(fresh->grid()->isEditable());
    }
};

QTEST_MAIN(TestPayWindow)
#include "tst_pay_window.moc"
