#include "core/data/failure_note.h"

#include <QApplication>
#include <QFontInfo>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// The pages are designed in Arial, and the tests check fitted and laid-out
// text against its widths. On Linux that is Liberation Sans (Arial's widths),
// which scripts/setup.sh installs; any other stand-in fontconfig picks gives
// other sizes, so the tests refuse to run and name what is missing.
class DesignFont : public ::testing::Environment {
  public:
    void SetUp() override {
        const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
        if (family != QLatin1String("Arial") && family != QLatin1String("Liberation Sans"))
            GTEST_FAIL() << "the design font Arial is missing: fontconfig gives \"" << family.toStdString()
                         << "\" for it. Install Liberation Sans (Debian's fonts-liberation2, which "
                            "scripts/setup.sh installs).";
    }
};

// Events being handled on the main thread (a touch, a timer, a reply, a
// queued call): what the program does, as opposed to what a test body does
// itself.
thread_local int handlingEvents = 0;

class TestApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        ++handlingEvents;
        const bool done = QApplication::notify(receiver, event);
        --handlingEvents;
        return done;
    }
};

// Every write runs on a failure path (core/data/failure_note.h): one made
// while the program is at work, handling an event or with a window shown,
// on another thread at any time, with no FailureWatch, UnwatchedStep or
// BackgroundWork living, fails the test that made it. What a test writes
// itself to set up its case is marked (support::TestsOwnWrite), as the
// harness's own helpers are.
void FailUnaccountedWrite(const QString& what) {
    if (QThread::currentThread() == qApp->thread() && handlingEvents == 0) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); }))
            return; // the test body, before or after the program's work
    }
    ADD_FAILURE()
        << what.toStdString()
        << " was written off the write path: no data::FailureWatch (a write the user started: "
           "Page::Write), data::UnwatchedStep (a step done on the way) or data::BackgroundWork (work "
           "the program does on its own) lived";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test needs a D-Bus session bus. Where none runs, a program a test
    // starts on an X display of its own (Xvfb) has Qt's accessibility bridge
    // ask D-Bus for one on that display, and that can block the program's
    // start for good; the programs started inherit this.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    TestApplication app(argc, argv);
    data::SetUnaccountedWriteHook(&FailUnaccountedWrite);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DesignFont);
    return RUN_ALL_TESTS();
}
