/*
 * Works the bill of materials window, the material window and the material line dialog through a
 * main window set up by MainWindowTest, answering prompts through m_p. Results are read back from
 * tBOMDetail with stored(). init seeds two depots, a default material depot, a three-node goods
 * category tree and five goods: a finished product, a semi-finished product, two raw materials and
 * a plain goods item. Each has a pinyin code for searching. Grids are read through codes(), which
 * loads every row first, and rows are picked by goods code with selectCode. last() fetches the
 * newest dialog from WindowHost. Because dialogs do not block, a test clicks OK or calls reject on
 * a dialog right after the action that opened it, then checks the windows and the stored rows.
 */
#include "MainWindowTest.h"
#include "WindowTest.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/FindAction.h"
#include "app/ui/WindowHost.h"
#include "bills/ui/TFrmAddMaterial.h"
#include "bills/ui/TFrmAddMaterialConfirm.h"
#include "bills/ui/TFrmBOM.h"
#include "masterdata/ui/TFrmAddGoods.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// The bill of materials window through its command, with the material window (candidates found by
// category and typed text, rows kept until "保存配料单") and the material line dialog (depot and
// quantity); what the windows store is read back from the database.
class TestBomWindow : public MainWindowTest {
    Q_OBJECT

    TFrmBOM* openBom() { return qobject_cast<TFrmBOM*>(WindowTest::runCommand(QStringLiteral("BOM"))); }
    // qobject_cast gives null when the newest dialog has another type, so tests QVERIFY the result
    // or rely on the dialog they expect.
    template <typename T> static T* last() { return qobject_cast<T*>(WindowHost::lastOpened()); }
    // Finds the action by object name under w and triggers it, the way a menu or tool button
    // would.
    static void trigger(QWidget* w, const char* name) { child<QAction>(w, name)->trigger(); }
    // fetchAll runs before rowCount so the list covers every row the grid can load, not only the
    // first batch.
    static QStringList codes(DataGrid* grid)
    {
        QStringList out;
        grid->fetchAll();
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->value(r, QStringLiteral("goodscode")).toString().trimmed();
        return out;
    }
    // When the code is absent, returns false and leaves the current row as it was.
    static bool selectCode(DataGrid* grid, const QString& code)
    {
        const int r = int(codes(grid).indexOf(code));
        if (r >= 0)
            grid->setCurrentRow(r);
        return r >= 0;
    }
    // goodscode:number:depot of the product's stored materials in entry order.
    QStringList stored(const QString& product) const
    {
        QStringList out;
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select goodscode, \"number\", depotname from tBOMDetail where productcode = ? order by id"),
            { product });
        while (q.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(q.value(0).toString(), QString::number(q.value(1).toDouble()), q.value(2).toString());
        return out;
    }
    // Writes straight to the table, bypassing the windows, to set up the state a test starts from.
    void addBom(const QString& product, const QString& material, double number, const QString& depot)
    {
        ExecSql(db(),
            QStringLiteral(
                "insert into tBOMDetail (productcode, goodscode, \"number\", depotname) values (?, ?, ?, ?)"),
            { product, material, number, depot });
    }

