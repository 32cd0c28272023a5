// The libmpv player on a two-second clip made by ffmpeg at test time, with
// null video and audio output: states, first frame, end of file; and the
// client on the bus with it: playing sends the state rows (seen by the
// simulated devices), the end of the clip in list mode moves on to the next
// entry, and while libmpv is still loading the client answers the panel and
// keeps a play for when the player is ready.
#include "client_fixture.h"
#include "vidalko_process.h"

#include "core/bus/sendout_codec.h"
#include "core/bus/socket.h"
#include "core/mpv/mpv_api.h"
#include "tools/busdev/busdev.h"
#include "videoclient/mpv/mpv_player.h"
#include "videoclient/mpv/mpv_video_widget.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

using namespace clienttest;
using mpv::WaitForMpvThreads;
using videoclient::ListKind;
using videoclient::MpvOptions;
using videoclient::MpvPlayer;

namespace {

// The clip, made once per test program; empty when ffmpeg is missing or fails.
QString Clip() {
    static QTemporaryDir dir;
    static QString clip;
    static bool tried = false;
    if (tried) return clip;
    tried = true;
    clip = clienttest::MakeClip(dir.path());
    return clip;
}

#define REQUIRE_CLIP()                                                                                       \
    if (Clip().isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip to play";                    \
    static_assert(true)

// How long a test waits for an event of the player: generous, since with
// every processor busy libmpv's threads may not run for seconds. The waits end
// as soon as the event comes.
constexpr int kEventMs = 30000;

// Starts the player as the programs do, libmpv made on a thread of its own,
// and waits until it holds its handle.
::testing::AssertionResult StartAndWait(MpvPlayer& player) {
    QSignalSpy ready(&player, &MpvPlayer::Ready);
    QSignalSpy failed(&player, &MpvPlayer::StartFailed);
    player.StartInBackground();
    if (!QTest::qWaitFor([&] { return !ready.isEmpty() || !failed.isEmpty(); }, kEventMs))
        return ::testing::AssertionFailure() << "libmpv was not made in time";
    if (!player.Started()) return ::testing::AssertionFailure() << player.Error().toStdString();
    return ::testing::AssertionSuccess();
}

// The states a player reports, in order.
class StateLog : public QObject {
  public:
    explicit StateLog(videoclient::MediaPlayer* player) {
        connect(player, &videoclient::MediaPlayer::StateChanged, this, [this](int s) { states << s; });
    }
    // Waits until the player has reported the state (since the last clear).
    bool WaitFor(int state) {
        return QTest::qWaitFor([&] { return states.contains(state); }, kEventMs);
    }
    QList<int> states;
};

TEST(MpvPlayer, PlaysTheClipToItsEndWithNullOutput) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 4.0});
    ASSERT_TRUE(StartAndWait(player));
    EXPECT_EQ(player.VideoWidget(), nullptr);
    StateLog log(&player);
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    double durationAtEnd = -1;
    QObject::connect(&player, &MpvPlayer::EndOfFile, &log, [&] { durationAtEnd = player.Duration(); });

    // Loaded paused, the clip shows its first frame and waits, however long
    // the machine takes.
    player.Load(Clip(), true);
    EXPECT_EQ(player.State(), videoclient::kTransitioning);
    ASSERT_TRUE(first.wait(kEventMs));
    EXPECT_EQ(player.State(), videoclient::kPaused);
    // Play, pause and play take effect at once.
    player.Play();
    EXPECT_EQ(player.State(), videoclient::kPlaying);
    player.Pause();
    EXPECT_EQ(player.State(), videoclient::kPaused);
    player.Play();
    EXPECT_EQ(player.State(), videoclient::kPlaying);
    ASSERT_TRUE(log.WaitFor(videoclient::kMediaEnded));
    EXPECT_NEAR(durationAtEnd, 2.0, 0.1);
    EXPECT_EQ(log.states,
              (QList<int>{videoclient::kTransitioning, videoclient::kPaused, videoclient::kPlaying,
                          videoclient::kPaused, videoclient::kPlaying, videoclient::kMediaEnded}));

    // Play after the end starts the clip again, and it plays to its end.
    log.states.clear();
    player.Play();
    ASSERT_TRUE(log.WaitFor(videoclient::kMediaEnded));
    EXPECT_EQ(log.states,
              (QList<int>{videoclient::kTransitioning, videoclient::kPlaying, videoclient::kMediaEnded}));
    EXPECT_EQ(first.count(), 2);
    player.Stop();
    EXPECT_EQ(player.State(), videoclient::kStopped);
}

