#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class DataGrid;
class QWidget;

// Export of a grid's every row (the visible columns, with their titles) to a file the user names.
namespace GridExport {

// Asks for the name of a file to write. `filters` are the dialog's filters; `filterIndex` is set to
// the 1-based filter chosen. An empty result means cancelled.
using FileNameProvider = std::function<QString(
    QWidget* parent, const QString& proposed, const QStringList& filters, int* filterIndex, bool confirmOverwrite)>;
// Replaces the save dialog (tests); an empty function restores it.
void setFileNameProvider(FileNameProvider provider);
// Opens a written file with its registered program; replaceable (tests).
void setFileOpener(std::function<void(const QString& path)> opener);

// The texts the "Excel" export shows for a grid with nothing to export.
enum class NoDataMessages {
    Standard, // "没有数据,不能导出成Excel文件!" titled "错误"
    Report // "数据没有显示不能导出成Excel文件！" (closed) or "没有数据,不能导出成Excel文件！" (empty), "提示"
};

} // namespace GridExport

// Writes the grid to an .xlsx file: asks for the file name (proposing `fileName`), appends ".xlsx"
// when the name does not contain it, and offers to open the file. Returns the file written, or an
// empty text when nothing was written.
QString ExportGridToExcel(DataGrid* grid, const QString& fileName,
    GridExport::NoDataMessages messages = GridExport::NoDataMessages::Standard);
// The general export: .xlsx, text, CSV, HTML or RTF as the chosen filter says. Returns the file
// written, or an empty text.
QString ExportGrid(DataGrid* grid);
