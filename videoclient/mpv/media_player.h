// The media player as the video client drives it. The production player is
// libmpv (videoclient/mpv); tests use a fake one.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace videoclient {

// Play states, numbered as the panel reads them in the replies.
enum PlayState : int {
    kUndefined = 0,
    kStopped = 1,
    kPaused = 2,
    kPlaying = 3,
    kFastForward = 4,
    kFastReverse = 5,
    kBuffering = 6,
    kWaiting = 7,
    kMediaEnded = 8,
    kTransitioning = 9,
    kReady = 10,
    kReconnecting = 11,
};

class MediaPlayer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Loads a playable target (a local file or a checked URL) in place of
    // what the player holds, and plays it or holds it paused at its start.
    virtual void Load(const QString& target, bool paused) = 0;
    // Stops and forgets the media.
    virtual void Unload() = 0;
    // Resumes; after a stop or the end of the media, plays the target again.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops; the target is kept for a later Play.
    virtual void Stop() = 0;
    virtual void FastForward() = 0;
    virtual void FastReverse() = 0;
    // Moves to a position in whole seconds (once the media is loaded).
    virtual void Seek(int seconds) = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Muted() const = 0;
    virtual void SetVolume(int volume) = 0; // 0-100
    virtual int Volume() const = 0;
    virtual int State() const = 0;
    // What was loaded last, empty after Unload.
    virtual QString Target() const = 0;
    // The widget that shows the picture; nullptr when the player shows none.
    virtual QWidget* VideoWidget() { return nullptr; }

  signals:
    void StateChanged(int state);
    // A media with a known, non-zero duration played to its end (a live
    // stream never ends this way).
    void EndOfFile();
    // The first decoded frame of a loaded media.
    void FirstFrame();
    // The media last loaded cannot be played: the file or stream cannot be
    // opened or holds nothing playable, or the player could not start. The
    // player then holds nothing (state kReady); the reason is for the log.
    void CannotPlay(const QString& target, const QString& reason);
};

} // namespace videoclient
