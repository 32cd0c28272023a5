// Helpers the media library page's files share: its connection, the
// editors' field builders and the tree nodes' ID and kind.
#pragma once

#include "media/video/library_store.h"

#include "core/data/database.h"
#include "core/ui/controls.h"
#include "core/ui/touch_button.h"
#include "core/ui/widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace media::parts {

// Each tree node keeps its row ID under kIDRole and, under kItemRole, whether it is an item (true)
// or a folder. IsItem, NodeID and FindNode read only these two roles, so code that fills a tree
// must set both.
constexpr int kIDRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;

// Hands back the shared database's media connection, asked for anew on each call.
inline QSqlDatabase Media() {
    return data::SharedDatabase.MediaConnection();
}

inline QFont FieldFont(int px = 13) {
    QFont font("Arial");
    font.setPixelSize(px);
    return font;
}

// The editors' text fields use 13-pixel text, the same size FieldFont gives Choice by default, so
// fields and combo boxes match.
inline QLineEdit* Field(QWidget* parent, const char* name, const QRect& place) {
    return ui::MakeTextField(parent, name, place, 13);
}

inline QComboBox* Choice(QWidget* parent, const char* name, const QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setGeometry(place);
    combo->setFont(FieldFont());
    return combo;
}

inline QLabel* FieldCaption(QWidget* parent, const char* name, const QRect& place, const QString& text) {
    return ui::MakeLabel(parent, name, place, ui::TextLook(12, true, Qt::AlignRight | Qt::AlignVCenter),
                         text);
}

// A text button: the blank button picture with its caption on it.
inline ui::TouchButton* TextButton(QWidget* parent, const QString& picture, const QString& caption,
                                   const QRect& place, const QString& text, int px = 14) {
    // The picture and the caption get the same rectangle, so the caption sits centred on the blank
    // button picture.
    ui::TImage* image = ui::MakeImage(parent, picture, place);
    QLabel* label = ui::MakeLabel(parent, caption, place, ui::TextLook(px, true, Qt::AlignCenter), text);
    return new ui::TouchButton(image, label);
}

inline bool IsItem(const QTreeWidgetItem* node) {
    // A null node, or one without the item role set, reads as a folder.
    return node && node->data(0, kItemRole).toBool();
}

inline int NodeID(const QTreeWidgetItem* node) {
    // A null node gives 0.
    return node ? node->data(0, kIDRole).toInt() : 0;
}

// Searches depth-first, the node before its children, and returns the first match. The ID and the
// item flag must both match, because folders and items take IDs from different tables and can
// share a number: folder 5 and video 5 are different nodes.
inline QTreeWidgetItem* FindNode(QTreeWidgetItem* node, int id, bool item) {
    if (!node) return nullptr;
    if (NodeID(node) == id && IsItem(node) == item) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* hit = FindNode(node->child(i), id, item)) return hit;
    return nullptr;
}

} // namespace media::parts
