#include "touch_tabs.h"

#include "form_layout.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace ui {

TouchTabBar::TouchTabBar(QWidget* parent) : QTabBar(parent) {
    // A row holding more tabs than their captions' width (a long language,
    // a small screen) shortens the captions, so that every tab stays in
    // the row for a finger: no scroll arrows too narrow to hit.
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

int TouchTabBar::MinTabHeight() const {
    return int(std::lround(kMinTouchSize * DesignScaleOf(this).height()));
}

QSize TouchTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    size.setHeight(std::max(size.height(), MinTabHeight()));
    return size;
}

QSize TouchTabBar::minimumTabSizeHint(int index) const {
    QSize size = QTabBar::minimumTabSizeHint(index);
    size.setHeight(std::max(size.height(), MinTabHeight()));
    return size;
}

void TouchTabBar::changeEvent(QEvent* event) {
    QTabBar::changeEvent(event);
    // The layout scales the page's fonts after it scaled the page: the tabs
    // take the new height with the new font.
    if (event->type() == QEvent::FontChange) updateGeometry();
}

TouchTabWidget::TouchTabWidget(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TouchTabBar(this));
}

} // namespace ui
