// The reply dispatcher's table: which replies are accepted, from whom, with
// which item, and what they leave in the shared state.
#include "bus_test_util.h"
#include "core/bus/bus_state.h"
#include "core/bus/crc.h"
#include "core/bus/dispatcher.h"
#include "core/bus/handoffs.h"
#include "core/bus/requests.h"
#include "core/bus/sensor_states.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using bustest::View;

namespace {

// Every table case makes S/D the pending pair. Senders differ from it only through the case's
// device field.
constexpr uint8_t S = 1, D = 12;  // the awaited device in every case

// One dispatched plain reply. setup runs after the state reset and the pending pair are set.
// recorded and failed are the expected LastReplyOp and ReplyFailed. check runs extra assertions on
// the shared state the reply should have written or left alone.
struct Case {
    const char* name;
    std::function<void()> setup;  // besides the pending pair S/D
    uint16_t op;
    uint8_t device;  // sender device (subnet S)
    std::vector<uint8_t> payload;
    int recorded;  // expected LastReplyOp (-1: not recorded)
    bool failed;
    std::function<void()> check;
};

// Prints the operation in hex with the sender, so a failing row shows which reply it sent.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " op=0x" << std::hex << c.op << std::dec << " from " << int(S) << '/' << int(c.device);
}

// Setup for rows that need nothing beyond the pending pair. It does the same as an empty setup but
// names that intent in the table.
void Pending() {}
// AC replies are matched against AcSubnet/AcDevice. AcLimitsFromPendingPairOnly shows that a reply
// from the pending pair alone is not recorded.
void Ac() {
    AcPanelState.AcSubnet = S;
    AcPanelState.AcDevice = D;
}
// Makes S/D the meter and sets the factor that scales its reading. Traced from the table: bytes
// 12, 3, 4, 5 read as 12.345, and factor 2 gives 24.69. With bytes 12, 10, 2, 3, each byte after
// the first is appended as its decimal digits, giving 12.1023.
void Meter(int factor) {
    MeterState.MeterSubnet = S;
    MeterState.MeterDevice = D;
    MeterState.MeterFactor = factor;
}

// A 16-byte payload with the four value bytes at 12..15 and zeros before them, so a shorter
// payload fails the length check.
std::vector<uint8_t> MeterPayload(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    std::vector<uint8_t> p(16, 0);
    p[12] = a, p[13] = b, p[14] = c, p[15] = d;
    return p;
}

// Payload: status, then the record number big-endian, then 11 field bytes 10..20, then a
// 20-character remark. The checks below read zone as the first field byte, year as the second and
// channel as the last.
std::vector<uint8_t> AlarmRecord(uint8_t status, uint16_t number) {
    std::vector<uint8_t> p{status, uint8_t(number >> 8), uint8_t(number)};
    for (uint8_t i = 0; i < 11; ++i) p.push_back(uint8_t(10 + i));
    const std::string remark = "Front door          ";
    p.insert(p.end(), remark.begin(), remark.end());
    return p;
}

class DispatcherTable : public ::testing::TestWithParam<Case> {};

// Each row starts from the reset state, with only the pending pair and its own setup in place, so
// no row sees another's leftovers.
TEST_P(DispatcherTable, AcceptsOrRejects) {
    const Case& c = GetParam();
    bus::ResetBusState();
    ResetBusReply();
    BusReplyState.PendingSubnet = S;
    BusReplyState.PendingDevice = D;
    if (c.setup) c.setup();
    // A plain frame from subnet S and the case's device, built by the shared View helper.
    DispatchBusFrame(View(c.op, S, c.device, c.payload));
    EXPECT_EQ(BusReplyState.LastReplyOp, c.recorded);
    EXPECT_EQ(BusReplyState.ReplyFailed, c.failed);
    if (c.check) c.check();
}

