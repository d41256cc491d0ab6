/*
 * Implements the shared text helpers: amounts in capital numerals, pinyin initials through GBK
 * codes, decimal padding, separator cuts, and the level and increment rules of hierarchical codes.
 * The routines stand alone. The only shared data is the range table that PinyinInitials reads
 * through initialOf. The separator helpers treat an empty separator or piece as "no match" instead
 * of a match at position 0.
 */
#include "app/TextRoutines.h"

#include "app/DbError.h"

#include <QStringEncoder>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// First-level GB2312 characters are ordered by reading; each range shares an initial.
struct InitialRange {
    int from;
    int to;
    char letter;
};

constexpr InitialRange kInitials[] = {
    { 45217, 45252, 'A' },
    { 45253, 45760, 'B' },
    { 45761, 46317, 'C' },
    { 46318, 46825, 'D' },
    { 46826, 47009, 'E' },
    { 47010, 47296, 'F' },
    { 47297, 47613, 'G' },
    { 47614, 48118, 'H' },
    { 48119, 49061, 'J' },
    { 49062, 49323, 'K' },
    { 49324, 49895, 'L' },
    { 49896, 50370, 'M' },
    { 50371, 50613, 'N' },
    { 50614, 50621, 'O' },
    { 50622, 50905, 'P' },
    { 50906, 51386, 'Q' },
    { 51387, 51445, 'R' },
    { 51446, 52217, 'S' },
    { 52218, 52697, 'T' },
    { 52698, 52979, 'W' },
    { 52980, 53640, 'X' },
    { 53641, 54480, 'Y' },
    { 54481, 55289, 'Z' },
};

// The table is scanned in order. A code outside every range gives a space.
QChar initialOf(int gbkCode)
{
    for (const InitialRange& r : kInitials)
        if (gbkCode >= r.from && gbkCode <= r.to)
            return QChar(r.letter);
    return QChar(u' ');
}

} // namespace

QString MoneyToChinese(const Money& amount)
{
    // Rounding comes before the range tests, so the limits apply to the rounded value.
    const Money value = amount.round(2);
    if (value.isNegative())
        throw DbError(QStringLiteral("负数金额不能转换为中文大写"));
    if (value >= Money(qint64(1000000000000)))
        throw DbError(QStringLiteral("金额不能大于或等于一万亿元，无法转换为中文大写"));

    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");
    const QString text = value.toString(2);
    const QString digits = QString(text).remove(u'.');
    const qsizetype n = digits.size();
    // digitAt counts from the right: position 0 is 分, 1 is 角 and 2 is 元. Positions beyond the text
    // read as 0, so the 万 test below also works for short amounts.
    auto digitAt = [&](qsizetype pos) { return pos < n ? digits[n - 1 - pos] : QChar(u'0'); };
    // 万 stands only when its group of four holds a digit: 100000000 is 壹亿元, not 壹亿万元.
    const bool wanGroup = digitAt(6) != u'0' || digitAt(7) != u'0' || digitAt(8) != u'0' || digitAt(9) != u'0';

    QString out;
    QChar previous = u'0';
    // The text is built right to left. For 1005.00 the digits are 100500: 元 is written at position
    // 2 with 伍 before it, the 0 at position 3 follows the nonzero 5 and adds one 零, the next 0
    // adds nothing, and 壹仟 completes 壹仟零伍元.
    for (qsizetype pos = 0; pos < n; ++pos) {
        const QChar d = digitAt(pos);
        const bool groupUnit = pos == 2 || pos == 6 || pos == 10;
        if (groupUnit) {
            if (pos != 6 || wanGroup)
                out.prepend(units[pos]);
            // Resetting previous stops a zero just below a group unit from adding 零, since the
            // unit already separates the groups.
            previous = u'0';
        }
        if (d != u'0') {
            const QChar numeral = numerals[d.unicode() - u'0'];
            out.prepend(groupUnit ? QString(numeral) : QString(numeral) + units[pos]);
        } else if (previous != u'0') {
            out.prepend(numerals[0]);
        }
        previous = d;
    }
    out.prepend(QStringLiteral("人民币"));
    if (text.endsWith(QLatin1String(".00")))
        out += QStringLiteral("整");
    return out;
}

QString MoneyToChinese(double amount)
{
    return MoneyToChinese(Money(amount));
}

QString PinyinInitials(const QString& text)
{
    // The encoder is made on each call. Without a GBK codec the whole conversion is refused rather
    // than returning spaces.
    QStringEncoder gbk("GBK");
    if (!gbk.isValid())
        throw DbError(QStringLiteral("系统不支持 GBK 编码，无法取拼音首字母"));
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP yields one space, not two.
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c < 128) {
            out += QChar(char16_t(c));
            continue;
        }
        const QByteArray bytes = gbk.encode(QString::fromUcs4(&c, 1));
        // Only two-byte codes with a lead byte of 0x81 or more are looked up, as first byte times
        // 256 plus second byte. Everything else, including characters GBK cannot encode, becomes a
        // space.
        if (bytes.size() == 2 && uchar(bytes[0]) >= 0x81)
            out += initialOf(uchar(bytes[0]) * 256 + uchar(bytes[1]));
        else
            out += u' ';
    }
    return out;
}

QString PadDecimals(const QString& text, int places)
{
    if (places <= 0)
        return text;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text + u'.' + QString(places, u'0');
    // Padding before cutting covers both cases: with 2 places, "3.14159" gives "3.14" and "3.1"
    // gives "3.10".
    return (text + QString(places, u'0')).left(point + 1 + places);
}

QString TextBefore(const QString& text, const QString& separator)
{
    // An empty separator counts as absent, because indexOf would find it at 0 and the result would
    // be empty.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString TextAfterLast(const QString& text, const QString& separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.lastIndexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QStringList SplitText(const QString& text, const QString& separator)
{
    // Qt would split at an empty separator between every character; here the text stays whole.
    if (separator.isEmpty())
        return { text };
    return text.split(separator, Qt::KeepEmptyParts);
}

QString DeleteFirst(const QString& text, const QString& piece)
{
    const qsizetype at = piece.isEmpty() ? -1 : text.indexOf(piece);
    return at < 0 ? text : QString(text).remove(at, piece.size());
}

bool IsNumberText(const QString& text)
{
    for (const QChar c : text.trimmed())
        if (!isAsciiDigit(c) && c != u'-' && c != u'.')
            return false;
    return true;
}

int TreeLevel(const QString& pattern, const QString& code)
{
    if (pattern.isEmpty() || code.isEmpty())
        return -1;
    // For code "0102" the sums 2 and then 4 are reached, and 4 matches the length, so the level is
    // 2. A 3-character code never matches and gives -1, as does a non-digit in the pattern reached
    // before a match.
    qsizetype sum = 0;
    int level = 0;
    for (const QChar w : pattern) {
        if (!isAsciiDigit(w))
            return -1;
        sum += w.unicode() - u'0';
        ++level;
        if (sum == code.size())
            return level;
    }
    return -1;
}

QString IncrementCode(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("0001");
    const QChar last = code.back();
    if (!isAsciiDigit(last))
        return code + u'1';
    if (last != u'9')
        return code.left(code.size() - 1) + QChar(last.unicode() + 1);
    // A trailing 9 carries: "0199" becomes IncrementCode("019") + "0", which itself carries to
    // "020", giving "0200".
    return IncrementCode(code.left(code.size() - 1)) + u'0';
}
