// What a received frame causes: the universal-switch confirmation and the
// handlers of the panel's send-out sub-commands with their replies.
#include "video_client.h"

#include "client_log.h"
#include "core/data/failure_note.h"

#include <algorithm>
#include <array>
#include <span>

namespace videoclient {

namespace sendout = bus::sendout;
using bus::FrameView;

namespace {

ListKind KindOf(uint8_t type) {
    return sendout::ListType(type) == sendout::kOnlineTV ? ListKind::OnlineTV : ListKind::Video;
}

} // namespace

void VideoClient::HandleReceivedFrame(const FrameView& v) {
    namespace at = bus::view;
    if (v.size() < at::Payload) return;
    const uint16_t op = bus::ViewOperation(v);
    if (op != 0xE01C && op != sendout::kOperation) return;
    const bool forMe = (v[at::TargetSubnet] == bus_.subnet && v[at::TargetDevice] == bus_.device) ||
                       (v[at::TargetSubnet] == 255 && v[at::TargetDevice] == 255);
    if (!forMe) return;
    const uint8_t subnet = v[at::SenderSubnet], device = v[at::SenderDevice];
    const uint8_t* p = v.data() + at::Payload;
    const size_t n = bus::PayloadLength(v);

    if (op == 0xE01C) {
        // Every switch command addressed to the client is confirmed as it came.
        if (n >= 2) bus_.SendSwitchReply(subnet, device, p[0], p[1]);
        return;
    }
    // A long frame cut short on the way reads as zeros past its end: a request
    // that did not all arrive is not carried out.
    if (!bus::ReceivedWhole(v)) return;
    const auto sub = sendout::SubCommandOf(p, n);
    if (!sub) return;
    // What the panel asks is carried out on the client's own: a write that
    // fails is answered as failed (0xF5) and logged, nobody waits at a page.
    const data::BackgroundWork forThePanel;
    switch (*sub) {
    case sendout::kReadPageCount:
        return ReplyListPageCount(p, n, subnet, device);
    case sendout::kReadPage:
        return ReplyListPage(p, n, subnet, device);
    case sendout::kSetRepeat:
        return SetRepeatModeCommand(p, n, subnet, device);
    case sendout::kSendItem:
        return ReceiveSendOut(p, n, subnet, device);
    case sendout::kDeleteEntry:
        return DeleteListEntryCommand(p, n, subnet, device);
    case sendout::kTransport:
        return TransportCommand(p, n, subnet, device);
    case sendout::kReadStatus:
        return ReplyClientStatus(p, n, subnet, device);
    case sendout::kSetVolume:
        return SetVolumeCommand(p, n, subnet, device);
    default:
        return;
    }
}

void VideoClient::Reply(const sendout::Bytes& payload, uint8_t subnet, uint8_t device, bool longFrame) {
    bus_.Send(sendout::kOperation, payload, subnet, device, longFrame);
}

// ---- 1, 3: the lists ------------------------------------------------------------------

void VideoClient::ReplyListPageCount(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodePageCountRequest(p, n);
    if (!r) return;
    const MediaList& list = List(KindOf(r->type));
    Reply(sendout::Encode(sendout::PageCountReply{sendout::kDone, sendout::PageCount(list.NameLengths()),
                                                  sendout::ListType(r->type)}),
          subnet, device);
}

void VideoClient::ReplyListPage(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodePageRequest(p, n);
    if (!r) return;
    const MediaList& list = List(KindOf(r->type));
    sendout::PageReply reply;
    reply.page = r->page;
    reply.repeat = uint8_t(state_.VideoRepeatMode);
    reply.state = uint8_t(player_->State());
    reply.mute = MuteByte();
    reply.volume = VolumeByte();
    reply.start = r->start;
    if (list.Selected() >= 0) reply.selected = list.NameBytes(list.Selected());
    const sendout::PagePacking packing = sendout::PackPage(list.NameLengths(), r->start);
    reply.last = packing.last;
    // The names' bytes are kept with the list, in list order: the page is
    // written from them where they are.
    const std::span<const QByteArray> entries =
        packing.count ? std::span<const QByteArray>(&list.NameBytes(int(r->start)), packing.count)
                      : std::span<const QByteArray>();
    Reply(sendout::EncodePage(reply, entries), subnet, device);
}

// ---- 5: repeat mode ---------------------------------------------------------------------

void VideoClient::SetRepeatModeCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodeRepeatRequest(p, n);
    if (!r) return;
    bool done = r->mode <= 2;
    if (done) {
        const int before = state_.VideoRepeatMode;
        // A mode that cannot be stored (a full disk) is not reported set; the
        // one stored stays.
        done = SetVideoRepeatMode(r->mode);
        if (!done) SetVideoRepeatMode(before);
    }
    Reply(sendout::Encode(sendout::RepeatReply{done ? sendout::kDone : sendout::kFailed, r->mode}), subnet,
          device);
}

