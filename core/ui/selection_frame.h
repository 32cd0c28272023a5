// The touch frame: four 2-pixel lime shapes just outside a touched or chosen
// control, named as the form design names them.
#pragma once

#include <QString>

class QWidget;

namespace ui {

class TShape;

class SelectionFrame {
  public:
    // Creates the four shapes (hidden) on parent, the parent of the controls
    // it will frame.
    SelectionFrame(QWidget* parent, const QString& left, const QString& right, const QString& top,
                   const QString& bottom);

    // Frames target when it is not hidden (a picture where it is drawn);
    // otherwise nothing changes.
    void Show(QWidget* target);
    void Hide();
    bool IsShown() const;

    TShape* Left() const { return left_; }
    TShape* Right() const { return right_; }
    TShape* Top() const { return top_; }
    TShape* Bottom() const { return bottom_; }

  private:
    TShape *left_, *right_, *top_, *bottom_;
};

} // namespace ui
