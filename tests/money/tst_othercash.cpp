/*
 * Tests TdmOtherCash on the shared TestDb. It covers item names chosen by type, the listing of
 * entries with signed amounts and its filters, the save validation messages and which one wins,
 * renumbering when a proposed code is already stored, and the vCash view that shows saved entries
 * as account movements. init empties tOtherCash and removes the income and expense rows of tType
 * before each test, so codes, counts and lists depend only on what that test writes. Each
 * TdmOtherCash is built on the same Database, so the tables are the only state shared between
 * calls.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "money/TdmOtherCash.h"

#include <QtTest>
#include <memory>

// Other income and expense on both databases: signed amounts in the list, items by type, the
// save checks in their order, kind and sign kept on edit, the entries as account movements.
class TestOtherCash : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // Shortcut to the connection owned by m_t; it is usable only between initTestCase and
    // cleanupTestCase.
    const Database& db() const { return m_t->db(); }
    // Builds an input that passes every save check, so each test changes only the field it
    // exercises. The date is fixed so that numbers generated for it are predictable, and the
    // amount stays text because parsing it is part of the save checks.
    static OtherCashInput input(const QString& item, const QString& money)
    {
        OtherCashInput in;
        in.adddate = QDate(2024, 3, 5);
        in.othercashname = item;
        in.account = QStringLiteral("现金");
        in.cashtype = QStringLiteral("现金");
        in.moneyText = money;
        in.user = QStringLiteral("张三");
        return in;
    }
    // Counts the rows vCash shows for one code, that is, how many account movements an entry
    // currently produces: 1 after a save and 0 after removal.
    int movements(const QString& code) const
    {
        return ScalarSql(db(), QStringLiteral("select count(*) from vCash where billcode = ?"), { code }).toInt();
    }

private slots:
    // One TestDb serves the whole class; init clears the tables each test touches instead of
    // rebuilding the database.
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    void init()
    {
        ExecSql(db(), QStringLiteral("delete from tOtherCash"));
        // Only the income and expense types are removed, so other tType rows survive between
        // tests.
        ExecSql(db(), QStringLiteral("delete from tType where \"type\" in ('income', 'expend')"));
    }

    void itemsByType()
    {
        // n gives each inserted type row a distinct code. The employee row shows that 全部 lists
        // only income and expense items: 3 of the 4 rows inserted.
        int n = 0;
        for (const auto& [type, name] : { std::pair { "income", "利息" }, std::pair { "expend", "房租" },
                 std::pair { "expend", "水电" }, std::pair { "employee", "张三" } })
            ExecSql(db(), QStringLiteral("insert into tType (\"type\", code, \"name\") values (?, ?, ?)"),
                { QLatin1String(type), QString::number(++n), QString::fromUtf8(name) });
        const TdmOtherCash oc(db());
        // 费用 selects the expend rows and 收入 the income rows.
        QCOMPARE(oc.itemNames(QStringLiteral("费用")), QStringList({ "房租", "水电" }));
        QCOMPARE(oc.itemNames(QStringLiteral("收入")), QStringList({ "利息" }));
        QCOMPARE(oc.itemNames(QStringLiteral("全部")).size(), 3);
    }

    // An expense of 300 lists with -300; the type and item filters; edit keeps kind and sign;
    // delete takes the entry out of the account's movements.
    void expenseListEditDelete()
    {
        const TdmOtherCash oc(db());
        // The item name is padded with spaces; loading the saved record later gives it back
        // trimmed.
        OtherCashInput ex = input(QStringLiteral(" 房租 "), QStringLiteral("300"));
        ex.cashcode = oc.newNumber(QStringLiteral("ZC"), QDate(2024, 3, 5));
        // The first code of the day for prefix ZC ends in 0001. After it is saved, the next ZC
        // code is 0002, while the SR entry saved in between does not advance the ZC sequence.
        QCOMPARE(ex.cashcode, QStringLiteral("ZC202403050001"));
        oc.save(QStringLiteral("ZC"), ex, true);
        OtherCashInput in = input(QStringLiteral("利息"), QStringLiteral("12.5"));
        in.cashcode = oc.newNumber(QStringLiteral("SR"), QDate(2024, 3, 5));
        oc.save(QStringLiteral("SR"), in, true);
        QCOMPARE(oc.newNumber(QStringLiteral("ZC"), QDate(2024, 3, 5)), QStringLiteral("ZC202403050002"));

        // Turns each listed row into code=amount with two decimals and appends a marker when
        // count() for the same filter disagrees with the rows returned, so every comparison also
        // checks count().
        auto listed = [&](const QString& type, const QString& item) {
            const OtherCashFilter f { QDate(2024, 3, 5), QDate(2024, 3, 5), type, item };
            QSqlQuery q = oc.openList(f);
            QStringList out;
            while (q.next())
                out << q.value(QStringLiteral("cashcode")).toString() + u'='
                        + Money(q.value(QStringLiteral("tmon"))).toString(2);
            if (oc.count(f) != out.size())
                out << QStringLiteral("count differs");
            return out;
        };
        QCOMPARE(listed(QStringLiteral("全部"), QString()),
            QStringList({ "SR202403050001=12.50", "ZC202403050001=-300.00" }));
        QCOMPARE(listed(QStringLiteral("费用"), QString()), QStringList({ "ZC202403050001=-300.00" }));
        QCOMPARE(listed(QStringLiteral("收入"), QString()), QStringList({ "SR202403050001=12.50" }));
        QCOMPARE(listed(QStringLiteral("全部"), QStringLiteral("房租")), QStringList({ "ZC202403050001=-300.00" }));
        // The item filter must match the whole name; a part of it finds nothing.
        QCOMPARE(listed(QStringLiteral("全部"), QStringLiteral("房")), QStringList());

        ex.moneyText = QStringLiteral("320");
        // Saved as an edit (false), the record keeps its stored kind and negative sign, so the
        // prefix passed here does not change them.
        oc.save(QStringLiteral("SR"), ex, false); // even through the other prefix
        const OtherCashRecord r = *oc.load(ex.cashcode);
        QCOMPARE(r.othercashtype, QStringLiteral("支出"));
        QCOMPARE(r.sign, -1);
        QCOMPARE(r.othercashname, QStringLiteral("房租"));
        QCOMPARE(r.money, Money(320));

        QCOMPARE(movements(ex.cashcode), 1);
        // vCash holds the amount and the sign in separate columns; their product is the signed
        // movement, -320 after the edit.
        QCOMPARE(Money(ScalarSql(db(), QStringLiteral("select paymoney * \"sign\" from vCash where billcode = ?"),
                     { ex.cashcode })),
            Money(-320));
        // remove reports whether a row went away, so a second call on the same code gives false.
        QVERIFY(oc.remove(ex.cashcode));
        QCOMPARE(movements(ex.cashcode), 0);
        QVERIFY(!oc.remove(ex.cashcode));
        // Saving as an edit once the entry is gone throws DbError instead of recreating it.
        QVERIFY_THROWS_EXCEPTION(DbError, oc.save(QStringLiteral("ZC"), ex, false));
    }

    void saveChecksInOrder_data()
    {
        // Each row blanks the fields listed in blank and uses the given money text. Rows blank
        // fewer fields one after another, so each message shows the check that wins while all
        // later ones would also fail: item, handler, account, payment method, then the amount.
        QTest::addColumn<QString>("blank"); // the box left empty
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("message");
        QTest::newRow("item before all") << "item,user,account,cashtype"
                                         << "x"
                                         << "项目名称不能为空！";
        QTest::newRow("handler") << "user,account,cashtype"
                                 << "x"
                                 << "经办人不能为空！";
        QTest::newRow("account") << "account,cashtype"
                                 << "x"
                                 << "账户不能为空！";
        QTest::newRow("payment method") << "cashtype"
                                        << "x"
                                        << "支付方式不能为空！";
        QTest::newRow("not a number") << ""
                                      << "x"
                                      << "请输入正确的金额（0或更大的数值）！";
        QTest::newRow("negative") << ""
                                  << "-1"
                                  << "请输入正确的金额（0或更大的数值）！";
        // The message for an amount that is too large is taken from checkMessage itself rather
        // than spelled out.
        QTest::newRow("absurd") << ""
                                << "1e20" << TdmOtherCash::checkMessage(TdmOtherCash::Check::TooLarge);
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, blank);
        QFETCH(QString, money);
        QFETCH(QString, message);
        OtherCashInput in = input(QStringLiteral("房租"), money);
        const QStringList b = blank.split(u',');
        if (b.contains(QStringLiteral("item")))
            in.othercashname = QStringLiteral(" ");
        if (b.contains(QStringLiteral("user")))
            in.user.clear();
        if (b.contains(QStringLiteral("account")))
            in.account.clear();
        if (b.contains(QStringLiteral("cashtype")))
            in.cashtype.clear();
        // The static check and save must agree. The same message comes from check() and from the
        // thrown DbError, and nothing is stored.
        QCOMPARE(TdmOtherCash::checkMessage(TdmOtherCash::check(in)), message);
        try {
            TdmOtherCash(db()).save(QStringLiteral("ZC"), in, true);
            QFAIL("saved");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(ScalarSql(db(), QStringLiteral("select count(*) from tOtherCash")).toInt(), 0);
    }

    void numberTakenIsRenumbered()
    {
        const TdmOtherCash oc(db());
        OtherCashInput in = input(QStringLiteral("利息"), QStringLiteral("5"));
        in.cashcode = oc.newNumber(QStringLiteral("SR"));
        // The proposed code is stored directly under another item name, as if another save had
        // taken it meanwhile.
        ExecSql(db(), QStringLiteral("insert into tOtherCash (cashcode, othercashname) values (?, '别的')"),
            { in.cashcode });
        // save returns the code actually used. It differs from the proposed one but keeps the
        // prefix, and that row carries this input's item with sign 1 for SR.
        const QString stored = oc.save(QStringLiteral("SR"), in, true);
        QVERIFY(stored != in.cashcode && stored.startsWith(QStringLiteral("SR")));
        QCOMPARE(oc.load(stored)->othercashname, QStringLiteral("利息"));
        QCOMPARE(oc.load(stored)->sign, 1);
    }
};

// Runs the test class with a non-GUI application object.
QTEST_GUILESS_MAIN(TestOtherCash)
#include "tst_othercash.moc"
