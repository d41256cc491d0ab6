/*
 * Exports a DataGrid's shown columns and all its rows to a file the user names. Both entry points
 * check that the grid is open and has rows. They ask for a file name through a replaceable
 * provider or the Qt save dialog, fetch every row under a wait cursor, and write through
 * GridWriters. They then offer to open the result through a replaceable opener. A database error
 * is shown by Prompter and ends the export with an empty result; on success the file's path is
 * returned.
 */
#include "app/ui/GridExport.h"

#include "app/DbError.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/GridWriters.h"
#include "app/ui/Prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace GridExport {
namespace {

// Both hooks stay empty until set; while empty, the Qt save dialog and the desktop's file opener
// are used.
FileNameProvider g_provider;
std::function<void(const QString&)> g_opener;

QString askFileName(
    QWidget* parent, const QString& proposed, const QStringList& filters, int* filterIndex, bool confirmOverwrite)
{
    if (g_provider)
        return g_provider(parent, proposed, filters, filterIndex, confirmOverwrite);
    QString selected = filters.value(0);
    QFileDialog::Options options;
    if (!confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    const QString name = QFileDialog::getSaveFileName(
        parent, QString(), proposed, filters.join(QLatin1String(";;")), &selected, options);
    // The index is 1-based; a selected filter that is not in the list gives 0.
    if (filterIndex)
        *filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
    return name;
}

void openFile(const QString& path)
{
    if (g_opener)
        g_opener(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// What the grid shows: the visible columns in display order, every row.
struct Shown {
    QList<int> columns;
    QStringList titles;
    QList<int> widths;
    QStringList formats;
};

Shown shownColumns(DataGrid* grid)
{
    Shown s;
    s.columns = grid->columnsInDisplayOrder(true);
    for (int c : std::as_const(s.columns)) {
        const ColumnSpec spec = grid->column(c);
        s.titles.append(spec.title);
        s.widths.append(grid->columnWidth(c));
        s.formats.append(spec.format);
    }
    return s;
}

// Cells hold the grid's displayed text, which the text, CSV, HTML and RTF writers use.
QList<QStringList> textRows(DataGrid* grid, const Shown& s)
{
    QList<QStringList> rows;
    const int n = grid->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QStringList cells;
        for (int c : s.columns)
            cells.append(grid->cellText(r, c));
        rows.append(cells);
    }
    return rows;
}

void writeXlsx(DataGrid* grid, const QString& path)
{
    const Shown s = shownColumns(grid);
    const DataGridModel* model = grid->gridModel();
    QList<QVariantList> rows;
    const int n = grid->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        QVariantList cells;
        for (int c : s.columns) {
            const ColumnSpec spec = grid->column(c);
            const QVariant v = grid->value(r, spec.field);
            const int t = v.typeId();
            const bool number = t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong
                || t == QMetaType::ULongLong || t == QMetaType::Double || t == QMetaType::Float;
            // Numbers go out as numbers (also those the database hands over as exact decimal text);
            // everything else as the grid shows it.
            if (v.isNull() || number) {
                cells.append(v);
                continue;
            }
            // A string is tried as a number only in a formatted or numeric column: there "12.50"
            // becomes 12.5, while text that does not parse, such as "abc", goes out as the shown
            // cell text.
            bool ok = false;
            const double d = (t == QMetaType::QString && (!spec.format.isEmpty() || model->isNumeric(spec.field)))
                ? v.toString().trimmed().toDouble(&ok)
                : 0.0;
            cells.append(ok ? QVariant(d) : QVariant(grid->cellText(r, c)));
        }
        rows.append(cells);
    }
    GridWriters::WriteXlsx(path, s.titles, rows, s.formats, s.widths);
}

// Sets the wait cursor for its lifetime and restores it even when a DbError unwinds the block.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void setFileNameProvider(FileNameProvider provider)
{
    g_provider = std::move(provider);
}
void setFileOpener(std::function<void(const QString&)> opener)
{
    g_opener = std::move(opener);
}

} // namespace GridExport

using namespace GridExport;

QString ExportGridToExcel(DataGrid* grid, const QString& fileName, NoDataMessages messages)
{
    Prompter& p = Prompter::instance();
    // Standard gives one message box titled 错误 for both cases; otherwise a closed grid and an
    // empty grid get different messages.
    if (!grid->isOpen() || grid->rowCount() == 0) {
        if (messages == NoDataMessages::Standard)
            p.show(grid, QStringLiteral("错误"), QStringLiteral("没有数据,不能导出成Excel文件!"),
                Prompter::Icon::Information);
        else if (!grid->isOpen())
            p.inform(grid, QStringLiteral("数据没有显示不能导出成Excel文件！"));
        else
            p.inform(grid, QStringLiteral("没有数据,不能导出成Excel文件！"));
        return QString();
    }
    int filter = 1;
    // Here the dialog confirms overwriting; the chosen filter index is not used afterwards.
    QString name = askFileName(grid, fileName, { QStringLiteral("EXCEL文件(*.xlsx)") }, &filter, true).trimmed();
    if (name.isEmpty())
        return QString();
    // The test looks for .xlsx anywhere in the name, so only a name lacking it gets the suffix.
    if (!name.contains(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        name += QLatin1String(".xlsx");
    try {
        WaitCursor wait;
        // fetchAll runs before the rows are counted and written.
        grid->fetchAll();
        writeXlsx(grid, name);
    } catch (const DbError& e) {
        p.error(grid, e.message());
        return QString();
    }
    if (p.askYesNo(grid, QStringLiteral("文件\"") + name + QStringLiteral("已建立，是否打开文件？\"吗?")))
        openFile(name);
    return name;
}

QString ExportGrid(DataGrid* grid)
{
    Prompter& p = Prompter::instance();
    if (!grid->isOpen()) {
        p.inform(grid, QStringLiteral("数据没有显示不能导出成Excel文件！"));
        return QString();
    }
    if (grid->rowCount() == 0) {
        p.inform(grid, QStringLiteral("没有数据,不能导出成Excel文件！"));
        return QString();
    }
    const QStringList filters = { QStringLiteral("Excel 文档 (*.xlsx)"), QStringLiteral("Text files (*.txt)"),
        QStringLiteral("Comma separated values (*.csv)"), QStringLiteral("HTML file (*.htm)"),
        QStringLiteral("Word 文档 (*.rtf)") };
    // Extensions match the filters by position: filter index 3 (CSV) takes extensions[2], "csv".
    static const char* const extensions[] = { "xlsx", "txt", "csv", "htm", "rtf" };
    int filter = 1;
    QString name = askFileName(grid, QString(), filters, &filter, false);
    if (name.trimmed().isEmpty())
        return QString();
    // An unknown filter index, such as the 0 given for a filter that was not found, falls back to
    // xlsx.
    if (filter < 1 || filter > 5)
        filter = 1;
    const QString ext = QLatin1String(extensions[filter - 1]);
    // The suffix check ignores letter case: with filter 3, "a.CSV" is kept, while "a" becomes
    // "a.csv".
    if (name.right(ext.size()).toUpper() != ext.toUpper())
        name += u'.' + ext;
    // The dialog was told not to confirm overwriting, so an existing file is confirmed here;
    // Cancel ends the export.
    if (QFileInfo::exists(name) && !p.askOkCancel(grid, QStringLiteral("文件名已存在，是否覆盖   ")))
        return QString();
    try {
        WaitCursor wait;
        grid->fetchAll();
        // Filter 1 keeps numbers as numbers through writeXlsx; the other formats get the displayed
        // text.
        if (filter == 1) {
            writeXlsx(grid, name);
        } else {
            const Shown s = shownColumns(grid);
            const QList<QStringList> rows = textRows(grid, s);
            QByteArray bytes;
            switch (filter) {
            case 2:
                bytes = GridWriters::Text(s.titles, rows);
                break;
            case 3:
                bytes = GridWriters::Csv(s.titles, rows);
                break;
            case 4:
                // The HTML writer also gets the file's base name.
                bytes = GridWriters::Html(s.titles, rows, QFileInfo(name).completeBaseName());
                break;
            default:
                bytes = GridWriters::Rtf(s.titles, rows, s.widths);
                break;
            }
            GridWriters::WriteFile(name, bytes);
        }
    } catch (const DbError& e) {
        p.error(grid, e.message());
        return QString();
    }
    if (p.askYesNo(grid, QStringLiteral("导出成功，是否打开文件？")))
        openFile(name);
    return name;
}
