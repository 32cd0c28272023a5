/*
 * Keeps the appliance schedules in memory. On each timer tick it sends the "on" or "off" command
 * list of every schedule whose start or end moment is due, then marks that moment done both in the
 * list and in Macro_Appliance_Schedule. LoadApplianceSchedules fills the list, StartAtStartUp
 * loads it and starts the timer, and the list page stops and restarts the timer around a reload.
 * RunApplianceSchedules lets pending events run between entries, so it guards against re-entry and
 * checks the list size again before it touches each entry.
 */
#include "appliance_schedules.h"

#include "core/bus/bus_state.h"
#include "core/home/background/home_lists.h"

#include "core/bus/commands.h"
#include "core/data/failure_note.h"

#include <QSqlError>
#include <QSqlQuery>

namespace home {

bool ScheduleMomentDue(int year, int month, int day, int hour, int minute, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    // Year, month, day and hour must match exactly; only the minute is compared with <=. For a
    // start at 14:30, a check at 14:30 or 14:59 is due, a check at 14:29 waits, and a check at
    // 15:00 is not due.
    return year == d.year() && month == d.month() && day == d.day() && hour == t.hour() &&
           minute <= t.minute();
}

ApplianceScheduler::ApplianceScheduler(HomeEnv env, QObject* parent)
    : QObject(parent), env_(std::move(env)), timerApplianceSchedule_(new QTimer(this)) {
    timerApplianceSchedule_->setObjectName(QStringLiteral("timerApplianceSchedule"));
    // StartAtStartUp replaces this 1 s interval with 30 s when it starts the timer. When it finds
    // no schedules, the interval stays 1 s for a later SwitchTimerOn.
    timerApplianceSchedule_->setInterval(kDesignMs);
    connect(timerApplianceSchedule_, &QTimer::timeout, this,
            &ApplianceScheduler::timerApplianceScheduleTimer);
}

void ApplianceScheduler::LoadApplianceSchedules() {
    // The list is cleared before the query, so a failed read leaves it empty and does not emit
    // schedulesLoaded.
    schedules_.clear();
    QSqlQuery q(env_.Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select ID, ApplianceID, YearOfStart, MonthOfStart, DayOfStart, HourOfStart, MinuteOfStart, "
        "StartStatus,"
        " YearOfEnd, MonthOfEnd, DayOfEnd, HourOfEnd, MinuteOfEnd, EndStatus"
        " from Macro_Appliance_Schedule where Enabled=1 and EndStatus=0 and YearOfEnd>=?"
        // A deleted appliance (IsLoad 0) keeps its schedules, but they no longer run.
        " and ApplianceID not in (select ApplianceID from Macro_Appliance where IsLoad=0) order by rowid"));
    // Rows whose end year is before the current year are never loaded, even if their start has not
    // run.
    q.addBindValue(env_.Now().date().year());
    if (!q.exec()) {
        qCWarning(lcHomeWork) << "appliance schedules not loaded:" << q.lastError().text();
        return;
    }
    // Each date and time column is narrowed to int16_t to fit TApplianceSchedule.
    auto i16 = [&q](int column) { return static_cast<int16_t>(q.value(column).toInt()); };
    while (q.next()) {
        TApplianceSchedule s;
        s.ID = q.value(0).toInt();
        s.ApplianceID = q.value(1).toInt();
        s.YearOfStart = i16(2);
        s.MonthOfStart = i16(3);
        s.DayOfStart = i16(4);
        s.HourOfStart = i16(5);
        s.MinuteOfStart = i16(6);
        s.StartStatus = static_cast<uint8_t>(q.value(7).toInt());
        s.YearOfEnd = i16(8);
        s.MonthOfEnd = i16(9);
        s.DayOfEnd = i16(10);
        s.HourOfEnd = i16(11);
        s.MinuteOfEnd = i16(12);
        s.EndStatus = static_cast<uint8_t>(q.value(13).toInt());
        schedules_.push_back(s);
    }
    emit schedulesLoaded();
}

