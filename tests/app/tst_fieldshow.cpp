/*
 * Tests the column layouts read from the tFieldShow table and from layout text files, and the
 * number formatting used on those columns. Database tests seed a fresh TestDb with addFixture, go
 * through FieldShowLayout, and check both what it returns and the raw values read back with
 * stored(). The text-file tests pass strings or bytes straight to FileLayout's static functions.
 * The formatting tests call NumberFormat, FormatForDotSize and FormatFloat with table-driven data.
 * Column lists are compared through fields(), which reduces them to their field names in order.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/FieldShowLayout.h"
#include "app/FileLayout.h"
#include "app/NumberText.h"
#include "app/TDMSoftinfo.h"

#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {
const QString kLayout = QStringLiteral("tst_layout");

// field, name, show, showid, width, sumfield, dotsize, readonly, showmoney (NULL when invalid)
void addRow(const Database& db, const QString& layout, const QString& field, const QString& name, int show, int showId,
    int width, int sum, int dot, int readOnly, const QVariant& showMoney)
{
    // QVariant(QMetaType(QMetaType::Int)) is a null variant of type int, so an invalid showMoney
    // argument is bound as SQL NULL rather than as a number.
    ExecSql(db,
        "insert into tFieldShow (tablename, field, \"name\", \"show\", showid, width, sumfield, dotsize, "
        "\"readonly\", showmoney) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { layout, field, name, show, showId, width, sum, dot, readOnly,
            showMoney.isValid() ? showMoney : QVariant(QMetaType(QMetaType::Int)) });
}

// A layout with a money column, a column whose showmoney is NULL, a hidden column, and a row of
// another layout that must never show up.
void addFixture(const Database& db)
{
    // By showid, the shown columns of kLayout run money (0), memo (1), goodscode (2). Price is
    // hidden with show 0. The tst_other row shares goodscode's field and title, so tests can prove
    // one layout never leaks into another.
    addRow(db, kLayout, "goodscode", "编码", 1, 2, 80, 0, 0, 0, 0);
    addRow(db, kLayout, "money", "金额", 1, 0, 90, 1, 3, 1, 1);
    addRow(db, kLayout, "memo", "备注", 1, 1, 150, 0, 0, 0, QVariant());
    addRow(db, kLayout, "price", "单价", 0, 3, 70, 0, 2, 0, 0);
    addRow(db, "tst_other", "goodscode", "编码", 1, 0, 60, 0, 0, 0, 0);
}

// Raw show, showid and width of one tFieldShow row, as read back by stored().
struct Stored {
    int show;
    int showId;
    int width;
};

Stored stored(const Database& db, const QString& layout, const QString& field)
{
    QSqlQuery q = OpenSql(
        db, "select \"show\", showid, width from tFieldShow where tablename=? and field=?", { layout, field });
    // A missing row yields -1 in every field, which no assertion here expects, so a lost row fails
    // the comparison instead of reading as zero.
    if (!q.next())
        return { -1, -1, -1 };
    return { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() };
}

// Reduces a column list to its field names, keeping order, so a whole layout compares as one
// QStringList.
QStringList fields(const QList<ColumnSpec>& cols)
{
    QStringList f;
    for (const ColumnSpec& c : cols)
        f.append(c.field);
    return f;
}
} // namespace

class TestFieldShow : public QObject {
    Q_OBJECT

private slots:
    void shownColumns_data()
    {
        QTest::addColumn<bool>("withMoney");
        QTest::addColumn<QStringList>("expected");
        // With the money right, all three shown columns come back sorted by showid, and price
        // stays out because its show is 0.
        QTest::newRow("money right") << true << QStringList { "money", "memo", "goodscode" };
        // NULL showmoney is excluded as well as the money column.
        QTest::newRow("no money right") << false << QStringList { "goodscode" };
    }

    void shownColumns()
    {
        QFETCH(bool, withMoney);
        QFETCH(QStringList, expected);
        TestDb t;
        addFixture(t.db());
        const QList<ColumnSpec> cols = FieldShowLayout(t.db()).shownColumns(kLayout, withMoney);
        QCOMPARE(fields(cols), expected);
        if (withMoney) {
            // Each attribute of the money column comes from its fixture row: sumfield 1 turns into
            // a Sum footer, readonly 1 into readOnly, and dotsize and width pass through
            // unchanged.
            const ColumnSpec& m = cols.at(0);
            QCOMPARE(m.title, QStringLiteral("金额"));
            QCOMPARE(m.width, 90);
            QCOMPARE(m.footer, ColumnSpec::Footer::Sum);
            QCOMPARE(m.dotSize, 3);
            QVERIFY(m.readOnly);
            QVERIFY(m.showMoney);
            // Memo has sumfield 0 and readonly 0, so it gets no footer and stays editable.
            QCOMPARE(cols.at(1).footer, ColumnSpec::Footer::None);
            QVERIFY(!cols.at(1).readOnly);
        }
        // A layout name with no rows gives an empty list, not an error.
        QVERIFY(FieldShowLayout(t.db()).shownColumns(QStringLiteral("no such layout"), true).isEmpty());
    }

    void saveOrderAndWidths()
    {
        TestDb t;
        addFixture(t.db());
        FieldShowLayout layout(t.db());
        // Without the money right only two columns are on screen: only they are renumbered.
        layout.saveOrderAndWidths(kLayout, { { "memo", 111 }, { "goodscode", 66 } });
        // The list is in on-screen order. Each listed field gets its index as showid (memo 0,
        // goodscode 1) and the width given with it.
        QCOMPARE(stored(t.db(), kLayout, "memo").showId, 0);
        QCOMPARE(stored(t.db(), kLayout, "memo").width, 111);
        QCOMPARE(stored(t.db(), kLayout, "goodscode").showId, 1);
        QCOMPARE(stored(t.db(), kLayout, "goodscode").width, 66);
        QCOMPARE(stored(t.db(), kLayout, "money").showId, 0); // untouched
        QCOMPARE(stored(t.db(), kLayout, "money").width, 90);
        QCOMPARE(stored(t.db(), kLayout, "price").showId, 3); // hidden row keeps its place
        QCOMPARE(stored(t.db(), "tst_other", "goodscode").width, 60);
        // Money and memo now share showid 0, and the expected order still puts money before memo.
        QCOMPARE(fields(layout.shownColumns(kLayout, true)), (QStringList { "money", "memo", "goodscode" }));

        // A grid of one column saves nothing.
        layout.saveOrderAndWidths(kLayout, { { "goodscode", 999 } });
        // The earlier values 66 and 1 survive, so a one-column call writes neither width nor
        // order.
        QCOMPARE(stored(t.db(), kLayout, "goodscode").width, 66);
        QCOMPARE(stored(t.db(), kLayout, "goodscode").showId, 1);
    }

    void chooserRowsAndShown()
    {
        TestDb t;
        addFixture(t.db());
        FieldShowLayout layout(t.db());
        // allRows lists every row of the layout, hidden ones too, in showid order: 金额, 备注, 编码, 单价.
        // Here + marks show 1 and - marks show 0.
        const QList<FieldShowRow> rows = layout.allRows(kLayout);
        QStringList names;
        for (const FieldShowRow& r : rows)
            names.append(r.name + (r.show ? "+" : "-"));
        QCOMPARE(names, (QStringList { "金额+", "备注+", "编码+", "单价-" }));

        // Entries are trimmed; the other layout with the same title is not touched.
        layout.setShown(kLayout, { QStringLiteral(" 编码 "), QStringLiteral("金额") }, { QStringLiteral("单价") });
        // Titles in the first list are hidden and titles in the second are shown, matched by the
        // name column. So 编码 and 金额 go to 0, 单价 goes to 1, and memo, named in neither list, keeps
        // its 1.
        QCOMPARE(stored(t.db(), kLayout, "goodscode").show, 0);
        QCOMPARE(stored(t.db(), kLayout, "money").show, 0);
        QCOMPARE(stored(t.db(), kLayout, "price").show, 1);
        QCOMPARE(stored(t.db(), kLayout, "memo").show, 1);
        QCOMPARE(stored(t.db(), "tst_other", "goodscode").show, 1);
        // With the money right, the shown set is now memo (showid 1) and price (showid 3).
        QCOMPARE(fields(layout.shownColumns(kLayout, true)), (QStringList { "memo", "price" }));

        // Everything to the left hides every column of the layout.
        layout.setShown(kLayout, { "金额", "备注", "编码", "单价" }, {});
        QVERIFY(layout.shownColumns(kLayout, true).isEmpty());
    }

    void numberFormats_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("format");
        // NumberFormat gives "0" for no places, and "0." plus one zero per place up to 10. A
        // negative count or more than 10 gives an empty string, meaning no fixed format.
        QTest::newRow("negative") << -1 << QString();
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("1") << 1 << "0.0";
        QTest::newRow("4") << 4 << "0.0000";
        QTest::newRow("10") << 10 << "0.0000000000";
        QTest::newRow("11") << 11 << QString();
    }

    void numberFormats()
    {
        QFETCH(int, places);
        QFETCH(QString, format);
        QCOMPARE(NumberFormat(places), format);
    }

    void dotSizeKinds()
    {
        SoftOptions o;
        o.dotNumber = 3;
        o.dotPrice = 1;
        o.dotMoney = 0;
        // A column's dotsize picks which option sets its places: 1 uses dotNumber, 2 dotPrice, 3
        // dotMoney. With 3, 1 and 0 places set, the formats are "0.000", "0.0" and "0".
        QCOMPARE(FormatForDotSize(1, o), QStringLiteral("0.000"));
        QCOMPARE(FormatForDotSize(2, o), QStringLiteral("0.0"));
        QCOMPARE(FormatForDotSize(3, o), QStringLiteral("0"));
        // Any other dotsize, 0 or 4 here, has no format.
        QCOMPARE(FormatForDotSize(0, o), QString());
        QCOMPARE(FormatForDotSize(4, o), QString());
    }

    void formatFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // FormatFloat rounds half away from zero on the decimal value. 1.125 becomes 1.13, and
        // 2.675 becomes 2.68 although the double nearest 2.675 lies just below it; -1.5 becomes
        // -2.
        QTest::newRow("half up, exact binary") << 1.125 << "0.00"
                                               << "1.13";
        QTest::newRow("half up, inexact binary") << 2.675 << "0.00"
                                                 << "2.68";
        QTest::newRow("negative half") << -1.5 << "0"
                                       << "-2";
        // -0.004 rounds to zero and must print without a minus sign.
        QTest::newRow("no minus on zero") << -0.004 << "0.00"
                                          << "0.00";
        // A carry can lengthen the integer part: 99.995 becomes 100.00, and 0.0096 becomes 0.01.
        QTest::newRow("carry") << 99.995 << "0.00"
                               << "100.00";
        QTest::newRow("small carry") << 0.0096 << "0.00"
                                     << "0.01";
        QTest::newRow("half to one") << 0.5 << "0"
                                     << "1";
        QTest::newRow("large") << 1234567.891 << "0.00"
                               << "1234567.89";
        QTest::newRow("padding") << 3.0 << "0.000"
                                 << "3.000";
        QTest::newRow("tiny") << 1e-7 << "0.0000"
                              << "0.0000";
        QTest::newRow("zero") << 0.0 << "0.0"
                              << "0.0";
        // With an empty format the value prints in its shortest form, so 0.1 + 0.2, which is
        // 0.30000000000000004 as a double, still prints 0.3.
        QTest::newRow("no format") << 12.5 << QString() << "12.5";
        QTest::newRow("no format, sum noise") << 0.1 + 0.2 << QString() << "0.3";
    }

    void formatFloat()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(FormatFloat(value, format), text);
    }

    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        // splitLine separates on semicolons or on blanks. A run of blanks counts as one separator,
        // but two semicolons leave an empty field between them.
        QTest::newRow("semicolons") << "a;b;1;80" << QStringList { "a", "b", "1", "80" };
        QTest::newRow("spaces") << "a b 1  80" << QStringList { "a", "b", "1", "80" };
        // Double quotes keep a space or a semicolon inside one field, and a doubled quote inside
        // quotes stands for one quote character.
        QTest::newRow("quoted space") << "a;\"two words\";1" << QStringList { "a", "two words", "1" };
        QTest::newRow("quoted semicolon") << "a;\"x;y\";1" << QStringList { "a", "x;y", "1" };
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\";b" << QStringList { "say \"hi\"", "b" };
        QTest::newRow("empty field") << "a;;1" << QStringList { "a", "", "1" };
        // A trailing semicolon adds an empty last field, blanks around fields are dropped, and an
        // empty line gives no fields at all.
        QTest::newRow("trailing separator") << "a;" << QStringList { "a", "" };
        QTest::newRow("blanks around") << "  a ; b \t" << QStringList { "a", "b" };
        QTest::newRow("empty line") << "" << QStringList {};
    }

    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(FileLayout::splitLine(line), fields);
    }

    void parseFileLayout_data()
    {
        QTest::addColumn<bool>("multiUnit");
        QTest::addColumn<QStringList>("expected");
        // The row marked 1 in its sixth field, big, is kept only with multiUnit set. The row
        // "skipped" has show 0 and never appears.
        QTest::newRow("single unit") << false << QStringList { "code", "name", "price", "qty", "amt", "cnt" };
        QTest::newRow("multi-unit") << true << QStringList { "code", "name", "big", "price", "qty", "amt", "cnt" };
    }

    void parseFileLayout()
    {
        QFETCH(bool, multiUnit);
        QFETCH(QStringList, expected);
        // Fields per line are: field, title, show, width, footer code (1 sum, 2 count), multi-unit
        // mark, dot kind, readonly. The text mixes CRLF endings, a blank line, a line split on
        // spaces and a quoted title. It ends with a line of only three fields.
        const QString text = QStringLiteral("code;编码;1;80;0;0;0;1\r\n"
                                            "skipped;不用;0;80;0;0;0;0\r\n"
                                            "\r\n"
                                            "name;\"货品 名称\";1;120;0;0;0;0\r\n"
                                            "big;大单位;1;60;0;1;0;0\r\n"
                                            "price;单价;1;70;1;0;1;0\r\n"
                                            "qty 数量 1 70 0 0 2 0\r\n"
                                            "amt;金额;1;90;1;0;3;0\r\n"
                                            "cnt;笔数;1;50;2;0;0;0\r\n"
                                            "short;短行;1\n");
        // Dot kinds 1, 2 and 3 take their places from dotPrice, dotQty and dotAmt. Each is given a
        // different count so each format shows where it came from.
        FileLayoutSettings s;
        s.dotPrice = 2;
        s.dotQty = 3;
        s.dotAmt = 1;
        s.multiUnit = multiUnit;
        // The last line has no width: a layout error.
        QVERIFY_THROWS_EXCEPTION(DbError, FileLayout::parse(text, s));
        // Cutting at the last 's', which starts "short", drops only the bad final line, so the
        // rest must parse.
        const QList<ColumnSpec> cols = FileLayout::parse(text.left(text.lastIndexOf(u's')), s);
        QCOMPARE(fields(cols), expected);
        auto col = [&](const QString& f) { return cols.at(expected.indexOf(f)); };
        // The last field sets readOnly: code has 1, name has 0.
        QVERIFY(col("code").readOnly);
        QVERIFY(!col("name").readOnly);
        QCOMPARE(col("code").width, 80);
        QCOMPARE(col("name").title, QStringLiteral("货品 名称"));
        QCOMPARE(col("qty").title, QStringLiteral("数量"));
        // Price (kind 1) gets 2 places, qty (kind 2) gets 3 and amt (kind 3) gets 1. Code has kind
        // 0 and no format.
        QCOMPARE(col("price").format, QStringLiteral("0.00"));
        QCOMPARE(col("qty").format, QStringLiteral("0.000"));
        QCOMPARE(col("amt").format, QStringLiteral("0.0"));
        QCOMPARE(col("code").format, QString());
        QCOMPARE(col("price").footer, ColumnSpec::Footer::Sum);
        // A count footer puts "合计" under the column before it.
        QCOMPARE(col("cnt").footer, ColumnSpec::Footer::Count);
        // Amt has footer code 1 itself, yet the test expects Text: the label set by cnt's count
        // footer wins over amt's own sum.
        QCOMPARE(col("amt").footer, ColumnSpec::Footer::Text);
        QCOMPARE(col("amt").footerText, QStringLiteral("合计"));
    }

    void decodeFileLayout()
    {
        const QString text = QStringLiteral("FieldName;字段名称;1;100");
        // A QStringEncoder made by name depends on the codecs this Qt build has, so isValid stops
        // the test plainly if GBK is missing.
        QStringEncoder gbk("GBK");
        QVERIFY(gbk.isValid());
        // decode must recognise the same text in GBK bytes, in plain UTF-8, and in UTF-8 prefixed
        // with the EF BB BF byte order mark.
        QCOMPARE(FileLayout::decode(gbk.encode(text)), text);
        QCOMPARE(FileLayout::decode(text.toUtf8()), text);
        QCOMPARE(FileLayout::decode(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
    }

    void shippedImportLayout()
    {
        // QFINDTESTDATA returns an empty path when the shipped file cannot be found, which the
        // next line turns into a failure.
        const QString path = QFINDTESTDATA("../../resources/inc/Import.inc");
        QVERIFY(!path.isEmpty());
        // The shipped import layout must load with default settings, giving four columns in file
        // order.
        const QList<ColumnSpec> cols = FileLayout::load(path, FileLayoutSettings());
        QCOMPARE(fields(cols), (QStringList { "FieldName", "isneed", "S_Field", "F_Field" }));
        QCOMPARE(cols.at(0).title, QStringLiteral("字段名称"));
        QCOMPARE(cols.at(3).title, QStringLiteral("对应Excel列"));
        // The first three are read-only, the spreadsheet column is chosen by the user.
        QVERIFY(cols.at(0).readOnly && cols.at(1).readOnly && cols.at(2).readOnly);
        QVERIFY(!cols.at(3).readOnly);

        // An empty temporary directory has no Import layout file, so load must throw DbError
        // instead of returning an empty list.
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(DbError, FileLayout::load(FileLayout::filePath(dir.path(), "Import"), {}));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFieldShow)
#include "tst_fieldshow.moc"
