#include "mpv_player.h"

#include "mpv_log.h"
#include "mpv_video_widget.h"

#include <utility>

namespace videoclient {

using mpv::MakeMpvHandle;
using mpv::Mpv;
using mpv::MpvApi;

namespace {

// The protocols libavformat may open, also for what a stream refers to.
constexpr char kProtocols[] =
    "protocol_whitelist=[file,http,https,tcp,tls,crypto,httpproxy,rtsp,rtsps,rtp,srtp,udp,mmsh,mmst]";

} // namespace

MpvPlayer::MpvPlayer(const MpvOptions& options, QObject* parent) : MediaPlayer(parent), options_(options) {
    reverse_.setInterval(250);
    connect(&reverse_, &QTimer::timeout, this, [this] { Command({"seek", "-2", "relative"}); });
}

void MpvPlayer::StartInBackground() {
    if (tried_ || loader_) return;
    // Only the loader calls the factory: the main thread never waits for
    // libmpv's libraries, it takes the handle once they are loaded.
    loader_ = std::make_unique<mpv::MpvLoad>(
        this, [factory = factory_, options = options_](QString* error) { return factory(options, error); },
        [this](mpv_handle* handle, const QString& error) { TakeLoaded(handle, error); });
}

void MpvPlayer::TakeLoaded(mpv_handle* handle, const QString& error) {
    loader_.reset();
    if (!Adopt(handle, error)) {
        qCWarning(lcMpvPlayer).noquote() << "player:" << error_;
        if (loadPending_) { // what waited for the player cannot play
            loadPending_ = false;
            SetState(kReady);
            emit CannotPlay(target_, error_);
        }
        emit StartFailed(error_);
        return;
    }
    if (std::exchange(loadPending_, false)) IssueLoad();
    emit Ready();
}

mpv_handle* MpvPlayer::CreateHandle(const MpvOptions& options, QString* error) {
    return MakeMpvHandle(
        {
            {"input-vo-keyboard", "no", true},
            {"ordered-chapters", "no", true},
            {"hwdec", "no", true},
            {"demuxer-lavf-o", kProtocols, true},
            {"stream-lavf-o", kProtocols, false},
            {"vo", options.nullOutput ? "null" : "libmpv", true},
            {"ao", options.nullOutput ? "null" : "", false},
            {"audio-fallback-to-null", "yes", false}, // a PC without sound still shows the picture
            {"speed", QByteArray::number(options.speed, 'f', 3), true},
        },
        error);
}

bool MpvPlayer::Adopt(mpv_handle* handle, const QString& error) {
    tried_ = true;
    if (!handle) {
        error_ = error;
        return false;
    }
    mpv_ = handle;
    const MpvApi* api = Mpv();
    api->observe_property(mpv_, 0, "duration", MPV_FORMAT_DOUBLE);
    api->observe_property(mpv_, 0, "pause", MPV_FORMAT_FLAG);
    api->observe_property(mpv_, 0, "time-pos", MPV_FORMAT_DOUBLE);
    api->request_log_messages(mpv_, "warn"); // into the program's log
    api->set_wakeup_callback(
        mpv_,
        [](void* player) {
            // On a libmpv thread: the events are read on the main thread.
            QMetaObject::invokeMethod(static_cast<MpvPlayer*>(player), &MpvPlayer::DrainEvents,
                                      Qt::QueuedConnection);
        },
        this);
    // What was set before the start.
    if (options_.nullOutput) { // also when it was set after the loader took the options
        SetString("vo", "null");
        SetString("ao", "null");
    }
    SetFlag("mute", muted_);
    SetDouble("volume", volume_);
    if (widget_) widget_->AttachRenderContext();
    return true;
}

MpvPlayer::~MpvPlayer() {
    // A handle still being made is ended where it is made.
    loader_.reset();
    if (!mpv_) return;
    Mpv()->set_wakeup_callback(mpv_, nullptr, nullptr);
    // The render context ends before the core it belongs to (with the
    // widget's OpenGL context, so here).
    if (widget_) widget_->ReleaseRenderContext();
    mpv::EndInBackground(std::exchange(mpv_, nullptr));
}

void MpvPlayer::SetNullOutput() {
    if (options_.nullOutput) return;
    options_.nullOutput = true;
    if (!mpv_) return; // (a loader that took the old options: Adopt sets these)
    SetString("vo", "null");
    SetString("ao", "null");
}

QWidget* MpvPlayer::VideoWidget() {
    if (options_.nullOutput) return nullptr;
    if (!widget_) widget_ = new MpvVideoWidget(this);
    return widget_;
}

// ---- Commands -------------------------------------------------------------------------

// The player's thread draws the picture (the OpenGL widget's paint), and
// libmpv's core may wait for the drawing while it changes media: a call that
// waited for the core there would stall both until a timeout in libmpv. So
// every call from here on is one that does not wait; libmpv carries them out
// in the order given and reports the outcome as an event.

void MpvPlayer::SetFlag(const char* name, bool value) {
    if (!mpv_) return;
    int flag = value ? 1 : 0;
    Mpv()->set_property_async(mpv_, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::SetDouble(const char* name, double value) {
    if (!mpv_) return;
    Mpv()->set_property_async(mpv_, 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::SetString(const char* name, const char* value) {
    if (!mpv_) return;
    Mpv()->set_property_async(mpv_, 0, name, MPV_FORMAT_STRING, &value);
}

void MpvPlayer::SetState(int state) {
    if (state == state_) return;
    state_ = state;
    emit StateChanged(state);
}

void MpvPlayer::Load(const QString& target, bool paused) {
    if (tried_ && !mpv_) return; // no libmpv: nothing plays
    reverse_.stop();
    target_ = target;
    duration_ = 0;
    fileLoaded_ = false;
    firstFramePending_ = true;
    pendingSeek_.reset();
    paused_ = paused;
    SetState(kTransitioning);
    if (!mpv_) { // libmpv is still loading: the load waits for it
        loadPending_ = true;
        StartInBackground();
        return;
    }
    IssueLoad();
}

void MpvPlayer::IssueLoad() {
    SetFlag("pause", paused_);
    SetDouble("speed", options_.speed);
    load_.Load(mpv_, target_.toUtf8());
}

void MpvPlayer::Unload() {
    reverse_.stop();
    loadPending_ = false;
    target_.clear();
    Command({"stop"});
    SetState(kStopped);
}

void MpvPlayer::Play() {
    if (target_.isEmpty()) return;
    if (state_ == kStopped || state_ == kMediaEnded || state_ == kReady) {
        Load(target_, false);
        return;
    }
    reverse_.stop();
    paused_ = false;
    SetDouble("speed", options_.speed);
    SetFlag("pause", false);
    if (state_ != kTransitioning) SetState(kPlaying);
}

void MpvPlayer::Pause() {
    if (target_.isEmpty() || state_ == kStopped || state_ == kMediaEnded || state_ == kReady) return;
    reverse_.stop();
    paused_ = true;
    SetDouble("speed", options_.speed);
    SetFlag("pause", true);
    if (state_ != kTransitioning) SetState(kPaused);
}

void MpvPlayer::Stop() {
    reverse_.stop();
    loadPending_ = false;
    Command({"stop"});
    SetState(kStopped);
}

void MpvPlayer::FastForward() {
    if (state_ != kPlaying && state_ != kPaused && state_ != kFastReverse) return;
    reverse_.stop();
    paused_ = false;
    SetDouble("speed", options_.speed * 5);
    SetFlag("pause", false);
    SetState(kFastForward);
}

void MpvPlayer::FastReverse() {
    if (state_ != kPlaying && state_ != kPaused && state_ != kFastForward) return;
    paused_ = true;
    SetDouble("speed", options_.speed);
    SetFlag("pause", true);
    reverse_.start();
    SetState(kFastReverse);
}

void MpvPlayer::Seek(int seconds) {
    if (!fileLoaded_) {
        pendingSeek_ = seconds;
        return;
    }
    Command({"seek", QByteArray::number(seconds), "absolute"});
}

void MpvPlayer::SetMute(bool mute) {
    muted_ = mute;
    SetFlag("mute", mute);
}

void MpvPlayer::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    SetDouble("volume", volume_);
}

// ---- Events ---------------------------------------------------------------------------

void MpvPlayer::ReportCannotPlay(int error) {
    fileLoaded_ = false;
    const QString reason = QString::fromUtf8(Mpv()->error_string(error));
    qCInfo(lcMpvPlayer).noquote() << "player: cannot play" << target_ << ":" << reason;
    SetState(kReady);
    emit CannotPlay(target_, reason);
}

void MpvPlayer::DrainEvents() {
    while (mpv_) {
        mpv_event* event = Mpv()->wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        // What concerns a media being replaced, or one a stop ended, changes nothing.
        const bool ofTheLoad = load_.Concerns(*event);
        switch (event->event_id) {
        case MPV_EVENT_COMMAND_REPLY:
            if (ofTheLoad && event->error < 0)
                ReportCannotPlay(event->error); // refused: nothing of it will start
            break;
        case MPV_EVENT_FILE_LOADED:
            if (!ofTheLoad) break;
            fileLoaded_ = true;
            if (pendingSeek_) {
                Command({"seek", QByteArray::number(*pendingSeek_), "absolute"});
                pendingSeek_.reset();
            }
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (!ofTheLoad) break;
            if (firstFramePending_) {
                firstFramePending_ = false;
                emit FirstFrame();
            }
            if (state_ == kTransitioning) SetState(paused_ ? kPaused : kPlaying);
            break;
        case MPV_EVENT_END_FILE: {
            if (!ofTheLoad) break;
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                fileLoaded_ = false;
                SetState(kMediaEnded);
                if (duration_ > 0) emit EndOfFile();
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                ReportCannotPlay(end->error);
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* p = static_cast<mpv_event_property*>(event->data);
            if (qstrcmp(p->name, "duration") == 0) {
                duration_ = p->format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(p->data) : 0;
            } else if (qstrcmp(p->name, "time-pos") == 0) {
                position_ = p->format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(p->data) : 0;
            } else if (qstrcmp(p->name, "pause") == 0 && p->format == MPV_FORMAT_FLAG) {
                const bool paused = *static_cast<int*>(p->data) != 0;
                if (state_ == kPlaying && paused)
                    SetState(kPaused);
                else if (state_ == kPaused && !paused)
                    SetState(kPlaying);
            }
            break;
        }
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* m = static_cast<mpv_event_log_message*>(event->data);
            qCWarning(lcMpvPlayer).noquote()
                << "libmpv:" << m->prefix << QString::fromUtf8(m->text).trimmed();
            break;
        }
        default:
            break;
        }
    }
}

} // namespace videoclient
