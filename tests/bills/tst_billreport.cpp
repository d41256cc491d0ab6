/*
 * Tests the band report engine end to end. BillReportData::Load and BomReportData::Load read a
 * bill or a BOM from the test database into ReportData, with the today date pinned. RunReport
 * places a ReportLayout's bands onto pages of positioned text objects and collects warnings
 * instead of throwing. DumpReport's text is checked line by line against the golden files. init
 * seeds a company, one customer and goods G1 to G3 before each test, and bill() writes bill rows
 * straight into the tables. The tests also cover FormatReportValue and the XML layout files, both
 * read back and rejected.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "bills/BillReportData.h"
#include "bills/ReportEngine.h"
#include "bills/ReportLayout.h"
#include "bills/TdmBillType.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The band report engine: page layouts from a layout and a bill's data, compared with stored
// expectations in golden/ (QOZT_UPDATE_GOLDEN=1 rewrites them after a deliberate change), the
// variables, and reading and writing layout files.
class TestBillReport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    const Database& db() const { return m_t->db(); }

    // Aborts the run with the missing kind's name when the lookup fails.
    BillKind kind(const QString& name) const
    {
        const auto k = TdmBillType(db()).KindByName(name);
        if (!k)
            qFatal("no kind %s", qPrintable(name));
        return *k;
    }

    // A sales bill of `lines` lines; line i sells i units at `price`.
    void bill(const QString& code, int lines, const char* price = "12.50") const
    {
        // The bill header is inserted directly, with fixed partner, depot, people and memo, so the
        // golden output only changes when the engine changes.
        ExecSql(db(),
            QStringLiteral(
                "insert into tBill (billcode, adddate, custname, depotname, maker, \"user\", \"memo\", "
                "billtype, \"sign\", \"check\") values (?, ?, '客户乙', '总仓', 'admin', '张三', '送货上门', "
                "'销售出库', -1, 1)"),
            { code, QStringLiteral("2026-03-05") });
        for (int i = 1; i <= lines; ++i) {
            const Money p(price);
            ExecSql(db(),
                QStringLiteral("insert into tBillDetail (billcode, goodscode, price, \"number\", discount, \"money\", "
                               "detailnote, inprice, depotnum) values (?, ?, ?, ?, 1, ?, ?, 0, 0)"),
                { code, QStringLiteral("G%1").arg((i - 1) % 3 + 1), p.toVariant(), double(i), p.times(i).toVariant(),
                    i == 2 ? QStringLiteral("加急") : QString() });
        }
    }

    // Loads the bill as a sales bill and pins today, so the print date in the output matches the
    // golden files on every run.
    ReportData billData(const QString& code) const
    {
        ReportData d = BillReportData::Load(db(), code, kind(QStringLiteral("销售出库")));
        d.today = QDate(2026, 3, 6);
        return d;
    }

    static void compareGolden(const QString& name, const QString& actual)
    {
        const QString path = QFINDTESTDATA(QStringLiteral("golden/report_%1.txt").arg(name));
        // With the environment variable set, the output is written over the golden file and
        // nothing is compared.
        if (qEnvironmentVariableIsSet("QOZT_UPDATE_GOLDEN")) {
            QFile out(QDir(QFINDTESTDATA("golden")).filePath(QStringLiteral("report_%1.txt").arg(name)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(actual.toUtf8());
            return;
        }
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList got = actual.split(u'\n');
        // Comparing line by line first makes a failure point at the first differing line; the line
        // count is checked after that.
        for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
            QCOMPARE(got[i], expected[i]);
        QCOMPARE(got.size(), expected.size());
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDb>();
        // The company name and phone, and the customer's phone, feed the title and the Company and
        // Cust data fields.
        ExecSql(db(), QStringLiteral("update tCompany set company = '好运商贸有限公司', tel = '010-5550000'"));
        ExecSql(db(),
            QStringLiteral("insert into tCustom (custcode, custname, tel, address) values ('001', '客户乙', "
                           "'13800000000', '北京路1号')"));
        for (int i = 1; i <= 3; ++i)
            ExecSql(db(),
                QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units) values (?, ?, ?, '个')"),
                { QStringLiteral("G%1").arg(i), QStringLiteral("商品%1").arg(i), QStringLiteral("%1号规格").arg(i) });
    }
    void cleanup() { m_t.reset(); }

    void threeLineBill()
    {
        bill(QStringLiteral("XS202603050001"), 3);
        const ReportResult r = RunReport(ReportLayout::builtInBill(), billData(QStringLiteral("XS202603050001")));
        // Three lines fit on one page and use only fields the data provides, so there are no
        // warnings.
        QCOMPARE(r.pages.size(), 1);
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(u';')));
        compareGolden(QStringLiteral("bill3"), DumpReport(r));
    }

    // Long bills flow over pages: the title only on the first, the column header on each, the
    // page footer with the page's own totals at the bottom of each, the grand total once at the end.
    void longBillFlowsOverPages()
    {
        bill(QStringLiteral("XS202603050002"), 120);
        const ReportResult r = RunReport(ReportLayout::builtInBill(), billData(QStringLiteral("XS202603050002")));
        // 120 lines fill exactly 4 pages with the built-in layout.
        QCOMPARE(r.pages.size(), 4);
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(u';')));
        Money pageTotals;
        int rows = 0;
        for (qsizetype p = 0; p < r.pages.size(); ++p) {
            QStringList texts;
            for (const ReportObject& o : r.pages[p].objects)
                texts << o.text;
            QCOMPARE(texts.count(QStringLiteral("编码")), 1);
            QCOMPARE(texts.count(QStringLiteral("本页小计")), 1);
            QCOMPARE(texts.contains(QStringLiteral("好运商贸有限公司\n销售出库单")), p == 0);
            QVERIFY(texts.contains(QStringLiteral("第 %1 页 共 4 页").arg(p + 1)));
            // The page total is the sum of the amounts printed on the page.
            Money onPage;
            for (const ReportObject& o : r.pages[p].objects)
                if (o.text.startsWith(u'G') && o.x > 19 && o.x < 21) {
                    ++rows;
                    const ReportObject& amount = r.pages[p].objects[r.pages[p].objects.indexOf(o) + 6];
                    onPage += Money(amount.text);
                }
            const qsizetype footer = texts.indexOf(QStringLiteral("本页小计"));
            // The printed page total is the third object after the footer label, formatted to 2
            // decimals.
            QCOMPARE(texts[footer + 3], onPage.toString(2));
            pageTotals += onPage;
        }
        QCOMPARE(rows, 120);
        // The grand total is 12.50 × (1 + … + 120) = 12.50 × 7260.
        QCOMPARE(pageTotals, Money(QStringLiteral("12.50")).times(120 * 121 / 2));
        compareGolden(QStringLiteral("bill120"), DumpReport(r));
    }

    // Unknown fields and variables print nothing and are reported, never thrown.
    void missingFieldAndEmptyDataset_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::newRow("missing field") << QStringLiteral("missing") << 2;
        QTest::newRow("empty data set") << QStringLiteral("empty") << 0;
    }
    void missingFieldAndEmptyDataset()
    {
        QFETCH(QString, name);
        QFETCH(int, lines);
        bill(QStringLiteral("XS202603050003"), lines);
        ReportLayout l = ReportLayout::builtInBill();
        if (name == u"missing") {
            // Replaces two objects of the built-in layout with an unknown field, an unknown
            // variable and an unknown dataset. The warnings must come out in that order, and the
            // page still prints.
            l.band(ReportBand::Kind::Detail)->objects[8].text = QStringLiteral("[DepotDetail.\"colour\"]");
            l.band(ReportBand::Kind::Summary)->objects[6].text = QStringLiteral("备注：[Remark] [Stock.\"memo\"]");
        }
        const ReportResult r = RunReport(l, billData(QStringLiteral("XS202603050003")));
        QCOMPARE(r.pages.size(), 1);
        if (name == u"missing")
            QCOMPARE(r.warnings,
                (QStringList { QStringLiteral("数据集 DepotDetail 没有字段 colour"),
                    QStringLiteral("变量 Remark 不存在"), QStringLiteral("数据集 Stock 不存在") }));
        else
            QVERIFY(r.warnings.isEmpty());
        // A bill with 0 lines still gives one page with no warnings.
        compareGolden(name, DumpReport(r));
    }

    void totalInCapitals_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("mbig");
        // 1 + 2 + 3 units: the price × 6.
        QTest::newRow("whole yuan") << QStringLiteral("205.6666") << QStringLiteral("合计：人民币壹仟贰佰叁拾肆元整");
        QTest::newRow("with fen") << QStringLiteral("205.76") << QStringLiteral("合计：人民币壹仟贰佰叁拾肆元伍角陆分");
    }
    void totalInCapitals()
    {
        QFETCH(QString, price);
        QFETCH(QString, mbig);
        bill(QStringLiteral("XS202603050004"), 3, price.toLatin1().constData());
        const ReportData d = billData(QStringLiteral("XS202603050004"));
        QCOMPARE(d.variables.value(QStringLiteral("mbig")), mbig);
        // The mcust variable carries the kind's custName.
        QCOMPARE(d.variables.value(QStringLiteral("mcust")), kind(QStringLiteral("销售出库")).custName);
        // Printed in the object named mbig.
        const ReportResult r = RunReport(ReportLayout::builtInBill(), d);
        bool found = false;
        for (const ReportObject& o : r.pages[0].objects)
            found = found || (o.name == u"mbig" && o.text == mbig);
        QVERIFY(found);
        // A negative total gets its own prefix before the amount.
        QCOMPARE(BillReportData::TotalInCapitals(Money(-5)), QStringLiteral("合计：负人民币伍元整"));
    }

    // The bill of materials: the product above its materials, quantities as stored.
    void billOfMaterials()
    {
        ExecSql(db(),
            QStringLiteral("insert into tGoods (goodscode, goodsname, goodsunit, units, goodscategory) values "
                           "('P1', '工具箱', '大号', '套', '成品')"));
        // P2's material row must not appear in P1's report, and P1's materials keep their stored
        // order (G2, then G1).
        ExecSql(db(),
            QStringLiteral("insert into tBOMDetail (productcode, goodscode, \"number\", depotname) values "
                           "('P1', 'G2', 4, '总仓'), ('P1', 'G1', 0.5, '分仓'), ('P2', 'G3', 1, '总仓')"));
        ReportData d = BomReportData::Load(db(), QStringLiteral("P1"));
        d.today = QDate(2026, 3, 6);
        const ReportResult r = RunReport(ReportLayout::builtInBom(), d);
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(u';')));
        QCOMPARE(r.pages.size(), 1);
        QStringList rows;
        QStringList line;
        for (const ReportObject& o : r.pages[0].objects) {
            line << o.text;
            // The output is cut into rows at each object whose right edge reaches the last column,
            // so each row reads as one joined string.
            if (o.x + o.w >= 199.9) { // the last column ends a row
                rows << line.join(u'|');
                line.clear();
            }
        }
        QCOMPARE(rows.mid(0, 6),
            (QStringList { QStringLiteral("好运商贸有限公司\n产品组装BOM单"),
                QStringLiteral("产品：P1 工具箱|规格：大号  单位：套"),
                QStringLiteral("序号|编码|名称|规格|单位|数量|仓库"), QStringLiteral("1|G2|商品2|2号规格|个|4|总仓"),
                QStringLiteral("2|G1|商品1|1号规格|个|0.5|分仓"),
                QStringLiteral("打印日期：2026-03-06|第 1 页 共 1 页") }));
        // Loading a product without a BOM throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, BomReportData::Load(db(), QStringLiteral("P9")));
    }

    void missingBillThrows()
    {
        // A bill number with no header throws DbError instead of giving an empty report.
        QVERIFY_THROWS_EXCEPTION(
            DbError, BillReportData::Load(db(), QStringLiteral("XS000"), kind(QStringLiteral("销售出库"))));
    }

    // A layout without the named objects prints all the same; named objects take the variables.
    void layoutWithoutVariables()
    {
        // The layout has a single title band with one object whose position is never set. The
        // object still prints at 10,10, and fields from three datasets resolve in one text.
        bill(QStringLiteral("XS202603050005"), 1);
        ReportLayout l;
        ReportBand b;
        b.kind = ReportBand::Kind::ReportTitle;
        ReportObject o;
        o.text = QStringLiteral("[Depot.\"billcode\"] [Cust.\"tel\"] [Company.\"tel\"]");
        b.objects << o;
        l.bands << b;
        const ReportResult r = RunReport(l, billData(QStringLiteral("XS202603050005")));
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(r.pages[0].objects.size(), 1);
        QCOMPARE(r.pages[0].objects[0].text, QStringLiteral("XS202603050005 13800000000 010-5550000"));
        QCOMPARE(r.pages[0].objects[0].x, 10.0);
        QCOMPARE(r.pages[0].objects[0].y, 10.0);
    }

    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // money:2 fixes two decimals, and 0.125 comes out as 0.12. number:4 drops trailing zeros.
        // Date formats apply to both QDate values and date text. Text that is not a number passes
        // through unchanged, and a null value gives an empty string.
        QTest::newRow("money") << QVariant(1234.5) << QStringLiteral("money:2") << QStringLiteral("1234.50");
        QTest::newRow("money rounds") << QVariant(0.125) << QStringLiteral("money:2") << QStringLiteral("0.12");
        QTest::newRow("number trims") << QVariant(3.5) << QStringLiteral("number:4") << QStringLiteral("3.5");
        QTest::newRow("number whole") << QVariant(3.0) << QStringLiteral("number:4") << QStringLiteral("3");
        QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << QStringLiteral("date:yyyy年M月d日")
                              << QStringLiteral("2026年3月5日");
        QTest::newRow("date text") << QVariant(QStringLiteral("2026-03-05")) << QStringLiteral("date:dd/MM/yyyy")
                                   << QStringLiteral("05/03/2026");
        QTest::newRow("text untouched") << QVariant(QStringLiteral("G001")) << QStringLiteral("money:2")
                                        << QStringLiteral("G001");
        QTest::newRow("null") << QVariant() << QStringLiteral("money:2") << QString();
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(FormatReportValue(value, format), text);
    }

    // The file format: written and read back unchanged (the delivered files are the built-in
    // layouts); a broken or foreign file falls back to the built-in layout with a message.
    void layoutFiles()
    {
        // With the environment variable set, the shipped layout files are rewritten from the
        // built-in layouts before being checked.
        if (qEnvironmentVariableIsSet("QOZT_UPDATE_GOLDEN")) {
            const QDir res(QFINDTESTDATA("../../resources/Reports"));
            QVERIFY(ReportLayout::builtInBill().save(res.filePath(QStringLiteral("BillDepot.qrl")), nullptr));
            QVERIFY(ReportLayout::builtInBom().save(res.filePath(QStringLiteral("BillBom.qrl")), nullptr));
        }
        // Each built-in layout must survive toXml and fromXml unchanged.
        for (const ReportLayout& l : { ReportLayout::builtInBill(), ReportLayout::builtInBom() }) {
            ReportLayout back;
            QString error;
            QVERIFY2(ReportLayout::fromXml(l.toXml(), &back, &error), qPrintable(error));
            QVERIFY(back == l);
        }
        for (const auto& [file, builtIn] : { std::pair { "BillDepot.qrl", ReportLayout::builtInBill() },
                 std::pair { "BillBom.qrl", ReportLayout::builtInBom() } }) {
            // The shipped files must load without error and equal the built-ins.
            const QString path = QFINDTESTDATA(QStringLiteral("../../resources/Reports/") + QLatin1String(file));
            QVERIFY2(!path.isEmpty(), file);
            QString error;
            const ReportLayout shipped = ReportLayout::loadOr(path, ReportLayout(), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(shipped == builtIn, file);
        }

        QTemporaryDir dir;
        const ReportLayout fallback = ReportLayout::builtInBill();
        // The error starts as "stale": a missing file gives the fallback silently and clears the
        // message.
        QString error = QStringLiteral("stale");
        QVERIFY(ReportLayout::loadOr(dir.filePath(QStringLiteral("none.qrl")), fallback, &error) == fallback);
        QVERIFY(error.isEmpty());

        // A custom layout tests a landscape page, a picture with binary bytes (the length is given
        // so NULs are kept), and text with XML special characters, edge spaces and a line break.
        // All of it must survive a save and a load.
        ReportLayout mine = ReportLayout::builtInBom();
        mine.landscape = true;
        ReportObject logo;
        logo.type = ReportObject::Type::Picture;
        logo.name = QStringLiteral("logo");
        logo.pictureData = QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
        mine.bands[0].objects << logo;
        mine.bands[1].objects[0].text = QStringLiteral("  <&\"> 两行\n文字 ");
        QVERIFY(mine.save(dir.filePath(QStringLiteral("mine.qrl")), &error));
        QVERIFY(ReportLayout::loadOr(dir.filePath(QStringLiteral("mine.qrl")), fallback, &error) == mine);
        QVERIFY(error.isEmpty());

        // The inputs are truncated XML, an unknown band kind, a non-numeric position, margins
        // wider than the page (60 + 60 > 100), non-XML bytes and an empty file. Each must give the
        // fallback layout and a message that it is used.
        const QList<QByteArray> broken = { "<report><band kind=\"detail\"><text x=\"1\">[Depot",
            "<report><band kind=\"middle\"/></report>",
            "<report><band kind=\"detail\"><text x=\"abc\"/></band></report>",
            "<report><page width=\"100\" marginLeft=\"60\" marginRight=\"60\"/></report>", "PK\x03\x04 binary", "" };
        for (const QByteArray& bytes : broken) {
            QFile f(dir.filePath(QStringLiteral("bad.qrl")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            QVERIFY2(ReportLayout::loadOr(f.fileName(), fallback, &error) == fallback, bytes.constData());
            QVERIFY2(error.contains(QStringLiteral("使用内置格式")), qPrintable(error));
        }
    }
};

QTEST_GUILESS_MAIN(TestBillReport)
#include "tst_billreport.moc"
