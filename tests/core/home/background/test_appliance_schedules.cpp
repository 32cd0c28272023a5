// Appliance schedules against simulated devices: loading, the due test, the
// commands sent and the marks written.
#include "background_test.h"
#include "core/bus/socket.h"
#include "core/home/background/appliance_schedules.h"
#include "tools/busdev/models.h"

#include <gtest/gtest.h>

namespace {

using hometest::BackgroundTest;

// This op code serves only as a marker and is filtered out of what Commands returns.
constexpr uint16_t kMarkerOp = 0x1234;

class ScheduleTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        // The scheduler is built from env only after BackgroundTest::SetUp has filled it.
        scheduler = std::make_unique<home::ApplianceScheduler>(env);
        // Devices must be added before StartDevices starts the simulator.
        sim->Add<busdev::SceneModule>(1, 30);
        sim->Add<busdev::Dimmer>(1, 31, 4);
        StartDevices();
        // Appliance 5: "on" = scene 2 of area 1, then channel 3 to 80 %; "off" = channel 3 to 0.
        AddCommand(5, 1, 1, 2, 30, 0, 1, 2);
        // Appliance 5, type 1, order 2, subnet 1, device 31, command type 4, parameters 3 and 80.
        AddCommand(5, 1, 2, 1, 31, 4, 3, 80);
        AddCommand(5, 0, 1, 1, 31, 4, 3, 0);
    }
    void TearDown() override {
        scheduler.reset();
        BackgroundTest::TearDown();
    }
    // The same order value goes into both ObjectID and OrderID, and ThirdParameter is always 0.
    void AddCommand(int appliance, int type, int order, int subnet, int device, int commandType, int p1,
                    int p2) {
        Sql(QStringLiteral(
                "insert into Macro_Appliance_Object(ApplianceID, TypeID, ObjectID, OrderID, SubNetID,"
                " DeviceID, CommandTypeID, FirstParameter, SecondParameter, ThirdParameter)"
                " values(?,?,?,?,?,?,?,?,?,0)"),
            {appliance, type, order, order, subnet, device, commandType, p1, p2});
    }
    // Every schedule belongs to appliance 5 and starts with StartStatus 0. The times are split
    // into year-to-minute columns, so seconds are dropped.
    void AddSchedule(int id, const QDateTime& start, const QDateTime& end, int enabled = 1,
                     int endStatus = 0) {
        Sql(QStringLiteral(
                "insert into Macro_Appliance_Schedule(ID, ApplianceID, YearOfStart, MonthOfStart,"
                " DayOfStart, HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd,"
                " MinuteOfEnd, Enabled, StartStatus, EndStatus) values(?,5,?,?,?,?,?,?,?,?,?,?,?,0,?)"),
            {id, start.date().year(), start.date().month(), start.date().day(), start.time().hour(),
             start.time().minute(), end.date().year(), end.date().month(), end.date().day(),
             end.time().hour(), end.time().minute(), enabled, endStatus});
    }
    // Everything sent so far has reached the devices once a marker frame has.
    std::vector<busdev::Received> Commands() {
        pblSendBUF(std::vector<uint8_t>{}, kMarkerOp, 1, 99);
        // The wait gives up after 2000 ms, which fails the expectation.
        EXPECT_TRUE(sim->WaitForJournal(
            [](const auto& j) {
                return std::any_of(j.begin(), j.end(), [](const auto& f) { return f.op == kMarkerOp; });
            },
            2000));
        std::vector<busdev::Received> out;
        for (const auto& f : sim->Journal())
            if (f.op != kMarkerOp) out.push_back(f);
        // Clearing the journal makes each call return only the frames sent since the previous
        // call.
        sim->ClearJournal();
        return out;
    }
    // Only the time of day changes. The timer slot is then called directly instead of waiting for
    // the timer to fire.
    void RunAt(const QTime& t) {
        clock.Set(QDateTime(clock.Now().date(), t));
        scheduler->timerApplianceScheduleTimer();
    }
    QDateTime Today(int hour, int minute) const { return QDateTime(clock.Now().date(), QTime(hour, minute)); }

    std::unique_ptr<home::ApplianceScheduler> scheduler;
};

