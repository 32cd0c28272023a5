// The request routines against the simulated devices on loopback: what each
// sends, what it awaits, and how the wait ends (reply, timeout and resend,
// failure status, ZoneReadStop, AppClosing, nested requests).
#include "core/bus/bus_state.h"
#include "core/bus/dispatcher.h"
#include "core/bus/handoffs.h"
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tests/support/answer_waits.h"
#include "tests/support/when_true.h"
#include "tools/busdev/busdev.h"
#include "tools/busdev/models.h"

#include <QTimer>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace {

// S is the subnet for the panel (PanelSubnet in SetUp) and for every simulated device, so each
// request in this file targets subnet 1.
constexpr uint8_t S = 1;
// Device IDs on subnet S; each value is also the ID the simulator answers as, and the ID the table
// rows below expect as target.
enum Dev : uint8_t {
    Dimmer = 12, Scene = 20, Switch = 21, Curtain = 22, Ac = 23, Sensor = 24, Inputs = 25, Power = 26,
    Meter = 27, Security = 28, Lists = 29, Command = 30, Nuvo = 31, Dimmer2 = 40
};

// What the player's list reply handler does with a list reply: the request
// routines wait for it to record the reply.
void ListReplyHandler(const bus::FrameView& v) {
    // A list reply from any pair other than the pending request's target is dropped before its
    // payload is looked at.
    if (v[1] != BusReplyState.PendingSubnet || v[2] != BusReplyState.PendingDevice) return;
    const uint16_t op = bus::ViewOperation(v);
    const uint8_t* p = v.data() + bus::view::Payload;
    const auto& r = BusReplyState;
    // A list reply op is taken only when its echoed bytes match the pending items. 0x02E1 checks
    // payload byte 0 and 0x02E3 checks byte 2, both against PendingItem. 0x02E5 checks bytes 0 and
    // 1 against PendingItem and PendingItem2. 0x02E7 checks bytes 2 to 4 against all three. For
    // example, a 0x02E5 reply whose payload starts 3, 4 counts only while PendingItem is 3 and
    // PendingItem2 is 4.
    const bool ok = (op == 0x02E1 && p[0] == r.PendingItem) || (op == 0x02E3 && p[2] == r.PendingItem) ||
                    (op == 0x02E5 && p[0] == r.PendingItem && p[1] == r.PendingItem2) ||
                    (op == 0x02E7 && p[2] == r.PendingItem && p[3] == r.PendingItem2 && p[4] == r.PendingItem3);
    // LastReplyOp is the record the waiting routine looks for; a reply that fails the match leaves
    // it as it was.
    if (ok) BusReplyState.LastReplyOp = op;
}

class Requests : public ::testing::Test {
protected:
    void SetUp() override {
        bus::ResetBusState();
        // ASSERT_NE stops SetUp when FreeUdpPort yields 0, before any socket is opened on it.
        port = busdev::FreeUdpPort();
        ASSERT_NE(port, 0);
        // The port goes into Settings before OpenBusSocket, and the socket is open before
        // StartReceiver reads from it.
        bus::Settings().Port = port;
        PanelNetwork.PanelSubnet = S;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        StartReceiver();
        // The second field, 3, matches the three sends a silent device gets below. Tests that want
        // a silent device to time out quickly lower ReplyTimeoutMs themselves.
        bus::Timing() = {support::kAnsweredReplyMs, 3}; // answered requests return long before this
        // Without this hook, no list reply would be recorded and the Op02E0 to Op02E6 rows could
        // not end their wait on a reply.
        bus::Hooks().HandleListReply = ListReplyHandler;

        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.11"), port);
        dimmer = &sim->Add<busdev::Dimmer>(S, Dimmer, 4);
        // Only devices whose behaviour a test switches through SetBehaviour go into devices.
        // Dimmer, Inputs and Nuvo keep typed pointers for their model fields instead.
        devices[Dimmer2] = &sim->Add<busdev::Dimmer>(S, Dimmer2, 4);
        devices[Scene] = &sim->Add<busdev::SceneModule>(S, Scene);
        sim->Add<busdev::UniversalSwitch>(S, Switch);
        sim->Add<busdev::CurtainModule>(S, Curtain, 2);
        devices[Ac] = &sim->Add<busdev::AcPanel>(S, Ac);
        sim->Add<busdev::DryContactSensor>(S, Sensor, 4);
        sensor = &sim->Add<busdev::InputSensor>(S, Inputs);
        sim->Add<busdev::PowerSensor>(S, Power);
        sim->Add<busdev::Meter>(S, Meter);
        devices[Security] = &sim->Add<busdev::SecurityModule>(S, Security);
        sim->Add<busdev::PlayerLists>(S, Lists);
        sim->Add<busdev::CommandModule>(S, Command);
        nuvo = &sim->Add<busdev::NuvoGateway>(S, Nuvo);
        // Tests run only once Start succeeds, so every request meets a listening simulator.
        ASSERT_TRUE(sim->Start());
    }
    // The simulator stops first so no more frames reach the receiver. Then the socket closes, and
    // the global timing, hooks, network and bus state go back to defaults for the next test.
    void TearDown() override {
        sim->Stop();
        StopReceiver();
        bus::CloseBusSocket();
        bus::Timing() = {};
        bus::Hooks() = {};
        PanelNetwork = {};
        bus::ResetBusState();
    }

