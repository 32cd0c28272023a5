// The sound module loaded as the panel loads it: this test program does not
// link it, and finds it where the build puts the panel's modules. The load
// starts when the sounds are made and runs on a thread of its own, never on
// the GUI thread; held there, it holds nothing else: the GUI thread goes on
// answering, and the sounds asked for meanwhile wait for the module, then
// play as asked (the last file of each player, none for a player stopped).
#include "core/ui/modules.h"
#include "core/ui/sound_module.h"
#include "core/ui/sound_module_load.h"
#include "core/ui/sound_player.h"
#include "tests/support/build_paths.h"
#include "tests/support/gui_watchdog.h"
#include "tests/support/test_wav.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <dlfcn.h>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Where the load stands, as its hook on the loading thread sees it.
struct HeldLoad {
    std::mutex mutex;
    bool entered = false;
    std::thread::id thread;
    std::promise<void> release;

    // Holds the load on its thread until Release.
    std::function<void()> Hook() {
        return [this, released = release.get_future().share()] {
            {
                std::lock_guard lock(mutex);
                thread = std::this_thread::get_id();
                entered = true;
            }
            released.wait();
        };
    }
    bool Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    std::thread::id Thread() {
        std::lock_guard lock(mutex);
        return thread;
    }
};

TEST(SoundModuleLoad, LoadsOffTheGuiThreadAndTheSoundsAskedMeanwhilePlayOnceItIsThere) {
    ASSERT_EQ(dlsym(RTLD_DEFAULT, ui::kSoundOutputEntry), nullptr) << "the test links the sound module";
    QTemporaryDir dir;
    const QString first = dir.filePath("first.wav"), alarm = dir.filePath("alarm.wav"),
                  reminder = dir.filePath("reminder.wav"), message = dir.filePath("message.wav");
    for (const QString& file : {first, alarm, reminder, message})
        ASSERT_TRUE(testwav::WriteWave(file, 200));
    ui::SetModuleFolder(support::BuildPath(QStringLiteral(SOUND_MODULE_DIR)));
    HeldLoad load;
    ui::SetSoundModuleLoadHook(load.Hook());
    support::GuiWatchdog watchdog;

    watchdog.Step("the sounds are made, and start the module's load");
    ui::MediaSounds sounds;
    ASSERT_TRUE(QTest::qWaitFor([&] { return load.Entered(); }, 15000))
        << "no load once the sounds were made";
    EXPECT_NE(load.Thread(), std::this_thread::get_id()) << "the module is loaded on the GUI thread";

    watchdog.Step("sounds asked for while the load is held");
    QSignalSpy alarmEnded(&sounds.Alarm(), &ui::MediaSoundPlayer::finished);
    QSignalSpy alarmFailed(&sounds.Alarm(), &ui::MediaSoundPlayer::failed);
    QSignalSpy reminderEnded(&sounds.Reminder(), &ui::MediaSoundPlayer::finished);
    QSignalSpy reminderFailed(&sounds.Reminder(), &ui::MediaSoundPlayer::failed);
    sounds.PlayAlarm(first);
    sounds.PlayAlarm(alarm); // replaces the first
    sounds.PlayReminder(reminder);
    sounds.Reminder().Stop();
    int messageEnded = 0;
    QStringList messageFailures;
    QString why;
    ASSERT_TRUE(sounds.PlayMessage(
        message, {[&] { ++messageEnded; }, [&](const QString& reason) { messageFailures << reason; }}, &why))
        << why.toStdString();
    EXPECT_TRUE(sounds.Alarm().IsPlaying()) << "a sound waiting for the module is under way";
    EXPECT_FALSE(sounds.Reminder().IsPlaying());

    // The GUI thread handles its events while the load is held: a timer's
    // ticks come, and the watchdog's posts are answered.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 20; }, 15000));
    timer.stop();
    EXPECT_FALSE(ui::SoundModuleLoad::Get().Settled());
    EXPECT_EQ(alarmEnded.size() + alarmFailed.size() + messageEnded + messageFailures.size(), 0)
        << "an answer before the module was there";

    watchdog.Step("the load is let go: the sounds play");
    load.release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alarmEnded.size() + alarmFailed.size() > 0; }, 15000));
    EXPECT_TRUE(alarmFailed.isEmpty()) << alarmFailed.at(0).at(1).toString().toStdString();
    ASSERT_EQ(alarmEnded.size(), 1);
    EXPECT_EQ(alarmEnded.at(0).at(0).toString(), alarm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messageEnded + messageFailures.size() > 0; }, 15000));
    if (messageFailures.isEmpty())
        EXPECT_EQ(messageEnded, 1) << "with a sound device";
    else
        EXPECT_EQ(messageFailures, QStringList{"no sound output device"});
    EXPECT_FALSE(ui::ModuleMissing(ui::kSoundModule));
    EXPECT_EQ(reminderEnded.size() + reminderFailed.size(), 0) << "the stopped reminder played";

    // Once the module is there, a sound plays as it is asked for.
    watchdog.Step("the reminder plays after the load");
    sounds.PlayReminder(reminder);
    ASSERT_TRUE(reminderEnded.wait(15000));
    EXPECT_EQ(reminderEnded.at(0).at(0).toString(), reminder);
}

} // namespace
