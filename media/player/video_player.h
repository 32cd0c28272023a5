// The panel's video player, shared by the pages that play video (the video
// page's preview, the online-TV page). The panel's one is libmpv, in a
// library of its own (libtessaro_video_player.so beside the program) loaded
// the first time such a page opens, so the panel starts without libmpv's
// weight; tests give the pages a fake.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace mediaplayer {

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;
    // The media: a local file or a stream's URL; an empty one unloads.
    virtual void SetUrl(const QString& url) = 0;
    virtual QString Url() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void FastForward() = 0;
    virtual void FastReverse() = 0;
    virtual bool Playing() const = 0;
    virtual bool Stopped() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Muted() const = 0;
    virtual void SetVolume(int volume) = 0; // 0-100
    virtual int Volume() const = 0;
    // Seconds into the media, and its length (0 while unknown).
    virtual double Position() const = 0;
    virtual double Duration() const = 0;
    // The picture, filling the host it was made in; nullptr when none.
    virtual QWidget* View() const = 0;

    // Called on the GUI thread when the media asked to play cannot be played
    // (a missing or unreadable file, a stream that does not answer or holds
    // nothing playable, no libmpv), with the reason for the log.
    std::function<void(const QString& reason)> OnFailed;
};

// The entry the player's library exports:
//   extern "C" mediaplayer::VideoPlayer* TessaroMakeVideoPlayer(QWidget* host);
inline constexpr char kVideoPlayerEntry[] = "TessaroMakeVideoPlayer";
inline constexpr char kVideoPlayerModule[] = "libtessaro_video_player.so";

// The libmpv player filling host, from the player's library (loaded on first
// use); nullptr when the library or libmpv is missing (logged).
std::unique_ptr<VideoPlayer> MakeVideoPlayer(QWidget* host);

} // namespace mediaplayer
