// Fuzz target: an alarm-log record as the security module sends it (the
// payload of a 0x013B or 0x0177 reply) through the receive filter and the
// dispatcher into the shared entry, then into the record the alarm history
// stores. A stored record must carry a real date and time of day and the
// entry's numbers, and its remark at most 20 characters and no control
// character.
//
// The input's first byte chooses the log; the rest is the reply's payload.
// The request waits on the record number the payload carries, so every
// well-formed reply is accepted.
#include "core/bus/alarm_record.h"
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/frame.h"
#include "fuzz_seeds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

const bus::Ipv4 kPanel{127, 0, 0, 2}, kModule{127, 0, 0, 11};

void Check(const TSecurityHistory& entry, const bus::AlarmRecord& r) {
    if (!r.date.isValid() || r.date.year() < 2000 || r.date.year() > 2255) __builtin_trap();
    if (r.hour < 0 || r.hour > 23 || r.minute < 0 || r.minute > 59 || r.second < 0 || r.second > 59)
        __builtin_trap();
    if (r.date.month() != entry.Month || r.date.day() != entry.Day || r.hour != entry.Hour ||
        r.zone != entry.Zone || r.subnet != entry.SubnetID || r.device != entry.DeviceID ||
        r.channel != entry.Channel || r.alarmType != entry.AlarmType)
        __builtin_trap();
    if (r.remark.size() > bus::kAlarmRemarkLength) __builtin_trap();
    for (const QChar c : r.remark)
        if (c.category() == QChar::Other_Control) __builtin_trap();
    if (!r.remark.isEmpty() && r.remark.back().isSpace()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    bus::ResetBusState();
    const uint16_t op = (data[0] & 1) ? 0x0177 : 0x013B;
    // A frame that is not long: at most 69 payload bytes.
    std::vector<uint8_t> payload(data + 1, data + std::min<size_t>(size, 70));
    BusReplyState.PendingSubnet = fuzzseeds::kSubnet;
    BusReplyState.PendingDevice = fuzzseeds::kDevice;
    BusReplyState.PendingItem = payload.size() >= 3 ? uint16_t(payload[1] << 8 | payload[2]) : 0;

    bus::FrameHeader h;
    h.senderIP = kModule;
    h.senderSubnet = fuzzseeds::kSubnet;
    h.senderDevice = fuzzseeds::kDevice;
    h.deviceType = 0x010C;
    h.operation = op;
    h.targetSubnet = 1;
    h.targetDevice = bus::kPanelDevice;
    const std::vector<uint8_t> datagram = bus::BuildDatagram(h, payload);
    const auto view = bus::AcceptDatagram(datagram.data(), datagram.size(), kModule, kPanel);
    if (!view) __builtin_trap(); // a well-built frame is always received
    DispatchBusFrame(*view);

    const bool recorded = BusReplyState.LastReplyOp == op;
    if (recorded != (payload.size() >= 34)) __builtin_trap(); // shorter replies are dropped
    if (!recorded) return 0;
    const TSecurityHistory& entry = SecurityState.AlarmLogEntry;
    if (entry.Remark.size() != bus::kAlarmRemarkLength) __builtin_trap();
    if (const auto record = bus::AlarmRecordOf(entry)) Check(entry, *record);
    return 0;
}