const Case kCases[] = {
    {"Scene", Pending, 0x0003, D, {}, 0x0003, false, {}},
    {"SceneFromAnotherDevice", Pending, 0x0003, 13, {}, -1, false, {}},
    {"SequenceOk", Pending, 0x001B, D, {0xF8}, 0x001B, false, {}},
    {"SequenceFailed", Pending, 0x001B, D, {0xF5}, -1, true, {}},
    {"SequenceOtherStatus", Pending, 0x001B, D, {0x01}, -1, false, {}},
    {"SequenceTooShort", Pending, 0x001B, D, {}, -1, false, {}},
    {"ChannelOk", [] { BusReplyState.PendingChannel = 2; }, 0x0032, D, {2, 0xF8, 50}, 0x0032, false, {}},
    {"ChannelOther", [] { BusReplyState.PendingChannel = 2; }, 0x0032, D, {3, 0xF8, 50}, -1, false, {}},
    {"ChannelFailed", [] { BusReplyState.PendingChannel = 2; }, 0x0032, D, {2, 0xF5}, -1, true, {}},
    // A failure for another channel of the same device does not fail this request.
    {"ChannelOtherFailed", [] { BusReplyState.PendingChannel = 2; }, 0x0032, D, {3, 0xF5}, -1, false, {}},
    {"ChannelWrongDevice", [] { BusReplyState.PendingChannel = 2; }, 0x0032, 13, {2, 0xF8}, -1, false, {}},
    {"ChannelTooShort", [] { BusReplyState.PendingChannel = 2; }, 0x0032, D, {2}, -1, false, {}},
    {"Levels", Pending, 0x0034, D, {3, 10, 20, 30}, 0x0034, false,
     [] { EXPECT_EQ(DeviceReadState.ChannelLevels, (std::vector<uint8_t>{10, 20, 30})); }},
    {"LevelsCountBeyondFrame", [] { DeviceReadState.ChannelLevels = {7}; }, 0x0034, D, {5, 10}, -1, false,
     [] { EXPECT_EQ(DeviceReadState.ChannelLevels, (std::vector<uint8_t>{7})); }},
    {"SecurityModeFromAnyone", Pending, 0x0105, 99, {}, 0x0105, false, {}},
    {"ZoneStatus", [] { BusReplyState.PendingItem = 3; }, 0x0107, D, {0xF8, 3, 0xF5}, 0x0107, false,
     [] {
         // Zone numbers are 1-based: the answer for zone 3 lands in slot 2 with its status byte
         // 0xF5.
         EXPECT_EQ(SecurityState.SecurityZones[2].ZoneNo, 3);
         EXPECT_EQ(SecurityState.SecurityZones[2].Status, 0xF5);
     }},
    {"ZoneStatusOtherZone", [] { BusReplyState.PendingItem = 3; }, 0x0107, D, {0xF8, 4, 0xF8}, -1, false,
     [] { EXPECT_EQ(SecurityState.SecurityZones[3].ZoneNo, 0); }},
    {"ZoneStatusFailed", [] { BusReplyState.PendingItem = 3; }, 0x0107, D, {0xF5}, -1, true, {}},
    {"ZoneStatusZoneNine", [] { BusReplyState.PendingItem = 9; }, 0x0107, D, {0xF8, 9, 0xF8}, 0x0107, false,
     [] {
         // Zone 9 is accepted as the answer but written to no slot: every stored zone keeps ZoneNo
         // 0.
         for (const auto& z : SecurityState.SecurityZones) EXPECT_EQ(z.ZoneNo, 0);
     }},
    {"ZoneStatusBroadcastAnswer", [] { BusReplyState.PendingItem = 1; }, 0x013D, D, {0xF8, 1, 0xF8}, 0x013D,
     false, [] { EXPECT_EQ(SecurityState.SecurityZones[0].Status, 0xF8); }},
    {"SecurityCommand", Pending, 0x010D, D, {}, 0x010D, false, {}},
    {"AlarmTypes", Pending, 0x0137, D, {1, 2, 3, 4, 5, 6, 7, 8}, 0x0137, false,
     [] {
         // Eight payload bytes give the alarm types of zones 1..8 in order and number each zone.
         // The three-byte row below leaves them untouched.
         for (int i = 0; i < 8; ++i) {
             EXPECT_EQ(SecurityState.SecurityZones[i].ZoneNo, i + 1);
             EXPECT_EQ(SecurityState.SecurityZones[i].AlarmType, i + 1);
         }
     }},
    {"AlarmTypesTooShort", Pending, 0x0137, D, {1, 2, 3}, -1, false,
     [] { EXPECT_EQ(SecurityState.SecurityZones[0].ZoneNo, 0); }},
    {"AlarmLogSpan", Pending, 0x0139, D, {0, 5, 0, 1, 1, 4}, 0x0139, false,
     [] {
         // Three big-endian 16-bit values: count 0x0005, first 0x0001 and last 0x0104 = 260.
         EXPECT_EQ(SecurityState.AlarmLogCount, 5);
         EXPECT_EQ(SecurityState.AlarmLogFirst, 1);
         EXPECT_EQ(SecurityState.AlarmLogLast, 260);
     }},
    {"AlarmLog2Span", Pending, 0x0175, D, {0, 2, 0, 1, 0, 2}, 0x0175, false,
     [] {
         // The second log's span fills only its own count. The first log's count stays 0.
         EXPECT_EQ(SecurityState.AlarmLog2Count, 2);
         EXPECT_EQ(SecurityState.AlarmLogCount, 0);
     }},
    {"AlarmRecord", [] { BusReplyState.PendingItem = 258; }, 0x013B, D, AlarmRecord(0xF8, 258), 0x013B, false,
     [] {
         // The number 258 = 0x0102 matches PendingItem, so the record is taken. The remark is kept
         // as received, trailing blanks included. AlarmRecordOtherNumber shows that a record for
         // another number leaves Index at 0.
         const auto& e = SecurityState.AlarmLogEntry;
         EXPECT_EQ(e.Status, 0xF8);
         EXPECT_EQ(e.Index, 258);
         EXPECT_EQ(e.Zone, 10);
         EXPECT_EQ(e.Year, 11);
         EXPECT_EQ(e.Channel, 20);
         EXPECT_EQ(e.Remark, QStringLiteral("Front door          "));
     }},
    {"AlarmRecordOtherNumber", [] { BusReplyState.PendingItem = 2; }, 0x0177, D, AlarmRecord(0xF8, 3), -1, false,
     [] { EXPECT_EQ(SecurityState.AlarmLogEntry.Index, 0); }},
    {"AlarmRecordTooShort", [] { BusReplyState.PendingItem = 2; }, 0x0177, D, {0xF8, 0, 2, 1, 2}, -1, false, {}},
    {"ZoneWriteOk", [] { BusReplyState.PendingItem = 4; }, 0x013F, D, {0xF8, 4}, 0x013F, false, {}},
    {"ZoneWriteOtherZone", [] { BusReplyState.PendingItem = 4; }, 0x013F, D, {0xF8, 5}, -1, false, {}},
    {"ZoneWriteFailed", [] { BusReplyState.PendingItem = 4; }, 0x013F, D, {0xF5}, -1, true, {}},
    {"AcLimits", Ac, 0x1901, D, {16, 30, 10, 26, 9, 9}, 0x1901, false,
     [] {
         // Traced: byte 0 (16) is the cool minimum and byte 3 (26) the heat maximum. The two
         // trailing bytes are not checked.
         EXPECT_EQ(AcPanelState.AcCoolMin, 16);
         EXPECT_EQ(AcPanelState.AcHeatMax, 26);
     }},
    {"AcLimitsFromPendingPairOnly", Pending, 0x1901, D, {16, 30, 10, 26}, -1, false, {}},
    {"MeterValue", [] { Meter(2); }, 0xD909, D, MeterPayload(12, 3, 4, 5), 0xD909, false,
     [] { EXPECT_NEAR(MeterState.MeterValue, 24.69, 1e-4); }},
    {"MeterValueDigitsRunTogether", [] { Meter(1); }, 0xD909, D, MeterPayload(12, 10, 2, 3), 0xD909, false,
     [] { EXPECT_NEAR(MeterState.MeterValue, 12.1023, 1e-4); }},
    {"MeterValueTooShort", [] { Meter(1); }, 0xD909, D, {1, 2, 3}, -1, false, {}},
    {"MeterEnergy", [] { Meter(1); }, 0xD91B, D, MeterPayload(0, 0, 0x0C, 0x80), 0xD91B, false,
     [] { EXPECT_FLOAT_EQ(MeterState.MeterEnergy, 1.0f); }},
    {"MeterFactor", [] { Meter(0); }, 0xD921, D, {1, 2}, 0xD921, false,
     [] { EXPECT_EQ(MeterState.MeterFactor, 258); }},
    {"MeterFromAnotherDevice", [] { Meter(0); }, 0xD921, 13, {1, 2}, -1, false,
     [] { EXPECT_EQ(MeterState.MeterFactor, 0); }},
    {"PowerState",
     [] {
         // Power replies are matched against the PowerRead pair. PowerFromPendingPairOnly shows
         // the pending pair is not enough.
         DeviceReadState.PowerReadSubnet = S;
         DeviceReadState.PowerReadDevice = D;
     },
     0xD971, D, {1, 77}, 0xD971, false, [] { EXPECT_EQ(DeviceReadState.PowerState, 77); }},
    {"PowerThreshold",
     [] {
         // The threshold comes from payload byte 0, 33, of a one-byte payload.
         DeviceReadState.PowerReadSubnet = S;
         DeviceReadState.PowerReadDevice = D;
     },
     0xD975, D, {33}, 0xD975, false, [] { EXPECT_EQ(DeviceReadState.PowerThreshold, 33); }},
    {"PowerFromPendingPairOnly", Pending, 0xD971, D, {1, 77}, -1, false, {}},
    {"SwitchOk", [] { BusReplyState.PendingItem = 5; }, 0xE01D, D, {5, 1}, 0xE01D, false, {}},
    {"SwitchOther", [] { BusReplyState.PendingItem = 5; }, 0xE01D, D, {6, 1}, -1, false, {}},
    {"ItemAbove255NeverMatches", [] { BusReplyState.PendingItem = 0x105; }, 0xE01D, D, {5, 1}, -1, false, {}},
    {"AcState", Ac, 0xE0ED, D, {1, 24, 0x32, 99, 21, 19, 99}, 0xE0ED, false,
     [] {
         // Byte 2, 0x32, splits into fan index 2 (low nibble) and mode index 3 (high nibble).
         // Bytes 3 and 6 (99) are not checked.
         EXPECT_EQ(AcPanelState.AcPower, 1);
         EXPECT_EQ(AcPanelState.AcCoolSetPoint, 24);
         EXPECT_EQ(AcPanelState.AcFanIndex, 2);
         EXPECT_EQ(AcPanelState.AcModeIndex, 3);
         EXPECT_EQ(AcPanelState.AcCurrentTemp, 21);
         EXPECT_EQ(AcPanelState.AcHeatSetPoint, 19);
     }},
    {"AcStateTooShort", Ac, 0xE0ED, D, {1, 24, 0x32}, -1, false, [] { EXPECT_EQ(AcPanelState.AcPower, 0); }},
    {"AcOtherPanelAnswer", Ac, 0xE0EF, D, {0xF5}, -1, true, {}},
    {"AcUnit", Ac, 0xE121, D, {1}, 0xE121, false, [] { EXPECT_EQ(AcPanelState.AcTempUnit, 1); }},
    {"AcLists", Ac, 0xE125, D, {2, 1, 3, 0, 0, 3, 0, 1, 2}, 0xE125, false,
     [] {
         // Traced: fan count at byte 0 with fan slots at bytes 1..4, so 2 gives {1, 3}. Mode count
         // at byte 5, with modes from byte 6, so 3 gives {0, 1, 2}. AcListsCountBeyondFrame claims
         // 9 modes with one byte present and is rejected.
         EXPECT_EQ(AcPanelState.AcFanList, (std::vector<uint8_t>{1, 3}));
         EXPECT_EQ(AcPanelState.AcModeList, (std::vector<uint8_t>{0, 1, 2}));
     }},
    {"AcListsNoFans", [] { Ac(), AcPanelState.AcFanList = {9}; }, 0xE125, D, {0, 0, 0, 0, 0, 1, 2}, 0xE125, false,
     [] {
         // The old list {9} is replaced by an empty one. The mode count is still read at byte 5
         // with no fans present.
         EXPECT_TRUE(AcPanelState.AcFanList.empty());
         EXPECT_EQ(AcPanelState.AcModeList, (std::vector<uint8_t>{2}));
     }},
    {"AcListsCountBeyondFrame", Ac, 0xE125, D, {2, 1, 3, 0, 0, 9, 0}, -1, false, {}},
    {"GenericCommand", Pending, 0xE3D5, D, {}, 0xE3D5, false, {}},
    {"AcControlFailed", Ac, 0xE3D9, D, {0xF5}, -1, true, {}},
    {"AcControlOk", Ac, 0xE3D9, D, {4, 24}, 0xE3D9, false, {}},
    {"CurtainFromAnyone", [] { BusReplyState.PendingItem = 2; }, 0xE3E1, 77, {2, 1}, 0xE3E1, false, {}},
    {"CurtainOtherItem", [] { BusReplyState.PendingItem = 2; }, 0xE3E1, D, {1, 1}, -1, false, {}},
    {"CurtainStatus",
     [] {
         // Curtain status needs both the CurtainRead pair and the pending item, which is the
         // curtain number in payload byte 0.
         DeviceReadState.CurtainReadSubnet = S;
         DeviceReadState.CurtainReadDevice = D;
         BusReplyState.PendingItem = 1;
     },
     0xE3E3, D, {1, 2}, 0xE3E3, false, [] { EXPECT_EQ(DeviceReadState.CurtainStatus, 2); }},
    {"CurtainStatusOtherCurtain",
     [] {
         // A status for curtain 2 while curtain 1 is awaited leaves CurtainStatus at 0.
         DeviceReadState.CurtainReadSubnet = S;
         DeviceReadState.CurtainReadDevice = D;
         BusReplyState.PendingItem = 1;
     },
     0xE3E3, D, {2, 2}, -1, false, [] { EXPECT_EQ(DeviceReadState.CurtainStatus, 0); }},
    {"GatewayCommand", [] { BusReplyState.PendingItem = 7; }, 0xF117, D, {7, 0}, 0xF117, false, {}},
    {"GatewayCommandOther", [] { BusReplyState.PendingItem = 7; }, 0xF117, D, {8, 0}, -1, false, {}},
    {"UnknownOperation", Pending, 0x0101, D, {0xF5}, -1, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DispatcherTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Same starting state as the table. TearDown clears the hooks because the handlers registered in
// PlayerFramesGoToTheRegisteredHandlers capture that test's local vectors by reference.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        bus::ResetBusState();
        ResetBusReply();
        BusReplyState.PendingSubnet = S;
        BusReplyState.PendingDevice = D;
    }
    void TearDown() override { bus::Hooks() = {}; }
};

