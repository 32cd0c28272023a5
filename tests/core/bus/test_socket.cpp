// The bus socket, the frame sender and the receive step on loopback, against
// the simulated devices.
#include "core/bus/bus_state.h"
#include "core/bus/crc.h"
#include "core/bus/receive.h"
#include "core/bus/socket.h"
#include "core/bus/wait.h"
#include "tests/support/build_paths.h"
#include "tools/busdev/busdev.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a test waits for something that comes: only a fault runs into
// it, since what comes ends the wait at once, so it is long enough for the
// busiest machine.
constexpr int kComesWithinMs = 30000;

class BusLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        bus::ResetBusState();
        port = busdev::FreeUdpPort();
        ASSERT_NE(port, 0);
        bus::Settings().Port = port;
        bus::Settings().BroadcastOverride.clear();
        PanelNetwork.PanelSubnet = 1;
        ASSERT_TRUE(OpenBusSocket(QStringLiteral("127.0.0.2")));
        receiver = std::make_unique<BusReceiver>(nullptr, [this](const bus::FrameView& v) { frames.push_back(v); });
    }
    void TearDown() override {
        receiver.reset();
        bus::CloseBusSocket();
        PanelNetwork = {};
    }

    bool WaitForFrames(size_t count, int ms = kComesWithinMs) { // frames that come end it at once
        return bus::WaitUntil([&] { return frames.size() >= count; }, ms);
    }
    // Waits until a frame of operation op has been dispatched. Sent after
    // what a test checks, such a frame marks that everything before it on
    // the socket has been handled: what was not dispatched by then never is.
    bool WaitForOperation(uint16_t op) {
        return bus::WaitUntil(
            [&] {
                return std::any_of(frames.begin(), frames.end(), [op](const bus::FrameView& frame) {
                    return bus::ViewOperation(frame) == op;
                });
            },
            kComesWithinMs);
    }
    // The operations of the frames dispatched, in order.
    std::vector<uint16_t> Operations() const {
        std::vector<uint16_t> ops;
        for (const bus::FrameView& frame : frames)
            ops.push_back(bus::ViewOperation(frame));
        return ops;
    }

    uint16_t port = 0;
    std::unique_ptr<BusReceiver> receiver;
    std::vector<bus::FrameView> frames;
};

TEST_F(BusLoopback, DimmerAnswersAndOwnFramesAreDropped) {
    busdev::Simulator sim(QStringLiteral("127.0.0.11"), port);
    auto& dimmer = sim.Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim.Start());

    pblSendBUF(std::vector<uint8_t>{3, 80, 0, 0}, 0x0031, 1, 12);
    ASSERT_TRUE(WaitForFrames(1));
    const auto& reply = frames[0];
    EXPECT_EQ(bus::ViewOperation(reply), 0x0032);
    EXPECT_EQ(reply[bus::view::SenderSubnet], 1);
    EXPECT_EQ(reply[bus::view::SenderDevice], 12);
    EXPECT_EQ(reply[bus::view::TargetDevice], 0xFA);
    EXPECT_EQ(reply[bus::view::Payload], 3);
    EXPECT_EQ(reply[bus::view::Payload + 1], 0xF8);
    {
        auto lock = sim.Lock();
        EXPECT_EQ(dimmer.levels[2], 80);
    }

    // The simulator saw the panel's frame with the panel's address as source.
    const auto journal = sim.Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].sender, (bus::Ipv4{127, 0, 0, 2}));
    EXPECT_EQ(journal[0].op, 0x0031);
    EXPECT_EQ(journal[0].senderDevice, 0xFA);
    EXPECT_EQ(journal[0].deviceType, 0xFFFD);
    EXPECT_EQ(journal[0].payload, (std::vector<uint8_t>{3, 80, 0, 0}));

    // The panel's own broadcasts came back to its socket, each ahead of the
    // reply it asked for, and were dropped: once the second reply is
    // dispatched, the replies alone were.
    pblSendBUF({}, 0x0033, 1, 12);
    ASSERT_TRUE(WaitForOperation(0x0034));
    EXPECT_EQ(Operations(), (std::vector<uint16_t>{0x0032, 0x0034}));
    EXPECT_EQ(std::vector<uint8_t>(frames[1].begin() + 9, frames[1].begin() + 14),
              (std::vector<uint8_t>{4, 0, 0, 80, 0}));
}