private slots:
    // Dialogs return at once instead of running a modal loop, so the tests drive them after
    // opening.
    void initTestCase() { WindowHost::setNonBlocking(true); }

    void init()
    {
        openMainWindow();
        ExecSql(db(), QStringLiteral("insert into tType (type, name) values ('depot', '原料仓'), ('depot', '成品仓')"));
        // New material lines start on this depot.
        ExecSql(db(), QStringLiteral("update tSoftInfo set defaultmeterialdepot = '原料仓'"));
        // 0101 sits under 01, so choosing 01 also takes in goods filed under 0101; 02 is a
        // separate branch.
        ExecSql(db(),
            QStringLiteral("insert into tTree (type, code, name) values ('goods', '01', '金属'), "
                           "('goods', '0101', '管材'), ('goods', '02', '橡胶')"));
        const QString goods = QStringLiteral(
            "insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory, typecode, goodstype, py) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)");
        // P1 is finished with no category; P2 is semi-finished under 01; M1 and M2 are raw
        // materials under 0101 and 02; G1 is plain goods with pinyin "dqt".
        ExecSql(db(), goods, { "P1", "自行车", "26寸", "辆", "成品", "", "", "zxc" });
        ExecSql(db(), goods, { "P2", "车架", "铝", "个", "半成品", "01", "金属", "cj" });
        ExecSql(db(), goods, { "M1", "钢管", "Φ20", "米", "原材料", "0101", "管材", "gg" });
        ExecSql(db(), goods, { "M2", "轮胎", "26寸", "条", "原材料", "02", "橡胶", "lt" });
        ExecSql(db(), goods, { "G1", "打气筒", "", "个", "商品", "", "", "dqt" });
    }

    void cleanup() { closeMainWindow(); }

    // The product list with its search and kinds; the materials follow the product.
    void productsAndTheirMaterials()
    {
        // P1 is built from M1 and from P2; P2 in turn is built from M1.
        addBom("P1", "M1", 2, "原料仓");
        addBom("P1", "P2", 1, "成品仓");
        addBom("P2", "M1", 3, "原料仓");
        TFrmBOM* w = openBom();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("产品组装BOM单"));
        auto* products = w->grid();
        // The product list shows P1, P2 and G1 but not the raw materials M1 and M2.
        QCOMPARE(codes(products), (QStringList { "P1", "P2", "G1" }));
        // The first product, P1, is current on opening, so its two materials show in entry order.
        QCOMPARE(codes(w->materials()), (QStringList { "M1", "P2" }));
        QCOMPARE(w->materials()->value(0, QStringLiteral("goodsname")).toString(), QStringLiteral("钢管"));
        selectCode(products, QStringLiteral("P2"));
        QCOMPARE(codes(w->materials()), QStringList { "M1" });

        child<QRadioButton>(w, "RadioFinished")->setChecked(true);
        QCOMPARE(codes(products), QStringList { "P1" });
        child<QRadioButton>(w, "RadioSemi")->setChecked(true);
        QCOMPARE(codes(products), QStringList { "P2" });
        child<QRadioButton>(w, "RadioAll")->setChecked(true);

        auto* key = child<QComboBox>(w, "ComboKey");
        QCOMPARE(key->currentText(), QStringLiteral("产品编码"));
        // Lower-case "dqt" is matched by upper-case "DQ", and only by G1's code.
        key->setCurrentText(QStringLiteral("拼音简码"));
        child<QLineEdit>(w, "EditKey")->setText(QStringLiteral("DQ"));
        child<QPushButton>(w, "BtnFind")->click();
        QCOMPARE(codes(products), QStringList { "G1" });
        // G1 has no stored materials, so the material grid is empty.
        QCOMPARE(codes(w->materials()), QStringList());

        // The tool bar: the product print takes the frame's print; closing is 退出.
        QStringList tools;
        // Separators have no object name, so they are left out.
        for (QAction* a : w->toolBar()->actions())
            if (!a->isSeparator())
                tools << a->objectName();
        QVERIFY2(tools.contains(QStringLiteral("PrintProduct")) && !tools.contains(QStringLiteral("Print")),
            qPrintable(tools.join(u' ')));
        QCOMPARE(child<QAction>(w, "CloseFrm")->text(), QStringLiteral("退出(&Q)"));

        // The window's size is kept; a stored size below 562 x 480 opens at that.
        w->resize(1100, 700);
        // Closing writes the size into the BomSize section of the ini.
        w->reject();
        QCOMPARE(m_ini->readString(QStringLiteral("BomSize"), QStringLiteral("width")), QStringLiteral("1100"));
        QCOMPARE(m_ini->readString(QStringLiteral("BomSize"), QStringLiteral("height")), QStringLiteral("700"));
        w = openBom();
        QCOMPARE(w->size(), QSize(1100, 700));
        w->reject();
        // A stored 100 × 100 is too small, so the window opens at least 562 × 480.
        m_ini->writeInteger(QStringLiteral("BomSize"), QStringLiteral("width"), 100);
        m_ini->writeInteger(QStringLiteral("BomSize"), QStringLiteral("height"), 100);
        w = openBom();
        QVERIFY(w->width() >= 562 && w->height() >= 480);
    }

    // Product commands follow the goods rights; delete takes the bill of materials with the goods.
    void productCommands()
    {
        addBom("P1", "M1", 2, "原料仓");
        addBom("P1", "P2", 1, "成品仓");
        // DelProduct follows the main window's DelGoods action, even when its state changes after
        // the BOM window opened.
        FindAction(QStringLiteral("DelGoods"))->setEnabled(false);
        TFrmBOM* w = openBom();
        QVERIFY(!child<QAction>(w, "DelProduct")->isEnabled());
        QVERIFY(child<QAction>(w, "AddProduct")->isEnabled());
        FindAction(QStringLiteral("DelGoods"))->setEnabled(true);
        QVERIFY(child<QAction>(w, "DelProduct")->isEnabled());

        // New products are finished or semi-finished goods.
        trigger(w, "AddProduct");
        auto* editor = last<TFrmAddGoods>();
        QVERIFY(editor);
        auto* kind = child<QComboBox>(editor, "ComboGoodsCategory");
        // Only two kinds are offered, and a new product starts as finished.
        QCOMPARE(kind->count(), 2);
        QCOMPARE(kind->currentText(), QStringLiteral("成品"));
        // Deleted directly, since the non-blocking dialog is still open.
        delete editor;
        // An edit shows the product; a goods listed under 全部 keeps its own kind among the two.
        selectCode(w->grid(), QStringLiteral("P2"));
        trigger(w, "EditProduct");
        editor = last<TFrmAddGoods>();
        QCOMPARE(child<QLineEdit>(editor, "EditGoodsCode")->text(), QStringLiteral("P2"));
        QCOMPARE(child<QComboBox>(editor, "ComboGoodsCategory")->currentText(), QStringLiteral("半成品"));
        QCOMPARE(child<QComboBox>(editor, "ComboGoodsCategory")->count(), 2);
        delete editor;
        // G1 is plain goods; its editor shows its own kind.
        selectCode(w->grid(), QStringLiteral("G1"));
        trigger(w, "EditProduct");
        editor = last<TFrmAddGoods>();
        QCOMPARE(child<QComboBox>(editor, "ComboGoodsCategory")->currentText(), QStringLiteral("商品"));
        delete editor;

        // The semi-finished P2 is a material of P1: it stays, with its own list.
        addBom("P2", "M1", 3, "原料仓");
        selectCode(w->grid(), QStringLiteral("P2"));
        m_p->answer(QMessageBox::Yes);
        trigger(w, "DelProduct");
        QCOMPARE(m_p->lastText(), QStringLiteral("该货品已在BOM清单中使用，不能删除！"));
        QCOMPARE(stored("P2"), QStringList { "M1:3:原料仓" });

        selectCode(w->grid(), QStringLiteral("P1"));
        // Answering No keeps both of P1's rows.
        m_p->answer(QMessageBox::No);
        trigger(w, "DelProduct");
        QCOMPARE(stored("P1").size(), 2);
        // After Yes the goods and its bill of materials are gone, and P1 leaves the product list.
        m_p->answer(QMessageBox::Yes);
        trigger(w, "DelProduct");
        QCOMPARE(m_p->lastText(), QStringLiteral("您确定要删除这条记录吗？"));
        QCOMPARE(stored("P1"), QStringList());
        QCOMPARE(codes(w->grid()), (QStringList { "P2", "G1" }));
    }

    // Edit and delete from the BOM window write at once.
    void materialsFromTheBomWindow()
    {
        addBom("P1", "M1", 2, "原料仓");
        addBom("P1", "M2", 2, "原料仓");
        TFrmBOM* w = openBom();
        // Row 0 is M1, so its edit dialog opens with the stored quantity and depot.
        emit w->materials()->rowDoubleClicked(0);
        auto* line = last<TFrmAddMaterialConfirm>();
        QVERIFY(line);
        QCOMPARE(line->windowTitle(), QStringLiteral("钢管-原材料修改"));
        QCOMPARE(child<QLineEdit>(line, "EditNumber")->text(), QStringLiteral("2"));
        QCOMPARE(child<QComboBox>(line, "ComboDepot")->currentText(), QStringLiteral("原料仓"));
        // The depot is asked for and the dialog stays.
        child<QComboBox>(line, "ComboDepot")->setCurrentIndex(-1);
        child<QPushButton>(line, "BtnOK")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("请选择仓库！"));
        QVERIFY(line->isVisible());
        child<QComboBox>(line, "ComboDepot")->setCurrentText(QStringLiteral("成品仓"));
        child<QLineEdit>(line, "EditNumber")->setText(QStringLiteral("2.5"));
        // QPointer because the dialog may be deleted on close; the check accepts it being gone or
        // hidden.
        QPointer<TFrmAddMaterialConfirm> alive(line);
        child<QPushButton>(line, "BtnOK")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        QVERIFY(!alive || !alive->isVisible());
        // The edit is written at once, and M1's row keeps its place ahead of M2.
        QCOMPARE(stored("P1"), (QStringList { "M1:2.5:成品仓", "M2:2:原料仓" }));
        QCOMPARE(w->materials()->value(0, QStringLiteral("number")).toDouble(), 2.5);

        // Row 1 is M2; the delete is confirmed and written at once.
        w->materials()->setCurrentRow(1);
        m_p->answer(QMessageBox::Yes);
        trigger(w, "DelMaterial");
        QCOMPARE(stored("P1"), QStringList { "M1:2.5:成品仓" });
        QCOMPARE(codes(w->materials()), QStringList { "M1" });
    }

    // The material window: candidates by category and typed text, rows kept until 保存配料单.
    void materialWindow()
    {
        // P2 already has M1, so the existing list starts with one row.
        addBom("P2", "M1", 3, "原料仓");
        TFrmBOM* w = openBom();
        selectCode(w->grid(), QStringLiteral("P2"));
        trigger(w, "AddMaterial");
        auto* m = last<TFrmAddMaterial>();
        QVERIFY(m);
        QCOMPARE(m->windowTitle(), QStringLiteral("原材料内容"));
        QCOMPARE(child<QGroupBox>(m, "GroupProduct")->title(), QStringLiteral("产品信息-车架"));
        QCOMPARE(child<QGroupBox>(m, "GroupMaterial")->title(), QStringLiteral("车架-原材料详细信息"));
        QCOMPARE(child<QGroupBox>(m, "GroupExisting")->title(), QStringLiteral("车架-已有的原材料"));
        // Candidates are P2, M1 and M2; the finished P1 and the plain G1 are not among them.
        QCOMPARE(codes(m->candidates()), (QStringList { "P2", "M1", "M2" }));
        QCOMPARE(codes(m->materials()), QStringList { "M1" });

        // Candidates: a category by double click (with those below it), the root for all; a typed text.
        auto* tree = child<QTreeWidget>(m, "TreeView1");
        // Item 0 is the root; its first child is category 01.
        QTreeWidgetItem* metal = tree->topLevelItem(0)->child(0);
        QVERIFY(metal->text(0).startsWith(QLatin1String("01")));
        emit tree->itemDoubleClicked(metal, 0);
        // 01 with its child 0101 yields P2 (01) and M1 (0101); M2 under 02 is left out.
        QCOMPARE(codes(m->candidates()), (QStringList { "P2", "M1" }));
        emit tree->itemDoubleClicked(tree->topLevelItem(0), 0);
        QCOMPARE(codes(m->candidates()).size(), 3);
        // "L" matches only M2's pinyin "lt", and the found goods' name fills the name field.
        child<QLineEdit>(m, "EditFind")->setText(QStringLiteral("L"));
        QCOMPARE(codes(m->candidates()), QStringList { "M2" });
        QCOMPARE(child<QLineEdit>(m, "EditGoodsName")->text(), QStringLiteral("轮胎"));
        child<QLineEdit>(m, "EditFind")->clear();

        // The product itself is no material of its own.
        selectCode(m->candidates(), QStringLiteral("P2"));
        child<QPushButton>(m, "BtnAdd")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("产品不能作为自己的原材料！"));

        // A new material: the line dialog with the default depot; confirmed, it waits for the save.
        selectCode(m->candidates(), QStringLiteral("M2"));
        emit m->candidates()->rowDoubleClicked(m->candidates()->currentRow());
        auto* line = last<TFrmAddMaterialConfirm>();
        QVERIFY(line);
        QCOMPARE(line->windowTitle(), QStringLiteral("车架-原材料添加"));
        QCOMPARE(child<QComboBox>(line, "ComboDepot")->currentText(), QStringLiteral("原料仓"));
        auto* number = child<QLineEdit>(line, "EditNumber");
        QCOMPARE(number->text(), QStringLiteral("1"));
        number->clear();
        // The letter and minus sign are dropped, so "a4-.5" ends up as "4.5".
        QTest::keyClicks(number, QStringLiteral("a4-.5"));
        QCOMPARE(number->text(), QStringLiteral("4.5")); // digits and the point only
        auto* note = child<QLabel>(line, "LabelNote");
        QCOMPARE(note->text(), QStringLiteral("注：原材料选择之后，生产产品时原材料数量将从所选仓库中减去"));
        QCOMPARE(note->palette().color(QPalette::WindowText), QColor(Qt::red));
        // M2 joins the list shown, but tBOMDetail is not written until the save.
        child<QPushButton>(line, "BtnOK")->click();
        QCOMPARE(codes(m->materials()), (QStringList { "M1", "M2" }));
        QCOMPARE(stored("P2"), QStringList { "M1:3:原料仓" });

        // A material already listed offers an edit instead.
        selectCode(m->candidates(), QStringLiteral("M1"));
        m_p->answer(QMessageBox::Yes);
        child<QPushButton>(m, "BtnAdd")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("已经有此原材料，确定要修改？"));
        line = last<TFrmAddMaterialConfirm>();
        QCOMPARE(line->windowTitle(), QStringLiteral("钢管-原材料修改"));
        child<QLineEdit>(line, "EditNumber")->setText(QStringLiteral("6"));
        child<QPushButton>(line, "BtnOK")->click();
        // Declined, nothing opens.
        QPointer<QDialog> before = WindowHost::lastOpened();
        m_p->answer(QMessageBox::No);
        child<QPushButton>(m, "BtnAdd")->click();
        QCOMPARE(WindowHost::lastOpened(), before.data());
        // A line dialog closed without confirming adds nothing.
        ExecSql(db(), QStringLiteral("update tGoods set goodscategory = '原材料' where goodscode = 'G1'"));
        child<QLineEdit>(m, "EditFind")->setText(QStringLiteral("dqt"));
        QCOMPARE(codes(m->candidates()), QStringList { "G1" });
        child<QPushButton>(m, "BtnAdd")->click();
        // Rejecting the line dialog leaves both lists as they were.
        last<TFrmAddMaterialConfirm>()->reject();
        child<QLineEdit>(m, "EditFind")->clear();
        QCOMPARE(codes(m->materials()), (QStringList { "M1", "M2" }));
        QCOMPARE(stored("P2"), QStringList { "M1:3:原料仓" });

        // Closing with rows not saved asks; No keeps the window.
        QPointer<TFrmAddMaterial> alive(m);
        m_p->answer(QMessageBox::No);
        child<QPushButton>(m, "BtnClose")->click();
        QCOMPARE(m_p->lastText(), QStringLiteral("原材料尚未保存，是否放弃修改？"));
        QVERIFY(alive && m->result() == 0 && m->hasUnsavedRows());

        // 保存配料单 (F8) writes both rows.
        m->show();
        QApplication::setActiveWindow(m);
        QTest::keyClick(m->materials(), Qt::Key_F8);
        // A button's key clicks it after its short press animation.
        QTRY_COMPARE(m_p->lastText(), QStringLiteral("保存成功！"));
        // Both waiting changes are written: M1 at 6 and M2 at 4.5.
        QCOMPARE(stored("P2"), (QStringList { "M1:6:原料仓", "M2:4.5:原料仓" }));
        QVERIFY(!m->hasUnsavedRows());

        // A delete is written at once.
        m->materials()->setCurrentRow(0);
        m_p->answer(QMessageBox::Yes);
        child<QPushButton>(m, "BtnDel")->click();
        QCOMPARE(stored("P2"), QStringList { "M2:4.5:原料仓" });

        // Rows not saved are dropped when the operator lets them go; the BOM window shows what is stored.
        selectCode(m->candidates(), QStringLiteral("M1"));
        child<QPushButton>(m, "BtnAdd")->click();
        child<QPushButton>(last<TFrmAddMaterialConfirm>(), "BtnOK")->click();
        QCOMPARE(codes(m->materials()), (QStringList { "M2", "M1" }));
        // Yes drops the unsaved row on close. The test expects 803 × 673 to be written for
        // AddMaterial after the 500 × 500 resize.
        m->resize(500, 500);
        m_p->answer(QMessageBox::Yes);
        m->reject();
        QVERIFY(!alive || !alive->isVisible());
        QCOMPARE(stored("P2"), QStringList { "M2:4.5:原料仓" });
        // The BOM window's grid reflects the stored rows, not the dropped one.
        QCOMPARE(codes(w->materials()), QStringList { "M2" });
        QCOMPARE(m_ini->readString(QStringLiteral("AddMaterial"), QStringLiteral("width")), QStringLiteral("803"));
        QCOMPARE(m_ini->readString(QStringLiteral("AddMaterial"), QStringLiteral("height")), QStringLiteral("673"));
    }

    // The product box's button lists the products; picking one shows its materials, after asking
    // when rows wait for a save.
    void switchProduct()
    {
        addBom("P2", "M1", 3, "原料仓");
        // Built directly for P1, which has no stored materials, so M2 below is its only row and it
        // is unsaved.
        auto* m = new TFrmAddMaterial(db(), QStringLiteral("P1"), m_main.get());
        QCOMPARE(codes(m->materials()), QStringList());
        selectCode(m->candidates(), QStringLiteral("M2"));
        child<QPushButton>(m, "BtnAdd")->click();
        child<QPushButton>(last<TFrmAddMaterialConfirm>(), "BtnOK")->click();
        QVERIFY(m->hasUnsavedRows());

        // Opens FrmSelectProduct from the product button and double-clicks the row holding code.
        auto pick = [&](const QString& code) {
            child<QToolButton>(m, "BtnProduct")->click();
            QDialog* list = WindowHost::lastOpened();
            QCOMPARE(list->objectName(), QStringLiteral("FrmSelectProduct"));
            auto* grid = child<DataGrid>(list, "DBGridProduct");
            QCOMPARE(codes(grid), (QStringList { "P1", "P2", "G1" }));
            emit grid->rowDoubleClicked(int(codes(grid).indexOf(code)));
        };
        // Answering No to the question about unsaved rows keeps P1 and its waiting M2.
        m_p->answer(QMessageBox::No);
        pick(QStringLiteral("P2"));
        QCOMPARE(m->productCode(), QStringLiteral("P1"));
        QCOMPARE(codes(m->materials()), QStringList { "M2" });
        // Yes switches to P2 and drops the unsaved M2, so nothing is written for P1.
        m_p->answer(QMessageBox::Yes);
        pick(QStringLiteral("P2"));
        QCOMPARE(m->productCode(), QStringLiteral("P2"));
        QCOMPARE(child<QLineEdit>(m, "EditProductName")->text(), QStringLiteral("车架"));
        QCOMPARE(codes(m->materials()), QStringList { "M1" });
        QVERIFY(!m->hasUnsavedRows());
        QCOMPARE(stored("P1"), QStringList());
        delete m;
    }

    // Opened from a bill editor, a double click (or Enter) hands the product over and the window stays.
    void pickedForAnEditor()
    {
        QStringList picked;
        // The callback makes the window hand picked codes back to its caller instead of acting
        // itself.
        auto* w = new TFrmBOM(db(), m_main.get(), [&](const QString& code) { picked << code; });
        QPointer<TFrmBOM> alive(w);
        selectCode(w->grid(), QStringLiteral("P2"));
        emit w->grid()->rowDoubleClicked(w->grid()->currentRow());
        // Enter on the grid hands over the current product just as the double click did.
        QTest::keyClick(w->grid(), Qt::Key_Return);
        QCOMPARE(picked, (QStringList { "P2", "P2" }));
        // The window stays open after handing over a code.
        QVERIFY(alive);
        delete w;

        // Opened alone, a double click does nothing.
        TFrmBOM* alone = openBom();
        // Without a callback, a double click opens nothing, so the newest dialog is still this
        // window.
        emit alone->grid()->rowDoubleClicked(0);
        QCOMPARE(WindowHost::lastOpened(), alone);
    }
};

// QTEST_MAIN supplies main and the QApplication the widgets need.
QTEST_MAIN(TestBomWindow)
#include "tst_bom_window.moc"
