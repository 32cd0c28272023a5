/*
 * Tests the bus CRC, the datagram builder, the receive filter and the address helpers by reading
 * fixed byte offsets. BuildDatagram turns a FrameHeader and a payload into 4 address bytes, a
 * 10-byte magic picked by generation, the frame from offset 14, and a two-byte CRC, high byte
 * first, over the length byte through the payload. AcceptDatagram filters received bytes by size,
 * markers, CRC and sender address. It yields a FrameView that starts at the length byte,
 * zero-padded when a long frame declares more than arrived, and the tests read it through the
 * bus::view offsets.
 */
#include "core/bus/crc.h"
#include "core/bus/frame.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

using bus::Ipv4;

namespace {
// Copies each character as one byte; an empty string gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Fields left unset keep their FrameHeader defaults, which the layout test shows as sender device
// 0xFA and device type 0xFFFD; generation 0 picks the first magic.
bus::FrameHeader PanelHeader(uint8_t generation = 0) {
    bus::FrameHeader h;
    h.senderIP = {192, 168, 1, 3};
    h.generation = generation;
    h.senderSubnet = 1;
    h.operation = 0x0031;
    h.targetSubnet = 1;
    h.targetDevice = 12;
    return h;
}
}  // namespace

// An empty input and a single zero byte both give 0, so the register starts at zero and zero bytes
// leave it there.
TEST(Crc, KnownVectors) {
    struct Case {
        std::string input;
        uint16_t crc;
    } cases[] = {{"", 0x0000}, {"123456789", 0x31C3}, {"A", 0x58E5}, {std::string(1, '\0'), 0x0000}};
    for (const auto& c : cases) {
        const auto bytes = Bytes(c.input);
        EXPECT_EQ(pblPackCRC(bytes.data(), bytes.size()), c.crc) << c.input;
    }
}

// pblCheckCRC covers the given count and compares the two bytes after it, so 0x31C3 must be stored
// as 0x31 then 0xC3; swapping them must fail.
TEST(Crc, CheckComparesTheTwoFollowingBytesHighFirst) {
    auto bytes = Bytes("123456789");
    bytes.push_back(0x31);
    bytes.push_back(0xC3);
    EXPECT_TRUE(pblCheckCRC(bytes.data(), 9));
    std::swap(bytes[9], bytes[10]);
    EXPECT_FALSE(pblCheckCRC(bytes.data(), 9));
}

TEST(Frame, LayoutOfAPanelFrame) {
    const std::vector<uint8_t> payload{3, 100, 0, 0};
    const auto d = bus::BuildDatagram(PanelHeader(), payload);
    // 31 bytes: 27 fixed bytes plus the 4 payload bytes.
    ASSERT_EQ(d.size(), 31u);
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 4), (std::vector<uint8_t>{192, 168, 1, 3}));
    EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 14), "VELKORANTE");
    const std::vector<uint8_t> frame(d.begin() + 14, d.end() - 2);
    // Two 0xAA markers, then length 15 (11 + 4 payload bytes), sender subnet 1 and the default
    // device 0xFA, device type 0xFFFD, operation 0x0031 high byte first, target 1/12, and the
    // payload.
    EXPECT_EQ(frame, (std::vector<uint8_t>{0xAA, 0xAA, 15, 1, 0xFA, 0xFF, 0xFD, 0x00, 0x31, 1, 12, 3, 100, 0, 0}));
    // The CRC starts at the length byte (offset 16) and spans the 9 header bytes plus the payload,
    // 13 bytes here. It lands at offsets 29 and 30.
    const uint16_t crc = bus::Crc16(d.data() + 16, 9 + payload.size());
    EXPECT_EQ(d[29], crc >> 8);
    EXPECT_EQ(d[30], crc & 0xFF);
}

TEST(Frame, MagicFollowsGeneration) {
    // Generations 0 and 3 give one magic and 4 and 9 the other, so the switch lies between 3 and
    // 4.
    for (auto [generation, magic] : {std::pair{0, "VELKORANTE"}, {3, "VELKORANTE"}, {4, "QUORLIDANE"}, {9, "QUORLIDANE"}}) {
        const auto d = bus::BuildDatagram(PanelHeader(uint8_t(generation)), {});
        EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 14), magic) << generation;
    }
}

