// The video client's player on libmpv, hardened: no scripts, no config
// files, no youtube-dl, no side files, and only the network protocols a video
// client needs. The picture goes into an OpenGL widget (the render API); with
// null output there is neither picture nor sound (tests, benchmarks,
// headless runs).
//
// libmpv's libraries take long to load, so they load on a thread of their
// own (StartInBackground, which the first load asks for too); the player
// takes the handle on its own thread once it is made. Until then the player
// keeps its settings (volume, mute) and the last load with its play or pause,
// and carries them out then: its thread never waits for libmpv, neither
// while it starts nor when it goes (the handle is ended on a thread of its
// own: the libmpv layer, core/mpv/mpv_api.h). libmpv needs LC_NUMERIC "C":
// start the player after QApplication and setlocale(LC_NUMERIC, "C").
#pragma once

#include "videoclient/mpv/media_player.h"

#include "core/mpv/mpv_api.h"

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace videoclient {

class MpvVideoWidget;

struct MpvOptions {
    bool nullOutput = false; // vo=null ao=null
    double speed = 1.0;      // tests play faster
};

class MpvPlayer : public MediaPlayer {
    Q_OBJECT
  public:
    explicit MpvPlayer(const MpvOptions& options, QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Loads libmpv and sets up a handle with the options, on any thread;
    // nullptr with the reason when that fails.
    static mpv_handle* CreateHandle(const MpvOptions& options, QString* error);
    // What makes the handle: CreateHandle, or a test's stand-in (one that
    // holds the loading back, say). Set it before the player starts.
    using HandleFactory = std::function<mpv_handle*(const MpvOptions&, QString* error)>;
    void SetHandleFactory(HandleFactory factory) { factory_ = std::move(factory); }

    // Loads and sets up libmpv once, on a thread of its own: the player
    // takes the handle on its own thread when it is made (Ready), or does
    // nothing from then on when that fails (StartFailed, Error).
    void StartInBackground();
    const MpvOptions& Options() const { return options_; }
    // Plays without picture and sound from now on (where no picture can be
    // shown): before the start, or for the next media after it.
    void SetNullOutput();
    bool Started() const { return mpv_ != nullptr; }
    QString Error() const { return error_; }
    mpv_handle* Handle() const { return mpv_; }

    void Load(const QString& target, bool paused) override;
    void Unload() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void FastForward() override;
    void FastReverse() override;
    void Seek(int seconds) override;
    void SetMute(bool mute) override;
    bool Muted() const override { return muted_; }
    void SetVolume(int volume) override;
    int Volume() const override { return volume_; }
    int State() const override { return state_; }
    QString Target() const override { return target_; }
    QWidget* VideoWidget() override;

    double Duration() const { return duration_; }
    // Seconds into the media (0 without one).
    double Position() const { return position_; }

  signals:
    // The player has its libmpv handle, or could not have one (Error).
    void Ready();
    void StartFailed(const QString& error);

  private:
    // Takes the handle the factory made (on the player's thread).
    void TakeLoaded(mpv_handle* handle, const QString& error);
    bool Adopt(mpv_handle* handle, const QString& error);
    // The commands of a load, once libmpv is there.
    void IssueLoad();
    void DrainEvents();
    void SetState(int state);
    void SetFlag(const char* name, bool value);
    void SetDouble(const char* name, double value);
    void SetString(const char* name, const char* value);
    void Command(std::initializer_list<QByteArray> args) { mpv::Command(mpv_, args); }
    // What was loaded cannot be played: said, and the player holds nothing.
    void ReportCannotPlay(int error);

    mpv_handle* mpv_ = nullptr;
    bool tried_ = false;
    MpvOptions options_;
    HandleFactory factory_ = &MpvPlayer::CreateHandle;
    std::unique_ptr<mpv::MpvLoad> loader_; // while the handle is being made
    bool loadPending_ = false;             // a load waits for libmpv
    QString error_;
    QPointer<MpvVideoWidget> widget_;
    int state_ = kStopped;
    QString target_;
    bool muted_ = false;
    int volume_ = 100;
    double duration_ = 0;
    double position_ = 0;
    bool paused_ = false;
    bool fileLoaded_ = false;
    bool firstFramePending_ = false;
    // The last load: only its events change the player's state.
    mpv::LastLoad load_;
    std::optional<int> pendingSeek_;
    QTimer reverse_; // fast reverse: steps back while paused
};

} // namespace videoclient
