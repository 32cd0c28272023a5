// The libmpv layer: libmpv loaded when a player or a sound first needs it
// rather than when the program starts (its libraries take longer to load
// than the whole window takes to show), every handle made hardened the same
// way, made and ended off the GUI thread, and the commands and load
// bookkeeping its users share. One shared library (libtessaro_mpv.so) for
// the whole process: the panel's sound module and video player module link
// it, and so does Vidalko, so a process holds one table of entry points, one
// thread maker and one count of the threads to wait for at its end. It links
// Qt Core and the dynamic loader only; the entry points come from the
// library the build found (the headers give their types).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mpv/client.h>
#include <mpv/render.h>
#include <vector>

class QObject;

// What the library exports: everything else stays inside it.
#define TESSARO_MPV_EXPORT Q_DECL_EXPORT

namespace mpv {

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
TESSARO_MPV_EXPORT const MpvApi* Mpv(QString* error = nullptr);
// The same table, writable: tests put their own entry points in, wrapping
// the library's.
TESSARO_MPV_EXPORT MpvApi* MutableMpv();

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
TESSARO_MPV_EXPORT mpv_handle* MakeMpvHandle(const std::vector<MpvOption>& options, QString* error);

// The playlist entry a load made, from libmpv's reply to its loadfile
// command; -1 when the reply names none.
TESSARO_MPV_EXPORT int64_t LoadedEntry(const mpv_node& result);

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
class TESSARO_MPV_EXPORT MpvLoad {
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
// a thread kept for that (the thread maker), never by the caller: making a
// thread waits while the dynamic loader loads a library on another (libmpv
// and what it loads take a tenth of a second and more), and the caller is
// the GUI thread.
TESSARO_MPV_EXPORT void RunOnAThreadOfItsOwn(std::function<void()> job);
// Makes the thread maker now, on the calling thread, unless it is made
// already (once per process). A user that loads this library on a thread of
// its own calls it there, so that the GUI thread never makes it.
TESSARO_MPV_EXPORT void MakeThreadMaker();

// Ends a handle on a thread of its own and returns at once. Its wakeup
// callback is cleared here, so none comes once this returns.
TESSARO_MPV_EXPORT void EndInBackground(mpv_handle* handle);

// Waits at most timeout until no handle is being made or ended in the
// process; false when one still is. The application object's end calls it
// (after the event loop, before the process's statics go), so that libmpv's
// threads have stopped when the process ends.
TESSARO_MPV_EXPORT bool WaitForMpvThreads(std::chrono::milliseconds timeout);

// ---- Commands, and the file a handle was given last -----------------------------------

// Gives libmpv a command that does not wait: libmpv carries the commands out
// in the order given and answers each with an event, tagged tag (0: no
// answer is looked at). Nothing without a handle.
TESSARO_MPV_EXPORT void Command(mpv_handle* handle, std::initializer_list<QByteArray> args, uint64_t tag = 0);

// The last file loaded into a handle, followed through libmpv's events.
// libmpv starts only the last of loads given in a row, and a file stopped or
// replaced still ends with an event: the events of an entry libmpv ended or
// never started, and the answers to the loads before, change nothing for
// the file loaded last.
class TESSARO_MPV_EXPORT LastLoad {
  public:
    // Loads target in place of what the handle plays. It is one argument:
    // nothing in it is read as an option. libmpv's answer names the
    // playlist entry the load made.
    void Load(mpv_handle* handle, const QByteArray& target);
    // No longer follows the load (after a stop): none of its events concern
    // it from now on.
    void Forget();
    // Whether event concerns the last load: the answer to it (a refusal has
    // event.error < 0), and, of the entry it made, FILE_LOADED and
    // PLAYBACK_RESTART once libmpv started that entry, and its END_FILE,
    // after which nothing of it concerns the load any more. Every event
    // goes through here, in order.
    bool Concerns(const mpv_event& event);

  private:
    uint64_t serial_ = 0;  // the answer's tag of the last load
    int64_t entry_ = -1;   // its entry, once libmpv has answered the load
    int64_t started_ = -1; // the entry libmpv started last
};

} // namespace mpv
