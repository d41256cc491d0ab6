/*
 * Checks both pages of TdmRProduct's production report, the products made and the materials used,
 * against figures recomputed from a small fixture of goods, bills, goods lines and material lines.
 * initTestCase writes the fixture. productLines and materialLines apply the report's filters in
 * C++, returning per-line quantity and price pairs plus detail strings, and summarise folds the
 * pairs into per-goods totals. Each data-driven test compares the detail view, the summary view
 * and the totals in turn. A last test checks that a schema upgrade restores the report's grid
 * layouts after rows are deleted.
 */
#include "TestDb.h"
#include "app/Money.h"
#include "app/Schema.h"
#include "reports/TdmRProduct.h"

#include <QtTest>
#include <memory>

// The production report on both databases: the products made and the materials used, line by line
// and per goods, over a small fixture. Expected rows are worked out here from the fixture itself.
namespace {
struct Goods {
    const char* code;
    const char* name;
    const char* category;
};
// A bill header; only 生产加工 bills count as production, and check is stored but never filtered on.
struct Bill {
    const char* code;
    const char* kind;
    QDate date;
    int check;
};
struct Line { // a goods line: for production bills the product made
    const char* bill;
    const char* goods;
    double number;
    double price;
};
// A material consumed on a production bill for one product; the same goods can appear under
// several products of one bill, as M1 under P1 and P2 on SC1.
struct Material {
    const char* bill;
    const char* product;
    const char* goods;
    double number;
    double price;
};

const QList<Goods> kGoods {
    { "P1", "书桌", "成品" },
    { "P2", "椅子 50%", "成品" },
    { "M1", "木板", "原材料" },
    { "M2", "螺钉_A", "原材料" },
};
// SC3 lies in May and XS1 is a sale of P1, so each exclusion has a line to drop.
const QList<Bill> kBills {
    { "SC1", "生产加工", QDate(2024, 3, 5), 1 },
    { "SC2", "生产加工", QDate(2024, 3, 20), 0 }, // unaudited: counted all the same
    { "SC3", "生产加工", QDate(2024, 5, 1), 1 }, // after the period
    { "XS1", "销售出库", QDate(2024, 3, 6), 1 }, // not production
};
const QList<Line> kLines {
    { "SC1", "P1", 10, 30 },
    { "SC1", "P2", 4, 20.5 },
    { "SC2", "P1", 2, 31.25 },
    { "SC3", "P1", 100, 30 },
    { "XS1", "P1", 3, 99 },
};
// March figures: SC1 P1 M1 20 × 5 = 100, SC1 P1 M2 40 × 0.125 = 5, SC1 P2 M1 8 × 5 = 40, SC2 P1 M1
// 4 × 5.5 = 22; SC3 falls outside March.
const QList<Material> kMaterials {
    { "SC1", "P1", "M1", 20, 5 },
    { "SC1", "P1", "M2", 40, 0.125 },
    { "SC1", "P2", "M1", 8, 5 },
    { "SC2", "P1", "M1", 4, 5.5 },
    { "SC3", "P1", "M1", 200, 5 },
};

// Stops the run through qFatal on a code missing from the fixture, so a mistyped reference fails
// at once.
const Bill& billOf(const char* code)
{
    for (const Bill& b : kBills)
        if (QLatin1String(b.code) == QLatin1String(code))
            return b;
    qFatal("no bill %s", code);
}
const Goods& goodsOf(const char* code)
{
    for (const Goods& g : kGoods)
        if (QLatin1String(g.code) == QLatin1String(code))
            return g;
    qFatal("no goods %s", code);
}
bool inRange(const QDate& d, const QDate& from, const QDate& to)
{
    return d >= from && d <= to;
}
// Four decimals, used for query values and expectations alike so they compare as equal strings.
QString m(double v)
{
    return Money(v).toString(4);
}

// Per goods, in code order: "code tnum tmon".
QStringList summarise(const QList<QPair<QString, QPair<double, double>>>& lines)
{
    // QMap keeps codes sorted, so output is in code order, and money is summed as Money of each
    // line's number × price. March products: P1 12 at 10 × 30 + 2 × 31.25 = 362.5, P2 4 at 4 ×
    // 20.5 = 82.
    QMap<QString, QPair<double, Money>> sums;
    for (const auto& [code, v] : lines) {
        sums[code].first += v.first;
        sums[code].second += Money(v.first * v.second);
    }
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out << QStringLiteral("%1 %2 %3").arg(it.key(), m(it.value().first), it.value().second.toString(4));
    return out;
}
} // namespace

