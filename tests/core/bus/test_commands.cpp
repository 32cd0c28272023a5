// Command lists against simulated devices on loopback.
#include "core/bus/bus_state.h"
#include "core/bus/commands.h"
#include "core/bus/dispatcher.h"
#include "core/bus/receive.h"
#include "core/bus/requests.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tests/support/answer_waits.h"
#include "tests/support/when_true.h"
#include "tools/busdev/busdev.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> View(uint8_t subnet, uint8_t device, uint16_t op, std::vector<uint8_t> payload) {
    std::vector<uint8_t> v(payload.size() + 11, 0);
    const uint8_t header[] = {uint8_t(payload.size() + 11), subnet, device, 0, 0, uint8_t(op >> 8), uint8_t(op), 1, 0xFA};
    std::copy(std::begin(header), std::end(header), v.begin());
    std::copy(payload.begin(), payload.end(), v.begin() + 9);
    return v;  // CRC bytes left 0: matching never reads them
}

// The copy the dispatcher queues of a frame whose length byte says length.
std::vector<uint8_t> Queued(std::vector<uint8_t> view, uint8_t length) {
    view[0] = length;
    BusCloseFlags.CollectReplies = true;
    ReplyQueue.ReplyQueue.clear();
    QueueReceivedFrame(view);
    BusCloseFlags.CollectReplies = false;
    return ReplyQueue.ReplyQueue.at(0);
}

TControlObject Row(uint8_t type, uint16_t p1, uint16_t p2, uint8_t subnet = 1, uint8_t device = 12) {
    TControlObject r;
    r.SubNetID = subnet;
    r.DeviceID = device;
    r.CommandTypeID = type;
    r.FirstParameter = p1;
    r.SecondParameter = p2;
    return r;
}

TEST(CommandRows, Parsing) {
    auto row = bus::ParseCommandRow(QStringLiteral(" 7 - 1 - 12 - 4 - 3 - 100 - 65 - 250 - extra"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ObjectID, 7);
    EXPECT_EQ(row->SubNetID, 1);
    EXPECT_EQ(row->DeviceID, 12);
    EXPECT_EQ(row->CommandTypeID, 4);
    EXPECT_EQ(row->FirstParameter, 3);
    EXPECT_EQ(row->SecondParameter, 100);
    EXPECT_EQ(row->ThirdParameter, 65);
    EXPECT_EQ(row->DelayMS, 250);
    EXPECT_EQ(bus::ParseCommandRow(QStringLiteral("1-1-12-4-3-100-0-x"))->DelayMS, 0);
    // The delay's range is the callers' rule.
    EXPECT_EQ(bus::ParseCommandRow(QStringLiteral("1-1-12-4-3-100-0-70000"))->DelayMS, 70000);
    for (const QString& delay : {QStringLiteral("+250"), QStringLiteral("250") + QChar(0)})
        EXPECT_EQ(bus::ParseCommandRow(QStringLiteral("1-1-12-4-3-100-0-") + delay)->DelayMS, 0);
    const auto widest = bus::ParseCommandRow(QStringLiteral("1-255-255-255-65535-65535-065535"));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->SubNetID, 255);
    EXPECT_EQ(widest->FirstParameter, 65535);
    EXPECT_EQ(widest->ThirdParameter, 65535);
    // A number that does not fit its field is as wrong as a non-number: it is
    // never cut to another device or value.
    for (const QString& bad :
         {QString(), QStringLiteral("1-1-12-4-3-100"), QStringLiteral("1-a-12-4-3-100-0-0"),
          QStringLiteral("1-1-12-4--100-0-0"), QStringLiteral("1-256-12-4-3-100-0-0"),
          QStringLiteral("1-1-256-4-3-100-0-0"), QStringLiteral("1-1-12-260-3-100-0-0"),
          QStringLiteral("1-1-12-4-65536-100-0-0"), QStringLiteral("1-1-12-4-3-70000-0-0"),
          QStringLiteral("1-1-12-4-3-100-99999999999-0"), QStringLiteral("1-+1-12-4-3-100-0-0"),
          QStringLiteral("1-1-12-4-3-100-0") + QChar(0),
          QStringLiteral("1-1-12-4-3-100-0") + QChar(0) + "-0"})
        EXPECT_FALSE(bus::ParseCommandRow(bad)) << qPrintable(bad);
    EXPECT_EQ(bus::CommandRows(QStringLiteral("a;b;")).size(), 2);
    EXPECT_EQ(bus::CommandRows(QStringLiteral("a;;b")).size(), 3);
}

