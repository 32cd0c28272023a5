// Fuzz target: the RS232 gateway's replies and backup file.
//
// The first byte chooses what the rest is:
//  - even: a backup file as the restore reads it. Every section a restore
//    asks for is read, and every value goes through the number and content
//    rules; nothing may read outside the text.
//  - odd: a gateway reply's payload, dispatched as the reply to one of the
//    ten requests (the next byte chooses which, the two after it the awaited
//    switch and target). An accepted target has a TimeID of at most 8, a
//    refusal changes no value, and a remark written back into a file stays
//    one line that reads back exactly as written, with no section added.
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/frame.h"
#include "core/bus/rs232_backup.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint8_t kSubnet = 1, kDevice = 76;

void ReadFile(const uint8_t* data, size_t size) {
    const auto ini =
        bus::GatewayIni::FromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    auto numbers = [&](const QByteArray& section, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (auto v = ini.Value(section, key)) (void)bus::GatewayNumber(*v);
    };
    numbers("Mode", {"Mode"});
    numbers("SerialPort", {"BandRate", "StopBit"});
    for (int k = 1; k <= 99; ++k) {
        const QByteArray sw = QByteArray::number(k);
        if (!ini.SectionExists(sw + "-Remark")) break;
        (void)ini.Read(sw + "-Remark", "Remark", {});
        numbers(sw + "-Config", {"Type", "Para1", "Para2"});
        for (int t = 1; t <= 20; ++t) {
            const QByteArray section = sw + "-" + QByteArray::number(t) + "-Target";
            if (!ini.SectionExists(section)) continue;
            numbers(section, {"TimeID", "CharType", "RealLEN"});
            const auto content = bus::GatewayContent(ini.Read(section, "Content", {}));
            (void)content;
        }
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