// The length byte is 11 + n while n is at most 69 (69 gives 80). It is 0xFF from 70 bytes on, or
// whenever the long flag is set; 1273 is the largest payload the builder still takes.
TEST(Frame, LengthByteAndLongFrames) {
    struct Case {
        size_t n;
        bool longFlag;
        uint8_t lengthByte;
    } cases[] = {{0, false, 11}, {1, false, 12}, {69, false, 80}, {70, false, 0xFF},
                 {4, true, 0xFF}, {1273, false, 0xFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(bus::LengthByte(c.n, c.longFlag), c.lengthByte) << c.n;
        const auto d = bus::BuildDatagram(PanelHeader(), std::vector<uint8_t>(c.n, 7), c.longFlag);
        // The datagram is always n + 27 bytes, whether the length byte can hold the size or not.
        ASSERT_EQ(d.size(), c.n + 27) << c.n;
        EXPECT_EQ(d[16], c.lengthByte);
        // The CRC is appended to long frames too.
        EXPECT_TRUE(pblCheckCRC(d.data() + 16, c.n + 9)) << c.n;
    }
}

// One byte past the largest accepted payload: the raw-buffer overload writes nothing and returns
// 0.
TEST(Frame, OverlongPayloadIsRefused) {
    std::vector<uint8_t> out(bus::kMaxDatagram);
    std::vector<uint8_t> payload(1274);
    EXPECT_EQ(bus::BuildDatagram(out.data(), PanelHeader(), payload.data(), payload.size(), false), 0u);
}

// Addresses are split by class from the first octet. Below 128 (including 127) only the first
// octet is kept, 128 to 191 keep two and 192 to 223 keep three; the rest become 255.
TEST(Frame, ClassBroadcastDestination) {
    struct Case {
        Ipv4 ip, dest;
    } cases[] = {{{10, 1, 2, 3}, {10, 255, 255, 255}},   {{127, 0, 0, 2}, {127, 255, 255, 255}},
                 {{127, 9, 9, 9}, {127, 255, 255, 255}}, {{128, 1, 2, 3}, {128, 1, 255, 255}},
                 {{172, 16, 2, 3}, {172, 16, 255, 255}}, {{191, 0, 0, 1}, {191, 0, 255, 255}},
                 {{192, 168, 1, 3}, {192, 168, 1, 255}}, {{223, 1, 2, 3}, {223, 1, 2, 255}}};
    // FormatIpv4 returns a QString, so it is converted to stream into the failure message.
    for (const auto& c : cases) EXPECT_EQ(bus::ClassBroadcast(c.ip), c.dest) << bus::FormatIpv4(c.ip).toStdString();
}

// ---- Receive filters and the frame view ------------------------------------

namespace {
// Panel and device share the first three octets, so the device passes the sender-address filter by
// default.
const Ipv4 kPanel{192, 168, 5, 20};
const Ipv4 kDevice{192, 168, 5, 7};

// A frame from kDevice aimed at device 0xFA on subnet 1, with operation 0x0032; longFrame forces
// the 0xFF length byte.
std::vector<uint8_t> DeviceDatagram(std::vector<uint8_t> payload, bool longFrame = false) {
    bus::FrameHeader h;
    h.senderIP = kDevice;
    h.senderSubnet = 1;
    h.senderDevice = 12;
    h.deviceType = 0x0258;
    h.operation = 0x0032;
    h.targetSubnet = 1;
    h.targetDevice = 0xFA;
    return bus::BuildDatagram(h, payload, longFrame);
}

// By default the device is the sender and kPanel the panel's own address; nullopt stands for a
// panel without an address.
std::optional<bus::FrameView> Accept(const std::vector<uint8_t>& d, Ipv4 sender = kDevice,
                                     std::optional<Ipv4> panel = kPanel) {
    return bus::AcceptDatagram(d.data(), d.size(), sender, panel);
}
}  // namespace

// The view drops the 16 bytes before the length byte but keeps the trailing CRC; length 13 is 11
// plus the 2 payload bytes.
TEST(Receive, ViewStartsAtTheLengthByte) {
    const auto d = DeviceDatagram({3, 0xF8});
    const auto v = Accept(d);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), d.size() - 16);
    EXPECT_EQ((*v)[bus::view::Length], 13);
    EXPECT_EQ((*v)[bus::view::SenderSubnet], 1);
    EXPECT_EQ((*v)[bus::view::SenderDevice], 12);
    EXPECT_EQ(bus::ViewOperation(*v), 0x0032);
    EXPECT_EQ((*v)[bus::view::TargetDevice], 0xFA);
    EXPECT_EQ((*v)[bus::view::Payload], 3);
    EXPECT_EQ((*v)[bus::view::Payload + 1], 0xF8);
}

