/*
 * Opens libmpv with dlopen on first use and fills one table of its entry points, which stays for
 * the process. Library() keeps the result in a function-local static, so LoadOnce runs once and
 * every later call sees the same table. Mpv gives that table read-only along with the load's error
 * text, and MutableMpv gives it writable. Both return nullptr when the library or any entry point
 * was not found.
 */
#include "mpv_api.h"

#include <QByteArray>
#include <dlfcn.h>

namespace videoclient {

namespace {

// The outcome of the single load: ok only when the library opened and every entry point resolved,
// and error holds the first failure.
struct Loaded {
    MpvApi api{};
    bool ok = false;
    QString error;
};

// On a miss, error names this symbol, and the && chain below stops there, so the reported name is
// the first one missing.
template <class F> bool Resolve(void* library, const char* name, F& f, QString& error) {
    f = reinterpret_cast<F>(::dlsym(library, name));
    if (!f) error = QStringLiteral("libmpv lacks %1").arg(QString::fromLatin1(name));
    return f != nullptr;
}

Loaded LoadOnce() {
    Loaded l;
    void* library = nullptr;
    // VIDALKO_LIBMPV names another build of libmpv to load (a test's one).
    const QByteArray chosen = qgetenv("VIDALKO_LIBMPV");
    // If VIDALKO_LIBMPV cannot be opened, the loop still tries the build's library and then the
    // two sonames, in that order.
    if (!chosen.isEmpty()) library = ::dlopen(chosen.constData(), RTLD_NOW | RTLD_LOCAL);
    for (const char* name : {MPV_LIBRARY, "libmpv.so.2", "libmpv.so.1"}) {
        if (library) break;
        library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    }
    if (!library) {
        // dlerror describes only the last failed dlopen, the final name tried.
        l.error = QStringLiteral("libmpv could not be loaded: %1").arg(QString::fromLocal8Bit(::dlerror()));
        return l;
    }
    MpvApi& a = l.api;
    l.ok = Resolve(library, "mpv_create", a.create, l.error) &&
           Resolve(library, "mpv_initialize", a.initialize, l.error) &&
           Resolve(library, "mpv_terminate_destroy", a.terminate_destroy, l.error) &&
           Resolve(library, "mpv_set_option_string", a.set_option_string, l.error) &&
           Resolve(library, "mpv_set_property", a.set_property, l.error) &&
           Resolve(library, "mpv_command", a.command, l.error) &&
           Resolve(library, "mpv_command_async", a.command_async, l.error) &&
           Resolve(library, "mpv_set_property_async", a.set_property_async, l.error) &&
           Resolve(library, "mpv_request_log_messages", a.request_log_messages, l.error) &&
           Resolve(library, "mpv_observe_property", a.observe_property, l.error) &&
           Resolve(library, "mpv_wait_event", a.wait_event, l.error) &&
           Resolve(library, "mpv_set_wakeup_callback", a.set_wakeup_callback, l.error) &&
           Resolve(library, "mpv_error_string", a.error_string, l.error) &&
           Resolve(library, "mpv_render_context_create", a.render_context_create, l.error) &&
           Resolve(library, "mpv_render_context_set_update_callback", a.render_context_set_update_callback,
                   l.error) &&
           Resolve(library, "mpv_render_context_render", a.render_context_render, l.error) &&
           Resolve(library, "mpv_render_context_free", a.render_context_free, l.error);
    return l; // the library stays loaded for the process
}

} // namespace

namespace {
Loaded& Library() {
    // C++ initializes a function-local static once, even when several threads call at the same
    // time.
    static Loaded loaded = LoadOnce();
    return loaded;
}
} // namespace

const MpvApi* Mpv(QString* error) {
    Loaded& loaded = Library();
    if (error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

MpvApi* MutableMpv() {
    Loaded& loaded = Library();
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace videoclient
