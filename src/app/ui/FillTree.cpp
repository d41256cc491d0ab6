#include "app/ui/FillTree.h"

#include "app/ListRoutines.h"
#include "app/TextRoutines.h"

#include <QTreeWidget>

namespace {
// The role under which a node keeps its category code.
constexpr int CodeRole = Qt::UserRole + 1;
} // namespace

QTreeWidgetItem* FillTree(QTreeWidget* tree, const Database& db, const QString& type, const QString& rootCaption)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, QStringList { rootCaption });
    root->setData(0, CodeRole, QString());
    QList<QTreeWidgetItem*> latest { root }; // latest node of each level, index = level
    for (const TreeRow& row : TreeRows(db, type)) {
        if (row.level < 1 || row.level > latest.size())
            continue; // a level with no parent above it cannot be placed
        auto* item = new QTreeWidgetItem(latest[row.level - 1], QStringList { row.code + u'-' + row.name });
        item->setData(0, CodeRole, row.code);
        latest.resize(row.level);
        latest.append(item);
    }
    root->setExpanded(true);
    tree->setCurrentItem(root);
    return root;
}

QString TreeNodeCode(const QTreeWidgetItem* item)
{
    return item ? item->data(0, CodeRole).toString() : QString();
}
