#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>

// An amount of money held as a whole number of ten-thousandths, so sums are exact.
// Rounding (half to even) happens only where an amount is made from text or a double,
// multiplied, or shown.
class Money {
public:
    static constexpr int Places = 4;
    static constexpr qint64 Scale = 10000;
    // The largest amount both databases read back exactly: 15 significant digits, four of them
    // decimals (99,999,999,999.9999). Sums may go beyond it; amounts typed or written may not.
    static constexpr qint64 MaxStoredUnits = 999'999'999'999'999;

    constexpr Money() = default;
    // Whole amounts.
    explicit Money(int whole)
        : m_units(qint64(whole) * Scale)
    {
    }
    explicit Money(qint64 whole);
    // A double is read as the decimal it shows with 15 significant digits, so binary
    // noise (0.1 + 0.2) does not leak into the fourth place.
    explicit Money(double value);
    // Exact decimal text ("-12.5", "3e2"); throws DbError when the text is not a number or one
    // beyond MaxStoredUnits.
    explicit Money(const QString& text);
    explicit Money(const char* text)
        : Money(QString::fromUtf8(text))
    {
    }
    // A value read from the database: text (PostgreSQL NUMERIC, sums included), double (SQLite
    // REAL), an integer, or null (0).
    explicit Money(const QVariant& value);

    static constexpr Money fromUnits(qint64 tenThousandths)
    {
        Money m;
        m.m_units = tenThousandths;
        return m;
    }
    // Like the text constructor, but reports an invalid text through ok and gives 0; outOfRange
    // tells a number beyond MaxStoredUnits from a text that is no number.
    static Money parse(const QString& text, bool* ok, bool* outOfRange = nullptr);

    constexpr qint64 units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    // Within what the databases read back exactly (MaxStoredUnits either way).
    constexpr bool storable() const { return m_units >= -MaxStoredUnits && m_units <= MaxStoredUnits; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // The value to bind to a statement.
    QVariant toVariant() const { return QVariant(toDouble()); }
    // Fixed decimals, rounded half to even: toString(2) of 2.345 is "2.34".
    QString toString(int places = 2) const;

    // Rounded half to even to at most four places.
    Money round(int places) const;
    // The amount times a factor (price × discount × quantity), rounded half to even
    // to four places; the factor is taken as the decimal it shows with 15 digits.
    Money times(double factor) const;
    Money abs() const { return m_units < 0 ? -*this : *this; }

    Money operator-() const;
    Money operator+(const Money& other) const;
    Money operator-(const Money& other) const;
    Money& operator+=(const Money& other) { return *this = *this + other; }
    Money& operator-=(const Money& other) { return *this = *this - other; }

    constexpr bool operator==(const Money& other) const = default;
    constexpr std::strong_ordering operator<=>(const Money& other) const = default;

private:
    qint64 m_units = 0;
};
