// The consumption and cost the meter page draws: daily bars from cumulative
// readings, monthly consumption and the tiered tariff as the upgrade seeds it.
#include "meter_test.h"
#include "pages/meter/meter_consumption.h"

#include <vector>

namespace {

using metertest::MeterTest;
using V = std::vector<double>;

class ConsumptionTest : public MeterTest {
  protected:
    QSqlDatabase Db() { return PanelDb(); }
};

TEST_F(ConsumptionTest, SeededTariffPricesEachStepAndBeyondTheLast) {
    const meter::Tariff tariff = meter::ReadTariff(Db());
    EXPECT_DOUBLE_EQ(tariff.BasicCharge, 35);
    ASSERT_EQ(tariff.Steps.size(), 4u);
    EXPECT_EQ(tariff.Steps.front().StartKWH, 1);
    struct Case {
        double kwh, price;
    };
    const Case cases[] = {
        {0, 0},
        {1500, 300},
        {2000, 400},
        {2500, 400 + 120},
        {7000, 400 + 480 + 560 + 330},
        // The steps end at 1,000,000 kWh; beyond it at the last step's price.
        {1000100, 400 + 480 + 560 + 994000 * 0.33 + 100 * 0.33},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(meter::TieredPrice(tariff.Steps, c.kwh), c.price, 1e-6) << c.kwh << " kWh";
    EXPECT_EQ(meter::TieredPrice({}, 500), 0) << "no tariff";
}

TEST_F(ConsumptionTest, DailyBarsFromReadingsAndWithout) {
    // The Part's own example: 100 on day 1, none on day 2, 112 on day 3,
    // 95 the highest reading of January.
    Daily(2012, 1, 20, 90);
    Daily(2012, 1, 31, 95);
    Daily(2012, 2, 1, 100);
    Daily(2012, 2, 3, 112);
    Daily(2012, 2, 4, 110); // lower than the day before
    Daily(2012, 2, 5, 113);
    const V bars = meter::DailyConsumption(Db(), 2012, 2);
    ASSERT_EQ(bars.size(), 29u) << "February of a leap year";
    EXPECT_EQ(V(bars.begin(), bars.begin() + 6), (V{5, 0, 12, 0, 3, 0}));
    EXPECT_EQ(V(bars.begin() + 6, bars.end()), V(23, 0.0)) << "days without readings keep the day before's";

    // A month without readings: every bar 0, whatever came before.
    EXPECT_EQ(meter::DailyConsumption(Db(), 2012, 3), V(31, 0.0));
    EXPECT_EQ(meter::DailyConsumption(Db(), 2011, 2).size(), 28u);
}

TEST_F(ConsumptionTest, DailyBaseIsTheLastReadingBeforeTheMonthAcrossYears) {
    // March 2013 follows the readings of 2012's later months, not those of
    // January and February of any year.
    Daily(2012, 2, 10, 300);
    Daily(2012, 12, 31, 500);
    Daily(2013, 3, 1, 520);
    EXPECT_EQ(meter::DailyConsumption(Db(), 2013, 3).front(), 20);
    // January: December of the year before.
    Daily(2014, 1, 1, 530);
    EXPECT_EQ(meter::DailyConsumption(Db(), 2014, 1).front(), 10);
}

TEST_F(ConsumptionTest, MonthConsumptionAndCosts) {
    Monthly(2011, 12, 1000);
    Monthly(2012, 1, 3500); // 2500 kWh
    Monthly(2012, 3, 3600); // February without a reading: 0, March 100
    Monthly(2012, 5, 3550); // lower: 0
    const meter::MonthValues c = meter::MonthlyConsumption(Db(), 2012);
    EXPECT_EQ(V(c.begin(), c.end()), (V{2500, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const meter::Tariff tariff = meter::ReadTariff(Db());
    const QDate today(2012, 3, 15);
    const meter::MonthValues costs = meter::MonthlyCosts(tariff, c, 2012, today);
    EXPECT_NEAR(costs[0], 555, 1e-9) << "35 + 2000 x 0.2 + 500 x 0.24";
    EXPECT_NEAR(costs[1], 35, 1e-9) << "no consumption: the basic charge";
    EXPECT_NEAR(costs[2], 35 + 20, 1e-9);
    for (int month = 4; month <= 12; ++month)
        EXPECT_EQ(costs[size_t(month - 1)], 0) << "month " << month << " is still to come";
    // A past year without readings costs the basic charge every month, a
    // year to come nothing.
    const meter::MonthValues none{};
    meter::MonthValues basic;
    basic.fill(35);
    EXPECT_EQ(meter::MonthlyCosts(tariff, none, 2010, today), basic);
    EXPECT_EQ(meter::MonthlyCosts(tariff, none, 2013, today), meter::MonthValues{});
}

TEST_F(ConsumptionTest, YearsNewestFirst) {
    Monthly(2010, 5, 1);
    Monthly(2012, 1, 2);
    Monthly(2012, 2, 3);
    EXPECT_EQ(meter::ReadMeterYears(Db()), (QList<int>{2012, 2010}));
}

} // namespace
