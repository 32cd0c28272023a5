// The floor of the start-up benchmark: a Qt Widgets program that shows one
// maximized window and quits at its first paint, saying "window painted" on
// standard output then, as Vidalko does with --quit-after-startup.
#include "apps/common/no_display.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted_) {
            QTimer::singleShot(0, qApp, [] {
                std::printf("window painted\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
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
