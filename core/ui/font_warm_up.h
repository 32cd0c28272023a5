// Fontconfig reads its configuration (some fifty files) and Qt lists the
// fonts the first time any text is laid out: a program's first paint would
// wait for both. A FontWarmUp made first thing in main does that on a thread
// of its own, fontconfig's part at once and Qt's once the application exists
// (ApplicationReady), while the options are parsed, the application made and
// the databases opened. Text must not be laid out before fontconfig is ready
// (WaitForFontconfig): fontconfig has no lock of its own, and a second reader
// would read it all again. Qt's font database has one: text laid out while
// the thread lists the fonts waits for it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ui {

class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp() { Join(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void ApplicationReady() { Set(State::ApplicationReady); }
    void WaitForFontconfig() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return configured_; });
    }
    // Waits for the thread; before the application goes.
    void Join() {
        Set(State::Done);
        if (thread_.joinable()) thread_.join();
    }

  private:
    enum class State { Waiting, ApplicationReady, Done };
    void Set(State state) {
        {
            const std::lock_guard lock(mutex_);
            if (state_ == State::Waiting) state_ = state;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool configured_ = false;
    State state_ = State::Waiting;
    std::thread thread_; // last: it starts with the members above made
};

} // namespace ui
