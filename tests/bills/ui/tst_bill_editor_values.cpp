/*
 * Drives the purchase-receipt editor through its grid model and its line edits to check how it
 * handles values at and beyond its limits. Each test gets a fresh database from init and opens a
 * new bill with newBill, which holds one line of G1. The test then writes a cell through setCell
 * and reads it back through cell, or types into a header box. ScriptedPrompter records every
 * message the editor shows, so tests clear it just before the step under test and compare the
 * exact texts afterwards. Saving goes through the editor's Save action with a No answer queued for
 * the audit question, and the result is read back from tBillDetail.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Money.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddBill.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>
#include <memory>

// Registers the bill commands in CommandRegistry; newBill runs AddStockBill from there, so
// initTestCase calls this before any test.
void RegisterBillCommands();

// The bill editor and values out of range: a cell refuses a quantity, price or remark the
// databases cannot keep (or that would carry the line's amount beyond the range) with its message
// and keeps the line as it was; the header boxes are limited by their columns; nothing is written.

namespace {
using WindowTest::closeAll;

// Suffix of every range message: each expected text is a column label followed by this, and it
// quotes the largest value accepted, 99999999999.9999.
const QString kRange = QStringLiteral("超出允许的范围（不能超过99999999999.9999）");
} // namespace

class TestBillEditorValues : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }
    // Row count of a table, used to check how many lines a save wrote.
    int count(const char* table) const
    {
        return ScalarSql(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    // A new purchase receipt with its header filled in and one line of G1 (price 3, quantity 1).
    TFrmAddBill* newBill()
    {
        // Remembering the last window opened lets the check below tell a newly opened editor from
        // one already open, since qFatal stops the whole run if no new editor came.
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(QStringLiteral("AddStockBill"), nullptr))
            qFatal("no command AddStockBill");
        auto* e = qobject_cast<TFrmAddBill*>(WindowHost::lastOpened());
        if (!e || e == before)
            qFatal("no bill editor");
        // These header values match the depot, partner and employee rows inserted in init.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        child<QComboBox>(e, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
        child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        auto* box = child<QLineEdit>(e, "EditBarCode");
        // The barcode action is triggered before typing; Return then enters 6901, G1's barcode, so
        // the line comes in at G1's inprice 3 and quantity 1, giving an amount of 3.
        child<QAction>(e, "actBarCode")->trigger();
        box->setText(QStringLiteral("6901"));
        QTest::keyClick(box, Qt::Key_Return);
        return e;
    }
    // Writes row 0 through the model's setData, as an edit in the grid would, so the editor's own
    // checks and messages run; callers ignore the returned bool and check the cell instead.
    static bool setCell(TFrmAddBill* e, const QString& field, const QVariant& v)
    {
        DataGridModel* m = e->grid()->gridModel();
        return m->setData(m->index(0, m->columnOf(field)), v);
    }
    // Reads the value the grid shows in row 0, which a refused edit must leave as it was.
    static QVariant cell(TFrmAddBill* e, const QString& field) { return e->grid()->value(0, field); }

private slots:
    void initTestCase()
    {
        // Dialogs open without blocking so the tests can drive them and answer prompts while they
        // are shown.
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
    }

    void init()
    {
        // Each test starts with its own database and config file, and Session is pointed at them
        // because the editor reads its database, config and user from Session.
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        // Clears the bill target so a bill chosen in an earlier test does not carry over.
        CommandTarget::set(CommandTarget::Bill, QString());
        for (const auto& [type, name] : { std::pair { "depot", "总仓" }, { "employee", "张三" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, '01', ?)"),
                { QString::fromUtf8(type), QString::fromUtf8(name) });
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('001', '供应商甲')"));
        ExecSql(db(), QStringLiteral("insert into tAccount (\"name\", startmoney) values ('现金', 0)"));
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, units, barcode, inprice, outprice, inpricelimit, "
                           "outpricelimit, goodscategory) values ('G1', '螺丝', '个', '6901', 3, 5, 0, 0, '原材料')"));
    }

    void cleanup()
    {
        // Fails the test if any message came that was not scripted, listing each one.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        closeAll();
        m_p.reset();
        // Session's config pointer is cleared before m_ini is destroyed, and its database before
        // m_t, so Session never refers to a freed object; windows are closed before either goes.
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    void cellRefusesValuesOutOfRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity 1e20") << "number"
                                       << "100000000000000000000" << QStringLiteral("数量") + kRange;
        QTest::newRow("quantity -1e20") << "number"
                                        << "-100000000000000000000" << QStringLiteral("数量") + kRange;
        // 40000000000 is a quantity within range, but times G1's price 3 it makes an amount of
        // 120000000000, above 99999999999.9999, so the message names the amount column instead.
        QTest::newRow("quantity carrying the amount beyond") << "number"
                                                             << "40000000000" << QStringLiteral("金额") + kRange;
        QTest::newRow("price the type holds but the databases do not")
            << "price"
            << "922337203685477.5807" << QStringLiteral("单价") + kRange;
        // 100000000000 is one above the eleven nines in the limit's whole part.
        QTest::newRow("price just beyond") << "price"
                                           << "100000000000" << QStringLiteral("单价") + kRange;
        QTest::newRow("discount 1e20") << "discount"
                                       << "100000000000000000000" << QStringLiteral("折扣") + kRange;
        // 201 characters, one more than the 200 that largestValuesPass shows are kept.
        QTest::newRow("remark too long") << "detailnote" << QString(201, u'x') << QStringLiteral("备注不能超过200个字");
    }
    void cellRefusesValuesOutOfRange()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFrmAddBill* e = newBill();
        QCOMPARE(e->grid()->rowCount(), 1);
        // Captured before the edit so the check below shows the refused value was not kept.
        const QVariant before = cell(e, field);
        m_p->clear();
        setCell(e, field, typed);
        // Exactly one message, the refusal for this field.
        QCOMPARE(m_p->texts(), QStringList { message });
        QCOMPARE(cell(e, field), before); // the cell shows the line's value again
        // The amount stays at price 3 times quantity 1, so a refused quantity or price never
        // reached the total.
        QCOMPARE(cell(e, QStringLiteral("money")).toDouble(), 3.0);

        // Saving writes the line as it was, never the refused value.
        m_p->clear();
        // The answer is queued before the trigger because the audit question is asked during the
        // save.
        m_p->answer(QMessageBox::No); // no audit
        child<QAction>(e, "Save")->trigger();
        QCOMPARE(m_p->texts().value(0), QStringLiteral("保存成功!"));
        // A single line is written, with quantity 1, price 3 and an empty remark.
        QCOMPARE(count("tBillDetail"), 1);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select \"number\" from tBillDetail")).toDouble(), 1.0);
        QCOMPARE(Money(ScalarSql(db(), QStringLiteral("select price from tBillDetail"))), Money(3));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select detailnote from tBillDetail")).toString(), QString());
    }

    // A round quantity typed into a cell is taken as typed, not read as "1e+05" and dropped to 0.
    void roundQuantityTaken()
    {
        TFrmAddBill* e = newBill();
        m_p->clear();
        // 100000 times price 3 gives the amount of 300000 checked below.
        setCell(e, QStringLiteral("number"), QStringLiteral("100000"));
        QVERIFY(m_p->texts().isEmpty());
        QCOMPARE(cell(e, QStringLiteral("number")).toDouble(), 100000.0);
        QCOMPARE(cell(e, QStringLiteral("money")).toDouble(), 300000.0);
    }

    // Values within the range pass the cells and are saved as typed (the editor reads a number by
    // its 15 significant digits).
    void largestValuesPass()
    {
        TFrmAddBill* e = newBill();
        m_p->clear();
        // 99999999999.999 times quantity 1 gives an amount of 99999999999.999, just under
        // 99999999999.9999, so no message comes.
        setCell(e, QStringLiteral("price"), QStringLiteral("99999999999.999"));
        setCell(e, QStringLiteral("detailnote"), QString(200, u'x'));
        QVERIFY(m_p->texts().isEmpty());
        m_p->answer(QMessageBox::No);
        child<QAction>(e, "Save")->trigger();
        QCOMPARE(m_p->texts().value(0), QStringLiteral("保存成功!"));
        // The amount is read back to its last decimal, so it was neither rounded nor cut on the
        // way to the database.
        QCOMPARE(Money(ScalarSql(db(), QStringLiteral("select \"money\" from tBillDetail"))), Money("99999999999.999"));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select detailnote from tBillDetail")).toString(), QString(200, u'x'));
    }

    // The payment box takes only plain numbers the databases keep exactly.
    void paymentBoxTakesNumbersInRange()
    {
        TFrmAddBill* e = newBill();
        auto* paid = child<QLineEdit>(e, "EditPaidamt");
        paid->clear();
        // Keystrokes the box does not accept are dropped one by one: "e" and "," are refused, so
        // "1e20,5" leaves the digits 1, 2, 0, 5.
        QTest::keyClicks(paid, QStringLiteral("1e20,5"));
        QCOMPARE(paid->text(), QStringLiteral("1205"));
        paid->clear();
        // The whole part stops at 11 digits, so after "12345678901" the keys 2, 3, 4, 5 are
        // refused; the point and four decimals 1234 are taken and the final 5 and 6 refused.
        QTest::keyClicks(paid, QStringLiteral("123456789012345.123456"));
        QCOMPARE(paid->text(), QStringLiteral("12345678901.1234"));
        auto* discount = child<QLineEdit>(e, "EditDisamt");
        discount->clear();
        // A minus sign and one decimal are accepted in the discount box.
        QTest::keyClicks(discount, QStringLiteral("-7.5"));
        QCOMPARE(discount->text(), QStringLiteral("-7.5"));
    }

    // The header boxes hold no more than their columns.
    void headerBoxesLimited()
    {
        TFrmAddBill* e = newBill();
        QCOMPARE(child<QLineEdit>(e, "EditMemo")->maxLength(), 200);
        QCOMPARE(child<QComboBox>(e, "ComboCust")->lineEdit()->maxLength(), 100);
        QCOMPARE(child<QComboBox>(e, "ComboDepot")->lineEdit()->maxLength(), 50);
        QCOMPARE(child<QComboBox>(e, "ComboUser")->lineEdit()->maxLength(), 50);
        QCOMPARE(child<QLineEdit>(e, "EditBarCode")->maxLength(), 50);
    }
};

QTEST_MAIN(TestBillEditorValues)
#include "tst_bill_editor_values.moc"