TEST(MpvPlayer, AMissingFileEndsReadyWithoutAnEndOfFile) {
    MpvPlayer player(MpvOptions{true, 1.0});
    ASSERT_TRUE(StartAndWait(player));
    StateLog log(&player);
    QSignalSpy ended(&player, &MpvPlayer::EndOfFile);
    player.Load(QStringLiteral("/nonexistent/clip.mp4"), false);
    ASSERT_TRUE(log.WaitFor(videoclient::kReady));
    EXPECT_EQ(log.states, (QList<int>{videoclient::kTransitioning, videoclient::kReady}));
    EXPECT_EQ(ended.count(), 0);
}

// A load that replaces one libmpv has not started yet (a send-out as the
// repeated clip starts again): only the last one starts, and what happens to
// it is told, a file that cannot be opened too.
TEST(MpvPlayer, ALoadReplacingOneNotYetStartedIsTheOneReported) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 1.0});
    ASSERT_TRUE(StartAndWait(player));
    StateLog log(&player);
    QSignalSpy cannot(&player, &MpvPlayer::CannotPlay);
    player.Load(Clip(), false);
    player.Load(QStringLiteral("/nonexistent/clip.mp4"), false);
    ASSERT_TRUE(log.WaitFor(videoclient::kReady)) << log.states.size();
    ASSERT_EQ(cannot.count(), 1);
    EXPECT_EQ(cannot.at(0).at(0).toString(), "/nonexistent/clip.mp4");

    // And the other way round: the clip replaces the missing file and plays.
    log.states.clear();
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    player.Load(QStringLiteral("/nonexistent/clip.mp4"), false);
    player.Load(Clip(), false);
    ASSERT_TRUE(first.wait(kEventMs));
    ASSERT_TRUE(log.WaitFor(videoclient::kMediaEnded));
    EXPECT_EQ(log.states,
              (QList<int>{videoclient::kTransitioning, videoclient::kPlaying, videoclient::kMediaEnded}));
    EXPECT_EQ(cannot.count(), 1);
}

TEST(MpvPlayer, ALoadPausedHoldsTheFirstFrameAndTakesASeek) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 1.0});
    ASSERT_TRUE(StartAndWait(player));
    StateLog log(&player);
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    player.Load(Clip(), true);
    player.Seek(1);
    ASSERT_TRUE(first.wait(kEventMs));
    ASSERT_TRUE(log.WaitFor(videoclient::kPaused));
    EXPECT_EQ(player.State(), videoclient::kPaused);
    player.SetVolume(140);
    EXPECT_EQ(player.Volume(), 100);
    player.SetMute(true);
    EXPECT_TRUE(player.Muted());
}

// The picture: shown from a load on; black (not the last frame drawn) once
// the player holds nothing, after a stop or a file it cannot open, so that a
// media that cannot be played does not seem to go on. The same picture is
// the panel's preview.
TEST(MpvPlayer, ThePictureGoesBlackWhenThePlayerHoldsNothing) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 4.0});
    ASSERT_TRUE(StartAndWait(player));
    videoclient::MpvVideoWidget picture(&player); // not shown: offscreen has no OpenGL
    StateLog log(&player);
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    QSignalSpy cannot(&player, &MpvPlayer::CannotPlay);
    EXPECT_FALSE(picture.ShowsPicture());

    player.Load(Clip(), false);
    ASSERT_TRUE(first.wait(kEventMs));
    EXPECT_TRUE(picture.ShowsPicture());

    const QString missing = QStringLiteral("/nonexistent/clip.mp4");
    player.Load(missing, false);
    ASSERT_TRUE(log.WaitFor(videoclient::kReady));
    EXPECT_FALSE(picture.ShowsPicture());
    ASSERT_EQ(cannot.count(), 1);
    EXPECT_EQ(cannot[0][0].toString(), missing);

    player.Load(Clip(), false);
    ASSERT_TRUE(first.wait(kEventMs));
    EXPECT_TRUE(picture.ShowsPicture());
    player.Stop();
    EXPECT_FALSE(picture.ShowsPicture());
}

