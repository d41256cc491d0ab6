/*
 * Reads spreadsheets with Workbook::read: xlsx files written at run time with libxlsxwriter, a
 * stored xls file, and CSV text in three encodings. Unreadable files must be refused with a
 * message that names the path. It then drives TdmImport through its stored mapping per kind,
 * autoMatch against sheet column names, and import. Import reports imported and failed counts with
 * per-row failures, writes nothing when interrupted or when the mapping is invalid, and applies
 * per-kind rules to goods, partners and opening stock. init() gives each test a fresh TestDb. The
 * temporary directory lives as long as the test object, so a file written again under the same
 * name replaces the old one.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "maintenance/TdmImport.h"
#include "maintenance/Workbook.h"

#include <QCryptographicHash>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <xlsxwriter.h>

// Spreadsheet files of every kind read into sheets, and rows imported into goods, partners and
// opening stock through their rules, on both databases.
class TestImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    // Holds every file the tests write; it is removed with the test object.
    QTemporaryDir m_dir;

    const Database& db() const { return m_t->db(); }
    int count(const QString& sql) const { return ScalarSql(db(), sql).toInt(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // A workbook of three sheets: goods rows with shared strings, numbers, a date, a boolean and an
    // empty cell; a header-only sheet; a sheet with other columns. With constantMemory the strings
    // are written inline instead of shared.
    QString writeXlsx(const QString& name, bool constantMemory, const QList<QStringList>& goodsRows) const
    {
        // libxlsxwriter takes a narrow C path, so the name is converted with QFile::encodeName.
        const QByteArray path = QFile::encodeName(file(name));
        lxw_workbook_options options {};
        // With constant_memory libxlsxwriter writes strings inline instead of into the shared
        // string table, giving the reader the other string form to handle.
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
        lxw_format* dateFormat = workbook_add_format(wb);
        format_set_num_format(dateFormat, "yyyy-mm-dd");
        lxw_worksheet* goods = workbook_add_worksheet(wb, "货品");
        const char* header[] = { "货品编码", "货品名称", "参考进价", "备注", "启用", "日期", "空列" };
        // Seven header columns. The last gets no data in any row, so the reader must pad each row
        // out to the header width.
        for (int c = 0; c < 7; ++c)
            worksheet_write_string(goods, 0, c, header[c], nullptr);
        for (int r = 0; r < goodsRows.size(); ++r) {
            const QStringList& row = goodsRows.at(r);
            worksheet_write_string(goods, r + 1, 0, row.at(0).toUtf8().constData(), nullptr);
            worksheet_write_string(goods, r + 1, 1, row.at(1).toUtf8().constData(), nullptr);
            // Written as a number, so the reader must render it as text such as 1.5.
            worksheet_write_number(goods, r + 1, 2, row.at(2).toDouble(), nullptr);
            // column 3 stays empty
            worksheet_write_boolean(goods, r + 1, 4, r % 2 == 0, nullptr);
            // Row 0 gets 2024-02-28 and row 1 gets 2024-02-29, a day only a leap year has. Later
            // rows keep alternating between the two.
            lxw_datetime day { 2024, 2, 28 + r % 2, 0, 0, 0 };
            worksheet_write_datetime(goods, r + 1, 5, &day, dateFormat);
        }
        // This sheet has a header but no data rows.
        lxw_worksheet* empty = workbook_add_worksheet(wb, "只有表头");
        worksheet_write_string(empty, 0, 0, "货品编码", nullptr);
        worksheet_write_string(empty, 0, 1, "货品名称", nullptr);
        // The third sheet, with English headers and the one row A1, 总仓, 5, is reused by
        // partnersAndOpeningStock as an opening-stock sheet.
        lxw_worksheet* other = workbook_add_worksheet(wb, "Other");
        worksheet_write_string(other, 0, 0, "GoodsCode", nullptr);
        worksheet_write_string(other, 0, 1, "Depot", nullptr);
        worksheet_write_string(other, 0, 2, "Qty", nullptr);
        worksheet_write_string(other, 1, 0, "A1", nullptr);
        worksheet_write_string(other, 1, 1, "总仓", nullptr);
        worksheet_write_number(other, 1, 2, 5, nullptr);
        // workbook_close is what writes the file. On failure the run stops, since every later
        // check would read a missing file.
        if (workbook_close(wb) != LXW_NO_ERROR)
            qFatal("workbook not written");
        return file(name);
    }
    static QList<QStringList> goodsRows(int n)
    {
        QList<QStringList> rows;
        // Codes are padded to three digits. For example i = 7 gives G007, name 货品7 and price
        // "7.5".
        for (int i = 1; i <= n; ++i)
            rows << QStringList { QStringLiteral("G%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("货品%1").arg(i),
                QString::number(i + 0.5) };
        return rows;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        // A short write stops the run rather than leave a partial file that a test would then read
        // as damaged.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("fixture not written");
        return file(name);
    }
    static QList<ImportMapping> goodsMapping(const Database& d, const QStringList& columns)
    {
        // Starts from the stored goods mapping and fills in the columns by name, the usual step
        // before an import.
        QList<ImportMapping> m = TdmImport(d).mapping(TdmImport::Kind::Goods);
        TdmImport::autoMatch(m, columns);
        return m;
    }

private slots:
    void init()
    {
        m_t = std::make_unique<TestDb>();
        QVERIFY(m_dir.isValid());
    }
    void cleanup() { m_t.reset(); }

    void xlsxCellsAndSheets_data()
    {
        QTest::addColumn<bool>("constantMemory");
        QTest::newRow("shared strings") << false;
        QTest::newRow("inline strings") << true;
    }
    void xlsxCellsAndSheets()
    {
        QFETCH(bool, constantMemory);
        // Both string forms must read back the same.
        const Workbook wb = Workbook::read(writeXlsx(QStringLiteral("g.xlsx"), constantMemory, goodsRows(2)));
        QCOMPARE(wb.sheetNames(), (QStringList { "货品", "只有表头", "Other" }));
        const Worksheet& s = wb.sheet(0);
        QCOMPARE(s.columns, (QStringList { "货品编码", "货品名称", "参考进价", "备注", "启用", "日期", "空列" }));
        QCOMPARE(s.rows.size(), 2);
        // Cells come back as text: the number as 1.5, the unwritten column as "", the boolean as
        // TRUE, the date as yyyy-mm-dd, and the data-less last column as "".
        QCOMPARE(s.rows.at(0), (QStringList { "G001", "货品1", "1.5", "", "TRUE", "2024-02-28", "" }));
        QCOMPARE(s.rows.at(1), (QStringList { "G002", "货品2", "2.5", "", "FALSE", "2024-02-29", "" }));
        QVERIFY(wb.sheet(1).rows.isEmpty());
        QCOMPARE(wb.sheet(1).columns, (QStringList { "货品编码", "货品名称" }));
        QCOMPARE(wb.sheet(2).columns, (QStringList { "GoodsCode", "Depot", "Qty" }));
        QCOMPARE(wb.sheet(2).rows.at(0), (QStringList { "A1", "总仓", "5" }));
    }

    void xlsFixture()
    {
        // Made by data/make_goods_xls.py (python3-xlwt).
        const QString path = QFINDTESTDATA("data/goods.xls");
        QVERIFY(!path.isEmpty());
        const Workbook wb = Workbook::read(path);
        QCOMPARE(wb.sheetNames(), (QStringList { "货品", "Sheet2" }));
        QCOMPARE(wb.sheet(0).columns, (QStringList { "货品编码", "货品名称", "参考进价", "备注", "上架日期" }));
        QCOMPARE(wb.sheet(0).rows.size(), 3);
        QCOMPARE(wb.sheet(0).rows.at(0), (QStringList { "X001", "螺丝刀", "12.5", "", "2024-03-01" }));
        // Only the first four cells of the second row are compared.
        QCOMPARE(wb.sheet(0).rows.at(1).mid(0, 4), (QStringList { "X002", "扳手", "30", "五金" }));
        QVERIFY(wb.sheet(1).rows.isEmpty());
        QCOMPARE(wb.sheet(1).columns, (QStringList { "单位编码", "单位名称" }));

        const ImportResult r = TdmImport(db()).import(TdmImport::Kind::Goods, goodsMapping(db(), wb.sheet(0).columns),
            wb.sheet(0).columns, wb.sheet(0).rows, QStringLiteral("admin"));
        QCOMPARE(r.message(), QStringLiteral("成功导入3条，失败0条"));
        QCOMPARE(ScalarSql(db(), "select goodsname from tGoods where goodscode = 'X002'").toString(),
            QStringLiteral("扳手"));
        // py holds the initials of the name's pinyin, BS for 扳手.
        QCOMPARE(ScalarSql(db(), "select py from tGoods where goodscode = 'X002'").toString(), QStringLiteral("BS"));
        QCOMPARE(ScalarSql(db(), "select inprice from tGoods where goodscode = 'X003'").toDouble(), 8.25);
    }

    void csvEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The text holds a quoted comma, doubled quotes inside a quoted field, CRLF line ends and
        // an empty last field.
        const QString text
            = QStringLiteral("货品编码,货品名称,备注\r\nC1,\"螺母, 大\",\"说\"\"明\"\"\"\r\nC2,垫圈,\r\n");
        QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("utf-8") << text.toUtf8();
        QStringEncoder gbk("GBK");
        // The same text in GBK, with no BOM to mark its encoding.
        QTest::newRow("gbk") << QByteArray(gbk.encode(text));
    }
    void csvEncodings()
    {
        QFETCH(QByteArray, bytes);
        const Workbook wb = Workbook::read(writeBytes(QStringLiteral("list.csv"), bytes));
        // A CSV gives one sheet, named after the file's base name.
        QCOMPARE(wb.sheetNames(), QStringList { "list" });
        QCOMPARE(wb.sheet(0).columns, (QStringList { "货品编码", "货品名称", "备注" }));
        // The quoted cells lose their outer quotes, and each doubled quote becomes a single quote.
        QCOMPARE(wb.sheet(0).rows, (QList<QStringList> { { "C1", "螺母, 大", "说\"明\"" }, { "C2", "垫圈", "" } }));
    }

    void unreadableFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Each row gives the file name, how the test body makes the file, and a word the error
        // message must contain.
        QTest::newRow("truncated") << "cut.xlsx"
                                   << "truncated"
                                   << "损坏";
        QTest::newRow("renamed text") << "text.xlsx"
                                      << "text"
                                      << "不是 Excel 工作簿";
        QTest::newRow("password") << "secret.xlsx"
                                  << "encrypted"
                                  << "密码";
        QTest::newRow("damaged xls") << "bad.xls"
                                     << "badxls"
                                     << "损坏";
        QTest::newRow("missing") << "none.xlsx"
                                 << "missing"
                                 << "不存在";
    }
    void unreadableFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The path is fixed before anything is written. For "missing" no branch writes, so the
        // file never exists.
        QString path = file(name);
        if (kind == u"truncated") {
            QFile whole(writeXlsx(QStringLiteral("whole.xlsx"), false, goodsRows(50)));
            QVERIFY(whole.open(QIODevice::ReadOnly));
            // Keeps the first two thirds of a 50-row workbook, so the file ends part way through.
            writeBytes(name, whole.readAll().left(whole.size() * 2 / 3));
        } else if (kind == u"text") {
            // CSV text saved under an xlsx name must be refused as not a workbook.
            writeBytes(name, "货品编码,货品名称\nA,B\n");
        } else if (kind == u"encrypted") {
            // A password-protected workbook is a compound file with an "EncryptedPackage" stream,
            // whatever its name says.
            QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
            cfb.append(QByteArray(504, '\0'));
            for (QChar c : QStringLiteral("EncryptedPackage"))
                cfb.append(static_cast<char>(c.unicode())).append('\0');
            cfb.append(QByteArray(1024, '\0'));
            writeBytes(name, cfb);
        } else if (kind == u"badxls") {
            QFile xls(QFINDTESTDATA("data/goods.xls"));
            QVERIFY(xls.open(QIODevice::ReadOnly));
            // The first 700 bytes of the valid xls file.
            writeBytes(name, xls.read(700));
        }
        // The goods count is taken first, so a refused read can be shown to have written nothing.
        const int goodsBefore = count("select count(*) from tGoods");
        try {
            const Workbook wb = Workbook::read(path);
            QFAIL("the file was read");
        } catch (const DbError& e) {
            // The message must contain the path with native separators and the reason word.
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QCOMPARE(count("select count(*) from tGoods"), goodsBefore);
    }

    void autoMatchAndSavedMapping()
    {
        // In each entry the second member is the item's name and the fourth the column chosen
        // before. "无此列" names no column of the sheet.
        QList<ImportMapping> rows { { 0, "Barcode", "barcode", "old", false },
            { 0, "货品名称", "goodsname", "x", true }, { 0, "无此列", "memo", "stale", false } };
        // Matching ignores letter case and keeps the sheet's spelling, so the item "Barcode" picks
        // column BARCODE.
        TdmImport::autoMatch(rows, { "货品名称", "BARCODE", "其他" });
        QCOMPARE(rows.at(0).fField, QStringLiteral("BARCODE"));
        QCOMPARE(rows.at(1).fField, QStringLiteral("货品名称"));
        QCOMPARE(rows.at(2).fField, QString()); // not matched: cleared

        const TdmImport dm(db());
        QList<ImportMapping> goods = dm.mapping(TdmImport::Kind::Goods);
        QCOMPARE(goods.first().fieldName, QStringLiteral("货品编码"));
        // isneed() shows √ for a required item, here the first, and nothing for an optional one
        // such as the third.
        QCOMPARE(goods.first().isneed(), QStringLiteral("√"));
        QCOMPARE(goods.at(2).isneed(), QString());
        TdmImport::autoMatch(goods, { "货品编码", "货品名称" });
        // Until saved the stored mapping is unchanged.
        QCOMPARE(dm.mapping(TdmImport::Kind::Goods).first().fField, QString());
        dm.saveMapping(TdmImport::Kind::Goods, goods);
        const QList<ImportMapping> stored = dm.mapping(TdmImport::Kind::Goods);
        // The saved list reads back equal, entry for entry.
        QCOMPARE(stored, goods);
        QCOMPARE(stored.at(1).fField, QStringLiteral("货品名称"));
        // Another kind's rows are untouched.
        for (const ImportMapping& m : dm.mapping(TdmImport::Kind::Custom))
            QVERIFY(m.fField.isEmpty());
    }

    void duplicateCodesCountedAsFailed()
    {
        // G003 and G007 exist already, so the third and seventh sheet rows clash with them.
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('G003', '已有'), ('G007', '已有')");
        const Workbook wb = Workbook::read(writeXlsx(QStringLiteral("ten.xlsx"), false, goodsRows(10)));
        const Worksheet& s = wb.sheet(0);
        QList<int> seen;
        const ImportResult r = TdmImport(db()).import(TdmImport::Kind::Goods, goodsMapping(db(), s.columns), s.columns,
            s.rows, QStringLiteral("admin"), [&](int done, int total) {
                seen << done;
                return total == 10;
            });
        QCOMPARE(r.imported, 8);
        QCOMPARE(r.failed, 2);
        QCOMPARE(r.message(), QStringLiteral("成功导入8条，失败2条"));
        // The callback runs once per row, after that row is handled.
        QCOMPARE(seen, (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
        // Failure rows count the data rows from 1, so the clash with G003 is row 3.
        QCOMPARE(r.failures.at(0).row, 3);
        QCOMPARE(r.failures.at(1).row, 7);
        QVERIFY(r.failures.at(0).reason.contains(QStringLiteral("编码重复")));
        // 2 existing goods plus 8 imported.
        QCOMPARE(count("select count(*) from tGoods"), 10);
        // The clashing row did not overwrite the existing name.
        QCOMPARE(ScalarSql(db(), "select goodsname from tGoods where goodscode = 'G003'").toString(),
            QStringLiteral("已有"));
        // The digits of the name stay in py, giving HP10. The category falls back to 成品 when no
        // column maps to it.
        QCOMPARE(ScalarSql(db(), "select py from tGoods where goodscode = 'G010'").toString(), QStringLiteral("HP10"));
        QCOMPARE(ScalarSql(db(), "select goodscategory from tGoods where goodscode = 'G010'").toString(),
            QStringLiteral("成品"));

        // The failed rows with their reasons, for the operator to mend.
        const QString out = file(QStringLiteral("failed.csv"));
        // Writes the failed rows to a CSV, which is read back with the same reader.
        TdmImport::writeFailures(out, s.columns, r);
        const Workbook back = Workbook::read(out);
        QCOMPARE(back.sheet(0).columns.last(), QStringLiteral("失败原因"));
        QCOMPARE(back.sheet(0).rows.size(), 2);
        // The first column holds the failure's row number, followed by the row's own cells.
        QCOMPARE(back.sheet(0).rows.at(1).mid(0, 3), (QStringList { "7", "G007", "货品7" }));
    }

    void interruptedImportWritesNothing()
    {
        const Workbook wb = Workbook::read(writeXlsx(QStringLiteral("five.xlsx"), false, goodsRows(5)));
        const Worksheet& s = wb.sheet(0);
        // The callback returns false once done reaches 3, which ends the import with a DbError.
        // The zero count after it shows that no rows already handled were kept.
        QVERIFY_THROWS_EXCEPTION(DbError,
            TdmImport(db()).import(TdmImport::Kind::Goods, goodsMapping(db(), s.columns), s.columns, s.rows,
                QStringLiteral("admin"), [](int done, int) { return done < 3; }));
        QCOMPARE(count("select count(*) from tGoods"), 0);
        // The connection is usable afterwards and a full import goes through.
        QCOMPARE(TdmImport(db())
                     .import(TdmImport::Kind::Goods, goodsMapping(db(), s.columns), s.columns, s.rows,
                         QStringLiteral("admin"))
                     .imported,
            5);
    }

    void mappingChecksBeforeWriting()
    {
        const QStringList columns { "货品编码", "货品名称" };
        const QList<QStringList> rows { { "A", "B" } };
        // A fresh mapping has no column chosen, so every required item is empty and the import is
        // refused before any row.
        QList<ImportMapping> m = TdmImport(db()).mapping(TdmImport::Kind::Goods);
        try {
            TdmImport(db()).import(TdmImport::Kind::Goods, m, columns, rows, "admin");
            QFAIL("imported without required columns");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("必选项不能为空！"));
        }
        // A saved mapping that names a column this sheet lacks.
        TdmImport::autoMatch(m, columns);
        // The third item now names a column this sheet lacks, which must also be refused without
        // writing.
        m[2].fField = QStringLiteral("规格");
        QVERIFY_THROWS_EXCEPTION(DbError, TdmImport(db()).import(TdmImport::Kind::Goods, m, columns, rows, "admin"));
        QCOMPARE(count("select count(*) from tGoods"), 0);
        // At most 51 columns may be fed.
        QStringList wide;
        QList<ImportMapping> many;
        // The loop runs from 0 through kMaxMappedColumns inclusive, making one column more than
        // the limit.
        for (int i = 0; i <= TdmImport::kMaxMappedColumns; ++i) {
            wide << QStringLiteral("c%1").arg(i);
            many << ImportMapping { 0, wide.last(), QStringLiteral("memo"), wide.last(), false };
        }
        try {
            // The one data row is the header list itself.
            TdmImport(db()).import(TdmImport::Kind::Goods, many, wide, { wide }, "admin");
            QFAIL("52 columns were fed");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("对应的数据项不能超过51个"));
        }
        // A header-only sheet imports nothing.
        TdmImport::autoMatch(m, columns);
        // With no rows the import neither throws nor counts anything.
        const ImportResult none = TdmImport(db()).import(TdmImport::Kind::Goods, m, columns, {}, "admin");
        QCOMPARE(none.imported + none.failed, 0);
    }

    void partnersAndOpeningStock()
    {
        // Category 批发 under type cust has code 01, which K1's typecode must take. 总仓 is the only
        // depot created.
        ExecSql(db(), "insert into tTree (\"type\", code, \"name\") values ('cust', '01', '批发')");
        ExecSql(db(), "insert into tType (\"type\", code, \"name\") values ('depot', '01', '总仓')");
        ExecSql(db(), "insert into tGoods (goodscode, goodsname) values ('A1', '甲')");
        const QStringList cc { "单位编码", "单位名称", "单位类别", "期初应收款" };
        // K2 repeats K1's name, K3 names an unknown category and K4 has a negative opening
        // receivable. Only K1 and K5 import.
        const QList<QStringList> custRows { { "K1", "华东商行", "批发", "500.5" }, { "K2", "华东商行", "", "" },
            { "K3", "西部", "无此类", "" }, { "K4", "南方", "", "-3" }, { "K5", "北方", "", "" } };
        QList<ImportMapping> cm = TdmImport(db()).mapping(TdmImport::Kind::Custom);
        TdmImport::autoMatch(cm, cc);
        const ImportResult cr = TdmImport(db()).import(TdmImport::Kind::Custom, cm, cc, custRows, "admin");
        QCOMPARE(cr.message(), QStringLiteral("成功导入2条，失败3条")); // same name, unknown category, negative
        QCOMPARE(
            ScalarSql(db(), "select typecode from tCustom where custcode = 'K1'").toString(), QStringLiteral("01"));
        QCOMPARE(ScalarSql(db(), "select startmoneys from tCustom where custcode = 'K1'").toDouble(), 500.5);
        QCOMPARE(ScalarSql(db(), "select py from tCustom where custcode = 'K5'").toString(), QStringLiteral("BF"));

        const Workbook wb = Workbook::read(writeXlsx(QStringLiteral("s.xlsx"), false, goodsRows(1)));
        const Worksheet& other = wb.sheet(2);
        QList<ImportMapping> sm = TdmImport(db()).mapping(TdmImport::Kind::Start);
        // Columns are chosen by hand. "goodscode" still finds GoodsCode because letter case is
        // ignored.
        sm[0].fField = "goodscode"; // chosen by hand, letter case ignored
        sm[1].fField = "Depot";
        sm[2].fField = "Qty";
        QList<QStringList> rows = other.rows;
        // The sheet's own row A1, 总仓, 5 comes first and imports. The added A1 at 总仓 is then a
        // duplicate.
        rows << QStringList { "A1", "总仓", "2" } << QStringList { "B9", "总仓", "1" }
             << QStringList { "A1", "分仓", "1" } << QStringList { "A1", "总仓x", "abc" };
        const ImportResult sr = TdmImport(db()).import(TdmImport::Kind::Start, sm, other.columns, rows, "admin");
        // duplicate goods and depot, unknown goods, unknown depot, no number
        QCOMPARE(sr.message(), QStringLiteral("成功导入1条，失败4条"));
        // qty stays 5: the duplicate's 2 was neither added nor used in its place.
        QCOMPARE(ScalarSql(db(), "select qty from tStart where goodscode = 'A1'").toDouble(), 5.0);
        // Opening stock rows do not post to the running stock.
        QCOMPARE(count("select count(*) from tDepot"), 0);
        QCOMPARE(count("select count(*) from tInOut"), 0);
    }

    void billsBlockOpeningImport()
    {
        // hasBills() turns true as soon as tBill holds any row, whatever its type or audit state.
        QVERIFY(!TdmImport(db()).hasBills());
        ExecSql(db(), "insert into tBill (billcode, billtype) values ('X1', '采购入库')");
        QVERIFY(TdmImport(db()).hasBills());
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
