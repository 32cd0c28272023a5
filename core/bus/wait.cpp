#include "wait.h"

#include "receive.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace bus {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) return true;
    QDeadlineTimer deadline(std::max(timeoutMs, 0), Qt::PreciseTimer);
    // A timer wakes the event processing at the deadline; replies wake it sooner.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::max(timeoutMs, 0));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (done()) return true;
        // Woken by something else: a reply already waiting on the bus socket
        // is taken now rather than on the next pass.
        if (ServeWaitingFrames(done) > 0 && done()) return true;
    }
    return done();
}

void WaitFor(int ms) {
    WaitUntil([] { return false; }, ms);
}

}  // namespace bus
