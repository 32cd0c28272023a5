/*
 * Provides a tab widget whose bar paints every tab itself. The private DrawnTabBar fills each tab
 * through DrawTabCaption and writes it through DrawTabText, and DrawnTabWidget installs that bar
 * when it is made.
 */
#include "drawn_tabs.h"

#include "form_layout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTabBar>
#include <algorithm>

namespace ui {

namespace {

class DrawnTabBar : public TouchTabBar {
  public:
    using TouchTabBar::TouchTabBar;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            const QRect rect = tabRect(i);
            DrawTabCaption(painter, rect, i == currentIndex());
            // The caption's line in the middle of the tab's height.
            // A tab given less than its width (a full row) shortens its caption.
            const QFontMetrics metrics = painter.fontMetrics();
            const QString caption =
                rect.width() >= tabSizeHint(i).width()
                    ? tabText(i)
                    : metrics.elidedText(tabText(i), Qt::ElideRight,
                                         rect.width() - metrics.horizontalAdvance(QLatin1Char(' ')) - 2);
            // For example, a tab 40 high with a 16-pixel line gives (40 - 16) / 2 - 1 = 11 down.
            // The minus one offsets DrawTabText's extra pixel, and the result is clamped at 0 for
            // a low tab.
            DrawTabText(painter,
                        rect.adjusted(0, std::max(0, (rect.height() - metrics.height()) / 2 - 1), 0, 0),
                        caption);
        }
    }
};

} // namespace

DrawnTabWidget::DrawnTabWidget(QWidget* parent) : TouchTabWidget(parent) {
    setTabBar(new DrawnTabBar(this));
}

QWidget* DrawnTabWidget::AddSheet(const QString& name) {
    auto* sheet = new QWidget;
    sheet->setObjectName(name);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, SkinBackgroundColor());
    sheet->setPalette(palette);
    sheet->setAutoFillBackground(true);
    addTab(sheet, QString());
    return sheet;
}

} // namespace ui
