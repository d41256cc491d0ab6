#pragma once

#include "app/ColumnSpec.h"
#include "app/Sql.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct SoftOptions;

// One row of a database layout as the column chooser sees it.
struct FieldShowRow {
    QString field;
    QString name;
    bool show = false;
    int showId = 0;
    int width = 0;
};

// The grid column layouts stored in tFieldShow.
class FieldShowLayout {
public:
    explicit FieldShowLayout(const Database& db)
        : m_db(db)
    {
    }

    // The shown columns of a layout in display order. Without the money right, rows whose showmoney
    // is not 0 are left out (a NULL showmoney is left out as well: "showmoney <> 1" is not true for it).
    // Number formats are not resolved here (see FormatForDotSize).
    QList<ColumnSpec> shownColumns(const QString& layout, bool withMoney) const;
    // Every row of a layout, for the column chooser, in display order.
    QList<FieldShowRow> allRows(const QString& layout) const;
    // Stores the display order (0, 1, …) and width of each given column (field, width), in the
    // order given. Does nothing for fewer than two columns; rows not named keep their ShowID.
    void saveOrderAndWidths(const QString& layout, const QList<QPair<QString, int>>& columns) const;
    // The chooser's result: the rows titled by `hidden` get show=0, those titled by `shown` show=1.
    // Titles are trimmed. One transaction.
    void setShown(const QString& layout, const QStringList& hidden, const QStringList& shown) const;

private:
    Database m_db;
};

// The display format of a number of decimal places: 0 → "0", 1..10 → "0." and that many zeros,
// anything else → no format.
QString NumberFormat(int places);
// Decimal places of a tFieldShow DotSize kind (1 quantity, 2 price, 3 amount); -1 for other kinds.
int PlacesForDotSize(int dotSize, const SoftOptions& options);
// The display format of a DotSize kind; empty for other kinds.
QString FormatForDotSize(int dotSize, const SoftOptions& options);