TEST(CommandRows, ReplyMatching) {
    struct Case {
        const char* name;
        TControlObject row;
        std::vector<uint8_t> reply;
        bool confirms;
    } cases[] = {
        {"scene", Row(0, 2, 5), View(1, 12, 0x0003, {2, 5}), true},
        {"scene, other scene", Row(0, 2, 5), View(1, 12, 0x0003, {2, 6}), false},
        {"scene, other device", Row(0, 2, 5), View(1, 13, 0x0003, {2, 5}), false},
        {"all-area scene carries 255", Row(5, 1, 5), View(1, 12, 0x0003, {255, 5}), true},
        {"all-area scene, area byte", Row(5, 1, 5), View(1, 12, 0x0003, {1, 5}), false},
        {"sequence", Row(1, 3, 4), View(1, 12, 0x001B, {3, 4}), true},
        {"switch", Row(2, 9, 1), View(1, 12, 0xE01D, {9, 0}), true},
        {"channel ok", Row(4, 3, 100), View(1, 12, 0x0032, {3, 0xF8, 100}), true},
        {"channel failed", Row(4, 3, 100), View(1, 12, 0x0032, {3, 0xF5}), false},
        {"all channels", Row(6, 0, 100), View(1, 12, 0x0032, {255, 0xF8}), true},
        {"curtain", Row(7, 2, 1), View(1, 12, 0xE3E1, {2, 1}), true},
        {"0xF116", Row(8, 4, 1), View(1, 12, 0xF117, {4}), true},
        {"0xE3D4", Row(9, 4, 1), View(1, 12, 0xE3D5, {4}), true},
        {"AC", Row(10, 3, 1), View(1, 12, 0xE3D9, {3, 1}), true},
        {"security mode", Row(11, 1, 2), View(1, 12, 0x0105, {1, 2}), true},
        {"security 16-bit", Row(12, 1, 1024), View(1, 12, 0x010D, {1, 4, 0}), true},
        {"security 16-bit, low differs", Row(12, 1, 1025), View(1, 12, 0x010D, {1, 4, 0}), false},
        {"low byte of a wide parameter", Row(0, 258, 5), View(1, 12, 0x0003, {2, 5}), true},
        {"no command is never confirmed", Row(3, 0, 0), View(1, 12, 0x0003, {0, 0}), false},
        {"reply too short", Row(0, 2, 5), View(1, 12, 0x0003, {2}), false},
        {"wrong operation", Row(0, 2, 5), View(1, 12, 0x001B, {2, 5}), false},
        // Queued copies whose length byte disagrees with the frame's size hold
        // the first length-byte bytes: a copy shorter than a frame header
        // carries no payload, a longer one only what its length byte covers.
        {"length byte 10, switch", Row(2, 9, 1), Queued(View(1, 12, 0xE01D, {9, 0}), 10), false},
        {"length byte 10, scene", Row(0, 2, 5), Queued(View(1, 12, 0x0003, {2, 5}), 10), false},
        {"length byte 12 covers one byte", Row(2, 9, 1), Queued(View(1, 12, 0xE01D, {9, 0}), 12), true},
        {"length byte 12, one byte of two", Row(0, 2, 5), Queued(View(1, 12, 0x0003, {2, 5, 0}), 12), false},
    };
    for (const auto& c : cases) EXPECT_EQ(bus::ReplyConfirmsRow(c.reply, c.row), c.confirms) << c.name;
}

class CommandLists : public ::testing::Test {
protected:
    void SetUp() override {
        bus::ResetBusState();
        port = busdev::FreeUdpPort();
        bus::Settings().Port = port;
        PanelNetwork.PanelSubnet = 1;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        receiver = std::make_unique<BusReceiver>();
        sim = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.50"), port);
        savedTiming = bus::Timing();
        savedBatch = bus::Batch();
        // Both long enough for a device's answer on a busy machine: a row the
        // device answered is never sent again, and a batch whose rows are all
        // answered ends at once, so only silent devices make a test wait them.
        // A test of a device that never answers shortens the waits.
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
        bus::Batch().ReplyWaitPerRowMs = support::kAnsweredRowMs;
    }
    void TearDown() override {
        sim->Stop();
        receiver.reset();
        bus::CloseBusSocket();
        bus::Timing() = savedTiming;
        bus::Batch() = savedBatch;
    }
    std::vector<busdev::Received> FramesTo(uint8_t device) {
        std::vector<busdev::Received> out;
        for (const auto& r : sim->Journal())
            if (r.targetDevice == device) out.push_back(r);
        return out;
    }

