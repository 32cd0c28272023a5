// Fuzz target: a NUVO status text (the payload of a 0xEF02 frame) through the
// decoder and the music page's showing of it. The decoder reads only the
// payload it is given; what it returns stays within its promises (digits,
// a volume of 0 .. 79, a song line 1 .. 4, times below 10^9 tenths); the page
// gets gauges of 0 .. 100 and times as "mm:ss".
//
// The input is the payload; a short frame carries at most 78 payload bytes.
#include "audio/music/nuvo_status_view.h"
#include "core/bus/frame.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

class CheckingPage : public music::NuvoStatusView {
  public:
    bool NuvoPanelVisible() const override { return true; }
    int CurrentZoneID() const override { return 1; }
    int CurrentSourceID() const override { return source; }
    void SelectSourceByID(int id) override {
        Check(id >= 0 && id <= 9);
        source = id;
    }
    void ClearSongInfo() override {}
    void ShowZoneState(const QString&) override {}
    void ShowVolumeGauge(int percent) override { Check(percent >= 0 && percent <= 100); }
    void ShowSongText(int line, const QString&) override { Check(line >= 1 && line <= 4); }
    void ShowPlayGauge(int percent) override { Check(percent >= 0 && percent <= 100); }
    void ShowPlayTimes(const QString& total, const QString& current) override {
        static const QRegularExpression time(QStringLiteral("^[0-9]{2,}:[0-9]{2}$"));
        Check(time.match(total).hasMatch() && time.match(current).hasMatch());
    }
    void ShowPlayStatus(const QString&) override {}
    int source = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view: nine header bytes, the payload, the two CRC bytes.
    const size_t payload = std::min<size_t>(size, 78);
    bus::FrameView view(9 + payload + 2, 0);
    view[0] = uint8_t(view.size());
    std::copy_n(data, payload, view.begin() + 9);
    const auto status = bus::DecodeNuvoStatus(view);
    if (!status) return 0;
    Check(status->number >= 0 && status->number <= 9 && status->volume <= 79);
    if (status->kind == bus::NuvoStatus::Kind::PlayInfo)
        Check(status->duration > 0 && status->duration < 1000000000 && status->position >= 0 &&
              status->position < 1000000000);
    for (const int source : {0, 1, 9}) {
        CheckingPage page;
        page.source = source;
        music::ShowNuvoStatus(*status, page, {});
    }
    return 0;
}
