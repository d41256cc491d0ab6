#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn rather than shipped: a rounded tile in the colour of a command
// group with one character on it. Menus, the tool bar and the navigation window share them.
class AppIcons {
public:
    enum class Group { Purchase, Sale, Warehouse, Production, Finance, Report, System, Basic, Help };

    static QColor colour(Group group);
    // A tile icon with pixmaps for the usual sizes.
    static QIcon tile(Group group, const QString& glyph);
    static QPixmap tilePixmap(const QColor& colour, const QString& glyph, int size, qreal devicePixelRatio = 1.0);
};