TEST_F(Dispatcher, SensorAndInputFramesAreCopiedBoundedAndZeroFilled) {
    DeviceReadState.SensorReadSubnet = S;
    DeviceReadState.SensorReadDevice = D;
    // Prefilled with 0xEE so old bytes left past the new copy would show.
    DeviceReadState.SensorReplyFrame.fill(0xEE);
    const auto small = View(0xDB01, S, D, {1, 0, 1});
    DispatchBusFrame(small);
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xDB01);
    const auto& frame = DeviceReadState.SensorReplyFrame;
    // The copy holds the frame's first length-byte bytes: 3 payload bytes + 11 = 14.
    EXPECT_TRUE(std::equal(small.begin(), small.begin() + small[0], frame.begin()));
    EXPECT_EQ(frame[small[0]], 0);  // the rest reads 0, not the old bytes
    EXPECT_EQ(frame[99], 0);

    // A long reply fills the 100 bytes and no more.
    DeviceReadState.InputReadSubnet = S;
    // A 69-byte payload makes length byte 80. Payload byte i sits at frame index 9 + i, so index
    // 77 holds 68 and index 80 is zero fill.
    DeviceReadState.InputReadDevice = D;
    std::vector<uint8_t> payload(69, 0);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i);
    DispatchBusFrame(View(0x012D, S, D, payload));  // length byte 80
    EXPECT_EQ(BusReplyState.LastReplyOp, 0x012D);
    EXPECT_EQ(DeviceReadState.InputReplyFrame[0], 80);
    EXPECT_EQ(DeviceReadState.InputReplyFrame[9 + 68], 68);
    EXPECT_EQ(DeviceReadState.InputReplyFrame[80], 0);

    // A long frame whose length byte (0xFF) exceeds the buffer is capped.
    std::vector<uint8_t> longPayload(150, 7);
    // Bytes 0..1 declare 150 payload bytes for the long form (the final true). Its length byte is
    // 0xFF, beyond the 100-byte buffer, so byte 99 is the last one copied.
    longPayload[0] = 0;
    longPayload[1] = 150;
    DispatchBusFrame(View(0x012D, S, D, longPayload, true));
    EXPECT_EQ(DeviceReadState.InputReplyFrame[0], 0xFF);
    EXPECT_EQ(DeviceReadState.InputReplyFrame[99], 7);
}