// ---- 7: a send-out ----------------------------------------------------------------------

void VideoClient::ReceiveSendOut(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodeSendItemRequest(p, n);
    if (!r) return;
    const ListKind kind = KindOf(r->type);
    MediaList& list = List(kind);
    const QString name = sendout::FiledName(r->name);
    const QString address = sendout::NameText(r->url).trimmed();
    // A stop may come without an address; anything else must be playable.
    const bool keepAddress = address.isEmpty() && r->action == sendout::kActionStop;
    auto answer = [&](uint8_t status) {
        const sendout::Bytes reply =
            sendout::Encode(sendout::SendItemReply{r->itemID, status, r->action, sendout::ListType(r->type)});
        std::array<uint8_t, 7> fields{};
        std::copy(reply.begin() + 4, reply.end(), fields.begin()); // after length and sub-command
        bus_.SendExtendedReply(subnet, device, fields);
    };
    if (!keepAddress && !PlayableTarget(address, state_.Mounts)) {
        qCInfo(lcClient) << "refused the address of a send-out:" << address;
        return answer(sendout::kFailed);
    }
    // A name the list file cannot hold (a line break) would come back after a
    // restart as an entry without name and address: it is refused before
    // anything is written.
    if (!list.CanFile(name, keepAddress ? QString() : address)) {
        qCInfo(lcClient) << "refused a send-out whose name or address cannot be filed:" << name;
        return answer(sendout::kFailed);
    }

    // The entry is filed before the answer, so that a success means it is.
    int index = list.Find(name);
    const bool added = index < 0 && !keepAddress;
    if (added) {
        const auto filed = list.Add(name, address);
        if (!filed) return answer(sendout::kFailed);
        index = *filed;
    } else if (index >= 0 && !keepAddress && !list.WriteEntry(index, address)) {
        return answer(sendout::kFailed);
    }
    answer(sendout::kDone);
    if (added) emit ListChanged(kind);
    emit ShowListTab(kind);

    switch (r->action) {
    case sendout::kActionStop:
        player_->Stop();
        break;
    case sendout::kActionPause:
        if (kind == ListKind::OnlineTV) {
            state_.CurrentKind = sendout::kOnlineTV;
            return;
        }
        list.Select(index);
        emit SelectionChanged(kind);
        ShowCurrentItem(sendout::kVideo, name);
        // Loaded, then paused: a seek that follows applies to this entry.
        PlayEntry(kind, index, true);
        break;
    case sendout::kActionPlay:
        list.Select(index);
        emit SelectionChanged(kind);
        ShowCurrentItem(list.MediaType(), name);
        PlayEntry(kind, index, false);
        break;
    default:
        return; // queued only: the player is not touched
    }

    if ((r->action == sendout::kActionPause || r->action == sendout::kActionPlay) && r->sameTime == 1 &&
        kind == ListKind::Video)
        player_->Seek(int(std::min<uint32_t>(r->position, uint32_t(INT32_MAX))));
    if (r->sameVolume == 1) {
        if (r->mute == 1) {
            player_->SetMute(true);
        } else {
            player_->SetMute(false);
            player_->SetVolume(std::min<int>(r->volume, 100));
        }
    }
}

// ---- 9: delete ----------------------------------------------------------------------------

void VideoClient::DeleteListEntryCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodeDeleteRequest(p, n);
    if (!r) return;
    const ListKind kind = KindOf(r->type);
    MediaList& list = List(kind);
    bool done = true; // also when no entry has the name: nothing to delete
    if (r->mode == 1) {
        const bool playingHere = playingID_ != 0 && playingKind_ == kind;
        done = list.RemoveAll();
        if (done) {
            if (playingHere) {
                player_->Unload();
                ForgetPlaying();
                ShowCurrentItem(list.MediaType(), {});
            }
            emit ListChanged(kind);
        }
    } else if (const int index = list.Find(sendout::FiledName(r->name)); index >= 0) {
        const int id = list.At(index).id;
        done = list.Remove(index);
        if (done) {
            if (IsPlaying(kind, id)) {
                player_->Unload();
                ForgetPlaying();
                ShowCurrentItem(list.MediaType(), {});
            }
            emit ListChanged(kind);
        }
    }
    // A delete that could not be written is not reported done.
    Reply(sendout::EncodeDeleteReply(done ? sendout::kDone : sendout::kFailed), subnet, device);
}