    uint16_t port = 0;
    std::unique_ptr<BusReceiver> receiver;
    std::unique_ptr<busdev::Simulator> sim;
    bus::RequestTiming savedTiming;
    bus::BatchTiming savedBatch;
};

TEST_F(CommandLists, RowRunsItsTypesOperation) {
    sim->Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim->Start());
    EXPECT_TRUE(SendObjectList(QStringLiteral("1-1-12-4-3-100-0-0"), true, true));
    const auto frames = FramesTo(12);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].op, 0x0031);
    EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{3, 100, 0, 0}));
    EXPECT_FALSE(SendControlCommand(1, 12, 3, 0, 0, 0, true, true));
    EXPECT_FALSE(SendControlCommand(1, 12, 13, 0, 0, 0, true, true));
    EXPECT_EQ(FramesTo(12).size(), 1u);  // types without a routine send nothing
}

TEST_F(CommandLists, SilentDeviceStopsAWaitingListButNotAnUnwaitedOne) {
    bus::Timing().ReplyTimeoutMs = 60; // the silent device's three waits
    sim->Add<busdev::Dimmer>(1, 12, 4).behaviour = busdev::Behaviour::Silent;
    sim->Add<busdev::Dimmer>(1, 13, 4);
    ASSERT_TRUE(sim->Start());
    const QString list = QStringLiteral("1-1-12-4-1-100-0-0;2-1-13-4-1-100-0-0;");
    std::vector<int> progress;
    EXPECT_FALSE(SendObjectList(list, true, false, [&](int p) { progress.push_back(p); }));
    EXPECT_TRUE(FramesTo(13).empty());
    EXPECT_EQ(progress, (std::vector<int>{0}));

    EXPECT_TRUE(SendObjectList(list, false, false));
    ASSERT_TRUE(sim->WaitForJournal([](const auto& j) { return j.size() == 3; }, 2000));
    EXPECT_EQ(FramesTo(13).size(), 1u);
}

TEST_F(CommandLists, ParseErrorEndsAListAndSendsNothingAfterIt) {
    sim->Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim->Start());
    EXPECT_FALSE(SendObjectList(QStringLiteral("1-1-12-4-1-100-0-0;;1-1-12-4-2-100-0-0"), true, true));
    bus::WaitFor(30);
    EXPECT_EQ(FramesTo(12).size(), 1u);
    // An out-of-range delay counts as none in a plain list (a 60 s wait would time the test out).
    EXPECT_TRUE(SendObjectList(QStringLiteral("1-1-12-4-1-100-0-70000"), true, true));
}

TEST_F(CommandLists, ConfirmedBatchEndsAsSoonAsEveryRowIsConfirmed) {
    for (uint8_t d = 20; d < 25; ++d) sim->Add<busdev::Dimmer>(1, d, 4);
    ASSERT_TRUE(sim->Start());
    QString list;
    for (int d = 20; d < 25; ++d) list += QStringLiteral("0-1-%1-4-2-60-0-0;").arg(d);
    int lastProgress = -1;
    EXPECT_TRUE(SendObjectsConfirmed(list, [&](int p) { lastProgress = p; }, 0));
    EXPECT_EQ(lastProgress, 100);
    for (uint8_t d = 20; d < 25; ++d) EXPECT_EQ(FramesTo(d).size(), 1u) << int(d);
    EXPECT_FALSE(BusCloseFlags.CollectReplies);
    for (const auto& row : ReplyQueue.BatchRows) EXPECT_TRUE(row.Confirmed);
}

TEST_F(CommandLists, UnansweredRowMakesTenPassesAndFails) {
    sim->Add<busdev::Dimmer>(1, 12, 4);
    sim->Add<busdev::Dimmer>(1, 13, 4).behaviour = busdev::Behaviour::Silent;
    ASSERT_TRUE(sim->Start());
    // Every pass waits its whole time for the silent row; the answer of the
    // other has the ten passes (over a second) to come.
    bus::Batch().ReplyWaitPerRowMs = 100;
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-4-1-100-0-0;2-1-13-4-1-100-0-0"), {}, 0));
    // The answered row goes out until its answer confirms it (in the first
    // pass unless the machine is busy), not in every pass.
    EXPECT_GE(FramesTo(12).size(), 1u);
    EXPECT_LT(FramesTo(12).size(), 10u);
    EXPECT_EQ(FramesTo(13).size(), 10u);
    EXPECT_TRUE(ReplyQueue.BatchRows[0].Confirmed);
    EXPECT_FALSE(ReplyQueue.BatchRows[1].Confirmed);
    EXPECT_FALSE(BusCloseFlags.CollectReplies);
}

