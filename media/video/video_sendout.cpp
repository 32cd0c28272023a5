// The video page's send-out: the target machines, the chosen item sent to
// the ticked clients with an action, and what a play sent out became.
#include "video_page.h"

#include "video_page_parts.h"

#include "core/page/record_list.h"
#include "core/ui/touch_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <optional>

using media::Kind;
using video::parts::Media;

namespace {

// A play a client took (sent out, or an entry of its list played from the
// Monitor) is followed for eight ticks of the status timer (some sixteen
// seconds), however many plays are followed: a file that is not there, or a
// stream whose server refuses, fails before the first read.
constexpr int kSentPlayTicks = 8;

} // namespace

// ---- Targets and send-out -----------------------------------------------------------

void TfrmVideo::LoadTargetMachines() {
    machines_ = media::ReadTargetMachines(Media());
    targets->Refill();
    cboTarget_machine_Remote->clear();
    for (const media::TargetMachine& m : machines_)
        cboTarget_machine_Remote->addItem(m.Remark);
    cboTarget_machine_Remote->setCurrentIndex(-1);
    chosenSubnet_ = chosenDevice_ = 0;
    // The machine list filled again shows no machine chosen, and the Monitor
    // no longer shows one either: no lists (nor an entry of them chosen), no
    // item watched and no state, until a machine is chosen and read.
    remoteVideos_.clear();
    remoteChannels_.clear();
    videoRead_ = {};
    channelRead_ = {};
    lstVideo_remote->Refill();
    lstOnlineTV_remote->Refill();
    lblTotalVideos->setText(QStringLiteral("0"));
    lblTotal_onlineTV_remote->setText(QStringLiteral("0"));
    lblWatching_video_name_remote->clear();
    lblPlayState_remote->clear();
    lblPlayState_remote->setProperty("state", 0);
    lblTypeNote->clear();
}

std::vector<TfrmVideo::Target> TfrmVideo::CheckedTargets() const {
    // The row is the machine: its name and IDs come from the row read, not
    // from its caption.
    std::vector<Target> checked;
    for (const int id : targets->TickedKeys())
        for (const media::TargetMachine& m : machines_)
            if (m.ID == id) checked.push_back({m.Remark, uint8_t(m.subnetID), uint8_t(m.deviceID)});
    return checked;
}

bool TfrmVideo::HasCheckedTarget() {
    if (!CheckedTargets().empty()) return true;
    AddMemo(ChooseMachineLine("00008"));
    return false;
}

ui::TouchButton* TfrmVideo::SendButton(int action) const {
    switch (action) {
    case 3:
        return btnSendAndPlay;
    case 2:
        return btnSendAndPause;
    case 1:
        return btnSendAndStop;
    default:
        return btnSendAndQueue;
    }
}

void TfrmVideo::SendOutClick(int action) {
    if (!HasCheckedTarget()) return;
    if (QueueTouch(
            QStringLiteral("send %1").arg(action), [this] { return SendChoice(); },
            [this, action] { SendOutClick(action); }))
        return;
    bool sent = false;
    {
        ui::TouchButton* button = SendButton(action);
        ClientWait wait(this, true, {button->Picture(), button->Caption()});
        if (action == 2 && player_ && player_->Playing()) player_->Pause();
        sent = SendOutToTargets(action);
    }
    if (Closing()) return;
    if (sent && action != 1 && cboTarget_machine_Remote->currentIndex() >= 0 &&
        chosenSubnet_ + chosenDevice_ > 0)
        RefreshRemoteLists(false);
}

bool TfrmVideo::SendOutToTargets(int action) {
    const LibraryTab& tab = ShownTab();
    if (tab.currentID == 0 && tab.currentName.isEmpty()) return false;
    video::ItemToSend item;
    item.Type = tab.kind == Kind::OnlineTV ? 3 : 0;
    item.ID = uint32_t(tab.currentID);
    item.Name = tab.currentName;
    item.Url = keptUrl_;
    item.Action = uint8_t(action);
    if (action != 1 && item.Url.isEmpty()) {
        AddMemo(Msg("00142", "The video has no path to play!"));
        return false;
    }
    if (chkSameTime->isChecked()) {
        item.SameTime = true;
        const double at = player_ ? player_->Position() : 0;
        item.Position = uint32_t(std::max(0, media::SameTimePosition(at, action)));
    }
    if (chkSameVolume->isChecked()) {
        item.SameVolume = true;
        item.Mute = muteTag_ ? 1 : 0;
        item.Volume = uint8_t(scrobarVOL_PRE->value());
    }
    struct Texts {
        const char *done, *doneText, *failed, *failedText;
    };
    const Texts texts = action == 3   ? Texts{"00147", "Sent and playing", "00143", "Failed to send and play"}
                        : action == 2 ? Texts{"00148", "Sent and paused", "00144", "Failed to send and pause"}
                        : action == 1
                            ? Texts{"00149", "Stopped", "00145", "Failed to stop"}
                            : Texts{"00150", "Sent to the queue", "00146", "Failed to send to the queue"};
    for (const Target& t : CheckedTargets()) {
        // What the client plays now follows this send, not an earlier one:
        // an item queued leaves the player as it was.
        if (action != 100) ForgetSentPlay(t.subnet, t.device);
        NoteAsked(t.subnet, t.device);
        const bool ok = link_->SendItem(t.subnet, t.device, item, true, true);
        AddMemo((ok ? Msg(texts.done, texts.doneText) : Msg(texts.failed, texts.failedText)) +
                QStringLiteral("(") + t.name + QStringLiteral(")"));
        if (!ok) return false;
        if (Closing()) return false;
        if (action == 3) WatchSentPlay(t, item.Name);
    }
    return true;
}

