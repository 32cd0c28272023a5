// The floor of the start-up benchmark: a Qt Widgets program that shows one
// full-screen window and quits after its first paint, saying so on standard
// output as the panel does with --quit-after-startup.
#include "apps/common/no_display.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {
class FirstPaint : public QWidget {
  protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, [] {
                std::printf("window painted\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return handled;
    }

  private:
    bool painted_ = false;
};
} // namespace

int main(int argc, char** argv) {
    apps::ExitWhenNoDisplay("bench_minimal_window");
    QApplication app(argc, argv);
    FirstPaint window;
    window.resize(1024, 768);
    window.showFullScreen();
    return app.exec();
}
