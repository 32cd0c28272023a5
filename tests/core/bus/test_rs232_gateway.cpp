// The RS232 gateway's configuration requests against a simulated gateway:
// what each sends, which replies it takes, and how its wait ends.
#include "bus_test_util.h"
#include "rs232_fixture.h"
#include "tests/support/when_true.h"

#include "core/bus/dispatcher.h"

#include <QTimer>
#include <functional>

using namespace rs232test;
using bustest::View;

namespace {

// ---- Each request: its bytes and what the reply leaves ------------------------

struct Request {
    const char* name;
    // Each call uses the default wait and retry and is expected to return true once the simulated
    // gateway answers.
    std::function<bool()> call;
    uint16_t op;
    // The exact payload the request must carry; the journal is compared against it byte for byte.
    std::vector<uint8_t> payload;
    std::function<void(const busdev::Rs232Config&)> check; // gateway state and GatewayState after
};

// Builds an expected payload as head bytes, then a run of zero bytes, then tail bytes. For
// example, Bytes({2, 20, 8, 2, 'A', 'B'}, 22, {2}) gives 6 + 22 + 1 = 29 bytes: switch, target,
// TimeID, CharType, 24 content bytes, then RealLEN.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> head, size_t zeros,
                           std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> out(head);
    out.resize(out.size() + zeros, 0);
    for (uint8_t b : tail)
        out.push_back(b);
    return out;
}

// Zero-filled, so "AB" becomes A, B and 22 zero bytes. This is the form a target write carries and
// a target reply is compared against.
std::array<uint8_t, 24> Content(const std::string& text) {
    std::array<uint8_t, 24> c{};
    std::copy(text.begin(), text.end(), c.begin());
    return c;
}

// Read entries check GatewayState, which the reply fills, against the values SetUp gives the
// gateway. Write entries check the gateway's own config afterwards. A remark longer than 20
// characters is cut to 20, so "...KLMNO" loses its last five and the payload has no zero padding.
const Request kRequests[] = {
    {"ReadSerialPort",
     [] { return ReadRS232SerialPort(S, G); },
     0xE41C,
     {},
     [](const busdev::Rs232Config&) {
         EXPECT_EQ(GatewayState.BandRate, 4);
         EXPECT_EQ(GatewayState.StopBit, 2);
     }},
    {"WriteSerialPort",
     [] { return WriteRS232SerialPort(S, G, 9, 1); },
     0xE41E,
     {9, 1},
     [](const busdev::Rs232Config& c) {
         EXPECT_EQ(c.bandRate, 9);
         EXPECT_EQ(c.stopBit, 1);
     }},
    {"ReadConfig",
     [] { return ReadRS232Config(S, G, 7); },
     0xE420,
     {7},
     [](const busdev::Rs232Config&) {
         EXPECT_EQ(GatewayState.Item, 7);
         EXPECT_EQ(GatewayState.Type, 1);
         EXPECT_EQ(GatewayState.Para1, 2);
         EXPECT_EQ(GatewayState.Para2, 3);
     }},
    {"WriteConfig",
     [] { return WriteRS232Config(S, G, 99, 4, 5, 6); },
     0xE422,
     {99, 4, 5, 6},
     [](const busdev::Rs232Config& c) {
         // Payloads number switches from 1, so switch 99 is switches[98].
         EXPECT_EQ(c.switches[98].type, 4);
         EXPECT_EQ(c.switches[98].para1, 5);
         EXPECT_EQ(c.switches[98].para2, 6);
     }},
    {"ReadTarget",
     [] { return ReadRS232Target(S, G, 5, 12); },
     0xE424,
     {5, 12},
     [](const busdev::Rs232Config&) {
         // Target 12 of switch 5 is targets[11], which SetUp filled.
         EXPECT_EQ(GatewayState.TimeID, 3);
         EXPECT_EQ(GatewayState.CharType, 1);
         EXPECT_EQ(GatewayState.Content, Content("*Z1ON\r"));
         EXPECT_EQ(GatewayState.RealLEN, 6);
     }},
    {"WriteTarget", [] { return WriteRS232Target(S, G, 2, 20, 8, 2, Content("AB"), 2); }, 0xE426,
     Bytes({2, 20, 8, 2, 'A', 'B'}, 22, {2}),
     [](const busdev::Rs232Config& c) { EXPECT_EQ(c.switches[1].targets[19], Target(8, "AB", 2)); }},
    {"ReadRemark",
     [] { return ReadRS232Remark(S, G, 7); },
     0xE428,
     {7},
     [](const busdev::Rs232Config&) {
         // Always 20 characters, the zero bytes after the text included.
         EXPECT_EQ(GatewayState.RemarkBytes, Remark("Hall"));
         // The Latin-1 text keeps all 20 bytes, trailing zeros included, so its length is 20 and
         // not 4.
         EXPECT_EQ(GatewayState.Remark, QString::fromLatin1("Hall\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
     }},
    {"WriteShortRemark", [] { return WriteRS232Remark(S, G, 3, "abc"); }, 0xE42A,
     Bytes({3, 'a', 'b', 'c'}, 17),
     [](const busdev::Rs232Config& c) { EXPECT_EQ(c.switches[2].remark, Remark("abc")); }},
    {"WriteLongRemark", [] { return WriteRS232Remark(S, G, 3, "0123456789abcdefghijKLMNO"); }, 0xE42A,
     Bytes({3,   '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
            'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'},
           0),
     [](const busdev::Rs232Config& c) { EXPECT_EQ(c.switches[2].remark, Remark("0123456789abcdefghij")); }},
    {"ReadMode",
     [] { return ReadRS232Mode(S, G); },
     0xE42C,
     {},
     [](const busdev::Rs232Config&) { EXPECT_EQ(GatewayState.Mode, 5); }},
    {"WriteMode",
     [] { return WriteRS232Mode(S, G, 1); },
     0xE42E,
     {1},
     [](const busdev::Rs232Config& c) { EXPECT_EQ(c.mode, 1); }},
};

class Rs232Requests : public GatewayBus {
  protected:
    void SetUp() override {
        GatewayBus::SetUp();
        Edit(gateway, [](busdev::Rs232Config& c) {
            c.mode = 5;
            c.bandRate = 4;
            c.stopBit = 2;
            // The aggregate is remark, type, para1, para2, targets. Switch 7 therefore answers
            // ReadConfig with 1, 2, 3 and ReadRemark with "Hall".
            c.Switch(7) = {Remark("Hall"), 1, 2, 3, {}};
            c.Switch(5).targets[11] = Target(3, "*Z1ON\r");
        });
    }
};

TEST_F(Rs232Requests, EachSendsItsBytesOnceAndTakesTheReply) {
    for (const Request& r : kRequests) {
        SCOPED_TRACE(r.name);
        sim->ClearJournal();
        EXPECT_TRUE(r.call());
        // Only the journal entries with this request's code. A size of one means no retry was
        // sent.
        const auto sent = Requests(r.op);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].payload, r.payload);
        EXPECT_EQ(sent[0].targetSubnet, S);
        EXPECT_EQ(sim->Journal().size(), 1u);
        // The reply state is reset for the next request.
        EXPECT_EQ(BusReplyState.LastReplyOp, -1);
        EXPECT_FALSE(BusReplyState.ReplyFailed);
        // Runs after the wait has ended, so the gateway's config already holds any write.
        r.check(Config(gateway));
    }
}

