/*
 * Holds every field of a query result or of given rows and maps the grid's columns onto those
 * fields by case-insensitive name, so fields no column shows stay readable. A query is read in
 * chunks of ChunkSize rows: first in setQuery, then whenever the view calls fetchMore, until
 * next() fails and the query is released. Each row keeps its values in field order plus a modified
 * flag, which setValue, setData and appendRow set. Cell texts format numbers through FormatFloat.
 * sortRows reorders the loaded rows in place and moves persistent indexes with them.
 */
#include "app/ui/DataGridModel.h"

#include "app/NumberText.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QPalette>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>

namespace {

// Only these integer and floating types count as numbers; strings, bools and dates do not, even
// when a string holds digits.
bool isNumericType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumericMetaType(QMetaType t)
{
    // A default value of the meta type lets a column's declared type go through the same test as a
    // value.
    return isNumericType(QVariant(t));
}

} // namespace

DataGridModel::DataGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DataGridModel::~DataGridModel() = default;

void DataGridModel::setColumns(const QList<ColumnSpec>& columns)
{
    beginResetModel();
    // No code sets m_autoColumns back, so once columns are set, later data no longer rebuilds
    // columns from the fields.
    m_autoColumns = false;
    m_columns = columns;
    m_columnField.clear();
    // Each spec is resolved to a field index now, and setFields resolves them again for new data;
    // a field absent from the data gives -1, which shows empty text and cannot be edited.
    for (const ColumnSpec& c : m_columns)
        m_columnField.append(fieldIndex(c.field));
    endResetModel();
}

void DataGridModel::setFields(const QStringList& fields, const QVector<bool>& numeric)
{
    // setFields sends no model signals; setQuery, setRows and the auto-column path of appendRow
    // wrap it in a reset.
    m_fields = fields;
    m_numeric = numeric;
    m_fieldIndex.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i).toLower(), i);
    if (m_autoColumns) {
        rebuildAutoColumns();
    } else {
        m_columnField.clear();
        for (const ColumnSpec& c : m_columns)
            m_columnField.append(fieldIndex(c.field));
    }
}

void DataGridModel::rebuildAutoColumns()
{
    m_columns.clear();
    m_columnField.clear();
    // Auto columns: one per field, titled with the field name and mapped straight to that field's
    // index.
    for (int i = 0; i < m_fields.size(); ++i) {
        ColumnSpec c;
        c.field = m_fields.at(i);
        c.title = m_fields.at(i);
        m_columns.append(c);
        m_columnField.append(i);
    }
}

void DataGridModel::setQuery(QSqlQuery query)
{
    beginResetModel();
    const QSqlRecord rec = query.record();
    QStringList fields;
    QVector<bool> numeric;
    for (int i = 0; i < rec.count(); ++i) {
        fields.append(rec.fieldName(i));
        // The numeric flag comes from the declared column type, so later string values in such a
        // field can still be parsed and formatted as numbers.
        numeric.append(isNumericMetaType(rec.field(i).metaType()));
    }
    setFields(fields, numeric);
    m_rows.clear();
    m_query = std::move(query);
    m_queryAtEnd = false;
    m_open = true;
    // The first chunk is read inside the reset, so no row-insert signals are sent; endResetModel
    // covers them.
    readChunk(ChunkSize, false);
    endResetModel();
}

void DataGridModel::setRows(const QStringList& fields, const QList<QVariantList>& rows)
{
    beginResetModel();
    QVector<bool> numeric(fields.size(), false);
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QVariantList& r : rows) {
        Row row;
        row.values = QVector<QVariant>(r.begin(), r.end());
        // Short rows are padded with nulls and long ones cut to the field count.
        row.values.resize(fields.size());
        m_rows.append(row);
    }
    // A field is numeric when its values are.
    for (int f = 0; f < fields.size(); ++f) {
        for (const Row& row : std::as_const(m_rows)) {
            const QVariant& v = row.values.at(f);
            if (!v.isNull()) {
                numeric[f] = isNumericType(v);
                break;
            }
        }
    }
    setFields(fields, numeric);
    // Given rows have no query behind them, so the model counts as fully read and canFetchMore is
    // false.
    m_query.reset();
    m_queryAtEnd = true;
    m_open = true;
    endResetModel();
}

void DataGridModel::close()
{
    beginResetModel();
    // Closing drops rows and query but keeps fields and columns.
    m_rows.clear();
    m_query.reset();
    m_queryAtEnd = true;
    m_open = false;
    endResetModel();
}

