/*
 * A table view over a DataGridModel, with its own header and a footer row of sums, counts or fixed
 * texts. Data arrives through setQuery or setRows and then passes through afterDataSet. Each model
 * reset saves the header layout first and restores it afterwards, keyed by lower-cased field name,
 * so widths, order and hidden columns survive a reload of the same fields. setColumns instead
 * marks the specs as pending, so the next reset applies the specs' own widths. Header clicks build
 * sort markers, which sortText turns into text and sortByText applies to the model's rows.
 */
#include "app/ui/DataGrid.h"

#include "app/NumberText.h"
#include "app/ui/DataGridFooter.h"
#include "app/ui/DataGridHeader.h"
#include "app/ui/DataGridModel.h"
#include "app/ui/GridLayout.h"

#include <QScrollBar>
#include <algorithm>

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataGridModel(this))
    , m_header(new DataGridHeader(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    // The footer is built on the header it lines up with, and stays hidden until updateFooter
    // finds a column that has a footer.
    m_footer = new DataGridFooter(m_header, this);
    m_footer->hide();

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Rows are fixed at the font height plus 6 px and cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setDefaultSectionSize(64);

    connect(m_header, &DataGridHeader::titleClicked, this, &DataGrid::clickTitle);
    // The layout must be saved before the reset, while the header still has the old columns.
    // Markers and the footer are refreshed after the restore, against the new columns.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::saveHeaderState);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        restoreHeaderState();
        updateMarkers();
        updateFooter();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::updateFooter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::updateFooter);
    connect(m_model, &DataGridModel::cellEdited, this, &DataGrid::cellEdited);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    // The footer is repainted when the grid scrolls sideways, so its texts are redrawn against the
    // scrolled columns.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

DataGrid::~DataGrid() = default;

// ---- columns ----

void DataGrid::setColumns(const QList<ColumnSpec>& columns)
{
    m_markers.clear();
    m_activeSort.clear();
    // New specs invalidate the saved layout, the markers and the active sort. The pending flag
    // makes the next reset use the specs' logical order and widths instead of the user's layout.
    m_specsPending = true;
    m_model->setColumns(columns);
}

QList<ColumnSpec> DataGrid::columns() const
{
    return m_model->columns();
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

ColumnSpec DataGrid::column(int column) const
{
    return m_model->columns().value(column);
}

int DataGrid::columnIndex(const QString& field) const
{
    return m_model->columnOf(field);
}

void DataGrid::setColumnVisible(const QString& field, bool visible)
{
    const int c = columnIndex(field);
    if (c >= 0)
        setColumnHidden(c, !visible);
}

QList<int> DataGrid::columnsInDisplayOrder(bool visibleOnly) const
{
    QList<int> order;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!visibleOnly || !m_header->isSectionHidden(logical))
            order.append(logical);
    }
    return order;
}

void DataGrid::saveHeaderState()
{
    m_saved.clear();
    // While specs are pending, nothing is saved, so the restore falls back to the specs.
    if (m_specsPending)
        return;
    const QList<ColumnSpec>& cols = m_model->columns();
    // Both bounds are checked because the header's section count can differ from the model's
    // column list at this point.
    for (int i = 0; i < cols.size() && i < m_header->count(); ++i)
        m_saved.insert(cols.at(i).field.toLower(),
            { m_header->sectionSize(i), m_header->visualIndex(i), m_header->isSectionHidden(i) });
}