// The wait flag is the last argument. With it false, a call sends and returns false at once,
// without waiting for the answer.
TEST_F(Rs232Requests, WithoutTheWaitFlagEveryRequestReturnsFalse) {
    const std::function<bool()> calls[] = {
        [] { return ReadRS232SerialPort(S, G, false); },
        [] { return WriteRS232SerialPort(S, G, 1, 1, false); },
        [] { return ReadRS232Config(S, G, 1, false); },
        [] { return WriteRS232Config(S, G, 1, 0, 0, 0, false); },
        [] { return ReadRS232Target(S, G, 1, 1, false); },
        [] { return WriteRS232Target(S, G, 1, 1, 0, 0, {}, 0, false); },
        [] { return ReadRS232Remark(S, G, 1, false); },
        [] { return WriteRS232Remark(S, G, 1, "x", false); },
        [] { return ReadRS232Mode(S, G, false); },
        [] { return WriteRS232Mode(S, G, 2, false); },
    };
    for (const auto& call : calls)
        EXPECT_FALSE(call());
    // Each went out once, and the gateway answered each.
    EXPECT_TRUE(sim->WaitForJournal([](const auto& j) { return j.size() >= 10; }, 2000));
    // Exactly ten: a call without the wait flag is not sent again.
    EXPECT_EQ(sim->Journal().size(), 10u);
    // Mode 2 shows the last write reached the gateway, even though its call returned false.
    EXPECT_EQ(Config(gateway).mode, 2);
}

