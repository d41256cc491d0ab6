/*
 * Exercises the Routines helpers against one TestDb shared by the whole class, along with pure
 * functions that need no database. NewDocNumber builds prefix, yyyyMMdd and a four-digit counter
 * from the highest well-formed key of one day in a given bill table. NewMasterCode builds prefix
 * plus four digits for master tables and reuses the lowest free counter once 9999 is taken.
 * IncrementCode and NextListCode carry digits in list codes. Data-driven rows check the list
 * loaders, tree helpers, money and pinyin text, string helpers and ExpandFile, and every loader
 * that takes names must refuse anything but a plain name.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/Routines.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets QCOMPARE print a TreeRow as (code, name, level) when two TreeRow lists differ. The first
// arg fills %1 and %2, the second fills %3.
char* toString(const TreeRow& r)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(r.code, r.name).arg(r.level));
}

class TestRoutines : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Valid only between initTestCase and cleanupTestCase.
    const Database& db() const { return m_testDb->db(); }

    // The table name goes into the SQL text, so only the test's own literals are passed.
    void clear(const QString& table) { ExecSql(db(), QStringLiteral("delete from %1").arg(table)); }
    void insertKeys(const QString& table, const QString& column, const QStringList& keys)
    {
        for (const QString& k : keys)
            ExecSql(db(), QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), { k });
    }
    void insertType(const QString& type, const QVariant& code, const QVariant& name)
    {
        ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
            { type, code, name });
    }

private slots:
    // One database serves the whole class, so rows from one test function stay for the next. That
    // is why each test clears the tables it reads first.
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }

    // ---- Numbering ----

    void newDocNumber_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        // Every row uses 2013-03-05, so a number is the prefix, then 20130305, then a four-digit
        // counter starting at 0001.
        QTest::newRow("first of the day") << QStringList() << "CG"
                                          << "CG201303050001";
        QTest::newRow("second") << QStringList { "CG201303050001" } << "CG"
                                << "CG201303050002";
        // Numbers from other days do not count, even later ones.
        QTest::newRow("first while other days exist") << QStringList { "CG201303040007", "CG201303060003" } << "CG"
                                                      << "CG201303050001";
        QTest::newRow("second while other days exist")
            << QStringList { "CG201303040007", "CG201303050001", "CG201303060003" } << "CG"
            << "CG201303050002";
        QTest::newRow("other prefix apart") << QStringList { "XS201303050005" } << "CG"
                                            << "CG201303050001";
        // The prefix match is case-sensitive, so cg201303050005 is ignored.
        QTest::newRow("prefix case counts") << QStringList { "cg201303050005" } << "CG"
                                            << "CG201303050001";
        // The counter follows the highest number, not the count. With 0002, 0003 and 0010 taken,
        // the next is 0011 and the gaps stay unused.
        QTest::newRow("gaps: after the highest")
            << QStringList { "CG201303050003", "CG201303050010", "CG201303050002" } << "CG"
            << "CG201303050011";
        // Keys whose counter part is not four digits are ignored, so ABCD does not stop 0002 from
        // giving 0003.
        QTest::newRow("typed by hand, not digits") << QStringList { "CG201303050002", "CG20130305ABCD" } << "CG"
                                                   << "CG201303050003";
        QTest::newRow("typed by hand, only one") << QStringList { "CG20130305ABCD" } << "CG"
                                                 << "CG201303050001";
        // Well-formed numbers count however they were entered.
        QTest::newRow("typed by hand in form takes part") << QStringList { "CG201303050001", "CG201303050007" } << "CG"
                                                          << "CG201303050008";
        // A key one digit too long, or with a suffix, is not read as a counter. Only 0003 counts,
        // giving 0004.
        QTest::newRow("typed by hand, longer")
            << QStringList { "CG2013030500071", "CG201303050002-1", "CG201303050003" } << "CG"
            << "CG201303050004";
        // 9998 still leaves 9999 free.
        QTest::newRow("the last number of the day") << QStringList { "CG201303059998" } << "CG"
                                                    << "CG201303059999";
        // With prefix X the date must follow at once. XS201303050005 is no match, and
        // X201303050002 gives 0003.
        QTest::newRow("one-letter prefix") << QStringList { "XS201303050005", "X201303050002" } << "X"
                                           << "X201303050003";
    }

    void newDocNumber()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        clear("tBill");
        insertKeys("tBill", "billcode", existing);
        QCOMPARE(NewDocNumber(db(), prefix, "tBill", "billcode", QDate(2013, 3, 5)), expected);
    }

    void newDocNumberToday()
    {
        clear("tBill");
        // Without a date, NewDocNumber uses the current date: today's 0041 gives 0042 and the old
        // 0099 is ignored.
        const QString today = QDate::currentDate().toString("yyyyMMdd");
        insertKeys("tBill", "billcode", { "CG" + today + "0041", "CG201303050099" });
        QCOMPARE(NewDocNumber(db(), "CG", "tBill", "billcode"), "CG" + today + "0042");
    }

    void newDocNumberPerTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("receipts") << "tPay"
                                  << "billcode"
                                  << "SK";
        QTest::newRow("adjustments") << "tCost"
                                     << "billcode"
                                     << "CC";
        QTest::newRow("cost adjustments") << "tPriceMaster"
                                          << "billcode"
                                          << "TJ";
        QTest::newRow("invoices") << "tInvoice"
                                  << "cashcode"
                                  << "SP";
        QTest::newRow("other income") << "tOtherCash"
                                      << "cashcode"
                                      << "SR";
    }

    void newDocNumberPerTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        clear("tBill");
        clear(table);
        // The same number in tBill does not count for another table.
        insertKeys("tBill", "billcode", { prefix + "201303050005" });
        // The table itself holds one number, so the result 0002 can only come from that table.
        insertKeys(table, column, { prefix + "201303050001" });
        QCOMPARE(NewDocNumber(db(), prefix, table, column, QDate(2013, 3, 5)), prefix + "201303050002");
    }

    void newDocNumberRefuses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("message");
        // Each row must throw a DbError whose message contains the given fragment. The cases are a
        // used-up 9999 counter, a table or column not meant for bill numbers, a table text with a
        // statement in it, and an invalid date.
        QTest::newRow("9999 used") << "tBill"
                                   << "billcode" << QDate(2013, 3, 5) << "已用完";
        QTest::newRow("master table") << "tGoods"
                                      << "goodscode" << QDate(2013, 3, 5) << "不能";
        QTest::newRow("wrong column") << "tBill"
                                      << "memo" << QDate(2013, 3, 5) << "不能";
        QTest::newRow("not a name") << "tBill; delete from tBill"
                                    << "billcode" << QDate(2013, 3, 5) << "不能";
        QTest::newRow("no date") << "tBill"
                                 << "billcode" << QDate() << "日期";
    }

    void newDocNumberRefuses()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QDate, day);
        QFETCH(QString, message);
        clear("tBill");
        insertKeys("tBill", "billcode", { "CG201303050001", "CG201303059999" });
        try {
            NewDocNumber(db(), "CG", table, column, day);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // Whatever the refusal, tBill still holds its two rows, so the text with a delete in it
        // ran nothing.
        QCOMPARE(ScalarSql(db(), "select count(*) from tBill").toInt(), 2);
    }

    void newMasterCode_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        // Master codes are the prefix followed by a four-digit counter, starting at 0001.
        QTest::newRow("first") << QStringList() << "G"
                               << "G0001";
        QTest::newRow("after the highest") << QStringList { "G0001", "G0007", "G0003" } << "G"
                                           << "G0008";
        // Skipped keys: letters, five digits, a lower-case prefix and a dash. The highest
        // well-formed code is G0003, so the next is G0004.
        QTest::newRow("typed by hand skipped") << QStringList { "G0003", "GABCD", "G00099", "g0050", "G12-4" } << "G"
                                               << "G0004";
        // With no prefix, only four-digit keys count: A001 and G0009 are skipped, and 0002 gives
        // 0003. In the next row 12345 has five digits, so numbering starts at 0001.
        QTest::newRow("no prefix") << QStringList { "0001", "0002", "A001", "G0009" } << ""
                                   << "0003";
        QTest::newRow("no prefix, none yet") << QStringList { "G0009", "12345" } << ""
                                             << "0001";
        // S0009 does not carry the SP prefix, so it is skipped.
        QTest::newRow("longer prefix") << QStringList { "SP0004", "S0009" } << "SP"
                                       << "SP0005";
        // Once 9999 is taken, the lowest unused counter is handed out instead: 0003 here, and 0001
        // when only 9999 exists.
        QTest::newRow("past 9999: lowest free") << QStringList { "G9999", "G0001", "G0002", "G0004" } << "G"
                                                << "G0003";
        QTest::newRow("past 9999: from the start") << QStringList { "G9999" } << "G"
                                                   << "G0001";
    }

    void newMasterCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        clear("tGoods");
        insertKeys("tGoods", "goodscode", existing);
        QCOMPARE(NewMasterCode(db(), prefix, "tGoods", "goodscode"), expected);
    }

    void newMasterCodePartners()
    {
        clear("tCustom");
        insertKeys("tCustom", "custcode", { "KH0001", "KH0002" });
        QCOMPARE(NewMasterCode(db(), "KH", "tCustom", "custcode"), "KH0003");
        // tBill is not a master table, so a code for it is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, NewMasterCode(db(), "KH", "tBill", "billcode"));
    }

    void newMasterCodeAllTaken()
    {
        clear("tGoods");
        // G0001 … G9999 in one statement.
        ExecSql(db(),
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 9999) "
            "insert into tGoods (goodscode) select 'G' || substr(cast(10000 + i as text), 2) from n");
        QCOMPARE(ScalarSql(db(), "select count(*) from tGoods").toInt(), 9999);
        // With every counter from 0001 to 9999 taken, the error must carry the used-up fragment.
        try {
            NewMasterCode(db(), "G", "tGoods", "goodscode");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("已用完"), qPrintable(e.message()));
        }
        // Freeing one code in the middle makes it the next one handed out.
        ExecSql(db(), "delete from tGoods where goodscode = ?", { "G5000" });
        QCOMPARE(NewMasterCode(db(), "G", "tGoods", "goodscode"), "G5000");
    }

    void incrementCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("next");
        // IncrementCode adds one to the trailing digits with carry and keeps their width. A code
        // with no trailing digit gets 1 appended, and an empty code gives 0001.
        QTest::newRow("empty") << ""
                               << "0001";
        QTest::newRow("plain") << "0008"
                               << "0009";
        QTest::newRow("carry") << "0009"
                               << "0010";
        QTest::newRow("carry in the middle") << "0019"
                                             << "0020";
        QTest::newRow("carry twice") << "0199"
                                     << "0200";
        QTest::newRow("letter") << "B"
                                << "B1";
        QTest::newRow("letter and nine") << "A9"
                                         << "A10";
        // When the carry runs past the digits after a letter, the number grows by one place: Z99
        // gives Z100.
        QTest::newRow("letter and nines") << "Z99"
                                          << "Z100";
        // A code made only of nines is expected to come back with three zeros in front of the
        // carried value: 99 gives 000100 and 9 gives 00010.
        QTest::newRow("nines only") << "99"
                                    << "000100";
        QTest::newRow("one nine") << "9"
                                  << "00010";
        // Only the run of digits after the dash is incremented.
        QTest::newRow("dash") << "1-9"
                              << "1-10";
        QTest::newRow("Chinese") << QStringLiteral("箱") << QStringLiteral("箱1");
        // Only ASCII digits count, so the full-width digit stays as text and 1 is appended.
        QTest::newRow("full-width digit is no digit") << QStringLiteral("A９") << QStringLiteral("A９1");
    }

    void incrementCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, next);
        QCOMPARE(IncrementCode(code), next);
    }

    void nextListCode_data()
    {
        // NextListCode takes the highest code of one list type in text order, trimmed and with
        // nulls skipped, then increments it the way IncrementCode does. With no code at all it
        // gives 0001.
        QTest::addColumn<QVariantList>("codes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << QVariantList() << "0001";
        QTest::newRow("0009") << QVariantList { "0009" } << "0010";
        // In text order 0019 sorts above 0002, so the next code is 0020.
        QTest::newRow("highest in text order") << QVariantList { "0019", "0002" } << "0020";
        QTest::newRow("letter") << QVariantList { "B" } << "B1";
        QTest::newRow("A9") << QVariantList { "A9" } << "A10";
        QTest::newRow("nines") << QVariantList { "99" } << "000100";
        // Spaces are removed before comparing. Untrimmed, ' 0005 ' would sort below 0001 because a
        // space comes before '0', and the answer would be 0002 instead of 0006.
        QTest::newRow("spaces trimmed") << QVariantList { "0001", " 0005 " } << "0006";
        QTest::newRow("null skipped") << QVariantList { "0003", QVariant(QMetaType(QMetaType::QString)) } << "0004";
        QTest::newRow("only null") << QVariantList { QVariant(QMetaType(QMetaType::QString)) } << "0001";
    }

    void nextListCode()
    {
        QFETCH(QVariantList, codes);
        QFETCH(QString, expected);
        clear("tType");
        // A code in a different list type, so the units list and the depot list are numbered
        // apart: depot 0050 gives 0051.
        insertType("depot", "0050", "other list");
        for (const QVariant& c : codes)
            insertType("units", c, "x");
        QCOMPARE(NextListCode(db(), "tType", "code", "units"), expected);
        QCOMPARE(NextListCode(db(), "tType", "code", "depot"), "0051");
        // A column text holding an expression is refused instead of being run.
        QVERIFY_THROWS_EXCEPTION(DbError, NextListCode(db(), "tType", "code or 1=1", "units"));
    }

    // ---- Lists ----

    void columnListsBindValues()
    {
        clear("tCustom");
        clear("tType");
        const QVariant null(QMetaType(QMetaType::QString));
        // Two equal names, a trailing space, an apostrophe and a row with a null name, to show how
        // trimming, duplicates and nulls are handled.
        insertKeys("tCustom", "custname", { "O'Brien", QStringLiteral("张三 "), "Adams", "O'Brien" });
        ExecSql(db(), "insert into tCustom (custcode, custname) values (?, ?)", { "K9", null });
        // LoadColumnList keeps id order and duplicates, trims names and leaves out the null.
        // ComboItems gives distinct, trimmed, sorted names with an empty item first.
        QCOMPARE(LoadColumnList(db(), "tCustom", "custname", "id"),
            (QStringList { "O'Brien", QStringLiteral("张三"), "Adams", "O'Brien" }));
        QCOMPARE(
            ComboItems(db(), "tCustom", "custname"), (QStringList { "", "Adams", "O'Brien", QStringLiteral("张三") }));

        // With a type: only that type's rows, in the order they were entered.
        insertType("it's", "02", "Main'store");
        insertType("depot", "01", "B");
        insertType("it's", "01", " A ");
        insertType("it's", "03", null);
        // With a type, ComboItems keeps that type's rows in entry order, trims them and turns the
        // null name into an empty item. LoadColumnList sorts by the given column, here code, and
        // drops the null.
        QCOMPARE(ComboItems(db(), "tType", "name", "it's"), (QStringList { "Main'store", "A", "" }));
        QCOMPARE(LoadColumnList(db(), "tType", "name", "code", "it's"), (QStringList { "A", "Main'store" }));
        // Column names are accepted in any letter case.
        QCOMPARE(LoadColumnList(db(), "tType", "Name", "Code", "depot"), (QStringList { "B" }));
        // The order column must be a plain name too, so code desc is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, LoadColumnList(db(), "tType", "name", "code desc"));
    }

    void columnListsCheckNames_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Both loaders refuse each of these, with and without a type: a table or column text
        // holding more than a plain name, a quoted name, an empty name, or one starting with a
        // digit.
        QTest::newRow("table with a condition") << "tCustom where 1=1"
                                                << "custname";
        QTest::newRow("column with a statement") << "tCustom"
                                                 << "custname; delete from tCustom";
        QTest::newRow("quoted column") << "tCustom"
                                       << "\"custname\"";
        QTest::newRow("empty column") << "tCustom"
                                      << "";
        QTest::newRow("leading digit") << "1tCustom"
                                       << "custname";
    }

    void columnListsCheckNames()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QVERIFY_THROWS_EXCEPTION(DbError, LoadColumnList(db(), table, column, "id"));
        QVERIFY_THROWS_EXCEPTION(DbError, ComboItems(db(), table, column));
        QVERIFY_THROWS_EXCEPTION(DbError, ComboItems(db(), table, column, "depot"));
    }

    // ---- Trees ----

    void treeLevel_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("level");
        // The expected levels fit a TreePattern that gives each level two characters. 01 is level
        // 1, 0102 is level 2 and a 30-character code is level 15, while odd lengths and codes
        // longer than the pattern have no level (-1).
        QTest::newRow("level 1") << TreePattern << "01" << 1;
        QTest::newRow("level 2") << TreePattern << "0102" << 2;
        QTest::newRow("length 3") << TreePattern << "010" << -1;
        QTest::newRow("length 30") << TreePattern << QString(30, u'1') << 15;
        QTest::newRow("longer than the pattern") << TreePattern << QString(32, u'1') << -1;
        QTest::newRow("empty code") << TreePattern << "" << -1;
        QTest::newRow("empty pattern") << ""
                                       << "01" << -1;
        // The pattern lists one width per level. With 23, a 2-character code is level 1 and a code
        // of 2 + 3 = 5 characters is level 2. A character that is not a digit makes the pattern
        // unusable.
        QTest::newRow("uneven widths") << "23"
                                       << "01234" << 2;
        QTest::newRow("uneven widths, first") << "23"
                                              << "01" << 1;
        QTest::newRow("not a width") << "2a"
                                     << "012" << -1;
    }

    void treeLevel()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, code);
        QFETCH(int, level);
        QCOMPARE(TreeLevel(pattern, code), level);
    }

    void treeRows()
    {
        clear("tTree");
        auto add = [this](const char* type, const char* code, const QString& name) {
            ExecSql(db(), "insert into tTree (\"type\", code, \"name\") values (?, ?, ?)", { type, code, name });
        };
        add("goods", "0102", QStringLiteral(" 饼干 "));
        add("goods", "01", QStringLiteral("食品"));
        add("goods", "010", "no level");
        add("goods", "0101", QStringLiteral("糖果"));
        add("goods", "02", "O'Neil");
        add("cust", "01", QStringLiteral("客户"));
        // TreeRows gives one type's rows in code order, with names trimmed and levels from
        // TreeLevel. 010 has no level, so it is left out.
        const QList<TreeRow> expected { { "01", QStringLiteral("食品"), 1 }, { "0101", QStringLiteral("糖果"), 2 },
            { "0102", QStringLiteral("饼干"), 2 }, { "02", "O'Neil", 1 } };
        QCOMPARE(TreeRows(db(), "goods"), expected);
        QCOMPARE(TreeRows(db(), "cust").size(), 1);
        // The type is bound, so a quote in it simply matches no rows.
        QVERIFY(TreeRows(db(), "cust'").isEmpty());
    }

    // ---- Text and numbers ----

    void moneyToChinese_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        // A zero yuan part leaves out the digits before 元, and whole amounts end in 整, as the 0
        // and 0.5 rows show.
        QTest::newRow("1.50") << "1.50" << QStringLiteral("人民币壹元伍角");
        QTest::newRow("100") << "100" << QStringLiteral("人民币壹佰元整");
        // A run of zeros inside the number is read as a single 零, as 1005 and 100005 show.
        QTest::newRow("1005") << "1005" << QStringLiteral("人民币壹仟零伍元整");
        QTest::newRow("0") << "0" << QStringLiteral("人民币元整");
        QTest::newRow("10.05") << "10.05" << QStringLiteral("人民币壹拾元零伍分");
        QTest::newRow("0.5") << "0.5" << QStringLiteral("人民币元伍角");
        QTest::newRow("1010.10") << "1010.10" << QStringLiteral("人民币壹仟零壹拾元壹角");
        QTest::newRow("100000") << "100000" << QStringLiteral("人民币壹拾万元整");
        QTest::newRow("100005") << "100005" << QStringLiteral("人民币壹拾万零伍元整");
        // 1200000000 is read as 壹拾贰亿, with nothing after the 亿 group.
        QTest::newRow("10 万 group") << "1200000000" << QStringLiteral("人民币壹拾贰亿元整");
        QTest::newRow("1 亿") << "100000000" << QStringLiteral("人民币壹亿元整");
        QTest::newRow("1.2 亿") << "120000000" << QStringLiteral("人民币壹亿贰仟万元整");
        QTest::newRow("1 亿 5") << "100000005" << QStringLiteral("人民币壹亿零伍元整");
        QTest::newRow("largest") << "999999999999.99"
                                 << QStringLiteral("人民币玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        // Two places, half to even like every amount shown.
        QTest::newRow("half a cent to even") << "0.005" << QStringLiteral("人民币元整");
        // Rounding is half to even on the exact decimal: 0.005 goes to 0.00, 0.015 to 0.02, 2.675
        // to 2.68 and 2.665 to 2.66.
        QTest::newRow("one and a half cents") << "0.015" << QStringLiteral("人民币元零贰分");
        QTest::newRow("2.675") << "2.675" << QStringLiteral("人民币贰元陆角捌分");
        QTest::newRow("2.665") << "2.665" << QStringLiteral("人民币贰元陆角陆分");
        // 1.995 rounds to 2.00, carrying into the yuan digit and leaving no 角 or 分.
        QTest::newRow("rounds up into ones") << "1.995" << QStringLiteral("人民币贰元整");
        QTest::newRow("third place below half") << "1.994" << QStringLiteral("人民币壹元玖角玖分");
    }

    void moneyToChinese()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        // Sums may pass the stored range (and the text form of an amount), so the amount is read like one.
        QCOMPARE(MoneyToChinese(Money(QVariant(amount))), text);
        // The double overload must give the same text for every row, the rounding rows included.
        QCOMPARE(MoneyToChinese(amount.toDouble()), text);
    }

    void moneyToChineseOutOfRange_data()
    {
        QTest::addColumn<QString>("amount");
        // Each of these throws DbError: any negative amount, 10^12 and above, and an amount that
        // reaches 10^12 only by rounding to two places.
        QTest::newRow("negative") << "-0.01";
        QTest::newRow("10^12") << "1000000000000";
        QTest::newRow("rounds up to 10^12") << "999999999999.995";
    }

    void moneyToChineseOutOfRange()
    {
        QFETCH(QString, amount);
        const Money m(QVariant { amount });
        QVERIFY_THROWS_EXCEPTION(DbError, MoneyToChinese(m));
    }

    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        // Chinese characters become their upper-case initial, ASCII passes through unchanged with
        // its case kept, and any other character becomes one space.
        QTest::newRow("letters and Chinese") << QStringLiteral("ABC中国abc") << "ABCZGabc";
        QTest::newRow("space and case kept") << QStringLiteral("北京 Road") << "BJ Road";
        QTest::newRow("company") << QStringLiteral("上海东西公司") << "SHDXGS";
        QTest::newRow("range edges") << QStringLiteral("啊座发") << "AZF";
        QTest::newRow("R and H") << QStringLiteral("日和人") << "RHR";
        QTest::newRow("O") << QStringLiteral("欧") << "O";
        QTest::newRow("second level character") << QStringLiteral("亍鑫") << "  ";
        QTest::newRow("GBK symbols") << QStringLiteral("Ａé·") << "   ";
        // The emoji is two UTF-16 units yet gives a single space, so the output counts characters,
        // not units.
        QTest::newRow("outside GBK") << QStringLiteral("😀x") << " x";
        QTest::newRow("ASCII as is") << "1+2=3 o'k"
                                     << "1+2=3 o'k";
        QTest::newRow("empty") << ""
                               << "";
    }

    void pinyinInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    void padDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("padded");
        // PadDecimals cuts extra places without rounding, pads with zeros and adds a missing
        // point. Zero or negative places leave the text as it is.
        QTest::newRow("cut, not rounded") << "12.3456" << 2 << "12.34";
        QTest::newRow("no point") << "12" << 2 << "12.00";
        QTest::newRow("padded") << "12.5" << 3 << "12.500";
        QTest::newRow("point at the end") << "12." << 2 << "12.00";
        QTest::newRow("no places") << "12.5" << 0 << "12.5";
        QTest::newRow("negative places") << "12.5" << -1 << "12.5";
        QTest::newRow("many places") << "1.5" << 12 << "1.500000000000";
    }

    void padDecimals()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(QString, padded);
        QCOMPARE(PadDecimals(text, places), padded);
    }

    void textPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("afterLast");
        QTest::addColumn<QStringList>("pieces");
        // TextBefore ends at the first separator and TextAfterLast starts after the last one. With
        // no separator in the text, or an empty separator, both give the whole text and SplitText
        // gives it as one piece. Empty pieces at either end are kept.
        QTest::newRow("tree caption") << QStringLiteral("01-食品") << "-"
                                      << "01" << QStringLiteral("食品") << QStringList { "01", QStringLiteral("食品") };
        QTest::newRow("several") << "a-b-c"
                                 << "-"
                                 << "a"
                                 << "c" << QStringList { "a", "b", "c" };
        QTest::newRow("none") << "abc"
                              << "-"
                              << "abc"
                              << "abc" << QStringList { "abc" };
        QTest::newRow("at the start") << "-x"
                                      << "-"
                                      << ""
                                      << "x" << QStringList { "", "x" };
        QTest::newRow("at the end") << "a,b,"
                                    << ","
                                    << "a"
                                    << "" << QStringList { "a", "b", "" };
        QTest::newRow("empty text") << ""
                                    << ","
                                    << ""
                                    << "" << QStringList { "" };
        QTest::newRow("long separator") << "a::b::c"
                                        << "::"
                                        << "a"
                                        << "c" << QStringList { "a", "b", "c" };
        QTest::newRow("empty separator") << "abc"
                                         << ""
                                         << "abc"
                                         << "abc" << QStringList { "abc" };
    }

    void textPieces()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, before);
        QFETCH(QString, afterLast);
        QFETCH(QStringList, pieces);
        QCOMPARE(TextBefore(text, separator), before);
        QCOMPARE(TextAfterLast(text, separator), afterLast);
        QCOMPARE(SplitText(text, separator), pieces);
    }

    void deleteFirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("result");
        // Only the first match is removed, and an empty piece removes nothing.
        QTest::newRow("first only") << "abcabc"
                                    << "bc"
                                    << "aabc";
        QTest::newRow("absent") << "abc"
                                << "x"
                                << "abc";
        QTest::newRow("empty piece") << "abc"
                                     << ""
                                     << "abc";
        QTest::newRow("whole") << "abc"
                               << "abc"
                               << "";
        QTest::newRow("quote") << "'x'"
                               << "'"
                               << "x'";
    }

    void deleteFirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, piece);
        QFETCH(QString, result);
        QCOMPARE(DeleteFirst(text, piece), result);
    }

    void isNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // Only the characters are checked: digits, '-' and '.' in any order, with spaces allowed
        // at the ends. So 1-2.3, a lone minus and empty or blank text all pass.
        QTest::newRow("only the characters count") << "1-2.3" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("spaces around") << " 12.5 " << true;
        QTest::newRow("minus") << "-" << true;
        QTest::newRow("letter") << "1a" << false;
        QTest::newRow("comma") << "1,5" << false;
        QTest::newRow("plus") << "+1" << false;
        QTest::newRow("inner space") << "1 2" << false;
        QTest::newRow("full-width digit") << QStringLiteral("１") << false;
    }

    void isNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(IsNumberText(text), number);
    }

    // ---- Files ----

    void expandFile()
    {
        QTemporaryDir dir;
        auto write = [](const QString& path, const QByteArray& data) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        };
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
        };
        const QString source = dir.filePath("qozt.db");
        const QString target = dir.filePath("backup.db");
        // 300 KiB with a zero byte inside, so a copy that stopped at the zero byte or at a buffer
        // boundary would show.
        QByteArray big(300 * 1024, 'x');
        big[12345] = '\0';
        write(source, big);
        ExpandFile(source, target);
        QCOMPARE(read(target), big);

        // Overwrites a longer target entirely.
        write(source, "short");
        ExpandFile(source, target);
        QCOMPARE(read(target), QByteArray("short"));

        // A file copied onto itself stays as it was.
        ExpandFile(target, target);
        QCOMPARE(read(target), QByteArray("short"));

        // A missing source fails and leaves the target alone.
        try {
            ExpandFile(dir.filePath("missing.db"), target);
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("Error using LZCopy"));
        }
        QCOMPARE(read(target), QByteArray("short"));
        QVERIFY_THROWS_EXCEPTION(DbError, ExpandFile(source, dir.filePath("no/such/folder/x.db")));
    }
};

QTEST_GUILESS_MAIN(TestRoutines)
#include "tst_routines.moc"
