// The reply dispatcher: decides by operation code what an accepted frame
// means for the panel. Replies are checked against the awaited source and
// item, their values go into the shared state and their operation code into
// LastReplyOp, which ends the waiting request routine.
#include "dispatcher.h"
#include "bus_log.h"

#include "bus_state.h"
#include "handoffs.h"
#include "operations.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <exception>

namespace {

using bus::FrameView;

// The address pair a reply must come from.
enum class Source { None, Pending, Ac, Meter, Sensor, Input, Power, Curtain };

bool SourceMatches(Source source, const FrameView& v) {
    const uint8_t s = v[bus::view::SenderSubnet], d = v[bus::view::SenderDevice];
    auto is = [&](uint8_t subnet, uint8_t device) { return s == subnet && d == device; };
    switch (source) {
    case Source::None:
        return true;
    case Source::Pending:
        return is(BusReplyState.PendingSubnet, BusReplyState.PendingDevice);
    case Source::Ac:
        return is(AcPanelState.AcSubnet, AcPanelState.AcDevice);
    case Source::Meter:
        return is(MeterState.MeterSubnet, MeterState.MeterDevice);
    case Source::Sensor:
        return is(DeviceReadState.SensorReadSubnet, DeviceReadState.SensorReadDevice);
    case Source::Input:
        return is(DeviceReadState.InputReadSubnet, DeviceReadState.InputReadDevice);
    case Source::Power:
        return is(DeviceReadState.PowerReadSubnet, DeviceReadState.PowerReadDevice);
    case Source::Curtain:
        return is(DeviceReadState.CurtainReadSubnet, DeviceReadState.CurtainReadDevice);
    }
    return false;
}

// The reply as a row of the table sees it: its payload, bounded by what was
// received.
struct Reply {
    const FrameView& view;
    const uint8_t* p;
    size_t n; // payload bytes
    uint16_t op;

    void Record() const { BusReplyState.LastReplyOp = op; }
    static void Fail() { BusReplyState.ReplyFailed = true; }
    uint16_t Word(size_t k) const { return uint16_t(p[k] << 8 | p[k + 1]); }
    // Status 0xF5 fails, 0xF8 succeeds, others do nothing.
    void Status() const {
        if (p[0] == 0xF5)
            Fail();
        else if (p[0] == 0xF8)
            Record();
    }
};

// Keeps a sensor's status reply: the view's first view[0] bytes, bounded by
// the bytes received and the buffer; the rest of the buffer reads 0. The
// copy's length byte tells its readers where the payload ends, so it must not
// claim bytes that never arrived. A frame whose length byte (or, for a long
// frame, its declared length) says more than arrived is kept with the length
// of what did arrive, as a plain frame of that size: a plain frame whose
// length byte is larger than its datagram (the CRC at the datagram's end was
// right), and a long frame cut short, down to one that brought no payload at
// all and whose declared length was read from its CRC. Their last two bytes
// are then the CRC, and no read reaches them or the zero fill.
template <size_t N> void CopySensorReply(std::array<uint8_t, N>& to, const FrameView& v) {
    to.fill(0);
    if (v.empty()) return;
    const size_t got = v.Received();
    std::memcpy(to.data(), v.data(), std::min({size_t(v[0]), got, N}));
    const size_t claimed = v[0] == bus::kLongFrame ? v.size() : v[0];
    if (claimed > got) to[0] = uint8_t(std::min(got, size_t(bus::kLongFrame - 1)));
}

void SecurityZoneStatus(const Reply& r) {
    if (r.p[0] == 0xF5) return Reply::Fail();
    if (r.p[0] != 0xF8 || r.n < 3 || r.p[1] != BusReplyState.PendingItem) return;
    const int zone = r.p[1];
    if (zone >= 1 && zone <= 8) {
        SecurityState.SecurityZones[zone - 1].ZoneNo = zone;
        SecurityState.SecurityZones[zone - 1].Status = r.p[2];
    }
    r.Record();
}

void AlarmLogSpan(const Reply& r, uint16_t& count, uint16_t& first, uint16_t& last) {
    count = r.Word(0);
    first = r.Word(2);
    last = r.Word(4);
    r.Record();
}

void AlarmLogEntry(const Reply& r) {
    if (r.Word(1) != BusReplyState.PendingItem) return;
    TSecurityHistory& e = SecurityState.AlarmLogEntry;
    e.Status = r.p[0];
    e.Index = r.Word(1);
    uint8_t* fields[] = {&e.Zone,   &e.Year,     &e.Month,    &e.Day,       &e.Hour,   &e.Minute,
                         &e.Second, &e.SubnetID, &e.DeviceID, &e.AlarmType, &e.Channel};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = r.p[3 + i];
    e.Remark = QString::fromLatin1(reinterpret_cast<const char*>(r.p + 14), 20);
    r.Record();
}

// 12, 3, 4, 5 reads 12.345: each byte as its decimal digits, run together.
void MeterValue(const Reply& r) {
    const QString text = QStringLiteral("%1.%2%3%4").arg(r.p[12]).arg(r.p[13]).arg(r.p[14]).arg(r.p[15]);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) return;
    MeterState.MeterValue = value * MeterState.MeterFactor;
    r.Record();
}

