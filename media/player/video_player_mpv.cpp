// The video player on libmpv, built as a library of its own and loaded the
// first time a page plays video.
#include "player_log.h"
#include "video_player.h"

#include "videoclient/mpv/mpv_log.h"
#include "videoclient/mpv/mpv_player.h"

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <clocale>

// The player writes under this library's category, as the rest of it does.
const QLoggingCategory& lcMpvPlayer() {
    return lcVideoPlayer();
}

namespace {

using videoclient::MpvPlayer;

class MpvVideoPlayer : public mediaplayer::VideoPlayer {
  public:
    explicit MpvVideoPlayer(QWidget* host) {
        std::setlocale(LC_NUMERIC, "C"); // libmpv reads numbers in the C locale
        videoclient::MpvOptions options;
        // Without a display there is no picture to show.
        options.nullOutput = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                             QGuiApplication::platformName() == QLatin1String("minimal");
        player_ = std::make_unique<MpvPlayer>(options);
        if (QWidget* view = player_->VideoWidget()) {
            view->setParent(host);
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            view_ = view;
        }
        // A load that failed (or waited for a libmpv that could not be had)
        // leaves the player ready for another one.
        QObject::connect(player_.get(), &MpvPlayer::CannotPlay, player_.get(),
                         [this](const QString&, const QString& reason) {
                             Failed(reason.isEmpty() ? QStringLiteral("libmpv could not play it") : reason);
                         });
        player_->StartInBackground();
    }
    void SetUrl(const QString& url) override {
        url_ = url;
        if (player_->Target() != url) player_->Unload();
    }
    QString Url() const override { return url_; }
    void Play() override {
        if (url_.isEmpty()) return;
        if (!player_->Error().isEmpty()) { // no libmpv: nothing plays
            Failed(player_->Error());
            return;
        }
        if (player_->Target() != url_)
            player_->Load(url_, false);
        else
            player_->Play();
    }
    void Pause() override { player_->Pause(); }
    void Stop() override { player_->Stop(); }
    void FastForward() override { player_->FastForward(); }
    void FastReverse() override { player_->FastReverse(); }
    bool Playing() const override {
        const int s = player_->State();
        return s == videoclient::kPlaying || s == videoclient::kFastForward || s == videoclient::kFastReverse;
    }
    bool Stopped() const override {
        const int s = player_->State();
        return s == videoclient::kStopped || s == videoclient::kMediaEnded || s == videoclient::kUndefined ||
               s == videoclient::kReady;
    }
    void SetMute(bool mute) override { player_->SetMute(mute); }
    bool Muted() const override { return player_->Muted(); }
    void SetVolume(int volume) override { player_->SetVolume(volume); }
    int Volume() const override { return player_->Volume(); }
    double Position() const override { return player_->Position(); }
    double Duration() const override { return player_->Duration(); }
    QWidget* View() const override { return view_; }

  private:
    void Failed(const QString& reason) {
        qCInfo(lcVideoPlayer).noquote() << "cannot play" << url_ << ":" << reason;
        if (OnFailed) OnFailed(reason);
    }

    std::unique_ptr<MpvPlayer> player_;
    QWidget* view_ = nullptr;
    QString url_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) mediaplayer::VideoPlayer*
TessaroMakeVideoPlayer(QWidget* host) {
    return new MpvVideoPlayer(host);
}
