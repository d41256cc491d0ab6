/*
 * Pins down Money, a fixed-point amount held as a signed 64-bit count of ten-thousandths: 12.34 is
 * 123400 units. The tables cover parsing text, converting doubles and database variants, printing
 * at a given number of places, rounding, multiplying by a factor, arithmetic and ordering. The
 * rounding cases round half to even. Overflow or unusable input throws DbError, while Money::parse
 * reports failure through its ok flag instead.
 */
#include "app/DbError.h"
#include "app/Money.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// QTest uses this overload to print a Money in failed comparisons, showing the amount at four
// places plus its raw units. QTest::toString returns a heap copy that QTest frees.
char* toString(const Money& m)
{
    return QTest::toString(QStringLiteral("%1 (%2 units)").arg(m.toString(4)).arg(m.units()));
}

namespace {
// The largest units count. fromUnits(kMax) is the top of the range, while Money(kMax) means that
// many whole amounts and cannot be held.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
}

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void parseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("units");
        QTest::newRow("zero") << "0" << true << qint64(0);
        // Units are ten-thousandths, so 12.34 gives 123400 and +5 gives 50000.
        QTest::newRow("plain") << "12.34" << true << qint64(123400);
        QTest::newRow("negative") << "-12.34" << true << qint64(-123400);
        QTest::newRow("plus sign") << "+5" << true << qint64(50000);
        QTest::newRow("spaces around") << "  7.5 " << true << qint64(75000);
        QTest::newRow("no integer part") << ".5" << true << qint64(5000);
        QTest::newRow("trailing point") << "5." << true << qint64(50000);
        QTest::newRow("leading zeros") << "00012.5000" << true << qint64(125000);
        QTest::newRow("numeric text") << "1234.5600" << true << qint64(12345600);
        // A fifth decimal is rounded away half to even. 12.34565 keeps 6 since it is even,
        // 12.34575 goes to 8, and any digit past the half, as in 12.345650001, rounds up.
        QTest::newRow("fifth place up") << "12.34567" << true << qint64(123457);
        QTest::newRow("fifth place down") << "12.34564" << true << qint64(123456);
        QTest::newRow("half to even stays") << "12.34565" << true << qint64(123456);
        QTest::newRow("half to even goes up") << "12.34575" << true << qint64(123458);
        QTest::newRow("above half") << "12.345650001" << true << qint64(123457);
        QTest::newRow("negative half stays") << "-12.34565" << true << qint64(-123456);
        QTest::newRow("negative half up") << "-12.34575" << true << qint64(-123458);
        // 0.00005 is half of one unit and rounds to 0, the even neighbour; 0.00015 is one and a
        // half units and rounds to 2.
        QTest::newRow("half of the last place") << "0.00005" << true << qint64(0);
        QTest::newRow("three halves") << "0.00015" << true << qint64(2);
        QTest::newRow("just below half") << "0.000049999" << true << qint64(0);
        QTest::newRow("far below") << "0.0000000001" << true << qint64(0);
        QTest::newRow("many digits carry") << "0.99999" << true << qint64(10000);
        // Exponents are applied before rounding: 1.5e-4 is 1.5 units and becomes 2.
        QTest::newRow("exponent") << "1e3" << true << qint64(10000000);
        QTest::newRow("exponent with point") << "1.5E+2" << true << qint64(1500000);
        QTest::newRow("negative exponent") << "5e-05" << true << qint64(0);
        QTest::newRow("negative exponent up") << "1.5e-4" << true << qint64(2);
        // Typed amounts stop where the databases stop reading them back exactly: 15 digits.
        QTest::newRow("largest stored") << "99999999999.9999" << true << qint64(999999999999999);
        QTest::newRow("most negative stored") << "-99999999999.9999" << true << qint64(-999999999999999);
        // 100000000000 fits a qint64 easily but passes the 15-digit limit, and so does a value
        // that only rounds past 99999999999.9999.
        QTest::newRow("beyond storage") << "100000000000" << false << qint64(0);
        QTest::newRow("rounds beyond storage") << "99999999999.99995" << false << qint64(0);
        QTest::newRow("largest of the type") << "922337203685477.5807" << false << qint64(0);
        QTest::newRow("most negative of the type") << "-922337203685477.5807" << false << qint64(0);
        QTest::newRow("too large") << "922337203685477.5808" << false << qint64(0);
        // Too large an exponent fails, while 1e-400 is simply zero.
        QTest::newRow("huge exponent") << "1e400" << false << qint64(0);
        QTest::newRow("tiny exponent") << "1e-400" << true << qint64(0);
        // Text with no digits, separators, stray signs, letters, inner blanks or full-width digits
        // fails.
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("blank") << "   " << false << qint64(0);
        QTest::newRow("word") << "abc" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("thousands separator") << "1,234.5" << false << qint64(0);
        QTest::newRow("two signs") << "--1" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("exponent without digits") << "1e" << false << qint64(0);
        QTest::newRow("exponent only") << "e5" << false << qint64(0);
        QTest::newRow("trailing letter") << "12a" << false << qint64(0);
        QTest::newRow("inner space") << "1 2" << false << qint64(0);
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << qint64(0);
    }

    void parseText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, units);
        // ok starts at the opposite of the expected result, so the comparison proves parse writes
        // it either way.
        bool ok = !valid;
        const Money m = Money::parse(text, &ok);
        QCOMPARE(ok, valid);
        // A failed parse yields zero units.
        QCOMPARE(m.units(), units);
        if (valid) {
            // The text constructor must agree with parse, and must throw DbError where parse
            // reports failure.
            QCOMPARE(Money(text), m);
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, Money { text });
        }
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        // A double is taken by its decimal value. 0.1 + 0.2 is 3000 units, not noise below it, and
        // 2.675 is 26750 although the double nearest it is slightly less.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
        QTest::newRow("0.3 - 0.1") << 0.3 - 0.1 << qint64(2000);
        QTest::newRow("1.1 * 1.1") << 1.1 * 1.1 << qint64(12100);
        QTest::newRow("2.675 below in binary") << 2.675 << qint64(26750);
        // A fifth place of exactly 5 rounds half to even here too: 1.00005 becomes 10000 and
        // 1.00015 becomes 10002.
        QTest::newRow("half of last place to even") << 1.00005 << qint64(10000);
        QTest::newRow("half of last place up") << 1.00015 << qint64(10002);
        QTest::newRow("negative half") << -0.00005 << qint64(0);
        QTest::newRow("negative") << -12.34567 << qint64(-123457);
        QTest::newRow("tiny") << 1e-10 << qint64(0);
        QTest::newRow("large with places") << 123456789.1234 << qint64(1234567891234);
        QTest::newRow("sum of many tenths") << [] {
            double s = 0;
            for (int i = 0; i < 10; ++i)
                s += 0.1;
            return s;
        }() << qint64(10000);
        // Negative zero is plain zero.
        QTest::newRow("negative zero") << -0.0 << qint64(0);
    }

    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QCOMPARE(Money(value).units(), units);
        // The bound value reads back as the same amount.
        QCOMPARE(Money(Money(value).toVariant()), Money(value));
    }

    void badDoubles()
    {
        // NaN, infinity and 1e20 have no units count. Money{kMax} treats kMax as whole amounts,
        // ten thousand times beyond the range.
        QVERIFY_THROWS_EXCEPTION(DbError, Money { std::nan("") });
        QVERIFY_THROWS_EXCEPTION(DbError, Money { HUGE_VAL });
        QVERIFY_THROWS_EXCEPTION(DbError, Money { 1e20 });
        QVERIFY_THROWS_EXCEPTION(DbError, Money { kMax });
    }

    void fromVariant_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("units");
        // An invalid, null or empty variant reads as zero rather than failing.
        QTest::newRow("invalid") << QVariant() << qint64(0);
        QTest::newRow("null double") << QVariant(QMetaType(QMetaType::Double)) << qint64(0);
        QTest::newRow("null text") << QVariant(QMetaType(QMetaType::QString)) << qint64(0);
        QTest::newRow("empty text") << QVariant(QString()) << qint64(0);
        QTest::newRow("numeric text") << QVariant(QStringLiteral("12.3400")) << qint64(123400);
        QTest::newRow("negative numeric text") << QVariant(QStringLiteral("-0.0050")) << qint64(-50);
        // A sum the server computed may pass the stored range; reading it keeps every digit.
        QTest::newRow("sum beyond storage")
            << QVariant(QStringLiteral("123456789012345.6789")) << qint64(1234567890123456789);
        // Reals get the same decimal treatment as doubles, and integer variants are whole amounts:
        // 5 is 50000 units.
        QTest::newRow("real") << QVariant(12.34) << qint64(123400);
        QTest::newRow("real with noise") << QVariant(0.1 + 0.2) << qint64(3000);
        QTest::newRow("int") << QVariant(5) << qint64(50000);
        QTest::newRow("long long") << QVariant(qlonglong(-7)) << qint64(-70000);
    }

    void fromVariant()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, units);
        QCOMPARE(Money(value).units(), units);
    }

    // Text that is not a number throws DbError, unlike an empty text.
    void badVariant() { QVERIFY_THROWS_EXCEPTION(DbError, Money { QVariant(QStringLiteral("x")) }); }

    void toVariantIsDouble()
    {
        // Money binds to queries as a double, so 12.3456 must survive that conversion.
        const QVariant v = Money("12.3456").toVariant();
        QCOMPARE(v.typeId(), int(QMetaType::Double));
        QCOMPARE(v.toDouble(), 12.3456);
    }

    void toText_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        // toString rounds half to even at the requested places. 2.3450 shows 2.34, 2.3550 shows
        // 2.36, and anything above half, such as 2.3451, rounds up.
        QTest::newRow("half down to even") << qint64(23450) << 2 << "2.34";
        QTest::newRow("half up to even") << qint64(23550) << 2 << "2.36";
        QTest::newRow("above half") << qint64(23451) << 2 << "2.35";
        QTest::newRow("negative half") << qint64(-23450) << 2 << "-2.34";
        QTest::newRow("negative above half") << qint64(-23451) << 2 << "-2.35";
        // -0.0001 rounds to zero and prints without a minus sign.
        QTest::newRow("no negative zero") << qint64(-1) << 2 << "0.00";
        QTest::newRow("half a cent") << qint64(50) << 2 << "0.00";
        QTest::newRow("one and a half cents") << qint64(150) << 2 << "0.02";
        QTest::newRow("whole half to even") << qint64(5000) << 0 << "0";
        QTest::newRow("whole half up") << qint64(15000) << 0 << "2";
        // Rounding can carry: 0.9999 at three places is 1.000. More than four places pad with
        // zeros, and negative places count as none.
        QTest::newRow("carry into ones") << qint64(9999) << 3 << "1.000";
        QTest::newRow("all places") << qint64(123456) << 4 << "12.3456";
        QTest::newRow("more places than kept") << qint64(123456) << 6 << "12.345600";
        QTest::newRow("zero") << qint64(0) << 2 << "0.00";
        QTest::newRow("negative places as none") << qint64(123456) << -1 << "12";
        // The extremes print exactly, with no overflow while rounding at four places.
        QTest::newRow("largest") << kMax << 4 << "922337203685477.5807";
        QTest::newRow("large negative") << -kMax << 4 << "-922337203685477.5807";
    }

    void toText()
    {
        QFETCH(qint64, units);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(Money::fromUnits(units).toString(places), text);
    }

    void rounding_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<int>("places");
        QTest::addColumn<qint64>("rounded");
        // round returns the amount rounded to the given places, still counted in units: 1.2345 at
        // three places is 1.2340, because 4 is even.
        QTest::newRow("cents half to even") << qint64(23450) << 2 << qint64(23400);
        QTest::newRow("cents half up to even") << qint64(23550) << 2 << qint64(23600);
        QTest::newRow("negative cents") << qint64(-23450) << 2 << qint64(-23400);
        QTest::newRow("four places unchanged") << qint64(12345) << 4 << qint64(12345);
        QTest::newRow("three places") << qint64(12345) << 3 << qint64(12340);
        // Whole rounding: 1.5 and 2.5 both become 2, -2.5 becomes -2, and -2.51, past the half,
        // becomes -3.
        QTest::newRow("whole 1.5") << qint64(15000) << 0 << qint64(20000);
        QTest::newRow("whole 2.5") << qint64(25000) << 0 << qint64(20000);
        QTest::newRow("whole -2.5") << qint64(-25000) << 0 << qint64(-20000);
        QTest::newRow("whole -2.51") << qint64(-25100) << 0 << qint64(-30000);
    }

    void rounding()
    {
        QFETCH(qint64, units);
        QFETCH(int, places);
        QFETCH(qint64, rounded);
        QCOMPARE(Money::fromUnits(units).round(places).units(), rounded);
    }

    void times_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<double>("factor");
        QTest::addColumn<qint64>("product");
        // times multiplies and rounds the product to whole units, half to even. So 0.85 of 1.0000
        // is 0.8500, and half a unit, 1 × 0.5, rounds to 0.
        QTest::newRow("whole quantity") << qint64(123400) << 3.0 << qint64(370200);
        QTest::newRow("discount 0.85") << qint64(10000) << 0.85 << qint64(8500);
        QTest::newRow("half a unit to even") << qint64(1) << 0.5 << qint64(0);
        QTest::newRow("1.5 units up") << qint64(3) << 0.5 << qint64(2);
        QTest::newRow("2.5 units to even") << qint64(5) << 0.5 << qint64(2);
        // The factor counts as the decimal it prints as. 10005 × 0.1 is 1000.5 units, rounding to
        // the even 1000, and 10015 × 0.1 is 1001.5, rounding to 1002.
        QTest::newRow("tenth taken as decimal") << qint64(10005) << 0.1 << qint64(1000);
        QTest::newRow("tenth taken as decimal, odd") << qint64(10015) << 0.1 << qint64(1002);
        // 0.1 + 0.2 acts as 0.3, giving 300 units from 1000, and 0.9 × 3 acts as 2.7, giving
        // 337500 from 125000.
        QTest::newRow("factor with noise") << qint64(1000) << 0.1 + 0.2 << qint64(300);
        QTest::newRow("price x discount x quantity") << qint64(125000) << 0.9 * 3 << qint64(337500);
        QTest::newRow("fractional quantity") << qint64(33333) << 1.5 << qint64(50000); // 4.99995 → 5.0000
        QTest::newRow("negative quantity") << qint64(123456) << -2.0 << qint64(-246912);
        // Signs follow the factor and the amount. 15 × -0.1 is -1.5 and rounds to -2; 25 × -0.1 is
        // -2.5 and also rounds to -2.
        QTest::newRow("negative half to even") << qint64(15) << -0.1 << qint64(-2);
        QTest::newRow("negative half stays even") << qint64(25) << -0.1 << qint64(-2);
        QTest::newRow("negative amount") << qint64(-25) << 0.1 << qint64(-2);
        QTest::newRow("zero factor") << qint64(123456) << 0.0 << qint64(0);
        // A zero side gives zero even with a factor of 1e300, and a tiny factor rounds to zero.
        QTest::newRow("zero amount") << qint64(0) << 1e300 << qint64(0);
        QTest::newRow("tiny factor") << qint64(10000) << 1e-30 << qint64(0);
        QTest::newRow("large factor") << qint64(1) << 1e10 << qint64(10000000000);
    }

    void times()
    {
        QFETCH(qint64, units);
        QFETCH(double, factor);
        QFETCH(qint64, product);
        QCOMPARE(Money::fromUnits(units).times(factor).units(), product);
    }

    void timesOutOfRange()
    {
        // 900000000000000 whole is 9e18 units, and a hundred times that overflows a qint64, so
        // times throws. A NaN factor throws too.
        QVERIFY_THROWS_EXCEPTION(DbError, Money(qint64(900000000000000)).times(100));
        QVERIFY_THROWS_EXCEPTION(DbError, Money(1).times(std::nan("")));
    }

    void arithmetic()
    {
        // Each side is rounded to units on construction, so 0.1 + 0.2 equals 0.3 exactly.
        QCOMPARE(Money(0.1) + Money(0.2), Money(0.3));
        QCOMPARE(Money("10") - Money("0.0001"), Money("9.9999"));
        QCOMPARE(-Money("1.5"), Money("-1.5"));
        Money m;
        QVERIFY(m.isZero());
        m += Money("2.5");
        m -= Money(1);
        QCOMPARE(m, Money("1.5"));
        QVERIFY(!m.isZero());
        QVERIFY(Money("-0.0001").isNegative());
        QCOMPARE(Money("-3.25").abs(), Money("3.25"));
        // Sums, differences and negations that leave the qint64 range throw. The minimum cannot be
        // negated because its positive counterpart does not exist.
        QVERIFY_THROWS_EXCEPTION(DbError, Money::fromUnits(kMax) + Money::fromUnits(1));
        QVERIFY_THROWS_EXCEPTION(DbError, Money::fromUnits(-kMax) - Money::fromUnits(2));
        QVERIFY_THROWS_EXCEPTION(DbError, -Money::fromUnits(std::numeric_limits<qint64>::min()));
    }

    void ordering()
    {
        // Sorting uses operator<, which orders by units, so -1.5 comes before -1.4999.
        QList<Money> list { Money("2"), Money("-1.5"), Money("0.0001"), Money(), Money("-1.4999") };
        std::sort(list.begin(), list.end());
        const QList<Money> sorted { Money("-1.5"), Money("-1.4999"), Money(), Money("0.0001"), Money("2") };
        QCOMPARE(list, sorted);
        QVERIFY(Money("1.0000") == Money(1));
        QVERIFY(Money("1.0001") != Money(1));
        // Money(0.1 + 0.2) equals 0.3, so both <= and >= hold.
        QVERIFY(Money("0.3") <= Money(0.1 + 0.2));
        QVERIFY(Money("0.3") >= Money(0.1 + 0.2));
        QVERIFY(Money(-1) < Money());
        QVERIFY(Money(1) > Money("0.9999"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
