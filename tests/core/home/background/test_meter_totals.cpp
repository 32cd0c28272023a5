// The electricity meter totals and the alarm current line against a
// simulated meter.
#include "core/bus/bus_state.h"
#include "core/home/background/meter_totals.h"
#include "background_test.h"
#include "tools/busdev/models.h"

#include <gtest/gtest.h>

namespace {

using hometest::BackgroundTest;

// Each test starts with meter 1/40 present, an alarm current of 20, a 600 s interval and the clock
// on the leap day of 2012.
class MeterTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        // The "%" is replaced by the alarm current, giving lines such as "Current above 20 A!".
        texts[QStringLiteral("Msg/00001")] = QStringLiteral("Current above % A!");
        meter = &sim->Add<busdev::Meter>(1, 40);
        StartDevices();
        Sql(QStringLiteral("update Electricity_Meter_Address set SubnetID=1, DeviceID=40, IsExist=1,"
                            " AlarmCurrent=20, IntervalSecond=600"));
        totals = std::make_unique<home::MeterTotals>(env);
        totals->LoadElectricityMeterAddress();
        clock.Set(QDateTime(QDate(2012, 2, 29), QTime(10, 0)));
    }
    void TearDown() override {
        totals.reset();
        BackgroundTest::TearDown();
    }
    // Changes the simulated meter under the simulator's lock; value defaults to {12, 3, 4, 5}.
    void SetMeter(uint32_t pulses, uint16_t factor = 1, std::array<uint8_t, 4> value = {12, 3, 4, 5}) {
        auto lock = sim->Lock();
        meter->pulses = pulses;
        meter->factor = factor;
        meter->value = value;
    }
    // typeof checks that the total is stored as a real number; rows come out in date order.
    QStringList Daily() {
        return SelectRows(QStringLiteral("Electricity_Meter_Daily"),
                    QStringLiteral("YearNo, MonthNo, DayNo, ToalActiveDegree, typeof(ToalActiveDegree)"),
                    QStringLiteral("YearNo, MonthNo, DayNo"));
    }
    QStringList Monthly() {
        return SelectRows(QStringLiteral("Electricity_Meter_Month"),
                    QStringLiteral("YearNo, MonthNo, ToalActiveDegree"), QStringLiteral("YearNo, MonthNo"));
    }

    busdev::Meter* meter = nullptr;
    std::unique_ptr<home::MeterTotals> totals;
};

TEST_F(MeterTest, TotalsInsertThenUpdateTodayAndThisMonth) {
    // The expected totals fit pulses divided by 3200, times the factor: 3950400 / 3200 = 1234.5.
    SetMeter(3950400); // 1234.5 kWh at factor 1
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    EXPECT_EQ(MeterState.MeterFactor, 1);
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|1234.5|real")});
    EXPECT_EQ(Monthly(), QStringList{QStringLiteral("2012|2|1234.5")});

    // 3952000 / 3200 = 1235 at factor 1; applying the new factor 5 would instead give 6175.
    SetMeter(3952000, 5); // the factor is read once per run: still 1
    clock.Set(QDateTime(QDate(2012, 2, 29), QTime(23, 50)));
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|1235|real")});
    EXPECT_EQ(Monthly(), QStringList{QStringLiteral("2012|2|1235")});

    // A new day and month: new rows, the old ones stay.
    SetMeter(3955200);
    // Moving to 1 March gives 3955200 / 3200 = 1236 in new daily and monthly rows.
    clock.Set(QDateTime(QDate(2012, 3, 1), QTime(0, 5)));
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    EXPECT_EQ(Daily(),
              (QStringList{QStringLiteral("2012|2|29|1235|real"), QStringLiteral("2012|3|1|1236|real")}));
    EXPECT_EQ(Monthly(), (QStringList{QStringLiteral("2012|2|1235"), QStringLiteral("2012|3|1236")}));
    // Over three runs the factor request went out once and the reading request three times.
    EXPECT_EQ(Sent(0xD920).size(), 1u);
    EXPECT_EQ(Sent(0xD91A).size(), 3u);
}

