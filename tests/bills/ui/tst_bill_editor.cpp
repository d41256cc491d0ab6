/*
 * Drives the bill editor (TFrmAddBill), the bill query, the kind list and the kind settings dialog
 * the way an operator does, against a fresh test database for each test. Windows are opened by
 * command name through CommandRegistry and filled through widget object names, grid cells, actions
 * and keys. A ScriptedPrompter records each message the code shows and returns queued answers in
 * order, and the goods picker is a lambda that logs each call and hands back a preset list of
 * codes. Each test then checks the prompter's texts, widget states and rows in tables such as
 * tBill, tBillDetail, tPay, tInOut and tDepot. Expected bill numbers are built from today's date.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TDMSoftinfo.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/FindAction.h"
#include "app/ui/Pickers.h"
#include "app/ui/TFrmMain.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmAllBill.h"
#include "bills/ui/TFrmBillType.h"
#include "bills/ui/TFrmSetBillType.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Called once in initTestCase, before any command is run by name; every command name the tests
// pass to run<W>() must be registered by these two calls.
void RegisterBillCommands();
void RegisterBillBrowseCommands();

namespace {
using WindowTest::closeAll;

// Date part of each bill number the editor proposes. Expected codes are built as prefix + today()
// + a four-digit sequence, so the first purchase of the day reads CG, then this date, then 0001.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}
} // namespace

// The per-test state lives here and is rebuilt in init() and torn down in cleanup(). The picker
// hook and the command registrations are set once for the whole run.
class TestBillEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Config.ini inside the test database's program folder. Session::current().config points at
    // it, so formSizeRemembered can read back what the editor writes.
    std::unique_ptr<IniFile> m_ini;
    // Holds the queued answers for message boxes and the list of shown texts and titles. cleanup()
    // fails the test if any answer is left over or any message came unexpectedly.
    std::unique_ptr<ScriptedPrompter> m_p;
    // One entry per GoodsPicker call, in the form caller|kind|depot|partner. Its size tells
    // whether the picker opened, and its content tells what the picker was given.
    QStringList m_pickerCalls;
    // Codes the picker lambda passes back to the editor. When it is empty, the picker returns
    // without choosing anything, so a test can count picker calls without adding lines.
    QStringList m_pickerResult;

    // The database of the current test. It is valid only between init() and cleanup().
    const Database& db() const { return m_t->db(); }

    // Returns the dialog that a command opened, or nullptr if the command opened none
    // (AddSplitBill in partnerFieldByKind) or opened a dialog of another type. An unknown command
    // name stops the whole run, because each later step of a test would dereference the result.
    template <typename W> W* run(const QString& name)
    {
        // QPointer becomes null if that dialog is destroyed meanwhile, so the comparison below
        // never reads a freed address.
        QPointer<QDialog> before = WindowHost::lastOpened();
        if (!CommandRegistry::run(name, nullptr))
            qFatal("no command %s", qPrintable(name));
        QDialog* d = WindowHost::lastOpened();
        // The window that was last opened before the command means nothing new was opened.
        // qobject_cast also gives nullptr when the new dialog is not a W.
        return d == before ? nullptr : qobject_cast<W*>(d);
    }
    // Shorthand for ScalarSql on the test database. Every direct table check in the tests goes
    // through it.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const { return ScalarSql(db(), sql, params); }
    int count(const QString& table) const
    {
        // The table name cannot be a bound parameter, so it is spliced in with arg. Callers pass
        // only fixed table names.
        return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
    // Inserts a raw-material goods with unit 个. Prices and limits pass through Money before
    // binding, so they are stored in the Money's variant form. init gives G1 a sales limit of 4
    // and G2 a purchase limit of 3; the limit rows of saveChecks rely on exactly these values.
    void goods(const QString& code, const QString& name, const char* inprice, const char* outprice,
        const QString& barcode = QString(), const char* inlimit = "0", const char* outlimit = "0") const
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, units, barcode, inprice, outprice, inpricelimit, "
                           "outpricelimit, goodscategory) values (?, ?, '个', ?, ?, ?, ?, ?, '原材料')"),
            { code, name, barcode, Money(inprice).toVariant(), Money(outprice).toVariant(), Money(inlimit).toVariant(),
                Money(outlimit).toVariant() });
    }
    // Reads, changes and writes back the soft options. Both flags are written on each call, so a
    // call with one argument also turns memoryPrice off. The tests use fuchuku to let a sale save
    // with short stock and memoryPrice for remembered prices and for the partner requirement
    // before F2.
    void setOption(bool fuchuku, bool memoryPrice = false) const
    {
        TDMSoftinfo info(db());
        SoftOptions o = info.load();
        o.fuchuku = fuchuku;
        o.memoryPrice = memoryPrice;
        info.save(o);
    }
    // A new bill of the kind with its header filled in (depot 总仓, person 张三, the partner given).
    TFrmAddBill* newBill(const QString& action, const QString& partner)
    {
        // run may return nullptr, and every following line dereferences the editor, so a missing
        // editor ends the run here.
        auto* e = run<TFrmAddBill>(action);
        if (!e)
            qFatal("no editor for %s", qPrintable(action));
        // Header values are chosen by setting the combos' text, the same fields the save checks
        // test for emptiness.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        // An empty partner leaves the combo as the editor set it, for tests that fill or clear it
        // themselves.
        if (!partner.isEmpty())
            child<QComboBox>(e, "ComboCust")->setCurrentText(partner);
        child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        return e;
    }
    // Writes through DataGridModel::setData, so the editor recalculates the line as it would for a
    // typed value: quantity 10 at price 3 gives money 30 in purchaseReceiptRoad. A failed QVERIFY
    // here returns only from this helper, but the failure is still recorded for the test.
    static void setCell(TFrmAddBill* e, int row, const QString& field, const QVariant& v)
    {
        DataGridModel* m = e->grid()->gridModel();
        // columnOf gives a negative column for a field the grid does not show, and that is checked
        // before it is used in an index.
        const int col = m->columnOf(field);
        QVERIFY2(col >= 0, qPrintable(field));
        // setData is false for a cell that is not editable. auditedBillReadOnly calls setData
        // directly because there it expects false.
        QVERIFY(m->setData(m->index(row, col), v));
    }
    // Reads by field name through the grid, so tests do not depend on column order.
    static QVariant cell(TFrmAddBill* e, int row, const QString& field) { return e->grid()->value(row, field); }
    // Double-clicks the grid of `e` on the cell of `row` and `field`, or below the rows when row is -1.
    static void doubleClick(TFrmAddBill* e, int row, const QString& field = QString())
    {
        DataGrid* g = e->grid();
        // Default point: 10 px in and 5 px above the viewport's bottom edge. This is below the
        // rows as long as the rows do not fill the viewport, which holds for the one or two lines
        // the tests use.
        QPoint at(10, g->viewport()->height() - 5);
        if (row >= 0) {
            const int col = g->gridModel()->columnOf(field);
            QVERIFY2(col >= 0, qPrintable(field));
            // Centre of the cell's visual rect, in viewport coordinates, matching the widget the
            // mouse events are sent to.
            at = g->visualRect(g->gridModel()->index(row, col)).center();
        }
        // As the window system sends it: press and release, then the double click.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The cell editor open in the grid, if any.
    static QWidget* cellEditor(TFrmAddBill* e)
    {
        // Looks only under the viewport, so the header's line edits never match. The isVisible
        // test skips an editor that Escape has closed but not yet destroyed.
        for (QWidget* w : e->grid()->viewport()->findChildren<QWidget*>())
            if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
                return w;
        // No editor open. gridDoubleClick uses this to tell an edit from a picker call.
        return nullptr;
    }
    // Saves the bill of a new editor (no audit) and opens it in edit mode.
    TFrmAddBill* savedAndReopened(TFrmAddBill* e, const QString& editAction)
    {
        // The save shows its success message and then the audit question; No leaves the bill
        // unaudited, so no print question follows.
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        // The number is right only for a purchase bill that is the first saved today in this
        // test's fresh database.
        const QString code = QStringLiteral("CG") + today() + QStringLiteral("0001");
        // Closing the editor first makes the reopened editor the last opened window, so run() can
        // recognise it as new.
        closeAll();
        // The edit commands open the bill named by CommandTarget.
        CommandTarget::set(CommandTarget::Bill, code);
        // Returns nullptr if the edit command opens no editor, and callers check for that.
        return run<TFrmAddBill>(editAction);
    }
    void barcode(TFrmAddBill* e, const QString& text)
    {
        // The action shows the barcode panel. Return in the box looks up the text, adds the goods
        // and clears the box on a hit, as purchaseReceiptRoad checks.
        child<QAction>(e, "actBarCode")->trigger();
        auto* box = child<QLineEdit>(e, "EditBarCode");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        // The host then does not block while a dialog is open, so a test keeps driving a window
        // right after the command that opened it.
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
        RegisterBillBrowseCommands(); // the bill query; the fake picker below replaces the real one
        // The lambda calls picked at once, so the chosen codes are lines on the bill before the
        // triggering call returns. It captures this, which is why cleanupTestCase removes it.
        Pickers::GoodsPicker
            = [this](QWidget*, const QString& callerName, const QString& kindName, const QString& depot,
                  const QString& partner, std::function<void(const QStringList&)> picked) {
                  m_pickerCalls << QStringList { callerName, kindName, depot, partner }.join(u'|');
                  picked(m_pickerResult);
              };
    }
    // Removes the hook so nothing later in the process calls a lambda bound to this finished test
    // object.
    void cleanupTestCase() { Pickers::GoodsPicker = nullptr; }

    void init()
    {
        // A new database per test, so bill numbers restart at 0001 and table counts start at zero.
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        // Editors read the database, configuration and user from the session. The user name
        // becomes the bill's maker (EditMaker shows admin in purchaseReceiptRoad).
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        m_pickerCalls.clear();
        m_pickerResult.clear();
        // Clears the bill target, so an edit or delete command never finds a bill code left by an
        // earlier test.
        CommandTarget::set(CommandTarget::Bill, QString());
        // The values the header combos offer: two depots, one employee as the person in charge,
        // and one department for the issue kind.
        for (const auto& [type, code, name] : { std::tuple { "depot", "01", "总仓" }, { "depot", "02", "分仓" },
                 { "employee", "01", "张三" }, { "department", "01", "生产部" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QString::fromUtf8(type), QString::fromUtf8(code), QString::fromUtf8(name) });
        // Partners: 供应商甲 for purchases and 客户乙 for sales, chosen by newBill's callers.
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('001', '供应商甲')"));
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('002', '客户乙')"));
        // The only account. A paid amount needs it, as the saveChecks row without an account
        // shows.
        ExecSql(db(), QStringLiteral("insert into tAccount (\"name\", startmoney) values ('现金', 0)"));
        // G1: purchase price 3, sales price 5, barcode 6901, sales limit 4. G2: purchase price
        // 2.5, sales price 4, barcode 6902, purchase limit 3. These figures feed the amounts
        // checked throughout.
        goods(QStringLiteral("G1"), QStringLiteral("螺丝"), "3", "5", QStringLiteral("6901"), "0", "4");
        goods(QStringLiteral("G2"), QStringLiteral("螺母"), "2.5", "4", QStringLiteral("6902"), "3", "0");
    }

    void cleanup()
    {
        // Runs before the windows close, so the checks cover only the test's own steps.
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        QCOMPARE(m_p->pendingAnswers(), 0);
        closeAll();
        m_p.reset();
        // The session pointers are cleared before the IniFile and the database they refer to are
        // destroyed, so the session never holds a freed object.
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // The road of one purchase receipt: number, lines from the picker and from a barcode, a paid
    // amount, save, audit at once; payment, journal and stock as stored.
    void purchaseReceiptRoad()
    {
        // The purchase receipt command opens a new bill, and current() then reports this editor.
        auto* e = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        QVERIFY(e);
        QCOMPARE(TFrmAddBill::current(), e);
        // First purchase number of the day, because the database is fresh.
        const QString number = QStringLiteral("CG") + today() + QStringLiteral("0001");
        QCOMPARE(child<QLabel>(e, "PanelBH")->text(), number);
        QCOMPARE(e->windowTitle(), QStringLiteral("采购入库单"));
        QCOMPARE(child<QLabel>(e, "lblBillCaption")->text(), QStringLiteral("采购入库单"));
        QCOMPARE(child<QLabel>(e, "lblCustName")->text(), QStringLiteral("供 应 商:"));
        QCOMPARE(child<QLineEdit>(e, "EditMaker")->text(), QStringLiteral("admin"));
        QVERIFY(child<QComboBox>(e, "ComboCust")->findText(QStringLiteral("供应商甲")) >= 0);
        QVERIFY(child<QComboBox>(e, "cbbAccount")->findText(QStringLiteral("现金")) >= 0);
        // The audit button is hidden on a new bill. In edit mode it is shown (editAuditAndDelete).
        QVERIFY(!child<QPushButton>(e, "BtnCheck")->isVisibleTo(e));
        QVERIFY(child<QGroupBox>(e, "PanelPay")->isVisibleTo(e));
        QVERIFY(child<QPushButton>(e, "BtnRelation")->isVisibleTo(e));
        QVERIFY(child<QToolButton>(e, "BtnSelectCust")->isVisibleTo(e));

        // F2 without a depot is refused; then the picker gets the kind, depot and partner.
        m_pickerResult = { QStringLiteral("G1") };
        // The depot combo is still empty here, so the picker is never called.
        e->addgoodsExecute();
        QCOMPARE(m_p->lastText(), QStringLiteral("请选择仓库！"));
        QVERIFY(m_pickerCalls.isEmpty());
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        child<QComboBox>(e, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
        child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        e->addgoodsExecute();
        // The picker is told its caller, the kind name, the depot and the partner, joined as the
        // lambda records them.
        QCOMPARE(m_pickerCalls, QStringList { QStringLiteral("FrmAddBill|采购入库|总仓|供应商甲") });
        QCOMPARE(e->grid()->rowCount(), 1);
        // The purchase kind takes G1's purchase price 3 for the line.
        QCOMPARE(cell(e, 0, QStringLiteral("price")).toDouble(), 3.0);
        QCOMPARE(cell(e, 0, QStringLiteral("goodsname")).toString(), QStringLiteral("螺丝"));

        // A barcode adds the second goods; an unknown one is reported; a goods twice is refused.
        barcode(e, QStringLiteral("6902"));
        // 6902 is G2's barcode.
        QCOMPARE(e->grid()->rowCount(), 2);
        QCOMPARE(cell(e, 1, QStringLiteral("goodscode")).toString(), QStringLiteral("G2"));
        // The box is emptied after a hit, ready for the next scan.
        QVERIFY(child<QLineEdit>(e, "EditBarCode")->text().isEmpty());
        barcode(e, QStringLiteral("nope"));
        QCOMPARE(m_p->lastText(), QStringLiteral("货品条码或编码不存在，请检查货品资料时候有该条码货品！"));
        // The box also takes a goods code. G1 matches by code and is refused because it is already
        // on the bill, so two rows remain.
        child<QLineEdit>(e, "EditBarCode")->setText(QStringLiteral("G1"));
        QTest::keyClick(child<QLineEdit>(e, "EditBarCode"), Qt::Key_Return);
        QCOMPARE(m_p->lastText(), QStringLiteral("该商品已选择！"));
        QCOMPARE(e->grid()->rowCount(), 2);

        // G1: 10 × 3 = 30. The bill amount adds G2's barcode line of 1 × 2.5, so 32.50.
        setCell(e, 0, QStringLiteral("number"), 10);
        QCOMPARE(cell(e, 0, QStringLiteral("money")).toDouble(), 30.0);
        QCOMPARE(child<QLineEdit>(e, "EditBillamt")->text(), QStringLiteral("32.50"));
        // Paying 20 of the 32.50 from the account produces the payment rows checked after the
        // audit.
        child<QLineEdit>(e, "EditPaidamt")->setText(QStringLiteral("20"));
        child<QComboBox>(e, "cbbAccount")->setCurrentText(QStringLiteral("现金"));

        // Clears earlier messages, so texts() holds only the save sequence.
        m_p->clear();
        m_p->answer(QMessageBox::Yes); // audit at once
        m_p->answer(QMessageBox::No); // no print
        // The Save action shows the success, asks about auditing and, after a Yes, asks about
        // printing, in that order.
        child<QAction>(e, "Save")->trigger();
        QCOMPARE(m_p->texts(),
            (QStringList { QStringLiteral("保存成功!"), QStringLiteral("是否直接进行审核！"),
                QStringLiteral("审核成功，是否打印单据？") }));

        // check 1 marks the audited bill. sign 1 is the purchase direction, as pickRule's data
        // also states.
        QCOMPARE(scalar(QStringLiteral("select \"check\" from tBill where billcode = ?"), { number }).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("select \"sign\" from tBill where billcode = ?"), { number }).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("select custname from tBill where billcode = ?"), { number }).toString(),
            QStringLiteral("供应商甲"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBillDetail where billcode = ?"), { number }).toInt(), 2);
        // The payment gets its own FK number of today. Its sign is -1, it uses the chosen account,
        // and its detail links back to the receipt with the paid 20.
        const QString pay = scalar(QStringLiteral("select billcode from tPay")).toString();
        QVERIFY2(pay.startsWith(QStringLiteral("FK") + today()), qPrintable(pay));
        QCOMPARE(scalar(QStringLiteral("select \"sign\" from tPay")).toInt(), -1);
        QCOMPARE(scalar(QStringLiteral("select account from tPay")).toString(), QStringLiteral("现金"));
        QCOMPARE(scalar(QStringLiteral("select relationbill from tPayDetail where billcode = ?"), { pay }).toString(),
            number);
        QCOMPARE(scalar(QStringLiteral("select paymoney from tPayDetail")).toDouble(), 20.0);
        // One stock movement per line, two here, each with flag 1.
        QCOMPARE(
            scalar(QStringLiteral("select count(*) from tInOut where billcode = ? and flag = 1"), { number }).toInt(),
            2);
        // Stock after the audit: G1 10 in 总仓, valued at its purchase price 3, and G2 valued at
        // 2.5.
        QCOMPARE(
            scalar(QStringLiteral("select qty from tDepot where goodscode = 'G1' and depotname = '总仓'")).toDouble(),
            10.0);
        QCOMPARE(
            scalar(QStringLiteral("select price from tDepot where goodscode = 'G1' and depotname = '总仓'")).toDouble(),
            3.0);
        QCOMPARE(
            scalar(QStringLiteral("select price from tDepot where goodscode = 'G2' and depotname = '总仓'")).toDouble(),
            2.5);

        // The editor starts the next bill.
        QVERIFY(e->isNew());
        // With 0001 saved, the next proposed number is 0002. The grid is empty and the paid amount
        // is back to zero.
        QCOMPARE(child<QLabel>(e, "PanelBH")->text(), QStringLiteral("CG") + today() + QStringLiteral("0002"));
        QCOMPARE(e->grid()->rowCount(), 0);
        QCOMPARE(child<QLineEdit>(e, "EditPaidamt")->text(), QStringLiteral("0.00"));

        // The bill query lists the audited receipt with its lines and their footer sums.
        auto* browser = run<TFrmAllBill>(QStringLiteral("AllBill"));
        // The bill query lists the one bill in the database.
        QVERIFY(browser);
        QCOMPARE(browser->bills()->rowCount(), 1);
        QCOMPARE(browser->bills()->value(0, QStringLiteral("billcode")).toString(), number);
        // Selecting the bill fills the lines grid below it.
        browser->bills()->setCurrentRow(0);
        QCOMPARE(browser->lines()->rowCount(), 2);
        const int qtyCol = browser->lines()->gridModel()->columnOf(QStringLiteral("number"));
        const int moneyCol = browser->lines()->gridModel()->columnOf(QStringLiteral("money"));
        QVERIFY(qtyCol >= 0 && moneyCol >= 0);
        // Footer sums: quantities 10 + 1 = 11.00 and money 30 + 2.5 = 32.50.
        QCOMPARE(browser->lines()->footerText(qtyCol), QStringLiteral("11.00"));
        QCOMPARE(browser->lines()->footerText(moneyCol), QStringLiteral("32.50"));
    }

    // Each row gives the command, a comma-separated list of setup steps that saveChecks runs in
    // order, and the expected last message and its title. The refusal for the first failing check
    // is what the prompter shows last.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("no lines") << "AddStockBill"
                                  << ""
                                  << "没有明细数据，不能保存!"
                                  << "提示";
        // The line is added first, so the check for an empty partner is reached after the check
        // for an empty grid.
        QTest::newRow("no partner") << "AddStockBill"
                                    << "line,nopartner"
                                    << "请填写往来单位!"
                                    << "提示";
        QTest::newRow("no depot") << "AddStockBill"
                                  << "line,nodepot"
                                  << "请填写仓库!"
                                  << "提示";
        QTest::newRow("no person") << "AddStockBill"
                                   << "line,nouser"
                                   << "请填写经办人!"
                                   << "提示";
        // G1 at purchase price 3 and quantity 1 makes a bill of 3. Paying 3 without an account is
        // refused.
        QTest::newRow("paid without account") << "AddStockBill"
                                              << "line,paid3"
                                              << "请选择账户信息！"
                                              << "提示";
        // A paid amount of 100 against a bill of 3.
        QTest::newRow("paid above amount") << "AddStockBill"
                                           << "line,account,paid100"
                                           << "支付金额不对！"
                                           << "提示";
        // Discount 2 plus paid 2 is 4, which is above the bill of 3, although each alone is not.
        QTest::newRow("discount plus paid above amount") << "AddStockBill"
                                                         << "line,account,paid2,discount2"
                                                         << "支付金额不对！"
                                                         << "提示";
        // G2's purchase limit is 3. The price step writes 4 on the last row added, G2's.
        QTest::newRow("purchase limit") << "AddStockBill"
                                        << "line2,price4"
                                        << "螺母(G2)采购价格4大于采购限价3!\n请重新输入采购价格，再保存单据！"
                                        << "提示";
        // fuchuku is on, so the empty stock does not refuse the sale before the price check. 3.5
        // is below G1's sales limit of 4.
        QTest::newRow("sales limit") << "AddSaleBill"
                                     << "line,fuchuku,price3.5"
                                     << "螺丝(G1)销售价格3.5小于销售限价4!\n请重新输入销售价格，再保存单据！"
                                     << "提示";
        // Without fuchuku both goods have stock 0 against an issue of 1. One message lists every
        // short line, each ending in a newline, under a different title from the other refusals.
        QTest::newRow("short stock, every line in one message")
            << "AddSaleBill"
            << "line,line2"
            << "货品螺丝(G1)库存数量不足！该货品库存数量为0,您所要求的出库数量为1\n"
               "货品螺母(G2)库存数量不足！该货品库存数量为0,您所要求的出库数量为1\n"
            << "错误";
    }
    // Every refused save names its reason and writes nothing: no bill, no payment, no price.
    void saveChecks()
    {
        QFETCH(QString, action);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // SkipEmptyParts turns the empty setup of the first row into no steps at all, so that bill
        // has no lines.
        const QStringList steps = setup.split(u',', Qt::SkipEmptyParts);
        // Set before the editor opens.
        if (steps.contains(QStringLiteral("fuchuku")))
            setOption(true);
        // Sale kinds get the customer and the other kinds the supplier, matching the partners init
        // inserts.
        const bool sale = action.contains(QStringLiteral("Sale"));
        auto* e = newBill(action, sale ? QStringLiteral("客户乙") : QStringLiteral("供应商甲"));
        // The steps run in the listed order, so a price step applies to whichever row was added
        // last before it.
        for (const QString& s : steps) {
            if (s == u"line")
                QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
            else if (s == u"line2")
                QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
            else if (s == u"nopartner")
                child<QComboBox>(e, "ComboCust")->setCurrentText(QString());
            else if (s == u"nodepot")
                child<QComboBox>(e, "ComboDepot")->setCurrentText(QString());
            else if (s == u"nouser")
                child<QComboBox>(e, "ComboUser")->setCurrentText(QString());
            else if (s == u"account")
                child<QComboBox>(e, "cbbAccount")->setCurrentText(QStringLiteral("现金"));
            else if (s.startsWith(u"paid"))
                child<QLineEdit>(e, "EditPaidamt")->setText(s.mid(4));
            else if (s.startsWith(u"discount"))
                child<QLineEdit>(e, "EditDisamt")->setText(s.mid(8));
            else if (s.startsWith(u"price"))
                setCell(e, e->grid()->rowCount() - 1, QStringLiteral("price"), s.mid(5).toDouble());
        }
        // Only the refusal is left in the prompter, so lastText and lastTitle refer to it.
        m_p->clear();
        e->SaveExecute();
        QCOMPARE(m_p->lastText(), message);
        QCOMPARE(m_p->lastTitle(), title);
        // A refused save writes nothing: no bill, no lines, no payment and no remembered price.
        QCOMPARE(count(QStringLiteral("tBill")), 0);
        QCOMPARE(count(QStringLiteral("tBillDetail")), 0);
        QCOMPARE(count(QStringLiteral("tPay")), 0);
        QCOMPARE(count(QStringLiteral("tMemoryPrice")), 0);
        QVERIFY(e->isVisible() || WindowHost::nonBlocking());
        // The editor is still the current one, so the operator can correct the bill and save
        // again.
        QCOMPARE(TFrmAddBill::current(), e);
    }

    // Passing cases of the same checks: negative issue allowed, a price exactly at the sales
    // limit, paid and discount 0 need no account and make no payment.
    void savesWhenAllowed()
    {
        // fuchuku on, so a sale from empty stock saves.
        setOption(true);
        auto* e = newBill(QStringLiteral("AddSaleBill"), QStringLiteral("客户乙"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
        // 4 is exactly G1's sales limit. Only a price below the limit is refused.
        setCell(e, 0, QStringLiteral("price"), 4.0);
        // The one answer is for the audit question. Because the bill is not audited, no print
        // question follows.
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        QCOMPARE(m_p->texts(), (QStringList { QStringLiteral("保存成功!"), QStringLiteral("是否直接进行审核！") }));
        const QString code = QStringLiteral("XS") + today() + QStringLiteral("0001");
        // sign -1 for a sale, the reverse of the purchase's 1.
        QCOMPARE(scalar(QStringLiteral("select \"sign\" from tBill where billcode = ?"), { code }).toInt(), -1);
        // Paid and discount are both zero, so no account was needed and no payment exists.
        QCOMPARE(count(QStringLiteral("tPay")), 0);
        // Every line's price is remembered for the kind and partner.
        QCOMPARE(scalar(QStringLiteral("select price from tMemoryPrice where billtype = '销售出库' and "
                                       "custname = '客户乙' and goodscode = 'G1'"))
                     .toDouble(),
            4.0);
        // Prices are remembered and offered again when the option is on.
        setOption(true, true);
        // A second editor on the same kind and partner. G1 comes in at the remembered 4, not at
        // its sales price 5.
        closeAll();
        auto* e2 = newBill(QStringLiteral("AddSaleBill"), QStringLiteral("客户乙"));
        QVERIFY(e2->AddLineByCode(QStringLiteral("G1")));
        QCOMPARE(cell(e2, 0, QStringLiteral("price")).toDouble(), 4.0);
    }

    // A number taken by another workstation meanwhile: the next one, on the header and the lines.
    void duplicateNumberRenumbered()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
        const QString taken = QStringLiteral("CG") + today() + QStringLiteral("0001");
        // Takes the number the editor shows before the editor saves, so the save meets a
        // duplicate.
        ExecSql(db(), QStringLiteral("insert into tBill (billcode, billtype, \"check\") values (?, '采购入库', 0)"),
            { taken });
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        // The duplicate is reported first, then the save goes through under the next number. The
        // header and both lines carry 0002.
        QCOMPARE(m_p->texts().first(), QStringLiteral("单号重复，请重新保存！"));
        QVERIFY(m_p->texts().contains(QStringLiteral("保存成功!")));
        const QString next = QStringLiteral("CG") + today() + QStringLiteral("0002");
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBillDetail where billcode = ?"), { next }).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("select depotname from tBill where billcode = ?"), { next }).toString(),
            QStringLiteral("总仓"));
        // The next proposed number skips past both used ones.
        QCOMPARE(child<QLabel>(e, "PanelBH")->text(), QStringLiteral("CG") + today() + QStringLiteral("0003"));
    }

    // A depot change of a new bill sets every line again as new: quantity 1, stock of that depot.
    void depotChangeResetsLines()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
        setCell(e, 0, QStringLiteral("number"), 5);
        setCell(e, 1, QStringLiteral("number"), 7);
        setCell(e, 1, QStringLiteral("discount"), 0.5);
        // Moving to 分仓 resets every line as new: the quantities 5 and 7 and the discount 0.5 are
        // lost.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("分仓"));
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(cell(e, r, QStringLiteral("number")).toDouble(), 1.0);
            QCOMPARE(cell(e, r, QStringLiteral("discount")).toDouble(), 1.0);
        }
        // 1 × 3 + 1 × 2.5 = 5.50 after the reset.
        QCOMPARE(child<QLineEdit>(e, "EditBillamt")->text(), QStringLiteral("5.50"));
    }

    // Edit mode: the saved bill with its payment read-only; audit and un-audit from the button;
    // an audited bill cannot be saved or deleted.
    void editAuditAndDelete()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        // 4 × 3 gives a bill of 12. Paid 10 plus discount 2 equals it exactly, which the check
        // allows.
        setCell(e, 0, QStringLiteral("number"), 4);
        child<QLineEdit>(e, "EditPaidamt")->setText(QStringLiteral("10"));
        child<QLineEdit>(e, "EditDisamt")->setText(QStringLiteral("2"));
        child<QComboBox>(e, "cbbAccount")->setCurrentText(QStringLiteral("现金"));
        // No to the audit question keeps the bill editable.
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        closeAll();
        const QString code = QStringLiteral("CG") + today() + QStringLiteral("0001");

        CommandTarget::set(CommandTarget::Bill, code);
        // Opens the bill named by CommandTarget, with the state shown in the title.
        auto* ed = run<TFrmAddBill>(QStringLiteral("EditStockBill"));
        QVERIFY(ed);
        QVERIFY(!ed->isNew());
        QCOMPARE(ed->windowTitle(), QStringLiteral("采购入库单【未审核】"));
        auto* check = child<QPushButton>(ed, "BtnCheck");
        QVERIFY(check->isVisibleTo(ed));
        QCOMPARE(check->text(), QStringLiteral("审核"));
        QCOMPARE(child<QLabel>(ed, "PanelBH")->text(), code);
        QCOMPARE(child<QComboBox>(ed, "ComboCust")->currentText(), QStringLiteral("供应商甲"));
        // The stored amounts come back formatted with two decimals.
        QCOMPARE(child<QLineEdit>(ed, "EditBillamt")->text(), QStringLiteral("12.00"));
        QCOMPARE(child<QLineEdit>(ed, "EditPaidamt")->text(), QStringLiteral("10.00"));
        QCOMPARE(child<QLineEdit>(ed, "EditDisamt")->text(), QStringLiteral("2.00"));
        // The paid amount made at the first save cannot be changed in edit mode.
        QVERIFY(child<QLineEdit>(ed, "EditPaidamt")->isReadOnly());
        QCOMPARE(child<QLineEdit>(ed, "EditPayamt")->text(), QStringLiteral("0.00"));

        // A change is saved on the same bill and makes no second payment.
        setCell(ed, 0, QStringLiteral("number"), 3);
        // A header change is saved together with the line change.
        child<QLineEdit>(ed, "EditMemo")->setText(QStringLiteral("改过"));
        m_p->clear();
        ed->SaveExecute();
        // Only the success message appears: saving a bill in edit mode asks nothing about
        // auditing.
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功!") });
        QCOMPARE(
            scalar(QStringLiteral("select \"number\" from tBillDetail where billcode = ?"), { code }).toDouble(), 3.0);
        QCOMPARE(scalar(QStringLiteral("select \"memo\" from tBill where billcode = ?"), { code }).toString(),
            QStringLiteral("改过"));
        // Still one payment: saving again did not add a second one.
        QCOMPARE(count(QStringLiteral("tPay")), 1);

        // Audit from the button; the bill then has a payment, so un-audit is refused.
        m_p->answer(QMessageBox::No);
        // The queued No answers the print question that follows a successful audit.
        check->click();
        QCOMPARE(ed->windowTitle(), QStringLiteral("采购入库单【已审核】"));
        // The button's caption now offers un-audit.
        QCOMPARE(check->text(), QStringLiteral("反审"));
        m_p->clear();
        // The audited bill refuses the save, and nothing is asked.
        ed->SaveExecute();
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("此单据已经审核，不允许修改！") });
        // Un-audit is refused because the bill has a payment, and the title still reads audited.
        check->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("该单据有收付款记录,不能反审！"));
        QCOMPARE(ed->windowTitle(), QStringLiteral("采购入库单【已审核】"));
        closeAll();

        m_p->clear();
        // The delete command works on the CommandTarget bill, and the audited bill stays in the
        // database.
        CommandRegistry::run(QStringLiteral("DelStockBill"), nullptr);
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("已审核单据不允许删除!") });
        QCOMPARE(m_p->lastTitle(), QStringLiteral("提示"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBill where billcode = ?"), { code }).toInt(), 1);
    }

    // Un-audit from the button of a bill without payment, then deletion after confirmation.
    void unAuditThenDelete()
    {
        // The other-in kind has no payment panel.
        auto* e = newBill(QStringLiteral("AddInBill"), QStringLiteral("供应商甲"));
        QVERIFY(!child<QGroupBox>(e, "PanelPay")->isVisibleTo(e));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        // Yes audits at once and No declines printing.
        m_p->answer(QMessageBox::Yes);
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        closeAll();
        // This kind's numbers start with QR.
        const QString code = QStringLiteral("QR") + today() + QStringLiteral("0001");
        QCOMPARE(scalar(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }).toInt(), 1);
        CommandTarget::set(CommandTarget::Bill, code);
        auto* ed = run<TFrmAddBill>(QStringLiteral("EditInBill"));
        QVERIFY(ed);
        // Un-audit without a payment needs no question. The stock row for G1 stays with quantity
        // 0.
        child<QPushButton>(ed, "BtnCheck")->click();
        QCOMPARE(ed->windowTitle(), QStringLiteral("其他入库单【未审核】"));
        QCOMPARE(scalar(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("select qty from tDepot where goodscode = 'G1'")).toDouble(), 0.0);
        closeAll();

        // No to the delete confirmation keeps the bill.
        m_p->answer(QMessageBox::No);
        CommandRegistry::run(QStringLiteral("DelInBill"), nullptr);
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBill where billcode = ?"), { code }).toInt(), 1);
        // Yes removes the header and its lines.
        m_p->answer(QMessageBox::Yes);
        CommandRegistry::run(QStringLiteral("DelInBill"), nullptr);
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBill where billcode = ?"), { code }).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from tBillDetail where billcode = ?"), { code }).toInt(), 0);
    }

    // Kinds decide the partner field: a stock count has none, a department issue offers the
    // departments, a transfer the depots.
    void partnerFieldByKind()
    {
        // The stock count kind hides the partner combo, its picker button and the relation button.
        auto* count = run<TFrmAddBill>(QStringLiteral("AddPandian"));
        QVERIFY(!child<QComboBox>(count, "ComboCust")->isVisibleTo(count));
        QVERIFY(!child<QToolButton>(count, "BtnSelectCust")->isVisibleTo(count));
        QVERIFY(!child<QPushButton>(count, "BtnRelation")->isVisibleTo(count));
        // Without a partner field the bill is saved with an empty partner.
        child<QComboBox>(count, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
        child<QComboBox>(count, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        child<QComboBox>(count, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        // The bill saves with the hidden combo's text ignored, as the next check shows.
        QVERIFY(count->AddLineByCode(QStringLiteral("G1")));
        m_p->answer(QMessageBox::No);
        count->SaveExecute();
        QCOMPARE(m_p->texts().first(), QStringLiteral("保存成功!"));
        QCOMPARE(
            scalar(QStringLiteral("select custname from tBill where billtype = '库存盘点'")).toString(), QString());
        closeAll();
        auto* issue = run<TFrmAddBill>(QStringLiteral("AddLingliao"));
        // The issue kind fills the partner combo with departments; the only one is at index 0.
        QCOMPARE(child<QComboBox>(issue, "ComboCust")->findText(QStringLiteral("生产部")), 0);
        closeAll();
        auto* transfer = run<TFrmAddBill>(QStringLiteral("AddDiaobo"));
        // The transfer kind offers depots as partners and numbers its bills with DB.
        QVERIFY(child<QComboBox>(transfer, "ComboCust")->findText(QStringLiteral("分仓")) >= 0);
        QCOMPARE(child<QLabel>(transfer, "PanelBH")->text(), QStringLiteral("DB") + today() + QStringLiteral("0001"));
        closeAll();
        // This command opens no bill editor.
        QVERIFY(!run<TFrmAddBill>(QStringLiteral("AddSplitBill")));
    }

    // An order import starts the bill with the order's header, its open lines and the relation; a
    // bill not made from an order ("相关单据：" alone) stores none.
    void relationFromOrder()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        BillHeader order;
        // Built in memory; the order itself is not in the database.
        order.billcode = QStringLiteral("CD202401020003");
        order.depotname = QStringLiteral("分仓");
        order.custname = QStringLiteral("供应商甲");
        order.user = QStringLiteral("张三");
        BillLine l;
        l.goodscode = QStringLiteral("G1");
        l.goodsname = QStringLiteral("螺丝");
        l.price = Money("2.5");
        l.number = 30;
        l.discount = 1;
        // Takes the order's depot and shows its number as the relation. The line's money comes
        // from 30 × 2.5 = 75.
        e->StartFromOrder(order, { l });
        QCOMPARE(child<QComboBox>(e, "ComboDepot")->currentText(), QStringLiteral("分仓"));
        QCOMPARE(child<QLabel>(e, "lblRelationBill")->text(), QStringLiteral("相关单据：CD202401020003"));
        QCOMPARE(cell(e, 0, QStringLiteral("money")).toDouble(), 75.0);
        m_p->answer(QMessageBox::No);
        // After the save the editor starts a new bill, and the relation label is back to its bare
        // caption.
        e->SaveExecute();
        QCOMPARE(m_p->texts().first(), QStringLiteral("保存成功!"));
        QCOMPARE(child<QLabel>(e, "lblRelationBill")->text(), QStringLiteral("相关单据："));
        // The header of the next bill is filled again before its line is added.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        child<QComboBox>(e, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
        m_p->clear();
        m_p->answer(QMessageBox::No);
        e->SaveExecute();
        QCOMPARE(m_p->texts().first(), QStringLiteral("保存成功!"));
        // The first bill keeps the order's number, and the second has none. coalesce makes NULL
        // and an empty string compare alike.
        QCOMPARE(scalar(QStringLiteral("select relationbill from tBill where billcode = ?"),
                     { QStringLiteral("CG") + today() + QStringLiteral("0001") })
                     .toString(),
            QStringLiteral("CD202401020003"));
        QCOMPARE(scalar(QStringLiteral("select coalesce(relationbill, '') from tBill where billcode = ?"),
                     { QStringLiteral("CG") + today() + QStringLiteral("0002") })
                     .toString(),
            QString());
    }

    // The keys of the editor reach their commands; the picker button runs the kind's picker.
    void keysAndPickers()
    {
        // fuchuku off and price memory on, so F2 needs a partner first.
        setOption(false, true);
        auto* e = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        // Key events reach the editor's shortcuts only once the window is shown and active.
        e->show();
        QApplication::setActiveWindow(e);
        QVERIFY(QTest::qWaitForWindowActive(e));
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        // No partner, so the price memory rule applies on the next F2.
        child<QComboBox>(e, "ComboCust")->setCurrentText(QString());

        // Price memory on and no partner: the picker is not opened.
        m_pickerResult = { QStringLiteral("G1") };
        // F2 is refused before the picker is called.
        QTest::keyClick(e->grid(), Qt::Key_F2);
        QCOMPARE(m_p->lastText(), QStringLiteral("您已选择了记忆价功能，请选择往来单位或者部门后再选择货品！"));
        QVERIFY(m_pickerCalls.isEmpty());

        QString pickedBy;
        // The partner picker is replaced only around the click. The lambda captures a local by
        // reference, so it is removed right after the click.
        Pickers::PartnerPicker
            = [&pickedBy](QWidget*, const QString& callerName, std::function<void(const QString&)> picked) {
                  pickedBy = callerName;
                  picked(QStringLiteral("供应商甲"));
              };
        child<QToolButton>(e, "BtnSelectCust")->click();
        Pickers::PartnerPicker = nullptr;
        QCOMPARE(pickedBy, QStringLiteral("FrmAddBill"));
        QCOMPARE(child<QComboBox>(e, "ComboCust")->currentText(), QStringLiteral("供应商甲"));

        // With a partner set, F2 opens the goods picker, which adds G1.
        QTest::keyClick(e->grid(), Qt::Key_F2);
        QCOMPARE(e->grid()->rowCount(), 1);
        QVERIFY(!child<QWidget>(e, "PanelBarCode")->isVisible());
        // F5 shows the barcode panel and moves focus into its box, so typing goes there.
        QTest::keyClick(e->grid(), Qt::Key_F5);
        QVERIFY(child<QWidget>(e, "PanelBarCode")->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(e, "EditBarCode"));
        QTest::keyClicks(child<QLineEdit>(e, "EditBarCode"), QStringLiteral("6902"));
        QTest::keyClick(child<QLineEdit>(e, "EditBarCode"), Qt::Key_Return);
        QCOMPARE(e->grid()->rowCount(), 2);
        // The grid has focus on row 1 with no selection, so F3 deletes that row without a question
        // (see deleteLines).
        e->grid()->setFocus();
        e->grid()->setCurrentRow(1);
        e->grid()->clearSelection();
        QTest::keyClick(e->grid(), Qt::Key_F3);
        QCOMPARE(e->grid()->rowCount(), 1);
        // Ctrl+S saves. The person in charge is empty, so the refusal moves focus to ComboUser.
        QTest::keyClick(e->grid(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_p->lastText(), QStringLiteral("请填写经办人!"));
        QCOMPARE(QApplication::focusWidget(), child<QComboBox>(e, "ComboUser"));
    }

    // Lines are deleted at once when one is chosen, after a question when several are.
    void deleteLines()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        QVERIFY(e->AddLineByCode(QStringLiteral("G2")));
        // A current row with no selection is deleted without a question.
        e->grid()->setCurrentRow(0);
        e->grid()->clearSelection();
        child<QAction>(e, "delgoods")->trigger();
        QCOMPARE(e->grid()->rowCount(), 1);
        QCOMPARE(cell(e, 0, QStringLiteral("goodscode")).toString(), QStringLiteral("G2"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        // With two rows selected, the question names the count. Cancel keeps both and Ok deletes
        // both.
        child<QAction>(e, "SelectAll")->trigger();
        m_p->answer(QMessageBox::Cancel);
        child<QAction>(e, "delgoods")->trigger();
        QCOMPARE(m_p->lastText(), QStringLiteral("你确认删除2吗？"));
        QCOMPARE(e->grid()->rowCount(), 2);
        m_p->answer(QMessageBox::Ok);
        child<QAction>(e, "delgoods")->trigger();
        QCOMPARE(e->grid()->rowCount(), 0);
        // The bill amount follows the empty grid.
        QCOMPARE(child<QLineEdit>(e, "EditBillamt")->text(), QStringLiteral("0.00"));
    }

    // Each row gives the command, the partner, and the price and cost the picked line should get.
    void pickRule_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("inprice");
        // G1: reference prices 3 and 5; running stock in 总仓 40 at 1.25, no bill behind it.
        QTest::newRow("purchase (sign 1): inprice, cost = price") << "AddStockBill"
                                                                  << "供应商甲" << 3.0 << 3.0;
        // The issue to a department takes both price and cost from the running stock's 1.25.
        QTest::newRow("department issue: average cost") << "AddLingliao"
                                                        << "生产部" << 1.25 << 1.25;
        // The sale takes G1's sales price 5 and the running cost 1.25.
        QTest::newRow("sale: outprice, cost = average") << "AddSaleBill"
                                                        << "客户乙" << 5.0 << 1.25;
    }
    // A goods picked in the picker becomes a line by the picker's rule: quantity 0, the price by the
    // kind, the cost by its direction and the stock of the depot's running stock. A barcode keeps
    // its own rule (quantity 1, stock as the bills give it).
    void pickRule()
    {
        QFETCH(QString, action);
        QFETCH(QString, partner);
        QFETCH(double, price);
        QFETCH(double, inprice);
        // A running stock row written directly, with no bill behind it, so only the picker's rule
        // can see the 40.
        ExecSql(db(),
            QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values ('总仓', 'G1', 40, 1.25)"));
        auto* e = newBill(action, partner);
        m_pickerResult = { QStringLiteral("G1") };
        // Goes through the addgoods action, as a menu or toolbar click does.
        child<QAction>(e, "addgoods")->trigger();
        QCOMPARE(m_pickerCalls.size(), 1);
        QCOMPARE(e->bill().lines.size(), 1);
        const BillLine& l = e->bill().lines.first();
        // Quantity 0 from the picker, so the line's money is zero until the operator types a
        // quantity.
        QCOMPARE(l.number, 0.0);
        QCOMPARE(l.price, Money(price));
        QCOMPARE(l.inprice, Money(inprice));
        QCOMPARE(l.depotnum, 40.0);
        QCOMPARE(l.money, Money());
        QCOMPARE(cell(e, 0, QStringLiteral("number")).toDouble(), 0.0);
        QCOMPARE(cell(e, 0, QStringLiteral("depotnum")).toDouble(), 40.0);

        // G2 by barcode gets quantity 1. G2 has no bill, so its stock reads 0.
        barcode(e, QStringLiteral("6902"));
        QCOMPARE(e->bill().lines.size(), 2);
        QCOMPARE(e->bill().lines.at(1).number, 1.0);
        QCOMPARE(e->bill().lines.at(1).depotnum, 0.0);
        // A goods the bill holds is refused, whichever way it comes.
        m_p->clear();
        // G1 is already on the bill, so the picker's choice is refused with one message.
        child<QAction>(e, "addgoods")->trigger();
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("该商品已选择！") });
        QCOMPARE(e->bill().lines.size(), 2);
    }

    // A double click edits an editable cell; on a read-only column, below the rows or on an empty
    // grid it opens the goods picker.
    void gridDoubleClick()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        // Empty grid: a double click anywhere opens the picker. The result list is empty, so
        // nothing is added.
        doubleClick(e, -1);
        QCOMPARE(m_pickerCalls.size(), 1);
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        // Adding by code opens no cell editor.
        QVERIFY(!cellEditor(e));

        const QStringList editable { QStringLiteral("number"), QStringLiteral("price") };
        for (const QString& field : editable) {
            // An editable cell opens its editor and not the picker. Escape closes the editor
            // before the next field is tried.
            doubleClick(e, 0, field);
            QCOMPARE(m_pickerCalls.size(), 1);
            QVERIFY2(cellEditor(e), qPrintable(field));
            QTest::keyClick(cellEditor(e), Qt::Key_Escape);
            QVERIFY(!cellEditor(e));
        }
        // The goods name column is not editable, so a double click there is sent to the picker.
        QVERIFY(!(e->grid()->gridModel()->flags(
                      e->grid()->gridModel()->index(0, e->grid()->gridModel()->columnOf(QStringLiteral("goodsname"))))
            & Qt::ItemIsEditable));
        doubleClick(e, 0, QStringLiteral("goodsname"));
        QCOMPARE(m_pickerCalls.size(), 2);
        QVERIFY(!cellEditor(e));
        // Below an existing row the double click still opens the picker, making three calls in
        // all.
        doubleClick(e, -1);
        QCOMPARE(m_pickerCalls.size(), 3);
    }

    // Each row gives a way of closing and the kind of change that makes the bill unsaved.
    void unsavedBillAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("change");
        QTest::newRow("Esc, a line") << "esc"
                                     << "line";
        QTest::newRow("关闭(&Q), a line") << "action"
                                          << "line";
        QTest::newRow("关闭(&C) button, the remark") << "button"
                                                     << "memo";
        QTest::newRow("window close, the person in charge") << "window"
                                                            << "user";
    }
    // A new bill with changes asks before it closes: No keeps it open with its lines, Yes closes.
    void unsavedBillAsks()
    {
        QFETCH(QString, how);
        QFETCH(QString, change);
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->hasUnsavedChanges()); // the header filled in by newBill counts
        // That editor is closed, and a fresh one from the command starts with no changes, so each
        // row's single change is what triggers the question.
        closeAll();
        e = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        QVERIFY(!e->hasUnsavedChanges());
        if (change == u"line")
            QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        else if (change == u"memo")
            child<QLineEdit>(e, "EditMemo")->setText(QStringLiteral("备注"));
        else
            child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        QVERIFY(e->hasUnsavedChanges());
        // Becomes null once the editor is destroyed, which is how a completed close is detected.
        QPointer<TFrmAddBill> editor(e);
        // Closes in the row's way and then flushes deferred deletes, so a closed editor is
        // destroyed before the QPointer is checked.
        auto close = [&] {
            if (how == u"esc")
                QTest::keyClick(e, Qt::Key_Escape);
            else if (how == u"action")
                child<QAction>(e, "actClose")->trigger();
            else if (how == u"button")
                child<QPushButton>(e, "BtnClose")->click();
            else
                e->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // No keeps the editor open and current. The question's title is the application name.
        m_p->answer(QMessageBox::No);
        close();
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("单据未保存，是否退出？") });
        QCOMPARE(m_p->lastTitle(), QCoreApplication::applicationName());
        QVERIFY(editor && e->isVisible());
        QCOMPARE(TFrmAddBill::current(), e);
        // The line is still there after the declined close.
        QVERIFY(!change.startsWith(u"line") || e->bill().lines.size() == 1);
        // Yes lets the same close complete.
        m_p->answer(QMessageBox::Yes);
        close();
        QVERIFY(!editor);
    }

    // A bill untouched, just saved or just opened closes at once.
    void savedBillClosesAtOnce()
    {
        // No answer is queued: a question here would be an unexpected message and would fail
        // cleanup.
        auto* e = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        QPointer<TFrmAddBill> editor(e);
        child<QAction>(e, "actClose")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor);

        e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        m_p->answer(QMessageBox::No);
        e->SaveExecute(); // a new bill starts: the saved one is not lost
        editor = e;
        // After the save the editor holds a new, empty bill, so Escape closes it without asking.
        QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor);

        // Reopens the saved bill, changes it and saves again.
        CommandTarget::set(CommandTarget::Bill, QStringLiteral("CG") + today() + QStringLiteral("0001"));
        e = run<TFrmAddBill>(QStringLiteral("EditStockBill"));
        QVERIFY(e);
        editor = e;
        setCell(e, 0, QStringLiteral("number"), 6);
        m_p->clear();
        e->SaveExecute();
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功!") });
        // The edited bill is saved, so Escape adds no message to the single success message.
        QTest::keyClick(e, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor);
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("保存成功!") });
    }

    // An audited bill is shown, not edited, until it is un-audited; an edit of a bill that another
    // workstation audits meanwhile is refused at save.
    void auditedBillReadOnly()
    {
        auto* e = newBill(QStringLiteral("AddStockBill"), QStringLiteral("供应商甲"));
        QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
        // Quantity 30 is what the later refused save must leave in the database.
        setCell(e, 0, QStringLiteral("number"), 30);
        auto* ed = savedAndReopened(e, QStringLiteral("EditStockBill"));
        QVERIFY(ed);
        const QString code = ed->billcode();
        QVERIFY(ed->editingAllowed());
        m_p->answer(QMessageBox::No); // no print
        child<QPushButton>(ed, "BtnCheck")->click();
        QCOMPARE(ed->windowTitle(), QStringLiteral("采购入库单【已审核】"));

        // Collects eleven edit states: the number cell, the three header combos, the memo, the
        // date button, the partner button, the two goods buttons and the two goods actions. All of
        // them are false while the bill is audited and true after un-audit.
        auto editable = [ed] {
            DataGridModel* m = ed->grid()->gridModel();
            const bool cell = m->flags(m->index(0, m->columnOf(QStringLiteral("number")))) & Qt::ItemIsEditable;
            QList<bool> states { cell, child<QComboBox>(ed, "ComboCust")->isEnabled(),
                child<QComboBox>(ed, "ComboDepot")->isEnabled(), child<QComboBox>(ed, "ComboUser")->isEnabled(),
                !child<QLineEdit>(ed, "EditMemo")->isReadOnly(), child<QToolButton>(ed, "PanRQ")->isEnabled(),
                child<QToolButton>(ed, "BtnSelectCust")->isEnabled(),
                child<QPushButton>(ed, "BtnAddGoods")->isEnabled(), child<QPushButton>(ed, "BtnDelGoods")->isEnabled(),
                child<QAction>(ed, "addgoods")->isEnabled(), child<QAction>(ed, "delgoods")->isEnabled() };
            return states;
        };
        QCOMPARE(editable(), QList<bool>(11, false));
        QVERIFY(!ed->editingAllowed());
        DataGridModel* m = ed->grid()->gridModel();
        // The model refuses the write, and the bill keeps 30.
        QVERIFY(!m->setData(m->index(0, m->columnOf(QStringLiteral("number"))), 31));
        QCOMPARE(ed->bill().lines.first().number, 30.0);
        // On an audited bill a double click neither edits nor opens the picker.
        doubleClick(ed, 0, QStringLiteral("number"));
        QVERIFY(!cellEditor(ed));
        QVERIFY(m_pickerCalls.isEmpty());
        // Both commands do nothing: the line count and the picker calls are unchanged.
        ed->delgoodsExecute();
        ed->addgoodsExecute();
        QCOMPARE(ed->bill().lines.size(), 1);
        QVERIFY(m_pickerCalls.isEmpty());
        // The audit button stays enabled, so un-audit is still possible.
        QVERIFY(child<QPushButton>(ed, "BtnCheck")->isEnabled());

        // Un-audit: editable again.
        child<QPushButton>(ed, "BtnCheck")->click();
        QCOMPARE(ed->windowTitle(), QStringLiteral("采购入库单【未审核】"));
        QCOMPARE(editable(), QList<bool>(11, true));
        // Un-audit alone is not an unsaved change.
        QVERIFY(!ed->hasUnsavedChanges());

        // Another workstation audits while the quantity is being changed here.
        setCell(ed, 0, QStringLiteral("number"), 31);
        // Audits straight through TdmInOut, outside the editor, while the editor holds the change
        // to 31.
        QVERIFY(TdmInOut(db()).Audit(code).done);
        m_p->clear();
        ed->SaveExecute();
        // The save is refused. The line keeps 30, and the stock has the 30 from that audit.
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("此单据已经审核，不允许修改！") });
        QCOMPARE(
            scalar(QStringLiteral("select \"number\" from tBillDetail where billcode = ?"), { code }).toDouble(), 30.0);
        QCOMPARE(scalar(QStringLiteral("select qty from tDepot where goodscode = 'G1'")).toDouble(), 30.0);
    }

    // The window size goes to Config.ini, with the smallest sizes as floors.
    void formSizeRemembered()
    {
        auto* e = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        // reject() writes the current size to the FormSize section.
        e->resize(1000, 650);
        e->reject();
        QCOMPARE(m_ini->readString(QStringLiteral("FormSize"), QStringLiteral("width")), QStringLiteral("1000"));
        QCOMPARE(m_ini->readString(QStringLiteral("FormSize"), QStringLiteral("height")), QStringLiteral("650"));
        closeAll();
        auto* e2 = run<TFrmAddBill>(QStringLiteral("AddStockBill"));
        QCOMPARE(e2->size(), QSize(1000, 650));
        // The minimum is lowered so the window can really take 600 × 400. The stored values are
        // raised to the floors of 700 and 480.
        e2->setMinimumSize(100, 100);
        e2->resize(600, 400);
        e2->reject();
        QCOMPARE(m_ini->readString(QStringLiteral("FormSize"), QStringLiteral("width")), QStringLiteral("700"));
        QCOMPARE(m_ini->readString(QStringLiteral("FormSize"), QStringLiteral("height")), QStringLiteral("480"));
    }

    // With a main window the editor runs its audit through the main window's action: a user
    // without the audit right answers Yes and nothing is audited; the button carries the
    // action's caption.
    void auditThroughMainWindowRights()
    {
        // Keeps the recording picker, because the main window installs its own when it is
        // constructed.
        auto picker = Pickers::GoodsPicker;
        {
            // The scope ends the main window before the picker is set again below.
            TFrmMain w;
            Pickers::GoodsPicker = picker; // the main window registered the real picker
            // A disabled audit action stands for a user without the audit right.
            FindAction(QStringLiteral("CheckBillStock"))->setEnabled(false);
            FindAction(QStringLiteral("AddStockBill"))->trigger();
            auto* e = qobject_cast<TFrmAddBill*>(WindowHost::lastOpened());
            QVERIFY(e);
            child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
            child<QComboBox>(e, "ComboCust")->setCurrentText(QStringLiteral("供应商甲"));
            child<QComboBox>(e, "ComboUser")->setCurrentText(QStringLiteral("张三"));
            QVERIFY(e->AddLineByCode(QStringLiteral("G1")));
            // Yes to the audit question audits nothing: check stays 0 and no stock movement is
            // written.
            m_p->answer(QMessageBox::Yes);
            e->SaveExecute();
            const QString code = QStringLiteral("CG") + today() + QStringLiteral("0001");
            QCOMPARE(scalar(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }).toInt(), 0);
            QCOMPARE(count(QStringLiteral("tInOut")), 0);
            closeAll();

            // With the right restored, the edit editor's button carries the action's caption, and
            // clicking it audits. The queued No declines printing.
            FindAction(QStringLiteral("CheckBillStock"))->setEnabled(true);
            CommandTarget::set(CommandTarget::Bill, code);
            FindAction(QStringLiteral("EditStockBill"))->trigger();
            auto* ed = qobject_cast<TFrmAddBill*>(WindowHost::lastOpened());
            QVERIFY(ed);
            auto* check = child<QPushButton>(ed, "BtnCheck");
            QCOMPARE(check->text(), FindAction(QStringLiteral("CheckBillStock"))->text());
            m_p->answer(QMessageBox::No);
            check->click();
            QCOMPARE(scalar(QStringLiteral("select \"check\" from tBill where billcode = ?"), { code }).toInt(), 1);
            QCOMPARE(check->text(), QStringLiteral("反审"));
            closeAll();
        }
        // Set again after the main window is gone, so later tests keep the recording picker.
        Pickers::GoodsPicker = picker;
    }

    // Each row gives the caption, the two-letter logo, the category ticks, the expected message
    // and the stored category list. An empty stored value means the save is refused.
    void kindSettings_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<int>("ticks"); // bits: 1 原材料, 2 半成品, 4 成品
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The checks run in order: caption, then logo length, then at least one tick.
        QTest::newRow("empty caption") << ""
                                       << "CG" << 7 << "单据标题不能为空！"
                                       << "";
        QTest::newRow("one letter") << "入库"
                                    << "C" << 7 << "单据标识长度必须为2位！"
                                    << "";
        QTest::newRow("three letters") << "入库"
                                       << "CGX" << 7 << "单据标识长度必须为2位！"
                                       << "";
        QTest::newRow("nothing ticked") << "入库"
                                        << "CG" << 0 << "显示类型至少要选择一项！"
                                        << "";
        // A single Chinese character passes the length check, where a single Latin letter fails.
        QTest::newRow("one Chinese character") << "入库"
                                               << "采" << 4 << "保存成功！"
                                               << "'成品'";
        // The spaces around the caption are trimmed before it is stored.
        QTest::newRow("all three") << " 入库 "
                                   << "CG" << 7 << "保存成功！"
                                   << "'原材料','半成品','成品'";
    }
    // The kind list opens the settings of a kind; the checks in their order; a save stores the
    // trimmed texts and the ticked kinds.
    void kindSettings()
    {
        QFETCH(QString, caption);
        QFETCH(QString, logo);
        QFETCH(int, ticks);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        auto* list = run<TFrmBillType>(QStringLiteral("SetBillType"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("单据列表"));
        // The kind list shows 13 kinds.
        QCOMPARE(list->grid()->rowCount(), 13);
        int row = -1;
        // Finds the purchase row by name, so the test does not depend on the list's order.
        for (int r = 0; r < list->grid()->rowCount(); ++r)
            if (list->grid()->value(r, QStringLiteral("name")).toString() == u"采购入库")
                row = r;
        QVERIFY(row >= 0);
        list->grid()->setCurrentRow(row);
        // Opens the settings dialog for the current row.
        list->EditCurrent();
        auto* dlg = qobject_cast<TFrmSetBillType*>(WindowHost::lastOpened());
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("采购入库"));
        QCOMPARE(child<QLineEdit>(dlg, "EditCaption")->text(), QStringLiteral("采购入库单"));
        // CBZero starts ticked and is cleared before the save. After a successful save showDepot
        // reads 1, and a refused save leaves it at 0.
        QVERIFY(child<QCheckBox>(dlg, "CBZero")->isChecked());
        child<QLineEdit>(dlg, "EditCaption")->setText(caption);
        child<QLineEdit>(dlg, "EditLogo")->setText(logo);
        child<QCheckBox>(dlg, "CBYuancailiao")->setChecked(ticks & 1);
        child<QCheckBox>(dlg, "CBBanchengpin")->setChecked(ticks & 2);
        child<QCheckBox>(dlg, "CBChengpin")->setChecked(ticks & 4);
        child<QCheckBox>(dlg, "CBZero")->setChecked(false);
        child<QPushButton>(dlg, "Save")->click();
        QCOMPARE(m_p->lastText(), message);
        // Read back from the database, so the values are what the save stored.
        const auto kind = TdmBillType(db()).KindByName(QStringLiteral("采购入库"));
        if (stored.isEmpty()) {
            QCOMPARE(kind->logo, QStringLiteral("CG"));
            QCOMPARE(kind->showDepot, 0);
        } else {
            QCOMPARE(kind->showCategory, stored);
            QCOMPARE(kind->caption, caption.trimmed());
            QCOMPARE(kind->logo, logo);
            QCOMPARE(kind->showDepot, 1);
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestBillEditor)
#include "tst_bill_editor.moc"
