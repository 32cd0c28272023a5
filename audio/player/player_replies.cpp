/*
 * Routes the player's reply frames and turns them into MelvaneState. HandleMelvaneFrame passes
 * file data to the transfers first. It then copies the payload to each busy worker whose player
 * the frame concerns, and to the page decoder when the frame concerns the current zone. DecodeText
 * tries the text parsers in a fixed order, changes Info or the flags, and then tells the page what
 * changed. DecodeWorkerReply runs the same parsers without touching any state, and the Install and
 * Remove pair hook both handlers into the dispatcher.
 */
#include "player_replies.h"

#include "player_commands.h"
#include "player_lists.h"
#include "player_state.h"
#include "player_transfer.h"

#include "core/bus/handoffs.h"

#include <QLoggingCategory>

// Traces (debug) are off unless QT_LOGGING_RULES turns them on.

namespace player {

namespace {

// What one reply gives of the current-information box; empty texts, source
// 0, status 0 and times of -1 are not given.
struct TInfoUpdate {
    QString CategoryName{};
    QString SongNumberText{};
    QString SongName{};
    char Source = 0;
    char Status = 0;
    int64_t DurationTenths = -1;
    int64_t PositionTenths = -1;
};

void FlagsChanged() {
    if (MelvaneState.Page) MelvaneState.Page->ReplyFlagsChanged();
}

void ClearWaiting() {
    MelvaneState.WaitingFlag = false;
    FlagsChanged();
}

void ShowCurrentInfo(const TInfoUpdate& u) {
    TPlayerInfo& info = MelvaneState.Info;
    // Gathers the InfoPart bits of the fields this update gave; the page hears of them in one
    // call, and only when at least one was given.
    unsigned parts = 0;
    // Taken before PlayingSong can change, so the page gets the song number from before this
    // reply.
    const int oldSong = info.PlayingSong;
    if (!u.CategoryName.isEmpty()) {
        info.CategoryName = u.CategoryName;
        parts |= InfoCategoryName;
    }
    if (u.Source != 0) {
        info.SourceName = SourceName(u.Source);
        info.Source = u.Source;
        parts |= InfoSource;
    }
    if (!u.SongNumberText.isEmpty()) {
        info.SongNumberText = u.SongNumberText;
        info.PlayingSong = NumberBeforeSlash(u.SongNumberText);
        parts |= InfoSongNumber;
    }
    if (!u.SongName.isEmpty()) {
        info.SongName = u.SongName;
        parts |= InfoSongName;
    }
    // The times are shown only as a pair: a reply with one time and not the other leaves both as
    // they were.
    if (u.DurationTenths >= 0 && u.PositionTenths >= 0) {
        info.PlayedTime = PlayTimeText(u.PositionTenths);
        info.TotalTime = PlayTimeText(u.DurationTenths);
        info.Progress = PlayProgress(u.PositionTenths, u.DurationTenths);
        parts |= InfoTimes;
    }
    // A status for which PlayStatusText returns empty text leaves PlayStatus as it was.
    if (const QString status = PlayStatusText(u.Status); !status.isEmpty()) {
        info.PlayStatus = status;
        parts |= InfoStatus;
    }
    if (parts && MelvaneState.Page) MelvaneState.Page->CurrentInfoChanged(parts, oldSong);
}

void ShowVolume(int volume) {
    const auto percent = PercentFromPlayerVolume(volume);
    if (!percent) return; // not a volume the player has
    MelvaneState.Info.VolumePercent = *percent;
    if (MelvaneState.Page) MelvaneState.Page->VolumeChanged(*percent);
}

void ShowPlayMode(int mode) {
    const bool known = mode >= 1 && mode <= 4;
    // An unknown mode is stored as 0, but its text still comes from PlayModeText, and the page is
    // told either way.
    MelvaneState.Info.PlayMode = known ? mode : 0;
    MelvaneState.Info.PlayModeText = PlayModeText(mode);
    if (MelvaneState.Page) MelvaneState.Page->PlayModeChanged(MelvaneState.Info.PlayMode);
}

void SetCurrentCategory(const QString& text) {
    MelvaneState.Info.CategoryNumber = NumberBeforeSlash(text);
    if (MelvaneState.Page) MelvaneState.Page->CurrentCategoryChanged(MelvaneState.Info.CategoryNumber);
}

void DecodeText(Bytes p, char s) {
    const char z = kZoneCode;
    // The order matters: the first parser that matches acts, and the later ones are not tried. The
    // info, volume, mode and line-1 replies clear the waiting flag; the line-2, line-3 and line-4
    // replies do not.
    if (const auto info = ParseDispInfo(p)) {
        ShowCurrentInfo({.Source = info->Source,
                         .Status = info->Status,
                         .DurationTenths = info->DurationTenths,
                         .PositionTenths = info->PositionTenths});
        return ClearWaiting();
    }
    if (const auto volume = ParseZoneStatus(p, z, s)) {
        ShowVolume(*volume);
        return ClearWaiting();
    }
    if (const auto mode = ParseDispMode(p, s)) {
        ShowPlayMode(*mode);
        return ClearWaiting();
    }
    if (ParseOtherSourceStatus(p, z)) return; // another source's zone status: consumed
    if (const auto update = ParseDispUpdate(p, s)) {
        // Any play-list update report clears the waiting flag. Status 1 sets the updating flag and
        // every other status clears it; status 2 is also counted in UpdateEnds and ends decoding,
        // while other statuses go on to the line parsers.
        MelvaneState.WaitingFlag = false;
        MelvaneState.UpdatingFlag = *update == 1;
        if (*update == 2) ++MelvaneState.UpdateEnds;
        FlagsChanged();
        if (*update == 2) return;
    }
    if (const auto name = ParseDispLine2(p, s)) return ShowCurrentInfo({.CategoryName = *name});
    if (const auto number = ParseDispLine3(p)) return ShowCurrentInfo({.SongNumberText = *number});
    if (const auto category = ParseDispLine1(p)) {
        SetCurrentCategory(*category);
        return ClearWaiting();
    }
    if (const auto song = ParseDispLine4(p, s)) ShowCurrentInfo({.SongName = *song});
}

bool Is(uint8_t subnet, uint8_t device, uint8_t otherSubnet, uint8_t otherDevice) {
    return subnet == otherSubnet && device == otherDevice;
}

} // namespace

void InstallPlayerHandoffs() {
    bus::Hooks().HandleMelvaneFrame = HandleMelvaneFrame;
    bus::Hooks().HandleListReply = HandleListReply;
}

void RemovePlayerHandoffs() {
    bus::Hooks().HandleMelvaneFrame = nullptr;
    bus::Hooks().HandleListReply = nullptr;
}

void HandleMelvaneFrame(const bus::FrameView& v) {
    if (v.size() < bus::view::Payload + 2) return;
    const uint16_t op = bus::ViewOperation(v);
    // File data is handed over before the page check, so the transfers get it with the page closed
    // too.
    if (op == opPlayerFileRead + 1) {
        DecodeFileByName(v);
        return;
    }
    if (op == opPlayerFileReadByPath + 1) {
        DecodeFileByPath(v);
        return;
    }
    MelvanePageView* page = MelvaneState.Page;
    if (!page) return;
    const uint8_t fromSubnet = v[bus::view::SenderSubnet], fromDevice = v[bus::view::SenderDevice];
    const uint8_t toSubnet = v[bus::view::TargetSubnet], toDevice = v[bus::view::TargetDevice];
    const auto first = v.begin() + bus::view::Payload;
    // One copy of the payload serves every matching worker and the page decoder.
    const std::vector<uint8_t> payload(first, first + qsizetype(bus::ReceivedPayloadLength(v)));

    if (page->MultiZoneMode()) {
        for (PlayerWorkerSink* worker : page->BusyWorkers()) {
            const uint8_t s = worker->PlayerSubnet(), d = worker->PlayerDevice();
            // A worker matches when its player sent the frame or is its target, so another panel's
            // command to that player reaches it too.
            if (!Is(s, d, fromSubnet, fromDevice) && !Is(s, d, toSubnet, toDevice)) continue;
            qCDebug(lcPlayer) << "reply" << Qt::hex << op << "to the worker of" << Qt::dec << s << d;
            worker->HandleDeviceReply(payload, op);
        }
    }
    // The page decoder runs after the workers, whether or not any worker took the frame.
    const uint8_t s = page->ZoneSubnetID(), d = page->ZoneDeviceID();
    if (Is(s, d, fromSubnet, fromDevice) || Is(s, d, toSubnet, toDevice)) DecodePlayerReply(payload, op);
}

void DecodePlayerReply(Bytes payload, uint16_t operation) {
    MelvanePageView* page = MelvaneState.Page;
    if (!page) return;
    // Any state-request reply counts as the acknowledgement; its payload is not read.
    if (operation == opPlayerStateRequest + 1)
        ClearWaiting();
    else if (operation == opPlayerTextReply)
        DecodeText(payload, page->SourceCode());
}

TWorkerReply DecodeWorkerReply(Bytes p, char s) {
    const char z = kZoneCode;
    TWorkerReply reply;
    // These replies acknowledge as they do in DecodeText, including another source's zone status,
    // which DecodeText consumes without acting on it; Updating stays unset.
    if (ParseDispInfo(p) || ParseZoneStatus(p, z, s) || ParseDispMode(p, s) || ParseOtherSourceStatus(p, z)) {
        reply.Acknowledged = true;
        return reply;
    }
    if (const auto update = ParseDispUpdate(p, s)) {
        // Updating is set for any DISPUPDATE status. Only status 2 acknowledges at once; with any
        // other status, the reply acknowledges only if a line parser also matches.
        reply.Updating = *update == 1;
        if (*update == 2) {
            reply.Acknowledged = true;
            return reply;
        }
    }
    reply.Acknowledged =
        ParseDispLine2(p, s) || ParseDispLine3(p) || ParseDispLine1(p) || ParseDispLine4(p, s);
    return reply;
}

} // namespace player
