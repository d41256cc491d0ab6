/*
 * Tests the bill, order and goods summary reports through their main-window commands, against
 * goods, partners, employees, a department and eight bills stored before each test. The bills mix
 * purchases, returns, deliveries and orders, audited and not, with a quote in one partner name and
 * a percent sign in one goods unit. This gives the filters, the audited-only summaries and the
 * order states cases that tell them apart. The helpers read a whole column after fetching every
 * row. One test adds hundreds of extra bills to check reading in chunks, and the export test
 * replaces the file name prompt with a function and then clears it.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Money.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/FindAction.h"
#include "app/ui/GridExport.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddBill.h"
#include "reports/ui/TFrmRBill.h"
#include "reports/ui/TFrmRCustGoodCount.h"
#include "reports/ui/TFrmROrderBill.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

// The bill reports opened through their commands: views with their own layouts and captions, the
// filters read from the boxes, a detail line opening its bill, the order states, the audited-only
// goods summaries, sorting where the report sorts, and the general export.
class TestRBillWindow : public MainWindowTest {
    Q_OBJECT

    static QStringList column(DataGrid* g, const QString& field)
    {
        // Fetches every row first, so the list holds the whole result rather than only the first
        // chunk, then returns the field as strings in grid order.
        g->fetchAll();
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, field).toString();
        return out;
    }
    // Stores a bill dated today in depot 主仓 with one detail line whose amount is number × price,
    // so 5 at 2 gives 10. The callers pass sign +1 for 采购入库, −1 for 采购退货 and 销售出库 and 0 for
    // orders; check 1 marks the bill audited. relation links a delivery to its order, as XS3 to
    // XD2.
    void bill(const QString& code, const QString& kind, int sign, const QString& partner, const QString& user,
        int check, const QString& goods, double number, double price, const QString& relation = QString())
    {
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, \"user\", billtype, \"sign\", "
                           "\"check\", relationbill) values (?, ?, ?, '主仓', ?, ?, ?, ?, ?)"),
            { code, QDate::currentDate(), partner, user, kind, sign, check, relation });
        ExecSql(db(),
            QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", \"money\") "
                           "values (?, ?, ?, ?, ?)"),
            { code, goods, price, number, Money(number * price).toVariant() });
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        // A2's unit 50%宽 holds a percent sign for the goods unit filter below.
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units) values "
                           "('A1', '螺丝', 'M6', '个'), ('A2', '垫片', '50%宽', '个')"));
        // The doubled quote stores the name O'Brien 商行, whose quote the partner filter has to cope
        // with.
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname) values ('1', '甲供应'), "
                           "('2', 'O''Brien 商行'), ('3', '闲客')"));
        // The employees 张三 and 李四 feed the operator view and box, and 车间 feeds the department
        // report's picker.
        ExecSql(db(),
            QStringLiteral("insert into tType (\"type\", code, \"name\") values ('employee', 'E1', '张三'), "
                           "('employee', 'E2', '李四'), ('department', 'D1', '车间')"));
        // Purchases: CG1 brings in 5 and CT1 sends 2 back for 甲供应, both audited; CG2 brings in 3
        // from O'Brien and is not audited.
        bill(QStringLiteral("CG1"), QStringLiteral("采购入库"), 1, QStringLiteral("甲供应"), QStringLiteral("张三"), 1,
            QStringLiteral("A1"), 5, 2);
        bill(QStringLiteral("CT1"), QStringLiteral("采购退货"), -1, QStringLiteral("甲供应"), QStringLiteral("张三"), 1,
            QStringLiteral("A1"), 2, 2);
        bill(QStringLiteral("CG2"), QStringLiteral("采购入库"), 1, QStringLiteral("O'Brien 商行"),
            QStringLiteral("李四"), 0, QStringLiteral("A2"), 3, 1);
        // Sales: XS1 of 5 (not audited) and XS2 of 4 (audited) go to O'Brien. The orders XD1 and
        // XD2 are for 10 each, and XS3 delivers 9 of XD2, which leaves 1 open.
        bill(QStringLiteral("XS1"), QStringLiteral("销售出库"), -1, QStringLiteral("O'Brien 商行"),
            QStringLiteral("李四"), 0, QStringLiteral("A1"), 5, 3);
        bill(QStringLiteral("XS2"), QStringLiteral("销售出库"), -1, QStringLiteral("O'Brien 商行"),
            QStringLiteral("张三"), 1, QStringLiteral("A2"), 4, 3);
        bill(QStringLiteral("XD1"), QStringLiteral("销售订单"), 0, QStringLiteral("O'Brien 商行"),
            QStringLiteral("张三"), 0, QStringLiteral("A1"), 10, 3);
        bill(QStringLiteral("XD2"), QStringLiteral("销售订单"), 0, QStringLiteral("闲客"), QStringLiteral("张三"), 0,
            QStringLiteral("A2"), 10, 3);
        bill(QStringLiteral("XS3"), QStringLiteral("销售出库"), -1, QStringLiteral("闲客"), QStringLiteral("张三"), 1,
            QStringLiteral("A2"), 9, 3, QStringLiteral("XD2"));
    }

    void cleanup() { closeMainWindow(); }

    // Clicking each view's radio button reruns the query without 查询 and switches the layout key
    // and columns, and for view 1 the caption too.
    void purchaseViews()
    {
        auto* w = run<TFrmRBill>(QStringLiteral("RBillStock"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("采购单据明细"));
        QCOMPARE(w->layoutKey(), QStringLiteral("采购detail"));
        // Both purchase commands, the bill and its return, sit on the report's tool bar.
        QVERIFY(w->toolBar()->findChild<QAction*>(QStringLiteral("AddStockBill")));
        QVERIFY(w->toolBar()->findChild<QAction*>(QStringLiteral("AddStockBack")));
        // The detail shows signed quantities in the order CG1, CG2, CT1.
        QCOMPARE(column(w->grid(), QStringLiteral("t_number")), (QStringList { "5", "3", "-2" }));
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("共有3条记录"));
        // the footer sums t_number: 5 − 2 + 3
        QCOMPARE(w->grid()->footerText(w->grid()->columnIndex(QStringLiteral("t_number"))).toDouble(), 6.0);
        // every partner, customers too; the caption and layout of the view
        child<QRadioButton>(w, "RadioView1")->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("采购单据汇总"));
        QCOMPARE(w->layoutKey(), QStringLiteral("采购custcount"));
        QCOMPARE(column(w->grid(), QStringLiteral("custname")).size(), 3);
        QCOMPARE(w->grid()->column(0).field, QStringLiteral("custname"));
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("共有3条记录"));
        // goods: 5 in, 2 back, 3 net
        child<QRadioButton>(w, "RadioView2")->click();
        QCOMPARE(w->layoutKey(), QStringLiteral("采购goodscount"));
        QCOMPARE(column(w->grid(), QStringLiteral("goodscode")), (QStringList { "A1", "A2" }));
        QCOMPARE(column(w->grid(), QStringLiteral("tnum")), (QStringList { "3", "3" }));
        // the operator box lists that employee only
        child<QComboBox>(w, "ComboUser")->setEditText(QStringLiteral("李四"));
        child<QRadioButton>(w, "RadioView3")->click();
        // Only CG2 was made by 李四, so its 3 in is his whole line.
        QCOMPARE(column(w->grid(), QStringLiteral("name")), QStringList { "李四" });
        QCOMPARE(column(w->grid(), QStringLiteral("innum")), QStringList { "3" });
        // 查询 reruns the view and keeps the caption
        child<QComboBox>(w, "ComboUser")->setEditText(QString());
        w->setWindowTitle(QStringLiteral("x"));
        child<QPushButton>(w, "BtnSearch")->click();
        // With the box cleared, both employees come back.
        QCOMPARE(column(w->grid(), QStringLiteral("name")).size(), 2);
        QCOMPARE(w->windowTitle(), QStringLiteral("x"));
    }

    // A detail over many lines reads them as they are shown: the count and the footer cover every
    // line, the grid holds the first chunk, and 查询 does not read to the end to find the row that
    // was current.
    void manyLinesInChunks()
    {
        // All 700 inserts go in one transaction committed before the report opens.
        Transaction tr(db());
        for (int i = 0; i < 700; ++i)
            bill(QStringLiteral("XSM%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("销售出库"), -1,
                QStringLiteral("客户甲"), QStringLiteral("张三"), 1, QStringLiteral("A1"), 2, 1.5);
        tr.commit();
        auto* w = run<TFrmRBill>(QStringLiteral("RBillSale"));
        QVERIFY(w);
        const int chunk = DataGridModel::ChunkSize;
        // After opening, the grid holds at most one chunk although the result is larger.
        QVERIFY(w->grid()->rowCount() <= chunk);
        // The sales lines of the fixture, deliveries and returns, recounted from the tables.
        const QString lines = QStringLiteral("from tBill b join tBillDetail d on d.billcode = b.billcode where "
                                             "b.billtype like '销售%' and b.\"sign\" <> 0");
        // The fixture adds XS1, XS2 and XS3 to the 700, while the orders have sign 0 and drop out,
        // so the count is 703.
        const int count = ScalarSql(db(), QStringLiteral("select count(*) ") + lines).toInt();
        QVERIFY(count > 700);
        QCOMPARE(w->recordCount(), count);
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("共有%1条记录").arg(count));
        // Each line counts −sign × number, so the sum is 5 + 4 + 9 + 700 × 2 = 1418. The footer
        // must match it even though most rows have not been read.
        const double quantity
            = ScalarSql(db(), QStringLiteral("select sum(-b.\"sign\" * d.\"number\") ") + lines).toDouble();
        QCOMPARE(w->grid()->footerText(w->grid()->columnIndex(QStringLiteral("t_number"))).toDouble(), quantity);
        // The last row of the first chunk is made current.
        w->grid()->setCurrentRow(chunk - 1);
        // Lines that sort before it come meanwhile: the row that was current now stands far down.
        Transaction more(db());
        for (int i = 0; i < 700; ++i)
            bill(QStringLiteral("XSA%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("销售出库"), -1,
                QStringLiteral("客户甲"), QStringLiteral("张三"), 1, QStringLiteral("A1"), 1, 1.5);
        more.commit();
        child<QPushButton>(w, "BtnSearch")->click();
        // 查询 counts the 700 new lines too, 1403 in all, without reading them all into the grid.
        QCOMPARE(w->recordCount(), count + 700);
        QVERIFY(w->grid()->rowCount() < count + 700); // (the view may read a chunk ahead of its last row)
        QCOMPARE(w->grid()->currentRow(), chunk - 1); // the row at the same place
    }

    // A partner text with a quote in it runs as an ordinary search and finds O'Brien's two
    // deliveries.
    void partnerBoxMatchesLiterally()
    {
        auto* w = run<TFrmRBill>(QStringLiteral("RBillSale"));
        QVERIFY(w);
        // 闲客 is in the partner box at an index past the first entry.
        QVERIFY(child<QComboBox>(w, "ComboCust")->findText(QStringLiteral("闲客")) > 0);
        child<QComboBox>(w, "ComboCust")->setEditText(QStringLiteral("O'Brien"));
        child<QPushButton>(w, "BtnSearch")->click();
        // a delivery counts +5 in the sales detail, audited or not
        QCOMPARE(column(w->grid(), QStringLiteral("billcode")), (QStringList { "XS1", "XS2" }));
        QCOMPARE(column(w->grid(), QStringLiteral("t_number")), (QStringList { "5", "4" }));
        // The goods unit filter then keeps only XS2, whose goods A2 has the unit 50%宽.
        child<QLineEdit>(w, "EditGoodsUnit")->setText(QStringLiteral("50%"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->grid(), QStringLiteral("billcode")), QStringList { "XS2" });
        // Neither search raised a message.
        QVERIFY(m_p->messages.isEmpty());
    }

    // This report picks departments instead of partners: its tool button is SelectDepart, and the
    // partner box and the summary view list 车间, although no bill names it.
    void departmentPicker()
    {
        auto* w = run<TFrmRBill>(QStringLiteral("RBillLingliao"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("部门单据明细"));
        QVERIFY(w->findChild<QToolButton*>(QStringLiteral("SelectDepart")));
        QVERIFY(!w->findChild<QToolButton*>(QStringLiteral("SelectCust")));
        QCOMPARE(child<QComboBox>(w, "ComboCust")->itemText(1), QStringLiteral("车间"));
        child<QRadioButton>(w, "RadioView1")->click();
        QCOMPARE(column(w->grid(), QStringLiteral("custname")), QStringList { "车间" });
    }

    void detailOpensTheBill()
    {
        auto* w = run<TFrmRBill>(QStringLiteral("RBillStock"));
        QVERIFY(w);
        // Row 2 of the detail is CT1, after CG1 and CG2.
        w->grid()->setCurrentRow(2);
        QCOMPARE(w->grid()->currentValue(QStringLiteral("billcode")).toString(), QStringLiteral("CT1"));
        // EditBill opens the bill editor on the bill code of the current line.
        w->EditBill();
        auto* editor = qobject_cast<TFrmAddBill*>(WindowHost::lastOpened());
        QVERIFY(editor);
        QCOMPARE(editor->billcode(), QStringLiteral("CT1"));
        editor->close();
        // outside the detail nothing opens
        child<QRadioButton>(w, "RadioView1")->click();
        // QPointer keeps the comparison sound if the closed editor has been deleted; lastOpened
        // must stay what it was.
        QPointer<QDialog> before = WindowHost::lastOpened();
        w->EditBill();
        QCOMPARE(WindowHost::lastOpened(), before.data());
    }

    // The bill report re-sorts by the marked column; the order report only marks it.
    void sorting()
    {
        auto* w = run<TFrmRBill>(QStringLiteral("RBillStock"));
        QVERIFY(w);
        const int code = w->grid()->columnIndex(QStringLiteral("billcode"));
        // After two clicks on the bill code title, the rows come in descending code order.
        w->grid()->clickTitle(code);
        w->grid()->clickTitle(code);
        QCOMPARE(column(w->grid(), QStringLiteral("billcode")), (QStringList { "CT1", "CG2", "CG1" }));
        auto* o = run<TFrmROrderBill>(QStringLiteral("ROrderBillSale"));
        QVERIFY(o);
        const QStringList before = column(o->grid(), QStringLiteral("billcode"));
        o->grid()->clickTitle(o->grid()->columnIndex(QStringLiteral("billcode")));
        o->grid()->clickTitle(o->grid()->columnIndex(QStringLiteral("billcode")));
        // The order report shows a single sort marker after the same clicks but keeps the rows in
        // the order it read them.
        QCOMPARE(o->grid()->sortMarkers().size(), 1);
        QCOMPARE(column(o->grid(), QStringLiteral("billcode")), before);
    }

    // The open filter gives each order's remaining quantity: 10 for XD1, which has nothing
    // delivered, and 10 − 9 = 1 for XD2 after XS3.
    void orderStates()
    {
        auto* w = run<TFrmROrderBill>(QStringLiteral("ROrderBillSale"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("销售订单报表"));
        QCOMPARE(w->layoutKey(), QStringLiteral("rorderbill"));
        QVERIFY(w->toolBar()->findChild<QAction*>(QStringLiteral("AddSaleBill")));
        QCOMPARE(column(w->grid(), QStringLiteral("billcode")), (QStringList { "XD1", "XD2" }));
        child<QRadioButton>(w, "RadioOpen")->click();
        QCOMPARE(column(w->grid(), QStringLiteral("wnum")), (QStringList { "10", "1" }));
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("共有2条记录"));
        child<QLineEdit>(w, "EditBillCode")->setText(QStringLiteral("XD2"));
        // The bill code box takes effect when a state radio button is clicked. XD2 still has 1
        // open, so the done filter finds nothing, and the all-states filter shows it as 未完成.
        child<QRadioButton>(w, "RadioDone")->click();
        QVERIFY(column(w->grid(), QStringLiteral("billcode")).isEmpty());
        child<QRadioButton>(w, "RadioAll")->click();
        QCOMPARE(column(w->grid(), QStringLiteral("state")), QStringList { "未完成" });
    }

    // Only audited deliveries count: O'Brien has XS2's 4 but not XS1's 5, and 闲客 has XS3's 9. This
    // report leaves the count label empty.
    void goodsSummaryAuditedOnly()
    {
        auto* w = run<TFrmRCustGoodCount>(QStringLiteral("RCustGoodCount"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("客户商品汇总"));
        // XS1 is not audited
        QCOMPARE(column(w->grid(), QStringLiteral("custname")), (QStringList { "O'Brien 商行", "闲客" }));
        QCOMPARE(column(w->grid(), QStringLiteral("qty")), (QStringList { "4", "9" }));
        QVERIFY(child<QLabel>(w, "LabelCount")->text().isEmpty());
        // The operator summary adds 4 + 9 = 13 for 张三. 李四's only delivery, XS1, is not audited, so
        // filtering on him leaves nothing.
        auto* u = run<TFrmRCustGoodCount>(QStringLiteral("RUserSale"));
        QVERIFY(u);
        QCOMPARE(u->windowTitle(), QStringLiteral("经办人销售汇总"));
        QCOMPARE(column(u->grid(), QStringLiteral("user")), QStringList { "张三" });
        QCOMPARE(column(u->grid(), QStringLiteral("qty")), QStringList { "13" });
        child<QComboBox>(u, "ComboUser")->setEditText(QStringLiteral("李四"));
        // This window's search button goes by the object name btnSearch.
        child<QPushButton>(u, "btnSearch")->click();
        QVERIFY(column(u->grid(), QStringLiteral("user")).isEmpty());
    }

    // 导出 of the bill report is the general export; 保存显示 saves under the view's layout.
    void exportAndLayoutOfTheView()
    {
        // The temporary folder takes the exported file and is removed when the test ends.
        QTemporaryDir dir;
        int asked = 0;
        int offered = 0;
        // The provider replaces the save-file prompt: it counts calls, records how many formats
        // were offered, picks format index 3 and returns a path without an extension.
        GridExport::setFileNameProvider([&](QWidget*, const QString&, const QStringList& filters, int* filter, bool) {
            ++asked;
            offered = static_cast<int>(filters.size());
            *filter = 3; // CSV
            return dir.filePath(QStringLiteral("goods"));
        });
        auto* w = run<TFrmRBill>(QStringLiteral("RBillStock"));
        QVERIFY(w);
        child<QRadioButton>(w, "RadioView2")->click();
        // A No is queued for any question the export puts.
        m_p->answer(QMessageBox::No);
        w->ExcelExecute();
        // Cleared right after the export, so the provider does not outlive the locals it captures
        // by reference.
        GridExport::setFileNameProvider({});
        QCOMPARE(asked, 1);
        QCOMPARE(offered, 5);
        // The export added the .csv extension to the returned name goods.
        QFile f(dir.filePath(QStringLiteral("goods.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The goods view was exported, so 垫片 appears; if it does not, the text is printed with the
        // failure.
        QVERIFY2(text.contains(QStringLiteral("垫片")), qPrintable(text));

        w->grid()->setColumnWidth(w->grid()->columnIndex(QStringLiteral("goodsname")), 222);
        w->SaveFieldExecute();
        QCOMPARE(m_p->lastText(), QStringLiteral("列属性已成功保存!"));
        // The width is stored under the goods view's key 采购goodscount, not under the detail's
        // 采购detail.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select width from tFieldShow where tablename = ? and field = 'goodsname'"),
                { QStringLiteral("采购goodscount") })
                .toInt(),
            222);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TestRBillWindow)
#include "tst_rbill_window.moc"
