// Reaching a node of a tree by the names on its way down, as a user opens it.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace support {

// The node below the tree's first top node reached by path (that top node
// for an empty path); null, with a failure, where a name is not found.
inline QTreeWidgetItem* TreeNode(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* node = tree->topLevelItem(0);
    for (const QString& name : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == name) next = node->child(i);
        node = next;
    }
    EXPECT_TRUE(node) << path.join('/').toStdString();
    return node;
}

// Opens the way down to the node at path and makes it the tree's current one.
inline void ChooseTreeNode(QTreeWidget* tree, const QStringList& path) {
    QTreeWidgetItem* node = TreeNode(tree, path);
    for (QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
    tree->setCurrentItem(node);
}

} // namespace support
