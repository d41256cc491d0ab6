#pragma once

#include <QString>

class QTreeWidgetItem;

// What a click on a node of a browse tree (goods list, partner list, goods picker) filters by.
struct CategoryBrowse {
    QString code; // "" for the root: no category filter
    QString name;

    bool isAll() const { return code.isEmpty(); }
    // The list's condition on the category: a prefix match on typecode, bound as `like ?` with
    // likeValue(); "" for the root.
    QString sqlCondition() const;
    QString likeValue() const { return code + u'%'; }

    // The root (a node without a parent) clears the filter; any other node gives the caption's
    // text before the first "-" as the code and the text after the last "-" as the name.
    static CategoryBrowse of(const QTreeWidgetItem* item);
};