TEST_F(BusLoopback, BehavioursSilentSlowAndFail) {
    busdev::Simulator sim(QStringLiteral("127.0.0.12"), port);
    auto& dimmer = sim.Add<busdev::Dimmer>(1, 20, 2);
    ASSERT_TRUE(sim.Start());

    dimmer.behaviour = busdev::Behaviour::Silent;
    pblSendBUF(std::vector<uint8_t>{1, 100, 0, 0}, 0x0031, 1, 20);
    // Received and journalled all the same; the simulator journals a frame
    // and answers it under one hold of its lock, so the answer (none) is
    // settled once the entry can be seen.
    ASSERT_TRUE(sim.WaitForJournal([](const auto& j) { return !j.empty(); }, kComesWithinMs));
    EXPECT_EQ(sim.Journal().size(), 1u);

    // The failing answer is the first frame to come: the silent dimmer sent
    // nothing before it.
    dimmer.behaviour = busdev::Behaviour::Fail;
    pblSendBUF(std::vector<uint8_t>{1, 100, 0, 0}, 0x0031, 1, 20);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(frames[0][bus::view::Payload + 1], 0xF5);

    dimmer.slowMs = 200;
    dimmer.behaviour = busdev::Behaviour::Slow;
    const auto sent = busdev::MonotonicMs();
    pblSendBUF(std::vector<uint8_t>{2, 50, 0, 0}, 0x0031, 1, 20);
    ASSERT_TRUE(WaitForFrames(2));
    EXPECT_GE(busdev::MonotonicMs() - sent, 190);
}

TEST_F(BusLoopback, FramesFromOtherDevicesAreNotAnsweredByTheDimmer) {
    busdev::Simulator sim(QStringLiteral("127.0.0.13"), port);
    sim.Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim.Start());
    pblSendBUF(std::vector<uint8_t>{1, 100, 0, 0}, 0x0031, 1, 13);  // another device
    // The simulator handles frames in order: the dimmer's answer to a read
    // sent next comes after any answer to the frame before.
    pblSendBUF({}, 0x0033, 1, 12);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(Operations(), (std::vector<uint16_t>{0x0034}));
}

TEST_F(BusLoopback, ConcurrentSendersProduceIntactFrames) {
    busdev::Simulator sim(QStringLiteral("127.0.0.14"), port);
    ASSERT_TRUE(sim.Start());
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread sends its own pattern, of its own length.
                // Bytes 0..1 carry the length, as long frames require.
                std::vector<uint8_t> payload(size_t(10 + t * 40 + i % 7), uint8_t(t + 1));
                payload[0] = uint8_t(payload.size() >> 8);
                payload[1] = uint8_t(payload.size());
                pblSendBUF(payload, uint16_t(0x1000 + t), 1, uint8_t(t), true);
            }
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_TRUE(
        sim.WaitForJournal([](const auto& j) { return j.size() >= kThreads * kPerThread; }, kComesWithinMs));
    // The simulator checks each CRC; a torn datagram would have been dropped or
    // would mix patterns.
    for (const auto& r : sim.Journal()) {
        const int t = r.op - 0x1000;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(r.targetDevice, t);
        ASSERT_GE(r.payload.size(), 10u);
        ASSERT_EQ(r.payload.size(), size_t(r.payload[0] << 8 | r.payload[1]));
        for (size_t k = 2; k < r.payload.size(); ++k) ASSERT_EQ(r.payload[k], t + 1);
    }
}

TEST_F(BusLoopback, SecondSocketOnTheSamePortStillReceivesBroadcasts) {
    // Two simulators and the panel share the port; all see each broadcast.
    busdev::Simulator a(QStringLiteral("127.0.0.21"), port), b(QStringLiteral("127.0.0.22"), port);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    pblSendBUF({}, 0x000E, 255, 255);
    auto one = [](const auto& j) { return j.size() == 1; };
    EXPECT_TRUE(a.WaitForJournal(one, kComesWithinMs));
    EXPECT_TRUE(b.WaitForJournal(one, kComesWithinMs));
    a.SendFrom(1, 5, 0x0001, 0x000F, 1, 0xFA, {1, 2, 3});
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(bus::ViewOperation(frames[0]), 0x000F);
    EXPECT_TRUE(b.WaitForJournal([](const auto& j) { return j.size() == 2; }, kComesWithinMs));
}

