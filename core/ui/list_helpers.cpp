#include "list_helpers.h"

#include "core/ui/notifier.h"
#include "core/ui/text_helpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTreeWidget>

namespace ui {

void cboAddItem(QSqlQuery& query, QComboBox* combo, const QString& sql, const QString& field1,
                const QString& field2, const QString& field3, bool blankFirst, const QVariantList& binds) {
    combo->clear();
    query.finish();
    if (!query.prepare(sql)) {
        ShowError(query.lastError().text() + "(cboAddItem)");
        return;
    }
    for (const QVariant& v : binds)
        query.addBindValue(v);
    if (!query.exec()) {
        ShowError(query.lastError().text() + "(cboAddItem)");
        return;
    }
    if (blankFirst) combo->addItem(QString());
    while (query.next()) {
        QString item;
        if (!field1.isEmpty()) item = query.value(field1).toString();
        if (!field2.isEmpty()) item += '-' + query.value(field2).toString();
        if (!field3.isEmpty()) item += '-' + query.value(field3).toString();
        combo->addItem(item);
    }
    query.finish();
}

int GetItemIndexIncboCtrl(const QComboBox* combo, const QString& text, bool wholeText, int fieldCount) {
    if (!wholeText && fieldCount != 1 && fieldCount != 2) return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i).trimmed();
        if (wholeText) {
            if (item == text) return i;
            continue;
        }
        bool equal = GetDelimitedField(item, 1, "-") == GetDelimitedField(text, 1, "-");
        if (equal && fieldCount == 2)
            equal = GetDelimitedField(item, 2, "-") == GetDelimitedField(text, 2, "-");
        if (equal) return i;
    }
    return -1;
}

namespace {
int Step(int current, int count, int direction) {
    if (direction == 1) return (current <= 0) ? count - 1 : current - 1;
    return (current < 0 || current >= count - 1) ? 0 : current + 1;
}
} // namespace

void CycleComboItem(QComboBox* combo, int direction) {
    if (!combo || combo->count() == 0) return;
    combo->setCurrentIndex(Step(combo->currentIndex(), combo->count(), direction));
}

void CycleListViewItem(QAbstractItemView* view, int direction) {
    if (!view || !view->model()) return;
    QAbstractItemModel* model = view->model();
    const int count = model->rowCount(view->rootIndex());
    if (count == 0) return;
    const int current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    const QModelIndex next = model->index(Step(current, count, direction), 0, view->rootIndex());
    view->setFocus();
    view->setCurrentIndex(next);
    view->scrollTo(next);
}

int CountCheckedItems(const QAbstractItemView* view) {
    const QAbstractItemModel* model = view->model();
    int n = 0;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        if (model->index(r, 0, view->rootIndex()).data(Qt::CheckStateRole).toInt() == Qt::Checked) ++n;
    return n;
}

void ToggleSelectedChecked(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->selectionModel()->isSelected(current)) return;
    const QModelIndex first = current.siblingAtColumn(0);
    const bool checked = first.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    view->model()->setData(first, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void SetAllChecked(QAbstractItemView* view, bool checked) {
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        model->setData(model->index(r, 0, view->rootIndex()), checked ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
}

namespace {
void AddCheckBoxes(QTreeWidgetItem* item) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    if (!item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i)
        AddCheckBoxes(item->child(i));
}
} // namespace

void SetTreeViewCheckBoxes(QTreeWidget* tree) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        AddCheckBoxes(tree->topLevelItem(i));
}

void ClearStringGrid(QTableWidget* grid) {
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 1; c < grid->columnCount(); ++c)
            if (QTableWidgetItem* item = grid->item(r, c)) item->setText(QString());
}

} // namespace ui
