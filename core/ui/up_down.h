// The up-down control of the dimmers.
#pragma once

#include <QWidget>

namespace ui {

// An up-down control: two arrows, up over down (or, laid horizontally, down
// on the left and up on the right), around a position within Min..Max.
// Touching an arrow first moves the position by the increment (within the
// limits) and then reports the click with the arrow touched; an arrow that
// cannot move the position any further reports nothing.
class TUpDown : public QWidget {
    Q_OBJECT
  public:
    enum class Button { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    // Vertical (the default) or horizontal.
    void SetOrientation(Qt::Orientation orientation);
    Qt::Orientation Orientation() const { return orientation_; }
    void SetIncrement(int increment);
    int Increment() const { return increment_; }
    // Kept within Min..Max.
    void SetPosition(int position);
    int Position() const { return position_; }

  signals:
    void clicked(ui::TUpDown::Button button);
    void mouseUp();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // True when a point lies on the up arrow.
    bool OnUpArrow(const QPointF& at) const;

    Qt::Orientation orientation_ = Qt::Vertical;
    int min_ = 0, max_ = 100, increment_ = 1, position_ = 0;
    int pressed_ = 0; // 1 up, -1 down while the finger is down
};

} // namespace ui
