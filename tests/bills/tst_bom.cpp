/*
 * Qt Test cases for TdmBom, run against one TestDb created in initTestCase and released in
 * cleanupTestCase. The goods seeded once stay for every test, while init empties tBOMDetail before
 * each test function. Helpers build rows through newMaterial, read tBOMDetail back in id order as
 * strings, and turn a thrown DbRefusal into its message so refusals compare as plain text.
 * Data-driven tests cover product search, candidate search, row checks and number parsing. The
 * remaining tests trace saving, editing and deleting rows, and removing a product.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/TdmBom.h"
#include "masterdata/RecordInUse.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

// Bills of materials on both databases: the product list and the material candidates, the checks
// of a material row, one row a material, the material window's save that writes every row or none,
// and deleting a product with its bill of materials.
class TestBom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }
    // Each call builds a new TdmBom over the shared database, so no module object outlives a
    // single call.
    TdmBom dm() const { return TdmBom(db()); }

    // The unit column is "规格" plus the code, so M1's unit is 规格M1, which oneRowAMaterial expects
    // back from materials().
    void addGoods(const QString& code, const QString& name, const QString& category, const QString& typecode = {},
        const QString& py = {})
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory, typecode, py) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            { code, name, QStringLiteral("规格") + code, QStringLiteral("个"), category, typecode, py });
    }
    // Drains the query in the order it returns rows; trimming lets padded code columns compare
    // equal to the plain codes.
    static QStringList codes(QSqlQuery q)
    {
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("goodscode")).toString().trimmed();
        return out;
    }
    // Starts from newMaterial so the module fills the remaining fields, then overrides quantity
    // and depot; the result is dereferenced without a check, so it must hold a value for these
    // codes.
    BomMaterial row(const QString& product, const QString& material, double number, const QString& depot) const
    {
        BomMaterial m = *dm().newMaterial(product, material);
        m.number = number;
        m.depotname = depot;
        return m;
    }
    // productcode:goodscode:number:depot of every stored row, in entry order.
    QStringList stored() const
    {
        QStringList out;
        QSqlQuery q = OpenSql(
            db(), QStringLiteral("select productcode, goodscode, \"number\", depotname from tBOMDetail order by id"));
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), QString::number(q.value(2).toDouble()),
                           q.value(3).toString());
        return out;
    }
    // Returns an empty string when the work completes; only DbRefusal is caught, so any other
    // exception escapes and fails the test.
    static QString refusal(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const DbRefusal& e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        m_t = std::make_unique<TestDb>();
        // Type codes 0101 and 0102 are children of 01, which the candidate tests use; M2's name
        // holds a literal % for the escaping tests, and G1's category is none of the three kinds.
        addGoods("P1", "自行车", TdmBom::Finished, "01", "zxc");
        addGoods("P2", "车架", TdmBom::SemiFinished, "0101", "cj");
        addGoods("M1", "钢管", TdmBom::RawMaterial, "0102", "gg");
        addGoods("M2", "轮胎%", TdmBom::RawMaterial, "02", "lt");
        addGoods("G1", "打气筒", QStringLiteral("商品"), "01", "dqt");
    }
    void cleanupTestCase() { m_t.reset(); }
    void init() { ExecSql(db(), QStringLiteral("delete from tBOMDetail")); }

    void productList_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // The kinds travel as int through the data table and are cast back to TdmBom::Kind in
        // productList.
        const int all = int(TdmBom::Kind::All), fin = int(TdmBom::Kind::Finished),
                  semi = int(TdmBom::Kind::SemiFinished);
        // 全部 is every goods that is no raw material, the trading goods included.
        QTest::newRow("all") << "产品编码"
                             << "" << all << QStringList { "P1", "P2", "G1" };
        QTest::newRow("finished") << "产品编码"
                                  << "" << fin << QStringList { "P1" };
        QTest::newRow("semi-finished") << "产品编码"
                                       << "" << semi << QStringList { "P2" };
        // Uppercase ZX finds P1, whose pinyin is zxc.
        QTest::newRow("name, letter case ignored") << "拼音简码"
                                                   << "ZX" << all << QStringList { "P1" };
        // 车 is in the names of P1 and P2, but only P2 is semi-finished.
        QTest::newRow("name and kind") << "产品名称"
                                       << "车" << semi << QStringList { "P2" };
        QTest::newRow("raw materials never") << "产品名称"
                                             << "轮胎" << all << QStringList {};
        // No code contains %, so nothing matches once % is not a wildcard.
        QTest::newRow("% taken literally") << "产品编码"
                                           << "%" << all << QStringList {};
        // The unknown caption yields no search field, so zzz is ignored and only the kind filters,
        // leaving P1.
        QTest::newRow("caption without a column: no search") << "没有的列"
                                                             << "zzz" << fin << QStringList { "P1" };
    }
    void productList()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        QVERIFY(dm().searchCaptions().contains(QStringLiteral("产品名称")));
        TdmBom::ProductFilter f;
        f.searchField = dm().searchField(caption);
        f.searchText = text;
        f.kind = TdmBom::Kind(kind);
        QCOMPARE(codes(dm().openProducts(f)), expected);
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Candidates are semi-finished goods and raw materials: P2, M1 and M2, but not P1 or G1.
        QTest::newRow("materials and semi-finished goods") << ""
                                                           << "" << QStringList { "P2", "M1", "M2" };
        // 01 matches P2 (0101) and M1 (0102) as children; G1 also has 01 but is not a candidate
        // kind.
        QTest::newRow("category with its children") << "01"
                                                    << "" << QStringList { "P2", "M1" };
        QTest::newRow("child category only") << "0102"
                                             << "" << QStringList { "M1" };
        QTest::newRow("by code, case ignored") << ""
                                               << "m2" << QStringList { "M2" };
        QTest::newRow("by name") << ""
                                 << "钢" << QStringList { "M1" };
        QTest::newRow("by pinyin") << ""
                                   << "LT" << QStringList { "M2" };
        // Matches M2 through the % in its name.
        QTest::newRow("% is a character") << ""
                                          << "%" << QStringList { "M2" };
    }
    void candidates()
    {
        QFETCH(QString, typeCode);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The filter is built from the type code, then the search text.
        QCOMPARE(codes(dm().openCandidates({ typeCode, text })), expected);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("depot");
        QTest::addColumn<QString>("message");
        const QString depot = QStringLiteral("原料仓");
        // The depot is asked for first, whatever else is wrong.
        QTest::newRow("no depot") << "P1" << 0.0 << "  "
                                  << "请选择仓库！";
        QTest::newRow("own material") << "P1" << 1.0 << depot << "产品不能作为自己的原材料！";
        QTest::newRow("zero") << "M1" << 0.0 << depot << "数量必须大于0！";
        QTest::newRow("negative") << "M1" << -2.0 << depot << "数量必须大于0！";
        // Infinity gets the same message as zero or a negative quantity.
        QTest::newRow("not finite") << "M1" << std::numeric_limits<double>::infinity() << depot << "数量必须大于0！";
        QTest::newRow("too large") << "M1" << 1e12 << depot << "";
        QTest::newRow("depot too long") << "M1" << 1.0 << QString(51, u'仓') << "";
        // The "-" marker means the save must succeed and leave exactly this row.
        QTest::newRow("fine") << "M1" << 2.5 << depot << "-";
    }
    void checks()
    {
        QFETCH(QString, material);
        QFETCH(double, number);
        QFETCH(QString, depot);
        QFETCH(QString, message);
        BomMaterial m;
        m.productcode = QStringLiteral("P1");
        m.goodscode = material;
        m.number = number;
        m.depotname = depot;
        const QString got = refusal([&] { dm().saveMaterial(m); });
        if (message == u"-") {
            QCOMPARE(got, QString());
            QCOMPARE(stored(), QStringList { "P1:M1:2.5:原料仓" });
        } else {
            // An empty expectation: refused by the range or size check, whose text names the field.
            QVERIFY2(message.isEmpty() ? !got.isEmpty() : got == message, qPrintable(got));
            QCOMPARE(stored(), QStringList());
        }
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected"); // NaN: refused
        // NaN marks an expected refusal, since any finite double could be a real result.
        const double refused = std::nan("");
        // Surrounding spaces are ignored.
        QTest::newRow("integer") << " 3 " << 3.0;
        QTest::newRow("decimal") << "0.25" << 0.25;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("point only") << "." << refused;
        QTest::newRow("two points") << "1.2.3" << refused;
        // A group separator makes the text invalid rather than being skipped.
        QTest::newRow("group separator") << "1,000" << refused;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        if (std::isnan(expected)) {
            QCOMPARE(refusal([&] { TdmBom::numberOf(text); }), QStringLiteral("请输入有效的数量！"));
            return;
        }
        QCOMPARE(TdmBom::numberOf(text), expected);
    }

    // A material is one row of a product: a second row of it is refused, an edit changes the row.
    void oneRowAMaterial()
    {
        // A new row gets its database id back, which must be positive.
        const qint64 id = dm().saveMaterial(row("P1", "M1", 2, "原料仓"));
        QVERIFY(id > 0);
        // materials() fills goodsname and goodsunit from tGoods.
        const QList<BomMaterial> rows = dm().materials(QStringLiteral("P1"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].goodsname, QStringLiteral("钢管"));
        QCOMPARE(rows[0].goodsunit, QStringLiteral("规格M1"));
        // indexOf returns the position of the material in the list, or -1 when it is absent.
        QCOMPARE(TdmBom::indexOf(rows, QStringLiteral("M1")), 0);
        QCOMPARE(TdmBom::indexOf(rows, QStringLiteral("M2")), -1);

        // A different quantity and depot do not matter: the same product and material is a
        // duplicate.
        QCOMPARE(refusal([&] { dm().saveMaterial(row("P1", "M1", 5, "二号仓")); }),
            QStringLiteral("已经有此原材料“M1”，不能重复添加！"));
        // Another product may use the same material.
        dm().saveMaterial(row("P2", "M1", 4, "二号仓"));

        // The copy keeps rows[0]'s id, so saving updates that row and returns the same id; the
        // padded depot is stored trimmed.
        BomMaterial edit = rows[0];
        edit.number = 3;
        edit.depotname = QStringLiteral(" 二号仓 ");
        QCOMPARE(dm().saveMaterial(edit), id);
        QCOMPARE(stored(), (QStringList { "P1:M1:3:二号仓", "P2:M1:4:二号仓" }));

        // The database holds the rule for two workstations adding at once.
        bool failed = false;
        try {
            // Plain SQL skips the module's checks, so only a database constraint can make this
            // insert throw DbError.
            ExecSql(db(),
                QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\") values (?, ?, 1)"),
                { QStringLiteral("P1"), QStringLiteral("M1") });
        } catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);

        dm().deleteMaterial(id);
        QCOMPARE(stored(), QStringList { "P2:M1:4:二号仓" });
        // An edit of a row deleted meanwhile is refused, not turned into a new row.
        QCOMPARE(refusal([&] { dm().saveMaterial(edit); }), QStringLiteral("原材料“M1”已被其他用户删除！"));
        QCOMPARE(stored(), QStringList { "P2:M1:4:二号仓" });
    }

    // The material window's save writes every added and changed row or, when one fails, none.
    void saveAllOrNothing()
    {
        const qint64 id = dm().saveMaterial(row("P1", "M1", 2, "原料仓"));
        // The loaded row carries its id, so saving it in the batch updates rather than inserts.
        BomMaterial changed = dm().materials(QStringLiteral("P1")).first();
        changed.number = 7;
        const BomMaterial added = row("P1", "P2", 1, "半成品仓");

        // The last row names a goods deleted meanwhile: it fails after the others were written.
        BomMaterial gone = row("P1", "M2", 1, "原料仓");
        // M9 does not exist in tGoods, which is what fails the batch.
        gone.goodscode = QStringLiteral("M9");
        QCOMPARE(refusal([&] {
            dm().saveMaterials(QStringLiteral("P1"), { changed, added, gone });
        }),
            QStringLiteral("原材料“M9”已不存在，可能已被其他用户删除！"));
        // Neither the new quantity 7 nor the added P2 row was kept.
        QCOMPARE(stored(), QStringList { "P1:M1:2:原料仓" });

        // A material added twice in the window is refused before anything is written.
        QCOMPARE(refusal([&] {
            dm().saveMaterials(QStringLiteral("P1"), { added, added });
        }),
            QStringLiteral("已经有此原材料“P2”，不能重复添加！"));
        // So is a row of another product and a row failing its checks.
        QVERIFY(!refusal([&] { dm().saveMaterials(QStringLiteral("P2"), { added }); }).isEmpty());
        BomMaterial noDepot = row("P1", "M2", 1, "");
        QCOMPARE(refusal([&] {
            dm().saveMaterials(QStringLiteral("P1"), { changed, noDepot });
        }),
            QStringLiteral("请选择仓库！"));
        QCOMPARE(stored(), QStringList { "P1:M1:2:原料仓" });

        // Both rows are written: the edit updates in place and the addition gets a new id after
        // it.
        dm().saveMaterials(QStringLiteral("P1"), { changed, added });
        QCOMPARE(stored(), (QStringList { "P1:M1:7:原料仓", "P1:P2:1:半成品仓" }));
        QCOMPARE(dm().materials(QStringLiteral("P1")).first().id, id);
    }

    // Deleting a product takes its bill of materials with it, unless the goods may not go.
    void deleteProduct()
    {
        // P3 gets no type code or pinyin, which this test does not need.
        addGoods("P3", "三轮车", TdmBom::Finished);
        dm().saveMaterial(row("P3", "M1", 3, "原料仓"));
        dm().saveMaterial(row("P3", "P2", 1, "原料仓"));
        dm().saveMaterial(row("P1", "M2", 2, "原料仓"));

        // A semi-finished product that another product is made of stays, and so does its own list.
        dm().saveMaterial(row("P2", "M1", 1, "原料仓"));
        QCOMPARE(refusal([&] { dm().deleteProduct(QStringLiteral("P2")); }),
            QStringLiteral("该货品已在BOM清单中使用，不能删除！"));
        QCOMPARE(dm().materials(QStringLiteral("P2")).size(), 1);

        // A product on a bill stays with its materials.
        ExecSql(
            db(), QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\") values ('SC1', 'P3', 1)"));
        QCOMPARE(refusal([&] { dm().deleteProduct(QStringLiteral("P3")); }),
            QStringLiteral("该货品已在单据中使用，不能删除！"));
        QCOMPARE(dm().materials(QStringLiteral("P3")).size(), 2);
        // Removes the bill line so the delete below can go through.
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));

        dm().deleteProduct(QStringLiteral("P3"));
        // goods() gives an empty result once the product is gone.
        QVERIFY(!dm().goods(QStringLiteral("P3")));
        QCOMPARE(stored(), (QStringList { "P1:M2:2:原料仓", "P2:M1:1:原料仓" }));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBom)
#include "tst_bom.moc"
