/*
 * Tests the partner data module against a shared test database: each test starts with tCustom and
 * tBill empty. Partners are added through TdmCustom::save, which runs the module's checks. Rows
 * can also be added with insertRaw, which skips those checks to create states the module would
 * refuse, such as a NULL name or a repeated name. The tests compare check() with save(), trace
 * saved and loaded fields, and test the parsing of opening amounts. They also cover automatic code
 * numbering, the list filters and the search-column titles from the tFieldShow layout. Finally,
 * they cover the batch category change and deletion, which is blocked while a bill names the
 * partner.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmCustom.h"

#include <QSqlRecord>
#include <QtTest>
#include <memory>

// Registers the enum so it can be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(TdmCustom::Check)

// Partners: save checks, codes, the list filters, category change and deletion, on both databases.
class TestCustom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    const Database& db() const { return m_t->db(); }

    CustomRecord record(const QString& code, const QString& name) const
    {
        CustomRecord r;
        r.custcode = code;
        r.custname = name;
        return r;
    }
    // This goes through save, so the module's checks apply: adding a code or name that is already
    // taken throws instead of inserting a row.
    qint64 add(const QString& code, const QString& name, const QString& typeCode = QString(),
        const QString& typeName = QString()) const
    {
        CustomRecord r = record(code, name);
        r.typecode = typeCode;
        r.custtype = typeName;
        return TdmCustom(db()).save(r);
    }
    // Rows written behind the module's back (an import, an older program) may break its rules.
    void insertRaw(const QVariant& code, const QVariant& name, const QString& typeCode = QString()) const
    {
        // A null QVariant passed as the name is stored as a NULL custname, a state that save would
        // never write.
        ExecSql(db(), QStringLiteral("insert into tCustom (custcode, custname, typecode) values (?, ?, ?)"),
            { code, name, typeCode });
    }
    // Gives the custcode of each row that openList returns, in the list's order.
    QStringList listed(const CustomFilter& f) const
    {
        QSqlQuery q = TdmCustom(db()).openList(f);
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("custcode")).toString();
        return out;
    }
    // Writes the code-check flag (as 1 or 0) and the prefix into every row of tSoftInfo.
    void setCodeOptions(bool on, const QString& prefix) const
    {
        ExecSql(db(), QStringLiteral("update tSoftInfo set custcodecheck = ?, custcode = ?"), { on ? 1 : 0, prefix });
    }

private slots:
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        // tBill is cleared too, because a bill that names a partner stops that partner from being
        // deleted.
        ExecSql(db(), QStringLiteral("delete from tCustom"));
        ExecSql(db(), QStringLiteral("delete from tBill"));
    }

    // The checks of a save run in a fixed order; the first that fails decides.
    void saveChecks_data()
    {
        QTest::addColumn<bool>("editFirst"); // edit the stored partner 甲 instead of adding one
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<TdmCustom::Check>("result");
        using C = TdmCustom::Check;
        QTest::newRow("new partner") << false << "WL0002"
                                     << "乙公司" << C::Ok;
        QTest::newRow("empty code") << false << ""
                                    << "乙公司" << C::EmptyCode;
        QTest::newRow("blank code") << false << "   "
                                    << "乙公司" << C::EmptyCode;
        QTest::newRow("both empty: code first") << false << ""
                                                << "" << C::EmptyCode;
        QTest::newRow("empty name") << false << "WL0002"
                                    << "  " << C::EmptyName;
        QTest::newRow("duplicate code") << false << "WL0001"
                                        << "乙公司" << C::CodeTaken;
        QTest::newRow("duplicate code with spaces") << false << " WL0001 "
                                                    << "乙公司" << C::CodeTaken;
        // Both the code and the name are taken here, and CodeTaken wins because the code is
        // checked first.
        QTest::newRow("duplicate code before duplicate name") << false << "WL0001"
                                                              << "甲公司" << C::CodeTaken;
        QTest::newRow("duplicate name") << false << "WL0002"
                                        << "甲公司" << C::NameTaken;
        QTest::newRow("duplicate name with spaces") << false << "WL0002"
                                                    << " 甲公司  " << C::NameTaken;
        // Codes are compared with letter case, so "wl0001" does not clash with "WL0001".
        QTest::newRow("code letter case differs") << false << "wl0001"
                                                  << "乙公司" << C::Ok;
        // With the id set to the stored partner, that row is left out of the duplicate checks, so
        // it keeps its own code and name.
        QTest::newRow("edit keeps its own code and name") << true << "WL0001"
                                                          << "甲公司" << C::Ok;
        QTest::newRow("edit takes another's code") << true << "WL0009"
                                                   << "甲公司" << C::CodeTaken;
        // The row keeps its own code WL0001, but takes the name 丙公司, which belongs to WL0009.
        QTest::newRow("edit takes another's name") << true << "WL0001"
                                                   << "丙公司" << C::NameTaken;
        QTest::newRow("edit renames") << true << "WL0001"
                                      << "甲贸易公司" << C::Ok;
    }
    void saveChecks()
    {
        QFETCH(bool, editFirst);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(TdmCustom::Check, result);
        // The same two partners exist in every row of the data table: WL0001 甲公司, whose id is used
        // for the edit rows, and WL0009 丙公司.
        const qint64 first = add(QStringLiteral("WL0001"), QStringLiteral("甲公司"));
        add(QStringLiteral("WL0009"), QStringLiteral("丙公司"));
        TdmCustom dm(db());
        CustomRecord r = record(code, name);
        if (editFirst)
            r.id = first;
        QCOMPARE(dm.check(r), result);
        // The count is taken after the fixture has been added. Only a successful new partner adds
        // one; an edit or a refusal leaves the count as it was.
        const int before = ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt();
        if (result == TdmCustom::Check::Ok) {
            const qint64 id = dm.save(r);
            // The name is compared trimmed because save trims it, for example " 甲公司  " is stored
            // as "甲公司".
            QCOMPARE(dm.load(id)->custname, name.trimmed());
        } else {
            // save() refuses on its own, with the check's message, and writes nothing.
            try {
                dm.save(r);
                QFAIL("save did not refuse");
            } catch (const DbError& e) {
                QCOMPARE(e.message(), TdmCustom::checkMessage(result));
            }
            // After a refused edit, the stored partner still has its original name.
            QCOMPARE(dm.load(first)->custname, QStringLiteral("甲公司"));
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt(),
            before + (result == TdmCustom::Check::Ok && !editFirst ? 1 : 0));
    }

    void checkMessages()
    {
        // The messages are compared exactly, including the doubled full-width and ASCII marks. The
        // NameTaken message is only checked by its start.
        QCOMPARE(TdmCustom::checkMessage(TdmCustom::Check::EmptyCode), QStringLiteral("请输入单位编码！!"));
        QCOMPARE(TdmCustom::checkMessage(TdmCustom::Check::EmptyName), QStringLiteral("请输入单位名称！!"));
        QCOMPARE(TdmCustom::checkMessage(TdmCustom::Check::CodeTaken), QStringLiteral("编码重复，请重新输入！"));
        QVERIFY(TdmCustom::checkMessage(TdmCustom::Check::NameTaken).startsWith(QStringLiteral("单位名称重复")));
    }

    // Every column goes in and comes back; texts trimmed, the memo as typed, amounts exact.
    void saveAndLoadEveryColumn()
    {
        CustomRecord r;
        // The texts have spaces, and some have apostrophes, to check trimming and quoting on every
        // column. The memo has both a newline and spaces, and it must come back unchanged.
        r.custcode = QStringLiteral(" WL0007 ");
        r.custname = QStringLiteral(" O'Neil 贸易 ");
        r.zone = QStringLiteral("华东 ");
        r.py = QStringLiteral("ONMY");
        r.custtype = QStringLiteral("批发");
        r.typecode = QStringLiteral("0102");
        r.zip = QStringLiteral("200000");
        r.fr = QStringLiteral("王五");
        r.tel = QStringLiteral("021-1");
        r.mobile = QStringLiteral("139");
        r.fax = QStringLiteral("021-2");
        r.contact = QStringLiteral("赵六");
        r.website = QStringLiteral("http://x.cn");
        r.email = QStringLiteral("a@x.cn");
        r.address = QStringLiteral("南京路 1 号");
        r.carriageaddress = QStringLiteral("仓库 2 号");
        r.accountname = QStringLiteral("O'Neil");
        r.companycode = QStringLiteral("C-9");
        r.bankname = QStringLiteral("工行");
        r.account = QStringLiteral("6222");
        r.taxcode = QStringLiteral("T-1");
        r.memo = QStringLiteral("  第一行\n第二行  ");
        r.startmoneys = Money("1234567.89");
        r.startmoneyf = Money("0.01");
        r.maker = QStringLiteral("admin");
        r.editor = QStringLiteral("张三");
        TdmCustom dm(db());
        const qint64 id = dm.save(r);
        QVERIFY(id > 0);
        const CustomRecord back = *dm.load(id);
        QCOMPARE(back.custcode, QStringLiteral("WL0007"));
        QCOMPARE(back.custname, QStringLiteral("O'Neil 贸易"));
        QCOMPARE(back.zone, QStringLiteral("华东"));
        QCOMPARE(back.typecode, QStringLiteral("0102"));
        QCOMPARE(back.carriageaddress, QStringLiteral("仓库 2 号"));
        QCOMPARE(back.taxcode, QStringLiteral("T-1"));
        QCOMPARE(back.memo, r.memo);
        QCOMPARE(back.startmoneys, Money("1234567.89"));
        QCOMPARE(back.startmoneyf, Money("0.01"));
        QCOMPARE(back.editor, QStringLiteral("张三"));
        // Stored values are exact to the cent for the reports that sum them.
        QCOMPARE(ScalarSql(db(),
                     QStringLiteral("select %1 from tCustom where id = ?")
                         .arg(db().round4(QStringLiteral("startmoneys + startmoneyf"))),
                     { id })
                     .toString()
                     .toDouble(),
            1234567.9);
        // The SQL comparison is true only if the code was stored with no spaces, so it shows the
        // code was trimmed before it was written.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select trim(custcode) = custcode from tCustom where id = ?"), { id })
                     .toBool(),
            true);

        // Editing writes over the same row.
        CustomRecord edit = back;
        edit.startmoneys = Money("0.1");
        edit.startmoneyf = Money("0.2");
        QCOMPARE(dm.save(edit), id);
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt(), 1);
        const CustomRecord again = *dm.load(id);
        // The sum 0.1 + 0.2 must be exactly 0.3, both as Money values and in SQL, where exactly
        // one row has a rounded sum equal to 0.3.
        QCOMPARE(again.startmoneys + again.startmoneyf, Money("0.3"));
        QCOMPARE(
            ScalarSql(db(),
                QStringLiteral("select count(*) from tCustom where %1 = %2")
                    .arg(db().round4(QStringLiteral("startmoneys + startmoneyf")), db().round4(QStringLiteral("0.3"))))
                .toInt(),
            1);
    }

    void editOfDeletedPartnerFails()
    {
        TdmCustom dm(db());
        const qint64 id = add(QStringLiteral("WL0001"), QStringLiteral("甲"));
        CustomRecord r = *dm.load(id);
        dm.remove(id);
        // The record still has the id of the deleted row. Saving it throws instead of inserting it
        // again, as the count of zero shows.
        QVERIFY_THROWS_EXCEPTION(DbError, dm.save(r));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt(), 0);
    }

    // An opening amount box: digits and one point; an empty box or any other text is no number.
    void amountFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("value");
        QTest::newRow("zero") << "0" << true << "0";
        QTest::newRow("cents") << "12.34" << true << "12.34";
        // Spaces around the number are trimmed. A minus sign, an exponent and full-width digits
        // all make the text invalid, as does an empty box.
        QTest::newRow("spaces around") << " 7 " << true << "7";
        QTest::newRow("four places") << "0.0001" << true << "0.0001";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        QTest::newRow("empty") << "" << false << "0";
        QTest::newRow("two points") << "1.2.3" << false << "0";
        QTest::newRow("point only") << "." << false << "0";
        QTest::newRow("letters") << "12a" << false << "0";
        QTest::newRow("negative") << "-5" << false << "0";
        QTest::newRow("exponent") << "1e3" << false << "0";
        QTest::newRow("full-width digits") << "１２" << false << "0";
    }
    void amountFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, value);
        if (!valid) {
            // The second argument is the title of the field the amount belongs to.
            QVERIFY_THROWS_EXCEPTION(DbError, TdmCustom::amountFromText(text, QStringLiteral("期初应收款")));
            return;
        }
        QCOMPARE(TdmCustom::amountFromText(text, QStringLiteral("期初应收款")), Money(value));
    }

    // The check also applies to a negative value set on the record directly, not only to typed
    // text. The refusal writes no row.
    void negativeAmountRefused()
    {
        CustomRecord r = record(QStringLiteral("WL0001"), QStringLiteral("甲"));
        r.startmoneyf = Money("-1");
        QVERIFY_THROWS_EXCEPTION(DbError, TdmCustom(db()).save(r));
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tCustom")).toInt(), 0);
    }

    // Automatic codes: the prefix and a four-digit sequence after the highest one in use.
    void newCode_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first with prefix") << "WL" << QStringList() << "WL0001";
        // The next code follows the highest number, not the last one saved: the highest here is
        // 12, so the result is WL0013.
        QTest::newRow("after the highest") << "WL" << QStringList { "WL0001", "WL0012", "WL0003" } << "WL0013";
        // KH0100 has another prefix, so it is ignored; the highest WL number is 2, which gives
        // WL0003.
        QTest::newRow("other prefixes ignored") << "WL" << QStringList { "KH0100", "WL0002" } << "WL0003";
        QTest::newRow("no prefix") << "" << QStringList { "0001", "0009" } << "0010";
        // With no prefix, only codes of exactly four digits count, so A0009 is skipped and 0009 is
        // followed by 0010.
        QTest::newRow("no prefix, a longer code is not in the sequence")
            << "" << QStringList { "0009", "A0009" } << "0010";
        // No four-digit number comes after 9999, so the first gap is used instead: 1 and 2 are
        // taken, which gives WL0003.
        QTest::newRow("after 9999 the lowest free number")
            << "WL" << QStringList { "WL0001", "WL0002", "WL9999" } << "WL0003";
    }
    void newCode()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        // Each partner gets a different name, 单位1, 单位2 and so on, so the name check never refuses
        // a code from the list.
        int n = 0;
        for (const QString& code : existing)
            add(code, QStringLiteral("单位%1").arg(++n));
        const QString code = TdmCustom(db()).newCode(prefix);
        QCOMPARE(code, expected);
        // The returned code must not already be in use.
        QVERIFY(!TdmCustom(db()).codeTaken(code));
    }

    // The list: rows with a name, in id order, narrowed by search text and category.
    void listFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typeCode");
        QTest::addColumn<QStringList>("expected");
        // C6 never appears because its custname is NULL. C7 is listed even though it was inserted
        // raw.
        const QStringList all { "C1", "C2", "C3", "C4", "C5", "C7" };
        QTest::newRow("everything") << ""
                                    << ""
                                    << "" << all;
        QTest::newRow("empty search text: no search") << "custname"
                                                      << ""
                                                      << "" << all;
        QTest::newRow("name contains") << "custname"
                                       << "贸易"
                                       << "" << QStringList { "C1", "C3" };
        QTest::newRow("letter case ignored") << "custname"
                                             << "abc"
                                             << "" << QStringList { "C2" };
        // % and _ are matched as plain characters: "100%" matches only C4, and "a_b" matches C5
        // but not C7 "axb".
        QTest::newRow("percent taken literally") << "custname"
                                                 << "100%"
                                                 << "" << QStringList { "C4" };
        QTest::newRow("underscore taken literally") << "custname"
                                                    << "a_b"
                                                    << "" << QStringList { "C5" };
        QTest::newRow("quote in the text") << "custname"
                                           << "O'N"
                                           << "" << QStringList { "C3" };
        // "021" matches C2 "021-1" and C3 "021-2", but not C1 "010".
        QTest::newRow("other column") << "tel"
                                      << "021"
                                      << "" << QStringList { "C2", "C3" };
        QTest::newRow("column of a reserved word") << "memo"
                                                   << "VIP"
                                                   << "" << QStringList { "C1" };
        // A money column is searched as text: "12.5" matches only C2, whose receivable is 12.5.
        QTest::newRow("money column") << "startmoneys"
                                      << "12.5"
                                      << "" << QStringList { "C2" };
        // The category filter matches codes that start with the chosen code: 01 matches C1 (01),
        // C2 (0101) and C3 (010101). C6 also has 01 but is left out because it has no name.
        QTest::newRow("category and below") << ""
                                            << ""
                                            << "01" << QStringList { "C1", "C2", "C3" };
        // 0101 takes in itself and 010101, but not the parent code 01.
        QTest::newRow("sub-category only") << ""
                                           << ""
                                           << "0101" << QStringList { "C2", "C3" };
        QTest::newRow("other category") << ""
                                        << ""
                                        << "02" << QStringList { "C4" };
        QTest::newRow("search within category") << "custname"
                                                << "贸易"
                                                << "0101" << QStringList { "C3" };
        QTest::newRow("nothing found") << "custname"
                                       << "没有"
                                       << "" << QStringList();
    }
    void listFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, typeCode);
        QFETCH(QStringList, expected);
        auto put = [this](const char* code, const char* name, const char* type, const char* tel, const char* memo,
                       const char* start) {
            CustomRecord r = record(QString::fromUtf8(code), QString::fromUtf8(name));
            r.typecode = QString::fromUtf8(type);
            r.tel = QString::fromUtf8(tel);
            r.memo = QString::fromUtf8(memo);
            r.startmoneys = Money(start);
            TdmCustom(db()).save(r);
        };
        put("C1", "甲贸易", "01", "010", "VIP 客户", "0");
        put("C2", "ABC 公司", "0101", "021-1", "", "12.5");
        put("C3", "O'Neil 贸易", "010101", "021-2", "", "0");
        put("C4", "100% 公司", "02", "", "", "0");
        put("C5", "a_b", "", "", "", "0");
        // C6 has category 01, so the category rows would list it if rows with a NULL name were not
        // left out.
        insertRaw(QStringLiteral("C6"), QVariant(QMetaType(QMetaType::QString)), QStringLiteral("01"));
        // Would match "a_b" if the underscore were a wildcard.
        insertRaw(QStringLiteral("C7"), QStringLiteral("axb"), QStringLiteral("03"));
        CustomFilter f;
        f.searchField = field;
        f.searchText = text;
        f.typeCode = typeCode;
        QCOMPARE(listed(f), expected);
    }

    void searchOnUnknownColumnRefused()
    {
        CustomFilter f;
        f.searchText = QStringLiteral("x");
        // A name that does not exist, a string shaped like an SQL fragment, and a quoted column
        // name are all refused with DbError.
        for (const char* field : { "nosuch", "custname) or (1=1", "\"custname\"" }) {
            f.searchField = QString::fromUtf8(field);
            QVERIFY_THROWS_EXCEPTION(DbError, TdmCustom(db()).openList(f));
        }
    }

    // The search column chooser lists the "cust" layout's titles; each names a column of tCustom.
    void searchTitlesFromLayout()
    {
        TdmCustom dm(db());
        const QStringList titles = dm.searchTitles();
        QVERIFY(titles.size() >= 20);
        QCOMPARE(titles.first(), QStringLiteral("单位编码"));
        QCOMPARE(dm.searchField(QStringLiteral("单位名称")), QStringLiteral("custname"));
        QCOMPARE(dm.searchField(QStringLiteral("期初应收款")), QStringLiteral("startmoneys"));
        // A title that is not in the layout maps to an empty field name.
        QCOMPARE(dm.searchField(QStringLiteral("没有这一列")), QString());
        CustomFilter f;
        f.searchText = QStringLiteral("x");
        for (const QString& title : titles) {
            f.searchField = dm.searchField(title);
            QVERIFY2(!f.searchField.isEmpty(), qPrintable(title));
            dm.openList(f); // throws for a column tCustom does not have
        }
    }

    // The opening amounts are money columns of the layout: hidden without the money right.
    void layoutMarksMoneyColumns()
    {
        // The query picks out the cust and account layout rows that have either the money flag or
        // three decimal places; each one must have both.
        QSqlQuery q = OpenSql(db(),
            QStringLiteral("select tablename, field, showmoney, dotsize from tFieldShow where tablename in (?, ?) "
                           "and (showmoney = 1 or dotsize = 3) order by tablename, field"),
            { QStringLiteral("cust"), QStringLiteral("account") });
        QStringList money;
        while (q.next()) {
            QCOMPARE(q.value(2).toInt(), 1);
            QCOMPARE(q.value(3).toInt(), 3);
            money << q.value(0).toString() + u'.' + q.value(1).toString();
        }
        // Exactly three columns are flagged, and they are the opening amounts of accounts and
        // partners.
        QCOMPARE(money,
            QStringList({ QStringLiteral("account.startmoney"), QStringLiteral("cust.startmoneyf"),
                QStringLiteral("cust.startmoneys") }));
    }

    // The batch change puts every partner of the chosen names into the category, nothing else.
    void changeCategory()
    {
        add(QStringLiteral("C1"), QStringLiteral("甲"), QStringLiteral("01"), QStringLiteral("旧"));
        add(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("01"), QStringLiteral("旧"));
        add(QStringLiteral("C3"), QStringLiteral("丙"), QStringLiteral("02"), QStringLiteral("其他"));
        insertRaw(QStringLiteral("C4"), QStringLiteral("甲")); // a duplicate name from an import
        TdmCustom dm(db());
        // Three rows change: C1 and the imported C4, which are both named 甲, and C3, named 丙. C2 乙
        // keeps its old category.
        QCOMPARE(dm.changeCategory(
                     { QStringLiteral("甲"), QStringLiteral("丙") }, QStringLiteral("0301"), QStringLiteral("零售")),
            3);
        QSqlQuery q
            = OpenSql(db(), QStringLiteral("select custcode, typecode, custtype from tCustom order by custcode"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        QCOMPARE(rows,
            QStringList({ QStringLiteral("C1 0301 零售"), QStringLiteral("C2 01 旧"), QStringLiteral("C3 0301 零售"),
                QStringLiteral("C4 0301 零售") }));
        // An empty list of names changes no row and returns 0.
        QCOMPARE(dm.changeCategory({}, QStringLiteral("01"), QStringLiteral("x")), 0);
    }

    // A partner that bills name is not deleted; once nothing names it, it is, and its name is
    // free again.
    void deleteRefusedWhileBillsNameIt()
    {
        const qint64 id = add(QStringLiteral("C1"), QStringLiteral("甲公司"));
        add(QStringLiteral("C2"), QStringLiteral("乙公司"));
        // The bill names the partner by custname, not by id or code, and that alone is enough to
        // block the delete.
        ExecSql(db(), QStringLiteral("insert into tBill (billcode, custname, billtype) values (?, ?, ?)"),
            { QStringLiteral("XS202401010001"), QStringLiteral("甲公司"), QStringLiteral("销售出库") });
        TdmCustom dm(db());
        QVERIFY_THROWS_EXCEPTION(RecordInUse, dm.remove(id));
        QVERIFY(dm.load(id));
        // The refused partner is still listed beside C2.
        QCOMPARE(listed({}), (QStringList { QStringLiteral("C1"), QStringLiteral("C2") }));
        ExecSql(db(), QStringLiteral("delete from tBill"));
        dm.remove(id);
        QVERIFY(!dm.load(id));
        QCOMPARE(listed({}), QStringList { QStringLiteral("C2") });
        // After the delete, the name no longer counts as taken, so a new partner may use it.
        QVERIFY(!dm.nameTaken(QStringLiteral("甲公司")));
    }
};

QTEST_GUILESS_MAIN(TestCustom)
#include "tst_custom.moc"