void DataGrid::restoreHeaderState()
{
    const QList<ColumnSpec>& cols = m_model->columns();
    const int n = static_cast<int>(cols.size());
    // Visual order first: the logical order, or the order the user had for the same fields.
    QList<int> desired(n);
    for (int i = 0; i < n; ++i)
        desired[i] = i;
    if (!m_specsPending) {
        // Fields that have a saved position sort by it, and new fields follow in logical order
        // (key n + index). Saved {b:0, a:1} with columns [a, b, c] and n = 3 gives keys a = 1, b =
        // 0, c = 5, so the order is b, a, c.
        std::stable_sort(desired.begin(), desired.end(), [&](int a, int b) {
            const auto sa = m_saved.constFind(cols.at(a).field.toLower());
            const auto sb = m_saved.constFind(cols.at(b).field.toLower());
            const int va = sa == m_saved.constEnd() ? n + a : sa->visual;
            const int vb = sb == m_saved.constEnd() ? n + b : sb->visual;
            return va < vb;
        });
    }
    // Each desired column is moved to visual slot v in turn. Slots before v are already final, so
    // it always comes from slot v or later and earlier moves are not disturbed.
    for (int v = 0; v < n; ++v) {
        const int from = m_header->visualIndex(desired.at(v));
        if (from != v)
            m_header->moveSection(from, v);
    }
    for (int i = 0; i < n; ++i) {
        const auto s = m_saved.constFind(cols.at(i).field.toLower());
        if (!m_specsPending && s != m_saved.constEnd()) {
            m_header->setSectionHidden(i, s->hidden);
            m_header->resizeSection(i, s->width);
        } else {
            m_header->setSectionHidden(i, false);
            // A spec width of zero or less uses the header's default of 64 px.
            m_header->resizeSection(i, cols.at(i).width > 0 ? cols.at(i).width : m_header->defaultSectionSize());
        }
    }
    m_specsPending = false;
    m_saved.clear();
}

// ---- data ----

void DataGrid::setQuery(const Database& db, const QString& sql, const QVariantList& params)
{
    setQuery(OpenSql(db, sql, params));
}

void DataGrid::setQuery(QSqlQuery query)
{
    // A plain query or row list carries no totals, so every footer is computed from the rows.
    m_totals.reset();
    m_model->setQuery(std::move(query));
    afterDataSet();
}

void DataGrid::setQuery(QSqlQuery query, const FooterTotals& totals)
{
    m_totals = totals;
    m_model->setQuery(std::move(query));
    afterDataSet();
}

void DataGrid::setRows(const QStringList& fields, const QList<QVariantList>& rows)
{
    m_totals.reset();
    m_model->setRows(fields, rows);
    afterDataSet();
}

void DataGrid::afterDataSet()
{
    // Sums and counts are over every row, and a sort order in force covers every row.
    if (hasAggregateFooter())
        m_model->fetchAll();
    // The last sort applied is reapplied to the new rows.
    if (!m_activeSort.isEmpty())
        sortByText(m_activeSort);
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
}

void DataGrid::closeData()
{
    m_model->close();
}

bool DataGrid::isOpen() const
{
    return m_model->isOpen();
}

void DataGrid::fetchAll()
{
    m_model->fetchAll();
}

int DataGrid::rowCount() const
{
    return m_model->rowCount();
}

QStringList DataGrid::fieldNames() const
{
    return m_model->fieldNames();
}

QVariant DataGrid::value(int row, const QString& field) const
{
    return m_model->value(row, field);
}

bool DataGrid::setValue(int row, const QString& field, const QVariant& value)
{
    return m_model->setValue(row, field, value);
}

int DataGrid::appendRow(const QVariantMap& values)
{
    return m_model->appendRow(values);
}

