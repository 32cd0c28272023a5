// A stand-in for the outside intercom library: each entry point appends one
// line to the file named by FAKE_INTERCOM_LOG ("InitDll(a|b|c|window)", ...)
// and returns 1; unloading the library appends "unload". Built a second time
// with FAKE_INTERCOM_PARTIAL, without InitDll and Watch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Log(const char* line) {
    const char* path = std::getenv("FAKE_INTERCOM_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

void Log(const char* name, const char* text) {
    char line[512];
    std::snprintf(line, sizeof line, "%s(%s)", name, text);
    Log(line);
}

__attribute__((destructor)) void Unloaded() {
    Log("unload");
}

} // namespace

extern "C" {

#ifndef FAKE_INTERCOM_PARTIAL
__attribute__((visibility("default"))) int InitDll(const char* local, const char* panel, const char* outside,
                                                   uint32_t window) {
    char line[512];
    std::snprintf(line, sizeof line, "InitDll(%s|%s|%s|%s)", local, panel, outside,
                  window ? "window" : "no window");
    Log(line);
    return 1;
}
__attribute__((visibility("default"))) int Watch(const char* device) {
    Log("Watch", device);
    return 1;
}
#endif

__attribute__((visibility("default"))) int UnInitDll() {
    Log("UnInitDll");
    return 1;
}
__attribute__((visibility("default"))) int Talk_TurnOn(const char* text) {
    Log("Talk_TurnOn", text);
    return 1;
}
__attribute__((visibility("default"))) int TalkEnd() {
    Log("TalkEnd");
    return 1;
}
__attribute__((visibility("default"))) int Talk_OpenLock(const char* device) {
    Log("Talk_OpenLock", device);
    return 1;
}
__attribute__((visibility("default"))) int WatchEnd() {
    Log("WatchEnd");
    return 1;
}

} // extern "C"