// ---- What a play sent out became ---------------------------------------------------------

// The client answers a send-out, or a play of an entry of its list, before
// it opens the item; what it then reports tells whether it could. Vidalko,
// when it cannot open a file or a stream, stops, holds nothing, and no
// longer has the item selected, so its status names another item or none.
void TfrmVideo::WatchSentPlay(const Target& target, const QString& item) {
    ForgetSentPlay(target.subnet, target.device);
    sentPlays_.push_back({target.subnet, target.device, target.name, item, kSentPlayTicks});
}

void TfrmVideo::ForgetSentPlay(uint8_t subnet, uint8_t device) {
    std::erase_if(sentPlays_, [&](const SentPlay& s) { return s.subnet == subnet && s.device == device; });
}

// One tick of the follow-ups: every play's follow-up has a tick less, and
// one client a play was sent to is read, the clients in turn (the one read
// least lately first, then the one sent to first); a client the Monitor has
// just read is not read again. The read waits for nothing: its reply is
// followed whenever it comes before the next tick, so a client that does not
// answer holds neither the status timer (the Monitor's next read) nor a
// touch.
void TfrmVideo::ReadSentPlay(std::optional<std::pair<uint8_t, uint8_t>> justRead) {
    const auto wasJustRead = [&justRead](const SentPlay& s) {
        return justRead && s.subnet == justRead->first && s.device == justRead->second;
    };
    ++sentPlayTick_;
    SentPlay* next = nullptr;
    for (SentPlay& s : sentPlays_) {
        --s.ticksLeft;
        if (wasJustRead(s))
            s.lastRead = sentPlayTick_;
        else if (!next || s.lastRead < next->lastRead)
            next = &s;
    }
    if (!next) return;
    next->lastRead = sentPlayTick_;
    NoteAsked(next->subnet, next->device);
    link_->AskStatus(next->subnet, next->device);
}

// A play whose ticks are all spent, the last one's read with a tick to be
// answered, and still not decided (a client that does not answer, an item
// still opening): nothing more is said of it.
void TfrmVideo::EndUndecidedSentPlays() {
    std::erase_if(sentPlays_, [](const SentPlay& s) { return s.ticksLeft <= 0; });
}

void TfrmVideo::FollowSentPlay(std::pair<uint8_t, uint8_t> client, int playState, const QString& name) {
    const auto it = std::find_if(sentPlays_.begin(), sentPlays_.end(), [&](const SentPlay& s) {
        return s.subnet == client.first && s.device == client.second;
    });
    if (it == sentPlays_.end()) return;
    // The client names the item as it came over the wire (a character
    // outside Latin-1 as "?"): the item sent is compared in that form.
    const bool sameItem =
        bus::sendout::FiledName(name) == bus::sendout::FiledName(bus::sendout::NameBytes(it->item));
    bool decided = false;
    if (sameItem) {
        // Paused, playing or moving through it: the client opened it. While
        // it opens (transitioning, buffering, waiting) it is watched on.
        decided = playState >= 2 && playState <= 5;
    } else {
        // Another item, or none. Stopped or ready, holding nothing: the
        // item could not be played. Anything else plays another item (one
        // sent since by someone else): not this page's to say.
        decided = playState != 0;
        if (playState == 1 || playState == 10)
            AddMemo(WithNames(Context().Text(QStringLiteral("VideoSendOut"), QStringLiteral("NotPlayed"),
                                             QStringLiteral("% could not be played on @")),
                              QLatin1Char('\'') + it->item + QLatin1Char('\''), it->machine));
    }
    if (decided) sentPlays_.erase(it);
}
