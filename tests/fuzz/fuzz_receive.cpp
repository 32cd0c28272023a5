// Fuzz target: one datagram through the receive step as it runs while a
// confirmed batch collects replies: the receive filter, the frame view, the
// dispatcher (its table and the NUVO, video client, gateway and player
// hand-offs, with the music and video pages open) and the batch's matching of
// the queued copies against a row of every command type, and the zone
// page's reading of the sensors' states from the kept reply copies (every
// state read is a payload byte that arrived).
//
// The input is the datagram; its first four bytes (the sender's address as a
// device writes it) are taken as the UDP source, so the address filters are
// fuzzed too. Video client replies are checked against the send-out codec,
// and one that arrived cut short must change nothing. A frame whose CRC is wrong is also received once with
// its CRC made right, as any host on the segment can send it.
#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/crc.h"
#include "core/bus/dispatcher.h"
#include "core/bus/frame.h"
#include "core/bus/handoffs.h"
#include "core/bus/operations.h"
#include "core/bus/sendout_codec.h"
#include "core/bus/sensor_states.h"
#include "core/bus/socket.h"
#include "fuzz_seeds.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The music page's hand-off: every decoded NUVO status text stays within
// what the decoder promises (the page shows it as gauges and times).
bool CheckNuvoStatus(const bus::NuvoStatus& s) {
    if (s.number < 0 || s.number > 9 || s.volume > 79) __builtin_trap();
    if (s.source && (*s.source < 0 || *s.source > 9)) __builtin_trap();
    if (s.playStatus && (*s.playStatus < 0 || (*s.playStatus > 9 && *s.playStatus != 255))) __builtin_trap();
    if (s.kind == bus::NuvoStatus::Kind::SongLine && (s.line < 1 || s.line > 4)) __builtin_trap();
    if (s.kind == bus::NuvoStatus::Kind::PlayInfo &&
        (s.duration <= 0 || s.duration >= 1000000000 || s.position < 0 || s.position >= 1000000000))
        __builtin_trap();
    return true;
}

// The video page keeps what it was last shown, for the check below.
class OpenVideoPage : public bus::VideoPageView {
  public:
    struct Shown {
        int repeat, state;
        QString name;
        int type, volumeValid, mute, volume;
    };
    void ShowRemoteStatus(int repeat, int state, const QString& name, int type, int volumeValid, int mute,
                          int volume) override {
        shown = Shown{repeat, state, name, type, volumeValid, mute, volume};
    }
    std::optional<Shown> shown;
};

OpenVideoPage g_video;
const bus::Ipv4 kPanel{127, 0, 0, 2};
// The last dry-contact and four-input replies the dispatcher kept, as they
// arrived (empty while none was kept).
bus::FrameView g_keptDry, g_keptInputs;

// Every request waits on the seeds' device; a confirmed batch is running.
void Prepare() {
    bus::ResetBusState();
    g_keptDry.clear();
    g_keptInputs.clear();
    auto& hooks = bus::Hooks();
    hooks.HandleNuvoStatus = CheckNuvoStatus;
    hooks.VideoPage = &g_video;
    hooks.HandleMelvaneFrame = [](const bus::FrameView&) {};
    hooks.HandleListReply = [](const bus::FrameView&) {};

    constexpr uint8_t s = fuzzseeds::kSubnet, d = fuzzseeds::kDevice;
    BusReplyState.PendingSubnet = s;
    BusReplyState.PendingDevice = d;
    BusReplyState.PendingChannel = 1;
    BusReplyState.PendingItem = 1;
    BusReplyState.PendingItem2 = 1;
    BusReplyState.PendingVideoID = 7;
    AcPanelState.AcSubnet = s;
    AcPanelState.AcDevice = d;
    MeterState.MeterSubnet = s;
    MeterState.MeterDevice = d;
    DeviceReadState.SensorReadSubnet = DeviceReadState.InputReadSubnet = s;
    DeviceReadState.SensorReadDevice = DeviceReadState.InputReadDevice = d;
    DeviceReadState.PowerReadSubnet = DeviceReadState.CurtainReadSubnet = s;
    DeviceReadState.PowerReadDevice = DeviceReadState.CurtainReadDevice = d;
    MusicState.ZoneStatusRead.ZoneID = 1;
    MusicState.SourceStatusRead.SourceID = 1;

    BusCloseFlags.CollectReplies = true;
    for (uint8_t type = 0; type <= 12; ++type) {
        TControlObject row;
        row.SubNetID = s;
        row.DeviceID = d;
        row.CommandTypeID = type;
        row.FirstParameter = 1;
        row.SecondParameter = type == 12 ? 0x0400 : 2;
        ReplyQueue.BatchRows.push_back(row);
    }
}

// The view tells how much of it came: all of a frame that is not long, the
// datagram's bytes of a long one.
void CheckReceivedLength(const bus::FrameView& v, size_t datagramSize) {
    const size_t came = datagramSize - bus::kViewOffset;
    const bool longFrame = v[bus::view::Length] == bus::kLongFrame;
    if (v.Received() != (longFrame ? std::min(came, v.size()) : v.size())) __builtin_trap();
    if (bus::ReceivedPayloadLength(v) > bus::PayloadLength(v)) __builtin_trap();
    if (bus::ReceivedWhole(v) != (bus::ReceivedPayloadLength(v) == bus::PayloadLength(v))) __builtin_trap();
}

