// Small pieces the zone page's controls need: the up-down control of the
// dimmers and the number a tile carries in its Tag.
#pragma once

#include <QApplication>
#include <QWidget>
#include <utility>

namespace zone {

// The hourglass while a handler runs; the page's own cursor afterwards.
class Hourglass {
  public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Runs a function when the scope ends, also after an exception.
template <class F> class Finally {
  public:
    explicit Finally(F f) : f_(std::move(f)) {}
    ~Finally() { f_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

  private:
    F f_;
};

// The number a control carries (a room ID, a system ID, a position, a state).
// Image tiles and their captions carry the same one.
int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

// An up-down control: two arrows, up over down, around a position within
// Min..Max. Touching an arrow first moves the position by the increment
// (within the limits) and then reports the click with the arrow touched; an
// arrow that cannot move the position any further reports nothing.
class TUpDown : public QWidget {
    Q_OBJECT
  public:
    enum class Button { Up, Down };

    explicit TUpDown(QWidget* parent = nullptr);

    void SetRange(int min, int max);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    void SetIncrement(int increment);
    int Increment() const { return m_increment; }
    // Kept within Min..Max.
    void SetPosition(int position);
    int Position() const { return m_position; }

  signals:
    void clicked(zone::TUpDown::Button button);
    void mouseUp();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int m_min = 0, m_max = 100, m_increment = 1, m_position = 0;
    int m_pressed = 0; // 1 up, -1 down while the finger is down
};

} // namespace zone