// A silent meter on the factor request makes the run fail after a single send.
TEST_F(MeterTest, NoReplyOrZeroFactorLeavesTablesUnchanged) {
    meter->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    EXPECT_FALSE(totals->UpdateElectricityMeterTotals()) << "the factor got no reply";
    EXPECT_EQ(Sent(0xD920).size(), 1u) << "one send, no retry";

    // A zero factor and a reading without reply write nothing, but are no
    // failure: the result is true, the last reading stays.
    meter->behaviour = busdev::Behaviour::Normal;
    bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
    // With factor 0 no reading is requested and nothing is written, yet the run still reports
    // success.
    SetMeter(3200, 0);
    EXPECT_TRUE(totals->UpdateElectricityMeterTotals()) << "zero factor";
    EXPECT_FALSE(totals->ReadingReplied());
    EXPECT_TRUE(Sent(0xD91A).empty());
    EXPECT_TRUE(Daily().isEmpty());

    // 3200 / 3200 × 2 = 2.
    SetMeter(3200, 2);
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    EXPECT_TRUE(totals->ReadingReplied());
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|2|real")});
    meter->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    // 6400 at factor 2 would give 4; with no reply, the stored 2 stays in the state and in both
    // tables.
    SetMeter(6400, 2);
    EXPECT_TRUE(totals->UpdateElectricityMeterTotals()) << "the reading got no reply";
    EXPECT_FALSE(totals->ReadingReplied());
    EXPECT_EQ(MeterState.MeterEnergy, 2.0f) << "the last reading stays";
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|2|real")});
    EXPECT_EQ(Monthly(), QStringList{QStringLiteral("2012|2|2")});

    // While closing, the run fails and writes nothing, even though the meter answers again.
    BusCloseFlags.AppClosing = true;
    meter->behaviour = busdev::Behaviour::Normal;
    bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
    EXPECT_FALSE(totals->UpdateElectricityMeterTotals());
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|2|real")});
}

// A meter that answers the reading but never the factor.
class MeterWithoutFactor : public busdev::Meter {
  public:
    using Meter::Meter;
    // Drops every factor request and hands all other frames to the normal meter.
    std::vector<busdev::Reply> Handle(const busdev::Received& f) override {
        if (f.op == 0xD920) return {};
        return Meter::Handle(f);
    }
};

// A missing factor is never kept, so each run asks again and fails before any reading is written.
TEST_F(MeterTest, MeterWithoutFactorWritesNothing) {
    sim->Add<MeterWithoutFactor>(1, 41);
    bus::Timing().ReplyTimeoutMs = 150; // only the unanswered factor is waited for
    Sql(QStringLiteral("update Electricity_Meter_Address set DeviceID=41"));
    totals->LoadElectricityMeterAddress();
    for (int run = 0; run < 2; ++run)
        EXPECT_FALSE(totals->UpdateElectricityMeterTotals()) << run;
    EXPECT_TRUE(Daily().isEmpty());
    EXPECT_TRUE(Monthly().isEmpty());
    EXPECT_EQ(Sent(0xD920).size(), 2u) << "asked again at every run";
}

// Reloading the same address keeps factor 2; switching to device 41 makes the next run read that
// meter's factor 3, so 3200 pulses give 3.
TEST_F(MeterTest, AnotherMeterAddressReadsItsOwnFactor) {
    SetMeter(3200, 2);
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    totals->LoadElectricityMeterAddress(); // saved again, same meter
    EXPECT_EQ(MeterState.MeterFactor, 2);
    auto& other = sim->Add<busdev::Meter>(1, 41);
    {
        auto lock = sim->Lock();
        other.factor = 3;
    }
    Sql(QStringLiteral("update Electricity_Meter_Address set DeviceID=41"));
    totals->LoadElectricityMeterAddress();
    ASSERT_TRUE(totals->UpdateElectricityMeterTotals());
    EXPECT_EQ(MeterState.MeterFactor, 3);
    EXPECT_EQ(Daily(), QStringList{QStringLiteral("2012|2|29|3|real")});
}

