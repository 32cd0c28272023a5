// The rows of every drop-down's list (a QComboBox's popup): drawn by the
// kit in colours of its own, whatever style, style sheet or palette the
// drop-down itself has. A row's text is black on white; the chosen row and
// the row under the finger are the skin's deep surface with its white text,
// so they read at 4.5:1 or more on every skin. (The popup's own drawing takes
// its colours from the drop-down: a style sheet that paints the field white
// made Qt draw those two rows white on white.) The rows' text is the
// drop-down's font, at least the panel's message size (kMessagePixelSize).
#pragma once

#include <QStyledItemDelegate>

class QComboBox;

namespace ui {

class DropDownRows : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Rows a finger can pick: at least half again as high as a line.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Gives the drop-down's list the kit's rows (once). The layout does it for
// every drop-down of a form, so a page never does it itself.
void UseDropDownRows(QComboBox* combo);

} // namespace ui
