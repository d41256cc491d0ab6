/*
 * Tests the partner balance report in its receivable and payable modes and the account report,
 * each opened through its main-window command against a fixture stored before every test. init
 * stores three partners with opening amounts, audited bills, receipts and payments, a fee, an
 * expense and two accounts. Their dates are counted back from the day the test object was made, so
 * the default 30-day period splits them into opening and period amounts. The helpers turn grid
 * rows into space-joined strings, so each check compares whole formatted lines. Windows are opened
 * without blocking and reached through run or WindowHost::lastOpened().
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/ChangeNotifier.h"
#include "app/Money.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "money/ui/TfrmAddPay.h"
#include "reports/ui/TFrmRAccount.h"
#include "reports/ui/TFrmRCustCashCount.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>
#include <memory>

// The partner balances in both modes and the account report opened through their commands: the
// query at show and on 查询, the date, partner, category and account filters, the mode's shortcut,
// the two views of the account report each with its own column layout, and a reload when a
// receipt is stored.
class TestRBalanceWindow : public MainWindowTest {
    Q_OBJECT

    const QDate m_today = QDate::currentDate();

    // Stores one audited bill (check 1) with a single detail line of goods HP0001 at quantity 1,
    // where price and amount both equal the given figure. The sign is −1 for 销售出库 and 采购退货 and +1
    // for every other kind, so the delivery of 50 stores −1 while the sales return of 5 stores +1.
    // The date is daysAgo days before m_today.
    void addBill(const QString& code, const QString& kind, const QString& partner, const char* amount, int daysAgo)
    {
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", \"check\") "
                           "values (?, ?, ?, '总仓', ?, ?, 1)"),
            { code, m_today.addDays(-daysAgo), partner, kind,
                kind == QStringLiteral("销售出库") || kind == QStringLiteral("采购退货") ? -1 : 1 });
        ExecSql(db(),
            QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\") "
                           "values (?, 'HP0001', ?, 1, 1, ?)"),
            { code, Money(amount).toVariant(), Money(amount).toVariant() });
    }
    // Stores a receipt or payment with one detail line that settles the given item for the amount,
    // with no discount. The sign comes from the code alone: +1 when it starts with SK and −1
    // otherwise, so SK0002 stores +1 and FK0001 stores −1.
    void addPay(const QString& code, const QString& partner, const QString& account, const QString& item,
        const char* amount, int daysAgo)
    {
        ExecSql(db(),
            QStringLiteral("insert into tPay (billcode, adddate, custname, account, cashtype, \"user\", maker, "
                           "\"sign\") values (?, ?, ?, ?, '现金', '张三', 'admin', ?)"),
            { code, m_today.addDays(-daysAgo), partner, account, code.startsWith(QLatin1String("SK")) ? 1 : -1 });
        ExecSql(db(),
            QStringLiteral("insert into tPayDetail (billcode, relationbill, paymoney, freemoney) values (?, ?, ?, 0)"),
            { code, item, Money(amount).toVariant() });
    }
    // Joins the fields with single spaces: adddate as an ISO date, string values as they are, and
    // any other value as money with two decimals, so 150 becomes 150.00. An empty string still
    // adds its separator, which is why the ledger's opening and closing lines end in a space.
    static QString row(DataGrid* g, int r, const QStringList& fields)
    {
        QStringList out;
        for (const QString& f : fields) {
            const QVariant v = g->value(r, f);
            out << (f == QLatin1String("adddate")      ? DateValue(v).toString(Qt::ISODate)
                    : v.typeId() == QMetaType::QString ? v.toString()
                                                       : Money(v).toString(2));
        }
        return out.join(u' ');
    }
    // Fetches everything first so the count covers the whole result and not only the rows read so
    // far, then formats each row in grid order.
    static QStringList rows(DataGrid* g, const QStringList& fields)
    {
        g->fetchAll();
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << row(g, r, fields);
        return out;
    }
    // The fields compared for each partner line; the expected strings in the tests follow this
    // order.
    static QStringList balanceFields()
    {
        return { "custname", "qcmon", "qcpay", "bqmon", "bqpay", "qmmon", "qmpay", "wpay" };
    }
    // Actions without an object name are left out, so the checks for a command see only named
    // entries.
    static QStringList toolNames(QToolBar* bar)
    {
        QStringList out;
        for (QAction* a : bar->actions())
            if (!a->objectName().isEmpty())
                out << a->objectName();
        return out;
    }
    // Clicks the button found by the object name BtnSearch.
    static void search(QWidget* w) { child<QPushButton>(w, "BtnSearch")->click(); }

private slots:
    // Windows opened by the tests do not block, so the test goes on and reaches them through run
    // or WindowHost::lastOpened().
    void initTestCase() { WindowHost::setNonBlocking(true); }

    // Runs before each test on a freshly opened main window, so every test starts from the same
    // rows.
    void init()
    {
        openMainWindow();

        // 客户甲 starts with 100 in startmoneys and 供应商丙 with 80 in startmoneyf, the opening amounts
        // the receivable and payable modes add to qcmon. 客户乙's type code 0101 lies under 01, which
        // the category check relies on.
        const QList<QVariantList> partners { { "K001", "客户甲", "01", "100", "0" },
            { "K002", "客户乙", "0101", "0", "0" }, { "G001", "供应商丙", "02", "0", "80" } };
        for (const QVariantList& p : partners)
            ExecSql(db(),
                QStringLiteral("insert into tCustom (custcode, custname, typecode, startmoneys, startmoneyf) "
                               "values (?, ?, ?, ?, ?)"),
                { p[0], p[1], p[2], Money(p[3].toString()).toVariant(), Money(p[4].toString()).toVariant() });
        // Before the default period (the last 30 days): a delivery of 50 and a receipt of 30.
        addBill(QStringLiteral("XS0001"), QStringLiteral("销售出库"), QStringLiteral("客户甲"), "50", 40);
        addPay(QStringLiteral("SK0001"), QStringLiteral("客户甲"), QStringLiteral("现金"), QStringLiteral("XS0001"),
            "30", 35);
        // Within it: a delivery of 20, a return of 5, an adjustment of 10 and a receipt of 40.
        addBill(QStringLiteral("XS0002"), QStringLiteral("销售出库"), QStringLiteral("客户甲"), "20", 5);
        addBill(QStringLiteral("XT0001"), QStringLiteral("销售退货"), QStringLiteral("客户甲"), "5", 4);
        // A fee of 10 charged to 客户甲 three days ago, counted in the receivable period: 20
        // delivered − 5 returned + 10 gives bqmon 25.
        ExecSql(db(),
            QStringLiteral("insert into tCost (billcode, adddate, custname, skcost, fkcost, \"user\") "
                           "values ('CC0001', ?, '客户甲', 10, 0, '张三')"),
            { m_today.addDays(-3) });
        addPay(QStringLiteral("SK0002"), QStringLiteral("客户甲"), QStringLiteral("银行"), QStringLiteral("XS0002"),
            "40", 2);
        // The supplier's purchase of 200 and payment of 120 feed only the payable mode and the 银行
        // account.
        addBill(QStringLiteral("CG0001"), QStringLiteral("采购入库"), QStringLiteral("供应商丙"), "200", 10);
        addPay(QStringLiteral("FK0001"), QStringLiteral("供应商丙"), QStringLiteral("银行"), QStringLiteral("CG0001"),
            "120", 1);
        // An expense of 7 paid from 现金, that account's only movement within the period.
        ExecSql(db(),
            QStringLiteral(
                "insert into tOtherCash (cashcode, adddate, othercashname, othercashtype, account, "
                "\"money\", \"user\", \"sign\") values ('ZC0001', ?, '房租', '支出', '现金', 7, '张三', -1)"),
            { m_today.addDays(-1) });
        // Start balances of 500 and 0; the report adds the receipt of 30 made before the period to
        // 现金, which gives its opening of 530.
        ExecSql(db(), QStringLiteral("insert into tAccount (\"name\", startmoney) values ('现金', 500), ('银行', 0)"));
    }

    void cleanup() { closeMainWindow(); }

    // In the default 30 days 客户甲's delivery of 50 and receipt of 30 fall before the period: qcmon
    // 100 + 50 = 150 and qcpay 30. The period holds 25 owed and 40 received, so the closing
    // amounts are 175 and 70, and the balance is 175 − 70 = 105.
    void receivables()
    {
        auto* w = run<TFrmRCustCashCount>(QStringLiteral("RCustCashCountSK"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("应收账款汇总"));
        // The start date defaults to 30 days before today.
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), m_today.addDays(-30));
        // The receivable mode offers only the receipt command on its tool bar.
        QVERIFY(toolNames(w->toolBar()).contains(QStringLiteral("AddSKBill")));
        QVERIFY(!toolNames(w->toolBar()).contains(QStringLiteral("AddFKBill")));
        QCOMPARE(w->grid()->column(w->grid()->columnIndex(QStringLiteral("wpay"))).title, QStringLiteral("应收余额"));
        // At show, every partner by name; the supplier's purchase does not count here.
        QCOMPARE(rows(w->grid(), balanceFields()),
            (QStringList { "供应商丙 0.00 0.00 0.00 0.00 0.00 0.00 0.00", "客户乙 0.00 0.00 0.00 0.00 0.00 0.00 0.00",
                "客户甲 150.00 30.00 25.00 40.00 175.00 70.00 105.00" }));

        // The period from the first delivery: everything falls inside it.
        child<QDateEdit>(w, "DateTimePicker1")->setDate(m_today.addDays(-40));
        // The partner box matches part of a name. With the start 40 days back, only the start
        // balance of 100 remains as opening. The period takes 50 + 20 − 5 + 10 = 75 owed and 30 +
        // 40 = 70 received, and the closing figures stay the same.
        child<QLineEdit>(w, "EditCust")->setText(QStringLiteral("甲"));
        search(w);
        QCOMPARE(
            rows(w->grid(), balanceFields()), QStringList { "客户甲 100.00 0.00 75.00 70.00 175.00 70.00 105.00" });

        // The category (its code chosen in the tree) limits the partners listed.
        child<QLineEdit>(w, "EditCust")->clear();
        // The category code 01 brings in 客户乙 (0101) as well, and drops the supplier (02).
        child<QLineEdit>(w, "EditCustType")->setText(QStringLiteral("客户"));
        child<QLineEdit>(w, "EditTypeCode")->setText(QStringLiteral("01"));
        search(w);
        QCOMPARE(rows(w->grid(), { "custname" }), (QStringList { "客户乙", "客户甲" }));

        // A receipt stored elsewhere shows at once.
        addPay(QStringLiteral("SK0003"), QStringLiteral("客户甲"), QStringLiteral("现金"), QStringLiteral("K001"),
            "100", 0);
        // Announcing the change on tPay makes the open window reload without 查询. The category
        // filter still holds, so row 1 is 客户甲, whose balance falls from 105 to 5 after the receipt
        // of 100.
        ChangeNotifier::announce(QStringLiteral("tPay"), QStringLiteral("SK0003"));
        QCOMPARE(row(w->grid(), 1, { "custname", "wpay" }), QStringLiteral("客户甲 5.00"));
    }

    // 供应商丙 opens at 80 from startmoneyf, with the purchase of 200 and the payment of 120 in the
    // period, so 280 − 120 leaves 160. The customers' bills do not count in this mode.
    void payables()
    {
        auto* w = run<TFrmRCustCashCount>(QStringLiteral("RCustCashCountFK"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("应付账款汇总"));
        QCOMPARE(w->grid()->column(w->grid()->columnIndex(QStringLiteral("wpay"))).title, QStringLiteral("应付余额"));
        QCOMPARE(rows(w->grid(), balanceFields()),
            (QStringList { "供应商丙 80.00 0.00 200.00 120.00 280.00 120.00 160.00",
                "客户乙 0.00 0.00 0.00 0.00 0.00 0.00 0.00", "客户甲 0.00 0.00 0.00 0.00 0.00 0.00 0.00" }));
        // The shortcut runs the main window's command.
        QVERIFY(!toolNames(w->toolBar()).contains(QStringLiteral("AddSKBill")));
        // The payment command is looked up by object name among the tool bar's actions; triggering
        // it opens the payment bill, which is checked by its title.
        QAction* add = nullptr;
        for (QAction* a : w->toolBar()->actions())
            if (a->objectName() == QLatin1String("AddFKBill"))
                add = a;
        QVERIFY(add);
        add->trigger();
        auto* pay = qobject_cast<TfrmAddPay*>(WindowHost::lastOpened());
        QVERIFY(pay);
        QCOMPARE(pay->windowTitle(), QStringLiteral("付款单"));
    }

    void accountReport()
    {
        // A button of the main tool bar.
        QAction* command = FindAction(QStringLiteral("RAccount"));
        // The RAccount command must be found on at least one of the main window's tool bars.
        QVERIFY(command);
        bool onToolBar = false;
        for (QToolBar* bar : m_main->findChildren<QToolBar*>())
            onToolBar = onToolBar || bar->actions().contains(command);
        QVERIFY(onToolBar);
        command->trigger();
        auto* w = qobject_cast<TFrmRAccount*>(WindowHost::lastOpened());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("账户报表"));
        auto* accounts = child<QComboBox>(w, "ComboAccount");
        // Three entries, with the two accounts at 1 and 2; this test does not read the first
        // entry.
        QCOMPARE(accounts->count(), 3);
        QCOMPARE(accounts->itemText(1), QStringLiteral("现金"));
        QCOMPARE(accounts->itemText(2), QStringLiteral("银行"));

        // The summary at show: 银行 moves first inside the period and is listed all the same.
        QVERIFY(child<QRadioButton>(w, "RadioSum")->isChecked());
        // 现金 opens at 500 plus the receipt of 30 made 35 days ago. 银行 takes 40 in and pays 120
        // out, ending at −80.
        const QStringList sumFields { "name", "startmon", "inmon", "outmon", "endmon" };
        QCOMPARE(rows(w->grid(), sumFields),
            (QStringList { "现金 530.00 0.00 7.00 523.00", "银行 0.00 40.00 120.00 -80.00" }));
        // The summary has no running-balance column.
        QCOMPARE(w->grid()->columnIndex(QStringLiteral("remain")), -1);

        // The ledger: opening, the movements by date with the running balance, closing.
        child<QRadioButton>(w, "RadioDetail")->click();
        // The ledger view adds remain, titled 余额, and drops the summary's startmon.
        QVERIFY(w->ledgerShown());
        QCOMPARE(w->grid()->column(w->grid()->columnIndex(QStringLiteral("remain"))).title, QStringLiteral("余额"));
        QCOMPARE(w->grid()->columnIndex(QStringLiteral("startmon")), -1);
        const QStringList ledgerFields { "adddate", "billtype", "inmon", "outmon", "remain", "account" };
        // The opening line is dated the day before the default period starts, 31 days back, and
        // the closing line today.
        const QString d1 = m_today.addDays(-31).toString(Qt::ISODate);
        const QString today = m_today.toString(Qt::ISODate);
        // Both accounts together open at 530 + 0. The running balance then goes 530 + 40 = 570, −
        // 120 = 450 and − 7 = 443. The two movements of the same day list the payment before the
        // expense.
        QCOMPARE(rows(w->grid(), ledgerFields),
            (QStringList { d1 + " 期初 0.00 0.00 530.00 ",
                m_today.addDays(-2).toString(Qt::ISODate) + " 收款 40.00 0.00 570.00 银行",
                m_today.addDays(-1).toString(Qt::ISODate) + " 付款 0.00 120.00 450.00 银行",
                m_today.addDays(-1).toString(Qt::ISODate) + " 支出 0.00 7.00 443.00 现金",
                today + " 期末 0.00 0.00 443.00 " }));
        // recordCount includes the opening and closing lines along with the three movements.
        QCOMPARE(w->recordCount(), 5);

        // One account's ledger on 查询.
        accounts->setCurrentIndex(2);
        // With 银行 chosen, 查询 limits the ledger to that account: it opens at 0, takes 40 in and
        // pays 120 out, and closes at −80.
        search(w);
        QCOMPARE(rows(w->grid(), { "billtype", "remain" }),
            (QStringList { "期初 0.00", "收款 40.00", "付款 -80.00", "期末 -80.00" }));

        // 保存显示 stores the widths of the view shown under its own layout.
        const auto width = [&](const char* layout, const char* field) {
            // Reads a stored column width by layout name and field from tFieldShow.
            return ScalarSql(db(), QStringLiteral("select width from tFieldShow where tablename = ? and field = ?"),
                { QString::fromLatin1(layout), QString::fromLatin1(field) })
                .toInt();
        };
        // The summary's stored width is read before saving, so the check below shows that saving
        // the ledger left it alone.
        const int summaryWidth = width("raccount", "name");
        w->grid()->setColumnWidth(w->grid()->columnIndex(QStringLiteral("billtype")), 133);
        // SaveField is the 保存显示 command, reached by object name.
        for (QAction* a : w->toolBar()->actions())
            if (a->objectName() == QLatin1String("SaveField"))
                a->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("列属性已成功保存!"));
        // The ledger saves under accountdetail while the summary keeps raccount, so each view has
        // its own widths.
        QCOMPARE(width("accountdetail", "billtype"), 133);
        QCOMPARE(width("raccount", "name"), summaryWidth);

        // Back to the summary, with its own columns, for the chosen account.
        child<QRadioButton>(w, "RadioSum")->click();
        QVERIFY(!w->ledgerShown());
        // The summary keeps the 银行 choice and shows only its line, with none of the ledger's
        // columns.
        QCOMPARE(rows(w->grid(), sumFields), QStringList { "银行 0.00 40.00 120.00 -80.00" });
        QCOMPARE(w->grid()->columnIndex(QStringLiteral("billtype")), -1);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestRBalanceWindow)
#include "tst_rbalance_window.moc"