// A plain reply whose length byte claims more than its datagram carries (the
// CRC at the datagram's end is right, so the receive filter accepts it): the
// kept copy reads only the payload that arrived, never its CRC bytes or the
// zero fill behind them.
TEST_F(Dispatcher, SensorRepliesClaimingMoreThanArrivedAreReadOnlyAsFarAsTheyArrived) {
    DeviceReadState.SensorReadSubnet = DeviceReadState.InputReadSubnet = S;
    DeviceReadState.SensorReadDevice = DeviceReadState.InputReadDevice = D;
    const bus::Ipv4 panel{127, 0, 0, 2}, sender{127, 0, 0, 11};
    // Builds a datagram and overwrites its length byte with the claimed value. It then recomputes
    // the CRC over the bytes from the view offset up to the last two, so AcceptDatagram still
    // accepts it, and dispatches the view.
    auto receive = [&](uint16_t op, const std::vector<uint8_t>& payload, uint8_t claimed) {
        bus::FrameHeader h;
        h.senderIP = sender;
        h.senderSubnet = S;
        h.senderDevice = D;
        h.operation = op;
        std::vector<uint8_t> d = bus::BuildDatagram(h, payload);
        d[bus::kViewOffset] = claimed;
        const uint16_t crc = bus::Crc16(d.data() + bus::kViewOffset, d.size() - bus::kViewOffset - 2);
        d[d.size() - 2] = uint8_t(crc >> 8);
        d[d.size() - 1] = uint8_t(crc);
        const auto view = bus::AcceptDatagram(d.data(), d.size(), sender, panel);
        ASSERT_TRUE(view);
        DispatchBusFrame(*view);
        EXPECT_EQ(BusReplyState.LastReplyOp, op);
    };

    // Three contacts arrive; the length byte claims 40 bytes.
    receive(0xDB01, {1, 2, 0}, 40);
    // The claim of 40 is ignored past what arrived: the payload ends after its 3 bytes. Contacts 4
    // and 5 would be the CRC, and 6 would be the zero fill.
    const auto& dry = DeviceReadState.SensorReplyFrame;
    EXPECT_EQ(bus::SensorReplyPayloadEnd(dry), bus::view::Payload + 3);
    EXPECT_EQ(bus::ContactState(dry, 3), std::optional<uint8_t>(0));
    EXPECT_EQ(bus::ContactState(dry, 4), std::nullopt) << "a CRC byte, not a contact";
    EXPECT_EQ(bus::ContactState(dry, 5), std::nullopt) << "the other CRC byte";
    EXPECT_EQ(bus::ContactState(dry, 6), std::nullopt) << "the fill, not a contact at 0";

    // Four inputs announced, their kinds and three states arrive.
    receive(0x012D, {0, 4, 1, 1, 1, 1, 0, 1, 0}, 60);
    // Payload bytes 0..1 announce 4 inputs, the next four are their kinds, and only three states
    // follow. The fourth state would be a CRC byte, so there is none.
    const auto& inputs = DeviceReadState.InputReplyFrame;
    const auto third = bus::FourInputState(inputs, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->state, 0);
    EXPECT_EQ(bus::FourInputState(inputs, 4), std::nullopt) << "its state would be a CRC byte";

    // A length byte that claims less than arrived still bounds the copy.
    receive(0xDB01, {1, 2, 0, 1}, 11 + 2);
    // A length byte of 13 covers two payload bytes. Contact 3's byte arrived but lies past the
    // length byte, so it has no state.
    EXPECT_EQ(bus::ContactState(dry, 2), std::optional<uint8_t>(2));
    EXPECT_EQ(bus::ContactState(dry, 3), std::nullopt);
}

