#pragma once

#include "app/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

// The checks of every value a data module writes: amounts, prices and quantities must be finite
// and within what both databases read back exactly (15 significant digits, four of them
// decimals: at most 99,999,999,999.9999 either way), texts no longer than their column
// (ColumnSizes). Each check throws DbError with a message that names the field by its caption;
// callers check before they write, so nothing is written when a value is refused.
namespace ValueChecks {

inline constexpr double MaxNumber = 99'999'999'999.9999;

// "<caption>超出允许的范围（不能超过99999999999.9999）".
QString RangeMessage(const QString& caption);
// The refusal of a value, empty when it may be written.
QString NumberProblem(double value, const QString& caption);
QString MoneyProblem(const Money& value, const QString& caption);
// "<caption>不能超过<n>个字" when the text has more characters than the column holds.
QString TextProblem(const QString& table, const QString& column, const QString& text, const QString& caption);

void CheckNumber(double value, const QString& caption);
void CheckMoney(const Money& value, const QString& caption);
void CheckText(const QString& table, const QString& column, const QString& text, const QString& caption);

// The checks of a row about to be written: each value against its column of the table, named by
// the column's caption (ColumnSizes::Caption) with `prefix` in front ("第2行" for a bill line).
// Texts are held to the column's size and numbers (doubles, as amounts are bound) to the range
// above; other values pass.
QString RowProblem(
    const QString& table, const QStringList& columns, const QVariantList& values, const QString& prefix = QString());
void CheckRow(
    const QString& table, const QStringList& columns, const QVariantList& values, const QString& prefix = QString());

// The number of characters of a text as the database counts them (code points).
int CharCount(const QString& text);

} // namespace ValueChecks
