/*
 * Tests that open the stock list and the stock alarm through their commands and check their grids,
 * count label and messages against a small seeded stock. Before each test, init opens the main
 * window and inserts three goods with upper and lower limits and three depot rows. After each
 * test, cleanup closes the main window. The codes helper reads every goods code in a grid, so a
 * whole result can be compared as a list. The cost-adjustment test goes from the stock list into
 * the adjustment dialog and back, checking that the saved cost reaches the list.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TfrmChangeDepotPrice.h"
#include "reports/ui/TFrmRDepot.h"
#include "reports/ui/TFrmRWarn.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The stock list and the stock alarm opened through their commands: the stock list reads only on
// 查询, the alarm at once with its own count text, filters from the boxes, the cost adjustment
// asking for a depot first.
class TestRDepotWindow : public MainWindowTest {
    Q_OBJECT

    static QStringList codes(DataGrid* g)
    {
        // Fetches everything first, so rowCount covers every row the query yields and not only
        // those loaded so far.
        g->fetchAll();
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->value(r, QStringLiteral("goodscode")).toString();
        return out;
    }

private slots:
    // Switched on once, before any test, so a window or dialog opened by a command can be
    // inspected while the test goes on.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        // Columns are code, name, depotup, depotdown. A1 has only a lower limit of 5, A2 only an
        // upper limit of 10, and A3 has both limits at 0, so the alarm test can tell which goods
        // cross a limit.
        const QList<QVariantList> goods { { "A1", "O'Brien 螺丝", 0, 5 }, { "A2", "垫片", 10, 0 },
            { "A3", "螺母", 0, 0 } };
        for (const QVariantList& g : goods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, depotup, depotdown, typecode) values (?, ?, "
                               "?, ?, '0001')"),
                g);
        // Columns are depot, goods, qty, price. A1 holds 2 at 3 and A2 holds 20 at 1, both in 主仓.
        // A3 holds 7 in 分仓.
        const QList<QVariantList> stock { { "主仓", "A1", 2, 3 }, { "主仓", "A2", 20, 1 }, { "分仓", "A3", 7, 1 } };
        for (const QVariantList& row : stock)
            ExecSql(
                db(), QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values (?, ?, ?, ?)"), row);
    }

    void cleanup() { closeMainWindow(); }

    void stockListRunsOnSearch()
    {
        auto* w = run<TFrmRDepot>(QStringLiteral("RDepot"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("库存情况"));
        // Nothing is read when the window opens; rows appear only after 查询 (actCount).
        QVERIFY(codes(w->grid()).isEmpty());
        QVERIFY(child<QLabel>(w, "LabelCount")->text().isEmpty());
        child<QPushButton>(w, "actCount")->click();
        QCOMPARE(codes(w->grid()), (QStringList { "A1", "A2", "A3" }));
        // The apostrophe in the search text must still match A1's name and no other.
        child<QLineEdit>(w, "EditGoodsName")->setText(QStringLiteral("O'Brien"));
        child<QPushButton>(w, "actCount")->click();
        QCOMPARE(codes(w->grid()), QStringList { "A1" });
        // depotmon is the stock value: A1's quantity 2 times its price 3 gives 6.
        QCOMPARE(w->grid()->value(0, QStringLiteral("depotmon")).toDouble(), 6.0);
    }

    void changePriceNeedsDepot()
    {
        auto* w = run<TFrmRDepot>(QStringLiteral("RDepot"));
        QVERIFY(w);
        child<QPushButton>(w, "actCount")->click();
        // Before any depot is chosen, the adjustment shows exactly one message, titled with the
        // application name, and opens nothing.
        w->ChangePriceExecute();
        QCOMPARE(m_p->messages.size(), 1);
        QCOMPARE(m_p->messages.at(0).text, QStringLiteral("请选择仓库！"));
        QCOMPARE(m_p->messages.at(0).title, QCoreApplication::applicationName());

        // With a depot chosen, the adjustment opens on that depot with the current goods and its
        // cost there; saved, the list shows the new cost.
        ExecSql(db(),
            QStringLiteral("insert into tType (type, name) values ('depot', '主仓'), ('depot', '分仓'), "
                           "('employee', '张三')"));
        child<QComboBox>(w, "ComboDepot")->setEditText(QStringLiteral("主仓"));
        child<QPushButton>(w, "actCount")->click();
        // With 主仓 chosen, only A1 and A2 are listed, so row 1 is A2.
        w->grid()->setCurrentRow(1);
        QCOMPARE(w->grid()->value(1, QStringLiteral("goodscode")).toString(), QStringLiteral("A2"));
        // Kept so the check below can tell a newly opened dialog from one already open.
        QPointer<QDialog> before = WindowHost::lastOpened();
        w->ChangePriceExecute();
        auto* adjust = qobject_cast<TfrmChangeDepotPrice*>(WindowHost::lastOpened());
        QVERIFY(adjust && adjust != before.data());
        QCOMPARE(child<QComboBox>(adjust, "ComboDepot")->currentText(), QStringLiteral("主仓"));
        PriceDoc doc = adjust->document();
        QCOMPARE(doc.lines.size(), 1);
        QCOMPARE(doc.lines[0].goodscode, QStringLiteral("A2"));
        // The old cost is A2's price of 1 in 主仓, taken from the depot row.
        QCOMPARE(doc.lines[0].oldprice, Money("1.00"));
        auto* grid = child<DataGrid>(adjust, "DBGridEh1");
        QVERIFY(grid->model()->setData(grid->model()->index(0, grid->columnIndex(QStringLiteral("newprice"))),
            QStringLiteral("2.5"), Qt::EditRole));
        child<QComboBox>(adjust, "ComboUser")->setEditText(QStringLiteral("张三"));
        adjust->SaveExecute();
        // The list shows the new cost right after the save, without another 查询.
        QCOMPARE(w->grid()->value(1, QStringLiteral("avgprice")).toDouble(), 2.5);
    }

    void alarmAtOnce()
    {
        // Unlike the stock list, the alarm reads as soon as it opens.
        auto* w = run<TFrmRWarn>(QStringLiteral("RWarn"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("库存报警"));
        // A1 holds 2, below its lower limit of 5, and A2 holds 20, above its upper limit of 10. A3
        // has no limits, so it is never listed, and the count reads 2.
        QCOMPARE(codes(w->grid()), (QStringList { "A1", "A2" }));
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("有2种货品超过库存上限或低于库存下限"));
        // The only goods stocked in 分仓 is A3, which has no limits. So the list is empty and the
        // count falls to 0.
        child<QComboBox>(w, "ComboDepot")->setEditText(QStringLiteral("分"));
        child<QPushButton>(w, "BtnSearch")->click();
        QVERIFY(codes(w->grid()).isEmpty());
        QCOMPARE(child<QLabel>(w, "LabelCount")->text(), QStringLiteral("有0种货品超过库存上限或低于库存下限"));
    }
};

QTEST_MAIN(TestRDepotWindow)
#include "tst_rdepot_window.moc"
