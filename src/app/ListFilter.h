#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The conditions list queries share. A typed text is matched anywhere in a column with its own %
// and _ taken literally; a date bound as a date, an empty one as a typed null.
namespace ListFilter {
// "%text%" with \, % and _ escaped by "\".
QString containsPattern(const QString& text);
// "text%" escaped the same way.
QString prefixPattern(const QString& text);
QVariant dateParam(const QDate& day);
// " and <column> like ? escape '\'" (ilike on PostgreSQL) with its pattern appended to `params`;
// nothing when the text is empty. `column` is SQL the caller controls, never typed text.
QString contains(const Database& db, const QString& column, const QString& text, QVariantList* params);
// The count of rows `selectSql` gives, with the same parameters.
int countOf(const Database& db, const QString& selectSql, const QVariantList& params);
} // namespace ListFilter