// A long reply from S/D as the receive step hands it on: payload bytes 0..1
// declare `declared` payload bytes (when the payload has them), and only the
// datagram's first `keep` bytes arrive (all of it by default).
bus::FrameView LongReply(uint16_t op, std::vector<uint8_t> payload, size_t declared, size_t keep = SIZE_MAX) {
    // The declared count goes big-endian into payload bytes 0..1. A payload shorter than two bytes
    // is left as is.
    if (payload.size() >= 2) {
        payload[0] = uint8_t(declared >> 8);
        payload[1] = uint8_t(declared);
    }
    bus::FrameHeader h;
    h.senderIP = {127, 0, 0, 11};
    h.senderSubnet = S;
    h.senderDevice = D;
    h.operation = op;
    // The final true builds the long form. The datagram is then cut to keep bytes to model a reply
    // truncated in transit.
    std::vector<uint8_t> d = bus::BuildDatagram(h, payload, true);
    d.resize(std::min(d.size(), keep));
    const auto view = bus::AcceptDatagram(d.data(), d.size(), h.senderIP, bus::Ipv4{127, 0, 0, 2});
    // A rejected datagram gives an empty view. The callers assert a size of at least 11, so a
    // rejection fails the test instead of passing as an ignored frame.
    return view ? *view : bus::FrameView();
}

