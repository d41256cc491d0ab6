#pragma once

#include <QString>

class DataGrid;
class QPrinter;

// Print preview of a grid: the title in bold on the first page, the visible columns with their
// titles, every row and the footer row; each page ends with "打印日期" and today's date on the left
// and "制单人:" and the current user on the right. Opened through the window host.
void PrintGrid(const QString& title, DataGrid* grid);
// The same pages on a printer (the preview's and PrintGridToPdf's).
void RenderGrid(QPrinter* printer, const QString& title, DataGrid* grid);
// The same pages as a PDF file; throws DbError when the file cannot be written.
void PrintGridToPdf(const QString& title, DataGrid* grid, const QString& fileName);
