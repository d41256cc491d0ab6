#pragma once

#include <QHash>
#include <QHeaderView>

// The title row of a DataGrid: centred titles that act as buttons and show sort markers
// (an arrow per marked column and, when several columns are marked, their order).
class DataGridHeader : public QHeaderView {
    Q_OBJECT

public:
    struct Marker {
        bool up = false; // an upward marker sorts descending
        int order = 0; // 1-based position in the marking order
    };

    explicit DataGridHeader(QWidget* parent = nullptr);
    // Markers by logical section.
    void setMarkers(const QHash<int, Marker>& markers);
    const QHash<int, Marker>& markers() const { return m_markers; }

signals:
    // A title was clicked (not dragged), with the keyboard modifiers of the click.
    void titleClicked(int logicalIndex, Qt::KeyboardModifiers modifiers);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QHash<int, Marker> m_markers;
    Qt::KeyboardModifiers m_pressModifiers;
};
