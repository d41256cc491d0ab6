/*
 * Implements Money's arithmetic on a 64-bit count of ten-thousandths. Text goes through
 * parseDecimal into a Decimal (sign, digits, exponent); a double is first printed with 15
 * significant digits and parsed the same way. roundedInteger then shifts the Decimal by Places
 * digits and rounds it half to even into units. Negation, addition and subtraction use checked
 * builtins. Any result that does not fit in 64 bits throws DbError, as does text that is not a
 * number.
 */
#include "app/Money.h"

#include "app/DbError.h"

#include <cmath>
#include <limits>

namespace {

using u128 = unsigned __int128;

// A decimal number as written: sign, significant digits without leading zeros
// ("" for zero), and the power of ten of the last digit.
struct Decimal {
    bool negative = false;
    QByteArray digits;
    // The value is digits × 10^exponent: "-1.50" gives negative, "150" and -2.
    qint64 exponent = 0;
};

[[noreturn]] void overflow()
{
    throw DbError(QStringLiteral("金额超出允许的范围"));
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Plain decimal text with an optional sign, point and exponent ("-1.5", ".5", "5e-05").
bool parseDecimal(QStringView s, Decimal& d)
{
    s = s.trimmed();
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        d.negative = s[i] == u'-';
        ++i;
    }
    bool anyDigit = false, point = false;
    qint64 fraction = 0;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isAsciiDigit(c)) {
            anyDigit = true;
            // Leading zeros are not stored but still count as fraction digits: "0.05" gives digits
            // "5", fraction 2.
            if (!(d.digits.isEmpty() && c == u'0'))
                d.digits += char(c.unicode());
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // Any other character ends the number part; unless an exponent follows, the check
            // below rejects it, so "1,000" fails.
            break;
        }
    }
    // A sign or point alone is rejected; "5." and ".5" are accepted.
    if (!anyDigit)
        return false;
    qint64 exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            negativeExponent = s[i] == u'-';
            ++i;
        }
        bool exponentDigit = false;
        for (; i < n && isAsciiDigit(s[i]); ++i) {
            exponentDigit = true;
            if (exponent < 1000000) // beyond any amount; keeps the arithmetic in range
                exponent = exponent * 10 + (s[i].unicode() - u'0');
        }
        if (!exponentDigit)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    // Example: "5e-05" gives digits "5" and exponent -5; "1.25e1" gives "125" and -2 + 1 = -1.
    d.exponent = exponent - fraction;
    return true;
}

// digits × 10^shift, rounded half to even to a whole number; false when it does not fit.
bool roundedInteger(const Decimal& d, qint64 shift, qint64& out)
{
    const QByteArray& g = d.digits;
    const qint64 len = g.size();
    out = 0;
    if (len == 0)
        return true;
    // Trace "1.23456" at shift -1: keep 5, q = 12345, the next digit 6 rounds up, so 12346 units.
    const qint64 keep = len + shift; // digits left of the point
    // More than 20 whole digits is beyond qint64's 19 at once; up to 20 fit the 128-bit
    // accumulator and the check below decides.
    if (keep > 20)
        return false;
    u128 q = 0;
    for (qint64 k = 0; k < keep; ++k)
        q = q * 10 + (k < len ? unsigned(g[k] - '0') : 0u);
    if (keep < len) {
        // keep < 0: the value is below a tenth, nothing to round up.
        const int first = keep >= 0 ? g[keep] - '0' : 0;
        bool rest = false;
        for (qint64 k = qMax<qint64>(keep + 1, 0); k < len && !rest; ++k)
            rest = g[k] != '0';
        // Half to even: "0.00005" gives keep 0, q 0, first 5, no rest, q even, so 0 units.
        // "0.00015" gives q 1, which is odd, so 2 units.
        if (first > 5 || (first == 5 && (rest || (q & 1))))
            ++q;
    }
    if (q > u128(std::numeric_limits<qint64>::max()))
        return false;
    out = d.negative ? -qint64(q) : qint64(q);
    return true;
}

QByteArray digitsOf(u128 v)
{
    QByteArray s;
    while (v > 0) {
        s.prepend(char('0' + int(v % 10)));
        v /= 10;
    }
    return s;
}

// A double as the decimal it shows with 15 significant digits.
Decimal decimalOf(double v)
{
    if (!std::isfinite(v))
        throw DbError(QStringLiteral("金额不是有效的数值"));
    Decimal d;
    // 15-digit 'g' text may use an exponent ("1e+20"), which parseDecimal accepts.
    if (!parseDecimal(QString::number(v, 'g', 15), d))
        throw DbError(QStringLiteral("金额不是有效的数值"));
    return d;
}

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Money::Money(qint64 whole)
{
    // whole × Scale overflowing 64 bits throws instead of wrapping.
    if (__builtin_mul_overflow(whole, Scale, &m_units))
        overflow();
}

