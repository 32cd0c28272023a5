// The video page's preview player. The panel's one is libmpv, in a library of
// its own (libtessaro_video_preview.so beside the program) loaded the first
// time the video page opens, so the panel starts without libmpv's weight;
// tests give the page a fake.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace video {

class PreviewPlayer {
  public:
    virtual ~PreviewPlayer() = default;
    // The media address; an empty one unloads.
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
};

// The entry the preview library exports:
//   extern "C" video::PreviewPlayer* TessaroMakeVideoPreview(QWidget* host);
inline constexpr char kPreviewEntry[] = "TessaroMakeVideoPreview";
inline constexpr char kPreviewModule[] = "libtessaro_video_preview.so";

// The libmpv preview filling host, from the preview library (loaded on first
// use); nullptr when the library or libmpv is missing (logged).
std::unique_ptr<PreviewPlayer> MakePreviewPlayer(QWidget* host);

// "h:mm:ss" of a duration in seconds, as the library keeps running times.
QString DurationText(double seconds);

} // namespace video
