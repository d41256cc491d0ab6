/*
 * Exercises the multi-row SQL helpers: PgArray's array-literal text, InsertRows returning one
 * chosen column per inserted row, and UpdateRows matching rows by key columns, optionally writing
 * only rows whose values differ. One TestDb is built in initTestCase and dropped in
 * cleanupTestCase, so both data tests share one database. Each of them works inside its own
 * committed Transaction, on different tables (tDepot, tBillDetail), so their rows do not meet.
 */
#include "TestDb.h"
#include "app/DbError.h"
#include "app/Money.h"
#include "app/Sql.h"

#include <QtTest>

#include <memory>

// Many rows in one statement (arrays on PostgreSQL, a prepared statement on SQLite): every value
// comes back as it went in, whatever characters a text holds, in the order of the rows.

class TestSqlRows : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_testDb;
    // Valid only between initTestCase and cleanupTestCase; outside them m_testDb is null.
    const Database& db() const { return m_testDb->db(); }

private slots:
    void initTestCase() { m_testDb = std::make_unique<TestDb>(); }
    void cleanupTestCase() { m_testDb.reset(); }

    void arrayText()
    {
        // Double quotes and backslashes inside a text are backslash-escaped and the text is
        // double-quoted. A null QVariant becomes bare NULL, while the text NULL is quoted so it
        // stays a string, and numbers go in unquoted.
        QCOMPARE(PgArray({ QStringLiteral("a\"b\\c"), QVariant(), 2, 0.1, QStringLiteral("NULL") }),
            QStringLiteral("{\"a\\\"b\\\\c\",NULL,2,0.1,\"NULL\"}"));
        // An empty list still gives a valid literal, the empty array.
        QCOMPARE(PgArray({}), QStringLiteral("{}"));
    }

    void roundTrip()
    {
        // Each text carries something the array literal or SQL quoting must escape or keep: a
        // quote, a backslash, braces with a comma, a null, non-ASCII with outer spaces, the word
        // NULL, an apostrophe.
        const QStringList texts { QStringLiteral("a\"b"), QStringLiteral("back\\slash"), QStringLiteral("{x,y}"),
            QString(), QStringLiteral(" 前后空格 "), QStringLiteral("NULL"), QStringLiteral("it's") };
        const QList<double> numbers { 0.1, -3, 1e-300, 123456789.125, 7, 1.0 / 3, -0.5 };
        const QList<Money> amounts { Money("0.0001"), Money("-12.5"), Money("99999999999.9999"), Money(),
            Money("3.1415"), Money("1"), Money("-0.0001") };
        QList<QVariantList> rows;
        // The three lists have seven entries each, which the indexing relies on. Keys run K0..K6,
        // and the null text goes in as an empty string.
        for (qsizetype i = 0; i < texts.size(); ++i)
            rows << QVariantList { QStringLiteral("K%1").arg(i), texts[i].isNull() ? QStringLiteral("") : texts[i],
                numbers[i], amounts[i].toVariant() };
        const QStringList columns { QStringLiteral("depotname"), QStringLiteral("goodscode"), QStringLiteral("qty"),
            QStringLiteral("price") };
        // One type per column, in the same order as columns, so the array of each column can be
        // typed.
        const QStringList types { QStringLiteral("text"), QStringLiteral("text"), QStringLiteral("float8"),
            QStringLiteral("numeric") };
        Transaction tr(db());
        // The empty QString is the conflict clause (none here); goodscode is the column returned
        // per row.
        const QList<QVariantList> back = InsertRows(
            db(), QStringLiteral("tDepot"), columns, types, rows, QString(), { QStringLiteral("goodscode") });
        QCOMPARE(back.size(), rows.size());
        // Each row's goodscode differs, so a mismatch here shows rows returned out of order.
        for (qsizetype i = 0; i < rows.size(); ++i)
            QCOMPARE(back[i][0].toString(), rows[i][1].toString()); // in the order of the rows
        // Conflicting rows insert nothing and return nothing.
        QVERIFY(InsertRows(db(), QStringLiteral("tDepot"), columns, types, rows.mid(0, 2),
            QStringLiteral("on conflict (depotname, goodscode) do nothing"), { QStringLiteral("goodscode") })
                    .isEmpty());
        // Every row's values turned round by key.
        QList<QVariantList> changes;
        // Key columns (depotname, goodscode) keep their values; qty and price are negated, so
        // every row visibly changes.
        for (qsizetype i = 0; i < rows.size(); ++i)
            changes << QVariantList { rows[i][0], rows[i][1], -numbers[i], (-amounts[i]).toVariant() };
        // Keys are columns 0–1, values 2–3. The types list covers all four, key columns first,
        // matching each change row's layout.
        UpdateRows(db(), QStringLiteral("tDepot"), columns.mid(0, 2), columns.mid(2), types, changes);
        tr.commit();

        // Ordering by depotname reproduces row order because the keys are K plus one digit, e.g.
        // "K2" < "K3".
        QSqlQuery q
            = OpenSql(db(), QStringLiteral("select depotname, goodscode, qty, price from tDepot order by depotname"));
        int n = 0;
        for (; q.next(); ++n) {
            QCOMPARE(q.value(0).toString(), rows[n][0].toString());
            QCOMPARE(q.value(1).toString(), rows[n][1].toString());
            QCOMPARE(q.value(2).toDouble(), -numbers[n]);
            QCOMPARE(Money(q.value(3)), -amounts[n]);
        }
        // Exactly seven rows: the conflicting insert added none.
        QCOMPARE(n, int(rows.size()));
    }

    // Only the rows whose values differ are written; each row still gets its own value, a missing
    // one included.
    void onlyChangedRows()
    {
        Transaction tr(db());
        // Four lines of bill U1, the second with a null inprice; their ids come back in insert
        // order.
        const QList<QVariantList> ids
            = InsertRows(db(), QStringLiteral("tBillDetail"), { QStringLiteral("billcode"), QStringLiteral("inprice") },
                { QStringLiteral("text"), QStringLiteral("numeric") },
                { { QStringLiteral("U1"), 5.0 }, { QStringLiteral("U1"), QVariant() }, { QStringLiteral("U1"), 3.0 },
                    { QStringLiteral("U1"), 4.0 } },
                QString(), { QStringLiteral("id") });
        QCOMPARE(ids.size(), 4);
        // The final true asks for changed rows only. Row 0 keeps 5.0, row 1 goes from null to 7.0,
        // row 2 from 3.0 to null, and row 3 from 4.0 to 4.5, so a null on either side must count
        // as a difference.
        UpdateRows(db(), QStringLiteral("tBillDetail"), { QStringLiteral("id") }, { QStringLiteral("inprice") },
            { QStringLiteral("int8"), QStringLiteral("numeric") },
            { { ids[0][0], 5.0 }, { ids[1][0], 7.0 }, { ids[2][0], QVariant() }, { ids[3][0], 4.5 } }, true);
        QSqlQuery q
            = OpenSql(db(), QStringLiteral("select inprice from tBillDetail where billcode = 'U1' order by id"));
        QList<QVariant> got;
        // Nulls stay invalid QVariants and other values become double, so the list compares equal
        // whatever numeric type the driver returns.
        while (q.next())
            got << (q.value(0).isNull() ? QVariant() : QVariant(q.value(0).toDouble()));
        QCOMPARE(got, (QList<QVariant> { 5.0, 7.0, QVariant(), 4.5 }));
        tr.commit();
    }
};

QTEST_GUILESS_MAIN(TestSqlRows)
#include "tst_sqlrows.moc"