Money::Money(double value)
{
    const Decimal d = decimalOf(value);
    if (!roundedInteger(d, d.exponent + Places, m_units))
        overflow();
}

Money::Money(const QString& text)
{
    bool ok = false, outOfRange = false;
    *this = parse(text, &ok, &outOfRange);
    if (outOfRange)
        overflow();
    if (!ok)
        throw DbError(QStringLiteral("金额“%1”不是有效的数字").arg(text));
}

Money::Money(const QVariant& value)
{
    // An invalid or null value stays zero.
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // A stored value or a sum of them: the whole range of the type.
        const QString text = value.toString().trimmed();
        Decimal d;
        // Empty or blank text reads as zero.
        if (text.isEmpty())
            return;
        if (!parseDecimal(text, d))
            throw DbError(QStringLiteral("金额“%1”不是有效的数字").arg(text));
        if (!roundedInteger(d, d.exponent + Places, m_units))
            overflow();
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        *this = Money(value.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        *this = Money(value.toLongLong());
        return;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw DbError(QStringLiteral("金额“%1”不是有效的数字").arg(value.toString()));
        *this = Money(d);
    }
    }
}

Money Money::parse(const QString& text, bool* ok, bool* outOfRange)
{
    Decimal d;
    Money m;
    const bool number = parseDecimal(text, d);
    const bool good = number && roundedInteger(d, d.exponent + Places, m.m_units) && m.storable();
    if (ok)
        *ok = good;
    // A number that does not round into range or is not storable ("1e20") sets outOfRange; text
    // that is no number sets only ok false.
    if (outOfRange)
        *outOfRange = number && !good;
    return good ? m : Money();
}

Money Money::round(int places) const
{
    if (places >= Places)
        return *this;
    // Negative places act as 0. Example round(2) of 2.355: 23550 units, step 100, q 235, rest 50
    // is half, q odd, so 23600.
    const quint64 step = quint64(pow10(Places - qMax(places, 0)));
    const bool negative = m_units < 0;
    // Subtracting from 0 as unsigned gives the magnitude even of the most negative value.
    const quint64 magnitude = negative ? 0 - quint64(m_units) : quint64(m_units);
    quint64 q = magnitude / step;
    const quint64 rest = magnitude % step;
    if (2 * rest > step || (2 * rest == step && (q & 1)))
        ++q;
    const u128 rounded = u128(q) * step;
    // Rounding up near the limit can pass qint64's maximum, so it is checked.
    if (rounded > u128(std::numeric_limits<qint64>::max()))
        overflow();
    return fromUnits(negative ? -qint64(rounded) : qint64(rounded));
}

QString Money::toString(int places) const
{
    const int p = qMax(places, 0);
    const qint64 r = round(p).m_units;
    const quint64 magnitude = r < 0 ? 0 - quint64(r) : quint64(r);
    QString s = QString::number(magnitude / quint64(Scale));
    if (p > 0) {
        // Example: 500 units at two places give whole part 0, fraction "0500" cut to "05", so
        // "0.05".
        const QString fraction = QString::number(magnitude % quint64(Scale)).rightJustified(Places, u'0');
        s += u'.' + fraction.left(qMin(p, Places));
        if (p > Places)
            s += QString(p - Places, u'0');
    }
    // The sign comes from the rounded value, so -0.001 at two places shows "0.00".
    if (r < 0)
        s.prepend(u'-');
    return s;
}

Money Money::times(double factor) const
{
    const Decimal f = decimalOf(factor); // at most 15 digits
    const bool negative = (m_units < 0) != f.negative;
    const quint64 magnitude = m_units < 0 ? 0 - quint64(m_units) : quint64(m_units);
    Decimal product;
    product.negative = negative;
    // The magnitude is below 2^63 and the factor has at most 15 digits, so the product fits in 128
    // bits.
    product.digits = digitsOf(u128(magnitude) * u128(f.digits.isEmpty() ? 0 : f.digits.toULongLong()));
    Money m;
    // Units already carry four places, so the shift is only the factor's exponent. Example: 15000
    // units × 0.333 is 4995000 at -3, giving 4995 units.
    if (!roundedInteger(product, f.exponent, m.m_units))
        overflow();
    return m;
}

Money Money::operator-() const
{
    Money m;
    // Negating the most negative value overflows and throws.
    if (__builtin_sub_overflow(qint64(0), m_units, &m.m_units))
        overflow();
    return m;
}

Money Money::operator+(const Money& other) const
{
    Money m;
    if (__builtin_add_overflow(m_units, other.m_units, &m.m_units))
        overflow();
    return m;
}

Money Money::operator-(const Money& other) const
{
    Money m;
    if (__builtin_sub_overflow(m_units, other.m_units, &m.m_units))
        overflow();
    return m;
}
