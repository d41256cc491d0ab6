/*
 * Drives the cost adjustment window through its "ChangeDepotPrice" command and through its
 * constructor, against a database that init fills with two depots, one employee, two goods and
 * three depot rows. The goods picker is replaced by a lambda that hands back m_pick, so each test
 * sets m_pick before triggering AddGoods. init opens the main window and cleanup closes it, so
 * every test starts from the same seeded data.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TfrmChangeDepotPrice.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

// The cost adjustment window through its command: the picker adds lines with the current cost,
// a goods twice is refused, the save checks in their order, and a save changes the depot's cost.
class TestChangeDepotPriceWindow : public MainWindowTest {
    Q_OBJECT

    QStringList m_pick; // what the goods picker hands back

    // Returns null when the command opened no new window. It compares the last opened dialog
    // before and after, so a window left from an earlier step is not taken for the new one.
    TfrmChangeDepotPrice* open()
    {
        QPointer<QDialog> before = WindowHost::lastOpened();
        // qFatal stops the whole run, because every later step needs the window.
        if (!RunAction(QStringLiteral("ChangeDepotPrice")))
            qFatal("command did not run");
        QDialog* d = WindowHost::lastOpened();
        return d == before.data() ? nullptr : qobject_cast<TfrmChangeDepotPrice*>(d);
    }
    static void trigger(QWidget* w, const char* name) { child<QAction>(w, name)->trigger(); }

private slots:
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        // Depot A holds G1 at cost 4 and G2 at 1.5, and depot B holds G1 at cost 4. A change to
        // A/G1 can then be checked against the B/G1 row, which must stay unchanged.
        ExecSql(db(),
            QStringLiteral("insert into tType (type, name) values ('depot', 'A'), ('depot', 'B'), "
                           "('employee', '张三')"));
        ExecSql(
            db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G1', '螺丝'), ('G2', '螺母')"));
        ExecSql(db(),
            QStringLiteral("insert into tDepot (depotname, goodscode, qty, price) values "
                           "('A', 'G1', 10, 4), ('B', 'G1', 5, 4), ('A', 'G2', 2, 1.5)"));
        // The picker answers at once with m_pick, and it fails the test if the window does not
        // name itself frmChangeDepotPrice as the caller.
        Pickers::GoodsPicker = [this](QWidget*, const QString& caller, const QString&, const QString&, const QString&,
                                   std::function<void(const QStringList&)> picked) {
            QCOMPARE(caller, QStringLiteral("frmChangeDepotPrice"));
            picked(m_pick);
        };
    }

    void cleanup() { closeMainWindow(); }

    void adjustThroughTheWindow()
    {
        TfrmChangeDepotPrice* w = open();
        QVERIFY(w);
        QVERIFY(child<QLabel>(w, "PanelBH")->text().startsWith(QLatin1String("TJ")));
        QCOMPARE(w->windowTitle(), QStringLiteral("调整成本价"));
        auto* grid = child<DataGrid>(w, "DBGridEh1");

        // Empty document first, then the depot, then the person in charge.
        trigger(w, "Save");
        // The save checks run in order: no lines, then no depot, then no person in charge. Each
        // later check is reached only after the earlier one is satisfied.
        QCOMPARE(m_p->lastText(), QStringLiteral("没有明细数据，不能保存!"));
        // The depot is cleared before G1 is added, so the line is created without a depot cost.
        child<QComboBox>(w, "ComboDepot")->setCurrentIndex(-1);
        m_pick = QStringList { QStringLiteral("G1") };
        trigger(w, "AddGoods");
        QCOMPARE(grid->rowCount(), 1);
        trigger(w, "Save");
        QCOMPARE(m_p->lastText(), QStringLiteral("请填写仓库!"));
        child<QComboBox>(w, "ComboDepot")->setCurrentText(QStringLiteral("A"));
        // Choosing depot A reloads the old cost from the A/G1 row (4). The new cost keeps the 0 it
        // got while no depot was set.
        QCOMPARE(grid->value(0, QStringLiteral("oldprice")).toDouble(), 4.0); // the old cost follows the depot
        QCOMPARE(grid->value(0, QStringLiteral("newprice")).toDouble(), 0.0); // the new cost was set without a depot
        child<QComboBox>(w, "ComboUser")->setEditText(QString());
        trigger(w, "Save");
        QCOMPARE(m_p->lastText(), QStringLiteral("请填写经办人!"));

        // The same goods twice is refused; another one is added, then deleted again.
        m_pick = QStringList { QStringLiteral("G1"), QStringLiteral("G2") };
        // The list is cleared so that the next check sees only the duplicate warning.
        m_p->clear();
        trigger(w, "AddGoods");
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("该货品已经录入，请不要重复录入！") });
        // G1 is refused, G2 is added, so the grid goes from 1 row to 2.
        QCOMPARE(grid->rowCount(), 2);
        grid->setCurrentRow(1);
        trigger(w, "DelGoods");
        QCOMPARE(grid->rowCount(), 1);

        // The cost and quantity columns are read-only; the new cost takes what is typed.
        const int newCost = grid->columnIndex(QStringLiteral("newprice"));
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, grid->columnIndex(QStringLiteral("oldprice"))))
            & Qt::ItemIsEditable));
        // The value goes through the model as typed text, the way an editor would commit it.
        QVERIFY(grid->model()->setData(grid->model()->index(0, newCost), QStringLiteral("5"), Qt::EditRole));
        child<QComboBox>(w, "ComboUser")->setEditText(QStringLiteral("张三"));
        // Save may close and delete the window, so the pointer is guarded.
        QPointer<TfrmChangeDepotPrice> alive(w);
        m_p->clear();
        trigger(w, "Save");
        QVERIFY(m_p->messages.isEmpty());
        QVERIFY(!alive || !alive->isVisible());
        // Only A/G1 moves from 4 to 5. B/G1 holds the same goods, yet stays at 4.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot where depotname = 'A' and goodscode = 'G1'"))
                     .toDouble(),
            5.0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select price from tDepot where depotname = 'B' and goodscode = 'G1'"))
                     .toDouble(),
            4.0);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select maker from tPriceMaster")).toString(), QStringLiteral("admin"));
    }

    // The line grid is laid out by its stored layout: a title changed there, a column hidden there,
    // and the costs hidden from a user without the money right.
    void gridFollowsItsLayout()
    {
        // The stored layout for the table 价格调整 is changed before the window is built. The grid
        // should show the renamed goodsname title and leave out detailnote.
        ExecSql(db(),
            QStringLiteral(
                "update tFieldShow set \"name\" = '品名' where tablename = '价格调整' and field = 'goodsname'"));
        ExecSql(db(),
            QStringLiteral("update tFieldShow set \"show\" = 0 where tablename = '价格调整' and field = 'detailnote'"));
        const auto visibleTitles = [](DataGrid* grid) {
            QStringList titles;
            for (int c : grid->columnsInDisplayOrder())
                titles << grid->model()->headerData(c, Qt::Horizontal).toString();
            return titles;
        };
        auto* w = new TfrmChangeDepotPrice(db(), QString(), QStringLiteral("A"), QStringLiteral("G1"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(visibleTitles(child<DataGrid>(w, "DBGridEh1")),
            (QStringList { QStringLiteral("货品编码"), QStringLiteral("品名"), QStringLiteral("规格型号"),
                QStringLiteral("单位"), QStringLiteral("库存数量"), QStringLiteral("原成本价"),
                QStringLiteral("新成本价") }));
        w->close();

        // Without the money right, both cost columns drop out. The flag is set back afterwards so
        // later tests see money again.
        Session::current().showMoney = false;
        auto* hidden = new TfrmChangeDepotPrice(db(), QString(), QStringLiteral("A"), QStringLiteral("G1"));
        hidden->setAttribute(Qt::WA_DeleteOnClose);
        const QStringList titles = visibleTitles(child<DataGrid>(hidden, "DBGridEh1"));
        QVERIFY(!titles.contains(QStringLiteral("原成本价")));
        QVERIFY(!titles.contains(QStringLiteral("新成本价")));
        hidden->close();
        Session::current().showMoney = true;
    }

    void presetDepotAndGoodsAndTakenNumber()
    {
        // Presetting depot B and goods G1 gives one line with B's quantity 5 and its cost 4.00 as
        // the new cost.
        auto* w = new TfrmChangeDepotPrice(db(), QString(), QStringLiteral("B"), QStringLiteral("G1"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(child<QComboBox>(w, "ComboDepot")->currentText(), QStringLiteral("B"));
        const PriceDoc d = w->document();
        QCOMPARE(d.lines.size(), 1);
        QCOMPARE(d.lines[0].depotqty, 5.0);
        QCOMPARE(d.lines[0].newprice, Money("4.00"));
        // Another workstation took the number meanwhile: the window says so and takes the next.
        const QString taken = child<QLabel>(w, "PanelBH")->text();
        // Taking the shown number here makes the save meet a duplicate number, as if another
        // workstation had saved first.
        ExecSql(db(), QStringLiteral("insert into tPriceMaster (billcode) values (?)"), { taken });
        child<QComboBox>(w, "ComboUser")->setEditText(QStringLiteral("张三"));
        m_p->clear();
        w->SaveExecute();
        QCOMPARE(m_p->texts(), QStringList { QStringLiteral("单号重复，请重新保存！") });
        // After the warning, the window saves its one line under a different, next number.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from tPriceDetail where billcode <> ?"), { taken }).toInt(),
            1);
    }
};

QTEST_MAIN(TestChangeDepotPriceWindow)
#include "tst_changedepotprice_window.moc"
