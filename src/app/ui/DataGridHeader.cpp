/*
 * A horizontal header whose sections are clickable and movable, and which draws a sort arrow on
 * marked sections. When more than one section is marked, it also draws each marker's order number.
 * Clicks are re-emitted as titleClicked with the keyboard modifiers captured at press time.
 * Markers are keyed by logical section and always replaced as a whole.
 */
#include "app/ui/DataGridHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

DataGridHeader::DataGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
    // sectionClicked fires on release; the lambda attaches the modifiers that mousePressEvent
    // saved.
    connect(this, &QHeaderView::sectionClicked, this,
        [this](int logicalIndex) { emit titleClicked(logicalIndex, m_pressModifiers); });
}

void DataGridHeader::setMarkers(const QHash<int, Marker>& markers)
{
    m_markers = markers;
    // Sections are painted on the viewport, so the viewport is what must be repainted.
    viewport()->update();
}

void DataGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const auto it = m_markers.constFind(logicalIndex);
    // Unmarked sections and sections narrower than 12 pixels get no arrow.
    if (it == m_markers.constEnd() || rect.width() < 12)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const int size = 7;
    // The 7-pixel arrow sits 4 pixels in from the right edge, vertically centred; e.g. a section
    // spanning x 0 to 99 gets an arrow over x 88 to 95.
    const int x = rect.right() - size - 4;
    const int y = rect.center().y() - size / 2;
    QPainterPath arrow;
    // An up marker is a triangle with its point at the top; otherwise the point is at the bottom.
    if (it->up) {
        arrow.moveTo(x, y + size);
        arrow.lineTo(x + size, y + size);
        arrow.lineTo(x + size / 2.0, y);
    } else {
        arrow.moveTo(x, y);
        arrow.lineTo(x + size, y);
        arrow.lineTo(x + size / 2.0, y + size);
    }
    arrow.closeSubpath();
    painter->fillPath(arrow, palette().color(QPalette::ButtonText));
    // With several markers, the 1-based order is drawn right-aligned at three quarters of the font
    // size, in a 9-pixel box just left of the arrow.
    if (m_markers.size() > 1) {
        QFont f = painter->font();
        f.setPointSizeF(f.pointSizeF() * 0.75);
        painter->setFont(f);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(
            QRect(x - 10, rect.top(), 9, rect.height()), Qt::AlignRight | Qt::AlignVCenter, QString::number(it->order));
    }
    painter->restore();
}

void DataGridHeader::mousePressEvent(QMouseEvent* e)
{
    // sectionClicked() comes on release, when the press's modifiers are what the user meant.
    m_pressModifiers = e->modifiers();
    QHeaderView::mousePressEvent(e);
}
