#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/FindAction.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmInOut.h"
#include "bills/ui/TFrmCheckDepot.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

using WindowTest::closeAll;

// The stock repair window through its command: the count, admin only, the warning about cost
// adjustments, the repair itself and its closing message.
class TestCheckDepotWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;
    std::unique_ptr<TFrmMain> m_main;

    const Database& db() const { return m_t->db(); }
    TFrmCheckDepot* open()
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!RunAction(QStringLiteral("SCheckDepot")))
            qFatal("command did not run");
        QDialog* d = WindowHost::lastOpened();
        return d == before.data() ? nullptr : qobject_cast<TFrmCheckDepot*>(d);
    }
    void start(const QString& user)
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        m_ini->writeInteger(QStringLiteral("Config"), QStringLiteral("ShowCompany"), 0);
        Session& s = Session::current();
        s.db = m_t->db();
        s.config = m_ini.get();
        s.programFolder = m_t->programFolder();
        s.userName = user;
        s.showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        m_main = std::make_unique<TFrmMain>();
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
        QVERIFY(TdmInOut(db()).Audit(QStringLiteral("B1")).done);
        ExecSql(db(), QStringLiteral("update tDepot set price = 8"));
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        closeAll();
        m_main.reset();
        m_p.reset();
        Session::current() = Session();
        m_ini.reset();
        m_t.reset();
    }

    void adminRepairs()
    {
        start(QStringLiteral("admin"));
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
        w->btn1Click();
        QVERIFY(m_p->messages.isEmpty());
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot")).toDouble(), 8.0);
    }
};

QTEST_MAIN(TestCheckDepotWindow)
#include "tst_checkdepot_window.moc"
