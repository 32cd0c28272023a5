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
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    // Vertical (the default) or horizontal.
    void SetOrientation(Qt::Orientation orientation);
    Qt::Orientation Orientation() const { return m_orientation; }
    void SetIncrement(int increment);
    int Increment() const { return m_increment; }
    // Kept within Min..Max.
    void SetPosition(int position);
    int Position() const { return m_position; }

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

    Qt::Orientation m_orientation = Qt::Vertical;
    int m_min = 0, m_max = 100, m_increment = 1, m_position = 0;
    int m_pressed = 0; // 1 up, -1 down while the finger is down
};

} // namespace ui