    void SetBehaviour(uint8_t device, busdev::Behaviour b) {
        // at() throws for an ID not in devices, so only Dimmer2, Scene, Ac and Security can be
        // switched this way.
        devices.at(device)->behaviour = b;
    }

    std::vector<busdev::Received> Sent(size_t atLeast) {
        // Waits up to 2000 ms for at least atLeast frames, then returns the whole journal as it
        // stands. Callers still check its exact size, which catches both too few frames and extra
        // resends.
        sim->WaitForJournal([&](const auto& j) { return j.size() >= atLeast; }, 2000);
        return sim->Journal();
    }

    uint16_t port = 0;
    std::unique_ptr<busdev::Simulator> sim;
    busdev::Dimmer* dimmer = nullptr;
    busdev::InputSensor* sensor = nullptr;
    busdev::NuvoGateway* nuvo = nullptr;
    std::map<uint8_t, busdev::Device*> devices;
};

// ---- Each routine: datagram, awaited fields, stored values --------------------

struct Routine {
    // One row per request routine. call runs it and returns its result. op, device and payload are
    // what the simulator must receive. check asserts the target fields the routine left set and
    // what the reply stored.
    const char* name;
    std::function<bool()> call;
    uint16_t op;
    uint8_t device;
    std::vector<uint8_t> payload;
    std::function<void()> check;  // awaited fields and what the reply left
};

// Most routines leave their target pair in BusReplyState after return; the AC and meter routines
// record it in their own state instead.
void Pair(uint8_t device) {
    EXPECT_EQ(BusReplyState.PendingSubnet, S);
    EXPECT_EQ(BusReplyState.PendingDevice, device);
}
void AcPair() {
    EXPECT_EQ(AcPanelState.AcSubnet, S);
    EXPECT_EQ(AcPanelState.AcDevice, Ac);
}
void MeterPair() {
    EXPECT_EQ(MeterState.MeterSubnet, S);
    EXPECT_EQ(MeterState.MeterDevice, Meter);
}

