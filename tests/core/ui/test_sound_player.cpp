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
        QString why;   // of a refusal
    };
    const Case cases[] = {
        {"missing file", Path("missing.wav"), false,
         "cannot read " + Path("missing.wav") + ": the file is not there"},
        {"folder", dir.path(), false, "cannot read " + dir.path() + ": it is no readable file"},
        {"not a sound", Path("junk.wav"), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCounter warnings;
        ui::MediaSoundPlayer player;
        QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
        QString why;
        EXPECT_EQ(player.Play(c.path, &why), c.accepted);
        EXPECT_EQ(why, c.why);
        if (c.accepted) {
            ASSERT_TRUE(failed.wait(15000));
        }
        EXPECT_FALSE(failed.wait(300)) << "a second report";
        EXPECT_EQ(failed.size(), 1);
        EXPECT_EQ(warnings.count(), 1);
    }
}

// The voice messages' player: what it plays must be heard, so without a
// sound output device it refuses a message at once (no event follows);
// with one the message plays to its end and reports it once. Alarms play
// either way.
TEST_F(SoundPlayerTest, AVoiceMessageNeedsASoundOutputDevice) {
    ASSERT_TRUE(testwav::WriteWave(Path("message.wav"), 300));
    ui::MediaSounds sounds;
    const bool device = sounds.Message().HasOutputDevice();
    QSignalSpy ended(&sounds.Message(), &ui::MediaSoundPlayer::finished);
    QSignalSpy refused(&sounds.Message(), &ui::MediaSoundPlayer::failed);
    int finished = 0;
    QStringList failures;
    QString why;
    const bool started = sounds.PlayMessage(
        Path("message.wav"), {[&] { ++finished; }, [&](const QString& reason) { failures << reason; }}, &why);
    EXPECT_EQ(started, device);
    if (device) {
        ASSERT_TRUE(ended.wait(15000));
        EXPECT_EQ(finished, 1);
    } else {
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.at(0).at(1).toString(), "no sound output device");
        EXPECT_EQ(why, "no sound output device") << "the refusal's reason is the answer's too";
        EXPECT_EQ(finished, 0);
    }
    EXPECT_TRUE(failures.isEmpty()) << "a refusal is the answer, not an event";

    QSignalSpy alarm(&sounds.Alarm(), &ui::MediaSoundPlayer::finished);
    sounds.PlayAlarm(Path("message.wav"));
    ASSERT_TRUE(alarm.wait(15000)) << "alarms play with or without a device";
}

// The microphone of the voice messages: with one, a recording starts and its
// samples come back at the stop; without one (no device, no sound server) it
// fails at once. Either way nothing is left recording.
TEST(MediaVoiceRecorder, StartsOrFailsAtOnceAndStopHandsOverTheSamples) {
    ui::MediaVoiceRecorder mic;
    QString why;
    const bool started = mic.Start(&why);
    EXPECT_EQ(mic.IsRecording(), started);
    EXPECT_EQ(why.isEmpty(), started) << "a failed start says why: " << why.toStdString();
    const QByteArray samples = mic.Stop();
    EXPECT_FALSE(mic.IsRecording());
    if (!started) {
        EXPECT_TRUE(samples.isEmpty());
    }
    EXPECT_TRUE(mic.Stop().isEmpty()) << "nothing after the stop";
}

} // namespace