// Every datagram ends with its CRC, a long frame's too (never checked): the
// contacts of a dry-contact reply are the payload bytes that came before it,
// whatever the frame declares, never its CRC bytes or the zero padding.
TEST_F(Dispatcher, SensorContactsAreOnlyPayloadBytesThatArrived) {
    DeviceReadState.SensorReadSubnet = S;
    DeviceReadState.SensorReadDevice = D;
    using Contacts = std::vector<uint8_t>;
    // In the long cases bytes 0..1 are overwritten with the declared length, so the first two
    // contacts read 0 and 6.
    const Contacts six{0, 0, 1, 0, 1, 2};
    struct Case {
        const char* name;
        bus::FrameView view;
        // The state of contact i + 1 is contacts[i]. The contacts just past them and contact 40
        // must have none.
        Contacts contacts; // the states of contacts 1..n; contact n + 1 has none
    } cases[] = {
        {"plain", View(0xDB01, S, D, {1, 0, 1, 2}), {1, 0, 1, 2}},
        {"plain, no payload", View(0xDB01, S, D, {}), {}},
        {"long", LongReply(0xDB01, six, 6), {0, 6, 1, 0, 1, 2}}, // bytes 0..1 are its length
        {"long, no payload: its CRC where its length would be", LongReply(0xDB01, {}, 0), {}},
        {"long, declaring more than it brought", LongReply(0xDB01, {0, 0, 1, 0, 1}, 20), {0, 20, 1, 0, 1}},
        {"long, cut on the way (its last two bytes read as its CRC)",
         LongReply(0xDB01, six, 6, 25 + 4),
         {0, 6}},
        {"long, cut after the header", LongReply(0xDB01, six, 6, 27), {}},
    };
    // In the cut cases a long datagram has 25 bytes before its payload. Keeping 29 leaves 4
    // payload bytes, whose last two are taken as the CRC, so only 0, 6 remain. Keeping 27 leaves
    // only the CRC.
    const auto& frame = DeviceReadState.SensorReplyFrame;
    for (const auto& c : cases) {
        ASSERT_GE(c.view.size(), 11u) << c.name;
        ResetBusReply();
        // Each case refills the buffer with 0xEE and resets the reply state, so a case cannot pass
        // on the previous one's copy.
        DeviceReadState.SensorReplyFrame.fill(0xEE);
        DispatchBusFrame(c.view);
        EXPECT_EQ(BusReplyState.LastReplyOp, 0xDB01) << c.name;
        EXPECT_EQ(bus::SensorReplyPayloadEnd(frame), bus::view::Payload + c.contacts.size()) << c.name;
        for (size_t i = 0; i < c.contacts.size(); ++i)
            EXPECT_EQ(bus::ContactState(frame, int(i) + 1), std::optional<uint8_t>(c.contacts[i]))
                << c.name << ", contact " << i + 1;
        for (int beyond : {int(c.contacts.size()) + 1, int(c.contacts.size()) + 2, 40})
            EXPECT_EQ(bus::ContactState(frame, beyond), std::nullopt) << c.name << ", contact " << beyond;
    }

    // A four-input sensor's long reply without payload has no input either.
    DeviceReadState.InputReadSubnet = S;
    // A long input reply with no payload has its payload end at the payload start, so even input 1
    // has no state.
    DeviceReadState.InputReadDevice = D;
    DispatchBusFrame(LongReply(0x012D, {}, 0));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0x012D);
    EXPECT_EQ(bus::SensorReplyPayloadEnd(DeviceReadState.InputReplyFrame), bus::view::Payload);
    EXPECT_EQ(bus::FourInputState(DeviceReadState.InputReplyFrame, 1), std::nullopt);
}

