// Playback: the lists' click actions, the end of an item by the play mode,
// the full-screen rule, the list menus' remove commands, and the command
// rows sent when the player stops, pauses or plays.
#include "video_client.h"

#include "client_log.h"
#include "core/data/failure_note.h"
#include "core/ui/notifier.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <climits>

namespace videoclient {

namespace sendout = bus::sendout;

namespace {

// Why a change of a list failed, as the step that refused it said.
QString ListChangeFailure(const data::FailureWatch& watch) {
    return watch.Reason().isEmpty() ? QStringLiteral("the change could not be written") : watch.Reason();
}

} // namespace

// ---- Playing an entry --------------------------------------------------------------

void VideoClient::PlayEntry(ListKind kind, int index, bool paused) {
    MediaList& list = List(kind);
    if (index < 0 || index >= list.Count()) return;
    const QString address = list.Address(index);
    const auto target = PlayableTarget(address, state_.Mounts);
    if (!target) {
        qCInfo(lcClient) << "not playing an address that is not allowed:" << address;
        return;
    }
    playingKind_ = kind;
    playingID_ = list.At(index).id;
    // What could not be opened before is not said any more.
    if (status_[kStateText] != QLatin1String("Normal")) ShowStatus(kStateText, QStringLiteral("Normal"));
    const int state = player_->State();
    const bool holds =
        player_->Target() == *target && state != kStopped && state != kMediaEnded && state != kReady;
    if (paused) {
        if (holds)
            player_->Pause();
        else
            player_->Load(*target, true);
    } else {
        if (holds)
            player_->Play();
        else
            player_->Load(*target, false);
    }
}

bool VideoClient::IsPlaying(ListKind kind, int id) const {
    return playingID_ != 0 && playingKind_ == kind && playingID_ == id;
}

void VideoClient::ForgetPlaying() {
    playingID_ = 0;
}

void VideoClient::ClickVideo() {
    const int index = videos_.Selected();
    if (index < 0) return;
    EnableFullscreenTimer(false);
    // The rows of state 3 run once, from the player's change of state.
    PlayEntry(ListKind::Video, index, false);
    ShowCurrentItem(sendout::kVideo, videos_.At(index).name);
    onlineTV_.Select(-1);
    emit SelectionChanged(ListKind::OnlineTV);
    EnableFullscreenTimer(true);
}

void VideoClient::ClickOnlineTV() {
    const int index = onlineTV_.Selected();
    if (index >= 0) {
        EnableFullscreenTimer(false);
        PlayEntry(ListKind::OnlineTV, index, false);
        ShowCurrentItem(sendout::kOnlineTV, onlineTV_.At(index).name);
    }
    videos_.Select(-1);
    emit SelectionChanged(ListKind::Video);
    EnableFullscreenTimer(true);
}

// What the player was given cannot be opened: nothing plays, and the client
// says so. The player holds nothing (what played before it is gone too),
// the entry is no longer the selected one, so no list, status bar or state
// reply names it, and the player reports stopped, so the rows of the stopped
// state run. The window leaves full screen, so that its status bar shows
// which file (or address) it is.
void VideoClient::OnCannotPlay(const QString& reported, const QString& reason) {
    // A copy: the player's own, which unloading clears.
    const QString target = reported;
    if (target.isEmpty() || target != player_->Target()) return; // a later load replaced it
    const ListKind kind = playingKind_;
    MediaList& list = List(kind);
    const int index = playingID_ != 0 ? list.IndexOfId(playingID_) : -1;
    qCWarning(lcClient).noquote() << "cannot open" << target
                                  << (index >= 0 ? QStringLiteral("(%1)").arg(list.Address(index))
                                                 : QString())
                                  << ":" << reason;
    player_->Unload();
    ForgetPlaying();
    if (index >= 0 && list.Selected() == index) {
        list.Select(-1);
        emit SelectionChanged(kind);
    }
    ShowCurrentItem(list.MediaType(), {});
    // The file's name (its folder is in the log), or the stream's address:
    // what fits the status bar beside the address panels.
    const bool file = target.startsWith(QLatin1Char('/'));
    ShowStatus(kStateText, QStringLiteral("Cannot open ") + (file ? QFileInfo(target).fileName() : target));
    if (host_) host_->LeavePlayerFullScreen();
}

void VideoClient::ActivateEntry(ListKind kind, int index) {
    List(kind).Select(index);
    emit SelectionChanged(kind);
    kind == ListKind::OnlineTV ? ClickOnlineTV() : ClickVideo();
}

void VideoClient::PauseIfPlaying() {
    if (player_->State() == kPlaying) player_->Pause();
}

// ---- The end of an item ------------------------------------------------------------------

void VideoClient::OnEndOfFile() {
    switch (state_.VideoRepeatMode) {
    case 0:
        player_->Stop();
        break;
    case 1:
        player_->Play(); // the same media from its start
        break;
    case 2: {
        // The next entry of the list the player plays from, the first after the last.
        const ListKind kind = state_.CurrentKind == sendout::kOnlineTV ? ListKind::OnlineTV : ListKind::Video;
        MediaList& list = List(kind);
        if (list.Count() == 0) return;
        const int s = list.Selected();
        ActivateEntry(kind, s < 0 || s + 1 >= list.Count() ? 0 : s + 1);
        break;
    }
    default:
        break;
    }
}

// ---- Command rows on state changes ---------------------------------------------------------

void VideoClient::OnPlayerState(int state) {
    if (state == kStopped || state == kPaused || state == kPlaying) RunPlayStateCommands(state);
}

void VideoClient::RunPlayStateCommands(int state) {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral(
        "select SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter, "
        "ThirdParameter, DelaySecond from CMD_of_control where PlayTypeID=? order by OrderID"));
    q.addBindValue(state);
    if (!q.exec()) {
        qCDebug(lcClient) << "CMD_of_control:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        StateCommand c;
        c.subnet = uint8_t(q.value(0).toInt());
        c.device = uint8_t(q.value(1).toInt());
        c.commandType = uint8_t(q.value(2).toInt());
        c.first = uint16_t(q.value(3).toInt());
        c.second = uint16_t(q.value(4).toInt());
        c.third = uint16_t(q.value(5).toInt());
        c.delaySeconds = int(std::clamp<qlonglong>(q.value(6).toLongLong(), 0, INT_MAX / 1000));
        queue_.push_back(c);
    }
    // Reception goes on while the rows wait for their delays.
    if (!commandTimer_.isActive()) commandTimer_.start(0);
}

