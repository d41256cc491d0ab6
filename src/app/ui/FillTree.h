#pragma once

#include "app/Sql.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Fills a tree with one root node and the categories of one tree type ("goods", "cust"):
// each node is labelled code "-" name and hangs under the latest node of the level above.
// The root is expanded one level. Returns the root.
QTreeWidgetItem* FillTree(QTreeWidget* tree, const Database& db, const QString& type, const QString& rootCaption);

// The code part of a node's label ("" for the root).
QString TreeNodeCode(const QTreeWidgetItem* item);
