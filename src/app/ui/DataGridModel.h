#pragma once

#include "app/ColumnSpec.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

// The rows behind a DataGrid: every field of the source is kept (so windows can read fields that
// are not shown), the model's columns are the grid's columns. A query is read in chunks as the view
// scrolls; fetchAll() reads the rest when every row is needed (sums, sorting, export).
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct SortKey {
        QString field;
        bool descending = false;
    };

    explicit DataGridModel(QObject* parent = nullptr);
    ~DataGridModel() override;

    // The columns; until they are set, every field of the source is a column.
    void setColumns(const QList<ColumnSpec>& columns);
    const QList<ColumnSpec>& columns() const { return m_columns; }
    bool autoColumns() const { return m_autoColumns; }

    // Takes an executed query and reads its first chunk.
    void setQuery(QSqlQuery query);
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // No data source: the grid is "closed".
    void close();
    bool isOpen() const { return m_open; }
    void fetchAll();
    static constexpr int ChunkSize = 256;

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& field) const; // case-insensitive; -1 when absent
    int columnOf(const QString& field) const; // the model column showing the field; -1 when none
    QVariant value(int row, const QString& field) const;
    // Whether a field holds numbers (by its column type, or by its values for given rows).
    bool isNumeric(const QString& field) const { return isNumericField(fieldIndex(field)); }
    bool setValue(int row, const QString& field, const QVariant& value);
    // Appends a row (fields not named are NULL; unknown fields are added) and returns its index.
    int appendRow(const QVariantMap& values);
    void removeRowAt(int row);
    QList<int> modifiedRows() const;
    void clearModified();

    // The text a cell shows (numbers in the column's format).
    QString displayText(int row, int column) const;
    // Re-orders the loaded rows (stable; NULLs first in ascending order). Fields that do not exist
    // are skipped.
    void sortRows(const QList<SortKey>& keys);

    void setEditable(bool on);
    bool editable() const { return m_editable; }
    void setRecordNumbers(bool on) { m_recordNumbers = on; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

signals:
    void cellEdited(int row, const QString& field);

private:
    struct Row {
        QVector<QVariant> values;
        bool modified = false;
    };
    void setFields(const QStringList& fields, const QVector<bool>& numeric);
    void rebuildAutoColumns();
    int readChunk(int max, bool notify);
    bool isNumericField(int fieldIndex) const;

    QList<ColumnSpec> m_columns;
    QVector<int> m_columnField; // model column → field index (-1: no such field)
    bool m_autoColumns = true;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name → index
    QVector<bool> m_numeric;
    QList<Row> m_rows;
    std::optional<QSqlQuery> m_query;
    bool m_queryAtEnd = true;
    bool m_open = false;
    bool m_editable = false;
    bool m_recordNumbers = false;
};
