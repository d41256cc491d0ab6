/*
 * Runs a Qt test suite against the goods master-data class TdmGoods, backed by one TestDb database
 * that is built in initTestCase and dropped in cleanupTestCase. Before every test function and
 * every data row, init empties the goods, BOM and bill-line tables, so each case builds its own
 * rows through the add and goods helpers. The cases cover the order of the pre-save checks, save
 * and load round trips, automatic codes, list filtering and sorting, deletion refusals, batch
 * category changes and number formatting. Failures are expected as DbError or RecordInUse
 * exceptions, and the database is the only state shared between calls.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmGoods.h"

#include <QtTest>

#include <memory>

namespace {

// Builds a minimal input that save accepts. Every numeric box gets the text "0" because
// boxWithoutNumberFails shows that an empty or non-numeric numeric box makes save throw.
// Conversion is left empty, which keeps it NULL for new goods.
GoodsInput goods(const QString& code, const QString& name)
{
    GoodsInput g;
    g.goodsCode = code;
    g.goodsName = name;
    g.goodsCategory = QStringLiteral("成品");
    g.depotUp = g.depotDown = QStringLiteral("0");
    g.inPrice = g.outPrice = g.inPriceLimit = g.outPriceLimit = g.price1 = g.price2 = QStringLiteral("0");
    return g;
}

} // namespace

// Each private slot is one test. The helpers above the slots read and write only through the
// shared database, so rows made by add are what later calls see.
class TestGoods : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Valid only between initTestCase and cleanupTestCase, because m_testDb is null outside that
    // window.
    const Database& db() const { return m_testDb->db(); }
    // Returns a fresh TdmGoods by value on each call. Tests therefore depend on no state held in
    // the object, only on what reached the database.
    TdmGoods dm() const { return TdmGoods(db()); }

    // Reads the first value of the query's result as an int. Used for count(*) checks that prove
    // whether rows were written or left alone.
    int count(const QString& sql, const QVariantList& params = {}) const
    {
        return ScalarSql(db(), sql, params, 0).toInt();
    }
    // Saves a new record, signalled by id 0, with operator "tester" and returns the new id. A
    // typeCode or unit left at its default is a null QString.
    qint64 add(
        const QString& code, const QString& name, const QString& typeCode = QString(), const QString& unit = QString())
    {
        GoodsInput g = goods(code, name);
        g.typeCode = typeCode;
        g.goodsUnit = unit;
        return dm().save(g, 0, QStringLiteral("tester"));
    }
    // Keeps the codes in the order the list query returns them, so comparisons with this result
    // check order as well as membership.
    QStringList listCodes(const TdmGoods::ListFilter& f) const
    {
        QStringList out;
        QSqlQuery q = dm().openList(f);
        while (q.next())
            out << q.value(QStringLiteral("goodscode")).toString();
        return out;
    }

private slots:
    // Created once for the whole run. Per-test cleanup is left to init.
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }
    // Runs before each test function and before each data row. tFieldShow is not cleared here, so
    // searchColumns removes its own row.
    void init()
    {
        ExecSql(db(), QStringLiteral("delete from tGoods"));
        ExecSql(db(), QStringLiteral("delete from tBOMDetail"));
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));
    }

    // ---- the checks before saving, in their order ----

    void checks_data()
    {
        // Each row gives the inputs, an optional code of the record being edited, and the Check
        // expected back: which field, the dialog title and the message.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("loadedCode");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // The enum values are stored as int so the data column needs no extra metatype
        // registration, and the comparison in checks is done on ints.
        const int none = int(TdmGoods::Check::Field::None);
        const int code = int(TdmGoods::Check::Field::Code);
        const int name = int(TdmGoods::Check::Field::Name);
        const int limits = int(TdmGoods::Check::Field::Limits);
        // Title for the blank-field and limit warnings. The duplicate-code rows expect a different
        // title.
        const QString w = QStringLiteral("警告");
        // The existing goods is "G1".
        QTest::newRow("blank code before everything") << "  "
                                                      << ""
                                                      << "1"
                                                      << "5"
                                                      << "" << code << w << "请输入货品编码！!";
        // The name is checked before the limits: a blank name wins over upper 1 below lower 5.
        QTest::newRow("blank name before limits") << "N1"
                                                  << " "
                                                  << "1"
                                                  << "5"
                                                  << "" << name << w << "请输入货品名称！!";
        // G1 is taken and the limits are bad, but the limits are reported, so the duplicate lookup
        // comes last.
        QTest::newRow("lower above upper before duplicate") << "G1"
                                                            << "螺丝"
                                                            << "1"
                                                            << "5"
                                                            << "" << limits << w << "库存上限不能小于或等于库存下限！!";
        // As text, "10" sorts before "9". Compared as numbers, 10 is above 9, so no warning is
        // raised.
        QTest::newRow("limits compared as numbers") << "N1"
                                                    << "螺丝"
                                                    << "10"
                                                    << "9"
                                                    << "" << none << ""
                                                    << "";
        // Equal limits, both 0, are accepted.
        QTest::newRow("equal limits pass") << "N1"
                                           << "螺丝"
                                           << "0"
                                           << "0"
                                           << "" << none << ""
                                           << "";
        // With the upper limit empty, the lower limit of 5 is not compared against anything.
        QTest::newRow("one limit empty: no comparison") << "N1"
                                                        << "螺丝"
                                                        << ""
                                                        << "5"
                                                        << "" << none << ""
                                                        << "";
        // The code is trimmed before the lookup: " G1 " finds the existing G1.
        QTest::newRow("code taken") << " G1 "
                                    << "螺丝"
                                    << "0"
                                    << "0"
                                    << "" << code << "提示"
                                    << "编码重复，请重新输入！";
        // When the edited record was loaded with code G1, keeping G1 is not a duplicate.
        QTest::newRow("editing keeps its own code") << "G1"
                                                    << "螺丝"
                                                    << "0"
                                                    << "0"
                                                    << "G1" << none << ""
                                                    << "";
        // Editing the record loaded as G2 and typing G1 collides with the other goods.
        QTest::newRow("editing to another goods' code") << "G1"
                                                        << "螺丝"
                                                        << "0"
                                                        << "0"
                                                        << "G2" << code << "提示"
                                                        << "编码重复，请重新输入！";
        // The duplicate lookup is case sensitive: "g1" does not match "G1".
        QTest::newRow("code differs only in case") << "g1"
                                                   << "螺丝"
                                                   << "0"
                                                   << "0"
                                                   << "" << none << ""
                                                   << "";
    }
    // Every row starts with G1 in the table, so the duplicate rows have something to collide with.
    void checks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, up);
        QFETCH(QString, down);
        QFETCH(QString, loadedCode);
        QFETCH(int, field);
        add(QStringLiteral("G1"), QStringLiteral("已有"));
        GoodsInput g = goods(code, name);
        g.depotUp = up;
        g.depotDown = down;
        const TdmGoods::Check c = dm().check(g, loadedCode);
        QCOMPARE(int(c.field), field);
        QTEST(c.title, "title");
        QTEST(c.message, "message");
        // clearField is set exactly when the duplicate-code message is returned, and for no other
        // outcome.
        QCOMPARE(c.clearField, c.message == QStringLiteral("编码重复，请重新输入！"));
    }

    // Passes a null QString as the loaded code, which is what a new record has, and the duplicate
    // check must still run.
    void newGoodsHasNoLoadedCode()
    {
        // A new record's loaded code is no text at all; the test must still find the code.
        add(QStringLiteral("G1"), QStringLiteral("已有"));
        QVERIFY(dm().GoodsCodeTaken(QStringLiteral("G1"), QString()));
        QVERIFY(!dm().check(goods(QStringLiteral("G1"), QStringLiteral("甲")), QString()).ok());
        // Boxes left empty are stored as empty texts, not NULL.
        GoodsInput g;
        g.goodsCode = QStringLiteral("G2");
        g.goodsName = QStringLiteral("乙");
        g.depotUp = g.depotDown = g.inPrice = g.outPrice = g.inPriceLimit = g.outPriceLimit = g.price1 = g.price2
            = QStringLiteral("0");
        // Saved with a null operator. The count below expects '' rather than NULL for editor,
        // unit, memo and type code.
        dm().save(g, 0, QString());
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods where goodscode = 'G2' and goodsunit = '' and "
                                      "\"memo\" = '' and editor = '' and typecode = ''")),
            1);
    }

    // ---- writing ----

    void saveAndLoad()
    {
        // Spaces around the code and the name are trimmed on save, as the expected values below
        // show.
        GoodsInput g = goods(QStringLiteral(" SP0001 "), QStringLiteral(" 螺丝钉 "));
        g.goodsUnit = QStringLiteral("M6x20");
        g.barcode = QStringLiteral("6901234");
        g.units = QStringLiteral("个");
        g.bigUnits = QStringLiteral("箱");
        g.conversion = QStringLiteral("100");
        g.py = QStringLiteral("LSD");
        g.goodsType = QStringLiteral("五金");
        g.typeCode = QStringLiteral("0102");
        g.goodsCategory = QStringLiteral("原材料");
        g.depotUp = QStringLiteral("500");
        g.depotDown = QStringLiteral("10.5");
        g.inPrice = QStringLiteral("0.12345"); // four places, half to even
        g.outPrice = QStringLiteral("0.2");
        g.inPriceLimit = QStringLiteral("1");
        g.outPriceLimit = QStringLiteral("0.1");
        g.price1 = QStringLiteral("3.5");
        // Expected back unchanged, so a value of eight whole digits plus one decimal survives the
        // money column.
        g.price2 = QStringLiteral("12345678.9");
        g.memo = QStringLiteral("备注 ");
        g.maker = QStringLiteral("张三");
        g.editor = QStringLiteral("whatever the box shows");
        const qint64 id = dm().save(g, 0, QStringLiteral("李四"));
        // A new record is signalled by id 0 and gets a positive id.
        QVERIFY(id > 0);
        const GoodsInput back = dm().load(id);
        GoodsInput expected = g;
        expected.goodsCode = QStringLiteral("SP0001");
        expected.goodsName = QStringLiteral("螺丝钉");
        expected.memo = QStringLiteral("备注");
        // Rounding 0.12345 to four places: the dropped part is exactly half and the kept digit 4
        // is even, so the result stays 0.1234.
        expected.inPrice = QStringLiteral("0.1234");
        expected.editor = QStringLiteral("李四"); // the operator who saved, not the box
        // Only the five fields set above differ from the input. Everything else round-trips as
        // typed, including a sale floor of 0.1 below a purchase limit of 1.
        QCOMPARE(back, expected);
        // The lookup uses the stored, trimmed code.
        QCOMPARE(dm().idOfCode(QStringLiteral("SP0001")), id);

        // Editing: an empty conversion box keeps the stored rate.
        GoodsInput e = back;
        // On an existing record, an empty conversion means "leave the stored rate", not "clear
        // it".
        e.conversion.clear();
        e.goodsName = QStringLiteral("螺丝");
        // Saving with an existing id updates that row and returns the same id.
        QCOMPARE(dm().save(e, id, QStringLiteral("王五")), id);
        const GoodsInput edited = dm().load(id);
        QCOMPARE(edited.conversion, QStringLiteral("100"));
        QCOMPARE(edited.goodsName, QStringLiteral("螺丝"));
        QCOMPARE(edited.editor, QStringLiteral("王五"));
        // The edit changed the row in place, so no second row was inserted.
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 1);
    }

    // For a new record, an empty conversion is stored as NULL and loads back as an empty string.
    void newGoodsWithoutConversionKeepsItNull()
    {
        const qint64 id = add(QStringLiteral("A1"), QStringLiteral("甲"));
        QVERIFY(ScalarSql(db(), QStringLiteral("select conversion from tGoods where id = ?"), { id }).isNull());
        QCOMPARE(dm().load(id).conversion, QString());
    }

    // Each row names one numeric box and a text that is not a number.
    void boxWithoutNumberFails_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("value");
        QTest::newRow("emptied price") << "inPrice"
                                       << "";
        QTest::newRow("price with two points") << "price2"
                                               << "1.2.3";
        QTest::newRow("emptied upper limit") << "depotUp"
                                             << "";
        QTest::newRow("lower limit a dot") << "depotDown"
                                           << ".";
        QTest::newRow("conversion typed as text") << "conversion"
                                                  << "十";
        QTest::newRow("sale floor letters") << "outPriceLimit"
                                            << "abc";
    }
    void boxWithoutNumberFails()
    {
        QFETCH(QString, box);
        QFETCH(QString, value);
        const qint64 id = add(QStringLiteral("E1"), QStringLiteral("原名"));
        // Runs twice: once as an insert with id 0 and once as an update of E1, so both paths are
        // checked.
        for (qint64 target : { qint64(0), id }) {
            // The insert uses N1 so that it does not collide with E1 and fail for the wrong
            // reason.
            GoodsInput g = goods(target ? QStringLiteral("E1") : QStringLiteral("N1"), QStringLiteral("新名"));
            QString* field = box == "inPrice" ? &g.inPrice
                : box == "price2"             ? &g.price2
                : box == "depotUp"            ? &g.depotUp
                : box == "depotDown"          ? &g.depotDown
                : box == "conversion"         ? &g.conversion
                                              : &g.outPriceLimit;
            *field = value;
            // check() does not validate numbers, so the bad text gets past it and only save
            // rejects it.
            QVERIFY(dm().check(g, target ? QStringLiteral("E1") : QString()).ok());
            QVERIFY_THROWS_EXCEPTION(DbError, dm().save(g, target, QStringLiteral("tester")));
        }
        // Nothing was written: no new goods, the old one unchanged.
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 1);
        QCOMPARE(dm().load(id).goodsName, QStringLiteral("原名"));
    }

    // add calls save without check(), so only the database rejects the second D1.
    void duplicateCodeRefusedByTheDatabaseToo()
    {
        add(QStringLiteral("D1"), QStringLiteral("甲"));
        // Two operators may pass the check at once; the unique index still holds.
        QVERIFY_THROWS_EXCEPTION(DbError, add(QStringLiteral("D1"), QStringLiteral("乙")));
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 1);
    }

    // Removes the row behind the id, then expects both save and load on that id to throw.
    void savingGoneGoodsFails()
    {
        const qint64 id = add(QStringLiteral("X1"), QStringLiteral("甲"));
        ExecSql(db(), QStringLiteral("delete from tGoods"));
        QVERIFY_THROWS_EXCEPTION(DbError, dm().save(goods(QStringLiteral("X1"), QStringLiteral("乙")), id, QString()));
        QVERIFY_THROWS_EXCEPTION(DbError, dm().load(id));
        // A count of 0 shows that saving under a missing id did not fall back to inserting a new
        // row.
        QCOMPARE(count(QStringLiteral("select count(*) from tGoods")), 0);
    }

    // ---- automatic codes ----

    void automaticCode_data()
    {
        // Each row lists the codes already present, the prefix, and the code nextGoodsCode should
        // propose.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        // With an empty table the numbering starts at 0001 after the prefix.
        QTest::newRow("first with prefix") << QStringList() << "SP"
                                           << "SP0001";
        // Goes one past the highest number, not the last one entered: SP0012 gives SP0013.
        QTest::newRow("after the highest") << QStringList { "SP0012", "SP0003" } << "SP"
                                           << "SP0013";
        // Codes with another prefix do not count: HP0040 is ignored and SP0002 gives SP0003.
        QTest::newRow("other prefixes apart") << QStringList { "HP0040", "SP0002" } << "SP"
                                              << "SP0003";
        // Without a prefix, 0009 is the highest, so 0010 follows.
        QTest::newRow("no prefix") << QStringList { "0001", "0002", "0009" } << ""
                                   << "0010";
        // A0009 does not change the result, which is still 0010.
        QTest::newRow("no prefix, a longer code sorts last") << QStringList { "0001", "0009", "A0009" } << ""
                                                             << "0010";
        // SP9999 has no four-digit successor, so the search restarts at 0001 and takes the first
        // free number. 0001 and 0002 are taken, so SP0003 is proposed.
        QTest::newRow("wrap after 9999 skips taken codes")
            << QStringList { "SP9999", "SP0001", "SP0002", "SP0004" } << "SP"
            << "SP0003";
        // 9999 wraps the same way: 0001 is taken, so 0002 is proposed.
        QTest::newRow("wrap, no prefix") << QStringList { "9999", "0001" } << ""
                                         << "0002";
    }
    void automaticCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, prefix);
        for (const QString& c : existing)
            add(c, QStringLiteral("货品") + c);
        // Each code in the row was saved through add first, so the proposal sees them all.
        const QString code = dm().nextGoodsCode(prefix);
        QTEST(code, "expected");
        // The proposed code passes the duplicate test.
        QVERIFY(!dm().GoodsCodeTaken(code, QString()));
    }

    // Inserts the rows with plain SQL, not save, so only the code and a name are set.
    void automaticCodeExhausted()
    {
        // Every code of the prefix taken: no code is proposed.
        Transaction tr(db());
        for (int n = 1; n <= 9999; ++n)
            ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values (?, 'x')"),
                { QStringLiteral("Z%1").arg(n, 4, 10, QLatin1Char('0')) });
        tr.commit();
        // A null QString is returned when every number from 0001 to 9999 is used.
        QCOMPARE(dm().nextGoodsCode(QStringLiteral("Z")), QString());
    }

    // ---- the list ----

    void listFilter_data()
    {
        // A row gives the search column, the search text, the category code (empty means no
        // category filter) and the expected codes in list order.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QStringList>("expected");
        const QStringList all { "G1", "G2", "G3", "G4", "G5", "G6" };
        QTest::newRow("everything") << ""
                                    << ""
                                    << "" << all;
        // Matches part of the name regardless of case: "bolt" finds "Hex Bolt" and "BOLT long".
        QTest::newRow("name, any case") << "goodsname"
                                        << "bolt"
                                        << "" << QStringList { "G1", "G2" };
        QTest::newRow("name, Chinese inside") << "goodsname"
                                              << "螺"
                                              << "" << QStringList { "G3", "G4" };
        // Matches "M8x40" and "m8" but not "M6".
        QTest::newRow("spec column") << "goodsunit"
                                     << "m8"
                                     << "" << QStringList { "G2", "G4" };
        // The money column is matched as text. 12.5 appears only in G5; the others hold 0.
        QTest::newRow("money column as text") << "inprice"
                                              << "12.5"
                                              << "" << QStringList { "G5" };
        // An empty search text applies no filter, so G6, whose unit was never set, is listed too.
        QTest::newRow("emptied box shows all, empty columns too") << "goodsunit"
                                                                  << ""
                                                                  << "" << all;
        // A column name that is not known is ignored, and no error is raised.
        QTest::newRow("unknown column ignored") << "nosuchcolumn"
                                                << "x"
                                                << "" << all;
        // A category covers codes that begin with it: 01 matches 01, 0102 and 010201, but not "1"
        // or G6, which has no category.
        QTest::newRow("category with the levels below") << ""
                                                        << ""
                                                        << "01" << QStringList { "G1", "G2", "G3" };
        QTest::newRow("sub category") << ""
                                      << ""
                                      << "0102" << QStringList { "G2", "G3" };
        QTest::newRow("deepest") << ""
                                 << ""
                                 << "010201" << QStringList { "G3" };
        QTest::newRow("other branch") << ""
                                      << ""
                                      << "02" << QStringList { "G4" };
        // The category and the search must both hold; "BOLT" inside 01 leaves G1 and G2.
        QTest::newRow("category and search") << "goodsname"
                                             << "BOLT"
                                             << "01" << QStringList { "G1", "G2" };
        QTest::newRow("nothing") << "goodsname"
                                 << "无此"
                                 << "01" << QStringList();
    }
    void listFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, typeCode);
        // Codes: 01 > 0102 > 010201; 02; 1 (not a child of 01); none.
        add(QStringLiteral("G1"), QStringLiteral("Hex Bolt"), QStringLiteral("01"), QStringLiteral("M6"));
        add(QStringLiteral("G2"), QStringLiteral("BOLT long"), QStringLiteral("0102"), QStringLiteral("M8x40"));
        add(QStringLiteral("G3"), QStringLiteral("螺母"), QStringLiteral("010201"), QStringLiteral("M6"));
        add(QStringLiteral("G4"), QStringLiteral("螺丝"), QStringLiteral("02"), QStringLiteral("m8"));
        // G5 has type code "1", which must not count as being under "01". Its purchase price is
        // the only non-zero price.
        GoodsInput g5 = goods(QStringLiteral("G5"), QStringLiteral("垫片"));
        g5.typeCode = QStringLiteral("1");
        g5.inPrice = QStringLiteral("12.5");
        dm().save(g5, 0, QString());
        // G6 is inserted with plain SQL, so apart from code and name its columns keep the table
        // defaults.
        ExecSql(db(), QStringLiteral("insert into tGoods (goodscode, goodsname) values ('G6', '导入的')"));
        TdmGoods::ListFilter f;
        f.searchField = field;
        f.searchText = text;
        // The category filter is switched on only when a type code is given.
        f.byCategory = !typeCode.isEmpty();
        f.typeCode = typeCode;
        QTEST(listCodes(f), "expected");
        QFETCH(QStringList, expected);
        // countList must report the same number of rows as the list query returns.
        QCOMPARE(dm().countList(f), expected.size());
    }

    // Without an order, rows come back in the order they were saved (B, A, C), not sorted by code.
    void listIsInEntryOrder()
    {
        add(QStringLiteral("B"), QStringLiteral("二"));
        add(QStringLiteral("A"), QStringLiteral("一"));
        add(QStringLiteral("C"), QStringLiteral("三"));
        QCOMPARE(listCodes({}), (QStringList { "B", "A", "C" }));
    }

    void listOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        // Names "apple", "Banana", "cherry", "Date" sort without regard to case, giving B, A, C,
        // D.
        QTest::newRow("text, letter case ignored") << "goodsname" << false << QStringList { "B", "A", "C", "D" };
        QTest::newRow("text, descending") << "goodsname" << true << QStringList { "D", "C", "A", "B" };
        // The prices become B 9, A 100, C 20 and D 1 (set by the update below). Sorted as numbers:
        // D, B, C, A. Sorted as text it would begin "1", "100".
        QTest::newRow("money as numbers") << "inprice" << false << QStringList { "D", "B", "C", "A" };
        // All units are empty, so the tie keeps entry order.
        QTest::newRow("equal values in entry order") << "goodsunit" << false << QStringList { "B", "A", "C", "D" };
        // An unknown column is ignored together with its descending flag, and entry order is kept.
        QTest::newRow("unknown column: entry order") << "nosuch" << true << QStringList { "B", "A", "C", "D" };
    }
    void listOrder()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        const QList<QPair<QString, QString>> rows { { "B", "apple" }, { "A", "Banana" }, { "C", "cherry" },
            { "D", "Date" } };
        const QStringList prices { "9", "100", "20", "10.5" };
        for (int i = 0; i < rows.size(); ++i) {
            GoodsInput g = goods(rows[i].first, rows[i].second);
            g.inPrice = prices[i];
            dm().save(g, 0, QString());
        }
        // Overwrites D's price in the table directly, making it the lowest at 1.
        ExecSql(db(), QStringLiteral("update tGoods set inprice = 1 where goodscode = 'D'"));
        TdmGoods::ListFilter f;
        // The order is a list of column and descending pairs. Here it holds one key.
        f.order = { { field, descending } };
        QTEST(listCodes(f), "expected");
    }

    // The captions come from the column layout table. Hidden columns are included, and a caption
    // maps back to its tGoods column.
    void searchColumns()
    {
        const QStringList captions = dm().searchCaptions();
        // Needs at least ten captions, and the first one must be the code column's caption.
        QVERIFY(captions.size() >= 10);
        QCOMPARE(captions.first(), QStringLiteral("货品编码"));
        QVERIFY(captions.contains(QStringLiteral("参考价二"))); // hidden columns can be searched too
        QCOMPARE(dm().searchField(QStringLiteral("货品名称")), QStringLiteral("goodsname"));
        QCOMPARE(dm().searchField(QStringLiteral("备注")), QStringLiteral("memo"));
        // A caption that is not in the layout maps to an empty field.
        QCOMPARE(dm().searchField(QStringLiteral("没有这一列")), QString());
        // A layout row naming no column of tGoods gives no search (and no broken SQL).
        ExecSql(db(),
            QStringLiteral("insert into tFieldShow (tablename, field, \"name\", \"show\", showid, width, "
                           "sumfield, dotsize, \"readonly\", showmoney) values ('goods', 'x; drop table "
                           "tGoods', '坏列', 0, 99, 10, 0, 0, 0, 0)"));
        QCOMPARE(dm().searchField(QStringLiteral("坏列")), QString());
        // Removes the extra row, because init does not clear tFieldShow.
        ExecSql(db(), QStringLiteral("delete from tFieldShow where \"name\" = '坏列'"));
    }

    // The search text is passed as a bound value, so quotes and SQL keywords are matched
    // literally.
    void searchTextIsBound()
    {
        add(QStringLiteral("Q1"), QStringLiteral("it's"));
        TdmGoods::ListFilter f;
        f.searchField = QStringLiteral("goodsname");
        f.searchText = QStringLiteral("'s");
        // "'s" is found inside "it's" as plain text.
        QCOMPARE(listCodes(f), QStringList { "Q1" });
        f.searchText = QStringLiteral("' or 1=1 --");
        // The text containing "or 1=1" matches no name, so it returns nothing rather than every
        // row.
        QCOMPARE(listCodes(f), QStringList());
    }

    // ---- deleting ----

    void deleteRules()
    {
        // P1 is a product with a BOM, M1 is a material in that BOM, and S1 appears on a bill line.
        const qint64 product = add(QStringLiteral("P1"), QStringLiteral("成品"));
        const qint64 material = add(QStringLiteral("M1"), QStringLiteral("原料"));
        const qint64 sold = add(QStringLiteral("S1"), QStringLiteral("卖过的"));
        ExecSql(db(),
            QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\", depotname) "
                           "values ('P1', 'M1', 2, '')"));
        ExecSql(
            db(), QStringLiteral("insert into tBillDetail (billcode, goodscode, \"number\") values ('XS1', 'S1', 1)"));

        // hasBom is true only for the product code, not for the material code inside the BOM.
        QVERIFY(dm().hasBom(QStringLiteral("P1")));
        QVERIFY(!dm().hasBom(QStringLiteral("M1")));
        // Returns the RecordInUse message, or an empty string when the delete goes through. Other
        // exceptions escape and fail the test.
        auto refusal = [&](qint64 id) {
            try {
                dm().deleteGoods({ id });
            } catch (const RecordInUse& e) {
                return e.message();
            }
            return QString();
        };
        // Each of the three is refused with its own message.
        QCOMPARE(refusal(product), QStringLiteral("该商品有BOM清单，不能在此处删除!"));
        // A material of another product and a goods on a bill are named there: they stay too.
        QCOMPARE(refusal(material), QStringLiteral("该货品已在BOM清单中使用，不能删除！"));
        QCOMPARE(refusal(sold), QStringLiteral("该货品已在单据中使用，不能删除！"));
        // None of the refused goods was removed.
        QCOMPARE(listCodes({}), (QStringList { "P1", "M1", "S1" }));
        ExecSql(db(), QStringLiteral("delete from tBillDetail"));
        // Once the bill line is gone, S1 is deleted and 1 is returned. Deleting the same id again
        // returns 0 and does not throw.
        QCOMPARE(dm().deleteGoods({ sold }), 1);
        QCOMPARE(dm().deleteGoods({ sold }), 0);
        QCOMPARE(listCodes({}), (QStringList { "P1", "M1" }));
        // Deleting goods leaves the BOM rows untouched.
        QCOMPARE(count(QStringLiteral("select count(*) from tBOMDetail where goodscode = 'M1'")), 1);
    }

    // ---- batch change of category ----

    void changeCategory()
    {
        // Three goods in category 01. The change below touches only the codes it is given.
        add(QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("01"));
        add(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("01"));
        add(QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("01"));
        dm().changeCategory(
            { QStringLiteral("C1"), QStringLiteral("C3") }, QStringLiteral("0201"), QStringLiteral("紧固件"));
        // Reads the rows sorted by code, so the comparison does not depend on entry order.
        QSqlQuery q
            = OpenSql(db(), QStringLiteral("select goodscode, typecode, goodstype from tGoods order by goodscode"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        // C1 and C3 get the new code and name. C2 keeps 01 and an empty category name.
        QCOMPARE(rows, (QStringList { "C1|0201|紧固件", "C2|01|", "C3|0201|紧固件" }));
        // A category name of only a space makes the whole call throw, and C2's type code stays 01.
        QVERIFY_THROWS_EXCEPTION(
            DbError, dm().changeCategory({ QStringLiteral("C2") }, QStringLiteral("03"), QStringLiteral(" ")));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select typecode from tGoods where goodscode = 'C2'")).toString(),
            QStringLiteral("01"));
    }

    // Each row gives a stored value and the expected plain-number and money texts. In these rows
    // both texts are the same.
    void numberTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("money");
        // A null value is shown as "0".
        QTest::newRow("null") << QVariant() << "0"
                              << "0";
        // A whole double has no trailing ".0": 3.0 gives "3".
        QTest::newRow("whole") << QVariant(3.0) << "3"
                               << "3";
        QTest::newRow("fraction") << QVariant(12.5) << "12.5"
                                  << "12.5";
        // Numeric text is read as a number and its trailing zeros are dropped: "7.2500" gives
        // "7.25".
        QTest::newRow("numeric text") << QVariant(QStringLiteral("7.2500")) << "7.25"
                                      << "7.25";
    }
    void numberTexts()
    {
        QFETCH(QVariant, value);
        QTEST(TdmGoods::numberText(value), "number");
        QTEST(TdmGoods::moneyText(value), "money");
    }
};

// Creates a main that runs the suite without a GUI application object. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGoods)
#include "tst_goods.moc"