void AcLists(const Reply& r) {
    const size_t fans = r.p[0], modes = r.p[5];
    if (r.n < 1 + fans || r.n < 6 + modes) return;
    r.Record();
    AcPanelState.AcFanList.assign(r.p + 1, r.p + 1 + fans);
    AcPanelState.AcModeList.assign(r.p + 6, r.p + 6 + modes);
}

struct Row {
    uint16_t op;
    bool queued;
    Source source;
    size_t need; // payload bytes the row reads
    void (*effect)(const Reply&);
};

// The dispatcher's table, by reply operation code.
const Row kRows[] = {
    {ReplyTo(opSceneControl), true, Source::Pending, 0, [](const Reply& r) { r.Record(); }},
    {0x001B, true, Source::Pending, 1, [](const Reply& r) { r.Status(); }},
    {0x0032, true, Source::Pending, 2,
     [](const Reply& r) {
         // Only a reply for the awaited channel counts, success or failure.
         if (r.p[0] != BusReplyState.PendingChannel) return;
         if (r.p[1] == 0xF5)
             Reply::Fail();
         else if (r.p[1] == 0xF8)
             r.Record();
     }},
    {ReplyTo(opReadChannelLevels), false, Source::Pending, 1,
     [](const Reply& r) {
         const size_t count = r.p[0];
         if (r.n < 1 + count) return;
         r.Record();
         DeviceReadState.ChannelLevels.assign(r.p + 1, r.p + 1 + count);
     }},
    {0x0105, true, Source::None, 0, [](const Reply& r) { r.Record(); }},
    {0x0107, false, Source::Pending, 1, SecurityZoneStatus},
    {0x010D, true, Source::Pending, 0, [](const Reply& r) { r.Record(); }},
    {ReplyTo(opReadSensorInputs), false, Source::Input, 0,
     [](const Reply& r) {
         r.Record();
         CopySensorReply(DeviceReadState.InputReplyFrame, r.view);
     }},
    {0x0137, false, Source::Pending, 8,
     [](const Reply& r) {
         for (int i = 0; i < 8; ++i) {
             SecurityState.SecurityZones[i].ZoneNo = i + 1;
             SecurityState.SecurityZones[i].AlarmType = r.p[i];
         }
         r.Record();
     }},
    {0x0139, false, Source::Pending, 6,
     [](const Reply& r) {
         AlarmLogSpan(r, SecurityState.AlarmLogCount, SecurityState.AlarmLogFirst,
                      SecurityState.AlarmLogLast);
     }},
    {0x013B, false, Source::Pending, 34, AlarmLogEntry},
    {0x013D, false, Source::Pending, 1, SecurityZoneStatus},
    {0x013F, false, Source::Pending, 1,
     [](const Reply& r) {
         if (r.p[0] == 0xF5) return Reply::Fail();
         if (r.p[0] == 0xF8 && r.n >= 2 && r.p[1] == BusReplyState.PendingItem) r.Record();
     }},
    {0x0175, false, Source::Pending, 6,
     [](const Reply& r) {
         AlarmLogSpan(r, SecurityState.AlarmLog2Count, SecurityState.AlarmLog2First,
                      SecurityState.AlarmLog2Last);
     }},
    {0x0177, false, Source::Pending, 34, AlarmLogEntry},
    {ReplyTo(opReadAcLimits), false, Source::Ac, 4,
     [](const Reply& r) {
         r.Record();
         AcPanelState.AcCoolMin = r.p[0];
         AcPanelState.AcCoolMax = r.p[1];
         AcPanelState.AcHeatMin = r.p[2];
         AcPanelState.AcHeatMax = r.p[3];
     }},
    {0xD909, false, Source::Meter, 16, MeterValue},
    {0xD91B, false, Source::Meter, 16,
     [](const Reply& r) {
         const uint32_t reading = uint32_t(r.Word(12)) << 16 | r.Word(14);
         MeterState.MeterEnergy = double(reading) * MeterState.MeterFactor / 3200.0;
         r.Record();
     }},
    {0xD921, false, Source::Meter, 2,
     [](const Reply& r) {
         MeterState.MeterFactor = r.Word(0);
         r.Record();
     }},
    {ReplyTo(opReadPowerState), false, Source::Power, 2,
     [](const Reply& r) {
         DeviceReadState.PowerState = r.p[1];
         r.Record();
     }},
    {ReplyTo(opReadPowerThreshold), false, Source::Power, 1,
     [](const Reply& r) {
         DeviceReadState.PowerThreshold = r.p[0];
         r.Record();
     }},
    {ReplyTo(opReadSensorStatus), false, Source::Sensor, 0,
     [](const Reply& r) {
         r.Record();
         CopySensorReply(DeviceReadState.SensorReplyFrame, r.view);
     }},
    {0xE01D, true, Source::Pending, 1,
     [](const Reply& r) {
         if (r.p[0] == BusReplyState.PendingItem) r.Record();
     }},
    {ReplyTo(opReadAcState), false, Source::Ac, 6,
     [](const Reply& r) {
         r.Record();
         AcPanelState.AcPower = r.p[0];
         AcPanelState.AcCoolSetPoint = r.p[1];
         AcPanelState.AcFanIndex = r.p[2] & 0x0F;
         AcPanelState.AcModeIndex = r.p[2] >> 4;
         AcPanelState.AcCurrentTemp = r.p[4];
         AcPanelState.AcHeatSetPoint = r.p[5];
     }},
    {0xE0EF, false, Source::Ac, 1, [](const Reply& r) { r.Status(); }},
    {ReplyTo(opReadAcUnit), false, Source::Ac, 1,
     [](const Reply& r) {
         AcPanelState.AcTempUnit = r.p[0];
         r.Record();
     }},
    {ReplyTo(opReadAcModes), false, Source::Ac, 6, AcLists},
    {0xE3D5, true, Source::Pending, 0, [](const Reply& r) { r.Record(); }},
    {ReplyTo(opAcControl), true, Source::Ac, 1,
     [](const Reply& r) {
         if (r.p[0] == 0xF5)
             Reply::Fail();
         else
             r.Record();
     }},
    {0xE3E1, true, Source::None, 1,
     [](const Reply& r) {
         if (r.p[0] == BusReplyState.PendingItem) r.Record();
     }},
    {ReplyTo(opReadCurtainStatus), false, Source::Curtain, 2,
     [](const Reply& r) {
         if (r.p[0] != BusReplyState.PendingItem) return;
         DeviceReadState.CurtainStatus = r.p[1];
         r.Record();
     }},
    {0xF117, true, Source::Pending, 1,
     [](const Reply& r) {
         if (r.p[0] == BusReplyState.PendingItem) r.Record();
     }},
};

