// A watch on the GUI thread for tests of code that must never hold it (the
// sound and video engines): a thread of the test posts to the GUI thread
// every few milliseconds and waits for the answer. When none comes within
// the limit (a second) it prints what the test was doing and where the GUI
// thread stands (its stack, by a signal the GUI thread answers in its
// handler), and aborts the test program: a deadlock ends the test at once
// rather than at ctest's timeout.
//
// Arm it only around code whose GUI thread runs its event loop (waits with
// QSignalSpy::wait, QTest::qWait ...) between the steps the test takes.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace support {

class GuiWatchdog {
  public:
    explicit GuiWatchdog(std::chrono::milliseconds limit = std::chrono::seconds(1))
        : limit_(limit), gui_(pthread_self()) {
        void* frames[4];
        backtrace(frames, 4); // loads what backtrace needs before a signal handler uses it
        struct sigaction action {};
        action.sa_handler = &GuiWatchdog::PrintStack;
        sigemptyset(&action.sa_mask);
        sigaction(kStackSignal, &action, &previous_);
        Step("the watch begins");
        thread_ = std::thread([this] { Watch(); });
    }
    ~GuiWatchdog() {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        shared_->changed.notify_all();
        thread_.join();
        sigaction(kStackSignal, &previous_, nullptr);
    }
    GuiWatchdog(const GuiWatchdog&) = delete;
    GuiWatchdog& operator=(const GuiWatchdog&) = delete;

    // What the GUI thread does from now on (printed when it stops answering).
    void Step(const std::string& what) {
        std::lock_guard lock(shared_->mutex);
        shared_->step = what;
    }
    // The longest the GUI thread took to answer so far, and the step it was
    // in when that answer was asked for.
    std::chrono::milliseconds Longest() const { return std::chrono::milliseconds(longestMs_.load()); }
    std::string LongestStep() const {
        std::lock_guard lock(shared_->mutex);
        return shared_->longestStep;
    }

  private:
    static constexpr int kStackSignal = SIGUSR2;
    static constexpr auto kEvery = std::chrono::milliseconds(20);

    static void PrintStack(int) {
        static const char title[] = "GuiWatchdog: the GUI thread's stack:\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, title, sizeof title - 1);
        void* frames[64];
        backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    }

    void Watch() {
        using Clock = std::chrono::steady_clock;
        State& s = *shared_;
        std::unique_lock lock(s.mutex);
        while (!s.stop) {
            const Clock::time_point sent = Clock::now();
            const uint64_t ticket = ++s.sent;
            const std::string step = s.step;
            // The answer may come after the watch ended: it holds the state.
            QMetaObject::invokeMethod(
                qApp,
                [state = shared_, ticket] {
                    {
                        std::lock_guard answered(state->mutex);
                        if (ticket > state->answered) state->answered = ticket;
                    }
                    state->changed.notify_all();
                },
                Qt::QueuedConnection);
            if (!s.changed.wait_until(lock, sent + limit_, [&] { return s.stop || s.answered >= ticket; }))
                Bite(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent));
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
            if (s.answered >= ticket && took.count() > longestMs_) {
                longestMs_ = took.count();
                s.longestStep = step;
            }
            s.changed.wait_for(lock, kEvery, [&] { return s.stop; });
        }
    }

    // The GUI thread did not answer in time: says where it was and ends the
    // program (the lock is held: the GUI thread cannot change the step).
    [[noreturn]] void Bite(std::chrono::milliseconds waited) {
        std::fprintf(stderr,
                     "GuiWatchdog: the GUI thread did not answer for %lld ms (the limit is %lld ms) during: "
                     "%s\n",
                     static_cast<long long>(waited.count()), static_cast<long long>(limit_.count()),
                     shared_->step.c_str());
        std::fflush(stderr);
        pthread_kill(gui_, kStackSignal);
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the handler prints
        std::abort();
    }

    const std::chrono::milliseconds limit_;
    const pthread_t gui_;
    struct sigaction previous_ {};
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop = false;
        uint64_t sent = 0, answered = 0;
        std::string step, longestStep;
    };
    const std::shared_ptr<State> shared_ = std::make_shared<State>();
    std::atomic<long long> longestMs_{0};
    std::thread thread_;
};

} // namespace support
