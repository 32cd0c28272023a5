// The baseline of the start-up benchmark: a Qt Widgets program that shows one
// window and quits.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    window.showFullScreen();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
