// One reset for every process-wide state group and setting of the panel, so
// each test starts from a clean slate.
#pragma once

namespace home {
// The home page's lists, the URL opener and the sound of the program.
void ResetHomeState();
} // namespace home

// Puts every state group, setting and seam of every core library back to its
// program-start value: home, then ui, data and bus (the bus socket and the
// database are closed).
void ResetProcessState();
