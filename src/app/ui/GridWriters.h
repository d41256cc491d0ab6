#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The file formats a grid exports to. Each takes the column titles and the rows as shown.
namespace GridWriters {

// Tab-separated lines (CRLF), titles first; tabs and line breaks inside cells become spaces.
// UTF-8 with a byte-order mark so that Windows programs read the Chinese texts right.
QByteArray Text(const QStringList& titles, const QList<QStringList>& rows);
// Comma-separated values (RFC 4180 quoting, CRLF), titles first, UTF-8 with a byte-order mark.
QByteArray Csv(const QStringList& titles, const QList<QStringList>& rows);
// An HTML table (escaped, UTF-8, well-formed XML).
QByteArray Html(const QStringList& titles, const QList<QStringList>& rows, const QString& documentTitle = QString());
// An RTF table; characters beyond ASCII as \uN? escapes. Widths in pixels (may be empty).
QByteArray Rtf(const QStringList& titles, const QList<QStringList>& rows, const QList<int>& widths = {});

// An .xlsx workbook with one sheet: titles in the first row, then the rows. Values of a number
// type are written as numbers in the column's format ("0.00"), everything else as text.
// Throws DbError when the file cannot be written.
void WriteXlsx(const QString& path, const QStringList& titles, const QList<QVariantList>& rows,
    const QStringList& numberFormats = {}, const QList<int>& widths = {});
// Writes bytes to a file; throws DbError when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);

// The quoting of one CSV field.
QString CsvField(const QString& text);
// One text as RTF (escapes and \uN?).
QByteArray RtfText(const QString& text);

} // namespace GridWriters
