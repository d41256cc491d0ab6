/*
 * Tests DataGrid and the helpers around it. ApplyGridLayout builds columns from tFieldShow rows
 * and LoadFileLayout builds them from an .inc file. The tests also cover footer sums and counts,
 * multi-column sorting through sort markers, chunked loading of query rows, model conformance,
 * selection and signals, cell editing, and saving a layout back. Further tests cover the pop-up
 * layout menu and the TFrmFieldShow chooser dialog. Each test builds its own database and grid;
 * the only shared state is Session::current().showMoney, which cleanup resets. WindowHost runs
 * non-blocking, so dialogs return at once and the test can drive them.
 */
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "app/FieldShowLayout.h"
#include "app/Session.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridFooter.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/GridLayout.h"
#include "app/ui/GridLayoutMenu.h"
#include "app/ui/TFrmFieldShow.h"
#include "app/ui/WindowHost.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Used as the tablename in every tFieldShow row the tests add or read, so all of them belong to
// one layout.
const QString kLayout = QStringLiteral("tst_grid");

// The arguments follow the column list of the insert. show 0 hides the field, showid sets its
// position, sum 1 gives it a summed footer, and showMoney 1 marks a money column. dot selects one
// of the option decimal counts set below.
void addRow(const Database& db, const QString& field, const QString& name, int show, int showId, int width, int sum,
    int dot, int readOnly, int showMoney)
{
    ExecSql(db,
        "insert into tFieldShow (tablename, field, \"name\", \"show\", showid, width, sumfield, dotsize, "
        "\"readonly\", showmoney) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { kLayout, field, name, show, showId, width, sum, dot, readOnly, showMoney });
}

// A layout over tst_rows: quantity (3 places, summed), price (1 place), money (2 places, summed,
// a money column), a hidden memo.
void addLayoutAndRows(const Database& db)
{
    // The expectations in applyLayout tie these to dot codes 1, 2 and 3: 3 places for quantity, 1
    // for price and 2 for money.
    ExecSql(db, "update tSoftInfo set dotnumber=3, dotprice=1, dotmoney=2");
    // The code column is read-only. The memo row has show 0, so it gets no column, but its value
    // is still in each row.
    addRow(db, "goodscode", "编码", 1, 0, 81, 0, 0, 1, 0);
    addRow(db, "goodsname", "名称", 1, 1, 121, 0, 0, 0, 0);
    addRow(db, "number", "数量", 1, 2, 71, 1, 1, 0, 0);
    addRow(db, "price", "单价", 1, 3, 61, 0, 2, 0, 0);
    // A money column: applyLayout expects it only when Session showMoney is true.
    addRow(db, "money", "金额", 1, 4, 91, 1, 3, 0, 1);
    addRow(db, "memo", "备注", 0, 5, 100, 0, 0, 0, 0);
    ExecSql(
        db, "create table tst_rows (goodscode text, goodsname text, number real, price real, money real, memo text)");
    // Summed footers: quantity 1.5+2.0+0.25 = 3.75, shown as "3.750"; money 3.375+2.0+1.0 = 6.375.
    const QList<QVariantList> rows = { { "A01", "螺丝", 1.5, 2.25, 3.375, "x" }, { "A02", "螺母", 2.0, 1.0, 2.0, "y" },
        { "A03", "垫片", 0.25, 4.0, 1.0, "z" } };
    for (const QVariantList& r : rows)
        ExecSql(db, "insert into tst_rows values (?, ?, ?, ?, ?, ?)", r);
}

// Titles in display order, so a section the user dragged shows up where it now sits rather than at
// its logical index.
QStringList titles(const DataGrid& g)
{
    QStringList t;
    for (int c : g.columnsInDisplayOrder())
        t.append(g.column(c).title);
    return t;
}

// Reads each row's value by field name through the grid's current row order, so it shows the
// effect of a sort.
QStringList columnValues(const DataGrid& g, const QString& field)
{
    QStringList v;
    for (int r = 0; r < g.rowCount(); ++r)
        v.append(g.value(r, field).toString());
    return v;
}

// The column name is pasted into the SQL text, so callers must quote reserved names themselves, as
// "\"show\"" is quoted below.
int storedInt(const Database& db, const QString& column, const QString& field)
{
    return ScalarSql(
        db, QStringLiteral("select %1 from tFieldShow where tablename=? and field=?").arg(column), { kLayout, field })
        .toInt();
}
} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    // Dialogs opened through WindowHost return at once, so the chooser in layoutMenu and
    // chooserButtons can be clicked by the test.
    void init() { WindowHost::setNonBlocking(true); }
    // Several tests turn showMoney on; resetting it keeps one test's setting from leaking into the
    // next.
    void cleanup() { Session::current().showMoney = false; }

    // With showMoney off, the money column is left out of the grid entirely.
    void applyLayout_data()
    {
        QTest::addColumn<bool>("showMoney");
        QTest::addColumn<QStringList>("expectedTitles");
        QTest::newRow("money right") << true << QStringList { "编码", "名称", "数量", "单价", "金额" };
        QTest::newRow("no money right") << false << QStringList { "编码", "名称", "数量", "单价" };
    }

    void applyLayout()
    {
        QFETCH(bool, showMoney);
        QFETCH(QStringList, expectedTitles);
        TestDb t;
        addLayoutAndRows(t.db());
        Session::current().showMoney = showMoney;
        DataGrid g;
        ApplyGridLayout(&g, t.db(), kLayout);
        g.setQuery(t.db(), "select * from tst_rows order by goodscode");
        QCOMPARE(titles(g), expectedTitles);
        // The widths come straight from the width field of each layout row.
        QCOMPARE(g.columnWidth(0), 81);
        QCOMPARE(g.columnWidth(1), 121);
        QCOMPARE(g.columnWidth(2), 71);
        QVERIFY(g.column(0).readOnly);
        // Formats from the options: quantity 3 places, price 1, amount 2.
        QCOMPARE(g.cellText(0, 2), QStringLiteral("1.500"));
        QCOMPARE(g.cellText(0, 3), QStringLiteral("2.3")); // 2.25 rounded half up
        QCOMPARE(g.cellText(1, 1), QStringLiteral("螺母"));
        QVERIFY(g.footerVisible());
        // The quantity footer uses the quantity format of 3 places, and the code column, which has
        // no sum, shows an empty footer.
        QCOMPARE(g.footerText(2), QStringLiteral("3.750"));
        QCOMPARE(g.footerText(0), QString());
        if (showMoney) {
            QCOMPARE(g.cellText(0, 4), QStringLiteral("3.38"));
            QCOMPARE(g.footerText(4), QStringLiteral("6.38")); // 6.375
        }
        // Fields that are not shown can still be read.
        QCOMPARE(g.value(2, "memo").toString(), QStringLiteral("z"));

        // A layout with no shown rows leaves the grid without columns.
        ExecSql(t.db(), "update tFieldShow set \"show\"=0 where tablename=?", { kLayout });
        // Applying the layout again with every row hidden leaves no columns and hides the footer,
        // but the three rows already loaded stay.
        ApplyGridLayout(&g, t.db(), kLayout);
        QCOMPARE(g.columnCount(), 0);
        QVERIFY(!g.footerVisible());
        QCOMPARE(g.rowCount(), 3);
    }

    void footers()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("inc");
        QFile f(dir.filePath("inc/Lines.inc"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One column per line, with fields separated by semicolons; the file is found by name
        // under the inc folder of the given directory.
        f.write(QStringLiteral("code;编码;1;60;0;0;0;1\nname;名称;1;100;0;0;0;0\nqty;数量;1;60;2;0;2;0\n"
                               "amt;金额;1;80;1;0;3;0\n")
                    .toUtf8());
        f.close();
        FileLayoutSettings s;
        s.dotQty = 1;
        s.dotAmt = 2;
        DataGrid g;
        LoadFileLayout(&g, "Lines", dir.path(), s);
        g.setRows({ "code", "name", "qty", "amt" }, { { "1", "甲", 2, 1.005 }, { "2", "乙", 3, 2.0 } });
        QCOMPARE(g.footerText(0), QString());
        QCOMPARE(g.footerText(1), QStringLiteral("合计"));
        QCOMPARE(g.footerText(2), QStringLiteral("2")); // count of rows
        // 1.005 + 2.0 = 3.005, rounded to 2 places gives "3.01".
        QCOMPARE(g.footerText(3), QStringLiteral("3.01"));

        // The footer follows edits, new rows and removed rows.
        g.setValue(1, "amt", 4.0);
        // Row 1's amount becomes 4.0: 1.005 + 4.0 = 5.005, shown as "5.01".
        QCOMPARE(g.footerText(3), QStringLiteral("5.01"));
        g.appendRow({ { "code", "3" }, { "amt", 1 } });
        QCOMPARE(g.footerText(2), QStringLiteral("3"));
        // The appended row adds 1 to the amount, giving 6.005, and adds one to the count, giving
        // 3.
        QCOMPARE(g.footerText(3), QStringLiteral("6.01"));
        g.removeRow(0);
        QCOMPARE(g.footerText(2), QStringLiteral("2"));
        // Removing row 0 leaves 4.0 + 1.0 = 5.00 over 2 rows.
        QCOMPARE(g.footerText(3), QStringLiteral("5.00"));

        // The footer sits under the cells when the grid is on screen.
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        auto* footer = g.findChild<DataGridFooter*>();
        QVERIFY(footer && footer->isVisible());
        QVERIFY(footer->height() > 0);
        // The footer is a child widget placed between the bottom of the viewport and the bottom of
        // the grid.
        QVERIFY(footer->geometry().top() > g.viewport()->geometry().bottom());
        QVERIFY(footer->geometry().bottom() < g.height());

        // No footer column: no footer row.
        g.setColumns({ ColumnSpec { "code", "编码" } });
        // A single column with no footer setting hides the footer row.
        QVERIFY(!g.footerVisible());
        QVERIFY(footer->isHidden());
        // QTRY is needed because the viewport grows back only after the layout pass has run. It
        // must then reach the bottom, less the frame and any horizontal scroll bar.
        QTRY_VERIFY(g.viewport()->geometry().bottom() >= g.height() - g.frameWidth() - 1
                - (g.horizontalScrollBar()->isVisible() ? g.horizontalScrollBar()->height() : 0));
    }

    void sortMarkers()
    {
        DataGrid g;
        QList<ColumnSpec> cols(3);
        cols[0].field = "f1";
        cols[0].title = "字段1";
        cols[1].field = "name";
        cols[1].title = "名称";
        cols[2].field = "qty";
        cols[2].title = "数量";
        g.setColumns(cols);
        // Two rows for each f1 value, with a NULL qty, let the later steps show stable order, a
        // secondary key and where NULL sorts.
        g.setRows({ "f1", "name", "qty" },
            { { "b", "x", 10 }, { "a", "y", 9 }, { "b", "z", 100 }, { "a", "w", QVariant() } });
        QSignalSpy changed(&g, &DataGrid::sortMarkersChanged);

        g.clickTitle(0);
        QCOMPARE(g.sortText(), QStringLiteral("  f1"));
        QCOMPARE(columnValues(g, "name"), (QStringList { "y", "w", "x", "z" })); // stable
        g.clickTitle(0);
        // Upward marker: DESC. The digit in the field name is kept.
        QCOMPARE(g.sortText(), QStringLiteral("  f1 DESC "));
        // Clicking the same title again flips the direction.
        QCOMPARE(columnValues(g, "f1"), (QStringList { "b", "b", "a", "a" }));
        g.clickTitle(2, Qt::ControlModifier);
        // Ctrl+click adds qty as a second key. Within f1 "b", x (10) comes before z (100); within
        // "a", w (NULL) comes before y (9).
        QCOMPARE(g.sortText(), QStringLiteral("  f1 DESC , qty"));
        // Numbers sort as numbers, NULL first.
        QCOMPARE(columnValues(g, "name"), (QStringList { "x", "z", "w", "y" }));
        g.clickTitle(2, Qt::ControlModifier);
        // A second Ctrl+click flips only qty: z, x, then y, w.
        QCOMPARE(g.sortText(), QStringLiteral("  f1 DESC , qty DESC "));
        QCOMPARE(columnValues(g, "name"), (QStringList { "z", "x", "y", "w" }));
        QCOMPARE(g.sortMarkers().size(), 2);
        // A plain click starts over with one column.
        g.clickTitle(1);
        QCOMPARE(g.sortText(), QStringLiteral("  name"));
        QCOMPARE(columnValues(g, "name"), (QStringList { "w", "x", "y", "z" }));
        // One signal for each of the five clicks.
        QCOMPARE(changed.count(), 5);

        // The order stays in force for new data; a new layout ends it.
        g.setRows({ "f1", "name", "qty" }, { { "1", "b", 1 }, { "2", "a", 2 } });
        // A new set of rows is sorted by the name marker still in force: a before b.
        QCOMPARE(columnValues(g, "name"), (QStringList { "a", "b" }));
        g.setColumns(cols);
        QVERIFY(g.sortMarkers().isEmpty());
        g.setRows({ "f1", "name", "qty" }, { { "1", "b", 1 }, { "2", "a", 2 } });
        // setColumns cleared the markers, so the rows stay in the order they were given.
        QCOMPARE(columnValues(g, "name"), (QStringList { "b", "a" }));
    }

    void sortByMouseOnLoadedChunks()
    {
        TestDb t;
        ExecSql(t.db(), "create table tst_many (id integer, code text)");
        // More than two chunks, so sorting has to pull in rows the model has not fetched yet.
        const int n = DataGridModel::ChunkSize * 2 + 50;
        {
            // A single transaction around all the inserts, committed once.
            Transaction tr(t.db());
            for (int i = 0; i < n; ++i)
                ExecSql(t.db(), "insert into tst_many values (?, ?)", { i, QStringLiteral("C%1").arg(i % 7) });
            tr.commit();
        }
        DataGrid g;
        g.setColumns({ ColumnSpec { "id", "序号" }, ColumnSpec { "code", "代码" } });
        g.setQuery(t.db(), "select id, code from tst_many order by id");
        QCOMPARE(g.rowCount(), DataGridModel::ChunkSize); // the first chunk only
        QVERIFY(g.model()->canFetchMore(QModelIndex()));
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        // Click "代码", then Ctrl+click "序号" twice (descending).
        QHeaderView* h = g.horizontalHeader();
        // Clicks the middle of a header section in the header's viewport coordinates, the way a
        // user would.
        auto clickAt = [&](int col, Qt::KeyboardModifiers mods) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mods,
                QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
        };
        clickAt(1, Qt::NoModifier);
        clickAt(0, Qt::ControlModifier);
        clickAt(0, Qt::ControlModifier);
        // The plain click sets code as the first key. The first Ctrl+click adds id in ascending
        // order and the second turns it to DESC.
        QCOMPARE(g.sortText(), QStringLiteral("  code, id DESC "));
        // Every row was read to sort.
        QCOMPARE(g.rowCount(), n);
        QCOMPARE(g.value(0, "code").toString(), QStringLiteral("C0"));
        // The starting values make the first row pass both checks. The codes are the single digits
        // C0 to C6, so comparing them as numbers gives the same order as comparing them as text.
        int prevCode = -1;
        int prevId = n + 1;
        for (int r = 0; r < n; ++r) {
            const int code = g.value(r, "code").toString().mid(1).toInt();
            const int id = g.value(r, "id").toInt();
            QVERIFY(code >= prevCode);
            if (code == prevCode)
                QVERIFY(id < prevId);
            prevCode = code;
            prevId = id;
        }
    }

    void modelTester()
    {
        TestDb t;
        ExecSql(t.db(), "create table tst_many (id integer, code text, amount real)");
        // ChunkSize + 10 rows: one full chunk plus a remainder that is fetched later.
        for (int i = 0; i < DataGridModel::ChunkSize + 10; ++i)
            ExecSql(t.db(), "insert into tst_many values (?, ?, ?)", { i, QStringLiteral("C%1").arg(i), i * 0.5 });
        DataGrid g;
        g.setQuery(t.db(), "select * from tst_many");
        QCOMPARE(g.columnCount(), 3); // no layout: every field
        QCOMPARE(g.rowCount(), DataGridModel::ChunkSize);
        // The tester fetches the rest itself. (It is made after the query is set: it would call
        // fetchMore from its own modelReset handler and then blame the model for the insertion.)
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(g.rowCount(), DataGridModel::ChunkSize + 10);
        QVERIFY(!g.model()->canFetchMore(QModelIndex()));
        ColumnSpec amount { "amount", "金额" };
        amount.format = "0.00";
        amount.footer = ColumnSpec::Footer::Sum;
        g.setColumns({ ColumnSpec { "code", "代码" }, amount });
        g.setCurrentRow(3);
        g.setSortMarkers({ { "amount", true } });
        SortGridQuery(&g);
        // The top amount after sorting is the largest one, (ChunkSize + 9) * 0.5, so the marker's
        // true flag sorts downward. The value is shown with the column format "0.00".
        QCOMPARE(g.cellText(0, 1), QStringLiteral("132.50"));
        // setData, appendRow, removeRow and closeData all run while the tester is watching, so
        // each change of rows must be signalled correctly.
        g.setEditable(true);
        QVERIFY(g.model()->setData(g.model()->index(0, 1), QStringLiteral("7")));
        g.appendRow({ { "code", "new" } });
        g.removeRow(0);
        g.closeData();
        QVERIFY(!g.isOpen());
        QCOMPARE(g.rowCount(), 0);
    }

    void selectionAndSignals()
    {
        DataGrid g;
        g.setColumns({ ColumnSpec { "code", "代码" }, ColumnSpec { "name", "名称" } });
        g.setRows({ "code", "name" }, { { "1", "a" }, { "2", "b" }, { "3", "c" }, { "4", "d" } });
        g.resize(300, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy current(&g, &DataGrid::currentRowChanged);
        QSignalSpy dbl(&g, &DataGrid::rowDoubleClicked);
        auto cellCenter = [&](int row) { return g.visualRect(g.model()->index(row, 1)).center(); };
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(1));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(3));
        // The Ctrl+click adds row 3 without dropping row 1, and it also becomes the current row.
        QCOMPARE(g.selectedRows(), (QList<int> { 1, 3 }));
        QCOMPARE(g.currentRow(), 3);
        QVERIFY(!current.isEmpty());
        QCOMPARE(current.last().at(0).toInt(), 3);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCenter(2));
        // The single click first makes row 2 current; only the double click emits
        // rowDoubleClicked, and it carries row 2.
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cellCenter(2));
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.at(0).at(0).toInt(), 2);
        QCOMPARE(g.currentValue("name").toString(), QStringLiteral("c"));

        // Record numbers in the row header.
        QVERIFY(!g.verticalHeader()->isVisible());
        g.setRecordNumbers(true);
        QVERIFY(g.verticalHeader()->isVisible());
        // Record numbers start at 1, so row 2 shows 3.
        QCOMPARE(g.model()->headerData(2, Qt::Vertical).toInt(), 3);
        QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("代码"));
    }

    void editableCells()
    {
        DataGrid g;
        ColumnSpec code { "code", "代码" };
        code.readOnly = true;
        ColumnSpec qty { "qty", "数量" };
        qty.format = "0.00";
        qty.footer = ColumnSpec::Footer::Sum;
        g.setColumns({ code, qty });
        g.setRows({ "code", "qty" }, { { "A", 1.0 }, { "B", 2.0 } });
        QAbstractItemModel* m = g.model();
        // A browsing grid edits nothing and colours nothing.
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        // Without setEditable, no cell is editable and no cell has a background colour.
        QVERIFY(!m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
        g.setEditable(true);
        QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
        // Once the grid is editable, a read-only column is shaded with the palette's Button
        // colour, and editable columns have no colour of their own.
        QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(),
            QApplication::palette().color(QPalette::Button));
        QVERIFY(!m->data(m->index(0, 1), Qt::BackgroundRole).isValid());

        QSignalSpy edited(&g, &DataGrid::cellEdited);
        QVERIFY(!m->setData(m->index(0, 0), "Z"));
        // The text "2.5" is parsed into a number, so the format "0.00" and the footer sum, 1.0 +
        // 2.5, both use it.
        QVERIFY(m->setData(m->index(1, 1), QStringLiteral("2.5")));
        QCOMPARE(g.value(1, "qty").toDouble(), 2.5); // kept as a number
        QCOMPARE(g.cellText(1, 1), QStringLiteral("2.50"));
        QCOMPARE(g.footerText(1), QStringLiteral("3.50"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(1).toString(), QStringLiteral("qty"));
        // The grid remembers which rows were edited: only row 1 was changed.
        QCOMPARE(g.gridModel()->modifiedRows(), QList<int> { 1 });
    }

    void saveLayout()
    {
        TestDb t;
        addLayoutAndRows(t.db());
        ScriptedPrompter prompter;
        // With money hidden, the grid has four columns, at logical indexes 0 to 3.
        Session::current().showMoney = false; // the money column is not on screen
        DataGrid g;
        ApplyGridLayout(&g, t.db(), kLayout);
        g.setQuery(t.db(), "select * from tst_rows");
        // The user drags "单价" to the front and widens "名称".
        g.horizontalHeader()->moveSection(3, 0);
        g.setColumnWidth(1, 200);
        // A requery keeps what the user did.
        g.setQuery(t.db(), "select * from tst_rows");
        QCOMPARE(titles(g), (QStringList { "单价", "编码", "名称", "数量" }));
        QCOMPARE(g.columnWidth(1), 200);

        SaveGridLayout(&g, t.db(), kLayout, true);
        QCOMPARE(prompter.texts(), QStringList { "列属性已成功保存!" });
        // Each column is saved with its visual position as showid, so price, which was dragged to
        // the front, gets 0.
        QCOMPARE(storedInt(t.db(), "showid", "price"), 0);
        QCOMPARE(storedInt(t.db(), "showid", "goodscode"), 1);
        QCOMPARE(storedInt(t.db(), "showid", "goodsname"), 2);
        QCOMPARE(storedInt(t.db(), "width", "goodsname"), 200);
        QCOMPARE(storedInt(t.db(), "showid", "number"), 3);
        QCOMPARE(storedInt(t.db(), "showid", "money"), 4); // not on screen: unchanged
        QCOMPARE(storedInt(t.db(), "showid", "memo"), 5);

        // The next window to apply the layout gets the saved order and widths.
        DataGrid again;
        ApplyGridLayout(&again, t.db(), kLayout);
        QCOMPARE(titles(again), (QStringList { "单价", "编码", "名称", "数量" }));
        QCOMPARE(again.columnWidth(again.columnIndex("goodsname")), 200);

        // One column: nothing is stored.
        DataGrid one;
        // A grid with one column saves nothing: the stored width stays 200 rather than 333, and no
        // message is shown.
        one.setColumns({ ColumnSpec { "goodsname", "名称", 333 } });
        prompter.clear();
        SaveGridLayout(&one, t.db(), kLayout, false);
        QCOMPARE(storedInt(t.db(), "width", "goodsname"), 200);
        QCOMPARE(storedInt(t.db(), "showid", "goodsname"), 2);
        QVERIFY(prompter.messages.isEmpty());
    }

    // The pop-up menu every window puts on its grid: the chooser applies the layout again when
    // confirmed (and runs the window's own follow-up), saving stores the order.
    void layoutMenu()
    {
        TestDb t;
        addLayoutAndRows(t.db());
        ScriptedPrompter prompter;
        Session::current().showMoney = true;
        DataGrid g;
        ApplyGridLayout(&g, t.db(), kLayout);
        g.setQuery(t.db(), "select * from tst_rows");
        int followUps = 0;
        // The callback counts how many times the chooser was confirmed. The menu is found through
        // the action object names FieldShow and SaveField.
        QMenu* menu = AttachGridLayoutMenu(&g, t.db(), kLayout, [&] { ++followUps; });
        QCOMPARE(g.contextMenuPolicy(), Qt::CustomContextMenu);
        auto* fieldShow = menu->findChild<QAction*>("FieldShow");
        auto* saveField = menu->findChild<QAction*>("SaveField");
        QVERIFY(fieldShow && saveField);
        QCOMPARE(fieldShow->text(), QStringLiteral("设置列显示"));
        QCOMPARE(saveField->text(), QStringLiteral("保存列显示"));

        // Cancelled chooser: nothing applied.
        fieldShow->trigger();
        auto* dlg = qobject_cast<TFrmFieldShow*>(WindowHost::lastOpened());
        QVERIFY(dlg);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtnExit"), Qt::LeftButton);
        QCOMPARE(followUps, 0);
        QCOMPARE(titles(g), (QStringList { "编码", "名称", "数量", "单价", "金额" }));

        // Confirmed chooser that shows the memo: the grid gets it at once.
        fieldShow->trigger();
        dlg = qobject_cast<TFrmFieldShow*>(WindowHost::lastOpened());
        QVERIFY(dlg);
        auto* left = dlg->findChild<QListWidget*>("ListLeft");
        // The left list holds the hidden fields, and here the only one is the memo; adding it and
        // confirming shows it on the grid at once.
        left->item(0)->setSelected(true);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtnAdd"), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
        QCOMPARE(followUps, 1);
        QVERIFY(titles(g).contains(QStringLiteral("备注")));

        // Saving from the menu stores the current widths, with a confirmation message.
        g.setColumnWidth(g.columnIndex("goodsname"), 222);
        saveField->trigger();
        QCOMPARE(prompter.lastText(), QStringLiteral("列属性已成功保存!"));
        QCOMPARE(storedInt(t.db(), "width", "goodsname"), 222);
    }

    void chooserButtons()
    {
        TestDb t;
        addLayoutAndRows(t.db());
        ScriptedPrompter prompter;
        // WindowHost::open returns without waiting, and lastOpened gives the dialog it just
        // showed.
        auto open = [&] {
            WindowHost::open(new TFrmFieldShow(t.db(), kLayout));
            auto* dlg = qobject_cast<TFrmFieldShow*>(WindowHost::lastOpened());
            return dlg;
        };
        auto texts = [](QListWidget* l) {
            QStringList s;
            for (int i = 0; i < l->count(); ++i)
                s.append(l->item(i)->text());
            return s;
        };
        TFrmFieldShow* dlg = open();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("设置列显示"));
        auto* left = dlg->findChild<QListWidget*>("ListLeft");
        auto* right = dlg->findChild<QListWidget*>("ListRight");
        auto* add = dlg->findChild<QPushButton*>("BtnAdd");
        auto* remove = dlg->findChild<QPushButton*>("BtnRemove");
        auto* addAll = dlg->findChild<QPushButton*>("BtnAddAll");
        auto* removeAll = dlg->findChild<QPushButton*>("BtnRemoveAll");
        auto* ok = dlg->findChild<QPushButton*>("BtnOk");
        QVERIFY(left && right && add && remove && addAll && removeAll && ok);
        QCOMPARE(ok->text(), QStringLiteral("确定(&Y)"));
        QCOMPARE(texts(left), QStringList { "备注" });
        QCOMPARE(texts(right), (QStringList { "编码", "名称", "数量", "单价", "金额" }));

        auto enabled = [&] {
            return QList<bool> { add->isEnabled(), remove->isEnabled(), addAll->isEnabled(), removeAll->isEnabled() };
        };
        // With entries on both sides, all four move buttons are enabled. With one side empty, only
        // the buttons that move entries out of the other side stay enabled.
        QCOMPARE(enabled(), (QList<bool> { true, true, true, true }));
        QTest::mouseClick(removeAll, Qt::LeftButton);
        QCOMPARE(right->count(), 0);
        QCOMPARE(enabled(), (QList<bool> { true, false, true, false }));
        QTest::mouseClick(addAll, Qt::LeftButton);
        QCOMPARE(left->count(), 0);
        QCOMPARE(enabled(), (QList<bool> { false, true, false, true }));

        // ">"/"<" move the selection; a double click moves its entry.
        QCOMPARE(texts(right), (QStringList { "备注", "编码", "名称", "数量", "单价", "金额" }));
        right->clearSelection();
        right->item(2)->setSelected(true); // 名称
        right->item(3)->setSelected(true); // 数量
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(texts(left), (QStringList { "名称", "数量" }));
        left->clearSelection();
        left->item(1)->setSelected(true);
        const QPoint at = left->visualItemRect(left->item(1)).center();
        // The first click selects the entry under the mouse; the double click then moves that
        // entry, the second one, back to the right list.
        QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(texts(left), QStringList { "名称" });
        QVERIFY(texts(right).contains("数量"));

        // Exit changes nothing.
        QSignalSpy finished(dlg, &QDialog::finished);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BtnExit"), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        // Cancelling the dialog writes nothing: the show flags in tFieldShow keep their old
        // values.
        QCOMPARE(storedInt(t.db(), "\"show\"", "goodsname"), 1);
        QCOMPARE(storedInt(t.db(), "\"show\"", "memo"), 0);

        // Escape neither.
        dlg = open();
        QTRY_VERIFY(dlg->isVisible());
        dlg->findChild<QPushButton*>("BtnRemoveAll")->click();
        QSignalSpy escaped(dlg, &QDialog::finished);
        QTest::keyClick(dlg, Qt::Key_Escape);
        QCOMPARE(escaped.count(), 1);
        QCOMPARE(storedInt(t.db(), "\"show\"", "goodsname"), 1);

        // OK stores both lists.
        dlg = open();
        right = dlg->findChild<QListWidget*>("ListRight");
        left = dlg->findChild<QListWidget*>("ListLeft");
        right->clearSelection();
        // Entry 1 in the right list is the name column, and entry 0 in the left list is the memo.
        right->item(1)->setSelected(true); // 名称
        dlg->findChild<QPushButton*>("BtnRemove")->click();
        left->clearSelection();
        left->item(0)->setSelected(true); // 备注
        dlg->findChild<QPushButton*>("BtnAdd")->click();
        QSignalSpy accepted(dlg, &QDialog::accepted);
        dlg->findChild<QPushButton*>("BtnOk")->click();
        QCOMPARE(accepted.count(), 1);
        // The OK button confirms with a message before the dialog closes as accepted.
        QCOMPARE(prompter.lastText(), QStringLiteral("修改完成！"));
        QCOMPARE(prompter.lastTitle(), QStringLiteral("提示"));
        QCOMPARE(storedInt(t.db(), "\"show\"", "goodsname"), 0);
        QCOMPARE(storedInt(t.db(), "\"show\"", "memo"), 1);
        // The next apply shows the choice.
        Session::current().showMoney = true;
        DataGrid g;
        ApplyGridLayout(&g, t.db(), kLayout);
        // The name column is gone, and the newly shown memo comes last, after the columns that
        // were already in order.
        QCOMPARE(titles(g), (QStringList { "编码", "数量", "单价", "金额", "备注" }));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
