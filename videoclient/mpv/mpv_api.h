// libmpv, loaded when the player first needs it rather than when the
// program starts: its libraries take longer to load than the whole window
// takes to show. The entry points come from the library the build found
// (the headers give their types).
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <mpv/client.h>
#include <mpv/render.h>
#include <vector>

class QObject;

namespace videoclient {

struct MpvApi {
    decltype(&mpv_create) create;
    decltype(&mpv_initialize) initialize;
    decltype(&mpv_terminate_destroy) terminate_destroy;
    decltype(&mpv_set_option_string) set_option_string;
    decltype(&mpv_set_property) set_property;
    decltype(&mpv_command) command;
    decltype(&mpv_command_async) command_async;
    decltype(&mpv_set_property_async) set_property_async;
    decltype(&mpv_request_log_messages) request_log_messages;
    decltype(&mpv_observe_property) observe_property;
    decltype(&mpv_wait_event) wait_event;
    decltype(&mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&mpv_error_string) error_string;
    decltype(&mpv_render_context_create) render_context_create;
    decltype(&mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&mpv_render_context_render) render_context_render;
    decltype(&mpv_render_context_free) render_context_free;
};

// The entry points, loaded once; nullptr (with the reason) when the library
// or one of them is missing. The library is the one the build found, or the
// one the environment's VIDALKO_LIBMPV names (entry points found through its
// dependencies count).
const MpvApi* Mpv(QString* error = nullptr);
// The same table, writable: tests put their own entry points in, wrapping
// the library's.
MpvApi* MutableMpv();

// One option of a handle: a required one that libmpv refuses fails the
// handle; an empty value is left unset.
struct MpvOption {
    const char* name;
    QByteArray value;
    bool required;
};
// Makes a handle hardened as every handle of the programs is (no
// configuration, scripts, youtube-dl, bindings or side files), with options,
// and initializes it (on the thread that makes handles, below); nullptr,
// with the reason, when libmpv cannot be loaded or made, refuses a required
// option or cannot be initialized.
mpv_handle* MakeMpvHandle(const std::vector<MpvOption>& options, QString* error);

// The playlist entry a load made, from libmpv's reply to its loadfile
// command; -1 when the reply names none.
int64_t LoadedEntry(const mpv_node& result);

// ---- Handles made and ended off the GUI thread ---------------------------------------
// Two of libmpv's calls wait: making a handle (loading the library and its
// many dependencies, mpv_initialize) and ending one (mpv_terminate_destroy
// waits until the core and its threads have stopped). The GUI thread makes
// neither: both run on threads of their own, which it never waits for while
// the program runs. Call Mpv() on the GUI thread only once a handle was
// made (loading the table takes the loader's time).

// A handle being made on a thread of its own: make runs there, and done then
// runs on receiver's thread (queued) with the handle, or null and the
// reason. Dropping the load (its destructor) never waits: done does not run
// after it, and a handle made later is ended in the background. Drop it
// before the receiver goes.
class MpvLoad {
  public:
    using Make = std::function<mpv_handle*(QString* error)>;
    using Done = std::function<void(mpv_handle* handle, const QString& error)>;
    MpvLoad(QObject* receiver, Make make, Done done);
    ~MpvLoad();
    MpvLoad(const MpvLoad&) = delete;
    MpvLoad& operator=(const MpvLoad&) = delete;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

// Runs job on a thread of its own and returns at once. The thread is made by
// a thread kept for that, never by the caller: making a thread waits while
// the dynamic loader loads a library on another (libmpv and what it loads
// take a tenth of a second and more), and the caller is the GUI thread.
void RunOnAThreadOfItsOwn(std::function<void()> job);

// Ends a handle on a thread of its own and returns at once. Its wakeup
// callback is cleared here, so none comes once this returns.
void EndInBackground(mpv_handle* handle);

// Waits at most timeout until no handle is being made or ended by this
// library's copy of the loader; false when one still is. The application
// object's end calls it (after the event loop, before the process's
// statics go), so that libmpv's threads have stopped when the process ends.
bool WaitForMpvThreads(std::chrono::milliseconds timeout);

} // namespace videoclient