// ---- Calls that wait for libmpv's core ---------------------------------------------------

// The library's own entry points, and the calls made through the waiting
// ones from the test's (the player's) thread.
namespace waiting {
decltype(&mpv_command) command;
decltype(&mpv_set_property) setProperty;
std::atomic<int> calls{0};
bool OnMainThread() {
    return QThread::currentThread() == qApp->thread();
}
int Command(mpv_handle* h, const char** args) {
    if (OnMainThread()) ++calls;
    return command(h, args);
}
int SetProperty(mpv_handle* h, const char* name, mpv_format format, void* data) {
    if (OnMainThread()) ++calls;
    return setProperty(h, name, format, data);
}
} // namespace waiting

// The player's thread draws the picture, and libmpv's core may wait for the
// drawing while it changes media: a call from there that waits for the core
// stalls both (and reception with them) until a timeout in libmpv. Whatever
// the player is told, it makes no such call.
TEST(MpvPlayer, ThePlayersThreadNeverWaitsForLibmpvsCore) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 4.0});
    ASSERT_TRUE(StartAndWait(player));
    mpv::MpvApi* api = mpv::MutableMpv();
    ASSERT_NE(api, nullptr);
    waiting::command = api->command;
    waiting::setProperty = api->set_property;
    waiting::calls = 0;
    api->command = &waiting::Command;
    api->set_property = &waiting::SetProperty;
    struct Restore {
        mpv::MpvApi* api;
        ~Restore() {
            api->command = waiting::command;
            api->set_property = waiting::setProperty;
        }
    } restore{api};

    StateLog log(&player);
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    player.SetVolume(40);
    player.SetMute(true);
    player.Load(Clip(), true);
    player.Seek(1);
    ASSERT_TRUE(first.wait(kEventMs));
    player.Play();
    player.FastForward();
    player.FastReverse();
    player.Pause();
    player.Play();
    player.SetNullOutput();
    ASSERT_TRUE(log.WaitFor(videoclient::kMediaEnded));
    player.Play(); // again from the start
    player.Stop();
    player.Unload();
    EXPECT_EQ(waiting::calls, 0);
}

// ---- The client with libmpv on the bus ---------------------------------------------------

class ClientWithMpv : public ClientTest {
  protected:
    void SetUp() override {
        ClientTest::SetUp();
        if (Clip().isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip to play";
        port_ = busdev::FreeUdpPort();
        bus::Settings().Port = port_;
        sim_ = std::make_unique<busdev::Simulator>(QStringLiteral("127.0.0.10"), port_);
        sim_->Add<busdev::Dimmer>(1, 12, 4);
        ASSERT_TRUE(sim_->Start());
        mpv_ = std::make_unique<MpvPlayer>(MpvOptions{true, 4.0});
        PreparePlayer(*mpv_);
        client_ = std::make_unique<videoclient::VideoClient>(mpv_.get());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(client_->OpenBus());
        // Both entries are the clip, under the share.
        QFile::copy(Clip(), share_ + "/A.mp4");
        QFile::copy(Clip(), share_ + "/B.mp4");
        File(ListKind::Video, {"A", "B"});
        QSqlQuery q(QSqlDatabase::database(videoclient::kConnection, false));
        ASSERT_TRUE(
            q.exec("insert into CMD_of_control (PlayTypeID, OrderID, SubNetID, DeviceID, CommandTypeID, "
                   "FirstParameter, SecondParameter, ThirdParameter, DelaySecond) "
                   "values (3, 1, 1, 12, 4, 2, 80, 0, 0)"));
    }
    void TearDown() override {
        if (sim_) sim_->Stop();
        client_.reset();
        mpv_.reset();
        ClientTest::TearDown();
    }
    virtual void PreparePlayer(MpvPlayer& player) { ASSERT_TRUE(StartAndWait(player)); }
    // A send-out request from the panel to the client, through the simulator.
    void SendOut(const bus::sendout::Bytes& payload) {
        sim_->SendFrom(kPanelSubnet, kPanelDevice, 0x0095, bus::sendout::kOperation, kSubnet, kDevice,
                       payload, true);
    }
    // Waits for the client's reply with the sub-command.
    bool WaitForReply(uint16_t subCommand) {
        return QTest::qWaitFor(
            [&] {
                for (const auto& r : sim_->Journal())
                    if (r.op == bus::sendout::kOperation && r.senderSubnet == kSubnet &&
                        r.senderDevice == kDevice &&
                        bus::sendout::SubCommandOf(r.payload.data(), r.payload.size()) == subCommand)
                        return true;
                return false;
            },
            kEventMs);
    }
    uint16_t port_ = 0;
    std::unique_ptr<busdev::Simulator> sim_;
    std::unique_ptr<MpvPlayer> mpv_;
};

TEST_F(ClientWithMpv, PlayingSendsTheStateRowsAndTheEndMovesToTheNextEntry) {
    client_->SetVideoRepeatMode(2);
    // What the client did at the first end of a clip (this runs after the
    // client's own handling of the end).
    struct AtEnd {
        int selected = -1;
        QString target, current;
    };
    std::optional<AtEnd> atFirstEnd;
    StateLog log(mpv_.get());
    QObject::connect(mpv_.get(), &MpvPlayer::EndOfFile, &log, [&] {
        if (atFirstEnd) return;
        atFirstEnd = AtEnd{client_->List(ListKind::Video).Selected(), mpv_->Target(),
                           client_->StatusText(videoclient::kCurrentItem)};
        log.states.clear();
    });
    client_->ActivateEntry(ListKind::Video, 0);
    // The dimmer sees the row of state 3, sent as the client.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& r : sim_->Journal())
                if (r.op == 0x0031 && r.senderSubnet == kSubnet && r.senderDevice == kDevice &&
                    r.payload == std::vector<uint8_t>{2, 80, 0, 0})
                    return true;
            return false;
        },
        kEventMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return atFirstEnd.has_value(); }, kEventMs));
    // The list mode moves to the next entry, which plays.
    EXPECT_EQ(atFirstEnd->selected, 1);
    EXPECT_EQ(atFirstEnd->target, share_ + "/B.mp4");
    EXPECT_EQ(atFirstEnd->current, "Current Name:B");
    ASSERT_TRUE(log.WaitFor(videoclient::kPlaying));
}

