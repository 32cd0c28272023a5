/*
 * Owns the four background workers, each built from the same HomeEnv and parented to this object,
 * and forwards the home page's start-up calls to them.
 */
#include "home_background.h"

namespace home {

HomeBackground::HomeBackground(const HomeEnv& env, const HomeTimers::Display& display, QObject* parent)
    : QObject(parent), timers_(new HomeTimers(env, display, this)), sensors_(new SensorAlarmPoll(env, this)),
      schedules_(new ApplianceScheduler(env, this)), meter_(new MeterTotals(env, this)) {}

void HomeBackground::StartClock() {
    timers_->StartClock();
}

void HomeBackground::LoadSensorAlarmList() {
    sensors_->LoadSensorAlarmList();
}

void HomeBackground::ShowClockNow() {
    // Runs the clock handler once directly, so the time and date show before the first timer tick.
    timers_->timerSysTimeTimer();
}

void HomeBackground::StopSensorTimer() {
    sensors_->StopTimer();
}

void HomeBackground::StartBusTimers() {
    schedules_->StartAtStartUp();
    sensors_->StartTimer();
    meter_->LoadElectricityMeterAddress();
    timers_->StartReminders();
}

} // namespace home
