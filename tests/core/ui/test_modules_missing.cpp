// The modules loaded later, where they are missing: this test program links
// none of them and has none beside it. A missing module is logged once, and
// what needed it fails at once instead of crashing or waiting.
#include "core/ui/modules.h"
#include "core/ui/sound_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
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

TEST(ModulesMissing, WithoutTheSoundModuleSoundsAndTheMicrophoneFailAtOnce) {
    QTemporaryDir dir;
    const QString wave = dir.filePath("alarm.wav");
    QFile f(wave);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64, '\0'));
    f.close();
    ui::MediaSoundPlayer player;
    QSignalSpy failed(&player, &ui::MediaSoundPlayer::failed);
    EXPECT_FALSE(player.Play(wave));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.at(0).at(1).toString().contains("libtessaro_sound.so"))
        << failed.at(0).at(1).toString().toStdString();
    EXPECT_FALSE(player.IsPlaying());

    ui::MediaVoiceRecorder microphone;
    QString why;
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