// ---- libmpv still loading ----------------------------------------------------------------

// Makes the player's handle only once the test lets it (or, so that a player
// that waits for it cannot hang the test, after a deadline), and notes on
// which threads it was asked. What the loading thread uses is shared with
// it: it may outlive the test's holder.
class HeldLoader {
  public:
    static constexpr int kHoldMs = 20000;
    MpvPlayer::HandleFactory Factory() {
        return [held = held_](const MpvOptions& options, QString* error) {
            if (QThread::currentThread() == qApp->thread()) held->onMainThread = true;
            {
                std::unique_lock lock(held->mutex);
                held->entered = true;
                if (!held->released.wait_for(lock, std::chrono::milliseconds(kHoldMs),
                                             [&] { return held->let; }))
                    held->timedOut = true;
            }
            return MpvPlayer::CreateHandle(options, error);
        };
    }
    void Release() {
        {
            std::lock_guard lock(held_->mutex);
            held_->let = true;
        }
        held_->released.notify_all();
    }
    bool Entered() {
        std::lock_guard lock(held_->mutex);
        return held_->entered;
    }
    bool TimedOut() {
        std::lock_guard lock(held_->mutex);
        return held_->timedOut;
    }
    bool OnMainThread() const { return held_->onMainThread; }

  private:
    struct Held {
        std::mutex mutex;
        std::condition_variable released;
        bool let = false, entered = false, timedOut = false;
        std::atomic<bool> onMainThread{false};
    };
    std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

// libmpv's ends, through the table's entry: counted, noted when on the main
// thread, and held while the test holds them.
namespace ending {
decltype(&mpv_terminate_destroy) terminate;
std::mutex mutex;
std::condition_variable changed;
bool held = false;
int calls = 0, onMainThread = 0, done = 0;
void Terminate(mpv_handle* h) {
    {
        std::unique_lock lock(mutex);
        ++calls;
        if (QThread::currentThread() == qApp->thread()) ++onMainThread;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::milliseconds(HeldLoader::kHoldMs), [] { return !held; });
    }
    terminate(h);
    std::lock_guard lock(mutex);
    ++done;
    changed.notify_all();
}
void Hold(bool hold) {
    {
        std::lock_guard lock(mutex);
        held = hold;
    }
    changed.notify_all();
}
bool WaitFor(const std::function<bool()>& condition) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(kEventMs), condition);
}
} // namespace ending

