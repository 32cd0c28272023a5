// The sound player on libmpv: a generated wave file plays to its end with
// or without a sound device; a missing or undecodable file gives one log
// line and a failure signal, and the caller goes on; no call waits for the
// engine, however fast sounds are switched. The microphone on Qt Multimedia
// answers later, never within the call.
#include "core/ui/sound_player.h"
#include "tests/support/gui_watchdog.h"
#include "tests/support/test_wav.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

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

// A new file replaces the one before, also while the engine is still being
// set up for the first: only the last file given reports, and a stop leaves
// nothing to report.
TEST_F(SoundPlayerTest, ANewFileStopsTheOneBefore) {
    ASSERT_TRUE(testwav::WriteWave(Path("long.wav"), 5000));
    ASSERT_TRUE(testwav::WriteWave(Path("short.wav"), 200));
    ASSERT_TRUE(testwav::WriteWave(Path("other.wav"), 200));
    ui::MediaSoundPlayer player;
    QSignalSpy finished(&player, &ui::MediaSoundPlayer::finished);
    QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
    ASSERT_TRUE(player.Play(Path("long.wav")));
    ASSERT_TRUE(player.Play(Path("short.wav")));
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.at(0).at(0).toString(), Path("short.wav"));
    EXPECT_FALSE(player.IsPlaying());

    // Stopped as soon as it was given, a file says nothing; the next one
    // reports its own end only.
    ASSERT_TRUE(player.Play(Path("long.wav")));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_TRUE(player.Play(Path("other.wav")));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_EQ(finished.size(), 2);
    EXPECT_EQ(finished.at(1).at(0).toString(), Path("other.wav"));
    EXPECT_TRUE(failed.isEmpty());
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