Q_DECLARE_METATYPE(ProductFilter)
Q_DECLARE_METATYPE(MaterialFilter)

class TestRProduct : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    const Database& db() const { return m_t->db(); }

    // Keeps 生产加工 lines whose bill date is in range, whose goods code equals goodsCode when one is
    // given, and whose name contains goodsName case-insensitively. An empty goodsName passes
    // because QString::contains of an empty string is true. The audit flag is not checked, and
    // detail is filled only when given.
    static QList<QPair<QString, QPair<double, double>>> productLines(const ProductFilter& f, QStringList* detail)
    {
        QList<QPair<QString, QPair<double, double>>> out;
        for (const Line& l : kLines) {
            const Bill& b = billOf(l.bill);
            const Goods& g = goodsOf(l.goods);
            if (QString::fromUtf8(b.kind) != QStringLiteral("生产加工") || !inRange(b.date, f.from, f.to)
                || (!f.goodsCode.isEmpty() && f.goodsCode != QLatin1String(l.goods))
                || !QString::fromUtf8(g.name).contains(f.goodsName, Qt::CaseInsensitive))
                continue;
            out.append({ QLatin1String(l.goods), { l.number, l.price } });
            if (detail)
                *detail << QStringLiteral("%1 %2 %3 %4")
                               .arg(QLatin1String(l.bill), QLatin1String(l.goods), m(l.number),
                                   Money(l.number * l.price).toString(4));
        }
        return out;
    }
    // Same rules for material lines, except that the bill kind is not checked and two codes can be
    // given: the material's own and the product it went into.
    static QList<QPair<QString, QPair<double, double>>> materialLines(const MaterialFilter& f, QStringList* detail)
    {
        QList<QPair<QString, QPair<double, double>>> out;
        for (const Material& x : kMaterials) {
            const Bill& b = billOf(x.bill);
            const Goods& g = goodsOf(x.goods);
            if (!inRange(b.date, f.from, f.to)
                || (!f.materialCode.isEmpty() && f.materialCode != QLatin1String(x.goods))
                || (!f.productCode.isEmpty() && f.productCode != QLatin1String(x.product))
                || !QString::fromUtf8(g.name).contains(f.materialName, Qt::CaseInsensitive))
                continue;
            out.append({ QLatin1String(x.goods), { x.number, x.price } });
            if (detail)
                *detail << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(QLatin1String(x.bill), QLatin1String(x.product), QLatin1String(x.goods),
                                   m(x.number), Money(x.number * x.price).toString(4));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        for (const Goods& g : kGoods)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory) "
                               "values (?, ?, '标准', '件', ?)"),
                { g.code, QString::fromUtf8(g.name), QString::fromUtf8(g.category) });
        // Production bills get sign 1 and the sale -1.
        for (const Bill& b : kBills)
            ExecSql(db(),
                QStringLiteral("insert into tBill (billcode, billtype, adddate, depotname, \"sign\", \"check\") "
                               "values (?, ?, ?, '主仓', ?, ?)"),
                { b.code, QString::fromUtf8(b.kind), b.date, QString::fromUtf8(b.kind).startsWith(u"生产") ? 1 : -1,
                    b.check });
        // Discount 1 and money = number × price through Money, as the expectations compute it.
        for (const Line& l : kLines)
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\", price, discount, \"money\") "
                               "values (?, ?, ?, ?, 1, ?)"),
                { l.bill, l.goods, l.number, l.price, Money(l.number * l.price).toVariant() });
        // Every material line gets basenumber 1 and the depot 原料仓.
        for (const Material& x : kMaterials)
            ExecSql(db(),
                QStringLiteral("insert into tProductDetail (billcode, productcode, goodscode, \"number\", price, "
                               "basenumber, depotname) values (?, ?, ?, ?, ?, 1, '原料仓')"),
                { x.bill, x.product, x.goods, x.number, x.price });
    }
    void cleanupTestCase() { m_t.reset(); }

    void products_data()
    {
        QTest::addColumn<ProductFilter>("filter");
        const QDate a(2024, 3, 1), b(2024, 3, 31);
        // March: the lines of SC1 and SC2, three in all.
        QTest::newRow("period") << ProductFilter { a, b, {}, {} };
        // Extending to May adds SC3's 100 of P1.
        QTest::newRow("to the end of May") << ProductFilter { a, QDate(2024, 5, 31), {}, {} };
        QTest::newRow("goods code") << ProductFilter { a, b, QStringLiteral("P1"), {} };
        // A code prefix must not match, so no rows.
        QTest::newRow("code is whole") << ProductFilter { a, b, QStringLiteral("P"), {} };
        // No name contains "子%" as text (P2 is "椅子 50%"), so a report that treated % as a wildcard
        // would wrongly return P2.
        QTest::newRow("name, % not a wildcard") << ProductFilter { a, b, {}, QStringLiteral("子%") };
        QTest::newRow("name") << ProductFilter { a, b, {}, QStringLiteral("50%") };
        // Only SC2, which is unaudited.
        QTest::newRow("one day") << ProductFilter { QDate(2024, 3, 20), QDate(2024, 3, 20), {}, {} };
        QTest::newRow("no production") << ProductFilter { QDate(2024, 4, 1), QDate(2024, 4, 30), {}, {} };
    }
    // Only production bills' lines, audited or not, in the range; summary per goods.
    void products()
    {
        QFETCH(ProductFilter, filter);
        TdmRProduct dm(db());
        QStringList expected;
        const auto lines = productLines(filter, &expected);
        QStringList detail;
        // Detail rows must come back in fixture order: SC1 P1, SC1 P2, SC2 P1 for March.
        QSqlQuery q = dm.openProducts(filter, TdmRProduct::View::Detail);
        while (q.next())
            detail << QStringLiteral("%1 %2 %3 %4")
                          .arg(q.value("billcode").toString(), q.value("goodscode").toString(),
                              m(q.value("number").toDouble()), Money(q.value("money")).toString(4));
        QCOMPARE(detail, expected);

        QStringList summary;
        q = dm.openProducts(filter, TdmRProduct::View::Summary);
        while (q.next()) {
            // Each summary row's name must be the fixture name of its code; goodsOf stops the run
            // on a code the fixture lacks.
            QCOMPARE(q.value("goodsname").toString(),
                QString::fromUtf8(goodsOf(q.value("goodscode").toString().toLatin1().constData()).name));
            summary << QStringLiteral("%1 %2 %3")
                           .arg(q.value("goodscode").toString(), m(q.value("tnum").toDouble()),
                               Money(q.value("tmon")).toString(4));
        }
        QCOMPARE(summary, summarise(lines));

        // The footer: count and sums of the same rows.
        const TdmRProduct::Totals t = dm.productTotals(filter, TdmRProduct::View::Detail);
        QCOMPARE(t.count, qint64(expected.size()));
        double number = 0, money = 0;
        for (const auto& l : lines) {
            number += l.second.first;
            money += l.second.first * l.second.second;
        }
        QCOMPARE(m(t.sums.value("number")), m(number));
        QCOMPARE(m(t.sums.value("money")), m(money));
        // Summary totals count goods rather than lines (2 in March), but tmon sums the same money.
        const TdmRProduct::Totals s = dm.productTotals(filter, TdmRProduct::View::Summary);
        QCOMPARE(s.count, qint64(summarise(lines).size()));
        QCOMPARE(m(s.sums.value("tmon")), m(money));
    }

    void materials_data()
    {
        QTest::addColumn<MaterialFilter>("filter");
        const QDate a(2024, 3, 1), b(2024, 3, 31);
        QTest::newRow("period") << MaterialFilter { a, b, {}, {}, {} };
        // Product P2 keeps only the M1 line used for it: 8 at 40.
        QTest::newRow("product P2 keeps its material") << MaterialFilter { a, b, QStringLiteral("P2"), {}, {} };
        QTest::newRow("material code") << MaterialFilter { a, b, {}, QStringLiteral("M1"), {} };
        QTest::newRow("product and material")
            << MaterialFilter { a, b, QStringLiteral("P1"), QStringLiteral("M1"), {} };
        // "钉_" is inside 螺钉_A, so M2's line matches. "木_" is in no name, so _ must not act as a
        // wildcard.
        QTest::newRow("name, _ literal") << MaterialFilter { a, b, {}, {}, QStringLiteral("钉_") };
        QTest::newRow("name, _ not a wildcard") << MaterialFilter { a, b, {}, {}, QStringLiteral("木_") };
        QTest::newRow("to the end of May") << MaterialFilter { a, QDate(2024, 5, 31), {}, {}, {} };
    }
    // Material lines with money = number × price; summary per material.
    void materials()
    {
        QFETCH(MaterialFilter, filter);
        TdmRProduct dm(db());
        QStringList expected;
        const auto lines = materialLines(filter, &expected);
        QStringList detail;
        QSqlQuery q = dm.openMaterials(filter, TdmRProduct::View::Detail);
        while (q.next())
            detail << QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(q.value("billcode").toString(), q.value("productcode").toString(),
                              q.value("goodscode").toString(), m(q.value("number").toDouble()),
                              Money(q.value("money")).toString(4));
        QCOMPARE(detail, expected);

        QStringList summary;
        q = dm.openMaterials(filter, TdmRProduct::View::Summary);
        while (q.next())
            summary << QStringLiteral("%1 %2 %3")
                           .arg(q.value("goodscode").toString(), m(q.value("tnum").toDouble()),
                               Money(q.value("tmon")).toString(4));
        QCOMPARE(summary, summarise(lines));
        // Only the count of the summary totals is checked here.
        const TdmRProduct::Totals t = dm.materialTotals(filter, TdmRProduct::View::Summary);
        QCOMPARE(t.count, qint64(summary.size()));
    }

    // Making 10 of P1 from 20 of M1 (and 40 of M2) on one bill: 10 on the products page, 20 on
    // the materials page.
    void oneBillBothViews()
    {
        TdmRProduct dm(db());
        const QDate day(2024, 3, 5);
        QSqlQuery q = dm.openProducts({ day, day, QStringLiteral("P1"), {} }, TdmRProduct::View::Summary);
        QVERIFY(q.next());
        // P1's 10 made at 30 each gives 300.
        QCOMPARE(q.value("tnum").toDouble(), 10.0);
        QCOMPARE(Money(q.value("tmon")), Money(300));
        q = dm.openMaterials({ day, day, QStringLiteral("P1"), QStringLiteral("M1"), {} }, TdmRProduct::View::Summary);
        QVERIFY(q.next());
        // M1 for P1 only: 20 × 5 = 100. The M1 used for P2 on the same bill is excluded, leaving
        // one row.
        QCOMPARE(q.value("tnum").toDouble(), 20.0);
        QCOMPARE(Money(q.value("tmon")), Money(100));
        QVERIFY(!q.next());
    }

    // An older database, opened, gets the report's layouts as a new one has them: a layout it lacks
    // and the columns a layout lacks.
    void layoutRowsAdded()
    {
        // Reads a layout as field/name/showid/sumfield strings in showid order, so both content
        // and column order are compared.
        const QString rows
            = QStringLiteral("select field, \"name\", showid, sumfield from tFieldShow where tablename = ? "
                             "order by showid");
        auto layout = [this, &rows](const QString& key) {
            QStringList out;
            for (QSqlQuery q = OpenSql(db(), rows, { key }); q.next();)
                out << q.value(0).toString() + u'/' + q.value(1).toString() + u'/' + q.value(2).toString() + u'/'
                        + q.value(3).toString();
            return out;
        };
        const QString detail = TdmRProduct::materialLayout(TdmRProduct::View::Detail);
        const QString summary = TdmRProduct::productLayout(TdmRProduct::View::Summary);
        const QStringList seeded = layout(detail);
        // Guards against the comparison passing on two empty layouts.
        QVERIFY(seeded.size() > 5);
        const QStringList summarySeeded = layout(summary);
        // Removes the whole material detail layout, and only the tmon column from the product
        // summary layout.
        ExecSql(db(), QStringLiteral("delete from tFieldShow where tablename = ?"), { detail });
        ExecSql(db(), QStringLiteral("delete from tFieldShow where tablename = ? and field = 'tmon'"), { summary });
        // Confirms the deletion changed the summary layout before the upgrade is asked to restore
        // it.
        QVERIFY(layout(summary) != summarySeeded);
        // The upgrade must add back the missing layout and the missing row, equal to the seeded
        // ones down to showid.
        Schema::UpgradeDatabase(db());
        QCOMPARE(layout(detail), seeded);
        QCOMPARE(layout(summary), summarySeeded);
    }
};

QTEST_MAIN(TestRProduct)
#include "tst_rproduct.moc"