// The trigger aborts the monthly insert; the daily row written in the same run is rolled back with
// it, leaving both tables empty.
TEST_F(MeterTest, FailedMonthWriteRollsBackTheDay) {
    SetMeter(3200);
    Sql(QStringLiteral("create trigger no_month before insert on Electricity_Meter_Month"
                        " begin select raise(abort, 'full'); end"));
    EXPECT_FALSE(totals->UpdateElectricityMeterTotals());
    EXPECT_TRUE(Daily().isEmpty());
    EXPECT_TRUE(Monthly().isEmpty());
}

TEST_F(MeterTest, AlarmCurrentLine) {
    struct Case {
        const char* name;
        int alarmCurrent;
        std::array<uint8_t, 4> value; // whole part, then decimal bytes run together
        bool line;
    } cases[] = {
        {"at the threshold", 20, {20, 0, 0, 0}, true},
        {"just below", 20, {19, 9, 0, 0}, false},
        {"above", 20, {25, 5, 0, 0}, true},
        {"threshold 0: every read", 0, {0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        memo.clear();
        Sql(QStringLiteral("update Electricity_Meter_Address set AlarmCurrent=?"), {c.alarmCurrent});
        totals->LoadElectricityMeterAddress();
        SetMeter(3200, 1, c.value);
        totals->timerUpdateElectricityMeterTimer();
        if (c.line)
            EXPECT_EQ(memo, QStringList{QStringLiteral("Current above %1 A!").arg(c.alarmCurrent)}) << c.name;
        else
            EXPECT_TRUE(memo.isEmpty()) << c.name;
        // The timer is running again after every check, whether or not a line was written.
        EXPECT_TRUE(totals->timerUpdateElectricityMeter()->isActive()) << c.name;
    }
    // A silent meter: no line, the timer on again.
    memo.clear();
    meter->behaviour = busdev::Behaviour::Silent;
    bus::Timing().ReplyTimeoutMs = 150; // silent from here on: the timeout path
    totals->timerUpdateElectricityMeterTimer();
    EXPECT_TRUE(memo.isEmpty());
    EXPECT_TRUE(totals->timerUpdateElectricityMeter()->isActive());
}

// IntervalSecond becomes the timer interval in ms, 60 giving 60000; 0 falls back to 600000, and
// IsExist 0 leaves the timer off and marks the meter absent.
TEST_F(MeterTest, SettingsSetTheTimer) {
    struct Case {
        const char* name;
        int isExist, interval;
        bool active;
        int intervalMs;
    } cases[] = {
        {"saved 60 s", 1, 60, true, 60000},
        {"600 s", 1, 600, true, 600000},
        {"no meter", 0, 60, false, 0},
        {"zero interval reads every 600 s", 1, 0, true, 600000},
    };
    for (const auto& c : cases) {
        Sql(QStringLiteral("update Electricity_Meter_Address set IsExist=?, IntervalSecond=?"),
             {c.isExist, c.interval});
        totals->LoadElectricityMeterAddress();
        EXPECT_EQ(totals->timerUpdateElectricityMeter()->isActive(), c.active) << c.name;
        if (c.active) {
            EXPECT_EQ(totals->timerUpdateElectricityMeter()->interval(), c.intervalMs) << c.name;
        }
        EXPECT_EQ(MeterState.MeterPresent, c.isExist == 1) << c.name;
    }
    // The address and alarm current from SetUp survive all four reloads.
    EXPECT_EQ(MeterState.MeterSubnet, 1);
    EXPECT_EQ(MeterState.MeterDevice, 40);
    EXPECT_EQ(MeterState.MeterAlarmCurrent, 20);
}

// MeterTotal turns a single-precision reading into the double with the same decimal value, so
// 1234.56f compares equal to 1234.56; a double passes through unchanged.
TEST(MeterTotalValue, SinglePrecisionReadingsKeepTheirDecimalValue) {
    EXPECT_EQ(home::MeterTotal(1234.56f), 1234.56);
    EXPECT_EQ(home::MeterTotal(0.1f), 0.1);
    EXPECT_EQ(home::MeterTotal(1234.5678901234), 1234.5678901234);
}

} // namespace
