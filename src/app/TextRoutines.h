#pragma once

#include "app/Money.h"

#include <QString>
#include <QStringList>

// Text and number routines shared by the windows and data modules.

// The width of every level of the category trees: 15 levels of two characters.
inline const QString TreePattern = QStringLiteral("222222222222222");

// The amount in Chinese capital numerals ("人民币壹仟零伍元整"), rounded half to even to
// two places first. Throws DbError for amounts below 0 or from 10^12 on.
QString MoneyToChinese(const Money& amount);
QString MoneyToChinese(double amount);

// The initial letters of a text: ASCII is copied, a Chinese character of the first level
// of GB2312 gives the capital initial of its reading, anything else a space.
QString PinyinInitials(const QString& text);

// The text cut (not rounded) or padded with zeros to `places` decimals; unchanged for 0 or less.
QString PadDecimals(const QString& text, int places);
// The text before the first separator (all of it when there is none).
QString TextBefore(const QString& text, const QString& separator);
// The text after the last separator (all of it when there is none).
QString TextAfterLast(const QString& text, const QString& separator);
// The pieces between separators, the last one included even when empty.
QStringList SplitText(const QString& text, const QString& separator);
// The text without the first occurrence of piece.
QString DeleteFirst(const QString& text, const QString& piece);
// True when the trimmed text holds only "-", "." and digits (the empty text included).
bool IsNumberText(const QString& text);

// The level of a hierarchical code: pattern holds the width of each level as a digit;
// the level is the number of widths whose sum first equals the code's length, else -1.
int TreeLevel(const QString& pattern, const QString& code);

// The next code after `code` in a lookup list: 0019 → 0020, A9 → A10, B → B1, 99 → 000100,
// empty → 0001.
QString IncrementCode(const QString& code);
