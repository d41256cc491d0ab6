#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "masterdata/TdmAccount.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {
// The commands whose windows are not built yet. A command leaves this list when it starts to work.
const QStringList kNotBuilt {
    // split bills
    "AddSplitBill",
    "EditSplitBill",
};

// The editor a group's audit commands work on (split bills are not built yet: their pair audits the
// bill open in any editor).
const QHash<QString, QString> kAuditEditor {
    { "Stock", "AddStockBill" },
    { "Sale", "AddSaleBill" },
    { "Depot", "AddInBill" },
    { "Product", "AddProductBill" },
    { "Split", "AddStockBill" },
};
} // namespace

// Every command of the main window, run through the main window offscreen: each one opens a
// window or does its work (a question, a message, a changed setting), except those not built yet.
class TestCommands : public MainWindowTest {
    Q_OBJECT

    // The record an Edit or Del command acts on, made current as a list would.
    void prepare(const QString& name)
    {
        const QDate today = QDate::currentDate();
        QString rest = name;
        if (name == QLatin1String("ShowMoney"))
            Session::current().showMoney = false;
        if (name.startsWith(QLatin1String("Edit")))
            rest = name.mid(4);
        else if (name.startsWith(QLatin1String("Del")))
            rest = name.mid(3);
        else if (name.startsWith(QLatin1String("CheckBill")) || name.startsWith(QLatin1String("UnCheck"))) {
            const QString group = name.mid(name.startsWith(QLatin1String("CheckBill")) ? 9 : 7);
            RunAction(kAuditEditor.value(group));
            return;
        } else
            return;
        if (rest == QLatin1String("SKBill") || rest == QLatin1String("FKBill")) {
            const QString code = rest.left(2) + QStringLiteral("0001");
            ExecSql(db(),
                QStringLiteral("insert into tPay (billcode, adddate, custname, \"sign\") values (?, ?, 'A', ?)"),
                { code, today, rest.startsWith(u'S') ? 1 : -1 });
            CommandTarget::set(CommandTarget::Payment, code);
        } else if (rest == QLatin1String("Cost")) {
            ExecSql(db(), QStringLiteral("insert into tCost (billcode, adddate, custname) values ('CC1', ?, 'A')"),
                { today });
            CommandTarget::set(CommandTarget::Cost, QStringLiteral("CC1"));
        } else if (rest == QLatin1String("InvoiceSP") || rest == QLatin1String("InvoiceKP")) {
            ExecSql(db(),
                QStringLiteral(
                    "insert into tInvoice (cashcode, adddate, custname, billtype) values ('SP1', ?, 'A', ?)"),
                { today, rest.endsWith(QLatin1String("SP")) ? QStringLiteral("收票") : QStringLiteral("开票") });
            CommandTarget::set(CommandTarget::Invoice, QStringLiteral("SP1"));
        } else if (rest == QLatin1String("Account")) {
            AccountRecord a;
            a.name = QStringLiteral("现金");
            CommandTarget::set(CommandTarget::Account, TdmAccount(db()).save(a));
        } else if (rest == QLatin1String("Goods")) {
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G1', '货品')"));
            RunAction(QStringLiteral("SetGoods"));
        } else {
            const QVariant kind
                = ScalarSql(db(), QStringLiteral("select name from tBillType where actionname = ?"), { rest });
            if (kind.isNull())
                return;
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, adddate, custname, billtype, \"check\") "
                               "values ('B1', ?, 'A', ?, 0)"),
                { today, kind });
            CommandTarget::set(CommandTarget::Bill, QStringLiteral("B1"));
        }
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init() { openMainWindow(); }

    void cleanup()
    {
        closeMainWindow(false); // commands are run for what they open, not for what they say
    }

    void everyCommand_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : TFrmMain::ActionNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyCommand()
    {
        QFETCH(QString, name);
        QAction* action = FindAction(name);
        QVERIFY(action);
        prepare(name);
        m_p->clear();
        for (int i = 0; i < 3; ++i)
            m_p->answer(QMessageBox::No); // a question is an answer too; nothing is deleted
        QPointer<QDialog> before = WindowHost::lastOpened();
        const bool money = Session::current().showMoney;
        action->setEnabled(true);
        action->trigger();
        const bool opened = WindowHost::lastOpened() && WindowHost::lastOpened() != before.data();
        const bool worked = opened || !m_p->messages.isEmpty() || Session::current().showMoney != money;
        const bool notBuilt = kNotBuilt.contains(name);
        if (notBuilt)
            QVERIFY2(!worked,
                qPrintable(name + QStringLiteral(" works now: take it off the list of commands not built yet")));
        else
            QVERIFY2(worked, qPrintable(name + QStringLiteral(" does nothing")));
    }

    // The list names main-window commands only, each once.
    void notBuiltListIsClean()
    {
        const QStringList names = TFrmMain::ActionNames();
        for (const QString& n : kNotBuilt)
            QVERIFY2(names.contains(n), qPrintable(n));
        QCOMPARE(QSet<QString>(kNotBuilt.begin(), kNotBuilt.end()).size(), kNotBuilt.size());
    }
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
