/*
 * Supplies the program-wide clock: one function-local SystemClock reading the current local date
 * and time.
 */
#include "home_clock.h"

namespace home {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

Clock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

} // namespace home
