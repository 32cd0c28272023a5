/*
 * Fails the running test when the data hook reports a write no failure path accounts for, unless
 * the test body made it. On the main thread a write is the program's only while HandlingEvent
 * instances live or the window check reports a shown window. Writes off the main thread, or with
 * no application, always fail.
 */
#include "tests/support/write_path_check.h"

#include "core/data/failure_note.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace support {

namespace {

// Per-thread depth, so nested notify calls keep it above zero until the outermost event returns.
thread_local int handlingEvents = 0;
std::atomic<bool (*)()> windowShownCheck{nullptr};

void FailUnaccountedWrite(const QString& what) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread() && handlingEvents == 0) {
        // Null means no widgets, so writes between events are the test's own.
        bool (*const windowShown)() = windowShownCheck.load();
        if (!windowShown || !windowShown()) return; // the test body, before or after the program's work
    }
    ADD_FAILURE()
        << what.toStdString()
        << " was written off the write path: no data::FailureWatch (a write the user started: "
           "Page::Write), data::UnwatchedStep (a step done on the way) or data::BackgroundWork (work "
           "the program does on its own) lived";
}

} // namespace

HandlingEvent::HandlingEvent() {
    ++handlingEvents;
}

HandlingEvent::~HandlingEvent() {
    --handlingEvents;
}

void CheckWritesOnTheWritePath(bool (*windowShown)()) {
    windowShownCheck = windowShown;
    data::SetUnaccountedWriteHook(&FailUnaccountedWrite);
}

} // namespace support
