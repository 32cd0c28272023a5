// Check boxes and radio buttons for a finger: the mark drawn about 7 mm wide
// (28 pixels of the 1024x768 design, scaled with the page) beside the
// caption, and a touch anywhere on the control's row (the mark, the caption
// or the free space after it) ticks it. Built as the Qt controls they stand
// for (the layout and the language file treat them as check boxes and radio
// buttons), so a page swaps `new QCheckBox` for `new ui::TouchCheckBox`.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

class QAbstractItemView;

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

// The ticked rows of a list or tree for a finger: a touch anywhere on a row
// that carries a tick (its first column's check state) ticks or unticks it
// once, the mark drawn kTouchMarkSize wide. The view's clicked signals still
// come (a page may do more on a touch).
void TickRowsOnTouch(QAbstractItemView* view);

} // namespace ui
