#pragma once

#include "app/ColumnSpec.h"
#include "app/Sql.h"

#include <QHash>
#include <QList>
#include <QTableView>
#include <QVariant>
#include <optional>

class DataGridModel;
class DataGridHeader;
class DataGridFooter;

// The grid of every window: rows from a query or given rows, columns from a layout (ColumnSpec),
// a footer row with sums, counts or static texts, sort markers on the titles (a click sorts by the
// column, a second click reverses it, Ctrl+click adds a further sort column), multi-row selection,
// optional record numbers and, for editors, editable cells where the column allows it.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    struct SortMarker {
        QString field;
        bool up = false; // upward marker: descending order
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    DataGridModel* gridModel() const { return m_model; }

    // Columns. Until they are set, every field of the data is a column. Setting them clears the
    // sort markers and applies the widths.
    void setColumns(const QList<ColumnSpec>& columns);
    QList<ColumnSpec> columns() const;
    int columnCount() const;
    ColumnSpec column(int column) const;
    int columnIndex(const QString& field) const; // -1 when no column shows the field
    void setColumnVisible(const QString& field, bool visible);
    // Logical columns in display order; `visibleOnly` leaves hidden ones out.
    QList<int> columnsInDisplayOrder(bool visibleOnly = true) const;

    // Data. setQuery runs the statement (values bound) and throws DbError on failure.
    void setQuery(const Database& db, const QString& sql, const QVariantList& params = {});
    void setQuery(QSqlQuery query);
    // What the footer shows over every row of a query, counted apart (one aggregate query) so the
    // rows can stay in chunks: the row count and the sums by field name.
    struct FooterTotals {
        qint64 count = 0;
        QHash<QString, double> sums;
    };
    // The rows of `query` with the footer's count and sums from `totals`; a removed row leaves
    // them. A sum footer over a field the totals lack reads every row as without totals.
    void setQuery(QSqlQuery query, const FooterTotals& totals);
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // Drops the data: the grid is closed (not merely empty).
    void closeData();
    bool isOpen() const;
    // Reads every row still waiting in the query.
    void fetchAll();
    int rowCount() const; // rows loaded
    QStringList fieldNames() const;

    QVariant value(int row, const QString& field) const;
    QVariant currentValue(const QString& field) const { return value(currentRow(), field); }
    bool setValue(int row, const QString& field, const QVariant& value);
    int appendRow(const QVariantMap& values);
    void removeRow(int row);
    QString cellText(int row, int column) const; // as shown

    int currentRow() const; // -1 when none
    void setCurrentRow(int row);
    QList<int> selectedRows() const; // ascending

    // Footer: shown when a column has a footer.
    bool footerVisible() const;
    QString footerText(int column) const;

    void setRecordNumbers(bool on);
    bool recordNumbers() const { return m_recordNumbers; }
    // Editors: cells of columns that are not read-only can be edited.
    void setEditable(bool on);
    bool isEditable() const;

    // Sort markers in marking order.
    QList<SortMarker> sortMarkers() const { return m_markers; }
    void setSortMarkers(const QList<SortMarker>& markers);
    // What a click on a title does (the header calls it; so can tests).
    void clickTitle(int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Title clicks re-sort the rows (SortGridQuery) unless switched off.
    void setSortOnTitleClick(bool on) { m_sortOnClick = on; }
    // The sort order the markers give: each marked field followed by " DESC , " (upward marker) or
    // ", ", the last two characters dropped and two spaces in front.
    QString sortText() const;
    // Sorts the rows by a sort text ("  a DESC , b"), reading all rows first. The order stays in
    // force when new data comes. An empty text ends it (rows keep their present order).
    void sortByText(const QString& text);
    QString activeSortText() const { return m_activeSort; }

signals:
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);
    void sortMarkersChanged();
    void cellEdited(int row, const QString& field);

protected:
    void updateGeometries() override;

private:
    struct SavedColumn {
        int width = 0;
        int visual = 0;
        bool hidden = false;
    };
    void saveHeaderState();
    void restoreHeaderState();
    void updateFooter();
    void updateMarkers();
    bool hasAggregateFooter() const;
    void afterDataSet();

    DataGridModel* m_model;
    DataGridHeader* m_header;
    DataGridFooter* m_footer = nullptr;
    QList<SortMarker> m_markers;
    QString m_activeSort;
    std::optional<FooterTotals> m_totals;
    QHash<QString, SavedColumn> m_saved;
    bool m_specsPending = false;
    bool m_recordNumbers = false;
    bool m_sortOnClick = true;
    bool m_inGeometry = false;
};