void VideoClient::SendNextCommand() {
    if (queue_.empty()) return;
    const StateCommand c = queue_.front();
    queue_.pop_front();
    bus_.SendControlCommand(c.subnet, c.device, c.commandType, c.first, c.second, c.third, 0);
    if (!queue_.empty() || c.delaySeconds > 0) commandTimer_.start(c.delaySeconds * delayUnitMs_);
}

// ---- Full screen -------------------------------------------------------------------

void VideoClient::FullscreenTimerTimer() {
    if (!host_ || player_->State() != kPlaying) return;
    if (state_.CurrentKind == sendout::kVideo) {
        if (!host_->WindowMaximized() && !host_->PlayerFullScreen()) host_->MaximizeAndFocusPlayer();
        if (!host_->PlayerFullScreen()) host_->MakePlayerFullScreen();
    } else if (state_.CurrentKind == sendout::kOnlineTV) {
        if (!host_->PlayerFullScreen()) host_->MakePlayerFullScreen();
    }
}

// ---- The list menus ------------------------------------------------------------------

void VideoClient::RemoveCurrent(ListKind kind, int index) {
    MediaList& list = List(kind);
    EnableFullscreenTimer(false);
    if (index >= 0 && index < list.Count()) {
        const bool video = kind == ListKind::Video;
        const QString question = video ? QStringLiteral("Are you sure you want to remove current video?(%1)")
                                       : QStringLiteral("Are you sure that remove current online TV?(%1)");
        // The entry is known by its ID: while the box is open, the panel's
        // deletions can move it in the list or remove it.
        const int id = list.At(index).id;
        const QString name = list.At(index).name;
        if (ui::AskYesNoCancel(nullptr, question.arg(name)) == ui::kIdYes && list.IndexOfId(id) >= 0) {
            const data::FailureWatch watch;
            if (list.Remove(list.IndexOfId(id))) {
                // The player stops only when it plays the entry removed.
                if (IsPlaying(kind, id)) {
                    player_->Unload();
                    ForgetPlaying();
                }
                emit ListChanged(kind);
            } else {
                ui::ShowError(
                    (video ? QStringLiteral("The video %1 could not be removed, it stays in the list: %2")
                           : QStringLiteral("The online TV %1 could not be removed, it stays in the "
                                            "list: %2"))
                        .arg(name, ListChangeFailure(watch)));
            }
        }
    }
    EnableFullscreenTimer(true);
}

void VideoClient::RemoveAll(ListKind kind) {
    MediaList& list = List(kind);
    EnableFullscreenTimer(false);
    if (list.Count() > 0) {
        const bool video = kind == ListKind::Video;
        const QString question = video ? QStringLiteral("Are you sure you want to remove all videos?")
                                       : QStringLiteral("Are you sure you want to remove all online TV?");
        const bool playingHere = playingID_ != 0 && playingKind_ == kind;
        if (ui::AskYesNoCancel(nullptr, question) == ui::kIdYes) {
            const data::FailureWatch watch;
            if (list.RemoveAll()) {
                if (playingHere) {
                    player_->Unload();
                    ForgetPlaying();
                }
                emit ListChanged(kind);
            } else {
                ui::ShowError(
                    (video ? QStringLiteral("The videos could not be removed, they stay in the list: %1")
                           : QStringLiteral("The online TV channels could not be removed, they stay in "
                                            "the list: %1"))
                        .arg(ListChangeFailure(watch)));
            }
        }
    }
    EnableFullscreenTimer(true);
}

} // namespace videoclient
