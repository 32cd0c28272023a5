// The libmpv player on a two-second clip made by ffmpeg at test time, with
// null video and audio output: states, first frame, end of file; and the
// client on the bus with it: playing sends the state rows (seen by the
// simulated devices), and the end of the clip in list mode moves on to the
// next entry.
#include "client_fixture.h"

#include "core/bus/socket.h"
#include "tools/busdev/busdev.h"
#include "videoclient/mpv/mpv_player.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace clienttest;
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
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return clip;
    const QString out = dir.path() + QStringLiteral("/clip.mp4");
    const int rc = QProcess::execute(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                              "testsrc=duration=2:size=160x120:rate=25", "-f", "lavfi", "-i",
                                              "sine=frequency=440:duration=2", "-pix_fmt", "yuv420p", "-c:v",
                                              "mpeg4", "-c:a", "aac", "-shortest", out});
    if (rc == 0 && QFile::exists(out)) clip = out;
    return clip;
}

#define REQUIRE_CLIP()                                                                                       \
    if (Clip().isEmpty()) GTEST_SKIP() << "ffmpeg is missing or failed: no clip to play";                    \
    static_assert(true)

TEST(MpvPlayer, PlaysTheClipToItsEndWithNullOutput) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 4.0});
    ASSERT_TRUE(player.Start()) << player.Error().toStdString();
    EXPECT_EQ(player.VideoWidget(), nullptr);
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    QSignalSpy ended(&player, &MpvPlayer::EndOfFile);
    QList<int> states;
    QObject::connect(&player, &MpvPlayer::StateChanged, [&](int s) { states << s; });

    player.Load(Clip(), false);
    EXPECT_EQ(player.State(), videoclient::kTransitioning);
    ASSERT_TRUE(first.wait(5000));
    EXPECT_EQ(player.State(), videoclient::kPlaying);
    player.Pause();
    EXPECT_EQ(player.State(), videoclient::kPaused);
    player.Play();
    ASSERT_TRUE(ended.count() || ended.wait(5000));
    EXPECT_NEAR(player.Duration(), 2.0, 0.1);
    EXPECT_EQ(states, (QList<int>{videoclient::kTransitioning, videoclient::kPlaying, videoclient::kPaused,
                                  videoclient::kPlaying, videoclient::kMediaEnded}));
    // Play after the end starts the clip again.
    player.Play();
    QTRY_COMPARE_WITH_TIMEOUT(player.State(), int(videoclient::kPlaying), 5000);
    player.Stop();
    EXPECT_EQ(player.State(), videoclient::kStopped);
}

TEST(MpvPlayer, AMissingFileEndsReadyWithoutAnEndOfFile) {
    MpvPlayer player(MpvOptions{true, 1.0});
    ASSERT_TRUE(player.Start()) << player.Error().toStdString();
    QSignalSpy ended(&player, &MpvPlayer::EndOfFile);
    player.Load(QStringLiteral("/nonexistent/clip.mp4"), false);
    QTRY_COMPARE_WITH_TIMEOUT(player.State(), int(videoclient::kReady), 5000);
    EXPECT_EQ(ended.count(), 0);
}

TEST(MpvPlayer, ALoadPausedHoldsTheFirstFrameAndTakesASeek) {
    REQUIRE_CLIP();
    MpvPlayer player(MpvOptions{true, 1.0});
    ASSERT_TRUE(player.Start());
    QSignalSpy first(&player, &MpvPlayer::FirstFrame);
    player.Load(Clip(), true);
    player.Seek(1);
    ASSERT_TRUE(first.wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(player.State(), int(videoclient::kPaused), 5000);
    player.SetVolume(140);
    EXPECT_EQ(player.Volume(), 100);
    player.SetMute(true);
    EXPECT_TRUE(player.Muted());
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
        ASSERT_TRUE(mpv_->Start()) << mpv_->Error().toStdString();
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
    uint16_t port_ = 0;
    std::unique_ptr<busdev::Simulator> sim_;
    std::unique_ptr<MpvPlayer> mpv_;
};

TEST_F(ClientWithMpv, PlayingSendsTheStateRowsAndTheEndMovesToTheNextEntry) {
    client_->SetVideoRepeatMode(2);
    QSignalSpy ended(mpv_.get(), &MpvPlayer::EndOfFile);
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
        5000));
    ASSERT_TRUE(ended.wait(5000));
    // The list mode moves to the next entry, which plays.
    EXPECT_EQ(client_->List(ListKind::Video).Selected(), 1);
    EXPECT_EQ(mpv_->Target(), share_ + "/B.mp4");
    QTRY_COMPARE_WITH_TIMEOUT(mpv_->State(), int(videoclient::kPlaying), 5000);
    EXPECT_EQ(client_->StatusText(videoclient::kCurrentItem), "Current Name:B");
}

} // namespace
