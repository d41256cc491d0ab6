#pragma once

#include <QString>

// One column of a data grid, as a layout describes it.
struct ColumnSpec {
    // What the footer cell under the column shows.
    enum class Footer { None, Sum, Count, Text };

    ColumnSpec() = default;
    ColumnSpec(const QString& fieldName, const QString& columnTitle, int columnWidth = 80)
        : field(fieldName)
        , title(columnTitle)
        , width(columnWidth)
    {
    }

    QString field; // dataset field name
    QString title; // column title
    int width = 80; // pixels
    Footer footer = Footer::None;
    QString footerText; // the static text of Footer::Text (e.g. "合计")
    int dotSize = 0; // number format kind of tFieldShow: 1 quantity, 2 price, 3 amount, else none
    QString format; // display format ("0", "0.00", …); empty: values shown as they are
    bool readOnly = false;
    bool showMoney = false; // a money column, hidden from users without the money right
};