// ---- 11: transport ----------------------------------------------------------------------

void VideoClient::TransportCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodeTransportRequest(p, n);
    if (!r) return;
    const ListKind kind = KindOf(r->type);
    MediaList& list = List(kind);
    const uint8_t mute = MuteByte(), volume = VolumeByte(); // before the code is carried out
    const bool stopped = player_->State() == kStopped;
    uint8_t status = sendout::kDone;
    QString replyName;
    int select = -1; // the entry whose click action runs after the reply

    if (list.Count() == 0) {
        // Stop never fails; nothing else has anything to act on.
        if (r->code == sendout::kCodeStop)
            player_->Stop();
        else
            status = sendout::kFailed;
    } else {
        replyName = sendout::FiledName(r->name);
        switch (r->code) {
        case sendout::kCodeStop:
            player_->Stop();
            break;
        case sendout::kCodePause:
            if (stopped)
                status = sendout::kFailed;
            else
                player_->Pause();
            break;
        case sendout::kCodePlay:
            if (r->target == sendout::kTargetCurrent) {
                if (!player_->Target().isEmpty())
                    player_->Play();
                else
                    select = 0;
            } else if (r->target == sendout::kTargetNamed) {
                select = list.Find(replyName);
                if (select < 0) status = sendout::kFailed;
            }
            break;
        case sendout::kCodeFastForward:
            if (stopped)
                status = sendout::kFailed;
            else
                player_->FastForward();
            break;
        case sendout::kCodeFastReverse:
            if (stopped)
                status = sendout::kFailed;
            else
                player_->FastReverse();
            break;
        case sendout::kCodePrevious: {
            const int s = list.Selected();
            select = s < 0 ? 0 : (s == 0 ? list.Count() - 1 : s - 1);
            break;
        }
        case sendout::kCodeNext: {
            const int s = list.Selected();
            select = s < 0 || s + 1 >= list.Count() ? 0 : s + 1;
            break;
        }
        default:
            status = sendout::kFailed;
            break;
        }
        if (select >= 0) {
            list.Select(select);
            emit SelectionChanged(kind);
            replyName = list.At(select).name;
        }
    }

    sendout::StatusReply reply;
    reply.subCommand = sendout::kTransport + 1;
    reply.status = status;
    reply.repeat = uint8_t(state_.VideoRepeatMode);
    reply.state = uint8_t(player_->State());
    reply.name = sendout::NameBytes(replyName);
    reply.mute = mute;
    reply.volume = volume;
    reply.type = sendout::ListType(r->type);
    Reply(sendout::Encode(reply), subnet, device);

    if (select >= 0) kind == ListKind::OnlineTV ? ClickOnlineTV() : ClickVideo();
}

// ---- 13, 16: status and volume ----------------------------------------------------------

void VideoClient::ReplyClientStatus(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    if (!sendout::DecodeStatusRequest(p, n)) return;
    const ListKind kind = state_.CurrentKind == sendout::kOnlineTV ? ListKind::OnlineTV : ListKind::Video;
    const MediaList& list = List(kind);
    sendout::StatusReply reply;
    reply.subCommand = sendout::kReadStatus + 1;
    reply.repeat = uint8_t(state_.VideoRepeatMode);
    reply.state = uint8_t(player_->State());
    if (list.Selected() >= 0) reply.name = sendout::NameBytes(list.At(list.Selected()).name);
    reply.mute = MuteByte();
    reply.volume = VolumeByte();
    reply.type = list.MediaType();
    Reply(sendout::Encode(reply), subnet, device);
}

void VideoClient::SetVolumeCommand(const uint8_t* p, size_t n, uint8_t subnet, uint8_t device) {
    const auto r = sendout::DecodeVolumeRequest(p, n);
    if (!r) return;
    if (r->mute == 1) {
        player_->SetMute(true);
    } else {
        player_->SetMute(false);
        player_->SetVolume(std::min<int>(r->volume, 100));
    }
    Reply(sendout::Encode(sendout::VolumeReply{sendout::kDone, r->mute, r->volume}), subnet, device);
}

} // namespace videoclient