const Row* FindRow(uint16_t op) {
    for (const Row& row : kRows)
        if (row.op == op) return &row;
    return nullptr;
}

bool PassedOn(uint16_t op, const FrameView& v) {
    switch (op) {
    case ReplyTo(opPlayerFileReadByPath):
    case ReplyTo(opPlayerFileRead):
    case ReplyTo(opPlayerFileList):
    case ReplyTo(opPlayerStateRequest):
    case ReplyTo(opPlayerTextCommand):
        if (bus::Hooks().HandleMelvaneFrame) bus::Hooks().HandleMelvaneFrame(v);
        return true;
    case 0x02E1:
    case 0x02E3:
    case 0x02E5:
    case 0x02E7:
        if (bus::Hooks().HandleListReply) bus::Hooks().HandleListReply(v);
        return true;
    case opNuvoStatus:
        HandleNuvoStatusFrame(v);
        return true;
    case opVideoClient:
        HandleVideoClientFrame(v);
        return true;
    default:
        if (op >= 0xE41D && op <= 0xE42F && (op & 1)) {
            HandleGatewayReplyFrame(v);
            return true;
        }
        return false;
    }
}

} // namespace

void QueueReceivedFrame(const FrameView& view) {
    if (!BusCloseFlags.CollectReplies || view.empty()) return;
    // Never the zero padding of a long frame that arrived short.
    const size_t count = std::min(size_t(view[0]), view.Received());
    ReplyQueue.ReplyQueue.emplace_back(view.begin(), view.begin() + ptrdiff_t(count));
}

void DispatchBusFrame(const FrameView& view) {
    try {
        if (view.size() < 11) return;
        const uint16_t op = bus::ViewOperation(view);
        if (PassedOn(op, view)) return;
        const Row* row = FindRow(op);
        if (!row) return;
        if (row->queued) QueueReceivedFrame(view);
        // A row reads only payload bytes that arrived: a long frame cut
        // short is read as far as it came, never into its CRC or padding.
        const Reply reply{view, view.data() + bus::view::Payload, bus::ReceivedPayloadLength(view), op};
        if (reply.n < row->need || !SourceMatches(row->source, view)) return;
        row->effect(reply);
    } catch (const std::exception& e) {
        qCDebug(lcBus) << "dispatcher: frame dropped:" << e.what();
    }
}
