#include "drawn_tabs.h"

#include "form_layout.h"

#include <QPainter>
#include <QTabBar>

namespace ui {

namespace {

class DrawnTabBar : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            const QRect rect = tabRect(i);
            DrawTabCaption(painter, rect, i == currentIndex());
            DrawTabText(painter, rect, tabText(i));
        }
    }
};

} // namespace

DrawnTabWidget::DrawnTabWidget(QWidget* parent) : QTabWidget(parent) {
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
