// The meter pages against a simulated electricity meter, built from the test
// harness: the panel database with the meter tables and the seeded tariff,
// the program's English texts, and the bus on loopback.
#pragma once

#include "core/bus/bus_state.h"
#include "core/bus/requests.h"
#include "core/data/upgrade.h"
#include "core/ui/language_files.h"
#include "tests/support/answer_waits.h"
#include "tests/support/harness.h"
#include "tools/busdev/models.h"

#include <QDate>
#include <gtest/gtest.h>

namespace metertest {

class MeterTest : public support::Harness {
  protected:
    void SetUp() override {
        Harness::SetUp();
        OpenDatabases();
        ASSERT_TRUE(data::UpgradeElectricity()); // the daily table and the seeded tariff
        CreateLanguageFiles();
        ASSERT_TRUE(ui::OpenLanguageFilesByName(QStringLiteral("English.ini")));
        // The meter answers: a long wait costs nothing and holds on a busy machine.
        bus::Timing().ReplyTimeoutMs = support::kAnsweredReplyMs;
        clock.Set(QDateTime(QDate(2012, 2, 29), QTime(10, 0)));
    }

    // The meter 1/40 answering, as the start-up loads its address.
    void StartMeter(uint32_t pulses = 3950400 /* 1234.5 kWh */, uint16_t factor = 1) {
        StartBus();
        meter = &Devices().Add<busdev::Meter>(1, 40);
        meter->pulses = pulses;
        meter->factor = factor;
        StartDevices();
        Sql("update Electricity_Meter_Address set SubnetID=1, DeviceID=40, IsExist=1");
        MeterState.MeterSubnet = 1;
        MeterState.MeterDevice = 40;
        MeterState.MeterPresent = true;
    }
    void SetPulses(uint32_t pulses) {
        auto lock = sim->Lock();
        meter->pulses = pulses;
    }

    void Daily(int y, int m, int d, double reading) {
        Sql("insert into Electricity_Meter_Daily (YearNo, MonthNo, DayNo, ToalActiveDegree) values (?, ?, ?, "
            "?)",
            {y, m, d, reading});
    }
    void Monthly(int y, int m, double reading) {
        Sql("insert into Electricity_Meter_Month (YearNo, MonthNo, ToalActiveDegree) values (?, ?, ?)",
            {y, m, reading});
    }

    busdev::Meter* meter = nullptr;
};

} // namespace metertest
