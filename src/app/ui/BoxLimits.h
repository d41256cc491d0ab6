#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

// Limits the input boxes of a window by the columns they are saved to (ColumnSizes): a text box
// holds at most the column's characters, a box of an amount, price or quantity column only a plain
// number of at most 11 digits before the point and 4 after it (what the databases keep exactly;
// no exponent, no thousands separator), with a sign unless the box's own validator refused one.
//
// A box (QLineEdit, or an editable QComboBox) finds its column by its objectName without the
// prefix "Edit" or "Combo" ("EditGoodsName" is goodsname of `table`); `columns` names the others,
// as a column of `table` or as "table.column". Boxes that name no column are left alone.
void LimitBoxes(
    QWidget* window, const QString& table, std::initializer_list<std::pair<const char*, const char*>> columns = {});

// The pattern of a number box: signed or not.
QString NumberBoxPattern(bool withSign);
