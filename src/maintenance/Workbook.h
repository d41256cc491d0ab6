#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One worksheet as the import sees it: the first row gives the column names, every later row that
// holds anything is a data row. Every value is text (numbers without needless decimals, dates as
// "yyyy-MM-dd", booleans as "TRUE"/"FALSE", empty cells as "").
struct Worksheet {
    QString name;
    QStringList columns;
    QList<QStringList> rows; // each as long as `columns`
};

// A spreadsheet file read whole: an Office Open XML workbook (.xlsx), a binary Excel workbook
// (.xls) or a comma separated text (.csv, UTF-8 with or without BOM, or GBK). The kind is told
// by the file's contents, not by its name.
class Workbook {
public:
    // Reads the file. Throws DbError naming the file and the reason when it is missing,
    // unreadable, encrypted, damaged or no spreadsheet at all.
    static Workbook read(const QString& path);

    QString path() const { return m_path; }
    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    QStringList sheetNames() const;
    const Worksheet& sheet(int index) const { return m_sheets.at(index); }

    // Column names from a header row: empty names become "F" + column number, repeated names get
    // a number so that each column can be chosen.
    static QStringList columnNames(const QStringList& header);
    // The text of a spreadsheet number: integers without decimals, others with up to 15 digits.
    static QString numberText(double value);
    // The date of a spreadsheet day number (1900 or 1904 system), as "yyyy-MM-dd" and, when it has
    // a time of day, " hh:mm:ss".
    static QString serialDateText(double serial, bool date1904 = false);

private:
    static Workbook readXlsx(const QString& path);
    static Workbook readXls(const QString& path);
    static Workbook readCsv(const QString& path, const QByteArray& bytes);
    void addSheet(const QString& name, QList<QStringList> cells);

    QString m_path;
    QList<Worksheet> m_sheets;
};
