/*
 * Turns a header and payload into a bus datagram with its CRC, and filters received datagrams into
 * frame views. AcceptDatagram checks the size, the 0xAA marker, the sender against the panel's
 * address, then either pads a long frame to its declared length or checks a short frame's CRC.
 */
#include "frame.h"

#include "crc.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace bus {

const char* MagicFor(uint8_t generation) { return generation < 4 ? "VELKORANTE" : "QUORLIDANE"; }

uint8_t LengthByte(size_t payloadLength, bool longFrame) {
    // Eleven covers the nine header bytes and two CRC bytes: a 69-byte payload gives 80, while a
    // 70-byte payload gives 0xFF.
    if (longFrame || payloadLength + 11 > 80) return kLongFrame;
    return static_cast<uint8_t>(payloadLength + 11);
}

size_t BuildDatagram(uint8_t* out, const FrameHeader& h, const uint8_t* payload, size_t n, bool longFrame) {
    // Keeps the write inside out: 1273 + 27 = 1300 = kMaxDatagram.
    if (n > kMaxPayload) return 0;
    std::memcpy(out, h.senderIP.data(), 4);
    std::memcpy(out + 4, MagicFor(h.generation), 10);
    uint8_t* f = out + 14;
    f[0] = 0xAA;
    f[1] = 0xAA;
    f[2] = LengthByte(n, longFrame);
    f[3] = h.senderSubnet;
    f[4] = h.senderDevice;
    f[5] = static_cast<uint8_t>(h.deviceType >> 8);
    f[6] = static_cast<uint8_t>(h.deviceType);
    f[7] = static_cast<uint8_t>(h.operation >> 8);
    f[8] = static_cast<uint8_t>(h.operation);
    f[9] = h.targetSubnet;
    f[10] = h.targetDevice;
    if (n) std::memcpy(f + 11, payload, n);
    // The CRC covers the length byte through the payload's last byte, n + 9 bytes.
    const uint16_t crc = Crc16(f + 2, n + 9);
    f[11 + n] = static_cast<uint8_t>(crc >> 8);
    f[12 + n] = static_cast<uint8_t>(crc);
    return n + kFrameOverhead;
}

std::vector<uint8_t> BuildDatagram(const FrameHeader& header, const std::vector<uint8_t>& payload,
                                   bool longFrame) {
    std::vector<uint8_t> out(kMaxDatagram);
    // Shrinks the buffer to the bytes written, so an oversized payload yields an empty vector.
    out.resize(BuildDatagram(out.data(), header, payload.data(), payload.size(), longFrame));
    return out;
}

Ipv4 ClassBroadcast(const Ipv4& ip) {
    if (ip[0] < 128) return {ip[0], 255, 255, 255};
    if (ip[0] < 192) return {ip[0], ip[1], 255, 255};
    return {ip[0], ip[1], ip[2], 255};
}

std::optional<Ipv4> ParseIpv4(const QString& dotted) {
    const QStringList parts = dotted.trimmed().split('.');
    if (parts.size() != 4) return std::nullopt;
    Ipv4 ip{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok || v < 0 || v > 255) return std::nullopt;
        ip[i] = static_cast<uint8_t>(v);
    }
    return ip;
}

QString FormatIpv4(const Ipv4& ip) {
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

std::optional<FrameView> AcceptDatagram(const uint8_t* d, size_t length, const Ipv4& sender,
                                        const std::optional<Ipv4>& panel) {
    if (length < kFrameOverhead || length > kReceiveBuffer) return std::nullopt;
    if (d[14] != 0xAA || (d[15] != 0xAA && d[15] != 0x55)) return std::nullopt;
    if (!panel) return std::nullopt;
    if (sender[2] != (*panel)[2]) return std::nullopt;
    if (sender == *panel) return std::nullopt;

    if (d[16] == kLongFrame) {
        // Payload bytes 0..1 (datagram bytes 25..26) plus 11, e.g. 0x01 0x00 gives 267.
        const size_t declared = size_t(d[25]) * 256 + d[26] + 11;
        FrameView v(std::min(declared, kMaxView), 0);
        // Bytes past what arrived stay zero, and SetReceived marks where they begin.
        const size_t have = std::min(v.size(), length - kViewOffset);
        std::memcpy(v.data(), d + kViewOffset, have);
        v.SetReceived(have);
        return v;
    }
    FrameView v(d + kViewOffset, d + length);
    // The length check above guarantees at least 11 view bytes.
    if (!pblCheckCRC(v.data(), v.size() - 2)) return std::nullopt;
    return v;
}

}  // namespace bus
