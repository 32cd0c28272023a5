// Where the dispatcher hands frames to pages that live above the bus library.
//
// The pages (multi-zone player, general music page, video page) register here
// while they are open and clear their entry when they close; an empty slot
// means "that page is not open". The frames are decoded into the shared state
// whether or not a page listens.
#pragma once

#include "frame.h"

#include <QString>
#include <functional>

namespace bus {

// The general music page as the NUVO status text handler sees it.
class NuvoStatusView {
public:
    virtual ~NuvoStatusView() = default;
    // The page's NUVO status panel (panNUVO) is visible.
    virtual bool NuvoPanelVisible() const = 0;
    virtual int CurrentZoneID() const = 0;
    virtual int CurrentSourceID() const = 0;
    virtual void SelectSourceByID(int sourceID) = 0;
    virtual void ClearSongInfo() = 0;
    virtual void ShowZoneState(const QString& text) = 0;  // lblZoneStatusNote
    virtual void ShowVolumeGauge(int percent) = 0;        // gaugeVOL, made visible
    // line 1 lblSNValue, 2 lblAlbumValue, 3 lblSingerName, 4 lblSongNameValue
    virtual void ShowSongText(int line, const QString& text) = 0;
    virtual void ShowPlayGauge(int percent) = 0;                                // gaugePlaytime, made visible
    virtual void ShowPlayTimes(const QString& total, const QString& current) = 0;  // lblTotalTime, lblCurTime
    virtual void ShowPlayStatus(const QString& text) = 0;                       // lblPlayStatus
};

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
    NuvoStatusView* MusicPage = nullptr;
    VideoPageView* VideoPage = nullptr;
    // A language text by section and key; empty when the text layer has none.
    std::function<QString(const QString& section, const QString& key)> LanguageText;
};
Handoffs& Hooks();

// The language text, or fallback when there is none.
QString HookText(const QString& section, const QString& key, const QString& fallback = {});

}  // namespace bus

// The frames decoded outside the dispatcher's main table. Each takes the
// frame view from its length byte on and ignores frames too short for what
// it reads.
void HandleNuvoStatusFrame(const bus::FrameView& view);     // 0xEF02
void HandleVideoClientFrame(const bus::FrameView& view);    // 0xFFFF
void HandleGatewayReplyFrame(const bus::FrameView& view);   // 0xE41D .. 0xE42F, odd
