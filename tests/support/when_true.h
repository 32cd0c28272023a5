// Runs an action on the test's own thread at the moment something has
// happened, for a test that must act while the code under test waits (set a
// closing flag once a device has the request, answer once the panel asked):
// the condition is checked at every turn of the event loop, never after a
// fixed time, so the test holds however busy the machine is.
#pragma once

#include <QTimer>
#include <functional>
#include <utility>

namespace support {

class WhenTrue {
  public:
    WhenTrue(std::function<bool()> condition, std::function<void()> action)
        : condition_(std::move(condition)), action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!condition_()) return;
            timer_.stop();
            action_();
        });
        timer_.start(1);
    }
    WhenTrue(const WhenTrue&) = delete;
    WhenTrue& operator=(const WhenTrue&) = delete;

    // Whether the action has run.
    bool Done() const { return !timer_.isActive(); }

  private:
    std::function<bool()> condition_;
    std::function<void()> action_;
    QTimer timer_;
};

} // namespace support
