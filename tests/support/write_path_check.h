// The check every test program runs: each write the program makes runs on a
// failure path (core/data/failure_note.h). A write made while the program is
// at work (an event handled on the main thread, a window shown, any time on
// another thread) with no FailureWatch, UnwatchedStep or BackgroundWork
// living fails the test that made it. What a test writes itself to set up its
// case is marked (support::TestsOwnWrite), as the harness's helpers are.
//
//   support::EventCountingApplication<QApplication> app(argc, argv);
//   support::CheckWritesOnTheWritePath(&AWindowIsShown);
#pragma once

class QEvent;
class QObject;

namespace support {

// Marks the main thread as handling an event while it lives.
class HandlingEvent {
  public:
    HandlingEvent();
    ~HandlingEvent();
    HandlingEvent(const HandlingEvent&) = delete;
    HandlingEvent& operator=(const HandlingEvent&) = delete;
};

// The test program's application (QCoreApplication or QApplication), which
// tells the check when it handles an event: what the program does, as
// opposed to what a test body does itself.
template <class Application> class EventCountingApplication : public Application {
  public:
    using Application::Application;
    bool notify(QObject* receiver, QEvent* event) override {
        const HandlingEvent handling;
        return Application::notify(receiver, event);
    }
};

// Sets the check (data::SetUnaccountedWriteHook). windowShown tells whether
// the program shows a window, so that a write made between events while one
// is shown is the program's too; null for a program without widgets. Call it
// once the application exists.
void CheckWritesOnTheWritePath(bool (*windowShown)() = nullptr);

} // namespace support
