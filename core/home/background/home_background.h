// The home page's background work in one place: the clock, the sensor alarm
// poll, the reminders, the close-by-logo check, the appliance schedules and
// the meter totals, all sharing one HomeEnv. The home page creates one,
// forwards the logo's press and release, and calls the start-up steps in
// their order.
#pragma once

#include "appliance_schedules.h"
#include "home_timers.h"
#include "meter_totals.h"
#include "sensor_alarms.h"

#include <QObject>

namespace home {

class HomeBackground : public QObject {
    Q_OBJECT
  public:
    HomeBackground(const HomeEnv& env, const HomeTimers::Display& display, QObject* parent = nullptr);

    // Start-up, in the home page's order:
    void StartClock();          // with the home texts: the clock timer on
    void LoadSensorAlarmList(); // after the home pictures
    void ShowClockNow();        // once, before the address is fixed
    void StopSensorTimer();     // the bus socket could not be opened
    // After the bus socket and the subnet: the appliance schedules and their
    // timer, the sensor timer on, the meter settings and timer, the reminder
    // timer on.
    void StartBusTimers();

    HomeTimers& Timers() { return *timers_; }
    SensorAlarmPoll& Sensors() { return *sensors_; }
    ApplianceScheduler& Schedules() { return *schedules_; }
    MeterTotals& Meter() { return *meter_; }

  private:
    HomeTimers* timers_;
    SensorAlarmPoll* sensors_;
    ApplianceScheduler* schedules_;
    MeterTotals* meter_;
};

} // namespace home
