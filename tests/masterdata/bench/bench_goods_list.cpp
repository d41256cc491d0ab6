// The goods list with 50,000 goods on the embedded database: how long opening the list window takes
// (its queries and the first grid fill) and how long one search keystroke takes (filter and refill).
// Prints the figures; not a timed test.
#include "TestDb.h"
#include "app/Session.h"
#include "app/TextRoutines.h"
#include "app/ui/DataGrid.h"
#include "masterdata/TdmGoods.h"
#include "masterdata/ui/TFrmSetGoods.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {
// kRuns repetitions of each measurement, of which the median is printed.
constexpr int kGoods = 50000;
constexpr int kRuns = 7;

// Builds 10 top categories 01 to 10, each with sub-categories formed by appending 01 to 10 (0101,
// 0102, ...), then kGoods goods in one transaction, and finishes with analyze so the query planner
// has statistics.
void fillDatabase(const Database& db)
{
    const QStringList words { "螺丝", "螺母", "垫片", "电阻", "电容", "轴承", "齿轮", "弹簧", "Bolt", "Nut" };
    Transaction tr(db);
    QSqlQuery tree(db.handle());
    tree.prepare(QStringLiteral("insert into tTree (code, \"name\", \"type\") values (?, ?, 'goods')"));
    for (int top = 1; top <= 10; ++top) {
        const QString code = QStringLiteral("%1").arg(top, 2, 10, QLatin1Char('0'));
        // The prepared statement is reused; each exec consumes the values bound just before it.
        tree.addBindValue(code);
        tree.addBindValue(QStringLiteral("大类%1").arg(top));
        tree.exec();
        for (int sub = 1; sub <= 10; ++sub) {
            tree.addBindValue(code + QStringLiteral("%1").arg(sub, 2, 10, QLatin1Char('0')));
            tree.addBindValue(QStringLiteral("小类%1-%2").arg(top).arg(sub));
            tree.exec();
        }
    }
    QSqlQuery q(db.handle());
    q.prepare(QStringLiteral(
        "insert into tGoods (goodscode, goodsname, goodsunit, barcode, units, py, goodstype, typecode, goodscategory, "
        "depotup, depotdown, inprice, outprice, inpricelimit, outpricelimit, price1, price2, \"memo\", maker, editor) "
        "values (?, ?, ?, ?, '个', ?, ?, ?, '成品', 100, 0, ?, ?, 0, 0, 0, 0, '', 'admin', 'admin')"));
    for (int i = 1; i <= kGoods; ++i) {
        // i = 12 gives words[2] plus a model number of 12 (12 % 997).
        const QString name = words[i % words.size()] + QStringLiteral(" 型号%1").arg(i % 997);
        // i = 12 gives top 3 and sub 2, hence type code 0302 and the sub-category name 3-2,
        // matching a tree row built above.
        const int top = 1 + i % 10, sub = 1 + (i / 10) % 10;
        const QString typeCode
            = QStringLiteral("%1%2").arg(top, 2, 10, QLatin1Char('0')).arg(sub, 2, 10, QLatin1Char('0'));
        q.addBindValue(QStringLiteral("HP%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("M%1x%2").arg(i % 24).arg(i % 100));
        // Barcodes are 69 followed by i in eleven digits.
        q.addBindValue(QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
        q.addBindValue(PinyinInitials(name));
        q.addBindValue(QStringLiteral("小类%1-%2").arg(top).arg(sub));
        q.addBindValue(typeCode);
        q.addBindValue(double(i % 500) / 4);
        q.addBindValue(double(i % 500) / 2);
        // A failed insert aborts the run instead of timing a partly filled table.
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    tr.commit();
    ExecSql(db, QStringLiteral("analyze"));
}

// Takes a copy and returns the middle of the sorted list; with 7 runs that is the fourth smallest.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one call, the window's pending paint included.
template <typename F> double timed(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    // Processes pending events so paints and queued work caused by f are included in the time.
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

void typeKey(QWidget* w, const QString& text)
{
    // Key code 0 with text only: the line edit inserts the text as if typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Prints SQLite's EXPLAIN QUERY PLAN for the list query that the filter produces; column 3 of each
// plan row holds its description.
void plan(const Database& db, const TdmGoods::ListFilter& f, const char* what)
{
    QVariantList params;
    const QString sql = TdmGoods(db).listSql(f, &params);
    QSqlQuery q = OpenSql(db, QStringLiteral("explain query plan ") + sql, params);
    QStringList steps;
    while (q.next())
        steps << q.value(3).toString();
    std::printf("  plan, %s: %s\n", what, qPrintable(steps.join(QStringLiteral("; "))));
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDb t;
    Session::current().db = t.db();
    Session::current().userName = QStringLiteral("admin");
    Session::current().showMoney = true;

    QElapsedTimer fill;
    fill.start();
    fillDatabase(t.db());
    std::printf("goods list benchmark: %d goods on %s (filled in %.0f ms), median of %d runs\n", kGoods,
        qPrintable(DbKindName(t.kind())), double(fill.elapsed()), kRuns);

    // The data module alone: the list query with its first chunk, and the count.
    const TdmGoods goods(t.db());
    QList<double> query, count;
    for (int i = 0; i < kRuns; ++i) {
        query << timed([&] {
            QSqlQuery q = goods.openList({});
            // Reads at most 256 rows, the size of the first chunk measured here.
            for (int r = 0; r < 256 && q.next(); ++r)
                q.value(0);
        });
        count << timed([&] { goods.countList({}); });
    }
    std::printf("  list query + first 256 rows: %.2f ms; count: %.2f ms\n", median(query), median(count));

    // Opening the window: layout, tree, search columns, query, count, first grid fill and paint.
    QList<double> open, keyName, keyName2, keyCode, tree, sorted, clear;
    for (int i = 0; i < kRuns; ++i) {
        TFrmSetGoods* w = nullptr;
        open << timed([&] {
            w = new TFrmSetGoods(t.db());
            w->show();
        });
        // Printed once, to show how many rows the grid read compared with the total.
        if (i == 0)
            std::printf("  rows read into the grid when opened: %d of %d\n", w->grid()->rowCount(), w->goodsCount());
        auto* key = w->findChild<QLineEdit*>(QStringLiteral("EditKey"));
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboKey"));
        auto* treeView = w->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        combo->setCurrentText(QStringLiteral("货品名称"));
        keyName << timed([&] { typeKey(key, QStringLiteral("螺")); });
        // Appends to the text typed before, so the search is now for the two characters together.
        keyName2 << timed([&] { typeKey(key, QStringLiteral("丝")); });
        clear << timed([&] { key->clear(); });
        combo->setCurrentText(QStringLiteral("货品编码"));
        keyCode << timed([&] { typeKey(key, QStringLiteral("7")); });
        key->clear();
        // The fourth sub-category under the first top category.
        tree << timed([&] { treeView->setCurrentItem(treeView->topLevelItem(0)->child(3)); });
        // Returns to the top category before the sorted search.
        treeView->setCurrentItem(treeView->topLevelItem(0));
        // Sorted by a title: the database sorts, the grid still reads a chunk.
        w->grid()->clickTitle(w->grid()->columnIndex(QStringLiteral("goodsname")));
        combo->setCurrentText(QStringLiteral("货品名称"));
        sorted << timed([&] { typeKey(key, QStringLiteral("B")); });
        // Each run opens a fresh window, so every open time includes full construction.
        delete w;
    }
    std::printf("  open the list window (layout, tree, query, count, first fill, paint): %.1f ms\n", median(open));
    std::printf("  keystroke in 货品名称, \"螺\" (10,000 rows match): %.1f ms\n", median(keyName));
    std::printf("  next keystroke, \"螺丝\" (5,000 rows match): %.1f ms\n", median(keyName2));
    std::printf("  keystroke in 货品编码, \"7\": %.1f ms\n", median(keyCode));
    std::printf("  emptying the search box (all rows): %.1f ms\n", median(clear));
    std::printf("  click on a category (5,000 rows match): %.1f ms\n", median(tree));
    std::printf("  keystroke with the rows sorted by the name title: %.1f ms\n", median(sorted));

    TdmGoods::ListFilter byName;
    byName.searchField = QStringLiteral("goodsname");
    byName.searchText = QStringLiteral("螺");
    TdmGoods::ListFilter byCategory;
    byCategory.byCategory = true;
    byCategory.typeCode = QStringLiteral("04");
    plan(t.db(), byName, "search");
    TdmGoods::ListFilter sortedByName = byName;
    sortedByName.searchText = QStringLiteral("B");
    // A single sort key on goodsname, as the title click above sets up.
    sortedByName.order = { { QStringLiteral("goodsname"), false } };
    plan(t.db(), sortedByName, "search sorted by name");
    QList<double> sortedQuery;
    for (int i = 0; i < kRuns; ++i)
        sortedQuery << timed([&] {
            QSqlQuery q = goods.openList(sortedByName);
            for (int r = 0; r < 256 && q.next(); ++r)
                q.value(0);
        });
    std::printf("  sorted search query + first 256 rows: %.2f ms\n", median(sortedQuery));
    plan(t.db(), byCategory, "category");
    return 0;
}
