#pragma once

#include "app/Sql.h"

#include <QString>
#include <functional>

class DataGrid;
class QMenu;

// The grid's pop-up menu of every window: "设置列显示" opens the column chooser on the layout and
// applies the layout again when the chooser is confirmed (then `afterApply`, for windows that fill
// the grid themselves); "保存列显示" saves the current column order and widths. Errors are shown
// through the prompter. The actions are named FieldShow and SaveField. Returns the menu.
QMenu* AttachGridLayoutMenu(
    DataGrid* grid, const Database& db, const QString& layoutName, std::function<void()> afterApply = {});
