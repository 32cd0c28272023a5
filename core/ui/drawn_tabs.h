// A page control whose tabs are owner-drawn in the panel's look: each tab is
// painted by DrawTabCaption and its caption written by DrawTabText (a blank,
// then the text, one pixel right of and below the tab's corner). Used by the
// electricity meter page and the cameras page. Its tabs are touch-sized
// (touch_tabs.h), the caption in the middle of their height.
#pragma once

#include "touch_tabs.h"

namespace ui {

class DrawnTabWidget : public TouchTabWidget {
    Q_OBJECT
  public:
    explicit DrawnTabWidget(QWidget* parent = nullptr);

    // Adds a tab sheet (a plain widget named as the design names it, in the
    // skin's background colour so white captions show on it) with an empty
    // caption; the page's texts fill the captions.
    QWidget* AddSheet(const QString& name);
};

} // namespace ui
