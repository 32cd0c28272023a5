// The preview player on libmpv, built as a library of its own and loaded the
// first time the video page opens.
#include "media/video/preview_player.h"

#include "videoclient/mpv/mpv_player.h"

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <clocale>

namespace {

using videoclient::MpvPlayer;

// Adapts MpvPlayer to the PreviewPlayer interface. The wanted address is kept apart from what the
// player has loaded, so SetUrl never loads anything and loading waits until Play.
class MpvPreview : public video::PreviewPlayer {
  public:
    explicit MpvPreview(QWidget* host) {
        std::setlocale(LC_NUMERIC, "C"); // libmpv reads numbers in the C locale
        videoclient::MpvOptions options;
        // Without a display there is no picture to show.
        options.nullOutput = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                             QGuiApplication::platformName() == QLatin1String("minimal");
        player_ = std::make_unique<MpvPlayer>(options);
        // When the player gives no widget, view_ stays nullptr, View() returns it and nothing is
        // laid out in host.
        if (QWidget* view = player_->VideoWidget()) {
            view->setParent(host);
            // A layout with zero margins makes the view fill all of host.
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            view_ = view;
        }
        player_->StartInBackground();
    }
    void SetUrl(const QString& url) override {
        // The player unloads only when its target differs. Setting the address it already holds
        // leaves playback alone, and an empty address unloads whatever is loaded.
        url_ = url;
        if (player_->Target() != url) player_->Unload();
    }
    QString Url() const override { return url_; }
    void Play() override {
        if (url_.isEmpty()) return;
        // A new address is loaded with the flag false; the same address only resumes.
        if (player_->Target() != url_)
            player_->Load(url_, false);
        else
            player_->Play();
    }
    void Pause() override { player_->Pause(); }
    void Stop() override { player_->Stop(); }
    void FastForward() override { player_->FastForward(); }
    void FastReverse() override { player_->FastReverse(); }
    // Fast forward and reverse count as playing. A state in neither this list nor Stopped's list
    // makes both Playing and Stopped false.
    bool Playing() const override {
        const int s = player_->State();
        return s == videoclient::kPlaying || s == videoclient::kFastForward || s == videoclient::kFastReverse;
    }
    bool Stopped() const override {
        const int s = player_->State();
        return s == videoclient::kStopped || s == videoclient::kMediaEnded || s == videoclient::kUndefined;
    }
    void SetMute(bool mute) override { player_->SetMute(mute); }
    bool Muted() const override { return player_->Muted(); }
    void SetVolume(int volume) override { player_->SetVolume(volume); }
    int Volume() const override { return player_->Volume(); }
    double Position() const override { return player_->Position(); }
    double Duration() const override { return player_->Duration(); }
    QWidget* View() const override { return view_; }

  private:
    std::unique_ptr<MpvPlayer> player_;
    QWidget* view_ = nullptr;
    QString url_;
};

} // namespace

// The C linkage and default visibility keep the name unmangled and exported, so it can be found by
// kPreviewEntry. The caller owns the object returned.
extern "C" __attribute__((visibility("default"))) video::PreviewPlayer*
TessaroMakeVideoPreview(QWidget* host) {
    return new MpvPreview(host);
}