void ApplianceScheduler::StartAtStartUp() {
    LoadApplianceSchedules();
    // With no schedules the timer is stopped here rather than left ticking over an empty list.
    if (schedules_.empty())
        timerApplianceSchedule_->stop();
    else
        timerApplianceSchedule_->start(kRunMs);
}

void ApplianceScheduler::timerApplianceScheduleTimer() {
    // A tick that arrives during shutdown sends nothing.
    if (BusCloseFlags.AppClosing) return;
    RunApplianceSchedules();
}

void ApplianceScheduler::RunApplianceSchedules() {
    if (schedules_.empty()) {
        // A list emptied by a reload stops the timer on its next tick.
        timerApplianceSchedule_->stop();
        return;
    }
    // Events run between entries; a tick arriving then must not start a
    // second pass over the same entries.
    if (running_) return;
    running_ = true;
    // Index loop: a reload while events run may change the list.
    for (size_t i = 0; i < schedules_.size(); ++i) {
        // Other events run before each entry and may reload or shorten the list, which is why the
        // size is checked right after.
        ProcessPendingEvents();
        if (BusCloseFlags.AppClosing || i >= schedules_.size()) break;
        TApplianceSchedule& s = schedules_[i];
        if (s.StartStatus == 0 && ScheduleMomentDue(s.YearOfStart, s.MonthOfStart, s.DayOfStart,
                                                    s.HourOfStart, s.MinuteOfStart, env_.Now())) {
            // The id is taken before sending, and the status is then written through schedules_[i]
            // rather than through the earlier reference.
            const int id = s.ID;
            RunApplianceCommands(s.ApplianceID, 1);
            // The moment stays due until its hour ends, so setting StartStatus stops later ticks
            // in that hour from sending the command list again.
            schedules_[i].StartStatus = 1;
            MarkDone(id, true);
        }
        if (BusCloseFlags.AppClosing || i >= schedules_.size()) break;
        TApplianceSchedule& e = schedules_[i];
        // Start and end are checked in the same pass, so a schedule whose start and end are both
        // due on one tick is switched on and then off at once.
        if (e.EndStatus == 0 && ScheduleMomentDue(e.YearOfEnd, e.MonthOfEnd, e.DayOfEnd, e.HourOfEnd,
                                                  e.MinuteOfEnd, env_.Now())) {
            const int id = e.ID;
            RunApplianceCommands(e.ApplianceID, 0);
            schedules_[i].EndStatus = 1;
            MarkDone(id, false);
        }
    }
    running_ = false;
}

void ApplianceScheduler::MarkDone(int id, bool start) {
    const data::BackgroundWork background; // a failure is logged below
    QSqlQuery q(env_.Database());
    q.prepare(start ? QStringLiteral("update Macro_Appliance_Schedule set StartStatus=1 where ID=?")
                    : QStringLiteral("update Macro_Appliance_Schedule set EndStatus=1 where ID=?"));
    q.addBindValue(id);
    // A failed update is only logged, and the entry stays marked done in memory.
    if (!q.exec()) qCWarning(lcHomeWork) << "schedule" << id << "not marked:" << q.lastError().text();
}

void ApplianceScheduler::RunApplianceCommands(int applianceId, int typeId) {
    QSqlQuery q(env_.Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select SubNetID, DeviceID, CommandTypeID, FirstParameter, SecondParameter, ThirdParameter"
        " from Macro_Appliance_Object where ApplianceID=? and TypeID=? order by OrderID"));
    q.addBindValue(applianceId);
    q.addBindValue(typeId);
    // On a failed read nothing is sent, and the caller still marks the moment done.
    if (!q.exec()) {
        qCWarning(lcHomeWork) << "appliance" << applianceId << "commands not read:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        // Each column is narrowed to the command's byte or 16-bit field.
        SendControlCommand(
            static_cast<uint8_t>(q.value(0).toInt()), static_cast<uint8_t>(q.value(1).toInt()),
            static_cast<uint8_t>(q.value(2).toInt()), static_cast<uint16_t>(q.value(3).toInt()),
            static_cast<uint16_t>(q.value(4).toInt()), static_cast<uint16_t>(q.value(5).toInt()),
            /*wait=*/false, /*retry=*/false);
    }
}

} // namespace home
