/*
 * Tests the money-account data module against a real test database that initTestCase opens once
 * and cleanupTestCase releases. Before every test, init empties tAccount and tPay, so each test
 * starts with no accounts and no payments. Most tests save records through TdmAccount and read
 * them back with load, count or openList. Some also query the tables or the vCash view directly
 * with ScalarSql, to check what was actually written. The deletion test adds rows to tPay by hand
 * to make an account count as in use.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "masterdata/RecordInUse.h"
#include "masterdata/TdmAccount.h"

#include <QtTest>
#include <memory>

// Money accounts: save, repeated names, the opening balance, deletion, on both databases.
class TestAccount : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    // m_t is only set between initTestCase and cleanupTestCase, so call this only from inside a
    // test.
    const Database& db() const { return m_t->db(); }

    // Only the name and the opening balance are set; every other field keeps its default. With no
    // balance given, the record has no opening amount, not zero.
    AccountRecord record(const QString& name, std::optional<Money> start = std::nullopt) const
    {
        AccountRecord r;
        r.name = name;
        r.startMoney = start;
        return r;
    }
    // Names come back in the order openList returns its rows, so the comparisons below also check
    // that order.
    QStringList listedNames() const
    {
        QSqlQuery q = TdmAccount(db()).openList();
        QStringList out;
        while (q.next())
            out << q.value(QStringLiteral("name")).toString();
        return out;
    }

private slots:
    void initTestCase() { m_t = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_t.reset(); }
    // tPay must be cleared as well as tAccount: a payment left behind that names an account would
    // stop a later test from deleting it.
    void init()
    {
        ExecSql(db(), QStringLiteral("delete from tAccount"));
        ExecSql(db(), QStringLiteral("delete from tPay"));
    }

    void saveAndLoad()
    {
        TdmAccount dm(db());
        AccountRecord r;
        // Every text has spaces around it so the test can show that save trims them. Unlike the
        // partner memo, this memo comes back trimmed too, and its apostrophe must survive the
        // round trip.
        r.name = QStringLiteral(" 工行基本户 ");
        r.account = QStringLiteral(" 6222 0001 ");
        r.startMoney = Money("98765.43");
        r.bankname = QStringLiteral("工商银行 ");
        r.memo = QStringLiteral(" O'Neil 的备注 ");
        const qint64 id = dm.save(r);
        const AccountRecord back = *dm.load(id);
        QCOMPARE(back.id, id);
        QCOMPARE(back.name, QStringLiteral("工行基本户"));
        QCOMPARE(back.account, QStringLiteral("6222 0001"));
        QCOMPARE(back.startMoney, std::optional<Money>(Money("98765.43")));
        QCOMPARE(back.bankname, QStringLiteral("工商银行"));
        QCOMPARE(back.memo, QStringLiteral("O'Neil 的备注"));
        // Reading the column directly shows the name is trimmed before it is written, not only
        // when it is loaded.
        QCOMPARE(ScalarSql(db(), QStringLiteral("select \"name\" from tAccount where id = ?"), { id }).toString(),
            QStringLiteral("工行基本户"));

        // Edit writes over the same row; renaming leaves nothing under the old name.
        AccountRecord edit = back;
        edit.name = QStringLiteral("工行");
        edit.startMoney = Money("0.1");
        // Saving a loaded record keeps its id, so this updates the row instead of adding one; the
        // listed names then hold only the new name.
        QCOMPARE(dm.save(edit), id);
        QCOMPARE(listedNames(), QStringList { QStringLiteral("工行") });
        QCOMPARE(dm.load(id)->startMoney, std::optional<Money>(Money("0.1")));
    }

    // An empty balance box stores no value; the cash view then shows no opening row.
    void emptyBalanceStoresNull()
    {
        TdmAccount dm(db());
        const qint64 id = dm.save(record(QStringLiteral("现金")));
        QVERIFY(ScalarSql(db(), QStringLiteral("select startmoney from tAccount where id = ?"), { id }).isNull());
        QVERIFY(!dm.load(id)->startMoney.has_value());
        dm.save(record(QStringLiteral("银行"), Money("100.05")));
        // The account with a balance does get its opening row in the view, and its amount comes
        // back exactly as 100.05.
        QCOMPARE(
            ScalarSql(db(), QStringLiteral("select count(*) from vCash where account = ?"), { QStringLiteral("现金") })
                .toInt(),
            0);
        QCOMPARE(Money(ScalarSql(
                     db(), QStringLiteral("select paymoney from vCash where account = ?"), { QStringLiteral("银行") })),
            Money("100.05"));
    }

    void emptyNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "   ";
    }
    // Empty and blank names both fail with the same message, and the count of zero shows that
    // nothing was written before the refusal.
    void emptyNameRefused()
    {
        QFETCH(QString, name);
        TdmAccount dm(db());
        try {
            dm.save(record(name, Money(5)));
            QFAIL("saved an account without a name");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("账号名不能为空!"));
        }
        QCOMPARE(dm.count(), 0);
    }

    // Names may repeat: each account is its own row, known by its id.
    void repeatedNames()
    {
        TdmAccount dm(db());
        const qint64 a = dm.save(record(QStringLiteral("现金"), Money(1)));
        const qint64 b = dm.save(record(QStringLiteral("现金"), Money(2)));
        QVERIFY(a != b);
        QCOMPARE(listedNames(), QStringList({ QStringLiteral("现金"), QStringLiteral("现金") }));
        // Removing by id deletes only that one of the two rows that share a name; the other keeps
        // its balance of 2.
        dm.remove(a);
        QCOMPARE(dm.count(), 1);
        QCOMPARE(dm.load(b)->startMoney, std::optional<Money>(Money(2)));
    }

    // The shown column matters only for valid rows, because amountText returns early for invalid
    // text.
    void amountText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("shown"); // as the editor shows the stored value again
        QTest::newRow("empty") << "" << true << true << "";
        QTest::newRow("blank") << "  " << true << true << "";
        QTest::newRow("whole") << "100" << true << false << "100.00";
        QTest::newRow("cents") << "12.3" << true << false << "12.30";
        // Two decimal places are the minimum shown: "12.3" is shown as "12.30". Longer fractions
        // are kept as typed, so "0.1234" stays "0.1234" and "1.005" stays "1.005".
        QTest::newRow("four places kept") << "0.1234" << true << false << "0.1234";
        QTest::newRow("three places") << "1.005" << true << false << "1.005";
        QTest::newRow("overdrawn") << "-50.5" << true << false << "-50.50";
        QTest::newRow("leading point") << ".5" << true << false << "0.50";
        QTest::newRow("two points") << "1.2.3" << false << false << "";
        QTest::newRow("minus inside") << "1-2" << false << false << "";
        QTest::newRow("letters") << "abc" << false << false << "";
    }
    void amountText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, empty);
        QFETCH(QString, shown);
        if (!valid) {
            // Invalid text makes the static parser throw DbError, so no save is tried.
            QVERIFY_THROWS_EXCEPTION(DbError, TdmAccount::amountFromText(text));
            return;
        }
        const std::optional<Money> m = TdmAccount::amountFromText(text);
        // Empty and blank text both give no amount, and that is saved as NULL, as
        // emptyBalanceStoresNull shows.
        QCOMPARE(m.has_value(), !empty);
        // Through the database and back, the amount is exact.
        TdmAccount dm(db());
        const qint64 id = dm.save(record(QStringLiteral("账户"), m));
        // The loaded value must equal the parsed one exactly, so no fractional digit is lost in
        // the database, for example in 1.005.
        QCOMPARE(dm.load(id)->startMoney, m);
        QCOMPARE(TdmAccount::amountText(dm.load(id)->startMoney), shown);
    }

    // An account that payments name is not deleted; once they are gone, it is.
    void deleteRefusedWhilePaymentsNameIt()
    {
        TdmAccount dm(db());
        const qint64 id = dm.save(record(QStringLiteral("农行"), Money(10)));
        // The payment names the account by its name, "农行", not by its id; this name is what makes
        // the account count as in use.
        ExecSql(db(), QStringLiteral("insert into tPay (billcode, account) values (?, ?)"),
            { QStringLiteral("SK202401010001"), QStringLiteral("农行") });
        // The refused delete leaves the row in place. After the payments are removed, the same
        // call succeeds and load then returns nothing.
        QVERIFY_THROWS_EXCEPTION(RecordInUse, dm.remove(id));
        QCOMPARE(dm.count(), 1);
        ExecSql(db(), QStringLiteral("delete from tPay"));
        dm.remove(id);
        QCOMPARE(dm.count(), 0);
        QVERIFY(!dm.load(id));
    }

    void editOfDeletedAccountFails()
    {
        TdmAccount dm(db());
        const qint64 id = dm.save(record(QStringLiteral("甲")));
        // The copy keeps the id of the deleted row. Saving it is an edit of a row that no longer
        // exists, so it throws, and the count of zero shows it was not inserted as a new account.
        AccountRecord r = *dm.load(id);
        dm.remove(id);
        QVERIFY_THROWS_EXCEPTION(DbError, dm.save(r));
        QCOMPARE(dm.count(), 0);
    }
};

// The test runs without a GUI. The moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