// Reads up to max rows (any negative max reads all) and returns how many were appended. notify is
// false only when the caller is already inside a reset.
int DataGridModel::readChunk(int max, bool notify)
{
    if (!m_query || m_queryAtEnd)
        return 0;
    QList<Row> chunk;
    const int nFields = static_cast<int>(m_fields.size());
    // E.g. a 600-row query: setQuery reads 256, the first fetchMore another 256, and the second
    // reads 88 and then marks the end.
    while (max < 0 || chunk.size() < max) {
        if (!m_query->next()) {
            m_queryAtEnd = true;
            break;
        }
        Row row;
        row.values.resize(nFields);
        for (int f = 0; f < nFields; ++f)
            row.values[f] = m_query->value(f);
        chunk.append(row);
    }
    // With the query gone, canFetchMore turns false.
    if (m_queryAtEnd)
        m_query.reset(); // every row is read; let the result go
    if (chunk.isEmpty())
        return 0;
    const int first = static_cast<int>(m_rows.size());
    if (notify)
        beginInsertRows(QModelIndex(), first, first + static_cast<int>(chunk.size()) - 1);
    m_rows.append(chunk);
    if (notify)
        endInsertRows();
    return static_cast<int>(chunk.size());
}

void DataGridModel::fetchAll()
{
    // A negative max reads every remaining row, with insert signals because the model is live.
    readChunk(-1, true);
}

bool DataGridModel::canFetchMore(const QModelIndex& parent) const
{
    // The view asks this before each fetchMore; it stays true until a read reaches the end.
    return !parent.isValid() && m_query.has_value() && !m_queryAtEnd;
}

void DataGridModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        readChunk(ChunkSize, true);
}

int DataGridModel::fieldIndex(const QString& field) const
{
    return m_fieldIndex.value(field.toLower(), -1);
}

int DataGridModel::columnOf(const QString& field) const
{
    // Linear case-insensitive search; the first column showing the field wins.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant DataGridModel::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return QVariant();
    // values.value returns an invalid QVariant if the row holds fewer values than f.
    return m_rows.at(row).values.value(f);
}

bool DataGridModel::setValue(int row, const QString& field, const QVariant& value)
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return false;
    Row& r = m_rows[row];
    r.values[f] = value;
    r.modified = true;
    // Every column that shows the field is refreshed; a field no column shows sends no signal.
    // Unlike setData, cellEdited is not emitted.
    for (int c = 0; c < m_columnField.size(); ++c)
        if (m_columnField.at(c) == f)
            emit dataChanged(index(row, c), index(row, c));
    return true;
}

int DataGridModel::appendRow(const QVariantMap& values)
{
    QStringList newFields;
    // QVariantMap iterates in key order, so new fields are appended in sorted key order.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (fieldIndex(it.key()) < 0)
            newFields.append(it.key());
    // With auto columns, new fields add columns, so the model is reset; with set columns,
    // setFields only re-resolves them and a plain row insertion is signalled.
    const bool reset = !newFields.isEmpty() && m_autoColumns;
    if (reset)
        beginResetModel();
    if (!newFields.isEmpty()) {
        QStringList fields = m_fields + newFields;
        QVector<bool> numeric = m_numeric;
        for (const QString& f : newFields)
            numeric.append(isNumericType(values.value(f)));
        setFields(fields, numeric);
        // Existing rows are padded with nulls for the new fields.
        for (Row& r : m_rows)
            r.values.resize(fields.size());
    }
    Row row;
    row.values.resize(m_fields.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        row.values[fieldIndex(it.key())] = it.value();
    row.modified = true;
    const int at = static_cast<int>(m_rows.size());
    if (!reset)
        beginInsertRows(QModelIndex(), at, at);
    m_rows.append(row);
    // Appending opens a closed grid.
    m_open = true;
    if (reset)
        endResetModel();
    else
        endInsertRows();
    return at;
}

void DataGridModel::removeRowAt(int row)
{
    // Out-of-range rows are ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

QList<int> DataGridModel::modifiedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).modified)
            rows.append(i);
    return rows;
}

void DataGridModel::clearModified()
{
    for (Row& r : m_rows)
        r.modified = false;
}

bool DataGridModel::isNumericField(int f) const
{
    return f >= 0 && f < m_numeric.size() && m_numeric.at(f);
}

