// The row a list shows chosen, the one way every page asks for it.
//
// A list view keeps two marks of its own: the selection, which the user sees
// as the chosen row (its highlight), and the current index, a faint focus
// mark the view moves by itself (to a neighbour when the row under it is
// removed, to the first row when the list takes the focus after it was
// filled again). Only the selection is a choice. An action that needs a
// chosen row (play, delete, modify, a menu entry ...) takes it from here and
// does nothing, or says so, when none is shown chosen; no page reads a list's
// current item, row or index, so none acts on a row the user never chose.
// A list filled again shows no row chosen (ChooseNone) unless its page marks
// one (ChooseIndex).
#pragma once

#include <QModelIndex>

class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

// The chosen row's index in column 0 (in a tree, under its parent), invalid
// when no row is shown chosen.
QModelIndex ChosenIndex(const QAbstractItemView* view);
// The chosen row's number among its siblings (a table's or a list's row),
// -1 when none is shown chosen.
int ChosenRow(const QAbstractItemView* view);
// The chosen item, null when none is shown chosen.
QListWidgetItem* ChosenItem(const QListWidget* list);
QTreeWidgetItem* ChosenItem(const QTreeWidget* tree);

// Makes a list of the panel one that takes no keyboard focus: a touch
// chooses its row, and the list never puts a focus mark of its own on its
// first row (a list view given the focus does, when the box that covered it
// closes, say), which looks chosen. Every list a page shows is made so.
void TouchList(QAbstractItemView* view);

// Shows no row chosen: no selection and no focus mark.
void ChooseNone(QAbstractItemView* view);
// Shows the row of index chosen (selected, the focus mark on it) and
// scrolls it into view; an invalid index chooses none.
void ChooseIndex(QAbstractItemView* view, const QModelIndex& index);

} // namespace ui