// A video client reply changes nothing when it arrived cut short, and the
// page shows a status only as the send-out codec reads it.
void CheckVideoReply(const bus::FrameView& v, int lastBefore, bool failedBefore,
                     const std::array<uint8_t, 1300>& bufferBefore) {
    const std::optional<OpenVideoPage::Shown>& shown = g_video.shown;
    if (!bus::ReceivedWhole(v)) {
        if (BusReplyState.LastReplyOp != lastBefore || BusReplyState.ReplyFailed != failedBefore || shown ||
            PanelNetwork.VideoReplyBuffer != bufferBefore)
            __builtin_trap();
        return;
    }
    if (!shown) return;
    namespace so = bus::sendout;
    const uint8_t* p = v.data() + bus::view::Payload;
    const auto status = so::DecodeStatusReply(p, bus::PayloadLength(v));
    if (!status || status->status != so::kDone) __builtin_trap();
    if (shown->repeat != status->repeat || shown->state != status->state ||
        shown->name != so::NameText(status->name) || shown->type != so::ListType(status->type) ||
        shown->volumeValid != (status->subCommand == 14 ? 1 : 0) || shown->mute != status->mute ||
        shown->volume != status->volume)
        __builtin_trap();
    if (BusReplyState.LastReplyOp != status->subCommand) __builtin_trap();
}

void Receive(const uint8_t* datagram, size_t size) {
    const bus::Ipv4 sender =
        size >= 4 ? bus::Ipv4{datagram[0], datagram[1], datagram[2], datagram[3]} : bus::Ipv4{127, 0, 0, 11};
    const auto view = bus::AcceptDatagram(datagram, size, sender, kPanel);
    if (!view) return;
    if (view->size() < 11 || view->size() > bus::kMaxView) __builtin_trap();
    CheckReceivedLength(*view, size);
    BusReplyState.LastReplyOp = -1;
    const int lastBefore = BusReplyState.LastReplyOp;
    const bool failedBefore = BusReplyState.ReplyFailed;
    const auto bufferBefore = PanelNetwork.VideoReplyBuffer;
    g_video.shown.reset();
    DispatchBusFrame(*view);
    const uint16_t op = bus::ViewOperation(*view);
    // A sensor reply the dispatcher took (it recorded its operation) is kept.
    if (BusReplyState.LastReplyOp == op) {
        if (op == 0xDB01) g_keptDry = *view;
        if (op == 0x012D) g_keptInputs = *view;
    }
    if (op == opVideoClient) CheckVideoReply(*view, lastBefore, failedBefore, bufferBefore);
}

// The batch's matching: every queued copy (a view's first view[0] bytes, so
// possibly none) against every row. A copy too short to hold a payload
// confirms nothing.
void MatchBatch() {
    for (const auto& copy : ReplyQueue.ReplyQueue) {
        if (copy.size() > 255) __builtin_trap();
        for (const auto& row : ReplyQueue.BatchRows)
            if (bus::ReplyConfirmsRow(copy, row) && copy.size() < 11) __builtin_trap();
    }
}

// Where the payload that arrived ends: every datagram's last two bytes are its
// CRC (a long frame's too, unchecked), and a long frame's view is as long as
// it declares, zero-padded past the datagram.
size_t ArrivedPayloadEnd(const bus::FrameView& v) {
    return v.Received() - 2;
}

// A state read from a kept copy at a position is the byte the reply brought
// there, before its CRC: never a CRC byte, never the fill behind a reply whose
// length byte claims more than arrived.
void CheckArrived(const bus::FrameView& arrived, size_t at, uint8_t read) {
    if (arrived.empty() || at >= ArrivedPayloadEnd(arrived) || arrived[at] != read) __builtin_trap();
}

// The sensors' states as the zone page reads them from the kept copies: any
// contact or input number reads a byte of the reply's payload or nothing.
void ReadSensorStates() {
    const bus::SensorReply& dry = DeviceReadState.SensorReplyFrame;
    const bus::SensorReply& inputs = DeviceReadState.InputReplyFrame;
    const size_t dryEnd = bus::SensorReplyPayloadEnd(dry), inputsEnd = bus::SensorReplyPayloadEnd(inputs);
    if (dryEnd > dry.size() || inputsEnd > inputs.size()) __builtin_trap();
    for (int n = -1; n <= 256; ++n) {
        if (const auto state = bus::ContactState(dry, n)) {
            if (n < 1 || bus::view::Payload + size_t(n) - 1 >= dryEnd) __builtin_trap();
            CheckArrived(g_keptDry, bus::view::Payload + size_t(n) - 1, *state);
        }
        if (const auto input = bus::FourInputState(inputs, n)) {
            const size_t count = inputs[bus::view::Payload + 1];
            if (n < 1 || size_t(n) > count || bus::view::Payload + 1 + count + size_t(n) >= inputsEnd)
                __builtin_trap();
            CheckArrived(g_keptInputs, bus::view::Payload + 1 + size_t(n), input->kind);
            CheckArrived(g_keptInputs, bus::view::Payload + 1 + count + size_t(n), input->state);
            (void)bus::InputOk(*input);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    Receive(data, size);
    if (size >= bus::kFrameOverhead && size <= bus::kReceiveBuffer && data[16] != bus::kLongFrame) {
        std::vector<uint8_t> fixed(data, data + size);
        const uint16_t crc = bus::Crc16(fixed.data() + bus::kViewOffset, size - bus::kViewOffset - 2);
        if (fixed[size - 2] != uint8_t(crc >> 8) || fixed[size - 1] != uint8_t(crc)) {
            fixed[size - 2] = uint8_t(crc >> 8);
            fixed[size - 1] = uint8_t(crc);
            Receive(fixed.data(), size);
        }
    }
    MatchBatch();
    ReadSensorStates();
    return 0;
}
