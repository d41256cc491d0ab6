#pragma once

#include <QStringList>
#include <QWidget>

class QHeaderView;

// The footer row under a DataGrid: one cell per column, aligned with the title row.
class DataGridFooter : public QWidget {
    Q_OBJECT

public:
    DataGridFooter(QHeaderView* header, QWidget* parent);
    // Texts by logical column.
    void setTexts(const QStringList& texts, const QList<Qt::Alignment>& alignments);
    // The left edge of the column area (the width of the record-number column).
    void setOffset(int offset);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QHeaderView* m_header;
    QStringList m_texts;
    QList<Qt::Alignment> m_alignments;
    int m_offset = 0;
};