// Rows run in order within one test, so later rows may rely on earlier ones. Op0033 expects the
// level Op0031 set. Op0031's 0x0102 argument goes out high byte first, as 1, 2.
const Routine kRoutines[] = {
    {"Op0002", [] { return SendWaitOp0002(S, Scene, 3, 4); }, 0x0002, Scene, {3, 4}, [] { Pair(Scene); }},
    {"Op001A", [] { return SendWaitOp001A(S, Scene, 1, 5); }, 0x001A, Scene, {1, 5}, [] { Pair(Scene); }},
    {"Op0031",
     [] { return SendWaitOp0031(S, Dimmer, 3, 80, 0x0102); },
     0x0031,
     Dimmer,
     {3, 80, 1, 2},
     [] {
         Pair(Dimmer);
         EXPECT_EQ(BusReplyState.PendingChannel, 3);
     }},
    {"Op0033",
     [] { return SendWaitOp0033(S, Dimmer); },
     0x0033,
     Dimmer,
     {},
     [] {
         Pair(Dimmer);
         // Channel numbers count from 1, so Op0031's level 80 on channel 3 lands at index 2.
         EXPECT_EQ(DeviceReadState.ChannelLevels, (std::vector<uint8_t>{0, 0, 80, 0}));  // set by Op0031
     }},
    {"Op0104",
     [] { return SendWaitOp0104(S, Security, 2, 0); },
     0x0104,
     Security,
     {2, 0},
     [] { Pair(Security); }},
    {"Op0106",
     [] { return SendWaitOp0106(S, Security, 3); },
     0x0106,
     Security,
     {3},
     [] {
         Pair(Security);
         EXPECT_EQ(BusReplyState.PendingItem, 3);
         // Zones are indexed from 0, so zone 3's status sits in SecurityZones[2].
         EXPECT_EQ(SecurityState.SecurityZones[2].Status, 0xF8);
     }},
    {"Op010C",
     [] { return SendWaitOp010C(S, Security, 1, 0x0203, 4, 5); },
     0x010C,
     Security,
     {1, 2, 3, 4, 5},
     [] { Pair(Security); }},
    {"Op012C",
     [] { return SendWaitOp012C(S, Inputs); },
     0x012C,
     Inputs,
     {},
     [] {
         EXPECT_EQ(DeviceReadState.InputReadSubnet, S);
         EXPECT_EQ(DeviceReadState.InputReadDevice, Inputs);
         EXPECT_EQ(DeviceReadState.InputReplyFrame[9 + 1], 4);  // four inputs
     }},
    {"Op0136",
     [] { return SendWaitOp0136(S, Security); },
     0x0136,
     Security,
     {},
     [] { EXPECT_EQ(SecurityState.SecurityZones[7].ZoneNo, 8); }},
    // The module's records are dated 14 December 2026.
    {"Op0138",
     [] { return SendWaitOp0138(S, Security, 26, 12, 1, 26, 12, 31); },
     0x0138,
     Security,
     {26, 12, 1, 26, 12, 31},
     [] {
         EXPECT_EQ(SecurityState.AlarmLogCount, 3);
         EXPECT_EQ(SecurityState.AlarmLogLast, 3);
     }},
    {"Op013A",
     [] { return SendWaitOp013A(S, Security, 2); },
     0x013A,
     Security,
     {0, 2},
     [] {
         // Index 2 goes out as two bytes, 0 then 2. The reply's entry lands in AlarmLogEntry, with
         // Remark space-padded to 20 characters.
         EXPECT_EQ(BusReplyState.PendingItem, 2);
         EXPECT_EQ(SecurityState.AlarmLogEntry.Index, 2);
         EXPECT_EQ(SecurityState.AlarmLogEntry.Zone, 2);
         EXPECT_EQ(SecurityState.AlarmLogEntry.Remark, QStringLiteral("Alarm 2").leftJustified(20));
     }},
    {"Op013E",
     [] { return SendWaitOp013E(S, Security, 4, 0xF5); },
     0x013E,
     Security,
     {4, 0xF5},
     [] { EXPECT_EQ(BusReplyState.PendingItem, 4); }},
    {"Op0174",
     [] { return SendWaitOp0174(S, Security, 26, 1, 1, 26, 12, 31); },
     0x0174,
     Security,
     {26, 1, 1, 26, 12, 31},
     [] { EXPECT_EQ(SecurityState.AlarmLog2Count, 1); }},
    {"Op0176",
     [] { return SendWaitOp0176(S, Security, 1); },
     0x0176,
     Security,
     {0, 1},
     [] { EXPECT_EQ(SecurityState.AlarmLogEntry.Index, 1); }},
    {"Op02E0",
     [] { return SendWaitOp02E0(S, Lists, 1); },
     0x02E0,
     Lists,
     {1},
     [] { EXPECT_EQ(BusReplyState.PendingItem, 1); }},
    {"Op02E2",
     [] { return SendWaitOp02E2(S, Lists, 1, 2); },
     0x02E2,
     Lists,
     {1, 2},
     [] { EXPECT_EQ(BusReplyState.PendingItem2, 2); }},
    {"Op02E4",
     [] { return SendWaitOp02E4(S, Lists, 3, 4); },
     0x02E4,
     Lists,
     {3, 4},
     [] { EXPECT_EQ(BusReplyState.PendingItem2, 4); }},
    {"Op02E6",
     [] { return SendWaitOp02E6(S, Lists, 1, 2, 3); },
     0x02E6,
     Lists,
     {1, 2, 3},
     [] { EXPECT_EQ(BusReplyState.PendingItem3, 3); }},
    // Waits even when told not to.
    {"Op1900",
     [] { return SendWaitOp1900(S, Ac, false); },
     0x1900,
     Ac,
     {},
     [] {
         AcPair();
         EXPECT_EQ(AcPanelState.AcCoolMin, 16);
         EXPECT_EQ(AcPanelState.AcHeatMax, 26);
     }},
    {"OpD908",
     [] {
         // MeterFactor is set before the send, so the reading stored from the reply is the one
         // taken with factor 2, checked to within 1e-4.
         MeterState.MeterFactor = 2;
         return SendWaitOpD908(S, Meter);
     },
     0xD908,
     Meter,
     {},
     [] {
         MeterPair();
         EXPECT_NEAR(MeterState.MeterValue, 24.69, 1e-4);
     }},
    {"OpD91A",
     [] {
         MeterState.MeterFactor = 1;
         return SendWaitOpD91A(S, Meter);
     },
     0xD91A,
     Meter,
     {},
     [] { EXPECT_FLOAT_EQ(MeterState.MeterEnergy, 1.0f); }},
    {"OpD920",
     [] { return SendWaitOpD920(S, Meter); },
     0xD920,
     Meter,
     {},
     [] { EXPECT_EQ(MeterState.MeterFactor, 1); }},
    {"OpD970",
     [] {
         // PowerState is preset to 9 so the check proves the reply overwrote it with 0.
         DeviceReadState.PowerState = 9;
         return SendWaitOpD970(S, Power);
     },
     0xD970,
     Power,
     {},
     [] {
         EXPECT_EQ(DeviceReadState.PowerReadDevice, Power);
         EXPECT_EQ(DeviceReadState.PowerState, 0);
     }},
    {"OpD974",
     [] { return SendWaitOpD974(S, Power); },
     0xD974,
     Power,
     {},
     [] { EXPECT_EQ(DeviceReadState.PowerThreshold, 10); }},
    {"OpDB00",
     [] { return SendWaitOpDB00(S, Sensor); },
     0xDB00,
     Sensor,
     {},
     [] {
         EXPECT_EQ(DeviceReadState.SensorReadDevice, Sensor);
         // Byte 0 is expected to be 15, written as 4 + 11 in the same length-plus-11 form the sent
         // frame's byte 16 is checked against below.
         EXPECT_EQ(DeviceReadState.SensorReplyFrame[0], 4 + 11);
     }},
    {"OpE01C",
     [] { return SendWaitOpE01C(S, Switch, 5, 1); },
     0xE01C,
     Switch,
     {5, 1},
     [] {
         Pair(Switch);
         EXPECT_EQ(BusReplyState.PendingItem, 5);
     }},
    {"OpE0EC",
     [] { return SendWaitOpE0EC(S, Ac); },
     0xE0EC,
     Ac,
     {},
     [] {
         AcPair();
         EXPECT_EQ(AcPanelState.AcCoolSetPoint, 24);
         EXPECT_EQ(AcPanelState.AcCurrentTemp, 22);
     }},
    {"OpE120",
     [] {
         // AcTempUnit is preset to 7 so the check proves the reply's 0 was stored.
         AcPanelState.AcTempUnit = 7;
         return SendWaitOpE120(S, Ac);
     },
     0xE120,
     Ac,
     {},
     [] { EXPECT_EQ(AcPanelState.AcTempUnit, 0); }},
    {"OpE124",
     [] { return SendWaitOpE124(S, Ac); },
     0xE124,
     Ac,
     {},
     [] {
         EXPECT_EQ(AcPanelState.AcModeList, (std::vector<uint8_t>{0, 1, 2, 3}));
     }},
    {"OpE3D4",
     [] { return SendWaitOpE3D4(S, Command, 7, 8); },
     0xE3D4,
     Command,
     {7, 8},
     [] { Pair(Command); }},
    {"OpE3D8", [] { return SendWaitOpE3D8(S, Ac, 4, 25); }, 0xE3D8, Ac, {4, 25}, AcPair},
    {"OpE3E0",
     [] { return SendWaitOpE3E0(S, Curtain, 1, 2); },
     0xE3E0,
     Curtain,
     {1, 2},
     [] {
         Pair(Curtain);
         EXPECT_EQ(BusReplyState.PendingItem, 1);
     }},
    {"OpE3E2",
     [] { return SendWaitOpE3E2(S, Curtain, 2); },
     0xE3E2,
     Curtain,
     {2},
     [] {
         EXPECT_EQ(DeviceReadState.CurtainReadDevice, Curtain);
         EXPECT_EQ(BusReplyState.PendingItem, 2);
     }},
    {"OpF116",
     [] { return SendWaitOpF116(S, Command, 9, 1); },
     0xF116,
     Command,
     {9, 1},
     [] {
         Pair(Command);
         EXPECT_EQ(BusReplyState.PendingItem, 9);
     }},
};

