// What the general music page shows of the NUVO status texts: its status
// panel (panNUVO) follows the zone and source it has chosen. The dispatcher
// decodes each text (bus::DecodeNuvoStatus) and keeps the music status
// records; the page installs a NuvoStatusHook while it is open and the hook
// shows the texts on it.
#pragma once

#include "core/bus/handoffs.h"

#include <QString>
#include <functional>

namespace music {

// The general music page as the status texts reach it.
class NuvoStatusView {
  public:
    virtual ~NuvoStatusView() = default;
    // The page's NUVO status panel (panNUVO) is visible.
    virtual bool NuvoPanelVisible() const = 0;
    virtual int CurrentZoneID() const = 0;
    virtual int CurrentSourceID() const = 0;
    virtual void SelectSourceByID(int sourceID) = 0;
    virtual void ClearSongInfo() = 0;
    virtual void ShowZoneState(const QString& text) = 0; // lblZoneStatusNote
    virtual void ShowVolumeGauge(int percent) = 0;       // gaugeVOL, made visible
    // line 1 lblSNValue, 2 lblAlbumValue, 3 lblSingerName, 4 lblSongNameValue
    virtual void ShowSongText(int line, const QString& text) = 0;
    virtual void ShowPlayGauge(int percent) = 0; // gaugePlaytime, made visible
    virtual void ShowPlayTimes(const QString& total, const QString& current) = 0; // lblTotalTime, lblCurTime
    virtual void ShowPlayStatus(const QString& text) = 0;                         // lblPlayStatus
};

// A language text by section and key, the fallback when the file has none
// (the page passes its context's Text).
using TextLookup =
    std::function<QString(const QString& section, const QString& key, const QString& fallback)>;

// Tenths of a second as "mm:ss"; a started second counts as a whole one.
QString NuvoTime(qint64 tenths);

// Shows one status text on the page, if its panel is visible. Returns
// whether the music status records may take the text: false when the panel
// shows another source (a zone text naming another source while one is
// chosen, a source text of another source).
bool ShowNuvoStatus(const bus::NuvoStatus& status, NuvoStatusView& page, const TextLookup& text);

// Installs the page as the NUVO status handler (bus::Hooks().HandleNuvoStatus)
// for as long as it lives.
class NuvoStatusHook {
  public:
    NuvoStatusHook(NuvoStatusView& page, TextLookup text);
    ~NuvoStatusHook();
    NuvoStatusHook(const NuvoStatusHook&) = delete;
    NuvoStatusHook& operator=(const NuvoStatusHook&) = delete;
};

} // namespace music
