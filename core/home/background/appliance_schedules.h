// Appliance schedules: the enabled schedules whose end has not run, kept in
// memory and run from the home page's schedule timer. A start switches its
// appliance on (the "on" command list), an end switches it off; each is run
// at the first check within its hour at or after its minute, then marked
// done in memory and in Macro_Appliance_Schedule. A moment missed for its
// whole hour is not caught up.
#pragma once

#include "home_env.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <vector>

struct TApplianceSchedule {
    int32_t ID = 0;
    int32_t ApplianceID = 0;
    int16_t YearOfStart = 0, MonthOfStart = 0, DayOfStart = 0, HourOfStart = 0, MinuteOfStart = 0;
    uint8_t StartStatus = 0;
    int16_t YearOfEnd = 0, MonthOfEnd = 0, DayOfEnd = 0, HourOfEnd = 0, MinuteOfEnd = 0;
    uint8_t EndStatus = 0;
};

namespace home {

// Whether a moment given by year, month, day, hour and minute is due now:
// the same hour of the same day, at or after its minute.
bool ScheduleMomentDue(int year, int month, int day, int hour, int minute, const QDateTime& now);

class ApplianceScheduler : public QObject {
    Q_OBJECT
  public:
    static constexpr int kRunMs = 30000;   // when schedules exist at start-up
    static constexpr int kDesignMs = 1000; // the timer's own interval

    explicit ApplianceScheduler(HomeEnv env, QObject* parent = nullptr);

    // Refills ApplianceSchedules with the enabled rows whose end has not run
    // and whose end year is this year or later.
    void LoadApplianceSchedules();
    // Start-up: loads the schedules; the timer runs every 30 s when there
    // are any, else it is off.
    void StartAtStartUp();
    // The schedule list page switches the timer off before it reloads and on
    // after (at the interval the timer has).
    void SwitchTimerOff() { timerApplianceSchedule_->stop(); }
    void SwitchTimerOn() { timerApplianceSchedule_->start(); }

    void timerApplianceScheduleTimer();
    // Runs the due starts and ends, in list order.
    void RunApplianceSchedules();
    // Sends one command list of an appliance (TypeID 1 "on", 0 "off"), each
    // row once, without waiting for replies and without row delays.
    void RunApplianceCommands(int applianceId, int typeId);

    const std::vector<TApplianceSchedule>& ApplianceSchedules() const { return schedules_; }
    QTimer* timerApplianceSchedule() const { return timerApplianceSchedule_; }

  signals:
    // The schedules were read again (LoadApplianceSchedules).
    void schedulesLoaded();

  private:
    void MarkDone(int id, bool start);

    HomeEnv env_;
    std::vector<TApplianceSchedule> schedules_;
    QTimer* timerApplianceSchedule_;
    bool running_ = false;
};

} // namespace home
