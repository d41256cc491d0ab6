/*
 * Formats doubles with as many decimals as a format string has after its '.'. FormatFloat takes
 * the value's 15 significant digits and rounds them on their magnitude, a digit of 5 or more
 * rounding up. It then lays the digits out around the point. An empty format gives 15-digit 'g'
 * text.
 */
#include "app/NumberText.h"

#include <cmath>

int FormatPlaces(const QString& format)
{
    if (format.isEmpty())
        return -1;
    const qsizetype dot = format.indexOf(u'.');
    // Everything after the first '.' counts: "0.00" gives 2, "#,##0.0" gives 1, "0" gives 0.
    return dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
}

QString FormatFloat(double value, const QString& format)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const int places = FormatPlaces(format);
    if (places < 0)
        return QString::number(value, 'g', 15);

    // 15 significant decimal digits: d.dddddddddddddde±x
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    // Example: 1234.5 prints "1.23450000000000e+03", giving digits "123450000000000" and intDigits
    // 4.
    QString digits = e.left(1) + e.mid(2, ePos - 2);
    int intDigits = e.mid(ePos + 1).toInt() + 1; // digits before the point
    // Zero gets its digits set here, since its printed exponent says nothing useful.
    if (value == 0.0) {
        digits = QStringLiteral("0");
        intDigits = 1;
    }
    const int keep = intDigits + places; // digits kept from the left
    QString kept;
    // A negative keep means the value lies below the last kept place, so it prints as zeros.
    if (keep < 0) {
        kept.clear();
    } else if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), u'0');
    } else {
        kept = digits.left(keep);
        // 9.996 at two places keeps "999" and rounds on the 6: the carry yields "1000" with
        // intDigits 2, so "10.00". 0.006 at two places has keep 0 and rounds to "1", giving
        // "0.01".
        if (digits.at(keep) >= u'5') {
            // Round up with carry.
            int i = keep - 1;
            while (i >= 0 && kept.at(i) == u'9') {
                kept[i] = u'0';
                --i;
            }
            if (i >= 0) {
                kept[i] = QChar(kept.at(i).unicode() + 1);
            } else {
                kept.prepend(u'1');
                ++intDigits;
            }
        }
    }
    // Lay the kept digits out around the point.
    QString intPart;
    QString fracPart;
    if (intDigits > 0) {
        intPart = kept.left(intDigits);
        fracPart = kept.mid(intDigits);
    } else {
        // A value below one gets zeros between the point and its first digit.
        fracPart = QString(-intDigits, u'0') + kept;
    }
    // Drop leading zeros of the integer part; keep one.
    while (intPart.size() > 1 && intPart.at(0) == u'0')
        intPart.remove(0, 1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (fracPart.size() < places)
        fracPart += QString(places - fracPart.size(), u'0');
    fracPart = fracPart.left(places);
    QString text = places > 0 ? intPart + u'.' + fracPart : intPart;
    bool allZero = true;
    for (QChar c : text)
        allZero = allZero && (c == u'0' || c == u'.');
    // The minus sign is added only when a nonzero digit remains, so -0.001 at two places prints
    // "0.00".
    if (value < 0 && !allZero)
        text.prepend(u'-');
    return text;
}
