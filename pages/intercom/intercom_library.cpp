/*
 * Opens a shared library with dlopen and calls its C entry points through function pointers looked
 * up with dlsym at each call. Each Call method turns its QString arguments into local 8-bit bytes,
 * runs the entry through Guarded so that an exception becomes a 0 result and a log line, and
 * returns the entry's int. LoadIntercomLibrary must come first. InitDll sets the initialised mark
 * that UnInitDll needs, and FreeIntercomLibrary clears both the handle and that mark.
 */
#include "intercom_library.h"

#include "intercom_log.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <exception>

namespace intercom {

namespace {

using NoArgs = int (*)();
using OneText = int (*)(const char*);
using Init = int (*)(const char*, const char*, const char*, uint32_t);

// Runs an entry point; anything it throws gives 0.
template <class F> int Guarded(const char* name, F&& call) {
    // The entry's own int is returned unchanged, so a 0 from the library and a caught failure look
    // the same to the caller.
    try {
        return call();
    } catch (const std::exception& e) {
        qCWarning(lcIntercom) << "intercom" << name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcIntercom) << "intercom" << name << "failed";
    }
    return 0;
}

} // namespace

IntercomLibrary::~IntercomLibrary() {
    FreeIntercomLibrary();
}

bool IntercomLibrary::LoadIntercomLibrary(const QString& path) {
    if (handle_) return true;
    // An absolute path only: the loader searches nothing else.
    if (!QFileInfo(path).isAbsolute()) return false;
    // RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here rather
    // than at a later call. RTLD_LOCAL keeps the library's symbols from resolving references in
    // libraries loaded later.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        qCInfo(lcIntercom) << "no intercom library:" << dlerror();
        return false;
    }
    return true;
}

void IntercomLibrary::FreeIntercomLibrary() {
    if (!handle_) return;
    dlclose(handle_);
    handle_ = nullptr;
    // After dlclose the library's own state is gone, so the initialised mark must not outlive the
    // handle.
    initialised_ = false;
}

void* IntercomLibrary::Entry(const char* name) const {
    if (!handle_) return nullptr;
    void* entry = dlsym(handle_, name);
    if (!entry) qCInfo(lcIntercom) << "the intercom library has no" << name;
    return entry;
}

int IntercomLibrary::CallInitDll(const QString& localDeviceNo, const QString& panelIP,
                                 const QString& outsideIP, uint32_t window) {
    auto* entry = reinterpret_cast<Init>(Entry("InitDll"));
    if (!entry) return 0;
    // The byte arrays live until the call returns, so the pointers handed to the library stay
    // valid for the whole call.
    const QByteArray local = localDeviceNo.toLocal8Bit(), panel = panelIP.toLocal8Bit(),
                     outside = outsideIP.toLocal8Bit();
    const int result = Guarded(
        "InitDll", [&] { return entry(local.constData(), panel.constData(), outside.constData(), window); });
    // Set whatever InitDll returned or threw, so a later CallUnInitDll still reaches UnInitDll.
    initialised_ = true;
    return result;
}

int IntercomLibrary::CallUnInitDll() {
    if (!initialised_) return 0;
    auto* entry = reinterpret_cast<NoArgs>(Entry("UnInitDll"));
    if (!entry) return 0;
    // Cleared before the call, so a second CallUnInitDll does nothing even if this one throws.
    initialised_ = false;
    return Guarded("UnInitDll", entry);
}

int IntercomLibrary::CallTalkTurnOn(const QString& text) {
    auto* entry = reinterpret_cast<OneText>(Entry("Talk_TurnOn"));
    if (!entry) return 0;
    const QByteArray bytes = text.toLocal8Bit();
    return Guarded("Talk_TurnOn", [&] { return entry(bytes.constData()); });
}

int IntercomLibrary::CallTalkEnd() {
    auto* entry = reinterpret_cast<NoArgs>(Entry("TalkEnd"));
    return entry ? Guarded("TalkEnd", entry) : 0;
}

int IntercomLibrary::CallTalkOpenLock(const QString& deviceNo) {
    auto* entry = reinterpret_cast<OneText>(Entry("Talk_OpenLock"));
    if (!entry) return 0;
    const QByteArray bytes = deviceNo.toLocal8Bit();
    return Guarded("Talk_OpenLock", [&] { return entry(bytes.constData()); });
}

int IntercomLibrary::CallWatch(const QString& deviceNo) {
    auto* entry = reinterpret_cast<OneText>(Entry("Watch"));
    if (!entry) return 0;
    const QByteArray bytes = deviceNo.toLocal8Bit();
    return Guarded("Watch", [&] { return entry(bytes.constData()); });
}

int IntercomLibrary::CallWatchEnd() {
    auto* entry = reinterpret_cast<NoArgs>(Entry("WatchEnd"));
    return entry ? Guarded("WatchEnd", entry) : 0;
}

} // namespace intercom