TEST_F(Rs232Requests, BroadcastAddressesAreRefusedWithoutSending) {
    EXPECT_FALSE(ReadRS232Mode(S, 255));
    EXPECT_FALSE(WriteRS232Mode(255, G, 3));
    EXPECT_FALSE(WriteRS232Remark(S, 255, 1, "x"));
    // Both numbers must lie in 0..254. 255 and anything out of range, such as 256 or -1, is
    // refused.
    EXPECT_FALSE(bus::IsGatewayAddress(1, 255));
    EXPECT_FALSE(bus::IsGatewayAddress(255, 1));
    EXPECT_FALSE(bus::IsGatewayAddress(1, 256));
    EXPECT_FALSE(bus::IsGatewayAddress(-1, 1));
    EXPECT_TRUE(bus::IsGatewayAddress(254, 0));
    // Nothing was sent: a write to device 255 would reach every gateway.
    EXPECT_TRUE(ReadRS232Mode(S, G));
    // The one entry is the successful read, so the three refused calls above sent nothing.
    EXPECT_EQ(sim->Journal().size(), 1u);
}

// ---- How a wait ends -------------------------------------------------------------

TEST_F(Rs232Requests, NoAnswerSendsThreeTimesWithRetryAndOnceWithout) {
    // With {100, 3} and a silent gateway, the default call sends three times before it gives up.
    bus::RS232Timing() = {100, 3};
    gateway->behaviour = busdev::Behaviour::Silent;
    EXPECT_FALSE(ReadRS232Config(S, G, 4));
    EXPECT_EQ(Count(0xE420), 3u);
    sim->ClearJournal();
    // The fifth argument turns retry off, so only one send is made.
    EXPECT_FALSE(ReadRS232Config(S, G, 4, true, false));
    EXPECT_EQ(Count(0xE420), 1u);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
}

// A refusal ends the wait at once. Each request is sent once even with retry on.
TEST_F(Rs232Requests, ARefusalFailsAndIsNotSentAgain) {
    gateway->behaviour = busdev::Behaviour::Fail;
    EXPECT_FALSE(WriteRS232Config(S, G, 4, 1, 1, 1));
    EXPECT_FALSE(ReadRS232Target(S, G, 4, 1));
    EXPECT_EQ(Count(0xE422), 1u);
    EXPECT_EQ(Count(0xE424), 1u);
    EXPECT_FALSE(BusReplyState.ReplyFailed); // reset for the next request
    // A switch the gateway does not have is refused the same way.
    gateway->behaviour = busdev::Behaviour::Normal;
    // The gateway refuses switch 100, which is one past the last switch, 99.
    EXPECT_FALSE(ReadRS232Config(S, G, 100));
    EXPECT_EQ(Count(0xE420), 1u);
}

// Replies that must not end the wait: the gateway stays silent and these
// arrive from the simulator during it.
struct Stray {
    const char* name;
    std::function<bool()> call;
    // The device the stray frame claims to come from. G is the awaited gateway, and Blank is
    // another device.
    uint8_t fromDevice;
    // A reply's code is its request's code plus one, for example 0xE42C to 0xE42D.
    uint16_t op;
    std::vector<uint8_t> payload;
};

// Each stray differs from a reply the call would accept in one way only: the sender, the switch or
// target number, an unknown status byte, a payload too short for its request, or another request's
// reply code.
const Stray kStrays[] = {
    {"ReplyFromAnotherDevice", [] { return ReadRS232Mode(S, G, true, false); }, Blank, 0xE42D, {0xF8, 3}},
    {"RefusalFromAnotherDevice", [] { return ReadRS232Mode(S, G, true, false); }, Blank, 0xE42D, {0xF5}},
    {"ConfigOfAnotherSwitch",
     [] { return ReadRS232Config(S, G, 4, true, false); },
     G,
     0xE421,
     {0xF8, 5, 1, 1, 1}},
    {"TargetOfAnotherNumber", [] { return ReadRS232Target(S, G, 4, 2, true, false); }, G, 0xE425,
     Bytes({0xF8, 4, 3, 1, 1}, 25)},
    {"RemarkOfAnotherSwitch", [] { return ReadRS232Remark(S, G, 4, true, false); }, G, 0xE429,
     Bytes({0xF8, 3}, 20)},
    {"UnknownStatus", [] { return WriteRS232Mode(S, G, 1, true, false); }, G, 0xE42F, {0x00}},
    {"ShortRemark", [] { return ReadRS232Remark(S, G, 4, true, false); }, G, 0xE429, Bytes({0xF8, 4}, 10)},
    {"ShortSerialPort", [] { return ReadRS232SerialPort(S, G, true, false); }, G, 0xE41D, {0xF8, 7}},
    {"WrongReplyCode", [] { return ReadRS232Mode(S, G, true, false); }, G, 0xE42F, {0xF8}},
};

