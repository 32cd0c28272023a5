#include "selection_frame.h"

#include "core/ui/widgets.h"

#include <QWidget>

namespace ui {

namespace {
void Place(QWidget* shape, int x, int y, int w, int h) {
    if (!shape) return;
    shape->setGeometry(x, y, w, h);
    shape->show();
    shape->raise();
}
} // namespace

void ShowSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom, QWidget* target) {
    if (!target || target->isHidden()) return;
    // A picture that keeps its proportions is framed where it is drawn.
    const auto* image = qobject_cast<const TImage*>(target);
    const QRect r = image ? image->PictureRect().translated(target->pos()) : target->geometry();
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    Place(left, x - 2, y - 2, 2, h + 4);
    Place(right, x + w, y - 2, 2, h + 4);
    Place(top, x - 2, y - 2, w + 4, 2);
    Place(bottom, x - 2, y + h, w + 4, 2);
}

void ShowPanelSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom, QWidget* panel) {
    ShowSelectionFrame(left, right, top, bottom, panel);
}

void HideSelectionFrame(QWidget* left, QWidget* right, QWidget* top, QWidget* bottom) {
    for (QWidget* s : {left, right, top, bottom})
        if (s) s->hide();
}

} // namespace ui