TEST(Receive, Filters) {
    const auto good = DeviceDatagram({});
    // 27 bytes is the smallest datagram, one with an empty payload.
    ASSERT_EQ(good.size(), 27u);
    auto withByte = [&](size_t at, uint8_t value) {
        auto d = good;
        d[at] = value;
        return d;
    };
    // Offset 15 is the second marker byte; 0x55 is accepted there as well as 0xAA.
    auto marker55 = withByte(15, 0x55);
    // Flipping the low bit of the last CRC byte breaks the check.
    auto badCrc = withByte(26, uint8_t(good[26] ^ 1));
    // Offset 16 is the length byte; 40 does not match the 27 bytes received.
    auto lengthDisagrees = withByte(16, 40);
    // The CRC covers the length byte, so a disagreeing length needs its CRC redone.
    const uint16_t crc = bus::Crc16(lengthDisagrees.data() + 16, 9);
    // The recomputed CRC goes back at offsets 25 and 26, high byte first.
    lengthDisagrees[25] = uint8_t(crc >> 8);
    lengthDisagrees[26] = uint8_t(crc);

    struct Case {
        const char* name;
        std::vector<uint8_t> datagram;
        Ipv4 sender;
        std::optional<Ipv4> panel;
        bool accepted;
    } cases[] = {
        {"27 bytes, empty payload", good, kDevice, kPanel, true},
        {"26 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), kDevice, kPanel, false},
        {"byte 14 not 0xAA", withByte(14, 0xAB), kDevice, kPanel, false},
        {"byte 15 is 0x55", marker55, kDevice, kPanel, true},
        {"byte 15 neither", withByte(15, 0x56), kDevice, kPanel, false},
        {"wrong CRC", badCrc, kDevice, kPanel, false},
        {"length byte disagrees, CRC right", lengthDisagrees, kDevice, kPanel, true},
        {"other network, same third octet", good, {10, 0, 5, 7}, kPanel, true},
        {"other third octet", good, {192, 168, 6, 7}, kPanel, false},
        {"from the panel itself", good, kPanel, kPanel, false},
        {"panel has no address", good, kDevice, std::nullopt, false},
        {"longer than the receive buffer", std::vector<uint8_t>(1351, 0xAA), kDevice, kPanel, false},
    };
    // From the cases, the length byte need not match the size for a normal frame. A sender on
    // another network with the panel's third octet is taken, a different third octet is refused,
    // and so is the panel's own address. With no panel address nothing is taken, and 1351 bytes
    // exceed the receive buffer.
    for (const auto& c : cases) EXPECT_EQ(Accept(c.datagram, c.sender, c.panel).has_value(), c.accepted) << c.name;
}

// A long frame's first two payload bytes hold its declared payload length, high byte first; 0, 100
// declares exactly the 100 bytes sent.
TEST(Receive, LongFrameViewIsPaddedAndItsCrcUnchecked) {
    std::vector<uint8_t> payload(100, 0x11);
    payload[0] = 0;
    payload[1] = 100;
    auto d = DeviceDatagram(payload, true);
    d.back() ^= 0xFF;  // CRC broken: long frames are not checked
    auto v = Accept(d);
    ASSERT_TRUE(v);
    // 111 is the declared 100 plus 11. Received is the 127-byte datagram minus its first 16 bytes,
    // so it matches and the view is whole.
    EXPECT_EQ(v->size(), 111u);
    EXPECT_EQ(v->Received(), 111u);
    EXPECT_TRUE(bus::ReceivedWhole(*v));

    // Declared longer than received: zeros past the datagram, and the view
    // knows where they start.
    payload[1] = 200;
    // Still 100 bytes sent, but 200 declared, so the view is 211 bytes.
    d = DeviceDatagram(payload, true);
    v = Accept(d);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 211u);
    // Index 9 + 99 is the last payload byte sent; 9 + 100 and 9 + 101 hold the CRC.
    EXPECT_EQ((*v)[9 + 99], 0x11);
    EXPECT_EQ((*v)[9 + 102], 0);  // past the CRC bytes
    EXPECT_EQ((*v)[210], 0);
    EXPECT_EQ(v->Received(), 111u);
    // 100 = Received 111 minus the 9 header bytes and the 2 trailing CRC bytes.
    EXPECT_EQ(bus::ReceivedPayloadLength(*v), 100u); // the payload, not the CRC bytes after it
    EXPECT_EQ(bus::PayloadLength(*v), 200u);
    EXPECT_FALSE(bus::ReceivedWhole(*v));
}

