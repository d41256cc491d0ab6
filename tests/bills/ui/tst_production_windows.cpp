/*
 * Tests the production side of the bill editor: the quantity dialog opened by picking a product, a
 * product added by code, the product detail list, and lines added from a bill-of-materials window.
 * Every test starts from a fresh TestDb with two depots, one employee, a partner, goods P, Q, M1
 * and M2, a bill of materials for P, and two posted purchases. The helpers run an action and
 * return the window it opened by comparing WindowHost::lastOpened before and after; pick() chains
 * the goods picker to the quantity dialog. Cleanup also requires every scripted answer to have
 * been used.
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
#include "app/ui/WindowHost.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "bills/ui/MaterialGrid.h"
#include "bills/ui/TFrmAddBill.h"
#include "bills/ui/TFrmBOM.h"
#include "bills/ui/TFrmBOMDetail.h"
#include "bills/ui/TFrmSelectGoods.h"
#include "bills/ui/TfrmProductDetail.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// These three registrations run once in initTestCase, so that the command names and the Ctrl+B
// shortcut used by the tests resolve.
void RegisterBillCommands();
void RegisterBillBrowseCommands();
void RegisterBomCommands();

// Production in the bill editor: the quantity dialog of a picked product, the product added by
// code, the material list of a product line, and lines taken from a bill of materials.
//
// Stock: M1 10 at 1.5 in 分仓 and 3 at 2 in 总仓, M2 4 at 3 in 总仓. P = 2 M1 from 分仓 + 1 M2
// from 总仓; Q has no bill of materials.

namespace {
using WindowTest::closeAll;

// Returns the first grid row whose goodscode, trimmed before comparing, equals `value`, or -1 if
// there is none.
int rowOf(const DataGrid* g, const QString& value)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->value(r, QStringLiteral("goodscode")).toString().trimmed() == value)
            return r;
    return -1;
}

// The goods codes of the editor's bill lines in order, so a whole bill can be compared with one
// list.
QStringList lineCodes(const TFrmAddBill* e)
{
    QStringList out;
    for (const BillLine& l : e->bill().lines)
        out << l.goodscode;
    return out;
}
} // namespace

class TestProductionWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // Runs `action` and returns the window it opened as a W. It returns nullptr when lastOpened is
    // unchanged or is not a W. The QPointer turns null if the earlier window is deleted during the
    // action, so no dangling pointer is compared.
    template <typename W> W* opened(const std::function<void()>& action)
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        action();
        auto* w = qobject_cast<W*>(WindowHost::lastOpened());
        return w == before ? nullptr : w;
    }

    // Changes only the fuchuku option: it loads the stored options, sets the one field and saves
    // them all back. confirmQuantity uses it to allow a short quantity.
    void setFuchuku(bool on) const
    {
        TDMSoftinfo info(db());
        SoftOptions o = info.load();
        o.fuchuku = on;
        info.save(o);
    }

    // Posts one purchase bill into `depot`. Each line is (code, quantity, price as decimal text),
    // and its money is recalculated before saving. Saving or auditing failing aborts the run,
    // because every stock figure in the tests depends on these bills.
    void purchase(const QString& depot, const QList<std::tuple<QString, double, QString>>& lines) const
    {
        const BillKind kind = *TdmBillType(db()).KindByName(QStringLiteral("采购入库"));
        Bill b;
        b.header.adddate = QDate::currentDate().addDays(-1);
        b.header.custname = QStringLiteral("供应商甲");
        b.header.depotname = depot;
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        for (const auto& [code, qty, price] : lines) {
            BillLine l;
            l.goodscode = code;
            l.number = qty;
            l.price = Money(price);
            TdmBill::RecalcLine(l);
            b.lines << l;
        }
        // The bill number is drawn for the bill's kind and date, so adddate must be set before
        // this call.
        b.setBillcode(TdmBill(db()).NewBillNumber(kind, b.header.adddate));
        if (!TdmBill(db()).SaveBill(b, kind, true, {}).saved() || !TdmInOut(db()).Audit(b.header.billcode).done)
            qFatal("purchase not posted");
    }

    // A new production bill in 总仓.
    TFrmAddBill* productionBill()
    {
        auto* e = opened<TFrmAddBill>([] { CommandRegistry::run(QStringLiteral("AddProductBill"), nullptr); });
        if (!e)
            qFatal("no production editor");
        // In 总仓 the purchases leave M1 at cost 2 and M2 at cost 3.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        return e;
    }

    // Picks `code` in the goods picker of `e`; returns the quantity dialog it opened.
    TFrmBOMDetail* pick(TFrmAddBill* e, const QString& code, TFrmSelectGoods** pickerOut = nullptr)
    {
        // Opens the goods picker from the editor. It makes `code`'s row current and confirms with
        // Button2, which for a product opens the quantity dialog. It returns nullptr if the picker
        // did not open.
        auto* p = opened<TFrmSelectGoods>([e] { e->addgoodsExecute(); });
        if (!p)
            return nullptr;
        if (pickerOut)
            *pickerOut = p;
        p->grid()->setCurrentRow(rowOf(p->grid(), code));
        return opened<TFrmBOMDetail>([p] { child<QPushButton>(p, "Button2")->click(); });
    }

private slots:
    void initTestCase()
    {
        WindowHost::setNonBlocking(true);
        RegisterBillCommands();
        RegisterBillBrowseCommands();
        RegisterBomCommands();
    }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        // Clears a bill command target an earlier test may have left set.
        CommandTarget::set(CommandTarget::Bill, QString());
        for (const auto& [type, code, name] :
            { std::tuple { "depot", "01", "总仓" }, { "depot", "02", "分仓" }, { "employee", "01", "张三" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QString::fromUtf8(type), QString::fromUtf8(code), QString::fromUtf8(name) });
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname) values ('001', '供应商甲')"));
        for (const auto& [code, category] :
            { std::pair { "P", "成品" }, { "Q", "成品" }, { "M1", "原材料" }, { "M2", "原材料" } })
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory, \"memo\") "
                               "values (?, ?, '标准', '个', ?, '备注')"),
                { QString::fromUtf8(code), QStringLiteral("货品") + QString::fromUtf8(code),
                    QString::fromUtf8(category) });
        // The depotname column gives each material of P the depot it is drawn from.
        for (const auto& [material, number, depot] : { std::tuple { "M1", 2.0, "分仓" }, { "M2", 1.0, "总仓" } })
            ExecSql(db(),
                QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\", depotname) "
                               "values ('P', ?, ?, ?)"),
                { QString::fromUtf8(material), number, QString::fromUtf8(depot) });
        // After both purchases M1 has 10 at 1.5 in 分仓 and 3 at 2 in 总仓, so its average over every
        // depot is (15 + 6) / 13 ≈ 1.6154.
        purchase(QStringLiteral("分仓"), { { "M1", 10, "1.5" } });
        purchase(QStringLiteral("总仓"), { { "M2", 4, "3" }, { "M1", 3, "2" } });
    }

    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        // A scripted answer still pending means a prompt the test expected never came, which also
        // fails.
        QCOMPARE(m_p->pendingAnswers(), 0);
        closeAll();
        m_p.reset();
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // The quantity dialog of a picked product: the product and its materials with the stock and
    // cost of their own depots, the needs following the quantity typed, short rows marked.
    void quantityDialogShowsTheMaterials()
    {
        TFrmAddBill* e = productionBill();
        TFrmBOMDetail* d = pick(e, QStringLiteral("P"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("产品添加"));
        QCOMPARE(child<QLineEdit>(d, "EditGoodsCode")->text(), QStringLiteral("P"));
        QCOMPARE(child<QLineEdit>(d, "EditGoodsName")->text(), QStringLiteral("货品P"));
        QCOMPARE(child<QLineEdit>(d, "EditMemo")->text(), QStringLiteral("备注"));
        // P itself has no stock; only its materials were purchased.
        QCOMPARE(child<QLineEdit>(d, "EditDepotNum")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(d, "EditNumber")->text(), QStringLiteral("1"));
        DataGrid* g = d->grid();
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->value(0, QStringLiteral("goodscode")).toString(), QStringLiteral("M1"));
        QCOMPARE(g->value(0, QStringLiteral("depotname")).toString(), QStringLiteral("分仓"));
        // Row 0 is M1 in its own depot 分仓: 10 on hand at 1.5, with 2 needed for one P.
        QCOMPARE(g->value(0, QStringLiteral("depotnum")).toDouble(), 10.0);
        QCOMPARE(g->value(0, QStringLiteral("price")).toDouble(), 1.5);
        QCOMPARE(g->value(0, QStringLiteral("neednum")).toDouble(), 2.0);

        // Setting the text is enough to recompute. Needs are the bill-of-materials amount times 5:
        // M1 2 × 5 = 10 and M2 1 × 5 = 5. M1's money is 10 × 1.5 = 15.
        child<QLineEdit>(d, "EditNumber")->setText(QStringLiteral("5"));
        QCOMPARE(g->value(0, QStringLiteral("neednum")).toDouble(), 10.0);
        QCOMPARE(g->value(0, QStringLiteral("money")).toDouble(), 15.0);
        QCOMPARE(g->value(1, QStringLiteral("neednum")).toDouble(), 5.0);
        // Only 4 of M2 are in 总仓 against 5 needed, so the dialog as a whole is short.
        QVERIFY(d->isShort());
        auto* rows = qobject_cast<MaterialGrid*>(g->itemDelegate());
        QVERIFY(rows);
        QVERIFY(!rows->isShort(0)); // 10 of M1 needed, 10 there
        QVERIFY(rows->isShort(1)); // 5 of M2 needed, 4 there
        // At 4, M2 needs exactly the 4 on hand, and equal counts as enough.
        child<QLineEdit>(d, "EditNumber")->setText(QStringLiteral("4"));
        QVERIFY(!d->isShort());
        QVERIFY(!rows->isShort(1));
    }

    // Confirming: a short quantity is refused unless stock may go negative, and so is a quantity
    // that is no positive number; an accepted quantity makes the product line and its materials.
    void confirmQuantity_data()
    {
        QTest::addColumn<bool>("fuchuku");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal");
        // Columns: whether stock may go negative, the quantity typed, and the expected message,
        // which is empty when the quantity is accepted. At 3, M1 needs 6 of 10 and M2 3 of 4; at
        // 5, M2 is one short.
        QTest::newRow("enough") << false << "3"
                                << "";
        QTest::newRow("short") << false << "5"
                               << "原材料库存不足!";
        QTest::newRow("short, negative stock allowed") << true << "5"
                                                       << "";
        // Zero is refused even with negative stock allowed.
        QTest::newRow("nothing to make") << true << "0"
                                         << "生产数量必须大于0！";
    }
    void confirmQuantity()
    {
        QFETCH(bool, fuchuku);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        setFuchuku(fuchuku);
        TFrmAddBill* e = productionBill();
        QPointer<TFrmBOMDetail> d = pick(e, QStringLiteral("P"));
        QVERIFY(d);
        child<QLineEdit>(d, "EditNumber")->setText(quantity);
        d->BtnOKClick();
        if (!refusal.isEmpty()) {
            // A refusal shows exactly that one message, keeps the dialog open and unaccepted, and
            // adds no line.
            QCOMPARE(m_p->texts(), QStringList { refusal });
            QVERIFY(d && d->result() != QDialog::Accepted && d->isVisible());
            QVERIFY(e->bill().lines.isEmpty());
            return;
        }
        QVERIFY(m_p->texts().isEmpty());
        // The accepted dialog is deleted later, not at once; flushing deferred deletes lets the
        // QPointer turn null.
        WindowTest::flushDeletes();
        QVERIFY(!d);
        const double q = quantity.toDouble();
        QCOMPARE(lineCodes(e), QStringList { "P" });
        const BillLine& p = e->bill().lines.first();
        QCOMPARE(p.number, q);
        QCOMPARE(p.price, Money(6)); // 2 × 1.5 + 1 × 3
        // Line money is the price times the quantity, e.g. 6 × 3 = 18 for the "enough" row.
        QCOMPARE(p.money, Money(6).times(q));
        QCOMPARE(e->bill().materials.size(), 2);
        QCOMPARE(e->bill().materials[0].goodscode, QStringLiteral("M1"));
        // Materials scale with the quantity: M1 needs 2 × q and M2 needs q.
        QCOMPARE(e->bill().materials[0].number, 2 * q);
        QCOMPARE(e->bill().materials[1].number, q);
        QCOMPARE(e->grid()->value(0, QStringLiteral("number")).toDouble(), q);
    }

    // 3 of P in the grid becomes 5: its materials follow (6 → 10 of M1).
    void quantityEditRescales()
    {
        TFrmAddBill* e = productionBill();
        TFrmBOMDetail* d = pick(e, QStringLiteral("P"));
        QVERIFY(d);
        child<QLineEdit>(d, "EditNumber")->setText(QStringLiteral("3"));
        d->BtnOKClick();
        // 3 of P times 2 of M1 each gives 6.
        QCOMPARE(e->bill().materials[0].number, 6.0);
        DataGridModel* m = e->grid()->gridModel();
        // Edits through the model, as a grid edit would; setData must report success.
        QVERIFY(m->setData(m->index(0, m->columnOf(QStringLiteral("number"))), 5.0));
        QCOMPARE(e->bill().lines[0].number, 5.0);
        QCOMPARE(e->bill().materials[0].number, 10.0);
        // basenumber keeps M1's amount per product, 2, so the new need is 2 × 5 = 10.
        QCOMPARE(e->bill().materials[0].basenumber, 2.0);
        QCOMPARE(e->bill().materials[1].number, 5.0);
    }

    // Leaving the quantity dialog (F4) adds nothing, and the product stays in the picker's list.
    void cancelAddsNoLine()
    {
        TFrmAddBill* e = productionBill();
        TFrmSelectGoods* p = nullptr;
        TFrmBOMDetail* d = pick(e, QStringLiteral("Q"), &p);
        QVERIFY(d);
        QCOMPARE(d->grid()->rowCount(), 0); // no bill of materials
        // The key goes to the active window only, so the test waits for the dialog to become
        // active.
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTest::keyClick(child<QLineEdit>(d, "EditNumber"), Qt::Key_F4);
        QVERIFY(!d->isVisible());
        QVERIFY(e->bill().lines.isEmpty());
        QVERIFY(e->bill().materials.isEmpty());
        // Q is still listed by the picker after the dialog is left.
        QVERIFY(p->listedCodes().contains(QStringLiteral("Q")));
    }

    // A product added by its code is one product at the bills' average cost of its materials;
    // a depot change makes its materials again rather than adding them twice.
    void productByCode()
    {
        TFrmAddBill* e = productionBill();
        // AddLineByCode returns true when the line was added.
        QVERIFY(e->AddLineByCode(QStringLiteral("P")));
        const BillLine& p = e->bill().lines.first();
        QCOMPARE(p.number, 1.0);
        QCOMPARE(p.price, Money("6.2308")); // 2 × (15 + 6) / 13 + 3
        QCOMPARE(e->bill().materials.size(), 2);
        QCOMPARE(e->bill().materials[0].number, 2.0);
        QCOMPARE(e->bill().materials[0].depotnum, 13.0); // every depot
        // Switching to 分仓 rebuilds the materials rather than adding to them: there are still two.
        // The price, an average over every depot, does not change.
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("分仓"));
        QCOMPARE(e->bill().materials.size(), 2);
        QCOMPARE(e->bill().lines.first().price, Money("6.2308"));
    }

    // "显示产品信息" lists the materials of the current product line for its quantity.
    void productDetailOfTheLine()
    {
        TFrmAddBill* e = productionBill();
        TFrmBOMDetail* d = pick(e, QStringLiteral("P"));
        QVERIFY(d);
        child<QLineEdit>(d, "EditNumber")->setText(QStringLiteral("3"));
        d->BtnOKClick();
        QAction* show = nullptr;
        // Finds the action by object name; if several matched, the last one would win.
        for (QAction* a : e->actions())
            if (a->objectName() == u"actShowProductDetail")
                show = a;
        QVERIFY(show && show->isVisible());
        auto* list = opened<TfrmProductDetail>([show] { show->trigger(); });
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("原料明细列表"));
        QCOMPARE(list->grid()->rowCount(), 2);
        // For 3 of P: M1 needs 2 × 3 = 6. M2's row shows the 4 on hand in 总仓 and money 3 × 3 = 9.
        QCOMPARE(list->grid()->value(0, QStringLiteral("neednum")).toDouble(), 6.0);
        QCOMPARE(list->grid()->value(1, QStringLiteral("depotnum")).toDouble(), 4.0);
        QCOMPARE(list->grid()->value(1, QStringLiteral("money")).toDouble(), 9.0);
    }

    // Ctrl+B on any bill opens the bill-of-materials window for the editor; a product chosen
    // there adds one line per material at the stock and cost of the bill's depot.
    void linesFromABillOfMaterials()
    {
        // An outgoing bill, not a production bill, is used to show that Ctrl+B works on other bill
        // kinds too.
        auto* e = opened<TFrmAddBill>([] { CommandRegistry::run(QStringLiteral("AddOutBill"), nullptr); });
        QVERIFY(e);
        child<QComboBox>(e, "ComboDepot")->setCurrentText(QStringLiteral("总仓"));
        QApplication::setActiveWindow(e);
        QVERIFY(QTest::qWaitForWindowActive(e));
        // Ctrl+B is sent to the active editor's grid.
        auto* bom = opened<TFrmBOM>([e] { QTest::keyClick(e->grid(), Qt::Key_B, Qt::ControlModifier); });
        QVERIFY(bom);
        // Tracks whether the window is deleted after a product is chosen.
        QPointer<TFrmBOM> alive(bom);
        int row = -1;
        // An exact, untrimmed match; if several rows matched, the last one is used.
        for (int r = 0; r < bom->grid()->rowCount(); ++r)
            if (bom->grid()->value(r, QStringLiteral("goodscode")).toString() == QLatin1String("P"))
                row = r;
        QVERIFY(row >= 0);
        bom->grid()->setCurrentRow(row);
        // Emits the grid's double-click signal directly, as a double-click would.
        emit bom->grid()->rowDoubleClicked(row);
        QVERIFY(alive); // the window stays for the next product
        QCOMPARE(lineCodes(e), (QStringList { "M1", "M2" }));
        const BillLine& m1 = e->bill().lines[0];
        // One P's worth of M1, 2, arrives as smallnumber, with number left at 0.
        QCOMPARE(m1.smallnumber, 2.0);
        QCOMPARE(m1.number, 0.0);
        QCOMPARE(m1.price, Money(2)); // M1 in 总仓, not its own 分仓
        // M1's stock figure is the 3 on hand in 总仓.
        QCOMPARE(m1.depotnum, 3.0);
        QCOMPARE(e->grid()->rowCount(), 2);
        // The window is deleted before AddLinesFromBom is called directly; Q has no bill of
        // materials, so the call returns false and the two lines stay.
        delete bom;
        QVERIFY(!e->AddLinesFromBom(QStringLiteral("Q")));
        QCOMPARE(e->bill().lines.size(), 2);
    }
};

QTEST_MAIN(TestProductionWindows)
#include "tst_production_windows.moc"
