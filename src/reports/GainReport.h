#pragma once

#include "bills/ReportEngine.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The printed business analysis: a layout whose text objects are named Memo_Company,
// Memo_BillTitle, Memo_Date1, Memo_Date2 and Memo_ + each overview figure (Memo_CGBill, …).
namespace GainReport {
// The layout file in Reports/ beside the program; without it the built-in layout prints.
inline const QString File = QStringLiteral("Reports/Gain.qrl");

ReportLayout builtInLayout();
// The values the objects receive by name: the company, the title "营业分析", the two dates and the
// overview's texts (name without "Edit_", text). Names a layout lacks are simply not printed.
ReportData data(
    const QString& company, const QDate& from, const QDate& to, const QList<QPair<QString, QString>>& figures);
} // namespace GainReport
