// Tabs for a finger: every tab at least 44 pixels of the 1024x768 design
// high (about 9 mm on the panel), scaled with the page, whatever the style
// sheet or font asks, and every tab in the row (a full row shortens its
// captions rather than scrolling). A page control is a TouchTabWidget (or
// the drawn tabs of drawn_tabs.h, built on it), a tab row alone a
// TouchTabBar.
#pragma once

#include "widgets.h"

#include <QTabBar>
#include <QTabWidget>

namespace ui {

class TouchTabBar : public QTabBar {
    Q_OBJECT
  public:
    explicit TouchTabBar(QWidget* parent = nullptr);
    // The least height of a tab on this bar's page.
    int MinTabHeight() const;

  protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent* event) override;
};

class TouchTabWidget : public QTabWidget {
    Q_OBJECT
  public:
    explicit TouchTabWidget(QWidget* parent = nullptr);
};

} // namespace ui