TEST_F(BusLoopback, MalformedDatagramsAreDroppedWithoutHarm) {
    busdev::Simulator sim(QStringLiteral("127.0.0.15"), port);
    ASSERT_TRUE(sim.Start());
    sim.SendRaw({0xAA, 0xAA, 1});
    sim.SendRaw(std::vector<uint8_t>(26, 0xAA));
    sim.SendRaw(std::vector<uint8_t>(1400, 0xAA));
    sim.SendFrom(1, 5, 0x0001, 0x000F, 1, 0xFA, {});
    // A last frame marks that all before it were handled.
    sim.SendFrom(1, 5, 0x0001, 0x0010, 1, 0xFA, {});
    ASSERT_TRUE(WaitForOperation(0x0010));
    EXPECT_EQ(Operations(), (std::vector<uint16_t>{0x000F, 0x0010}));
}

TEST_F(BusLoopback, WaitReturnsAsSoonAsTheReplyIsDispatched) {
    busdev::Simulator sim(QStringLiteral("127.0.0.16"), port);
    sim.Add<busdev::Dimmer>(1, 12, 4);
    ASSERT_TRUE(sim.Start());
    const auto start = busdev::MonotonicMs();
    pblSendBUF({}, 0x0033, 1, 12);
    ASSERT_TRUE(WaitForFrames(1, 120000));
    // Long before the timeout, however busy the machine.
    EXPECT_LT(busdev::MonotonicMs() - start, 60000);
}

TEST(BusSocket, BindFailureShowsTheMessageAndReturnsFalse) {
    QString shown;
    auto saved = bus::Messages().ShowLanguageText;
    bus::Messages().ShowLanguageText = [&](const QString& s, const QString& k) { shown = s + '/' + k; };
    EXPECT_FALSE(OpenBusSocket(QStringLiteral("203.0.113.9")));  // not this machine's address
    EXPECT_FALSE(OpenBusSocket(QStringLiteral("not an address")));
    EXPECT_EQ(shown, QStringLiteral("MSG_New/00003"));
    EXPECT_FALSE(PanelNetwork.SocketOpen);
    bus::Messages().ShowLanguageText = saved;
}

TEST(BusSocket, InstanceLockRefusesASecondHolder) {
    const QString path = QStringLiteral("%1/tessaro-lock-test-%2").arg(QDir::tempPath()).arg(::getpid());
    ASSERT_TRUE(bus::AcquireInstanceLock(path));
    EXPECT_FALSE(bus::AcquireInstanceLock(path));  // a second descriptor cannot lock it
    QFile::remove(path);
}

TEST(BusSocket, LocalAddressesOverrideAndLimit) {
    PanelNetwork = {};
    bus::SetLocalAddressOverride({"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"});
    EXPECT_EQ(GetLocalIP(GetComputerNameText()), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(PanelNetwork.LocalAddresses[4], QStringLiteral("127.0.0.5"));
    bus::SetLocalAddressOverride({});
    // The machine's own list ends with loopback.
    EXPECT_FALSE(GetLocalIP(QString()).isEmpty());
    EXPECT_LE(GetComputerNameText().size(), 15);
}

TEST(BusSocket, SendBufferAndCrcOfTheMainThreadsLastFrame) {
    PanelNetwork = {};
    PanelNetwork.PanelIP = {127, 0, 0, 2};
    PanelNetwork.PanelSubnet = 3;
    pblSendBUF(std::vector<uint8_t>{9, 8, 7}, 0x1234, 5, 6);  // socket closed: built, not sent
    EXPECT_EQ(PanelNetwork.SendBuffer[16], 14);
    EXPECT_EQ(PanelNetwork.SendBuffer[17], 3);
    EXPECT_EQ(PanelNetwork.SendBuffer[25], 9);
    EXPECT_TRUE(pblCheckCRC(PanelNetwork.SendBuffer.data() + 16, 12));
    EXPECT_EQ(PanelNetwork.CrcHigh, PanelNetwork.SendBuffer[28]);
    EXPECT_EQ(PanelNetwork.CrcLow, PanelNetwork.SendBuffer[29]);
}

TEST(BusSocket, OversizePayloadIsReportedOnTheGuiThreadWhateverThreadSent) {
    const auto saved = bus::Messages().ShowError;
    std::vector<std::pair<QString, bool>> shown;  // text, on the GUI thread
    bus::Messages().ShowError = [&](const QString& text) { shown.emplace_back(text, bus::OnMainThread()); };
    std::thread worker([] { pblSendBUF(std::vector<uint8_t>(bus::kMaxPayload + 1), 0x192E, 1, 2); });
    worker.join();
    EXPECT_TRUE(bus::WaitUntil([&] { return !shown.empty(); }, kComesWithinMs));
    bus::Messages().ShowError = saved;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].second);
    EXPECT_TRUE(shown[0].first.endsWith(QStringLiteral("(pblSendBUF)"))) << qPrintable(shown[0].first);
}