TEST_F(ScheduleTest, StartRunsOnceAtItsMinuteAndIsMarked) {
    AddSchedule(1, Today(10, 30), Today(11, 0));
    scheduler->StartAtStartUp();
    ASSERT_EQ(scheduler->ApplianceSchedules().size(), 1u);
    EXPECT_EQ(scheduler->timerApplianceSchedule()->interval(), home::ApplianceScheduler::kRunMs);
    EXPECT_TRUE(scheduler->timerApplianceSchedule()->isActive());

    // Fifteen seconds before the start minute, nothing is sent.
    RunAt(QTime(10, 29, 45));
    EXPECT_TRUE(Commands().empty());
    RunAt(QTime(10, 30, 15));
    const auto sent = Commands();
    ASSERT_EQ(sent.size(), 2u) << "the 'on' list, each row once";
    EXPECT_EQ(sent[0].op, 0x0002);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(sent[1].op, 0x0031);
    EXPECT_EQ(sent[1].payload[0], 3);
    EXPECT_EQ(sent[1].payload[1], 80);
    // Running the start sets StartStatus to 1.
    EXPECT_EQ(
        SelectRows(QStringLiteral("Macro_Appliance_Schedule"), QStringLiteral("StartStatus, EndStatus")),
        QStringList{QStringLiteral("1|0")});
    // A second run in the same minute sends nothing because StartStatus is already 1. At 10:59:59
    // the end minute has not yet come.
    RunAt(QTime(10, 30, 45));
    RunAt(QTime(10, 59, 59));
    EXPECT_TRUE(Commands().empty());

    RunAt(QTime(11, 0, 10));
    const auto off = Commands();
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].payload[1], 0);
    EXPECT_EQ(
        SelectRows(QStringLiteral("Macro_Appliance_Schedule"), QStringLiteral("StartStatus, EndStatus")),
        QStringList{QStringLiteral("1|1")});
    // The reload happens after both marks are set.
    scheduler->LoadApplianceSchedules();
    EXPECT_TRUE(scheduler->ApplianceSchedules().empty()) << "an ended schedule is not loaded again";
}

TEST_F(ScheduleTest, MissedHourIsNotCaughtUp) {
    AddSchedule(1, Today(10, 30), Today(11, 20));
    AddSchedule(2, Today(10, 30), Today(12, 0));
    scheduler->StartAtStartUp();
    // Started at 10:40: schedule moments of 10:30 are still in their hour.
    RunAt(QTime(10, 40));
    // Both schedules run their two 'on' rows, giving 2 × 2 = 4 frames.
    EXPECT_EQ(Commands().size(), 4u);

    // With StartStatus reset and the list reloaded, only the hour decides whether the starts run.
    Sql(QStringLiteral("update Macro_Appliance_Schedule set StartStatus=0"));
    scheduler->LoadApplianceSchedules();
    RunAt(QTime(11, 5)); // the starts' hour has passed: never run
    EXPECT_TRUE(Commands().empty());
    RunAt(QTime(11, 20));
    EXPECT_EQ(Commands().size(), 1u) << "the end of schedule 1 still runs at its time";
    RunAt(QTime(12, 0));
    // This frame is schedule 2's end, its single 'off' row.
    EXPECT_EQ(Commands().size(), 1u);
    // Neither start ran after the reset, so both StartStatus values stay 0.
    EXPECT_EQ(SelectRows(QStringLiteral("Macro_Appliance_Schedule"),
                         QStringLiteral("ID, StartStatus, EndStatus"), QStringLiteral("ID")),
              (QStringList{QStringLiteral("1|0|1"), QStringLiteral("2|0|1")}));
}