// A player goes without waiting for libmpv: not for a handle still being
// made (it is ended once made, on the thread that made it), and not for its
// handle's end (mpv_terminate_destroy waits for libmpv's core and runs on a
// thread of its own). The player's thread makes no such call.
TEST(MpvPlayer, NeitherMakingNorEndingLibmpvHoldsThePlayersThread) {
    REQUIRE_CLIP();
    {
        // The table, with the library's entry points: loaded by a player.
        MpvPlayer first(MpvOptions{true, 4.0});
        ASSERT_TRUE(StartAndWait(first));
    }
    mpv::MpvApi* api = mpv::MutableMpv();
    ASSERT_NE(api, nullptr);
    ASSERT_TRUE(WaitForMpvThreads(std::chrono::milliseconds(kEventMs))) << "the first player's end";
    ending::terminate = api->terminate_destroy;
    ending::calls = ending::onMainThread = ending::done = 0;
    api->terminate_destroy = &ending::Terminate;
    struct Restore {
        mpv::MpvApi* api;
        ~Restore() {
            ending::Hold(false);
            WaitForMpvThreads(std::chrono::milliseconds(kEventMs));
            api->terminate_destroy = ending::terminate;
        }
    } restore{api};

    // Gone while its handle is being made.
    HeldLoader loader;
    {
        MpvPlayer loading(MpvOptions{true, 4.0});
        loading.SetHandleFactory(loader.Factory());
        loading.StartInBackground();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loader.Entered(); }, kEventMs));
    }
    EXPECT_EQ(ending::calls, 0);
    loader.Release();
    ASSERT_TRUE(ending::WaitFor([] { return ending::done == 1; })) << "the handle made late was not ended";
    EXPECT_FALSE(loader.TimedOut()) << "the player waited for its handle";
    EXPECT_FALSE(loader.OnMainThread());

    // Gone while libmpv plays, its end held: the player has gone all the same.
    ending::Hold(true);
    {
        MpvPlayer playing(MpvOptions{true, 4.0});
        ASSERT_TRUE(StartAndWait(playing));
        QSignalSpy first(&playing, &MpvPlayer::FirstFrame);
        playing.Load(Clip(), false);
        ASSERT_TRUE(first.wait(kEventMs));
    }
    ASSERT_TRUE(ending::WaitFor([] { return ending::calls == 2; }));
    EXPECT_EQ(ending::done, 1) << "the end went on while it was held";
    ending::Hold(false);
    ASSERT_TRUE(ending::WaitFor([] { return ending::done == 2; }));
    EXPECT_EQ(ending::onMainThread, 0);
}

class ClientWithLoadingMpv : public ClientWithMpv {
  protected:
    void PreparePlayer(MpvPlayer& player) override { player.SetHandleFactory(held_.Factory()); }
    void TearDown() override {
        held_.Release();
        ClientWithMpv::TearDown();
    }
    HeldLoader held_;
};

TEST_F(ClientWithLoadingMpv, TheBusAnswersWhileLibmpvLoadsAndAPlayWaitsForThePlayer) {
    namespace so = bus::sendout;
    StateLog log(mpv_.get());
    mpv_->StartInBackground(); // as the program does once its window has shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.Entered(); }, kEventMs));

    // A play and a status request while libmpv loads: both answered at once.
    SendOut(so::Encode(so::SendItemRequest{1, so::kActionPlay, 1, "\\\\nas\\videos\\A.mp4", "A", 0, 0, 0, 0,
                                           0, so::kVideo}));
    ASSERT_TRUE(WaitForReply(8));
    SendOut(so::EncodeStatusRequest());
    ASSERT_TRUE(WaitForReply(14));
    EXPECT_FALSE(held_.TimedOut()) << "the replies waited for libmpv";
    EXPECT_FALSE(held_.OnMainThread()) << "libmpv was loaded on the main thread";
    EXPECT_FALSE(mpv_->Started());
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:A");

    // Once libmpv is there, the play goes ahead.
    held_.Release();
    ASSERT_TRUE(log.WaitFor(videoclient::kPlaying));
    EXPECT_EQ(mpv_->Target(), share_ + "/A.mp4");
    EXPECT_TRUE(mpv_->Started());
}

} // namespace
