// The forms' string grids: a read-only table whose row 0 is the header and
// whose column 0 is a narrow fixed column, white text on the skin's colour,
// whole rows chosen one at a time; a cell with a check state shows it as a
// finger-sized tick mark (touch_check.h). Lists of schedules, moods and curtains
// (and every settings list) are built on it.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QRect;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ui {

inline constexpr int kGridRowHeight = 30;
inline constexpr int kGridFixedColumnWidth = 16;

// A cell the user can only read; a fixed cell (the header row, column 0)
// cannot be chosen and has the header's dark background.
QTableWidgetItem* GridCell(const QString& text, bool fixed = false);

// A string grid of that many columns (column 0 included), its look set;
// pixelSize is the size of its text.
QTableWidget* MakeStringGrid(QWidget* parent, const QString& name, const QRect& place, int columns,
                             int pixelSize = 13, int rowHeight = kGridRowHeight);

// Row 0: the header texts of columns 1.. (column 0 stays empty).
void SetGridHeader(QTableWidget* grid, const QStringList& headers);

// Column 0 keeps its fixed width (none with hideColumn0); each other column
// gets its share of the room the rows have left of it (shares[0] is not
// used; a column of share 0 is hidden): the width inside the frame, less the
// vertical scroll bar while the rows need it. The columns follow that room
// from then on (the layout's size reaching a hidden grid when it is first
// shown, the bar coming with more rows than fit and going with fewer), so
// that columns whose shares fill the width never reach under the bar and
// the grid never scrolls sideways to a touched cell. Column 0 keeps the
// width a page gives it later; a page that sizes another column by itself
// keeps its own widths from then on. Run it after the design positions are
// applied, since it reads the grid's width.
void SizeGridColumns(QTableWidget* grid, const std::vector<double>& shares, bool hideColumn0 = false);

// A grid whose rows carry ticks (command rows, kinds to add): its rows are
// high enough for the whole tick mark, here and on every screen the layout
// scales the page to (it never lowers them below that).
void SetGridTicks(QTableWidget* grid);
bool GridHasTicks(const QTableWidget* grid);
// The least row height of a grid with ticks on its page as scaled now.
int GridTickRowHeight(const QTableWidget* grid);

// Rows 1..: the texts of columns 1.. of each row, and one empty row when
// there is none, which cannot be chosen (it shows no highlight, and a touch
// on it chooses nothing). Each row's item data (Qt::UserRole of column 1) is
// its key.
struct GridRow {
    int key = 0;
    QStringList cells; // columns 1..
    int mark = -1;     // a list's mark of the row (page::RecordList::SetMarks), -1 for none
};
void FillGridRows(QTableWidget* grid, const std::vector<GridRow>& rows);

// The text of a cell, empty where there is none.
QString GridText(const QTableWidget* grid, int row, int column);
// The key of a filled row (FillGridRows), false when the row is the header,
// the empty row or out of the grid.
bool GridRowKey(const QTableWidget* grid, int row, int* key);
// The filled rows (the empty row of an empty list is not counted).
int GridFilledRows(const QTableWidget* grid);

// Chooses a row (column 1) and shows it; the empty row of a list without
// rows leaves none chosen.
void ChooseGridRow(QTableWidget* grid, int row);
// The row arrows: the row above or below the chosen one, never the header.
void MoveGridRow(QTableWidget* grid, int step);

} // namespace ui
