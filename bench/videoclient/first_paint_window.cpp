// The floor of the start-up benchmark: a Qt Widgets program that shows one
// maximized window and quits at its first paint.
#include "apps/common/no_display.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        painted_ = true;
    }

  private:
    bool painted_ = false;
};
} // namespace

int main(int argc, char** argv) {
    apps::ExitWhenNoDisplay("bench_first_paint_window");
    QApplication app(argc, argv);
    Window window;
    window.showMaximized();
    return app.exec();
}
