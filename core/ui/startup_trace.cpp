/*
 * Writes start-up time marks to standard error; the environment is read once, at the first check,
 * and the answer kept for the run.
 */
#include "startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace ui {

bool StartupTraceOn() {
    static const bool on = [] {
        const char* value = std::getenv("TESSARO_STARTUP_TRACE");
        // Unset, empty or starting with '0' leaves the marks off.
        return value && *value && *value != '0';
    }();
    return on;
}

void WriteStartupMark(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    std::fprintf(stderr, "startup-trace %lld %ld %s\n", micros, static_cast<long>(::syscall(SYS_gettid)),
                 what);
}

} // namespace ui