// The other rows read a long reply as far as it arrived too: one whose bytes
// a row reads did not all come is ignored, as a short frame is.
TEST_F(Dispatcher, LongRepliesCutShortAreReadOnlyAsFarAsTheyArrived) {
    // Both the meter and the AC panel are S/D, so each case is accepted or refused only on how
    // much of it arrived.
    Meter(1);
    Ac();
    std::vector<uint8_t> meter = MeterPayload(12, 3, 4, 5);
    // Bytes 0..1 are overwritten with the declared length. The AC fields follow from byte 2.
    const std::vector<uint8_t> acState{0, 0, 1, 24, 0x21, 0, 22, 20};
    struct Case {
        const char* name;
        uint16_t op;
        bus::FrameView view;
        bool recorded;
    } cases[] = {
        {"meter value", 0xD909, LongReply(0xD909, meter, 16), true},
        {"meter value, cut before its last two bytes", 0xD909, LongReply(0xD909, meter, 16, 25 + 14), false},
        {"meter value, declaring more than it brought", 0xD909,
         LongReply(0xD909, std::vector<uint8_t>(meter.begin(), meter.begin() + 14), 16), false},
        {"AC state", 0xE0ED, LongReply(0xE0ED, acState, 8), true},
        {"AC state, cut", 0xE0ED, LongReply(0xE0ED, acState, 8, 25 + 5), false},
        {"AC state, no payload", 0xE0ED, LongReply(0xE0ED, {}, 0), false},
    };
    for (const auto& c : cases) {
        ASSERT_GE(c.view.size(), 11u) << c.name;
        ResetBusReply();
        // Cleared so the check after the loop sees only the final dispatch.
        MeterState.MeterValue = 0;
        DispatchBusFrame(c.view);
        EXPECT_EQ(BusReplyState.LastReplyOp, c.recorded ? c.op : -1) << c.name;
    }
    DispatchBusFrame(LongReply(0xD909, meter, 16));
    // 12, 3, 4, 5 with factor 1 reads 12.345.
    EXPECT_NEAR(MeterState.MeterValue, 12.345, 1e-4);

    // A queued copy holds the bytes that came, never the padding past them.
    BusCloseFlags.CollectReplies = true;
    // The reply declares 40 bytes but 4 payload bytes arrived. Received() counts them with the 11
    // frame bytes, and the queued copy ends there.
    const bus::FrameView cut = LongReply(0x0003, {0, 0, 1, 2}, 40);
    ASSERT_EQ(cut.Received(), 4u + 11u);
    DispatchBusFrame(cut);
    ASSERT_EQ(ReplyQueue.ReplyQueue.size(), 1u);
    EXPECT_EQ(ReplyQueue.ReplyQueue[0], std::vector<uint8_t>(cut.begin(), cut.begin() + 15));
}

