// The video page's preview: its player, made on first use, playing the
// chosen item where this panel can read it, its duration and its volume
// (sent to the ticked clients too when asked to).
#include "video_page.h"

#include "library_import.h"
#include "video_page_parts.h"

#include "core/ui/widgets.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <optional>

using media::Kind;
using video::parts::Media;
using video::parts::SetQuietly;

// ---- Preview ------------------------------------------------------------------------

void TfrmVideo::SetPreviewPlayer(std::unique_ptr<mediaplayer::VideoPlayer> player) {
    player_ = std::move(player);
    playerTried_ = true;
    if (!player_) return;
    if (player_->View()) player_->View()->show();
    // What cannot be played is said on the page (the reason goes to the log).
    player_->OnFailed = [this](const QString&) {
        AddMemo(WithNames(PreviewText("CannotPlay", "% cannot be played."),
                          QLatin1Char('\'') + ShownTab().currentName + QLatin1Char('\''), {}));
    };
    // The mute picture and the bar follow the player as it is.
    muteTag_ = player_->Muted();
    SetMuteLook(imgMute_PRE, muteTag_);
    SetQuietly(scrobarVOL_PRE, player_->Volume());
    scrobarVOL_PRE->setEnabled(!muteTag_);
}

mediaplayer::VideoPlayer* TfrmVideo::Player() {
    if (!playerTried_) SetPreviewPlayer(mediaplayer::MakeVideoPlayer(playerHost));
    return player_.get();
}

std::optional<QString> TfrmVideo::PreviewTarget(QString* problem) const {
    QString address = keptUrl_.trimmed();
    if (address.isEmpty()) return std::nullopt;
    if (address.startsWith(QLatin1String("//"))) address.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!address.startsWith(QLatin1String("\\\\"))) return address; // a stream's URL, say
    const auto say = [&](const char* key, const char* fallback) {
        if (problem) *problem = WithNames(PreviewText(key, fallback), keptUrl_, {});
        return std::nullopt;
    };
    // Checked and mapped as the import checks and maps a typed share path:
    // no part of it climbs out of the share's folder.
    const media::ShareCheck check = media::CheckSharePath(address);
    if (!check.Ok) return say("NoShare", "% is not on a shared folder this panel can read.");
    const std::optional<QString> local =
        media::MountedPath(media::ReadShareMounts(media::ShareMountsFile()), check.Share);
    if (!local) return say("NoShare", "% is not on a shared folder this panel can read.");
    if (!QFileInfo(*local).isFile()) return say("NoFile", "% cannot be found.");
    return local;
}

void TfrmVideo::PreviewCommand(int which) {
    mediaplayer::VideoPlayer* p = Player();
    if (!p) {
        if (which == 0 && !keptUrl_.isEmpty())
            AddMemo(PreviewText("NoPlayer", "The video player is missing."));
        return;
    }
    QString problem;
    const QString target = PreviewTarget(&problem).value_or(QString());
    if (p->Url() != target) p->SetUrl(target);
    if (!problem.isEmpty() && which == 0) AddMemo(problem);
    if (p->Url().isEmpty()) return;
    switch (which) {
    case 0:
        p->Play();
        break;
    case 1:
        if (!p->Stopped()) p->Pause();
        break;
    case 2:
        p->Stop();
        break;
    case 3:
        p->FastReverse();
        break;
    case 4:
        p->FastForward();
        break;
    }
    if (which <= 1) UpdatePreviewDuration();
}

void TfrmVideo::UpdatePreviewDuration() {
    QString running = lblAbstract->property("runningTime").toString();
    if (running.isEmpty() && player_ && player_->Duration() > 0 && ShownTab().kind == Kind::Video &&
        video.currentID) {
        running = media::DurationText(player_->Duration());
        media::StoreVideoTime(Media(), video.currentID, running); // a bound value
        lblAbstract->setProperty("runningTime", running);
    }
    lblDuration_PRE->setText(running);
}

void TfrmVideo::PreviewVolumeChange(int volume) {
    if (mediaplayer::VideoPlayer* p = Player()) p->SetVolume(volume);
    SendSameVolume();
}

void TfrmVideo::imgMute_PREClick() {
    mediaplayer::VideoPlayer* p = Player();
    muteTag_ = !muteTag_;
    if (p) p->SetMute(muteTag_);
    SetMuteLook(imgMute_PRE, muteTag_);
    scrobarVOL_PRE->setEnabled(!muteTag_);
    SendSameVolume();
}

void TfrmVideo::SendSameVolume() {
    if (!chkSameVolume->isChecked()) return;
    for (const Target& t : CheckedTargets())
        link_->Volume(t.subnet, t.device, muteTag_ ? 1 : 0, uint8_t(scrobarVOL_PRE->value()), false, false);
}