TEST_F(Requests, EachRoutineSendsItsFrameAndTakesItsReply) {
    // The count guards the table: adding or dropping a row means updating 34.
    EXPECT_EQ(std::size(kRoutines), 34u);
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        // The journal is cleared per row, so Sent(1) sees only this row's frame and a resend shows
        // up as a second entry.
        sim->ClearJournal();
        EXPECT_TRUE(r.call());
        EXPECT_EQ(BusReplyState.LastReplyOp, -1);  // reset on return
        EXPECT_FALSE(BusReplyState.ReplyFailed);
        const auto sent = Sent(1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].op, r.op);
        EXPECT_EQ(sent[0].senderSubnet, S);
        // Every request goes out with sender device 0xFA on subnet S, whatever the target.
        EXPECT_EQ(sent[0].senderDevice, 0xFA);
        EXPECT_EQ(sent[0].targetSubnet, S);
        EXPECT_EQ(sent[0].targetDevice, r.device);
        EXPECT_EQ(sent[0].payload, r.payload);
        // The same frame is the main thread's last datagram.
        EXPECT_EQ(PanelNetwork.SendBuffer[16], r.payload.size() + 11);
        EXPECT_EQ(PanelNetwork.SendBuffer[21] << 8 | PanelNetwork.SendBuffer[22], r.op);
        r.check();
    }
}