TEST_F(Dispatcher, QueuesConfirmableRepliesFromAnyDeviceWhileCollecting) {
    // While collecting, confirmable replies are queued from any device.
    BusCloseFlags.CollectReplies = true;
    // Device 44 is not the pending device, so the reply is queued but not recorded.
    DispatchBusFrame(View(0x0003, S, 44, {1, 2}));  // another device: queued, not recorded
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    DispatchBusFrame(View(0x0034, S, D, {1, 5}));  // not a queued row
    DispatchBusFrame(View(0x0032, S, 45, {1, 0xF5}));
    DispatchBusFrame(View(0xE3E1, S, 46, {9}));
    // Four frames are queued: 0x0034 is not a queued operation. The 0xF5 from device 45 does not
    // set ReplyFailed, since 45 is not the pending device.
    DispatchBusFrame(View(0xF117, S, 47, {}));  // too short to record, still queued
    ASSERT_EQ(ReplyQueue.ReplyQueue.size(), 4u);
    // first[0] is the length byte, 2 + 11 = 13. The copy starts at that byte and stops before the
    // CRC.
    const auto first = View(0x0003, S, 44, {1, 2});  // queued from its length byte on, CRC left out
    EXPECT_EQ(ReplyQueue.ReplyQueue[0], std::vector<uint8_t>(first.begin(), first.begin() + first[0]));
    // Index 2 of a queued copy is the sender device.
    EXPECT_EQ(ReplyQueue.ReplyQueue[1][2], 45);
    EXPECT_FALSE(BusReplyState.ReplyFailed);

    // Once collecting stops, a reply from the pending pair is recorded and nothing new is queued.
    BusCloseFlags.CollectReplies = false;
    DispatchBusFrame(View(0x0003, S, D, {}));
    EXPECT_EQ(ReplyQueue.ReplyQueue.size(), 4u);
    EXPECT_EQ(BusReplyState.LastReplyOp, 0x0003);
}

TEST_F(Dispatcher, PlayerFramesGoToTheRegisteredHandlers) {
    std::vector<uint16_t> melvane, lists;
    // Nothing registered: the frames are dropped quietly.
    DispatchBusFrame(View(0x192F, S, D, bustest::Text("#Z1,ON,SRC1,VOL5\r")));
    DispatchBusFrame(View(0x02E1, S, D, {1, 2}));
    bus::Hooks().HandleMelvaneFrame = [&](const bus::FrameView& v) { melvane.push_back(bus::ViewOperation(v)); };
    bus::Hooks().HandleListReply = [&](const bus::FrameView& v) { lists.push_back(bus::ViewOperation(v)); };
    // The sender 9/9 is not the pending pair. 0x0210 belongs to neither handler and is dropped.
    for (uint16_t op : {0x020B, 0x0211, 0x0217, 0x027F, 0x192F, 0x02E1, 0x02E3, 0x02E5, 0x02E7, 0x0210})
        DispatchBusFrame(View(op, 9, 9, {0, 1, 2}));
    EXPECT_EQ(melvane, (std::vector<uint16_t>{0x020B, 0x0211, 0x0217, 0x027F, 0x192F}));
    EXPECT_EQ(lists, (std::vector<uint16_t>{0x02E1, 0x02E3, 0x02E5, 0x02E7}));
    // Player frames are handed to their handlers and never recorded as the awaited reply.
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

TEST_F(Dispatcher, ShortAndEmptyViewsAreIgnored) {
    // An empty view, a 6-byte one and a 10-byte one (one byte short of a frame header) are all
    // dropped before any field is read.
    DispatchBusFrame({});
    DispatchBusFrame({11, S, D, 0, 0, 0x00});
    auto v = View(0x0003, S, D, {});
    v.resize(10);
    DispatchBusFrame(v);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

}  // namespace
