/*
 * Draws the program's icons at run time instead of loading image files. `colour` maps each command
 * group to a fixed colour. `tilePixmap` paints one rounded, shaded tile of a given size with a
 * glyph centred on it. `tile` collects pixmaps of seven sizes into one QIcon, so each place that
 * shows the icon gets a pixmap drawn for its size rather than a scaled one.
 */
#include "app/ui/AppIcons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QColor AppIcons::colour(Group group)
{
    switch (group) {
    case Group::Purchase:
        return QColor(0x2f, 0x6f, 0xd0);
    case Group::Sale:
        return QColor(0x2e, 0x9d, 0x57);
    case Group::Warehouse:
        return QColor(0xe0, 0x84, 0x1a);
    case Group::Production:
        return QColor(0x7b, 0x52, 0xc7);
    case Group::Finance:
        return QColor(0xc8, 0x3e, 0x3e);
    case Group::Report:
        return QColor(0x1f, 0x8a, 0x9e);
    case Group::System:
        return QColor(0x55, 0x65, 0x78);
    case Group::Basic:
        return QColor(0x9a, 0x6a, 0x2c);
    case Group::Help:
        return QColor(0x6d, 0x7b, 0x8c);
    }
    // The switch returns for every listed group; this is only reached for a value outside the
    // enumerators, such as an int cast to Group.
    return Qt::gray;
}

QPixmap AppIcons::tilePixmap(const QColor& colour, const QString& glyph, int size, qreal devicePixelRatio)
{
    // The pixmap holds device pixels while painting uses logical ones. Size 32 at ratio 2.0 gives
    // a 64×64 pixmap, and setting the ratio lets every coordinate below stay in the 0..32 range.
    QPixmap pm(qRound(size * devicePixelRatio), qRound(size * devicePixelRatio));
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);

    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Tiles of 24 px or more get a 6% margin (24 gives 1.44 px); smaller tiles keep a fixed half
    // pixel so the tile fills nearly the whole icon.
    const qreal margin = size >= 24 ? size * 0.06 : 0.5;
    const QRectF r(margin, margin, size - 2 * margin, size - 2 * margin);
    const qreal radius = size * 0.22;

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, colour.lighter(130));
    fill.setColorAt(1.0, colour.darker(108));
    QPainterPath tile;
    tile.addRoundedRect(r, radius, radius);
    p.fillPath(tile, fill);
    // The outline is thicker from 32 px up and stays thinner on small tiles.
    p.setPen(QPen(colour.darker(135), size >= 32 ? 1.2 : 0.8));
    p.drawPath(tile);

    // A soft sheen on the upper half reads as a button at large sizes.
    if (size >= 24) {
        QPainterPath sheen;
        const QRectF top(r.left() + 1, r.top() + 1, r.width() - 2, r.height() * 0.48);
        sheen.addRoundedRect(top, radius * 0.8, radius * 0.8);
        QLinearGradient g(top.topLeft(), top.bottomLeft());
        g.setColorAt(0.0, QColor(255, 255, 255, 70));
        g.setColorAt(1.0, QColor(255, 255, 255, 10));
        p.fillPath(sheen, g);
    }

    QFont f;
    f.setBold(true);
    // One character takes 60% of the size and longer glyphs 36%, never below 8 px. At size 16 one
    // character is round(9.6) = 10 px, while two characters give round(5.76) = 6, which is raised
    // to 8.
    f.setPixelSize(qMax(8, qRound(size * (glyph.size() > 1 ? 0.36 : 0.6))));
    p.setFont(f);
    // On tiles of 24 px or more, a faint dark copy is drawn 3% of the size lower, first, so it
    // shows as a shadow under the white glyph.
    if (size >= 24) {
        p.setPen(QColor(0, 0, 0, 70));
        p.drawText(r.translated(0, size * 0.03), Qt::AlignCenter, glyph);
    }
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, glyph);
    return pm;
}

QIcon AppIcons::tile(Group group, const QString& glyph)
{
    QIcon icon;
    // Each size is drawn at the default ratio of 1.0.
    for (int size : { 16, 20, 24, 32, 40, 48, 64 })
        icon.addPixmap(tilePixmap(colour(group), glyph, size));
    return icon;
}
