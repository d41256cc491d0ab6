/*
 * Drives the stock repair window through its "SCheckDepot" command. start seeds two purchase bills
 * of 5 units of G1 at price 2, audits only B1, then forces the depot cost to 8, so a repair is
 * visible in both quantity and cost. The admin test checks the warning, the repair and the
 * disabled button afterwards. The other test checks that a non-admin user can do nothing.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "bills/TdmInOut.h"
#include "bills/ui/TFrmCheckDepot.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// The stock repair window through its command: the count, admin only, the warning about cost
// adjustments, the repair itself and its closing message.
class TestCheckDepotWindow : public MainWindowTest {
    Q_OBJECT

    TFrmCheckDepot* open() { return run<TFrmCheckDepot>(QStringLiteral("SCheckDepot")); }
    // Each test logs in as a different user, so the seeding is done here and not in init.
    void start(const QString& user)
    {
        openMainWindow(user);
        ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G1', 'G1')"));
        for (const char* code : { "B1", "B2" }) {
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", "
                               "\"check\") values (?, ?, 'S', 'A', '采购入库', 1, 0)"),
                { QLatin1String(code), QDate(2024, 2, 1) });
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "inprice, depotnum) values (?, 'G1', 2, 5, 1, 10, 0, 0)"),
                { QLatin1String(code) });
        }
        // Only B1 is audited, so the depot holds 5 units before the repair and both bills' 10
        // units after it.
        QVERIFY(TdmInOut(db()).Audit(QStringLiteral("B1")).done);
        // Cost 8 differs from the bills' price 2, so a repaired cost shows up plainly.
        ExecSql(db(), QStringLiteral("update tDepot set price = 8"));
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void cleanup() { closeMainWindow(); }

    void adminRepairs()
    {
        start(QStringLiteral("admin"));
        // A cost adjustment row makes the window ask before repairing. The first click answers No.
        ExecSql(db(), QStringLiteral("insert into tPriceMaster (billcode) values ('TJ1')"));
        TFrmCheckDepot* w = open();
        QVERIFY(w);
        QCOMPARE(child<QLabel>(w, "lbl1")->text(), QStringLiteral("当前共有2条单据记录"));
        auto* btn = child<QPushButton>(w, "btn1");
        QVERIFY(btn->isEnabled());
        // Declining the warning about cost adjustments changes nothing.
        m_p->answer(QMessageBox::No);
        btn->click();
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot")).toDouble(), 8.0);
        m_p->clear();
        m_p->answer(QMessageBox::Yes);
        btn->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("库存修改完成!"));
        QVERIFY(!btn->isEnabled());
        QCOMPARE(child<QProgressBar>(w, "pb1")->value(), 1);
        // Both bills are counted: 5 + 5 = 10 units. The cost is rebuilt from the bill price 2.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select qty from tDepot")).toDouble(), 10.0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot")).toDouble(), 2.0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tBill where \"check\" = 1")).toInt(), 2);
    }

    void othersCannotStart()
    {
        start(QStringLiteral("张三"));
        TFrmCheckDepot* w = open();
        QVERIFY(w);
        QVERIFY(!child<QPushButton>(w, "btn1")->isEnabled());
        // The handler is called directly, past the disabled button. For a non-admin user it shows
        // nothing and changes nothing.
        w->btn1Click();
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot")).toDouble(), 8.0);
    }
};

QTEST_MAIN(TestCheckDepotWindow)
#include "tst_checkdepot_window.moc"