TEST_F(ScheduleTest, WhatIsLoaded) {
    const QDateTime start = Today(10, 0);
    // Of these four schedules only 4 is loaded: 1 is disabled, 2 already has EndStatus 1, and 3
    // started and ended a year ago.
    AddSchedule(1, start, start.addSecs(3600), /*enabled=*/0);
    AddSchedule(2, start, start.addSecs(3600), 1, /*endStatus=*/1);
    AddSchedule(3, start.addYears(-1), start.addYears(-1).addSecs(3600));
    AddSchedule(4, start.addYears(-1), start.addSecs(3600)); // started last year, ends this year
    scheduler->StartAtStartUp();
    ASSERT_EQ(scheduler->ApplianceSchedules().size(), 1u);
    EXPECT_EQ(scheduler->ApplianceSchedules()[0].ID, 4);

    // No schedules: the timer is off; the list page switches it on at the design interval.
    Sql(QStringLiteral("delete from Macro_Appliance_Schedule"));
    // With the table empty, StartAtStartUp leaves this scheduler's timer inactive.
    home::ApplianceScheduler fresh(env);
    fresh.StartAtStartUp();
    EXPECT_FALSE(fresh.timerApplianceSchedule()->isActive());
    AddSchedule(5, Today(9, 0), Today(9, 30));
    // After off, reload and on, the interval is kDesignMs, not the kRunMs set at start-up.
    fresh.SwitchTimerOff();
    fresh.LoadApplianceSchedules();
    fresh.SwitchTimerOn();
    EXPECT_EQ(fresh.timerApplianceSchedule()->interval(), home::ApplianceScheduler::kDesignMs);
    EXPECT_TRUE(fresh.timerApplianceSchedule()->isActive());
}

// A deleted appliance keeps its schedules, but they are not loaded.
TEST_F(ScheduleTest, SchedulesOfADeletedApplianceDoNotRun) {
    const QDateTime start = Today(10, 0);
    AddSchedule(1, start, start.addSecs(3600));
    // Other tests have no Macro_Appliance row for appliance 5 and their schedules still load; here
    // a row with IsLoad 0 keeps schedule 1 out.
    Sql(QStringLiteral(
        "insert into Macro_Appliance(ApplianceID, PicName, OrderID, IsLoad) values(5, 'a.jpg', 1, 0)"));
    scheduler->StartAtStartUp();
    EXPECT_TRUE(scheduler->ApplianceSchedules().empty());
    Sql(QStringLiteral("update Macro_Appliance set IsLoad = 1"));
    scheduler->LoadApplianceSchedules();
    EXPECT_EQ(scheduler->ApplianceSchedules().size(), 1u);
}

TEST_F(ScheduleTest, EndBeforeStartAndApplianceWithoutRows) {
    // The end is dated before the start: each runs at its own time.
    AddSchedule(1, Today(15, 0), Today(14, 0));
    // AddSchedule always uses appliance 5, so schedule 2 is inserted directly for appliance 9.
    // StartStatus and EndStatus take the table's defaults.
    Sql(QStringLiteral(
            "insert into Macro_Appliance_Schedule(ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart,"
            " HourOfStart, MinuteOfStart, YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd,"
            " Enabled) values(2, 9, ?, ?, ?, 14, 0, ?, ?, ?, 23, 0, 1)"),
        {Today(0, 0).date().year(), Today(0, 0).date().month(), Today(0, 0).date().day(),
         Today(0, 0).date().year(), Today(0, 0).date().month(), Today(0, 0).date().day()});
    scheduler->StartAtStartUp();
    // At 14:00:05, schedule 1's end sends its one 'off' row, and schedule 2's start sends nothing.
    RunAt(QTime(14, 0, 5));
    EXPECT_EQ(Commands().size(), 1u) << "schedule 1's end; appliance 9 has no rows";
    RunAt(QTime(15, 0, 5));
    // At 15:00:05, schedule 1's start sends its two 'on' rows.
    EXPECT_EQ(Commands().size(), 2u);
    // Schedule 2 is marked started even though its appliance sent no frames.
    EXPECT_EQ(SelectRows(QStringLiteral("Macro_Appliance_Schedule"),
                         QStringLiteral("ID, StartStatus, EndStatus"), QStringLiteral("ID")),
              (QStringList{QStringLiteral("1|1|1"), QStringLiteral("2|1|0")}));
}

} // namespace
