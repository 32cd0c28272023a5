// The one wait of the program: processes events until a condition holds or a
// deadline (monotonic clock) passes. Received frames are dispatched inside it,
// so it wakes as soon as a reply arrives; it never sleeps in small steps.
#pragma once

#include <functional>

namespace bus {

// Returns true when done() became true before timeoutMs passed. done() is
// checked first, so a condition that already holds returns at once.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// Processes events for the given time (row delays and pauses).
void WaitFor(int ms);

}  // namespace bus
