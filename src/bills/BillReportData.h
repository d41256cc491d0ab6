#pragma once

#include "app/Money.h"
#include "app/Sql.h"
#include "bills/BillKind.h"
#include "bills/ReportEngine.h"

// The data a bill layout reads, from the bill data module: "Depot" (the header), "DepotDetail"
// (the goods lines), "Cust" (the bill's partner from the partner table) and "Company" (the
// company record), with the variables MTitle (company name and the kind's caption on two lines),
// mcust (the kind's partner label) and mbig (the total in capital numerals).
namespace BillReportData {
// Throws DbError when the bill does not exist or cannot be read.
ReportData Load(const Database& db, const QString& billcode, const BillKind& kind);
// The bill total: the sum of the money of its lines.
Money BillTotal(const Database& db, const QString& billcode);
// "合计：" and the amount in capitals; a negative total reads "合计：负" and the amount of it.
QString TotalInCapitals(const Money& total);
// The data sets' names and fields, for the designer's expression list.
QMap<QString, QStringList> Fields(const Database& db);
// Data of a made-up bill of `lines` lines, for the designer's preview without a bill.
ReportData Sample(int lines = 8);
} // namespace BillReportData

// The data the bill of materials layout reads: "Product" (the product's goods record) and
// "Material" (its materials with the goods columns of each), with MTitle (the company name and
// "产品组装BOM单" on two lines).
namespace BomReportData {
// Throws DbError when the product does not exist.
ReportData Load(const Database& db, const QString& productcode);
} // namespace BomReportData
