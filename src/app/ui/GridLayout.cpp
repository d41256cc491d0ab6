/*
 * Loads and stores the columns of a DataGrid. Database layouts are read and written through
 * FieldShowLayout, and file layouts are read through FileLayout. The current session supplies the
 * money right, the program folder and the config, so each call uses whatever the session holds at
 * that moment.
 */
#include "app/ui/GridLayout.h"

#include "app/FieldShowLayout.h"
#include "app/IniFile.h"
#include "app/Session.h"
#include "app/TDMSoftinfo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Prompter.h"

#include <QDir>

void ApplyGridLayout(DataGrid* grid, const Database& db, const QString& layoutName)
{
    QList<ColumnSpec> columns = FieldShowLayout(db).shownColumns(layoutName, Session::current().showMoney);
    bool needsOptions = false;
    for (const ColumnSpec& c : std::as_const(columns))
        needsOptions = needsOptions || (c.dotSize >= 1 && c.dotSize <= 3);
    // The options are read only when a column has one to three decimal places, so a layout without
    // such columns needs no options read.
    if (needsOptions) {
        const SoftOptions options = TDMSoftinfo(db).load();
        for (ColumnSpec& c : columns)
            c.format = FormatForDotSize(c.dotSize, options);
    }
    grid->setColumns(columns);
}

void SaveGridLayout(DataGrid* grid, const Database& db, const QString& layoutName, bool confirm)
{
    QList<QPair<QString, int>> columns;
    const QList<int> order = grid->columnsInDisplayOrder(false);
    // Pairs are appended in display order, so the stored list keeps the order the columns stand in
    // on screen, each with its current width.
    for (int logical : order)
        columns.append({ grid->column(logical).field, grid->columnWidth(logical) });
    FieldShowLayout(db).saveOrderAndWidths(layoutName, columns);
    if (confirm)
        Prompter::instance().show(
            grid, QStringLiteral("确认"), QStringLiteral("列属性已成功保存!"), Prompter::Icon::Question);
}

void SortGridQuery(DataGrid* grid)
{
    // A closed grid has no rows to sort, so nothing happens.
    if (grid->isOpen())
        grid->sortByText(grid->sortText());
}

void LoadFileLayout(
    DataGrid* grid, const QString& name, const QString& programFolder, const FileLayoutSettings& settings)
{
    grid->setColumns(FileLayout::load(FileLayout::filePath(programFolder, name), settings));
}

void LoadFileLayout(DataGrid* grid, const QString& name)
{
    const Session& s = Session::current();
    // An empty program folder falls back to the process's working directory. Without a config,
    // default settings apply.
    const QString folder = s.programFolder.isEmpty() ? QDir::currentPath() : s.programFolder;
    const FileLayoutSettings settings = s.config ? FileLayoutSettings::fromConfig(*s.config) : FileLayoutSettings();
    LoadFileLayout(grid, name, folder, settings);
}
