// Fuzz target: the RS232 gateway's replies and backup file.
//
// The first byte chooses what the rest is:
//  - even: a backup file as the restore reads it: only sections a restore
//    reads are kept, and the restore's plan of writes either refuses the file
//    as a whole (naming the value) or ends at the first switch without a
//    remark, writes empty target commands empty and skips only the target
//    commands without a section; nothing may read outside the text.
//  - odd: a gateway reply's payload, dispatched as the reply to one of the
//    ten requests (the next byte chooses which, the two after it the awaited
//    switch and target). An accepted target has a TimeID of at most 8, a
//    refusal changes no value, and a remark written back into a file stays
//    one line that reads back exactly as written, with no section added.
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/frame.h"
#include "core/bus/rs232_backup.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint8_t kSubnet = 1, kDevice = 76;

void ReadFile(const uint8_t* data, size_t size) {
    const auto ini =
        bus::GatewayIni::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Only sections a restore reads are kept.
    if (ini.SectionCount() > 2 + 99 * 22) __builtin_trap();
    for (bool skip : {false, true}) {
        QString error;
        const auto plan = bus::PlanGatewayRestore(ini, skip, &error);
        if (!plan) {
            // Refused as a whole, saying where.
            if (!error.endsWith(QLatin1String("is not a whole number"))) __builtin_trap();
            continue;
        }
        if (plan->switches.size() > 99) __builtin_trap();
        for (size_t k = 0; k < plan->switches.size(); ++k) {
            const QByteArray sw = QByteArray::number(qulonglong(k + 1));
            if (!ini.SectionExists(sw + "-Remark")) __builtin_trap();
            for (size_t t = 0; t < 20; ++t) {
                const bus::GatewayTargetWrite& target = plan->switches[k].targets[t];
                const bool exists =
                    ini.SectionExists(sw + "-" + QByteArray::number(qulonglong(t + 1)) + "-Target");
                if (target.skip != (skip && !exists)) __builtin_trap();
                // An empty target command is written empty.
                if (target.timeID == 0 && (target.charType != 0 || target.realLen != 0 ||
                                           target.content != std::array<uint8_t, 24>{}))
                    __builtin_trap();
            }
        }
        // The plan ends at the first switch without a remark section.
        const size_t next = plan->switches.size() + 1;
        if (next <= 99 && ini.SectionExists(QByteArray::number(qulonglong(next)) + "-Remark"))
            __builtin_trap();
    }
}

void CheckRemarkLine(const std::array<uint8_t, 20>& remark) {
    const QByteArray text = bus::GatewayRemarkText(remark.data(), remark.size());
    for (char c : text)
        if (uchar(c) < 32 || uchar(c) == 127) __builtin_trap();
    const QByteArray file = "[1-Remark]\r\nRemark=" + text + "\r\n\r\n\r\n[1-Config]\r\nType=1\r\n";
    const auto ini = bus::GatewayIni::FromBytes(file);
    if (ini.Value("1-Remark", "Remark") != text) __builtin_trap();
    if (ini.Read("1-Config", "Type", {}) != "1") __builtin_trap();
    if (ini.SectionExists("Mode") || ini.SectionExists("2-Remark")) __builtin_trap();
}

void DispatchReply(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const uint16_t op = uint16_t(0xE41D + 2 * (data[0] % 10));
    bus::ResetBusState();
    BusReplyState.LastReplyOp = -1;
    BusReplyState.PendingSubnet = kSubnet;
    BusReplyState.PendingDevice = kDevice;
    BusReplyState.PendingItem = data[1];
    BusReplyState.PendingItem2 = data[2];
    GatewayState.CharType = 0xA5;
    GatewayState.Mode = 0x5A;
    const std::vector<uint8_t> payload(data + 3, data + size);

    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = kSubnet;
    h.senderDevice = kDevice;
    h.operation = op;
    h.targetSubnet = 1;
    h.targetDevice = bus::kPanelDevice;
    const auto datagram = bus::BuildDatagram(h, payload, payload.size() + 11 > 80);
    if (datagram.size() <= bus::kViewOffset) return;
    DispatchBusFrame(bus::FrameView(datagram.begin() + bus::kViewOffset, datagram.end()));

    if (BusReplyState.ReplyFailed && (GatewayState.CharType != 0xA5 || GatewayState.Mode != 0x5A))
        __builtin_trap();
    if (BusReplyState.LastReplyOp == 0xE425 && GatewayState.TimeID > 8) __builtin_trap();
    if (BusReplyState.LastReplyOp == 0xE429) CheckRemarkLine(GatewayState.RemarkBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (data[0] % 2 == 0)
        ReadFile(data + 1, size - 1);
    else
        DispatchReply(data + 1, size - 1);
    return 0;
}
