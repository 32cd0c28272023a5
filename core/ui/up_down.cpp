/*
 * Draws and drives a two-arrow stepper. A press on either half moves the position by the
 * increment, clamped to the range, and emits clicked only when the value changed. The release
 * clears the held half and emits mouseUp. pressed_ is shared with paintEvent, which shades the
 * held arrow.
 */
#include "up_down.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace ui {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {}

// A max below min is raised to min, so SetRange(10, 5) gives the range 10..10, and the position is
// pulled into the new range at once.
void TUpDown::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetOrientation(Qt::Orientation orientation) {
    orientation_ = orientation;
    update();
}

// The split is at the midpoint: on a 40-pixel-high vertical control, a y below 20 is up; laid
// horizontally, the right half (x at or past half the width) is up.
bool TUpDown::OnUpArrow(const QPointF& at) const {
    return orientation_ == Qt::Vertical ? at.y() < height() / 2.0 : at.x() >= width() / 2.0;
}

// An increment below 1 becomes 1, so a step is never zero or reversed.
void TUpDown::SetIncrement(int increment) {
    increment_ = std::max(1, increment);
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    update();
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height();
    const bool vertical = orientation_ == Qt::Vertical;
    // Index 0 is the up arrow: on top, or on the right when horizontal.
    const QRect halves[2] = {vertical ? QRect(0, 0, w, h / 2) : QRect(w / 2, 0, w - w / 2, h),
                             vertical ? QRect(0, h / 2, w, h - h / 2) : QRect(0, 0, w / 2, h)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = halves[i].adjusted(1, 1, -1, -1);
        const bool down = (i == 0 && pressed_ == 1) || (i == 1 && pressed_ == -1);
        painter.setPen(QColor(0x60, 0x60, 0x60));
        painter.setBrush(down ? QColor(0xB0, 0xB0, 0xB0) : QColor(0xE8, 0xE8, 0xE8));
        painter.drawRoundedRect(r, 3, 3);
        // s is a quarter of the half's shorter side: a 38 by 18 half gives s = 4, an arrow 8
        // pixels wide and 5 high.
        const int cx = r.center().x(), cy = r.center().y(), s = std::min(r.width(), r.height()) / 4;
        QPolygon arrow;
        if (!vertical && i == 0)
            arrow << QPoint(cx - s / 2, cy - s) << QPoint(cx - s / 2, cy + s) << QPoint(cx + s / 2 + 1, cy);
        else if (!vertical)
            arrow << QPoint(cx + s / 2, cy - s) << QPoint(cx + s / 2, cy + s) << QPoint(cx - s / 2 - 1, cy);
        else if (i == 0)
            arrow << QPoint(cx - s, cy + s / 2) << QPoint(cx + s, cy + s / 2) << QPoint(cx, cy - s / 2 - 1);
        else
            arrow << QPoint(cx - s, cy - s / 2) << QPoint(cx + s, cy - s / 2) << QPoint(cx, cy + s / 2 + 1);
        painter.setBrush(isEnabled() ? QColor(0x20, 0x20, 0x20) : QColor(0xA0, 0xA0, 0xA0));
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(arrow);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const bool up = OnUpArrow(event->position());
    pressed_ = up ? 1 : -1;
    update();
    // The press itself makes the step, with no repeat while the finger is held; the held arrow is
    // still shaded when the limit stops the step.
    const int moved = std::clamp(position_ + (up ? increment_ : -increment_), min_, max_);
    if (moved == position_) return; // at its limit: no click
    position_ = moved;
    emit clicked(up ? Button::Up : Button::Down);
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    pressed_ = 0;
    update();
    emit mouseUp();
}

} // namespace ui