// The simulator program and the panel's endpoint in two processes.
TEST_F(BusLoopback, TwoProcessesSeeEachOther) {
    QProcess sim;
    sim.start(support::BuildPath(BUSDEV_PATH), {"--ip", "127.0.0.31", "--port", QString::number(port),
                                                "--journal", "--device", "dimmer:1:40:2"});
    ASSERT_TRUE(sim.waitForReadyRead(kComesWithinMs));
    ASSERT_TRUE(sim.readLine().startsWith("READY"));

    pblSendBUF(std::vector<uint8_t>{2, 60, 0, 0}, 0x0031, 1, 40);
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_EQ(bus::ViewOperation(frames[0]), 0x0032);
    EXPECT_EQ(frames[0][bus::view::Payload], 2);

    ASSERT_TRUE(bus::WaitUntil([&] { return sim.canReadLine(); }, kComesWithinMs));
    const QString line = QString::fromLatin1(sim.readLine());
    EXPECT_TRUE(line.startsWith(QStringLiteral("RX 127.0.0.2 1/250 op=0031 -> 1/40 023c0000"))) << line.toStdString();
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(kComesWithinMs));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

// READY means busdev can take what comes next, an interrupt too: a TERM sent
// the moment the line is read ends it through its own close path.
TEST_F(BusLoopback, TheSimulatorEndsCleanlyOnATermRightAfterReady) {
    for (int run = 0; run < 5; ++run) {
        QProcess sim;
        sim.start(support::BuildPath(BUSDEV_PATH),
                  {"--ip", "127.0.0.31", "--port", QString::number(port), "--device", "dimmer:1:40:2"});
        ASSERT_TRUE(sim.waitForReadyRead(kComesWithinMs));
        ASSERT_TRUE(sim.readLine().startsWith("READY"));
        sim.terminate();
        ASSERT_TRUE(sim.waitForFinished(kComesWithinMs));
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit) << "run " << run;
        EXPECT_EQ(sim.exitCode(), 0) << "run " << run;
    }
}

}  // namespace

// The wait's own reading of the socket: the receive step stops once what the
// wait waits for has been handled, and the frames behind it stay queued, in
// order, for the next step; a wait inside a running step leaves the socket to
// that step.
TEST_F(BusLoopback, ReceiveStepStopsWhenEnoughAndKeepsTheRestInOrder) {
    bool readingInside = false;
    receiver = std::make_unique<BusReceiver>(nullptr, [&](const bus::FrameView& v) {
        frames.push_back(v);
        readingInside = BusReceiver::Reading();
    });
    busdev::Simulator sim(QStringLiteral("127.0.0.17"), port);
    ASSERT_TRUE(sim.Start());
    // Sent on loopback from this thread: queued before the first is read
    // (no event is processed in between, so the notifier reads nothing).
    for (uint16_t op : {0x0001, 0x0002, 0x0003})
        sim.SendFrom(1, 5, 0x0001, op, 1, 0xFA, {});
    pollfd readable{PanelNetwork.BusSocket, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, kComesWithinMs), 1);

    EXPECT_EQ(receiver->ReceiveDatagram([this] { return frames.size() >= 1; }), 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(bus::ViewOperation(frames[0]), 0x0001);
    EXPECT_TRUE(readingInside);
    EXPECT_FALSE(BusReceiver::Reading());
    // The program's receiver is not running here: the wait's reading does nothing.
    EXPECT_EQ(bus::ServeWaitingFrames([] { return true; }), 0);
    ASSERT_TRUE(WaitForFrames(3));
    EXPECT_EQ(bus::ViewOperation(frames[1]), 0x0002);
    EXPECT_EQ(bus::ViewOperation(frames[2]), 0x0003);
}
