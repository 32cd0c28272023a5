/*
 * Supplies the process-wide clock that reads the computer's local time.
 */
#include "clock.h"

namespace page {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

Clock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

} // namespace page
