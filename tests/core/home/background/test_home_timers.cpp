// The clock and date texts, the reminder check and the close-by-logo hold,
// driven by a manual clock.
#include "background_test.h"
#include "core/bus/bus_state.h"
#include "core/data/records.h"
#include "core/home/background/home_lists.h"
#include "core/home/background/home_timers.h"
#include "core/ui/sound_player.h"
#include "tests/support/test_wav.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using hometest::BackgroundTest;

// The fixture routes the Display callbacks into plain fields, so each test reads the time text,
// the date text and the close count that HomeTimers produced.
class HomeTimersTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        // The cases below map Sunday to Day1 and Saturday to Day7; Wednesday 16 Dec 2026 gives
        // Day4 and the key "00004".
        for (int day = 1; day <= 7; ++day)
            texts[QStringLiteral("Week/0000%1").arg(day)] = QStringLiteral("Day%1").arg(day);
        texts[QStringLiteral("frmSettings_OnOffDevice_Setup/00001")] = QStringLiteral("Reminder:");
        // The date parts in the order day, month, year, joined by "-", give texts such as
        // "16-12-2026".
        DefinitionLists.DatePart1 = QStringLiteral("d");
        DefinitionLists.DatePart2 = QStringLiteral("m");
        DefinitionLists.DatePart3 = QStringLiteral("y");
        DefinitionLists.DateSeparator = QStringLiteral("-");
        display.setTimeText = [this](const QString& t) { timeText = t; };
        display.setDateText = [this](const QString& t) { dateText = t; };
        display.closeHomePage = [this] { ++closes; };
        // Constructed only after the callbacks are set, so the Display it receives already points
        // at the fields.
        timers = std::make_unique<home::HomeTimers>(env, display);
    }
    // The timers are destroyed before the base fixture tears down the environment they were built
    // with.
    void TearDown() override {
        timers.reset();
        BackgroundTest::TearDown();
    }
    // The remark is "bring " plus the name, which is why the expected memo line ends in "bring
    // Dentist"; the sound id defaults to 1.
    void AddReminder(int id, const QString& name, const QDate& due, int hour, int minute, int volFileId = 1) {
        Sql(QStringLiteral(
                 "insert into Reminder(ID, ReminderName, DueDate, DueHour, DueMinute, Remark, VOLFileID)"
                 " values(?,?,?,?,?,?,?)"),
             {id, name, due.toString(Qt::ISODate), hour, minute, QStringLiteral("bring ") + name, volFileId});
    }
    // Keeps the clock's date and changes only the time, then runs one reminder check.
    void TickAt(const QTime& t) {
        clock.Set(QDateTime(clock.Now().date(), t));
        timers->timer_ReminderTimer();
    }

    home::HomeTimers::Display display;
    std::unique_ptr<home::HomeTimers> timers;
    QString timeText, dateText;
    int closes = 0;
};

// Hours, minutes and seconds appear without zero padding, as in "9:5:3" for 09:05:03.
TEST_F(HomeTimersTest, ClockAndDateTexts) {
    struct Case {
        QDateTime when;
        const char* time;
        const char* date;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(9, 5, 3)), "9:5:3", "Day4 16-12-2026"},       // a Wednesday
        {QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0)), "0:0:0", "Day1 13-12-2026"},       // a Sunday
        {QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59)), "23:59:59", "Day7 19-12-2026"}, // a Saturday
        {QDateTime(QDate(2012, 2, 29), QTime(12, 10, 9)), "12:10:9", "Day4 29-2-2012"},
        {QDateTime(QDate(2027, 1, 4), QTime(7, 30, 0)), "7:30:0", "Day2 4-1-2027"}, // a Monday
    };
    for (const auto& c : cases) {
        clock.Set(c.when);
        timers->timerSysTimeTimer();
        EXPECT_EQ(timeText, QString::fromLatin1(c.time)) << c.when.toString().toStdString();
        EXPECT_EQ(dateText, QString::fromLatin1(c.date)) << c.when.toString().toStdString();
    }
    EXPECT_EQ(home::WeekTextKey(QDate(2026, 12, 16)), QStringLiteral("00004"));

    // While closing, the tick changes nothing, so the texts keep the last case's values, not
    // 1:2:3.
    BusCloseFlags.AppClosing = true;
    clock.Set(QDateTime(QDate(2026, 12, 17), QTime(1, 2, 3)));
    timers->timerSysTimeTimer();
    EXPECT_EQ(timeText, QStringLiteral("7:30:0")) << "closing: the clock stays";
}