QString DataGridModel::displayText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QString();
    const int f = m_columnField.at(column);
    if (f < 0)
        return QString();
    const QVariant& v = m_rows.at(row).values.at(f);
    if (v.isNull())
        return QString();
    const QString& format = m_columns.at(column).format;
    // Numeric values, and strings in a numeric field or in a column with a format, go through
    // FormatFloat when they parse as doubles; e.g. "12.5" in a formatted column shows like the
    // number 12.5, while "abc" falls through to plain text.
    if (isNumericType(v) || ((isNumericField(f) || !format.isEmpty()) && v.typeId() == QMetaType::QString)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return FormatFloat(d, format);
    }
    // Dates show in ISO form, date-times with seconds, and anything else through toString.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

void DataGridModel::sortRows(const QList<SortKey>& keys)
{
    struct Key {
        int field;
        bool descending;
        bool numeric;
    };
    // Sort keys naming unknown fields are dropped; nothing happens when none remain or fewer than
    // two rows are loaded.
    QList<Key> ks;
    for (const SortKey& k : keys) {
        const int f = fieldIndex(k.field);
        if (f >= 0)
            ks.append({ f, k.descending, isNumericField(f) });
    }
    if (ks.isEmpty() || m_rows.size() < 2)
        return;

    // Order: nulls first; two numeric values as doubles; in a numeric field, strings that both
    // parse are compared as doubles; two dates by date; anything else as case-insensitive text.
    // E.g. in a numeric field "9" sorts before "10", in a text field after it.
    auto compare = [](const QVariant& a, const QVariant& b, bool numericField) {
        const bool an = a.isNull(), bn = b.isNull();
        if (an || bn)
            return an == bn ? 0 : (an ? -1 : 1);
        if (isNumericType(a) && isNumericType(b)) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (numericField) {
            bool ok1 = false, ok2 = false;
            const double x = a.toDouble(&ok1), y = b.toDouble(&ok2);
            if (ok1 && ok2)
                return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
            return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    };

    QVector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort of row positions keeps rows with equal keys in their present order; the
    // comparator returns true only for strictly smaller.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (const Key& k : std::as_const(ks)) {
            int c = compare(m_rows.at(x).values.at(k.field), m_rows.at(y).values.at(k.field), k.numeric);
            // Negating the whole comparison also moves nulls to the end in descending order.
            if (k.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });

    // A layout change rather than a reset keeps selection and the current index, through the
    // persistent indexes moved below.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<int> newRowOf(order.size());
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(m_rows.at(order.at(i)));
        // newRowOf maps an old row to its new position; e.g. order {2,0,1} gives newRowOf {1,2,0}.
        newRowOf[order.at(i)] = i;
    }
    m_rows = sorted;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRowOf.at(i.row()), i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataGridModel::setEditable(bool on)
{
    // The reset makes views re-read flags and backgrounds for every cell.
    beginResetModel();
    m_editable = on;
    endResetModel();
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int f = m_columnField.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        return f < 0 ? QVariant() : m_rows.at(index.row()).values.at(f);
    case Qt::TextAlignmentRole: {
        // A cell is right-aligned when its field is numeric, its own value is numeric, or its
        // column has a format.
        const bool numeric = f >= 0
            && (isNumericField(f) || isNumericType(m_rows.at(index.row()).values.at(f))
                || !m_columns.at(index.column()).format.isEmpty());
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        // In an editor, read-only columns are drawn in the button-face colour.
        if (m_editable && m_columns.at(index.column()).readOnly)
            return QApplication::palette().color(QPalette::Button);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_columns.at(section).title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant();
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_rows.size())
        return m_recordNumbers ? QVariant(section + 1) : QVariant();
    return QVariant();
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when the model is editable, the column is not read-only and the
    // column maps to an existing field.
    if (m_editable && !m_columns.at(index.column()).readOnly && m_columnField.at(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = m_columnField.at(index.column());
    QVariant v = value;
    // Numbers typed into a number column are kept as numbers.
    if (v.typeId() == QMetaType::QString && (isNumericField(f) || !m_columns.at(index.column()).format.isEmpty())) {
        const QString text = v.toString().trimmed();
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (text.isEmpty())
            v = QVariant();
        else if (ok)
            v = d;
    }
    Row& r = m_rows[index.row()];
    r.values[f] = v;
    r.modified = true;
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    // cellEdited carries the field name as stored, not the column title.
    emit cellEdited(index.row(), m_fields.at(f));
    return true;
}