// With wait false, each routine sends once and returns before any reply is handled. The first four
// return false, while the four alarm-log reads return true.
TEST_F(Requests, WaitFalseSendsOnceAndReturnsAtOnce) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        bool result;
    } cases[] = {
        {"Op0002", [] { return SendWaitOp0002(S, Scene, 1, 1, false); }, false},
        {"Op0031", [] { return SendWaitOp0031(S, Dimmer, 1, 1, 0, false); }, false},
        {"Op0033", [] { return SendWaitOp0033(S, Dimmer, false); }, false},
        {"OpE3D8", [] { return SendWaitOpE3D8(S, Ac, 3, 1, false); }, false},
        {"Op0138", [] { return SendWaitOp0138(S, Security, 0, 0, 0, 0, 0, 0, false); }, true},
        {"Op013A", [] { return SendWaitOp013A(S, Security, 1, false); }, true},
        {"Op0174", [] { return SendWaitOp0174(S, Security, 0, 0, 0, 0, 0, 0, false); }, true},
        {"Op0176", [] { return SendWaitOp0176(S, Security, 1, false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearJournal();
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(BusReplyState.LastReplyOp, -1);  // returned before any reply was dispatched
        // A single frame: not waiting also means no resend.
        EXPECT_EQ(Sent(1).size(), 1u);
    }
}

TEST_F(Requests, SilentDeviceGetsThreeIdenticalSendsThenFalse) {
    // With a 60 ms timeout, three sends take about 180 ms. The 50 ms bound in the loop leaves room
    // for receive-time jitter.
    bus::Timing().ReplyTimeoutMs = 60;
    dimmer->behaviour = busdev::Behaviour::Silent;
    EXPECT_FALSE(SendWaitOp0031(S, Dimmer, 2, 50, 0));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    const auto sent = Sent(3);
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].payload, sent[0].payload);
        EXPECT_EQ(sent[i].op, 0x0031);
        EXPECT_GE(sent[i].ms - sent[i - 1].ms, 50); // a resend waits for the timeout
    }
}