TEST_F(CommandLists, NoCommandRowIsResentButNeverConfirmed) {
    sim->Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim->Start());
    bus::Batch().ReplyWaitPerRowMs = 100; // ten passes for the type-3 row
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-3-0-0-0-0;2-1-12-4-1-50-0-0"), {}, 0));
    // The type-3 row sends nothing: every frame is the second row's, sent
    // until the dimmer's answer confirmed it.
    const auto frames = FramesTo(12);
    ASSERT_GE(frames.size(), 1u);
    EXPECT_LT(frames.size(), 10u);
    for (const auto& f : frames)
        EXPECT_EQ(f.payload, (std::vector<uint8_t>{1, 50, 0, 0}));
}

TEST_F(CommandLists, ConfirmedBatchRefusesEmptyRowsBeforeSending) {
    ASSERT_TRUE(sim->Start());
    EXPECT_FALSE(SendObjectsConfirmed(QString(), {}, 0));
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-4-1-100-0-0;;1-1-12-4-2-100-0-0"), {}, 0));
    bus::WaitFor(30);
    EXPECT_TRUE(sim->Journal().empty());
}

TEST_F(CommandLists, DelaysAreClampedInABatch) {
    sim->Add<busdev::Dimmer>(1, 12, 4).behaviour = busdev::Behaviour::Silent;
    ASSERT_TRUE(sim->Start());
    BusCloseFlags.BatchCancelZone = false;
    // Cancel right after the first send, while its (clamped) delay runs.
    QTimer::singleShot(50, [] { BusCloseFlags.BatchCancelZone = true; });
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-4-1-100-0-70000;1-1-12-4-2-100-0--5"), {}, 1));
    ASSERT_EQ(ReplyQueue.BatchRows.size(), 2u);
    EXPECT_EQ(ReplyQueue.BatchRows[0].DelayMS, 60000);
    EXPECT_EQ(ReplyQueue.BatchRows[1].DelayMS, 0);
}

TEST_F(CommandLists, CancelFlagEndsTheBatch) {
    sim->Add<busdev::Dimmer>(1, 12, 4).behaviour = busdev::Behaviour::Silent;
    ASSERT_TRUE(sim->Start());
    BusCloseFlags.BatchCancelMacro = false;
    bus::Batch().ReplyWaitPerRowMs = 100; // the silent row's passes
    // Cancelled once the row is out.
    const support::WhenTrue cancel([&] { return !FramesTo(12).empty(); },
                                   [] { BusCloseFlags.BatchCancelMacro = true; });
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-4-1-100-0-0"), {}, 2));
    EXPECT_LT(FramesTo(12).size(), 10u);
    EXPECT_FALSE(BusCloseFlags.CollectReplies);
}

TEST_F(CommandLists, NestedBatchCancelsTheOuterOne) {
    sim->Add<busdev::Dimmer>(1, 12, 4).behaviour = busdev::Behaviour::Silent;
    sim->Add<busdev::Dimmer>(1, 13, 4);
    ASSERT_TRUE(sim->Start());
    bool innerResult = false;
    BusCloseFlags.BatchCancelLighting = false;
    bus::Batch().ReplyWaitPerRowMs = 100; // the outer batch's silent passes
    // A second touch while the first batch runs (its row is out): the page
    // sets the flag, waits, clears it and runs its own batch, whose device
    // answers, inside the first one's event processing.
    const support::WhenTrue touch([&] { return !FramesTo(12).empty(); },
                                  [&] {
                                      BusCloseFlags.BatchCancelLighting = true;
                                      bus::WaitFor(20);
                                      BusCloseFlags.BatchCancelLighting = false;
                                      bus::Batch().ReplyWaitPerRowMs = support::kAnsweredRowMs;
                                      innerResult =
                                          SendObjectsConfirmed(QStringLiteral("1-1-13-4-1-100-0-0"), {}, 3);
                                      // The page sets it again when its batch ends.
                                      BusCloseFlags.BatchCancelLighting = true;
                                  });
    EXPECT_FALSE(SendObjectsConfirmed(QStringLiteral("1-1-12-4-1-100-0-0"), {}, 3));
    ASSERT_TRUE(touch.Done());
    EXPECT_TRUE(innerResult);
    ASSERT_EQ(ReplyQueue.BatchRows.size(), 1u);
    EXPECT_EQ(ReplyQueue.BatchRows[0].DeviceID, 13);
    EXPECT_LT(FramesTo(12).size(), 10u);
}

}  // namespace
