// The outside intercom library, bound at run time: a shared library in the
// program folder, opened by its absolute path (nothing else is searched),
// whose entry points are looked up by name at every call. Without the
// library, or without an entry point, a call does nothing and returns 0.
//
// Entry points (C linkage, 8-bit null-terminated texts, int results):
//   int InitDll(const char* localDeviceNo, const char* panelIP, const char* outsideIP, uint32_t window);
//   int UnInitDll(void);
//   int Talk_TurnOn(const char* text);  int TalkEnd(void);  int Talk_OpenLock(const char* deviceNo);
//   int Watch(const char* deviceNo);    int WatchEnd(void);
#pragma once

#include <QString>
#include <cstdint>

namespace intercom {

// The library's file name in the program folder.
inline constexpr char kLibraryFileName[] = "libTavrilo.so";

class IntercomLibrary {
  public:
    IntercomLibrary() = default;
    // Releases a library still loaded (without uninitialising it).
    ~IntercomLibrary();
    IntercomLibrary(const IntercomLibrary&) = delete;
    IntercomLibrary& operator=(const IntercomLibrary&) = delete;

    // Loads the library by absolute path; true when loaded. A second load
    // while one is held keeps the one held.
    bool LoadIntercomLibrary(const QString& path);
    // Releases the library (once); the flags are cleared.
    void FreeIntercomLibrary();

    int CallInitDll(const QString& localDeviceNo, const QString& panelIP, const QString& outsideIP,
                    uint32_t window);
    // Only after InitDll was called, once.
    int CallUnInitDll();
    int CallTalkTurnOn(const QString& text);
    int CallTalkEnd();
    int CallTalkOpenLock(const QString& deviceNo);
    int CallWatch(const QString& deviceNo);
    int CallWatchEnd();

    bool Loaded() const { return handle_ != nullptr; }
    bool Initialised() const { return initialised_; }

  private:
    void* Entry(const char* name) const;

    void* handle_ = nullptr;
    bool initialised_ = false;
};

} // namespace intercom
