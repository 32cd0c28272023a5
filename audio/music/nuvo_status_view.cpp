/*
 * Shows NUVO status messages from the bus on a NuvoStatusView. NuvoStatusHook installs
 * ShowNuvoStatus as the bus's HandleNuvoStatus for its lifetime and clears it on destruction.
 * Nothing is shown while the NUVO panel is hidden, and song lines and play info are shown only for
 * the current source. A false return marks a message that belongs to another source.
 */
#include "nuvo_status_view.h"

#include "core/bus/bus_state.h"

namespace music {

namespace {

// Checked between page calls so that nothing more is shown once the application is closing.
bool Closing() {
    return BusCloseFlags.AppClosing;
}

// Without a lookup, the fallback is used as it is.
QString Text(const TextLookup& text, const QString& key, const QString& fallback = {}) {
    return text ? text(QStringLiteral("NUVO"), key, fallback) : fallback;
}

bool ShowZone(const bus::NuvoStatus& z, NuvoStatusView& page, const TextLookup& text) {
    const QString state = z.on ? Text(text, QStringLiteral("00022"), QStringLiteral("ON"))
                               : Text(text, QStringLiteral("00023"), QStringLiteral("OFF"));
    if (z.number == page.CurrentZoneID()) page.ShowZoneState(state);
    if (Closing() || !z.source) return true;
    if (*z.source != page.CurrentSourceID()) {
        // Another source while one is chosen: the rest of the text is not used.
        if (page.CurrentSourceID() > 0) return false;
        page.SelectSourceByID(*z.source);
        if (Closing()) return true;
    }
    // NUVO volume 0 gives a full gauge and 79 an empty one; for example, 40 gives 39 * 100 / 79 =
    // 49.
    page.ShowVolumeGauge((79 - z.volume) * 100 / 79);
    return true;
}

void ShowPlayInfo(const bus::NuvoStatus& s, NuvoStatusView& page, const TextLookup& text) {
    // Both are below 10^9, so the product cannot overflow; a position past
    // the end fills the gauge.
    page.ShowPlayGauge(s.position >= s.duration ? 100 : int(s.position * 100 / s.duration));
    page.ShowPlayTimes(NuvoTime(s.duration), NuvoTime(s.position));
    if (!s.playStatus || Closing()) return;
    const int status = *s.playStatus;
    page.ShowPlayStatus(
        Text(text, QStringLiteral("%1").arg(status <= 8 ? 12 + status : 21, 5, 10, QChar('0'))));
}

} // namespace

// Rounds part seconds up: 1234 tenths are 123 seconds with 4 tenths over, so 2 minutes and 4
// seconds, "02:04".
QString NuvoTime(qint64 tenths) {
    const qint64 minutes = (tenths / 10) / 60;
    const qint64 seconds = (tenths / 10) % 60 + (tenths % 10 != 0 ? 1 : 0);
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar('0')).arg(seconds, 2, 10, QChar('0'));
}

bool ShowNuvoStatus(const bus::NuvoStatus& status, NuvoStatusView& page, const TextLookup& text) {
    if (!page.NuvoPanelVisible()) return true;
    switch (status.kind) {
    case bus::NuvoStatus::Kind::Zone:
        return ShowZone(status, page, text);
    case bus::NuvoStatus::Kind::SongLine:
        if (status.number != page.CurrentSourceID()) return false;
        if (status.line == 1) page.ClearSongInfo();
        page.ShowSongText(status.line, status.text);
        return true;
    case bus::NuvoStatus::Kind::PlayInfo:
        if (status.number != page.CurrentSourceID()) return false;
        ShowPlayInfo(status, page, text);
        return true;
    }
    return true;
}

NuvoStatusHook::NuvoStatusHook(NuvoStatusView& page, TextLookup text) {
    // The page is held by reference, so the hook must be destroyed before the page.
    bus::Hooks().HandleNuvoStatus = [&page, text = std::move(text)](const bus::NuvoStatus& status) {
        return ShowNuvoStatus(status, page, text);
    };
}

NuvoStatusHook::~NuvoStatusHook() {
    bus::Hooks().HandleNuvoStatus = nullptr;
}

} // namespace music
