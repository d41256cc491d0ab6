#pragma once

#include "app/ColumnSpec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class IniFile;

// The Config.ini settings a file layout depends on.
struct FileLayoutSettings {
    int dotPrice = 0; // DotSize/DotPrice
    int dotQty = 0; // DotSize/DotQty
    int dotAmt = 0; // DotSize/DotAmt
    bool multiUnit = false; // Config/MultiUnit

    static FileLayoutSettings fromConfig(const IniFile& config);
};

// A grid layout kept in a text file (inc/<name>.inc): one column per line, fields separated by
// ";" or unquoted white space; double quotes enclose a field with spaces or semicolons.
// Fields: 0 field, 1 title, 2 used ("1"), 3 width, 4 footer ("1" sum, "2" count and "合计" in the
// column before), 5 multi-unit column ("1"), 6 format ("1" price, "2" quantity, "3" amount),
// 7 read-only ("1").
class FileLayout {
public:
    // The file of layout `name` in a program folder.
    static QString filePath(const QString& programFolder, const QString& name);
    // Splits one line into its fields.
    static QStringList splitLine(const QString& line);
    // The text of a layout file: UTF-8 when the bytes are valid UTF-8, else GBK (the code page the
    // files were made in).
    static QString decode(const QByteArray& bytes);
    // The columns of a layout text.
    static QList<ColumnSpec> parse(const QString& text, const FileLayoutSettings& settings);
    // Reads and parses a layout file; throws DbError when it cannot be read.
    static QList<ColumnSpec> load(const QString& path, const FileLayoutSettings& settings);
};
