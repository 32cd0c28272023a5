// The sound player on Qt Multimedia: a generated wave file plays to its end
// with or without a sound device; a missing or undecodable file gives one log
// line and a failure signal, and the caller goes on.
#include "core/ui/sound_player.h"
#include "tests/support/test_wav.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts the warnings the player logs while it lives.
class WarningCounter {
  public:
    WarningCounter() {
        count_ = 0;
        previous_ = qInstallMessageHandler(&WarningCounter::Handle);
    }
    ~WarningCounter() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

  private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString&) {
        if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("tessaro.ui")) ++count_;
    }
    static inline int count_ = 0;
    QtMessageHandler previous_ = nullptr;
};

class SoundPlayerTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(SoundPlayerTest, WaveFilePlaysToItsEnd) {
    ASSERT_TRUE(testwav::WriteWave(Path("alarm.wav"), 300));
    ui::MediaSoundPlayer player;
    QSignalSpy finished(&player, &ui::MediaSoundPlayer::finished);
    QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
    ASSERT_TRUE(player.Play(Path("alarm.wav")));
    EXPECT_EQ(player.Source(), Path("alarm.wav"));
    ASSERT_TRUE(finished.wait(15000)) << "no end of the file";
    EXPECT_EQ(finished.at(0).at(0).toString(), Path("alarm.wav"));
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(SoundPlayerTest, ANewFileStopsTheOneBefore) {
    ASSERT_TRUE(testwav::WriteWave(Path("long.wav"), 5000));
    ASSERT_TRUE(testwav::WriteWave(Path("short.wav"), 200));
    ui::MediaSoundPlayer player;
    QSignalSpy finished(&player, &ui::MediaSoundPlayer::finished);
    ASSERT_TRUE(player.Play(Path("long.wav")));
    ASSERT_TRUE(player.Play(Path("short.wav")));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.at(0).at(0).toString(), Path("short.wav"));
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, MissingOrUndecodableFileGivesOneLogLine) {
    QFile junk(Path("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();
    struct Case {
        const char* name;
        QString path;
        bool accepted; // Play returns true: the failure comes while decoding
    };
    const Case cases[] = {
        {"missing file", Path("missing.wav"), false},
        {"folder", dir.path(), false},
        {"not a sound", Path("junk.wav"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCounter warnings;
        ui::MediaSoundPlayer player;
        QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
        EXPECT_EQ(player.Play(c.path), c.accepted);
        if (c.accepted) {
            ASSERT_TRUE(failed.wait(15000));
        }
        EXPECT_FALSE(failed.wait(300)) << "a second report";
        EXPECT_EQ(failed.size(), 1);
        EXPECT_EQ(warnings.count(), 1);
    }
}

// The microphone of the voice messages: with one, a recording starts and its
// samples come back at the stop; without one (no device, no sound server) it
// fails at once. Either way nothing is left recording.
TEST(MediaVoiceRecorder, StartsOrFailsAtOnceAndStopHandsOverTheSamples) {
    ui::MediaVoiceRecorder mic;
    const bool started = mic.Start();
    EXPECT_EQ(mic.IsRecording(), started);
    const QByteArray samples = mic.Stop();
    EXPECT_FALSE(mic.IsRecording());
    if (!started) {
        EXPECT_TRUE(samples.isEmpty());
    }
    EXPECT_TRUE(mic.Stop().isEmpty()) << "nothing after the stop";
}

} // namespace