TEST_F(Rs232Requests, StrayRepliesDoNotEndTheWait) {
    bus::RS232Timing() = {250, 3};
    gateway->behaviour = busdev::Behaviour::Silent;
    for (const Stray& s : kStrays) {
        SCOPED_TRACE(s.name);
        // Fires 30 ms into the 250 ms wait, while the call still waits with retry off.
        QTimer::singleShot(30, [&] { sim->SendFrom(S, s.fromDevice, 0x0165, s.op, S, 0xFA, s.payload); });
        EXPECT_FALSE(s.call());
        // Even a refusal from another device leaves the failed flag unset.
        EXPECT_FALSE(BusReplyState.ReplyFailed);
    }
}

// WhenTrue sets AppClosing as soon as the first request reaches the journal. The 60 s wait then
// ends early with false.
TEST_F(Rs232Requests, ClosingTheProgramEndsTheWaitWithFalse) {
    bus::RS232Timing() = {60000, 3};
    gateway->behaviour = busdev::Behaviour::Silent;
    // Closed once the gateway has the request, while the panel waits.
    const support::WhenTrue close([&] { return !sim->Journal().empty(); },
                                  [] { BusCloseFlags.AppClosing = true; });
    EXPECT_FALSE(WriteRS232Mode(S, G, 1));
    // One send only: once the program is closing, the call does not retry.
    EXPECT_EQ(Count(0xE42E), 1u);
}

// ---- The decoder's acceptance rules (frames handed to the dispatcher) -----------

class Rs232Replies : public ::testing::Test {
  protected:
    // No simulator is used here. The pending fields make the decoder await a reply from gateway G
    // on subnet S for switch 4, target 2, so frames with these numbers match.
    void SetUp() override {
        bus::ResetBusState();
        ResetRS232Reply();
        BusReplyState.PendingSubnet = S;
        BusReplyState.PendingDevice = G;
        BusReplyState.PendingItem = 4;
        BusReplyState.PendingItem2 = 2;
    }
};

TEST_F(Rs232Replies, ATargetWithTimeIDAboveEightIsEmptyAndKeepsTheLastContent) {
    // Builds a target reply: status, switch 4, target 2, TimeID, CharType, 24 content bytes, then
    // the length.
    auto target = [](uint8_t timeID, uint8_t charType, const std::string& text, uint8_t len) {
        std::vector<uint8_t> p{0xF8, 4, 2, timeID, charType};
        for (uint8_t b : Content(text))
            p.push_back(b);
        p.push_back(len);
        return View(0xE425, S, G, p);
    };
    DispatchBusFrame(target(3, 1, "*Z1ON\r", 6));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE425);
    ResetRS232Reply();
    // A TimeID of 9 is still accepted, but it is stored as 0 and the rest of the frame is not
    // taken. CharType, Content and RealLEN keep the values from the previous frame.
    DispatchBusFrame(target(9, 7, "other", 5));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE425); // accepted
    EXPECT_EQ(GatewayState.TimeID, 0);
    EXPECT_EQ(GatewayState.CharType, 1);
    EXPECT_EQ(GatewayState.Content, Content("*Z1ON\r"));
    EXPECT_EQ(GatewayState.RealLEN, 6);
    // An empty target needs only its TimeID.
    ResetRS232Reply();
    // Only four bytes long; a TimeID of 0 needs no further fields.
    DispatchBusFrame(View(0xE425, S, G, {0xF8, 4, 2, 0}));
    EXPECT_EQ(BusReplyState.LastReplyOp, 0xE425);
}

TEST_F(Rs232Replies, ARemarkKeepsItsBytes) {
    std::vector<uint8_t> p{0xF8, 4, 'A', 0, 0xE9, '\r', '\n', '['};
    // 22 bytes: status, switch, then the 20 remark bytes. Zeros, 0xE9, CR and LF are all kept as
    // they came.
    p.resize(22, 0);
    DispatchBusFrame(View(0xE429, S, G, p));
    ASSERT_EQ(BusReplyState.LastReplyOp, 0xE429);
    const std::array<uint8_t, 20> expected{'A', 0, 0xE9, '\r', '\n', '['};
    EXPECT_EQ(GatewayState.RemarkBytes, expected);
    EXPECT_EQ(GatewayState.Remark.toLatin1(), QByteArray(reinterpret_cast<const char*>(expected.data()), 20));
}

TEST_F(Rs232Replies, ARefusalFromTheAwaitedGatewayOnlySetsTheFailedFlag) {
    // Preset so that an untouched Mode shows the refusal stored nothing.
    GatewayState.Mode = 7;
    DispatchBusFrame(View(0xE42D, S, G, {0xF5, 3}));
    // With 0xF5 as the status, the frame only marks the request as failed. LastReplyOp stays -1.
    EXPECT_TRUE(BusReplyState.ReplyFailed);
    EXPECT_EQ(BusReplyState.LastReplyOp, -1);
    EXPECT_EQ(GatewayState.Mode, 7);
}

} // namespace
