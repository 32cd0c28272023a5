#include "drop_down.h"

#include "controls.h"
#include "form_layout.h"
#include "skin_colours.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <algorithm>

namespace ui {

namespace {
// The grey of a row that cannot be chosen: 4.5:1 on white still.
const QColor kDisabledText(0x76, 0x76, 0x76);

// Room left and right of a row's text, and between its picture and its text.
int Padding(const QFontMetrics& metrics) {
    return std::max(4, metrics.height() / 3);
}
// A row's colours: plain, or chosen / under the finger (highlighted).
struct RowColours {
    QColor background;
    QColor text;
};
RowColours RowColoursOf(bool highlighted) {
    if (highlighted) return {SkinBackgroundColor(), SurfaceTextColour()};
    return {Qt::white, Qt::black};
}
} // namespace

void DropDownRows::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    item.font = AtLeastMessageSize(item.font);
    // The chosen row and the row under the finger look alike: on a touch
    // screen the finger's row is the one that will be taken.
    const bool highlighted = item.state & (QStyle::State_Selected | QStyle::State_MouseOver);
    const bool enabled = (item.state & QStyle::State_Enabled) && (index.flags() & Qt::ItemIsEnabled);
    const RowColours colours = RowColoursOf(highlighted && enabled);
    painter->save();
    painter->fillRect(item.rect, colours.background);
    const QFontMetrics metrics(item.font);
    const int padding = Padding(metrics);
    QRect text = item.rect.adjusted(padding, 0, -padding, 0);
    if (item.features & QStyleOptionViewItem::HasDecoration) {
        const QSize side = item.decorationSize.boundedTo(item.rect.size());
        const QRect picture(QPoint(text.left(), item.rect.top() + (item.rect.height() - side.height()) / 2),
                            side);
        item.icon.paint(painter, picture, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        text.setLeft(picture.right() + 1 + padding);
    }
    painter->setFont(item.font);
    painter->setPen(enabled ? colours.text : kDisabledText);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(item.text, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize DropDownRows::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    item.font = AtLeastMessageSize(item.font);
    const QFontMetrics metrics(item.font);
    const int padding = Padding(metrics);
    int width = metrics.horizontalAdvance(item.text) + 2 * padding;
    if (item.features & QStyleOptionViewItem::HasDecoration) width += item.decorationSize.width() + padding;
    const int height = std::max(metrics.height() * 3 / 2, item.decorationSize.height() + 4);
    return QSize(width, height);
}

void UseDropDownRows(QComboBox* combo) {
    if (!combo || qobject_cast<DropDownRows*>(combo->itemDelegate())) return;
    // Both the delegate and the one it replaces go with the drop-down.
    combo->setItemDelegate(new DropDownRows(combo));
}

} // namespace ui
