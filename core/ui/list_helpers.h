// Filling, searching and stepping through combo boxes and list views, check
// marks, and string grids.
#pragma once

#include <QString>
#include <QVariantList>

class QAbstractItemView;
class QComboBox;
class QSqlQuery;
class QTableWidget;
class QTreeWidget;

namespace ui {

// Clears the combo box and adds one item per row of the statement: the first
// field's text, then "-" and the second, then "-" and the third (each only
// when its name is given). binds are bound to the statement's "?" in order.
// An empty item comes first with blankFirst. Errors go to an error box.
void cboAddItem(QSqlQuery& query, QComboBox* combo, const QString& sql, const QString& field1,
                const QString& field2, const QString& field3, bool blankFirst,
                const QVariantList& binds = {});
// The index of the first matching item, -1 when none; see the comparison
// rules in the source.
int GetItemIndexIncboCtrl(const QComboBox* combo, const QString& text, bool wholeText, int fieldCount);
// direction 1 steps back, anything else forward; both wrap around.
void CycleComboItem(QComboBox* combo, int direction);
void CycleListViewItem(QAbstractItemView* view, int direction);

// Check marks of a list (first column).
int CountCheckedItems(const QAbstractItemView* view);
void ToggleSelectedChecked(QAbstractItemView* view);
void SetAllChecked(QAbstractItemView* view, bool checked);
// Gives every item of the tree a check box.
void SetTreeViewCheckBoxes(QTreeWidget* tree);
// Empties rows 1.. and columns 1..; row 0 and column 0 keep their texts.
void ClearStringGrid(QTableWidget* grid);

} // namespace ui
