/*
 * Exercises four bill windows on their own, without the bill editor: the goods picker, the order
 * import, the query over all bills and the list of one kind's bills. Each window is built directly
 * from a Caller or callbacks, opened through WindowHost and driven through its widgets; results
 * are read from its DataGrid with column, footer and rowOf. init gives every test a goods tree and
 * four goods with stock in two depots, and save writes bills straight through TdmBill with a
 * chosen date, partner and price. Some tests install hooks in global registries,
 * Pickers::GoodsEditor and CommandRegistry, which must be cleared before the next test.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "WindowTest.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/ui/CommandRegistry.h"
#include "app/ui/CommandTarget.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateRangeMenu.h"
#include "app/ui/Pickers.h"
#include "app/ui/WindowHost.h"
#include "bills/TdmBill.h"
#include "bills/TdmBillType.h"
#include "bills/TdmInOut.h"
#include "bills/ui/BillStateDelegate.h"
#include "bills/ui/TFrmAllBill.h"
#include "bills/ui/TFrmChooseBill.h"
#include "bills/ui/TFrmScanBill.h"
#include "bills/ui/TFrmSelectGoods.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// The goods picker, the order import, the bill query and the bill list of a kind.

namespace {
using WindowTest::closeAll;

// Depot of every bill save writes, and the caller's depot in most picker tests.
const QString kDepot = QStringLiteral("总仓");

// Text of field in every row, in row order, with surrounding spaces dropped so codes compare as
// plain strings.
QStringList column(const DataGrid* g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString().trimmed();
    return out;
}

// Footer sum of a column as a number; thousands separators are removed first, so "1,440" reads as
// 1440 instead of failing to convert.
double footer(const DataGrid* g, const QString& field)
{
    return g->footerText(g->columnIndex(field)).remove(u',').toDouble();
}

// Index of the first row whose field equals value, or -1 when none does.
int rowOf(const DataGrid* g, const QString& field, const QString& value)
{
    return static_cast<int>(column(g, field).indexOf(value));
}
} // namespace

class TestBillPickWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<IniFile> m_ini;
    std::unique_ptr<ScriptedPrompter> m_p;

    const Database& db() const { return m_t->db(); }

    // Every goods is counted in '个', 12 to the big unit, with an empty py.
    void addGoods(const QString& code, const QString& name, const QString& unit, const QString& typecode,
        const QString& category, double inprice, double outprice)
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, py, typecode, goodscategory, units, "
                           "conversion, inprice, outprice) values (?, ?, ?, '', ?, ?, '个', 12, ?, ?)"),
            { code, name, unit, typecode, category, inprice, outprice });
    }
    // Every line gets the chosen price and has its amount worked out by RecalcLine before saving;
    // bills go to kDepot, and relation links a receipt to the order it fills. A failed save stops
    // the whole run.
    QString save(const QString& kindName, const QDate& day, const QString& partner,
        const QList<std::pair<QString, double>>& lines, const QString& relation = QString(), double price = 3)
    {
        const BillKind kind = *TdmBillType(db()).KindByName(kindName);
        TdmBill bills(db());
        Bill b;
        b.header.billcode = bills.NewBillNumber(kind, day);
        b.header.adddate = day;
        b.header.custname = partner;
        b.header.depotname = kDepot;
        b.header.maker = QStringLiteral("admin");
        b.header.user = QStringLiteral("张三");
        b.header.billtype = kind.name;
        b.header.relationbill = relation;
        for (const auto& [code, qty] : lines) {
            BillLine l;
            l.goodscode = code;
            l.price = Money(price);
            l.number = qty;
            TdmBill::RecalcLine(l);
            b.lines << l;
        }
        b.setBillcode(b.header.billcode);
        if (!bills.SaveBill(b, kind, true, {}).saved())
            qFatal("not saved");
        return b.header.billcode;
    }

private slots:
    // No commands are registered here; the windows are opened directly.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        m_t = std::make_unique<TestDb>();
        m_ini = std::make_unique<IniFile>(QDir(m_t->programFolder()).filePath(QStringLiteral("Config.ini")));
        Session::current().db = m_t->db();
        Session::current().config = m_ini.get();
        Session::current().userName = QStringLiteral("admin");
        Session::current().showMoney = true;
        m_p = std::make_unique<ScriptedPrompter>();
        // Depot code and name are the same string.
        for (const char* d : { "总仓", "分仓" })
            ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('depot', ?, ?)",
                { QString::fromUtf8(d), QString::fromUtf8(d) });
        ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('employee', '01', '张三')");
        // Tree codes nest: 0101 sits under 01, so choosing 01 in pickerFilters lists both A001
        // (0101) and A002 (01).
        ExecSql(db(), "insert into tTree (\"type\", code, \"name\") values ('goods', '01', '五金')");
        ExecSql(db(), "insert into tTree (\"type\", code, \"name\") values ('goods', '0101', '螺丝')");
        ExecSql(db(), "insert into tTree (\"type\", code, \"name\") values ('goods', '02', '电脑')");
        addGoods("A001", "螺丝钉", "M3x10", "0101", "原材料", 1.5, 2.5);
        addGoods("A002", "螺母", "M3", "01", "原材料", 0.5, 0.8);
        addGoods("B001", "机箱", "ATX", "02", "成品", 100, 150);
        addGoods("C001", "主板", "B760", "02", "半成品", 500, 700);
        // Only A001 has stock in kDepot (40 at 1.25) and only B001 in the other depot (7), so the
        // stock shown depends on the caller's depot.
        ExecSql(db(), "insert into tDepot (depotname, goodscode, qty, price) values (?, 'A001', 40, 1.25)", { kDepot });
        ExecSql(db(), "insert into tDepot (depotname, goodscode, qty, price) values ('分仓', 'B001', 7, 80)");
    }

    void cleanup()
    {
        QVERIFY2(m_p->unexpected.isEmpty(), qPrintable(m_p->unexpected.join(u'\n')));
        closeAll();
        m_p.reset();
        // The hook set in pickerAddsGoods captures that test's locals, so it must not outlive the
        // test.
        Pickers::GoodsEditor = nullptr;
        Session::current().config = nullptr;
        Session::current().db = Database();
        m_ini.reset();
        m_t.reset();
    }

    // ---- goods picker ----

    // Tree, search boxes and the kind's goods kinds narrow the list; stock and cost are the depot's.
    void pickerFilters()
    {
        TFrmSelectGoods::Caller c;
        c.name = QStringLiteral("FrmAddBill");
        c.kindName = QStringLiteral("采购入库");
        c.depot = kDepot;
        // The caller's name, kind and depot decide the title, the goods kinds offered and whose
        // stock is shown.
        auto* w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("选择商品-采购入库单"));
        DataGrid* g = w->grid();
        QCOMPARE(column(g, "goodscode"), (QStringList { "A001", "A002", "B001", "C001" }));
        QCOMPARE(g->column(0).title, QStringLiteral("货品编码"));
        // A001 has a row in the depot; B001 only in another depot: 0 and 0.
        QCOMPARE(g->value(0, "depotnum").toDouble(), 40.0);
        QCOMPARE(Money(g->value(0, "avgprice")), Money(1.25));
        // B001's stock is in the other depot only, so here it shows 0 and no cost.
        QCOMPARE(g->value(2, "depotnum").toDouble(), 0.0);
        QCOMPARE(Money(g->value(2, "avgprice")), Money());
        // The footer sums stock over all listed goods: 40 + 0 + 0 + 0.
        QCOMPARE(footer(g, "depotnum"), 40.0);

        auto* tree = child<QTreeWidget>(w, "TreeView1");
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("分类信息"));
        // Tree items read code and name joined by a dash; MatchRecursive finds the category below
        // the root item.
        QTreeWidgetItem* hardware = tree->findItems("01-五金", Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(hardware);
        tree->setCurrentItem(hardware);
        QCOMPARE(column(g, "goodscode"), (QStringList { "A001", "A002" })); // the category and below
        child<QLineEdit>(w, "EditGoodsName")->setText(QStringLiteral("螺"));
        child<QLineEdit>(w, "EditGoodsUnit")->setText(QStringLiteral("x1"));
        // The name "螺" matches A001 and A002, but the unit "x1" only A001's M3x10, so the two
        // boxes apply together.
        QCOMPARE(column(g, "goodscode"), QStringList { "A001" }); // both boxes
        child<QLineEdit>(w, "EditGoodsName")->clear();
        child<QLineEdit>(w, "EditGoodsUnit")->clear();
        tree->setCurrentItem(root);
        QCOMPARE(column(g, "goodscode"), (QStringList { "A001", "A002", "B001", "C001" }));
        // Lowercase "b0" finds B001, so the code search ignores case.
        child<QLineEdit>(w, "EditGoodsCode")->setText(QStringLiteral("b0"));
        QCOMPARE(column(g, "goodscode"), QStringList { "B001" });
        w->reject();

        // The kind offers only its goods kinds.
        ExecSql(db(), "update tBillType set showcategory = ? where name = '销售出库'", { "'成品','半成品'" });
        c.kindName = QStringLiteral("销售出库");
        c.depot = QStringLiteral("分仓");
        w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("选择商品-销售出库单"));
        QCOMPARE(column(w->grid(), "goodscode"), (QStringList { "B001", "C001" }));
        // In the other depot B001 shows its 7.
        QCOMPARE(w->grid()->value(0, "depotnum").toDouble(), 7.0);
    }

    // Each pick goes to the caller and leaves the list; a goods the bill holds is refused.
    void pickerPicks()
    {
        QStringList picked;
        QStringList onBill { "A002" };
        TFrmSelectGoods::Caller c;
        c.name = QStringLiteral("FrmAddBill");
        c.kindName = QStringLiteral("采购入库");
        c.depot = kDepot;
        // holds tells the picker what the bill already has; picked also adds to onBill, so a goods
        // picked once counts as held from then on.
        c.holds = [&onBill](const QString& code) { return onBill.contains(code); };
        c.picked = [&](const QStringList& codes) {
            picked << codes;
            onBill << codes;
        };
        auto* w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        DataGrid* g = w->grid();
        g->setCurrentRow(rowOf(g, "goodscode", "B001"));
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(picked, QStringList { "B001" });
        QCOMPARE(column(g, "goodscode"), (QStringList { "A001", "A002", "C001" }));
        QVERIFY(w->isVisible()); // stays open for the next pick
        g->setCurrentRow(rowOf(g, "goodscode", "A001"));
        // Double-clicking a row picks it just as Button2 does.
        emit g->rowDoubleClicked(g->currentRow());
        QCOMPARE(picked, (QStringList { "B001", "A001" }));
        QCOMPARE(column(g, "goodscode"), (QStringList { "A002", "C001" }));

        // Already on the bill: refused, nothing handed over, the row stays.
        g->setCurrentRow(rowOf(g, "goodscode", "A002"));
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("该商品已选择！"));
        QCOMPARE(picked.size(), 2);
        QCOMPARE(column(g, "goodscode"), (QStringList { "A002", "C001" }));
        // A re-query lists a picked goods again; picking it again is refused.
        w->reload();
        g->setCurrentRow(rowOf(g, "goodscode", "B001"));
        m_p->clear();
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(m_p->texts(), QStringList { "该商品已选择！" });
        QCOMPARE(picked.size(), 2);
    }

    // A long list is read in chunks while the footer sums every goods listed; a pick takes its
    // quantity off the sum. "%" and "_" typed in a search box stand for themselves. "关闭(&C)"
    // closes the picker.
    void pickerFooterSearchAndClose()
    {
        {
            // 700 goods are inserted in one transaction, each with 2 in stock; with the 4 from
            // init and the 4 below, 708 goods are listed in all.
            Transaction tr(db());
            for (int i = 1; i <= 700; ++i) {
                const QString code = QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
                addGoods(code, QStringLiteral("批量%1").arg(i), QString(), "02", "成品", 1, 2);
                ExecSql(db(), "insert into tDepot (depotname, goodscode, qty, price) values (?, ?, 2, 1)",
                    { kDepot, code });
            }
            tr.commit();
        }
        addGoods("P001", "折扣50%", "", "02", "成品", 1, 2);
        addGoods("P002", "折扣500", "", "02", "成品", 1, 2);
        addGoods("P003", "型号A_1", "", "02", "成品", 1, 2);
        addGoods("P004", "型号AB1", "", "02", "成品", 1, 2);
        TFrmSelectGoods::Caller c;
        c.name = QStringLiteral("FrmAddBill");
        c.kindName = QStringLiteral("采购入库");
        c.depot = kDepot;
        c.picked = [](const QStringList&) {};
        QPointer<TFrmSelectGoods> w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        DataGrid* g = w->grid();
        // Fewer than 708 rows loaded shows the list is read in chunks.
        QVERIFY2(g->rowCount() < 708, "the whole list was read at once");
        // The footer covers every listed goods, loaded or not: A001's 40 plus 700 × 2 = 1440.
        QCOMPARE(footer(g, "depotnum"), 40.0 + 700 * 2);
        g->setCurrentRow(rowOf(g, "goodscode", "A001"));
        child<QPushButton>(w, "Button2")->click();
        // Picking A001 removes its 40 from the sum: 1400.
        QCOMPARE(footer(g, "depotnum"), 700.0 * 2);

        child<QLineEdit>(w, "EditGoodsName")->setText(QStringLiteral("50%"));
        // P002's "500" would also match if "%" were a wildcard; the footer is 0 because P goods
        // have no stock rows.
        QCOMPARE(column(g, "goodscode"), QStringList { "P001" });
        QCOMPARE(footer(g, "depotnum"), 0.0);
        child<QLineEdit>(w, "EditGoodsName")->setText(QStringLiteral("A_1"));
        // P004's "AB1" would also match if "_" stood for any one character.
        QCOMPARE(column(g, "goodscode"), QStringList { "P003" });
        child<QLineEdit>(w, "EditGoodsName")->setText(QStringLiteral("%"));
        QCOMPARE(column(g, "goodscode"), QStringList { "P001" });

        auto* close = child<QPushButton>(w, "BtnClose");
        QCOMPARE(close->text(), QStringLiteral("关闭(&C)"));
        close->click();
        // The closed picker is deleted by a deferred delete; running those events now lets the
        // QPointer turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // A report window chooses one goods and the picker closes.
    void pickerForReport()
    {
        QStringList picked;
        TFrmSelectGoods::Caller c;
        // A caller named FrmRBill with no kind or depot gets a plain title, every goods kind and
        // stock of all depots.
        c.name = QStringLiteral("FrmRBill");
        c.picked = [&](const QStringList& codes) { picked << codes; };
        QPointer<TFrmSelectGoods> w = new TFrmSelectGoods(db(), c);
        int result = -1;
        WindowHost::open(w, [&result](int r) { result = r; });
        QCOMPARE(w->windowTitle(), QStringLiteral("选择商品"));
        QCOMPARE(column(w->grid(), "goodscode").size(), 4); // every goods kind, stock of all depots
        // Row 2 is B001, as the list runs A001, A002, B001, C001.
        w->grid()->setCurrentRow(2);
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(picked, QStringList { "B001" });
        // The pick accepts the dialog, reported through the callback given to WindowHost::open.
        QCOMPARE(result, int(QDialog::Accepted));
    }

    // "新增货品(&A)" opens the goods editor; what it saves is listed at once.
    void pickerAddsGoods()
    {
        TFrmSelectGoods::Caller c;
        c.name = QStringLiteral("FrmAddBill");
        c.kindName = QStringLiteral("采购入库");
        c.depot = kDepot;
        auto* w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        // With no GoodsEditor hook set, Btn_Add is disabled.
        QVERIFY(!child<QPushButton>(w, "Btn_Add")->isEnabled()); // no goods editor to open
        w->reject();

        int opened = 0;
        // The hook inserts D001 and hands its code to saved, as a goods editor would after saving;
        // the picker then lists it at once.
        Pickers::GoodsEditor = [&](QWidget*, std::function<void(const QString&)> saved) {
            ++opened;
            addGoods("D001", "显示器", "27寸", "02", "成品", 900, 1200);
            saved(QStringLiteral("D001"));
        };
        w = new TFrmSelectGoods(db(), c);
        WindowHost::open(w);
        QVERIFY(child<QPushButton>(w, "Btn_Add")->isEnabled());
        child<QPushButton>(w, "Btn_Add")->click();
        QCOMPARE(opened, 1);
        QVERIFY(column(w->grid(), "goodscode").contains("D001"));
    }

    // ---- order import ----

    void orderImport()
    {
        const QDate day = QDate::currentDate().addDays(-2);
        // The first order's A002 is fully received below, so it is not listed; the second keeps
        // A001's 30 open after B001's 5 are received.
        const QString done = save("采购订单", day, "华强公司", { { "A002", 4 } });
        const QString part = save("采购订单", day, "华强公司", { { "A001", 30 }, { "B001", 5 } });
        save("采购入库", day, "华强公司", { { "A002", 4 } }, done);
        save("采购入库", day, "华强公司", { { "B001", 5 } }, part);

        QList<TdmChooseBill::Import> imports;
        // The callback receives each import the user makes.
        QPointer<TFrmChooseBill> w = new TFrmChooseBill(
            db(), QStringLiteral("采购订单"), [&](const TdmChooseBill::Import& i) { imports << i; });
        int result = -1;
        WindowHost::open(w, [&result](int r) { result = r; });
        QCOMPARE(w->windowTitle(), QStringLiteral("选择相关单据"));
        QCOMPARE(column(w->orders(), "billcode"), QStringList { part });
        QCOMPARE(child<QLabel>(w, "StatusLabel")->text(), QStringLiteral("当前共有1条单据记录"));
        QCOMPARE(column(w->lines(), "goodscode"), QStringList { "A001" });
        // wnum shows the quantity still open, 30.
        QCOMPARE(w->lines()->value(0, "wnum").toDouble(), 30.0);

        // Filters: a partner that has no order, then the quick date range "今天".
        child<QLineEdit>(w, "EditCust")->setText(QStringLiteral("别家"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(w->orderCount(), 0);
        QCOMPARE(child<QLabel>(w, "StatusLabel")->text(), QStringLiteral("当前共有0条单据记录"));
        // Double-clicking row 0 of an empty list must not call the import callback.
        emit w->orders()->rowDoubleClicked(0); // an empty list imports nothing
        QVERIFY(imports.isEmpty());
        child<QLineEdit>(w, "EditCust")->clear();
        child<QToolButton>(w, "BtnDate")->click();
        auto* menu = w->findChild<DateRangeMenu*>(QStringLiteral("pmDate"));
        QVERIFY(menu);
        menu->close();
        // choose(0) sets the start date to today, which leaves out the orders dated two days back.
        menu->choose(0); // "今天"
        QCOMPARE(child<QDateEdit>(w, "DateTimePicker1")->date(), QDate::currentDate());
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(w->orderCount(), 0);
        // The start date back on the orders' day, with depot and user matching, brings the order
        // back.
        child<QDateEdit>(w, "DateTimePicker1")->setDate(day);
        child<QComboBox>(w, "ComboDepot")->setCurrentText(kDepot);
        child<QComboBox>(w, "ComboUser")->setCurrentText(QStringLiteral("张三"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(w->orderCount(), 1);

        emit w->orders()->rowDoubleClicked(0);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(imports.size(), 1);
        const TdmChooseBill::Import& imp = imports.first();
        QCOMPARE(imp.orderCode, part);
        QCOMPARE(imp.custname, QStringLiteral("华强公司"));
        QCOMPARE(imp.depotname, kDepot);
        QCOMPARE(imp.user, QStringLiteral("张三"));
        QCOMPARE(imp.lines.size(), 1);
        QCOMPARE(imp.lines.first().goodscode, QStringLiteral("A001"));
        QCOMPARE(imp.lines.first().number, 30.0);
        // 30 at 12 per big unit: 2 big and 6 small.
        QCOMPARE(imp.lines.first().bignumber, 2.0);
        QCOMPARE(imp.lines.first().smallnumber, 6.0);
    }

    // ---- bill query ----

    void billBrowser()
    {
        const QDate today = QDate::currentDate();
        // The receipt, dated yesterday at price 2.5: 10 + 4 = 14 pieces and 14 × 2.5 = 35; the
        // sale, dated today: 3 × 3 = 9.
        const QString cg = save("采购入库", today.addDays(-1), "华强公司", { { "A001", 10 }, { "A002", 4 } }, {}, 2.5);
        const QString xs = save("销售出库", today, "远方商行", { { "A001", 3 } });
        QVERIFY(TdmInOut(db()).Audit(cg).done);

        QPointer<TFrmAllBill> w = new TFrmAllBill(db());
        WindowHost::open(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("单据查询"));
        QCOMPARE(column(w->bills(), "billcode"), (QStringList { cg, xs }));
        // ischeck shows the audit state as text, and audited and unaudited rows get different
        // colours.
        QCOMPARE(column(w->bills(), "ischeck"), (QStringList { "已审核", "未审核" }));
        QCOMPARE(child<QLabel>(w, "StatusLabel")->text(), QStringLiteral("当前共有2条单据记录"));
        QCOMPARE(w->colours()->rowColor(0), QColor(70, 50, 214));
        QCOMPARE(w->colours()->rowColor(1), QColor(247, 19, 27));
        // The kind sits past index 0; setting an empty text below clears the kind filter.
        QCOMPARE(child<QComboBox>(w, "ComboBillType")->findText(QStringLiteral("采购入库")) > 0, true);

        // The lines of the current bill with their footer sums; moving on shows the next bill's.
        QCOMPARE(column(w->lines(), "goodscode"), (QStringList { "A001", "A002" }));
        QCOMPARE(column(w->lines(), "goodsname"), (QStringList { "螺丝钉", "螺母" }));
        QCOMPARE(footer(w->lines(), "number"), 14.0);
        QCOMPARE(footer(w->lines(), "money"), 35.0);
        // Making another bill current reloads the lines grid with that bill's lines and sums.
        w->bills()->setCurrentRow(1);
        QCOMPARE(column(w->lines(), "goodscode"), QStringList { "A001" });
        QCOMPARE(footer(w->lines(), "money"), 9.0);

        // Filters.
        child<QRadioButton>(w, "RadioUnchecked")->click(); // runs the search itself
        QCOMPARE(column(w->bills(), "billcode"), QStringList { xs });
        child<QRadioButton>(w, "RadioChecked")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { cg });
        child<QRadioButton>(w, "RadioAll")->click();
        // The kind filter applies on BtnSearch, not on the combo change.
        child<QComboBox>(w, "ComboBillType")->setCurrentText(QStringLiteral("销售出库"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { xs });
        child<QComboBox>(w, "ComboBillType")->setCurrentText(QString());
        // Part of the partner name is enough to match.
        child<QLineEdit>(w, "EditCust")->setText(QStringLiteral("华强"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { cg });
        child<QLineEdit>(w, "EditCust")->clear();
        // A start date of today leaves out the receipt dated yesterday.
        child<QDateEdit>(w, "DateTimePicker1")->setDate(today);
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { xs });
        child<QDateEdit>(w, "DateTimePicker1")->setDate(today.addDays(-30));
        // The date is widened to 30 days back, and the last six characters of the receipt's number
        // find it.
        child<QLineEdit>(w, "EditBillCode")->setText(cg.right(6));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { cg });
        child<QLineEdit>(w, "EditBillCode")->clear();
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(w->billCount(), 2);
    }

    // Edit and delete run the kind's actions on the bill made current; a kind without actions,
    // or an empty list, says "没有单据！".
    void billBrowserRoutes()
    {
        const QDate today = QDate::currentDate();
        const QString cg = save("采购入库", today, "华强公司", { { "A001", 1 } });
        const QString xs = save("销售出库", today, "远方商行", { { "A001", 1 } });
        QStringList ran;
        // Stub commands record the bill target each time they run, showing which bill each button
        // acted on; the query looks them up by name for the purchase-receipt kind.
        CommandRegistry::add(QStringLiteral("EditStockBill"),
            [&ran](QWidget*) { ran << QStringLiteral("EditStockBill ") + CommandTarget::text(CommandTarget::Bill); });
        CommandRegistry::add(QStringLiteral("DelStockBill"), [&ran, this](QWidget*) {
            ran << QStringLiteral("DelStockBill ") + CommandTarget::text(CommandTarget::Bill);
            // The delete really removes the bill, so the list can be seen to be read again.
            TdmBill(db()).DeleteBill(CommandTarget::text(CommandTarget::Bill));
        });
        auto* w = new TFrmAllBill(db());
        WindowHost::open(w);
        w->bills()->setCurrentRow(rowOf(w->bills(), "billcode", cg));
        child<QPushButton>(w, "BtnEdit")->click();
        // Double-clicking a row runs Edit like the button.
        emit w->bills()->rowDoubleClicked(w->bills()->currentRow());
        QCOMPARE(ran, (QStringList { "EditStockBill " + cg, "EditStockBill " + cg }));
        QCOMPARE(w->bills()->value(w->bills()->currentRow(), "billcode").toString(), cg); // stays current
        child<QPushButton>(w, "BtnDel")->click();
        QCOMPARE(ran.last(), "DelStockBill " + cg);
        // After Del the list is read again without the deleted receipt.
        QCOMPARE(column(w->bills(), "billcode"), QStringList { xs }); // read again
        // Neither action showed any message.
        QVERIFY(m_p->messages.isEmpty());

        // The sales kind's actions are not there.
        child<QPushButton>(w, "BtnEdit")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("没有单据！"));
        // Nor is a kind that tBillType does not know.
        ExecSql(db(), "update tBill set billtype = '旧类型' where billcode = ?", { xs });
        child<QPushButton>(w, "BtnSearch")->click();
        m_p->clear();
        child<QPushButton>(w, "BtnDel")->click();
        QCOMPARE(m_p->texts(), QStringList { "没有单据！" });
        // An empty list.
        child<QLineEdit>(w, "EditBillCode")->setText(QStringLiteral("nothing"));
        child<QPushButton>(w, "BtnSearch")->click();
        m_p->clear();
        child<QPushButton>(w, "BtnEdit")->click();
        QCOMPARE(m_p->texts(), QStringList { "没有单据！" });
        // The three refusals ran no command: ran holds only the two edits and one delete.
        QCOMPARE(ran.size(), 3);
        // The registry is global and the stubs capture ran and this; empty functions replace them
        // so no later test can run them.
        CommandRegistry::add(QStringLiteral("EditStockBill"), {});
        CommandRegistry::add(QStringLiteral("DelStockBill"), {});
    }

    // The open bill query and bill list follow saves, audits, un-audits and deletes made through
    // the core elsewhere: a bill changed is shown and made current where it is listed, and a
    // window that does not list it keeps its current bill.
    void billWindowsFollowChanges()
    {
        const QDate today = QDate::currentDate();
        const QString cg1 = save("采购入库", today, "华强公司", { { "A001", 1 } });
        // Both windows are open at once, each listing the first receipt.
        QPointer<TFrmAllBill> all = new TFrmAllBill(db());
        WindowHost::open(all);
        QPointer<TFrmScanBill> scan = new TFrmScanBill(db(), QStringLiteral("采购入库"), {});
        WindowHost::open(scan);
        QCOMPARE(column(all->bills(), "billcode"), QStringList { cg1 });
        QCOMPARE(column(scan->bills(), "billcode"), QStringList { cg1 });
        // Bill code of the grid's current row.
        const auto current = [](const DataGrid* g) {
            return g->value(g->currentRow(), QStringLiteral("billcode")).toString().trimmed();
        };

        // A save through TdmBill alone, with no window involved, updates both lists and makes the
        // new bill current in the query.
        const QString cg2 = save("采购入库", today, "远方商行", { { "A002", 2 } });
        QCOMPARE(column(all->bills(), "billcode"), (QStringList { cg1, cg2 }));
        QCOMPARE(column(scan->bills(), "billcode"), (QStringList { cg1, cg2 }));
        QCOMPARE(child<QLabel>(all, "StatusLabel")->text(), QStringLiteral("当前共有2条单据记录"));
        QCOMPARE(current(all->bills()), cg2);

        const QString xs = save("销售出库", today, "远方商行", { { "A001", 1 } });
        QCOMPARE(column(all->bills(), "billcode"), (QStringList { cg1, cg2, xs }));
        QCOMPARE(current(all->bills()), xs);
        // The kind list shows receipts only, so the sale is left out and its current row stays on
        // the second receipt.
        QCOMPARE(column(scan->bills(), "billcode"), (QStringList { cg1, cg2 })); // another kind
        QCOMPARE(current(scan->bills()), cg2);

        QVERIFY(TdmInOut(db()).Audit(cg2).done);
        QCOMPARE(column(all->bills(), "ischeck"), (QStringList { "未审核", "已审核", "未审核" }));
        // The audit also changes the row colour in the kind list, and the un-audit below changes
        // it back.
        QCOMPARE(scan->colours()->rowColor(1), QColor(70, 50, 214));
        QVERIFY(TdmInOut(db()).UnAudit(cg2).done);
        QCOMPARE(column(all->bills(), "ischeck"), (QStringList { "未审核", "未审核", "未审核" }));
        QCOMPARE(scan->colours()->rowColor(1), QColor(245, 107, 110));

        // Row 2, the sale, is made current before the first receipt is deleted, to see which bill
        // stays current after the re-read.
        all->bills()->setCurrentRow(2);
        QCOMPARE(TdmBill(db()).DeleteBill(cg1), TdmBill::DeleteResult::Deleted);
        QCOMPARE(column(all->bills(), "billcode"), (QStringList { cg2, xs }));
        QCOMPARE(column(scan->bills(), "billcode"), QStringList { cg2 });
        QCOMPARE(child<QLabel>(all, "StatusLabel")->text(), QStringLiteral("当前共有2条单据记录"));
        // The sale stays current though its row moves from 2 to 1.
        QCOMPARE(current(all->bills()), xs);
        QVERIFY(m_p->messages.isEmpty());
    }

    // ---- bill list of a kind ----

    void scanBill()
    {
        const QDate today = QDate::currentDate();
        const QString cg1 = save("采购入库", today, "华强公司", { { "A001", 1 } });
        const QString cg2 = save("采购入库", today, "远方商行", { { "A002", 2 } });
        save("销售出库", today, "远方商行", { { "A001", 1 } });
        // One receipt audited and one not, so the two rows get different colours.
        QVERIFY(TdmInOut(db()).Audit(cg1).done);
        QStringList chosen;
        QPointer<TFrmScanBill> w
            = new TFrmScanBill(db(), QStringLiteral("采购入库"), [&chosen](const QString& code) { chosen << code; });
        int result = -1;
        WindowHost::open(w, [&result](int r) { result = r; });
        QCOMPARE(w->windowTitle(), QStringLiteral("查看单据"));
        QCOMPARE(column(w->bills(), "billcode"), (QStringList { cg1, cg2 }));
        QCOMPARE(w->colours()->rowColor(0), QColor(70, 50, 214));
        QCOMPARE(w->colours()->rowColor(1), QColor(245, 107, 110));
        child<QLineEdit>(w, "EditCust")->setText(QStringLiteral("远方"));
        child<QPushButton>(w, "BtnSearch")->click();
        QCOMPARE(column(w->bills(), "billcode"), QStringList { cg2 });
        // Lines of the only bill listed, with its 2 pieces.
        QCOMPARE(footer(w->lines(), "number"), 2.0);
        child<QPushButton>(w, "BtnEdit")->click();
        // BtnEdit hands the current bill's code to the callback and accepts the dialog.
        QCOMPARE(chosen, QStringList { cg2 });
        QCOMPARE(result, int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestBillPickWindows)
#include "tst_billpick_windows.moc"
