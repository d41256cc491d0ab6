/*
 * Implements the value checks in two layers. The Problem functions return a refusal message or an
 * empty text. The Check functions hand that message to raise, which throws DbError only when it is
 * non-empty. RowProblem pairs columns with values by position and chooses a check by the variant's
 * type, so a whole row is checked before it is bound.
 */
#include "app/ValueChecks.h"

#include "app/ColumnSizes.h"
#include "app/DbError.h"

#include <cmath>

namespace ValueChecks {

namespace {

// This is the same limit as MaxNumber, kept as text for the message.
const QString kRange = QStringLiteral("99999999999.9999");

void raise(const QString& problem)
{
    if (!problem.isEmpty())
        throw DbError(problem);
}

} // namespace

QString RangeMessage(const QString& caption)
{
    return QStringLiteral("%1超出允许的范围（不能超过%2）").arg(caption, kRange);
}

QString NumberProblem(double value, const QString& caption)
{
    // This comes first because a NaN fails every comparison and would pass the range test below.
    if (!std::isfinite(value))
        return QStringLiteral("%1不是有效的数值").arg(caption);
    if (std::fabs(value) > MaxNumber)
        return RangeMessage(caption);
    return {};
}

QString MoneyProblem(const Money& value, const QString& caption)
{
    if (!value.storable())
        return RangeMessage(caption);
    return {};
}

int CharCount(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

QString TextProblem(const QString& table, const QString& column, const QString& text, const QString& caption)
{
    const int max = ColumnSizes::MaxChars(table, column);
    // The UTF-16 length is never below the character count, so counting is needed only when the
    // length exceeds the limit. A limit of 0 or less means the column is not checked.
    if (max > 0 && text.size() > max && CharCount(text) > max)
        return QStringLiteral("%1不能超过%2个字").arg(caption).arg(max);
    return {};
}

void CheckNumber(double value, const QString& caption)
{
    raise(NumberProblem(value, caption));
}

void CheckMoney(const Money& value, const QString& caption)
{
    raise(MoneyProblem(value, caption));
}

void CheckText(const QString& table, const QString& column, const QString& text, const QString& caption)
{
    raise(TextProblem(table, column, text, caption));
}

QString RowProblem(const QString& table, const QStringList& columns, const QVariantList& values, const QString& prefix)
{
    // The loop stops at the shorter list and returns the first problem it finds.
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        // Null values are written as NULL and need no check.
        if (!v.isValid() || v.isNull())
            continue;
        const QString caption = prefix + ColumnSizes::Caption(table, columns.at(i));
        QString problem;
        switch (v.typeId()) {
        case QMetaType::QString:
            problem = TextProblem(table, columns.at(i), v.toString(), caption);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            problem = NumberProblem(v.toDouble(), caption);
            break;
        // Values of any other type pass unchecked.
        default:
            break;
        }
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

void CheckRow(const QString& table, const QStringList& columns, const QVariantList& values, const QString& prefix)
{
    raise(RowProblem(table, columns, values, prefix));
}

} // namespace ValueChecks
