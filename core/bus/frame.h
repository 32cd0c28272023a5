// The bus datagram codec: building a datagram and turning a received one into
// the frame view the dispatcher reads. Pure functions of bytes; no sockets.
//
// Datagram layout (multi-byte numbers high byte first):
//   0  sender IPv4 (4)        4  magic (10)          14 0xAA 0xAA
//   16 length byte            17 sender subnet       18 sender device
//   19 device type (2)        21 operation (2)       23 target subnet
//   24 target device          25 payload (n)         25+n CRC (2)
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace bus {

using Ipv4 = std::array<uint8_t, 4>;

// A received frame from its length byte on. A long frame's view is as long as
// it declares and is padded with zeros past the datagram; Received() tells how
// many of its bytes really came (all of them for any other view).
class FrameView : public std::vector<uint8_t> {
  public:
    using std::vector<uint8_t>::vector;
    FrameView() = default;
    FrameView(std::vector<uint8_t> bytes) : std::vector<uint8_t>(std::move(bytes)) {}

    size_t Received() const { return received_ < size() ? received_ : size(); }
    void SetReceived(size_t count) { received_ = count; }

  private:
    size_t received_ = std::numeric_limits<size_t>::max();
};

constexpr size_t kFrameOverhead = 27;      // datagram bytes besides the payload
constexpr size_t kMaxDatagram = 1300;      // one send never exceeds this
constexpr size_t kMaxPayload = kMaxDatagram - kFrameOverhead;  // 1273
constexpr size_t kReceiveBuffer = 1350;    // a longer datagram is dropped
constexpr size_t kViewOffset = 16;         // the view starts at the length byte
constexpr size_t kMaxView = kReceiveBuffer - kViewOffset;
constexpr uint8_t kLongFrame = 0xFF;
constexpr uint8_t kPanelDevice = 0xFA;
constexpr uint16_t kPanelDeviceType = 0xFFFD;

// Offsets inside a frame view.
namespace view {
constexpr size_t Length = 0, SenderSubnet = 1, SenderDevice = 2, DeviceType = 3, Operation = 5,
                 TargetSubnet = 7, TargetDevice = 8, Payload = 9;
}

const char* MagicFor(uint8_t generation);  // "VELKORANTE" below 4, else "QUORLIDANE"

// n + 11 while that is at most 80 and the caller did not ask for a long frame;
// 0xFF otherwise.
uint8_t LengthByte(size_t payloadLength, bool longFrame);

struct FrameHeader {
    Ipv4 senderIP{};
    uint8_t generation = 0;
    uint8_t senderSubnet = 0;
    uint8_t senderDevice = kPanelDevice;
    uint16_t deviceType = kPanelDeviceType;
    uint16_t operation = 0;
    uint8_t targetSubnet = 0;
    uint8_t targetDevice = 0;
};

// Writes the whole datagram (n + 27 bytes) into out, which holds at least
// kMaxDatagram bytes. Returns its size, or 0 when the payload is longer than
// kMaxPayload (nothing is written then).
size_t BuildDatagram(uint8_t* out, const FrameHeader& header, const uint8_t* payload, size_t n,
                     bool longFrame);
std::vector<uint8_t> BuildDatagram(const FrameHeader& header, const std::vector<uint8_t>& payload,
                                   bool longFrame = false);

// The broadcast address of the address class of ip: a.255.255.255 below 128,
// a.b.255.255 up to 191, a.b.c.255 from 192.
Ipv4 ClassBroadcast(const Ipv4& ip);

std::optional<Ipv4> ParseIpv4(const QString& dotted);
QString FormatIpv4(const Ipv4& ip);

// The receive filters and the frame view. Returns the view of an accepted
// datagram, or nothing when it is dropped:
//   - shorter than 27 bytes, or longer than the receive buffer;
//   - byte 14 not 0xAA, or byte 15 neither 0xAA nor 0x55;
//   - the panel has no address, the sender's third octet differs from the
//     panel's, or the sender is the panel itself;
//   - a frame that is not long, whose CRC is wrong.
// A long frame's view is as long as its declared length (payload bytes 0..1
// plus 11), bounded by the receive buffer; bytes past the datagram read 0 and
// the view's Received() says where they start.
std::optional<FrameView> AcceptDatagram(const uint8_t* datagram, size_t length, const Ipv4& sender,
                                        const std::optional<Ipv4>& panel);

// The payload bytes a view carries: all after the nine header bytes but the
// two CRC bytes (a long frame's view is as long as it declares, CRC included).
inline size_t PayloadLength(const FrameView& v) { return v.size() >= 11 ? v.size() - 11 : 0; }

// The payload bytes that really came: fewer than PayloadLength only when a
// long frame arrived shorter than it declares. Every datagram ends with its
// two CRC bytes, long frames too (they are only not checked), so the last two
// bytes of a long frame that arrived short are its CRC, not payload. A
// handler reads no payload byte at or past this count (the CRC, the zero
// padding); one that must not act on a part of a frame compares the two
// (ReceivedWhole).
inline size_t ReceivedPayloadLength(const FrameView& v) {
    const size_t got = v.Received();
    return got > view::Payload + 2 ? std::min(got - view::Payload - 2, PayloadLength(v)) : 0;
}
inline bool ReceivedWhole(const FrameView& v) {
    return ReceivedPayloadLength(v) == PayloadLength(v);
}

inline uint16_t ViewOperation(const FrameView& v) {
    return v.size() > view::Operation + 1 ? static_cast<uint16_t>(v[view::Operation] << 8 | v[view::Operation + 1])
                                          : 0;
}

}  // namespace bus
