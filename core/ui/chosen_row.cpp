/*
 * Reads and sets a Qt item view's chosen row through its selection model only, never its current
 * index. When nothing is selected, the readers return an invalid index, -1 or null. The setters do
 * nothing without a view or a selection model.
 */
#include "chosen_row.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTreeWidget>

namespace ui {

QModelIndex ChosenIndex(const QAbstractItemView* view) {
    const QItemSelectionModel* selection = view ? view->selectionModel() : nullptr;
    if (!selection) return {};
    // The lists choose one whole row: any of its selected cells tells which.
    const QModelIndexList cells = selection->selectedIndexes();
    // Column 0 is taken, so a row chosen through any of its cells yields the same index; a
    // selected cell at row 3, column 5 gives row 3, column 0.
    return cells.isEmpty() ? QModelIndex() : cells.front().siblingAtColumn(0);
}

int ChosenRow(const QAbstractItemView* view) {
    const QModelIndex chosen = ChosenIndex(view);
    return chosen.isValid() ? chosen.row() : -1;
}

QListWidgetItem* ChosenItem(const QListWidget* list) {
    const QModelIndex chosen = ChosenIndex(list);
    return chosen.isValid() ? list->item(chosen.row()) : nullptr;
}

QTreeWidgetItem* ChosenItem(const QTreeWidget* tree) {
    if (!tree) return nullptr;
    const QList<QTreeWidgetItem*> chosen = tree->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.front();
}

void TouchList(QAbstractItemView* view) {
    view->setFocusPolicy(Qt::NoFocus);
}

void ChooseNone(QAbstractItemView* view) {
    if (!view || !view->selectionModel()) return;
    view->selectionModel()->clear(); // the selection and the focus mark
}

void ChooseIndex(QAbstractItemView* view, const QModelIndex& index) {
    if (!view || !view->selectionModel()) return;
    if (!index.isValid()) return ChooseNone(view);
    // Under row selection, the Rows flag selects the whole row rather than the single cell.
    const QItemSelectionModel::SelectionFlags whole =
        view->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                   : QItemSelectionModel::NoUpdate;
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | whole);
    view->scrollTo(index);
}

} // namespace ui