// Sounds switched a few hundred times at short random intervals, a new file
// often given while the one before is still being set up (the alarm, the
// reminder and the message each on its own player, as the panel's pages
// switch them): the GUI thread answers the watchdog within a second
// throughout, and afterwards each player still plays a file to its end.
TEST_F(SoundPlayerTest, SwitchingSoundsNeverHoldsTheGuiThread) {
    ASSERT_TRUE(testwav::WriteWave(Path("long.wav"), 3000));
    ASSERT_TRUE(testwav::WriteWave(Path("short.wav"), 100));
    QFile junk(Path("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, '\x5a'));
    junk.close();
    const QString files[] = {Path("long.wav"), Path("short.wav"), Path("junk.wav")};
    constexpr int kSwitches = 400;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    ui::MediaSounds sounds;
    struct Player {
        const char* name;
        ui::MediaSoundPlayer* player;
    };
    const Player players[] = {
        {"alarm", &sounds.Alarm()}, {"reminder", &sounds.Reminder()}, {"message", &sounds.Message()}};
    support::GuiWatchdog watchdog;
    for (int i = 0; i < kSwitches; ++i) {
        const Player& p = players[random() % 3];
        const bool stop = random() % 8 == 0;
        const QString& file = files[random() % 3];
        watchdog.Step("switch " + std::to_string(i + 1) + " of " + std::to_string(kSwitches) + ": the " +
                      p.name + (stop ? " stops" : " plays " + QFileInfo(file).fileName().toStdString()));
        if (stop)
            p.player->Stop();
        else
            p.player->Play(file);
        // One switch in four comes at once, while the sound before is being
        // set up; the others after up to 20 ms.
        if (random() % 4 != 0) QTest::qWait(int(random() % 20) + 1);
    }
    // Each player still plays, and says so for the file it was given last.
    for (const Player& p : players) {
        watchdog.Step(std::string("after the switches the ") + p.name + " plays short.wav");
        QStringList ended, failures;
        QObject context;
        QObject::connect(p.player, &ui::MediaSoundPlayer::finished, &context,
                         [&](const QString& path) { ended << path; });
        QObject::connect(
            p.player, &ui::MediaSoundPlayer::failed, &context,
            [&](const QString& path, const QString& reason) { failures << path + ": " + reason; });
        p.player->Play(Path("short.wav"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ended.contains(Path("short.wav")) || !failures.isEmpty(); }, 30000))
            << p.name;
        if (p.player == &sounds.Message() && !failures.isEmpty()) {
            EXPECT_EQ(failures, QStringList{Path("short.wav") + ": no sound output device"});
        } else {
            EXPECT_TRUE(failures.isEmpty()) << p.name << ": " << failures.join('\n').toStdString();
        }
    }
    std::printf("the GUI thread answered the watchdog within %lld ms at the longest (during %s)\n",
                static_cast<long long>(watchdog.Longest().count()), watchdog.LongestStep().c_str());
}

// The voice messages' player: what it plays must be heard, so without a
// sound output device a message fails once the engine finds none, with that
// reason, once; with one it plays to its end and reports that once. Either
// answer comes through the message's events, never within the call. Alarms
// play either way.
TEST_F(SoundPlayerTest, AVoiceMessageNeedsASoundOutputDevice) {
    ASSERT_TRUE(testwav::WriteWave(Path("message.wav"), 300));
    ui::MediaSounds sounds;
    int finished = 0;
    QStringList failures;
    QString why;
    ASSERT_TRUE(sounds.PlayMessage(Path("message.wav"),
                                   {[&] { ++finished; }, [&](const QString& reason) { failures << reason; }},
                                   &why));
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(finished + failures.size(), 0) << "an answer within the call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished + failures.size() > 0; }, 15000));
    QSignalSpy second(&sounds.Message(), &ui::MediaSoundPlayer::failed);
    EXPECT_FALSE(second.wait(300)) << "a second report";
    if (failures.isEmpty()) {
        EXPECT_EQ(finished, 1) << "with a sound device";
    } else {
        EXPECT_EQ(failures, QStringList{"no sound output device"});
        EXPECT_EQ(finished, 0);
    }

    QSignalSpy alarm(&sounds.Alarm(), &ui::MediaSoundPlayer::finished);
    sounds.PlayAlarm(Path("message.wav"));
    ASSERT_TRUE(alarm.wait(15000)) << "alarms play with or without a device";
}

// The microphone of the voice messages, where there is none (the sound
// server named here does not exist): a start returns at once, and the
// recording fails just after, once, with why; a stop then hands over
// nothing. A recording stopped, or a recorder gone, before the microphone
// answered hears nothing of it later, and its stop says nothing was
// recorded. Either way nothing is left recording.
TEST(MediaVoiceRecorder, StartsAtOnceAndAMissingMicrophoneFailsItAfterwards) {
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir.filePath("no-server")));
    struct Recorder {
        ui::MediaVoiceRecorder mic;
        QStringList failures;
        bool Start() {
            QString why;
            const bool started = mic.Start(&why, [this](const QString& reason) { failures << reason; });
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            return started;
        }
        bool WaitForFailure() {
            return QTest::qWaitFor([&] { return !failures.isEmpty(); }, 15000);
        }
    };

    // Stopped, and gone, before the microphone answered.
    Recorder stopped;
    ASSERT_TRUE(stopped.Start());
    QByteArray samples("left over");
    QString why;
    EXPECT_FALSE(stopped.mic.Stop(&samples, &why));
    EXPECT_TRUE(samples.isEmpty());
    EXPECT_EQ(why, "the microphone did not answer");
    EXPECT_FALSE(stopped.mic.IsRecording());
    {
        Recorder gone;
        ASSERT_TRUE(gone.Start());
    }

    // The microphone's answers come in order: once this one's has come,
    // those before would have.
    Recorder missing;
    ASSERT_TRUE(missing.Start());
    EXPECT_TRUE(missing.mic.IsRecording());
    EXPECT_TRUE(missing.failures.isEmpty()) << "an answer within the call";
    ASSERT_TRUE(missing.WaitForFailure());
    EXPECT_EQ(missing.failures, QStringList{"no microphone"});
    EXPECT_FALSE(missing.mic.IsRecording());
    EXPECT_TRUE(stopped.failures.isEmpty()) << "a failure after the stop";
    EXPECT_FALSE(missing.mic.Stop(&samples, &why));
    EXPECT_TRUE(samples.isEmpty());
    EXPECT_EQ(why, "nothing is being recorded");

    // It can start again, and fails again the same way.
    ASSERT_TRUE(missing.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.failures.size() == 2; }, 15000));
    EXPECT_EQ(missing.failures.last(), "no microphone");
}

} // namespace