// Reminder 2 is due tomorrow and must not load; the minute 14:30 is ticked six times and 14:31
// once, yet exactly one line and one sound must result.
TEST_F(HomeTimersTest, ReminderFiresOnceInItsMinute) {
    const QDate today = clock.Now().date();
    AddReminder(1, QStringLiteral("Dentist"), today, 14, 30);
    AddReminder(2, QStringLiteral("Tomorrow"), today.addDays(1), 14, 30);
    WriteFile(QStringLiteral("Reminder/Reminder.wav"), "RIFF");
    timers->StartReminders();

    TickAt(QTime(14, 29, 55));
    EXPECT_TRUE(memo.isEmpty());
    ASSERT_EQ(HomeLists.Reminders.size(), 1u) << "only today's reminders are loaded";

    for (int second = 0; second < 60; second += 10)
        TickAt(QTime(14, 30, second));
    TickAt(QTime(14, 31, 0));
    ASSERT_EQ(memo.size(), 1);
    EXPECT_EQ(memo[0], QStringLiteral("Reminder:Dentist,2026/12/16  14:30,bring Dentist"));
    ASSERT_EQ(sound.reminders.size(), 1);
    EXPECT_TRUE(sound.reminders[0].endsWith(QStringLiteral("/Reminder/Reminder.wav")));
    EXPECT_TRUE(timers->timer_Reminder()->isActive()) << "on again after the check";

    // The reminders page closed at 15:00: a reload no longer holds it.
    clock.Set(QDateTime(today, QTime(15, 0)));
    // Reloading at 15:00 drops the 14:30 reminder, so a later tick writes no second line.
    timers->ReloadReminders();
    EXPECT_TRUE(HomeLists.Reminders.empty());
    TickAt(QTime(15, 0, 10));
    EXPECT_EQ(memo.size(), 1);
}

// With the real sound module installed, the timers are rebuilt so the new env.sound is the one
// they use; the spy waits up to 15000 ms for playback to finish.
TEST_F(HomeTimersTest, ReminderSoundPlaysThroughTheSoundModule) {
    ui::MediaSounds sounds;
    env.sound = &sounds;
    timers = std::make_unique<home::HomeTimers>(env, display);
    const QDate today(2026, 12, 16);
    clock.Set(QDateTime(today, QTime(14, 0)));
    AddReminder(1, QStringLiteral("Dentist"), today, 14, 30);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Reminder"))));
    ASSERT_TRUE(testwav::WriteWave(Path(QStringLiteral("Reminder/Reminder.wav")), 300));
    QSignalSpy finished(&sounds.Reminder(), &ui::MediaSoundPlayer::finished);
    TickAt(QTime(14, 30, 5));
    ASSERT_EQ(memo.size(), 1);
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_TRUE(finished.at(0).at(0).toString().endsWith(QStringLiteral("/Reminder/Reminder.wav")));
}

TEST_F(HomeTimersTest, ReminderEdges) {
    const QDate today = clock.Now().date();
    AddReminder(1, QStringLiteral("Silent"), today, 10, 0, 1);
    AddReminder(2, QStringLiteral("Sneaky"), today, 10, 0, 2);
    Sql(QStringLiteral("insert into Reminder_Alarm_VOL_Define(ID, VOLFile) values(2, '../DB.db')"));
    // No sound file for 1, a refused name for 2: both still write their line.
    TickAt(QTime(10, 0, 5));
    EXPECT_EQ(memo.size(), 2);
    EXPECT_TRUE(sound.reminders.isEmpty());

    // A new day reloads the list at the next tick.
    AddReminder(3, QStringLiteral("Next day"), today.addDays(1), 8, 15);
    // No StartReminders or ReloadReminders call is made here; the tick itself must notice the new
    // date and load reminder 3.
    clock.Set(QDateTime(today.addDays(1), QTime(8, 15, 20)));
    timers->timer_ReminderTimer();
    ASSERT_EQ(memo.size(), 3);
    EXPECT_TRUE(memo[2].startsWith(QStringLiteral("Reminder:Next day,2026/12/17  8:15,")));

    // Closing: the handler returns at once.
    timers->StartReminders();
    BusCloseFlags.AppClosing = true;
    HomeLists.Reminders.clear();
    AddReminder(4, QStringLiteral("Late"), today.addDays(1), 8, 15);
    timers->timer_ReminderTimer();
    EXPECT_EQ(memo.size(), 3);
}

// The close check acts on how long the logo has been held; releasing it resets that, so the 2000
// ms advance after release must not close.
TEST_F(HomeTimersTest, LogoHoldCloses) {
    // Released after 0.5 s: never closes, however long the timer runs on.
    timers->imgProjectLogoMouseDown();
    clock.Advance(500);
    timers->timerCloseAppTimer();
    timers->imgProjectLogoMouseUp();
    clock.Advance(2000);
    timers->timerCloseAppTimer();
    EXPECT_EQ(closes, 0);

    // Held: not at 799 ms, at the first tick from 800 ms on.
    timers->imgProjectLogoMouseDown();
    clock.Advance(799);
    timers->timerCloseAppTimer();
    EXPECT_EQ(closes, 0);
    clock.Advance(1);
    timers->timerCloseAppTimer();
    EXPECT_EQ(closes, 1);

    // A fresh press counts from its own moment, and 2000 ms later the close happens again,
    // bringing the count to 2.
    timers->imgProjectLogoMouseDown();
    clock.Advance(2000);
    timers->timerCloseAppTimer();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(timers->timerCloseApp()->isActive()) << "the close check runs from creation";
}

} // namespace
