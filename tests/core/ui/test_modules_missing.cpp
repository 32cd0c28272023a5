// The modules loaded later, where they are missing: this test program links
// none of them and has none beside it. A missing module is logged once, and
// what needed it fails instead of crashing or waiting.
#include "core/ui/modules.h"
#include "core/ui/sound_module_load.h"
#include "core/ui/sound_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tessaro.ui warnings logged while it lives.
class UiWarnings {
  public:
    UiWarnings() {
        lines().clear();
        previous_ = qInstallMessageHandler(&UiWarnings::Handle);
    }
    ~UiWarnings() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

  private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("tessaro.ui"))
            lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(ModulesMissing, AMissingModuleIsLoggedOnceAndGivesNoEntry) {
    const UiWarnings warnings;
    EXPECT_EQ(ui::ModuleEntry("libtessaro_nothing.so", "TessaroNothing"), nullptr);
    EXPECT_EQ(ui::ModuleEntry("libtessaro_nothing.so", "TessaroNothing"), nullptr);
    ASSERT_EQ(UiWarnings::lines().size(), 1) << UiWarnings::lines().join('\n').toStdString();
    EXPECT_TRUE(UiWarnings::lines()[0].contains("libtessaro_nothing.so"));
    EXPECT_TRUE(ui::ModulePath("libtessaro_nothing.so").endsWith("/libtessaro_nothing.so"));
}

// A sound or a recording asked for while the module's load is under way
// fails once the load finds the module missing, once; asked for after that,
// at once.
TEST(ModulesMissing, WithoutTheSoundModuleSoundsAndTheMicrophoneFail) {
    QTemporaryDir dir;
    const QString wave = dir.filePath("alarm.wav");
    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64, '\0'));
    f.close();
    ui::MediaSoundPlayer player;
    ui::MediaVoiceRecorder microphone;
    QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
    QStringList recordingFailures;
    QString why;
    ASSERT_FALSE(ui::SoundModuleLoad::Get().Settled()) << "the load answered before the events were handled";
    EXPECT_TRUE(player.Play(wave));
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(microphone.Start(&why, [&](const QString& reason) { recordingFailures << reason; }));
    EXPECT_TRUE(microphone.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty() && !recordingFailures.isEmpty(); }, 15000));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(1).toString().contains("libtessaro_sound.so"))
        << failed.at(0).at(1).toString().toStdString();
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_EQ(recordingFailures.size(), 1);
    EXPECT_TRUE(recordingFailures[0].contains("libtessaro_sound.so")) << recordingFailures[0].toStdString();
    EXPECT_FALSE(microphone.IsRecording());
    EXPECT_TRUE(ui::ModuleMissing(ui::kSoundModule));

    EXPECT_FALSE(player.Play(wave));
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed.at(1).at(1).toString().contains("libtessaro_sound.so"))
        << failed.at(1).at(1).toString().toStdString();
    EXPECT_FALSE(player.IsPlaying());

    bool failedLater = false;
    EXPECT_FALSE(microphone.Start(&why, [&](const QString&) { failedLater = true; }));
    EXPECT_TRUE(why.contains("libtessaro_sound.so")) << why.toStdString();
    EXPECT_FALSE(microphone.IsRecording());
    QByteArray samples;
    EXPECT_FALSE(microphone.Stop(&samples, &why));
    EXPECT_TRUE(samples.isEmpty());
    EXPECT_FALSE(failedLater) << "a refusal is the answer, not an event";
}

} // namespace