TEST_F(Requests, SilentDeviceWithTheRealTimeout) {
    // Timing() = {} goes back to the default timeout, so this test takes around one and a half
    // seconds.
    bus::Timing() = {};  // 500 ms per send
    dimmer->behaviour = busdev::Behaviour::Silent;
    EXPECT_FALSE(SendWaitOp0033(S, Dimmer));
    const auto sent = Sent(3);
    ASSERT_EQ(sent.size(), 3u);
    // Receive times: a busy machine can deliver one send late.
    EXPECT_GE(sent[1].ms - sent[0].ms, 350);
    EXPECT_GE(sent[2].ms - sent[1].ms, 350);
}

// The final false turns resending off, so a silent target gets one frame. Device 99's frame is
// journalled too, which is why two are expected.
TEST_F(Requests, WithoutRetryOneSend) {
    bus::Timing().ReplyTimeoutMs = 30;
    dimmer->behaviour = busdev::Behaviour::Silent;
    EXPECT_FALSE(SendWaitOp0031(S, Dimmer, 2, 50, 0, true, false));
    EXPECT_FALSE(SendWaitOpDB00(S, 99, false));  // nobody there
    EXPECT_EQ(Sent(2).size(), 2u);
}

TEST_F(Requests, FailureStatusEndsTheWaitAtOnce) {
    bus::Timing().ReplyTimeoutMs = 10000;  // would hang the test if the failure were missed
    // Fail makes the dimmer answer with a failure status. The routine returns false after the
    // first send instead of timing out and resending.
    dimmer->behaviour = busdev::Behaviour::Fail;
    EXPECT_FALSE(SendWaitOp0031(S, Dimmer, 2, 50, 0));
    EXPECT_FALSE(BusReplyState.ReplyFailed);  // reset on return
    EXPECT_EQ(Sent(1).size(), 1u);
}

