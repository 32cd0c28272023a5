// Where the dispatcher hands frames to pages that live above the bus library.
//
// The pages (multi-zone player, general music page, video page) register here
// while they are open and clear their entry when they close; an empty slot
// means "that page is not open". The frames are decoded into the shared state
// whether or not a page listens; what a page shows of them is the page's own
// business.
#pragma once

#include "frame.h"

#include <QString>
#include <functional>
#include <optional>

namespace bus {

// One NUVO status text (0xEF02) as the gateway forwards it, decoded. The
// dispatcher keeps the music status records (ZoneStatusRead,
// SourceStatusRead) from it; the page that shows it installs
// Handoffs::HandleNuvoStatus.
struct NuvoStatus {
    enum class Kind {
        Zone,     // "#Z<zone>,ON|OFF,SRC<source>,VOL<volume>,..."
        SongLine, // "#S<source>DISPLINE<1..4>,\"<text>\""
        PlayInfo, // "#S<source>DISPINFO,DUR<tenths>,POS<tenths>,STATUS<digit>"
    };
    Kind kind = Kind::Zone;
    int number = 0; // the digit after "#Z" / "#S": the zone, or the source

    // Zone: on when the text says "ON"; the digit after "SRC" (0 when there
    // is none), empty when a non-digit follows "SRC" (the zone text is then
    // read no further); the volume, 0 loudest .. 79 quietest (79 when it is
    // not a number in that range).
    bool on = false;
    std::optional<int> source;
    uint8_t volume = 79;

    // SongLine: the line (1 .. 4) and its text up to the closing quote.
    int line = 0;
    QString text;

    // PlayInfo: the digit after "#S"; duration (above 0) and position in
    // tenths of a second, each below 10^9; the digit after "STATUS" (255
    // when there is none), empty when a non-digit follows "STATUS".
    int playSource = 0;
    qint64 duration = 0, position = 0;
    std::optional<int> playStatus;
};

// The frame view from its length byte on; empty when the frame is not a
// status text or one the page and the records could use (too short, no
// "#Z"/"#S", a zone or source that is not a digit, a malformed or zero
// duration, a malformed position). Reads only within the view's payload.
std::optional<NuvoStatus> DecodeNuvoStatus(const FrameView& view);

// The video page while it is open (registering it means "frmVideo is open").
class VideoPageView {
public:
    virtual ~VideoPageView() = default;
    virtual void ShowRemoteStatus(int repeatMode, int playState, const QString& name, int mediaType,
                                  int volumeValid, int mute, int volume) = 0;
};

struct Handoffs {
    // Player replies 0x020B, 0x0211, 0x0217, 0x027F, 0x192F.
    std::function<void(const FrameView&)> HandleMelvaneFrame;
    // Player list replies 0x02E1, 0x02E3, 0x02E5, 0x02E7.
    std::function<void(const FrameView&)> HandleListReply;
    // NUVO status texts (0xEF02), installed by the page that shows them
    // while it is open. It answers whether the status records may take the
    // text: false when the page, showing another source, drops it.
    std::function<bool(const NuvoStatus&)> HandleNuvoStatus;
    VideoPageView* VideoPage = nullptr;
};
Handoffs& Hooks();

}  // namespace bus

// The frames decoded outside the dispatcher's main table. Each takes the
// frame view from its length byte on and ignores frames too short for what
// it reads.
void HandleNuvoStatusFrame(const bus::FrameView& view);     // 0xEF02
void HandleVideoClientFrame(const bus::FrameView& view);    // 0xFFFF
void HandleGatewayReplyFrame(const bus::FrameView& view);   // 0xE41D .. 0xE42F, odd
