/*
 * Frames a control with four thin shapes created hidden on its parent; Show places them around the
 * control and raises them above it, and Hide hides them together.
 */
#include "selection_frame.h"

#include "widgets.h"

namespace ui {

namespace {
TShape* MakeShape(QWidget* parent, const QString& name) {
    auto* shape = new TShape(parent);
    shape->setObjectName(name);
    shape->setGeometry(0, 0, 2, 2);
    shape->hide();
    return shape;
}

void Place(QWidget* shape, int x, int y, int w, int h) {
    shape->setGeometry(x, y, w, h);
    shape->show();
    shape->raise();
}
} // namespace

SelectionFrame::SelectionFrame(QWidget* parent, const QString& left, const QString& right, const QString& top,
                               const QString& bottom)
    : left_(MakeShape(parent, left)), right_(MakeShape(parent, right)), top_(MakeShape(parent, top)),
      bottom_(MakeShape(parent, bottom)) {}

void SelectionFrame::Show(QWidget* target) {
    if (!target || target->isHidden()) return;
    // A picture that keeps its proportions is framed where it is drawn.
    const auto* image = qobject_cast<const TImage*>(target);
    const QRect r = image ? image->PictureRect().translated(target->pos()) : target->geometry();
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // A target at (10,20) of 100x50 puts left at (8,18) 2x54, right at (110,18), top at (8,18)
    // 104x2 and bottom at (8,70): a 2-pixel ring just outside the rect.
    Place(left_, x - 2, y - 2, 2, h + 4);
    Place(right_, x + w, y - 2, 2, h + 4);
    Place(top_, x - 2, y - 2, w + 4, 2);
    Place(bottom_, x - 2, y + h, w + 4, 2);
}

void SelectionFrame::Hide() {
    for (QWidget* s : {left_, right_, top_, bottom_}) s->hide();
}

// Show and Hide move the four shapes together, so the left one stands for all.
bool SelectionFrame::IsShown() const { return !left_->isHidden(); }

} // namespace ui