// Each model is switched to Fail and then back to Normal. The same call then succeeds, so a
// failure does not carry over to the next request.
TEST_F(Requests, FailingModelsAnswerWithTheirFailureStatus) {
    bus::Timing().ReplyTimeoutMs = 10000;
    struct Case {
        const char* name;
        uint8_t device;
        std::function<bool()> call;
    } cases[] = {
        {"Op001A", Scene, [] { return SendWaitOp001A(S, Scene, 1, 1); }},
        {"Op0106", Security, [] { return SendWaitOp0106(S, Security, 2); }},
        {"Op013E", Security, [] { return SendWaitOp013E(S, Security, 2, 0xF8); }},
        {"OpE3D8", Ac, [] { return SendWaitOpE3D8(S, Ac, 3, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearJournal();
        SetBehaviour(c.device, busdev::Behaviour::Fail);
        EXPECT_FALSE(c.call());
        // The journal is read without waiting, since a failure reply can only come after the
        // request reached the simulator.
        EXPECT_EQ(sim->Journal().size(), 1u);  // failed at once, no resend
        SetBehaviour(c.device, busdev::Behaviour::Normal);
        EXPECT_TRUE(c.call());
    }
}

TEST_F(Requests, ZoneReadStopEndsAStatusReadAtOnce) {
    bus::Timing().ReplyTimeoutMs = 10000;
    dimmer->behaviour = busdev::Behaviour::Silent;
    // The action runs once the journal shows the request arrived, so the flag is raised while the
    // routine is already waiting.
    const support::WhenTrue stop([&] { return !sim->Journal().empty(); },
                                 [] { BusCloseFlags.ZoneReadStop = true; });
    EXPECT_FALSE(SendWaitOp0033(S, Dimmer));
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    EXPECT_EQ(sim->Journal().size(), 1u);  // ended within the first send's time
}

TEST_F(Requests, AppClosingEndsAWaitAtOnceWithFalse) {
    bus::Timing().ReplyTimeoutMs = 10000;
    dimmer->behaviour = busdev::Behaviour::Silent;
    const support::WhenTrue close([&] { return !sim->Journal().empty(); },
                                  [] { BusCloseFlags.AppClosing = true; });
    // Only one send: the flag ends the wait well inside the 10 s timeout, and no resend follows.
    EXPECT_FALSE(SendWaitOp0031(S, Dimmer, 1, 100, 0));
    EXPECT_EQ(sim->Journal().size(), 1u);
    // Already closing: sends, then gives up without waiting.
    EXPECT_FALSE(SendWaitOpE3D8(S, Ac, 3, 1));
}

TEST_F(Requests, RepliesForOthersAreIgnoredAndTheWaitGoesOn) {
    // The sent frames differ from the awaited reply by one field each: sender, channel, status or
    // op. Only the last matches in all of them, so the routine returns true after one send.
    bus::Timing().ReplyTimeoutMs = 5000;
    dimmer->behaviour = busdev::Behaviour::Silent;
    // Once the dimmer has the request: the frames that must not end the
    // wait, then the reply, in that order.
    const support::WhenTrue answer(
        [&] { return !sim->Journal().empty(); },
        [this] {
            sim->SendFrom(S, 13, 0x0258, 0x0032, S, 0xFA, {3, 0xF8, 0});     // another device
            sim->SendFrom(S, Dimmer, 0x0258, 0x0032, S, 0xFA, {4, 0xF8, 0}); // another channel
            sim->SendFrom(S, Dimmer, 0x0258, 0x0032, S, 0xFA, {4, 0xF5, 0}); // its failure
            sim->SendFrom(S, Dimmer, 0x0258, 0x0033, S, 0xFA, {3, 0xF8, 0}); // another operation
            sim->SendFrom(S, Dimmer, 0x0258, 0x0032, S, 0xFA, {3, 0xF8, 100});
        });
    EXPECT_TRUE(SendWaitOp0031(S, Dimmer, 3, 100, 0));
    EXPECT_EQ(sim->Journal().size(), 1u);
}

TEST_F(Requests, AReplyAfterTheTimeoutIsStillStored) {
    bus::Timing().ReplyTimeoutMs = 40;
    dimmer->behaviour = busdev::Behaviour::Silent;
    // Resending is off, so the request gives up after one 40 ms wait.
    EXPECT_FALSE(SendWaitOp0033(S, Dimmer, true, false));
    // The dimmer's answer comes once the request has given up.
    sim->SendFrom(S, Dimmer, 0x0258, 0x0034, S, 0xFA, {4, 10, 20, 30, 40});
    // No request is pending now, so LastReplyOp is not reset after this late 0x0034 reply is
    // handled. ChannelLevels gets the four levels that follow the leading 4.
    EXPECT_TRUE(
        bus::WaitUntil([] { return BusReplyState.LastReplyOp == 0x0034; }, support::kAnsweredReplyMs));
    EXPECT_EQ(DeviceReadState.ChannelLevels.size(), 4u);
}

TEST_F(Requests, NestedRequestMakesTheOuterOneSendAgain) {
    // The outer request waits a second a send: its first send's wait passes
    // (its answer came while the inner request was awaited), its second is
    // answered.
    bus::Timing().ReplyTimeoutMs = 1000;
    dimmer->behaviour = busdev::Behaviour::Silent;
    SetBehaviour(Dimmer2, busdev::Behaviour::Silent);
    bool inner = false;
    // A timer handler running inside the outer wait (its first round of
    // events) sends its own request, which waits as long as it takes.
    QTimer::singleShot(0, [&] {
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
        inner = SendWaitOp0033(S, Dimmer2);
    });
    // Once the inner request is out: the outer one's answer, then the inner
    // one's; the dimmer answers the outer request's sends from now on.
    const support::WhenTrue answer(
        [&] {
            // True once the inner request's 0x0033 frame has reached the simulator, that is, once
            // the outer wait is suspended under the inner one.
            for (const auto& r : sim->Journal())
                if (r.op == 0x0033) return true;
            return false;
        },
        [&] {
            // From here on the dimmer answers the outer request's resend. The hand-sent 0x0032
            // arrives during the inner wait and is not taken.
            dimmer->behaviour = busdev::Behaviour::Normal;
            sim->SendFrom(S, Dimmer, 0x0258, 0x0032, S, 0xFA, {1, 0xF8, 40});
            sim->SendFrom(S, Dimmer2, 0x0258, 0x0034, S, 0xFA, {4, 0, 0, 0, 0});
        });
    EXPECT_TRUE(SendWaitOp0031(S, Dimmer, 1, 40, 0));
    EXPECT_TRUE(inner);
    std::vector<uint16_t> ops;
    for (const auto& r : sim->Journal()) ops.push_back(r.op);
    // The outer reply came while the inner request was awaited: not taken,
    // so the outer request sent again.
    EXPECT_EQ(ops, (std::vector<uint16_t>{0x0031, 0x0033, 0x0031}));
}

TEST_F(Requests, NuvoGatewayStatusTextsReachTheStatusRecords) {
    // ZoneID and SourceID select the records the gateway's texts fill. PlayStatus is preset to 255
    // so the check proves it became 3.
    MusicState.ZoneStatusRead.ZoneID = 1;
    MusicState.SourceStatusRead.SourceID = 1;
    MusicState.SourceStatusRead.PlayStatus = 255;
    {
        // The lock keeps the simulator's thread from reading volume and playStatus while they are
        // being set.
        auto lock = sim->Lock();
        nuvo->volume = 30;
        nuvo->playStatus = 3;
    }
    EXPECT_TRUE(SendWaitOpF116(S, Nuvo, 1, 0));
    // The status texts are stored after the routine has returned, so the test polls
    // SourceStatusRead.Updated for up to 3000 ms.
    EXPECT_TRUE(bus::WaitUntil([] { return MusicState.SourceStatusRead.Updated == 1; }, 3000));
    EXPECT_EQ(MusicState.ZoneStatusRead.Updated, 1);
    EXPECT_EQ(MusicState.ZoneStatusRead.Volume, 30);
    EXPECT_EQ(MusicState.ZoneStatusRead.Power, 1);
    EXPECT_EQ(MusicState.SourceStatusRead.PlayStatus, 3);
}

TEST(DeviceFactory, EveryKindCanBeStartedFromASpec) {
    // A spec is kind:subnet:device with an optional count field. The device ID is the third field,
    // for example 14 for "nuvo:1:14".
    for (const char* model :
         {"dimmer:1:2:4", "scene:1:3", "switch:1:4", "curtain:1:5:3", "ac:1:6", "sensor:1:7:5", "inputs:1:8",
          "power:1:9", "meter:1:10", "security:1:11", "lists:1:12", "command:1:13", "nuvo:1:14",
          "player:1:15", "demoplayer:1:16", "rs232:1:17"}) {
        auto device = busdev::MakeDevice(QString::fromLatin1(model));
        ASSERT_TRUE(device) << model;
        EXPECT_EQ(device->Subnet(), 1);
        EXPECT_EQ(device->DeviceID(), QString::fromLatin1(model).split(':')[2].toInt());
    }
    // These are rejected: an unknown kind, a missing device field, device 300, a non-numeric
    // subnet and a non-numeric count.
    for (const char* model : {"toaster:1:2", "dimmer:1", "dimmer:1:300", "dimmer:x:2", "dimmer:1:2:four"})
        EXPECT_FALSE(busdev::MakeDevice(QString::fromLatin1(model))) << model;
    // Sixteen usages, one for each kind accepted in the first loop.
    EXPECT_EQ(busdev::ModelUsages().size(), 16);
}

}  // namespace