void DataGrid::removeRow(int row)
{
    // With totals supplied by the caller, deleting a row takes one off the count and subtracts the
    // row's value from each summed field. The footer stays consistent without re-running the
    // totals query.
    if (m_totals && row >= 0 && row < m_model->rowCount()) {
        --m_totals->count;
        for (auto it = m_totals->sums.begin(); it != m_totals->sums.end(); ++it)
            it.value() -= m_model->value(row, it.key()).toDouble();
    }
    m_model->removeRowAt(row);
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->displayText(row, column);
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    // An out-of-range row, including -1, clears the current cell.
    if (row < 0 || row >= m_model->rowCount()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex cur = currentIndex();
    // The column the user stands on is kept. Without one, the first visible column in display
    // order is used, or 0 when all are hidden.
    int col = cur.isValid() ? cur.column() : -1;
    if (col < 0) {
        const QList<int> visible = columnsInDisplayOrder();
        col = visible.isEmpty() ? 0 : visible.first();
    }
    if (m_model->columnCount() == 0)
        return; // no column, no cell to stand on
    setCurrentIndex(m_model->index(row, col));
}

QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    // The selection model reports fully selected rows. Sorting and removing duplicates returns
    // them ascending, each once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// ---- footer ----

bool DataGrid::hasAggregateFooter() const
{
    // Only footers the totals given with the query do not answer need every row.
    for (const ColumnSpec& c : m_model->columns())
        if ((c.footer == ColumnSpec::Footer::Sum && !(m_totals && m_totals->sums.contains(c.field.toLower())))
            || (c.footer == ColumnSpec::Footer::Count && !m_totals))
            return true;
    return false;
}

bool DataGrid::footerVisible() const
{
    for (const ColumnSpec& c : m_model->columns())
        if (c.footer != ColumnSpec::Footer::None)
            return true;
    return false;
}

QString DataGrid::footerText(int column) const
{
    const QList<ColumnSpec>& cols = m_model->columns();
    if (column < 0 || column >= cols.size())
        return QString();
    const ColumnSpec& c = cols.at(column);
    switch (c.footer) {
    case ColumnSpec::Footer::Sum: {
        // A supplied total wins. Otherwise values are added only when they convert to a number: 2,
        // "x" and 3.5 give 5.5.
        if (m_totals && m_totals->sums.contains(c.field.toLower()))
            return FormatFloat(m_totals->sums.value(c.field.toLower()), c.format);
        double sum = 0;
        const int rows = m_model->rowCount();
        for (int r = 0; r < rows; ++r) {
            bool ok = false;
            const double d = m_model->value(r, c.field).toDouble(&ok);
            if (ok)
                sum += d;
        }
        return FormatFloat(sum, c.format);
    }
    case ColumnSpec::Footer::Count:
        // Without totals the count is the loaded rows, which covers every row once
        // hasAggregateFooter has led afterDataSet to fetch all.
        return QString::number(m_totals ? m_totals->count : m_model->rowCount());
    case ColumnSpec::Footer::Text:
        return c.footerText;
    case ColumnSpec::Footer::None:
        break;
    }
    return QString();
}

void DataGrid::updateFooter()
{
    const bool visible = footerVisible();
    if (visible) {
        QStringList texts;
        QList<Qt::Alignment> align;
        const QList<ColumnSpec>& cols = m_model->columns();
        for (int i = 0; i < cols.size(); ++i) {
            texts.append(footerText(i));
            // Fixed texts are centred; sums and counts are right-aligned like numbers.
            align.append(cols.at(i).footer == ColumnSpec::Footer::Text ? Qt::AlignCenter : Qt::AlignRight);
        }
        m_footer->setTexts(texts, align);
    }
    // Showing or hiding the footer changes the room the viewport needs, so geometry is redone only
    // on that change.
    if (visible == m_footer->isHidden()) {
        m_footer->setVisible(visible);
        updateGeometries();
    }
}

void DataGrid::updateGeometries()
{
    // The base class lays the viewport out with no room below the cells. Setting the footer's
    // room below relays the viewport out, which (when a scroll bar comes or goes, as on a page
    // shown for the first time) calls this again: that inner call must not run the base class,
    // or it takes the room back and the footer is drawn below the grid's edge.
    if (m_inGeometry)
        return;
    m_inGeometry = true;
    QTableView::updateGeometries();
    if (m_footer) {
        // A hidden footer needs no room, so the bottom margin drops to 0.
        const int footerHeight = m_footer->isHidden() ? 0 : m_footer->sizeHint().height();
        const QMargins m = viewportMargins();
        // The margin is reset only when it differs. setViewportMargins relays the viewport out, so
        // an unchanged value is left alone.
        if (m.bottom() != footerHeight) {
            setViewportMargins(m.left(), m.top(), m.right(), footerHeight);
            // The headers follow the viewport as the base class would have placed them.
            const QRect vg = viewport()->geometry();
            if (!horizontalHeader()->isHidden())
                horizontalHeader()->setGeometry(
                    vg.left(), vg.top() - horizontalHeader()->height(), vg.width(), horizontalHeader()->height());
            if (!verticalHeader()->isHidden())
                verticalHeader()->setGeometry(
                    vg.left() - verticalHeader()->width(), vg.top(), verticalHeader()->width(), vg.height());
        }
        if (footerHeight > 0) {
            const QRect vg = viewport()->geometry();
            const int left = frameWidth();
            // The footer runs from the frame's inner left edge to the viewport's right edge,
            // directly under the viewport. Its offset is the width of whatever stands left of the
            // viewport, such as the record-number column, so its cells line up with the header's.
            m_footer->setGeometry(left, vg.bottom() + 1, vg.right() - left + 1, footerHeight);
            m_footer->setOffset(vg.left() - left);
            // Raised so the footer stays above its sibling widgets inside the view.
            m_footer->raise();
        }
    }
    m_inGeometry = false;
}

// ---- options ----

void DataGrid::setRecordNumbers(bool on)
{
    m_recordNumbers = on;
    m_model->setRecordNumbers(on);
    // Record numbers are shown in the vertical header, which is otherwise hidden.
    verticalHeader()->setVisible(on);
}

void DataGrid::setEditable(bool on)
{
    m_model->setEditable(on);
    // Editing starts by double click, the edit key, typing, or a click on an already selected
    // cell. Turning it off restores no triggers at all.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

bool DataGrid::isEditable() const
{
    return m_model->editable();
}

// ---- sorting ----

void DataGrid::setSortMarkers(const QList<SortMarker>& markers)
{
    m_markers = markers;
    updateMarkers();
}

void DataGrid::updateMarkers()
{
    // Markers of fields no longer shown go away.
    QList<SortMarker> kept;
    QHash<int, DataGridHeader::Marker> byColumn;
    for (const SortMarker& m : std::as_const(m_markers)) {
        const int c = columnIndex(m.field);
        if (c < 0)
            continue;
        kept.append(m);
        // The number is a 1-based rank among the markers still kept. With markers [price, name],
        // if price is no longer a column, name becomes 1.
        byColumn.insert(c, { m.up, static_cast<int>(kept.size()) });
    }
    m_markers = kept;
    m_header->setMarkers(byColumn);
}

void DataGrid::clickTitle(int column, Qt::KeyboardModifiers modifiers)
{
    if (column < 0 || column >= columnCount())
        return;
    const QString field = m_model->columns().at(column).field;
    auto it = std::find_if(m_markers.begin(), m_markers.end(),
        [&](const SortMarker& m) { return m.field.compare(field, Qt::CaseInsensitive) == 0; });
    // Ctrl+click adds the field as a further ascending sort key, or flips the direction of a field
    // already marked.
    if (modifiers & Qt::ControlModifier) {
        // A further sort column, or the direction of one already marked.
        if (it != m_markers.end())
            it->up = !it->up;
        else
            m_markers.append({ field, false });
    } else {
        // A plain click leaves only this field marked. It flips the field's direction if it was
        // already marked, and otherwise sorts ascending. Clicking price twice gives ascending,
        // then descending.
        const bool up = it != m_markers.end() ? !it->up : false;
        m_markers = { { field, up } };
    }
    updateMarkers();
    emit sortMarkersChanged();
    // When sorting on click is on, the sort is handed to SortGridQuery; otherwise only the markers
    // and the signal change.
    if (m_sortOnClick)
        SortGridQuery(this);
}

QString DataGrid::sortText() const
{
    QString text;
    for (const SortMarker& m : m_markers)
        text += m.field + (m.up ? QStringLiteral(" DESC , ") : QStringLiteral(", "));
    text.chop(2);
    return QStringLiteral("  ") + text;
}

void DataGrid::sortByText(const QString& text)
{
    QList<DataGridModel::SortKey> keys;
    // The text is split at commas, each part is trimmed, and a trailing DESC or ASC is stripped,
    // ignoring case. "  price DESC , name" gives price descending and name ascending.
    const QStringList parts = text.split(u',');
    for (const QString& part : parts) {
        QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        bool desc = false;
        if (p.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            desc = true;
            p.chop(5);
        } else if (p.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            p.chop(4);
        }
        keys.append({ p.trimmed(), desc });
    }
    // Only text that produced keys is remembered for afterDataSet to reapply; text with no keys
    // clears the active sort.
    m_activeSort = keys.isEmpty() ? QString() : text;
    if (keys.isEmpty())
        return;
    // Every row is fetched first, so the sort order covers all rows and not just those loaded so
    // far.
    m_model->fetchAll();
    m_model->sortRows(keys);
    updateFooter();
}
