#pragma once

#include "bills/ReportLayout.h"

#include <QDate>
#include <QMap>
#include <QVariant>

// A named table a layout reads: field names and rows of values.
struct ReportDataset {
    QStringList fields;
    QList<QVariantList> rows;

    int fieldIndex(const QString& field) const { return static_cast<int>(fields.indexOf(field)); }
    // Appends a row given as field → value (fields not named stay null).
    void addRow(const QVariantMap& values);
};

// What a layout is filled from: the data sets by name and the variables ([MTitle], …). An
// object whose name is a variable's takes the variable's value as its whole text.
struct ReportData {
    QMap<QString, ReportDataset> datasets;
    QMap<QString, QString> variables;
    QDate today = QDate::currentDate();
};

// One page as it is printed: every object with its page position (mm from the paper's top left
// corner) and its final text.
struct ReportPage {
    QList<ReportObject> objects;
};

struct ReportResult {
    QList<ReportPage> pages;
    QStringList warnings; // unknown data sets, fields and variables the layout names
};

// Lays out the pages: the report title on the first page, page header and column header at the
// top of every page, one detail band per row of the detail band's data set, the summary after
// the last row and the page footer at the bottom of every page. A band that does not fit above
// the page footer starts a new page. Pure data: nothing is painted.
ReportResult RunReport(const ReportLayout& layout, const ReportData& data);

// The text of an expression value under an object's format ("money:2", "number:4", "date:…").
QString FormatReportValue(const QVariant& value, const QString& format);

// The pages as readable text, one object per line: "page N" headings, then type, position,
// size and text. Used to compare layouts with stored expectations.
QString DumpReport(const ReportResult& result);