// Here the declared length equals the 20 bytes sent, so the view is 31 bytes and a whole datagram
// is 47 bytes.
TEST(Receive, AViewKnowsWhetherItsPayloadCameWhole) {
    std::vector<uint8_t> payload(20, 0x33);
    payload[0] = 0;
    payload[1] = 20;
    const auto whole = DeviceDatagram(payload, true);
    struct Case {
        const char* name;
        size_t datagramBytes;
        bool whole;
    } cases[] = {
        {"whole", whole.size(), true},
        // Every sender appends the CRC, long frames too: a datagram two bytes
        // short ends in its CRC, and two payload bytes are missing.
        {"two bytes short", whole.size() - 2, false},
        {"cut in the last payload byte", whole.size() - 3, false},
        {"cut after the header", 27, false},
    };
    for (const auto& c : cases) {
        const auto v = Accept(std::vector<uint8_t>(whole.begin(), whole.begin() + long(c.datagramBytes)));
        ASSERT_TRUE(v) << c.name;
        // The view's size comes from the declared length, so it stays 31 however much arrived.
        EXPECT_EQ(v->size(), 31u) << c.name;
        // Received counts the datagram bytes from the length byte on; the 27-byte cut gives 11,
        // only header and two bytes.
        EXPECT_EQ(v->Received(), c.datagramBytes - 16) << c.name;
        EXPECT_EQ(bus::ReceivedWhole(*v), c.whole) << c.name;
    }
    // A frame that is not long is whole as it came; so is a view built from bytes.
    const auto normal = Accept(DeviceDatagram({3, 0xF8}));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->Received(), normal->size());
    EXPECT_TRUE(bus::ReceivedWhole(*normal));
    // A view built from a size and a fill byte counts everything as received.
    EXPECT_TRUE(bus::ReceivedWhole(bus::FrameView(40, 0)));
}

TEST(Receive, LongFrameViewIsBoundedByTheReceiveBuffer) {
    std::vector<uint8_t> payload(10, 0x22);
    payload[0] = 0xFF;  // declares 65,535 + 11 bytes
    payload[1] = 0xFF;
    const auto v = Accept(DeviceDatagram(payload, true));
    ASSERT_TRUE(v);
    // 0xFFFF cannot fit, so the view is cut at kMaxView; its last byte is padding.
    EXPECT_EQ(v->size(), bus::kMaxView);
    EXPECT_EQ(v->back(), 0);
    // 21 = 10 payload bytes + 9 header bytes + the 2 CRC bytes that arrived.
    EXPECT_EQ(v->Received(), 10u + 11u);
    EXPECT_FALSE(bus::ReceivedWhole(*v));
}

TEST(Receive, ParseAndFormatAddresses) {
    EXPECT_EQ(bus::ParseIpv4(QStringLiteral("127.0.0.2")), (Ipv4{127, 0, 0, 2}));
    // Refused are the empty string, three or five parts, an octet above 255, and non-digits.
    for (const char* bad : {"", "1.2.3", "1.2.3.256", "a.b.c.d", "1.2.3.4.5"})
        EXPECT_FALSE(bus::ParseIpv4(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(bus::FormatIpv4({10, 0, 5, 7}), QStringLiteral("10.0.5.7"));
}

TEST(Crc, SlicedRunsMatchTheBytewiseDefinition) {
    // Every length around the 8-byte blocks, against the one-bit-at-a-time definition.
    std::vector<uint8_t> bytes(67);
    // Varied but fixed bytes, so every failing length can be reproduced.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
    // Every length from 0 to 67 inclusive, so each tail length after an 8-byte block is run.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        uint16_t crc = 0;
        for (size_t i = 0; i < n; ++i) {
            // Reference register: each byte enters the top half, then each bit shifts out and
            // 0x1021 is xored in when the top bit was set; it starts at 0 with no final xor.
            crc ^= uint16_t(bytes[i] << 8);
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        }
        ASSERT_EQ(bus::Crc16(bytes.data(), n), crc) << n;
    }
}
