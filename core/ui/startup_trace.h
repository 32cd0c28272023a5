// Time marks of a program's start-up, for finding where its first paint's
// time goes. Off unless the environment has TESSARO_STARTUP_TRACE set; then
// each mark writes "startup-trace <monotonic µs> <thread> <what>" to standard
// error (CLOCK_MONOTONIC, so that a launcher reading the same clock can tell
// the time from its spawn). A mark that is off costs one load of a flag.
#pragma once

namespace ui {

bool StartupTraceOn();
void WriteStartupMark(const char* what);

inline void StartupMark(const char* what) {
    if (StartupTraceOn()) WriteStartupMark(what);
}

} // namespace ui
