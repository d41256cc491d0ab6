/*
 * Tests that open the opening-stock, movement, stock-detail, purchase-sale and sales-ranking
 * windows and check their rows after each filter and action. Before each test, init seeds three
 * goods in two categories, two depots, depot stock, opening stock and four bills dated relative to
 * today. The bill helper writes each bill as a header and a single line. The helpers column and
 * rowOf read a grid in full. opened fetches the window most recently opened through WindowHost, so
 * a test can follow a detail or editor that an action opened.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Money.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddBill.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRGoodStart.h"
#include "reports/ui/TFrmRJXC.h"
#include "reports/ui/TFrmRSaleTop.h"
#include "reports/ui/TfrmRGoods.h"
#include "reports/ui/TfrmRGoodsDetail.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The opening stock, movement summary, stock detail, purchase-sale summary and sales ranking
// windows opened through their commands: what runs at once and what only on 查询, the filter
// boxes, the detail opened from the stock list and from the summary with its dates and depot, the
// bill-kind filter, 显示单据 opening the bill in its editor, and title clicks.
class TestRStockWindows : public MainWindowTest {
    Q_OBJECT

    QDate m_today;

    // Null when nothing is open or the last window opened is of another type.
    template <typename W> W* opened() { return qobject_cast<W*>(WindowHost::lastOpened()); }
    static QStringList column(DataGrid* g, const QString& field)
    {
        g->fetchAll();
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, field).toString();
        return out;
    }
    // Returns -1 when no row holds the value.
    static int rowOf(DataGrid* g, const QString& field, const QString& value)
    {
        return int(column(g, field).indexOf(value));
    }
    // Writes one bill dated daysAgo before today, marked checked, with one line whose money is
    // number times price. The cost is stored as inprice.
    void bill(const QString& code, const QString& kind, int daysAgo, const QString& depot, const QString& goods,
        double number, double price, double cost)
    {
        // The bill's sign is read from its kind's row in tBillType, so the bill follows what the
        // schema sets for that kind.
        const int sign
            = ScalarSql(db(), QStringLiteral("select \"sign\" from tBillType where \"name\" = ?"), { kind }).toInt();
        ExecSql(db(),
            QStringLiteral("insert into tBill (billcode, adddate, custname, depotname, billtype, \"sign\", \"check\", "
                           "maker, \"user\") values (?, ?, '远方商行', ?, ?, ?, 1, 'admin', '张三')"),
            { code, m_today.addDays(-daysAgo), depot, kind, sign });
        ExecSql(db(),
            QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                           "inprice) values (?, ?, ?, ?, 1, ?, ?)"),
            { code, goods, price, number, Money(number * price).toVariant(), cost });
    }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        m_today = QDate::currentDate();
        // A2's category 000101 lies under 0001, so an exact match on 0001 can be told apart from a
        // prefix match. A2's name has a literal 50%.
        const QList<QVariantList> goods { { "A1", "O'Brien 螺丝", "0001" }, { "A2", "垫片 50%", "000101" },
            { "A3", "螺母", "0001" } };
        for (const QVariantList& g : goods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, typecode, units) values (?, ?, ?, '个')"), g);
        for (const char* depot : { "主仓", "分仓" })
            ExecSql(db(), QStringLiteral("insert into tType (\"name\", type) values (?, 'depot')"),
                { QString::fromUtf8(depot) });
        // A1 holds 7 in 主仓 and 2 in 分仓. A2 is at -5 in 主仓, and A3 has no depot row.
        const QList<QVariantList> stock { { "主仓", "A1", 7, 2 }, { "分仓", "A1", 2, 2 }, { "主仓", "A2", -5, 1 } };
        for (const QVariantList& row : stock)
            ExecSql(
                db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, ?)"), row);
        // Inserted in the order A2, A1, A3, which the opening-stock list keeps.
        const QList<QVariantList> start { { "A2", "主仓", 10, 1 }, { "A1", "主仓", 5, 2 }, { "A3", "分仓", 1, 3 } };
        for (const QVariantList& row : start)
            ExecSql(
                db(), QStringLiteral("insert into tStart (goodscode, depotname, qty, price) values (?, ?, ?, ?)"), row);
        // CG1 is 40 days old, so it falls outside the movement summary's 30 days but inside a
        // 50-day range. Whether it falls inside the current year depends on today's date.
        bill("CG1", "采购入库", 40, "主仓", "A1", 10, 2, 2);
        bill("XS1", "销售出库", 1, "主仓", "A1", 3, 5, 2);
        bill("PD1", "库存盘点", 0, "分仓", "A1", 2, 2, 2);
        bill("XS2", "销售出库", 0, "主仓", "A2", 5, 1, 0.5);
    }

    void cleanup() { closeMainWindow(); }

    void openingStockOnSearch()
    {
        auto* w = run<TFrmRGoodStart>(QStringLiteral("RGoodStart"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("货品期初报表"));
        // Empty until 查询 is clicked.
        QVERIFY(column(w->grid(), "goodscode").isEmpty());
        child<QPushButton>(w, "actCount")->click();
        QCOMPARE(column(w->grid(), "goodscode"), (QStringList { "A2", "A1", "A3" }));
        // A category chosen in the tree matches that category only.
        child<QLineEdit>(w, "EditTypeCode")->setText(QStringLiteral("0001"));
        child<QPushButton>(w, "actCount")->click();
        // A2, whose category is 000101, drops out, so only the exact category 0001 matches.
        QCOMPARE(column(w->grid(), "goodscode"), (QStringList { "A1", "A3" }));
        // Title clicks mark and leave the import order.
        w->grid()->clickTitle(w->grid()->columnIndex(QStringLiteral("goodscode")));
        w->grid()->clickTitle(w->grid()->columnIndex(QStringLiteral("goodscode")));
        QCOMPARE(column(w->grid(), "goodscode"), (QStringList { "A1", "A3" }));
    }

    void movementSummaryToDetail()
    {
        auto* w = run<TfrmRGoods>(QStringLiteral("actRGoods"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("商品变动情况"));
        // At once, over the last 30 days; a goods without movement is listed with zeros.
        QCOMPARE(column(w->grid(), "goodscode"), (QStringList { "A1", "A2", "A3" }));
        const int a1 = rowOf(w->grid(), "goodscode", "A1");
        QCOMPARE(w->grid()->value(a1, "salebillqty").toDouble(), 3.0);
        // CG1, 40 days old, is outside the default 30 days, so A1 shows no purchases.
        QCOMPARE(w->grid()->value(a1, "stockbillqty").toDouble(), 0.0); // 40 days ago
        QCOMPARE(w->grid()->value(a1, "startqty").toDouble(), 10.0);
        QCOMPARE(w->grid()->value(a1, "endqty").toDouble(), 9.0);
        // The stock on hand is A1's 7 in 主仓 plus its 2 in 分仓.
        QCOMPARE(w->grid()->value(a1, "depotqty").toDouble(), 9.0);
        // A3 has no depot row but is still listed, with 0.
        QCOMPARE(w->grid()->value(rowOf(w->grid(), "goodscode", "A3"), "depotqty").toDouble(), 0.0);

        // Enter in the code box runs the query.
        auto* code = child<QLineEdit>(w, "edtGoodsCode");
        // Lower-case a1 still matches A1, so the code filter ignores case.
        code->setText(QStringLiteral("a1"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(column(w->grid(), "goodscode"), QStringList { "A1" });

        // The detail must take this start date, 50 days back, which brings CG1 into range.
        child<QDateEdit>(w, "DateTimePicker1")->setDate(m_today.addDays(-50));
        w->grid()->setCurrentRow(0);
        child<QAction>(w, "actShowBill")->trigger();
        auto* d = opened<TfrmRGoodsDetail>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("库存明细表"));
        QCOMPARE(d->goodsCode(), QStringLiteral("A1"));
        QCOMPARE(child<QDateEdit>(d, "DateTimePicker1")->date(), m_today.addDays(-50));
        QCOMPARE(child<QDateEdit>(d, "DateTimePicker2")->date(), m_today);
        QVERIFY(child<QComboBox>(d, "cbDepot")->currentText().isEmpty());
        QCOMPARE(column(d->grid(), "billcode"), (QStringList { "CG1", "XS1", "PD1" }));
        // The running balance over all depots is 10 after CG1's purchase, 7 after XS1 sells 3, and
        // 9 after PD1 counts 2 in.
        QCOMPARE(column(d->grid(), "balance"), (QStringList { "10", "7", "9" }));
        QCOMPARE(column(d->depots(), "depotname"), (QStringList { "主仓", "分仓" }));
    }

    void detailFromStockList()
    {
        auto* w = run<TFrmRDepot>(QStringLiteral("RDepot"));
        QVERIFY(w);
        child<QPushButton>(w, "actCount")->click();
        w->grid()->setCurrentRow(rowOf(w->grid(), "goodscode", "A1"));
        emit w->grid()->rowDoubleClicked(w->grid()->currentRow());
        auto* d = opened<TfrmRGoodsDetail>();
        QVERIFY(d);
        // No depot chosen: every depot, from the first day of the year.
        const QDate newYear(m_today.year(), 1, 1);
        QCOMPARE(child<QDateEdit>(d, "DateTimePicker1")->date(), newYear);
        QCOMPARE(child<QDateEdit>(d, "DateTimePicker2")->date(), m_today);
        QStringList expected;
        for (const auto& [bill, ago] : QList<QPair<QString, int>> { { "CG1", 40 }, { "XS1", 1 }, { "PD1", 0 } })
            if (m_today.addDays(-ago) >= newYear)
                expected << bill;
        QCOMPARE(column(d->grid(), "billcode"), expected);
        // Closed so the next opened detail is a new window.
        d->close();

        // With a depot chosen the detail keeps to it.
        child<QComboBox>(w, "ComboDepot")->setCurrentText(QStringLiteral("分仓"));
        // Called directly rather than by double-click. The chosen depot 分仓 must reach the detail.
        w->DetailExecute();
        d = opened<TfrmRGoodsDetail>();
        QVERIFY(d);
        QCOMPARE(child<QComboBox>(d, "cbDepot")->currentText(), QStringLiteral("分仓"));
        // PD1 is the only bill in 分仓.
        QCOMPARE(column(d->grid(), "billcode"), QStringList { "PD1" });
        QCOMPARE(d->grid()->value(0, "inqty").toDouble(), 2.0); // a count with sign 1 is received
        QCOMPARE(d->grid()->value(0, "outqty").toDouble(), 0.0);
    }

    void detailKindFilterAndBill()
    {
        // Built directly with no depot and a 60-day range, so all three A1 bills are in range.
        auto* d = new TfrmRGoodsDetail(db(), QStringLiteral("A1"), QString(), m_today.addDays(-60), m_today);
        WindowHost::open(d);
        QCOMPARE(column(d->grid(), "billcode"), (QStringList { "CG1", "XS1", "PD1" }));
        // "单据过滤" from its menu: the caption shows on the button, the movements are read again.
        auto* kind = child<QAction>(d, "actBillType");
        QList<QAction*> entries = kind->menu()->actions();
        // The menu has one entry per bill kind, in the same order as billKinds, so an entry can be
        // found by the kind's index.
        QCOMPARE(entries.size(), TfrmRGoodsDetail::billKinds().size());
        entries.at(TfrmRGoodsDetail::billKinds().indexOf(QStringLiteral("库存盘点")))->trigger();
        QCOMPARE(kind->text(), QStringLiteral("库存盘点"));
        QCOMPARE(column(d->grid(), "billcode"), QStringList { "PD1" });
        // The filter narrows the rows but not the balance: PD1 still shows 9, the running total
        // after CG1 and XS1.
        QCOMPARE(column(d->grid(), "balance"), QStringList { "9" }); // still the balance of every kind

        // 显示单据 opens the bill in its kind's editor.
        d->grid()->setCurrentRow(0);
        child<QAction>(d, "actShowBill")->trigger();
        QVERIFY(TFrmAddBill::current());
        QCOMPARE(TFrmAddBill::current()->billcode(), QStringLiteral("PD1"));
        TFrmAddBill::current()->close();
        // The deletions are flushed so the closed editor is gone before the last check expects no
        // editor open.
        WindowTest::flushDeletes();

        d->chooseBillKind(QStringLiteral("全部单据"));
        // Choosing 全部单据 leaves billType empty, which means no kind filter.
        QCOMPARE(d->filter().billType, QString());
        QCOMPARE(column(d->grid(), "billcode").size(), 3);
        // A kind without an editor opens nothing.
        ExecSql(db(), QStringLiteral("update tBillType set actionname = '' where \"name\" = '采购入库'"));
        d->grid()->setCurrentRow(0);
        emit d->grid()->rowDoubleClicked(0);
        QVERIFY(!TFrmAddBill::current());
    }

    void summaryAndRankingOnSearch()
    {
        auto* j = run<TFrmRJXC>(QStringLiteral("RJXC"));
        QVERIFY(j);
        QCOMPARE(j->windowTitle(), QStringLiteral("进销存报表"));
        // The purchase-sale summary, like the stock list, is empty until 查询.
        QVERIFY(column(j->grid(), "goodscode").isEmpty());
        QVERIFY(child<QLabel>(j, "LabelCount")->text().isEmpty());
        child<QPushButton>(j, "BtnSearch")->click();
        QCOMPARE(column(j->grid(), "goodscode"), (QStringList { "A1", "A2", "A3" }));
        // Only sales count as out: 3 of A1 from XS1, 5 of A2 from XS2, and none of A3.
        QCOMPARE(column(j->grid(), "outnum"), (QStringList { "3", "5", "0" }));
        // Only A2's name, 垫片 50%, holds this text.
        child<QLineEdit>(j, "EditGoodsName")->setText(QStringLiteral("50%"));
        child<QPushButton>(j, "BtnSearch")->click();
        QCOMPARE(column(j->grid(), "goodscode"), QStringList { "A2" });
        j->close();

        auto* s = run<TFrmRSaleTop>(QStringLiteral("RSaleTop"));
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("销售排行"));
        QVERIFY(column(s->grid(), "goodscode").isEmpty());
        child<QPushButton>(s, "BtnSearch")->click();
        // A3 sold nothing, so it is left out of the ranking.
        QCOMPARE(column(s->grid(), "goodscode"), (QStringList { "A1", "A2" }));
        // The rate is profit over sales. A1 sold 3 at 5 for 15 at a cost of 2 each, a profit of 9,
        // which gives 60%. A2 sold 5 at 1 for 5 at a cost of 0.5 each, a profit of 2.5, which
        // gives 50%.
        QCOMPARE(column(s->grid(), "rate"), (QStringList { "60.00%", "50.00%" }));
        // The best seller comes first once the quantity is sorted descending.
        const int tnum = s->grid()->columnIndex(QStringLiteral("tnum"));
        s->grid()->clickTitle(tnum);
        s->grid()->clickTitle(tnum);
        // After two clicks on the quantity title, A2 with 5 sold comes before A1 with 3.
        QCOMPARE(column(s->grid(), "goodscode"), (QStringList { "A2", "A1" }));
    }
};

QTEST_MAIN(TestRStockWindows)
#include "tst_rstock_windows.moc"
