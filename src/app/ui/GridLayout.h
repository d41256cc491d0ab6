#pragma once

#include "app/FileLayout.h"
#include "app/Sql.h"

#include <QString>

class DataGrid;

// Rebuilds the grid's columns from the shown rows of a database layout: money columns only with
// the current user's money right, number formats from the options' decimal places.
// Throws DbError when the layout cannot be read.
void ApplyGridLayout(DataGrid* grid, const Database& db, const QString& layoutName);
// Stores the grid's column order and widths in the layout (grids of one column are left alone);
// with `confirm` the user is told "列属性已成功保存!". Throws DbError on failure.
void SaveGridLayout(DataGrid* grid, const Database& db, const QString& layoutName, bool confirm);
// Re-sorts the rows already loaded by the grid's sort markers (no new SQL).
void SortGridQuery(DataGrid* grid);
// Rebuilds the grid's columns from the file layout inc/<name>.inc of the program folder, with
// the decimal places and the multi-unit switch of its Config.ini. Throws DbError when the file
// cannot be read.
void LoadFileLayout(DataGrid* grid, const QString& name);
void LoadFileLayout(
    DataGrid* grid, const QString& name, const QString& programFolder, const FileLayoutSettings& settings);
