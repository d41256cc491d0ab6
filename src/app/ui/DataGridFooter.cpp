/*
 * Draws a strip of per-column texts under a table view, each cell placed and sized from the
 * horizontal header's live section geometry so it follows resizing, moving and horizontal
 * scrolling. Texts and alignments are stored by logical column. A repaint follows whenever the
 * header reports a change or a caller sets texts or the offset. Positions are never cached;
 * paintEvent reads them from the header each time.
 */
#include "app/ui/DataGridFooter.h"

#include <QHeaderView>
#include <QPainter>

DataGridFooter::DataGridFooter(QHeaderView* header, QWidget* parent)
    : QWidget(parent)
    , m_header(header)
{
    // Each header change only schedules a repaint; the new positions are worked out in paintEvent.
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
}

void DataGridFooter::setTexts(const QStringList& texts, const QList<Qt::Alignment>& alignments)
{
    m_texts = texts;
    m_alignments = alignments;
    update();
}

void DataGridFooter::setOffset(int offset)
{
    m_offset = offset;
    update();
}

QSize DataGridFooter::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

void DataGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    // Only logical columns that both have a text and exist in the header are drawn; a missing
    // alignment falls back to left.
    for (int logical = 0; logical < m_texts.size() && logical < m_header->count(); ++logical) {
        if (m_header->isSectionHidden(logical))
            continue;
        // sectionViewportPosition already includes horizontal scrolling, and m_offset adds the
        // record-number column width; e.g. offset 30 and a section at viewport position 0 draws at
        // x 30.
        const int x = m_offset + m_header->sectionViewportPosition(logical);
        const int w = m_header->sectionSize(logical);
        // Cells lying wholly left or right of the footer are skipped.
        if (x + w < 0 || x > width())
            continue;
        const QRect cell(x, 1, w, height() - 1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
        const Qt::Alignment a = logical < m_alignments.size() ? m_alignments.at(logical) : Qt::AlignLeft;
        p.drawText(cell.adjusted(3, 0, -3, 0), a | Qt::AlignVCenter, m_texts.at(logical));
    }
}
