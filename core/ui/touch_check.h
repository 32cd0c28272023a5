// Check boxes and radio buttons for a finger: the mark drawn about 7 mm wide
// (28 pixels of the 1024x768 design, scaled with the page) beside the
// caption, and a touch anywhere on the control's row (the mark, the caption
// or the free space after it) ticks it. Built as the Qt controls they stand
// for (the layout and the language file treat them as check boxes and radio
// buttons), so a page swaps `new QCheckBox` for `new ui::TouchCheckBox`.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QPainter;

namespace ui {

// The mark's side on the 1024x768 design.
constexpr int kTouchMarkSize = 28;

class TouchCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit TouchCheckBox(QWidget* parent = nullptr);
    explicit TouchCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

class TouchRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit TouchRadioButton(QWidget* parent = nullptr);
    explicit TouchRadioButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
};

// ---- Ticks in lists ---------------------------------------------------------------
// A row's tick (the check state of a list's or grid's cell) is a square mark
// kTouchMarkSize wide (scaled with the page, never higher than the row; the
// kit's grids with ticks have rows high enough for it, SetGridTicks) before
// the cell's text. Its outline reads on what lies behind it (the
// list's colour, a chosen row's highlight) at kLeastContrast or more, ticked
// or not: white or black, whichever reads better there. An unticked mark is
// its outline alone; a ticked one is filled white with a dark tick.

// The mark's side on a page scaled by fontScale (as the page's fonts are).
int TickMarkSide(float fontScale);
// The least height of a cell that shows the whole mark (a pixel or more of
// the cell above and below it).
int TickCellHeight(float fontScale);
// The mark's place in a cell of a view whose page is scaled by fontScale.
QRect TickMarkRect(const QRect& cell, float fontScale);
// The colour of the mark's outline on a background.
QColor TickMarkOutline(const QColor& behind);
// Draws a mark at its place on a background.
void DrawTickMark(QPainter& painter, const QRect& mark, Qt::CheckState state, bool enabled,
                  const QColor& behind);

// Draws a view's cells with their ticks so (the kit's string grid takes it).
// A touch on the mark toggles nothing by itself: the list that owns the
// rows ticks them on a touch anywhere on the row.
class TickMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// The ticked rows of a list or tree for a finger: a touch anywhere on a row
// that carries a tick (its first column's check state) ticks or unticks it
// once, the marks drawn as above. The view's clicked signals still come (a
// page may do more on a touch).
void TickRowsOnTouch(QAbstractItemView* view);

} // namespace ui
