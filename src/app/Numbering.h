#pragma once

#include "app/Sql.h"

#include <QDate>
#include <QString>

#include <functional>

// Numbers of new documents and codes of new master records and list entries.

// The number of a new document: the prefix, the day as yyyymmdd and a four-digit sequence
// that restarts every day for every prefix (SK201303050001). Only keys of exactly that form
// count; keys typed by hand in another form are passed over. Throws DbError when the day's
// 9999 numbers are used up, and for a table and key column that are not numbered documents.
QString NewDocNumber(const Database& db, const QString& prefix, const QString& table, const QString& keyColumn,
    QDate day = QDate::currentDate());

// The code of a new goods (tGoods.goodscode) or partner (tCustom.custcode): the prefix and a
// four-digit sequence after the highest one in use; past 9999 the lowest free number.
// Throws DbError when all of 0001 to 9999 are taken.
QString NewMasterCode(const Database& db, const QString& prefix, const QString& table, const QString& keyColumn);

// The code of a new entry of a list (the rows of `type` in table): the highest code in text
// order, incremented by IncrementCode.
QString NextListCode(const Database& db, const QString& table, const QString& column, const QString& type);

// Inserts a new document under a free number, inside the caller's transaction. `code` is the number
// proposed (empty: none); when it is taken, or another workstation stores it between the check and
// the insert (the unique index of `table`.`keyColumn` refuses ours), `next()` gives the next one.
// Each refusal means a committed number, so the loop moves on; the day's last number ends it
// through NewDocNumber's limit. `insert(code)` runs the insert statement.
void InsertNumberedDoc(const Database& db, const QString& table, const QString& keyColumn, QString& code,
    const std::function<QString()>& next, const std::function<void(const QString& code)>& insert);
