#include "mpv_api.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace mpv {

namespace {

struct Loaded {
    MpvApi api{};
    bool ok = false;
    QString error;
};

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
    if (!chosen.isEmpty()) library = ::dlopen(chosen.constData(), RTLD_NOW | RTLD_LOCAL);
    for (const char* name : {MPV_LIBRARY, "libmpv.so.2", "libmpv.so.1"}) {
        if (library) break;
        library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    }
    if (!library) {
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

// ---- Handles made and ended off the GUI thread ---------------------------------------

namespace {

// The threads that make or end handles, counted so that the application's
// end can wait for them. Never destroyed: a thread may still count down
// while the process's statics go.
class MpvThreads {
  public:
    static MpvThreads& Get() {
        static auto* threads = new MpvThreads;
        return *threads;
    }
    // A thread begins; the first one has the application's end wait for
    // them (called on the GUI thread).
    void Begin() {
        {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        static const bool waitAtTheEnd = [] {
            qAddPostRoutine([] { WaitForMpvThreads(std::chrono::seconds(5)); });
            return true;
        }();
        (void)waitAtTheEnd;
    }
    void End() {
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
    bool WaitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [this] { return running_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable idle_;
    int running_ = 0;
};

// The thread that makes the others (RunOnAThreadOfItsOwn), made at the first
// job; it waits for jobs for the rest of the process.
class ThreadMaker {
  public:
    static ThreadMaker& Get() {
        static auto* maker = new ThreadMaker;
        return *maker;
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        posted_.notify_one();
    }

  private:
    ThreadMaker() {
        std::thread([this] { Make(); }).detach();
    }
    void Make() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                posted_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                std::thread(job).detach();
            } catch (const std::system_error&) {
                job(); // no thread to be had: here, after the jobs before it
            }
        }
    }
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
};

} // namespace

void RunOnAThreadOfItsOwn(std::function<void()> job) {
    ThreadMaker::Get().Post(std::move(job));
}

void MakeThreadMaker() {
    ThreadMaker::Get();
}

// Shared by the load, the loading thread and the answer on its way: the last
// of them to let go ends a handle nobody took.
struct MpvLoad::State {
    std::mutex mutex;
    bool dropped = false;
    bool taken = false;
    mpv_handle* made = nullptr;
    ~State() {
        if (made && !taken) EndInBackground(made);
    }
};

MpvLoad::MpvLoad(QObject* receiver, Make make, Done done) : state_(std::make_shared<State>()) {
    MpvThreads::Get().Begin();
    RunOnAThreadOfItsOwn(
        [state = state_, receiver, make = std::move(make), done = std::move(done)]() mutable {
            QString error;
            mpv_handle* handle = make(&error);
            {
                // While the load is not dropped the receiver lives: the answer
                // is posted to it under the lock that dropping takes.
                std::lock_guard lock(state->mutex);
                state->made = handle;
                if (!state->dropped)
                    QMetaObject::invokeMethod(
                        receiver,
                        [state, done = std::move(done), error] {
                            mpv_handle* made = nullptr;
                            {
                                std::lock_guard answer(state->mutex);
                                if (state->dropped) return;
                                state->taken = true;
                                made = state->made;
                            }
                            done(made, error);
                        },
                        Qt::QueuedConnection);
            }
            state.reset(); // a handle nobody will take is ended now
            MpvThreads::Get().End();
        });
}

MpvLoad::~MpvLoad() {
    std::lock_guard lock(state_->mutex);
    state_->dropped = true;
}

void EndInBackground(mpv_handle* handle) {
    if (!handle) return;
    const MpvApi* api = Mpv();
    api->set_wakeup_callback(handle, nullptr, nullptr);
    MpvThreads::Get().Begin();
    RunOnAThreadOfItsOwn([terminate = api->terminate_destroy, handle] {
        terminate(handle);
        MpvThreads::Get().End();
    });
}

bool WaitForMpvThreads(std::chrono::milliseconds timeout) {
    return MpvThreads::Get().WaitIdle(timeout);
}

mpv_handle* MakeMpvHandle(const std::vector<MpvOption>& options, QString* error) {
    const MpvApi* api = Mpv(error);
    if (!api) return nullptr;
    mpv_handle* mpv = api->create();
    if (!mpv) {
        *error = QStringLiteral("libmpv could not be created (is LC_NUMERIC \"C\"?)");
        return nullptr;
    }
    // Every handle the same way first: no configuration files, scripts,
    // youtube-dl, on-screen controls, key bindings or terminal; no side files
    // (subtitles, audio, cover art) and no references a file makes to others;
    // idle between files, none kept open at its end.
    static const std::vector<MpvOption> kHardened{
        {"config", "no", true},
        {"load-scripts", "no", true},
        {"ytdl", "no", true},
        {"osc", "no", false},
        {"load-stats-overlay", "no", false},
        {"load-osd-console", "no", false},
        {"load-auto-profiles", "no", false},
        {"input-default-bindings", "no", true},
        {"terminal", "no", true},
        {"idle", "yes", true},
        {"keep-open", "no", true},
        {"access-references", "no", true},
        {"sub-auto", "no", true},
        {"audio-file-auto", "no", true},
        {"cover-art-auto", "no", false},
    };
    std::vector<MpvOption> all = kHardened;
    all.insert(all.end(), options.begin(), options.end());
    for (const MpvOption& o : all) {
        if (o.value.isEmpty()) continue;
        if (api->set_option_string(mpv, o.name, o.value.constData()) < 0 && o.required) {
            *error =
                QStringLiteral("libmpv refused the option %1=%2").arg(o.name, QString::fromLatin1(o.value));
            api->terminate_destroy(mpv);
            return nullptr;
        }
    }
    if (api->initialize(mpv) < 0) {
        *error = QStringLiteral("libmpv could not be initialized");
        api->terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

// ---- Commands, and the file a handle was given last -----------------------------------

void Command(mpv_handle* handle, std::initializer_list<QByteArray> args, uint64_t tag) {
    if (!handle) return;
    std::vector<const char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(a.constData());
    argv.push_back(nullptr);
    Mpv()->command_async(handle, tag, argv.data());
}

void LastLoad::Load(mpv_handle* handle, const QByteArray& target) {
    entry_ = -1;
    Command(handle, {"loadfile", target, "replace"}, ++serial_);
}

void LastLoad::Forget() {
    ++serial_; // the answer to the load before names nothing to follow
    entry_ = -1;
}

bool LastLoad::Concerns(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == 0 || event.reply_userdata != serial_) return false;
        entry_ =
            event.error < 0 ? -1 : LoadedEntry(static_cast<const mpv_event_command*>(event.data)->result);
        return true;
    case MPV_EVENT_START_FILE:
        started_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        return false;
    case MPV_EVENT_FILE_LOADED:
    case MPV_EVENT_PLAYBACK_RESTART:
        return entry_ >= 0 && started_ == entry_;
    case MPV_EVENT_END_FILE:
        if (entry_ < 0 || static_cast<const mpv_event_end_file*>(event.data)->playlist_entry_id != entry_)
            return false;
        entry_ = -1;
        return true;
    default:
        return false;
    }
}

int64_t LoadedEntry(const mpv_node& result) {
    if (result.format != MPV_FORMAT_NODE_MAP || !result.u.list) return -1;
    const mpv_node_list& map = *result.u.list;
    for (int i = 0; i < map.num; ++i)
        if (qstrcmp(map.keys[i], "playlist_entry_id") == 0 && map.values[i].format == MPV_FORMAT_INT64)
            return map.values[i].u.int64;
    return -1;
}

} // namespace mpv
