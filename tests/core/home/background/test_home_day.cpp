// A whole day of the home page's background work on the manual clock: the
// start-up steps of HomeBackground, then every reminder and schedule tick
// from midnight to midnight.
#include "core/bus/socket.h"
#include "core/home/background/home_background.h"
#include "background_test.h"
#include "tools/busdev/models.h"

#include <gtest/gtest.h>

namespace {

using HomeDayTest = hometest::BackgroundTest;

// Op code of the marker frame sent to device 99 after each schedule run; the journal wait keys on
// it being the last frame.
constexpr uint16_t kMarkerOp = 0x1234;

TEST_F(HomeDayTest, ADayOfRemindersAndSchedules) {
    // This text is the prefix of every reminder line, so each expected memo line below begins with
    // "R:".
    texts[QStringLiteral("frmSettings_OnOffDevice_Setup/00001")] = QStringLiteral("R:");
    // The dimmer sits at subnet 1, device 31, the address both macro rows send to, so the journal
    // shows what the schedule sent.
    sim->Add<busdev::Dimmer>(1, 31, 4);
    StartDevices();
    const QDate day(2026, 12, 16);
    // Reminders fall in the first minute of the day, one minute in the middle and the last minute,
    // so the loop must reach the day's two edges and fire each exactly once.
    for (const auto& [id, hour, minute] : {std::tuple{1, 0, 0}, {2, 12, 34}, {3, 23, 59}})
        Sql(QStringLiteral("insert into Reminder(ID, ReminderName, DueDate, DueHour, DueMinute, Remark)"
                            " values(?, ?, ?, ?, ?, '')"),
             {id, QStringLiteral("r%1").arg(id), day.toString(Qt::ISODate), hour, minute});
    // Appliance 5 has two macro rows to the dimmer, one with second parameter 100 and one with 0;
    // the day must send 100 and then 0, in that order.
    Sql(QStringLiteral("insert into Macro_Appliance_Object(ApplianceID, TypeID, ObjectID, OrderID, SubNetID,"
                        " DeviceID, CommandTypeID, FirstParameter, SecondParameter) values"
                        " (5, 1, 1, 1, 1, 31, 4, 1, 100), (5, 0, 1, 1, 1, 31, 4, 1, 0)"));
    // Both times fall on a schedule step of the loop: 06:15 is second 22500 and 18:45 is second
    // 67500, and both divide by 30.
    Sql(QStringLiteral(
        "insert into Macro_Appliance_Schedule(ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart,"
        " HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd)"
        " values(1, 5, 2026, 12, 16, 6, 15, 2026, 12, 16, 18, 45)"));

    // The clock is set to midnight before construction, so start-up sees the start of the test
    // day.
    clock.Set(QDateTime(day, QTime(0, 0)));
    home::HomeBackground background(env, {});
    background.StartClock();
    background.LoadSensorAlarmList();
    background.ShowClockNow();
    background.StartBusTimers();
    EXPECT_TRUE(background.Timers().timerSysTime()->isActive());
    EXPECT_TRUE(background.Timers().timer_Reminder()->isActive());
    EXPECT_TRUE(background.Schedules().timerApplianceSchedule()->isActive());
    EXPECT_TRUE(background.Sensors().timerReadSensorStatus()->isActive()) << "on at its idle interval";
    EXPECT_FALSE(background.Meter().timerUpdateElectricityMeter()->isActive()) << "no meter installed";

    std::vector<uint8_t> levels; // every level the dimmer was sent, in order
    // Steps of 10 s give 8640 reminder ticks, so every reminder minute is ticked six times and
    // must still write only once.
    for (int second = 0; second < 24 * 3600; second += 10) {
        clock.Set(QDateTime(day, QTime(0, 0).addSecs(second)));
        background.Timers().timer_ReminderTimer();
        // The schedule runs on every third tick, every 30 s, which makes 2880 runs in the day.
        if (second % 30 != 0) continue;
        background.Schedules().timerApplianceScheduleTimer();
        // What the run sent has arrived once a marker sent after it has.
        pblSendBUF(std::vector<uint8_t>{}, kMarkerOp, 1, 99);
        // Each run waits up to 2000 ms for its marker; a marker that never comes stops the test at
        // once.
        ASSERT_TRUE(
            sim->WaitForJournal([](const auto& j) { return !j.empty() && j.back().op == kMarkerOp; }, 2000));
        for (const auto& f : sim->Journal())
            if (f.op == 0x0031) levels.push_back(f.payload[1]);
        // Clearing after each run keeps the next run's journal to its own frames, so the marker
        // check cannot match an older marker.
        sim->ClearJournal();
    }
    // Hour and minute are written without zero padding ("0:0"), and each line ends with the empty
    // remark after its comma.
    EXPECT_EQ(memo,
              (QStringList{QStringLiteral("R:r1,2026/12/16  0:0,"), QStringLiteral("R:r2,2026/12/16  12:34,"),
                           QStringLiteral("R:r3,2026/12/16  23:59,")}));
    EXPECT_EQ(levels, (std::vector<uint8_t>{100, 0}));
    // After the day, both the start and the end of schedule 1 are marked 1.
    EXPECT_EQ(SelectRows(QStringLiteral("Macro_Appliance_Schedule"), QStringLiteral("StartStatus, EndStatus")),
              QStringList{QStringLiteral("1|1")});
}

} // namespace
