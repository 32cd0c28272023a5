/*
 * Drives the home page's clock, reminders and close-by-logo check from three QTimers owned by
 * HomeTimers. The clock handler writes the time, and the weekday plus date, through the Display
 * callbacks. The reminder handler keeps today's reminders in the shared HomeLists and fires each
 * due one once, as a memo line and an optional sound. The logo press records a time that the close
 * check compares against 800 ms; that check runs every second from construction. Each timer
 * handler returns at once when BusCloseFlags.AppClosing is set.
 */
#include "home_timers.h"

#include "core/bus/bus_state.h"
#include "core/home/background/home_lists.h"

#include "core/data/data_root.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace home {

QString ClockText(const QTime& time) {
    return QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second());
}

int WeekDayNumber(const QDate& date) {
    // Sunday: 7 % 7 + 1 = 1; Monday: 1 % 7 + 1 = 2; Saturday: 6 % 7 + 1 = 7.
    return date.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

QString WeekTextKey(const QDate& date) {
    // Wednesday (day 4) gives "00004".
    return QStringLiteral("0000%1").arg(WeekDayNumber(date));
}

HomeTimers::HomeTimers(HomeEnv env, Display display, QObject* parent)
    : QObject(parent), env_(std::move(env)), display_(std::move(display)), timerSysTime_(new QTimer(this)),
      timer_Reminder_(new QTimer(this)), timerCloseApp_(new QTimer(this)) {
    timerSysTime_->setObjectName(QStringLiteral("timerSysTime"));
    timerSysTime_->setInterval(kClockMs);
    connect(timerSysTime_, &QTimer::timeout, this, &HomeTimers::timerSysTimeTimer);
    timer_Reminder_->setObjectName(QStringLiteral("timer_Reminder"));
    timer_Reminder_->setInterval(kReminderMs);
    connect(timer_Reminder_, &QTimer::timeout, this, &HomeTimers::timer_ReminderTimer);
    timerCloseApp_->setObjectName(QStringLiteral("timerCloseApp"));
    timerCloseApp_->setInterval(kCloseCheckMs);
    connect(timerCloseApp_, &QTimer::timeout, this, &HomeTimers::timerCloseAppTimer);
    // Only the close check starts here; the clock and reminder timers wait for StartClock and
    // StartReminders.
    timerCloseApp_->start();
}

void HomeTimers::StartClock() {
    timerSysTime_->start(kClockMs);
}

void HomeTimers::StartReminders() {
    timer_Reminder_->start(kReminderMs);
}

void HomeTimers::timerSysTimeTimer() {
    if (BusCloseFlags.AppClosing) return;
    const QDateTime now = env_.Now();
    if (display_.setTimeText) display_.setTimeText(ClockText(now.time()));
    const QDate d = now.date();
    const QString week = env_.Text(QStringLiteral("Week"), WeekTextKey(d));
    if (display_.setDateText)
        display_.setDateText(week + QLatin1Char(' ') + env_.FormatDate(d.year(), d.month(), d.day()));
}

void HomeTimers::LoadTodayReminders() {
    const QDateTime now = env_.Now();
    const QDate today = now.date();
    auto& list = HomeLists.Reminders;
    // The list counts as loaded when its first entry carries today's date, so the first call after
    // midnight reloads it. An empty list is queried again on each call.
    if (!list.empty() && QDate(list.front().DueYear, list.front().DueMonth, list.front().DueDay) == today)
        return;

    QSqlQuery q(env_.Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "select Reminder.ID, Reminder.ReminderName, Reminder.DueHour, Reminder.DueMinute, Reminder.Remark,"
        " Reminder.VOLFileID, Reminder_Alarm_VOL_Define.VOLFile"
        " from Reminder left join Reminder_Alarm_VOL_Define on "
        "Reminder.VOLFileID=Reminder_Alarm_VOL_Define.ID"
        " where date(Reminder.DueDate)=? and Reminder.DueHour>=?"
        " order by Reminder.DueHour asc, Reminder.DueMinute asc"));
    q.addBindValue(today.toString(Qt::ISODate));
    // Only reminders from the current hour on are loaded: a load at 14:30 skips 13:00 but keeps
    // 14:10, which can no longer match a minute today.
    q.addBindValue(now.time().hour());
    // Cleared before exec, so a failed query leaves the list empty and the next call queries
    // again.
    list.clear();
    if (!q.exec()) {
        qCWarning(lcHomeWork) << "reminders not loaded:" << q.lastError().text();
        return;
    }
    while (q.next()) {
        // A close stops the read part-way and keeps the rows read so far.
        if (BusCloseFlags.AppClosing) break;
        TReminder r;
        r.ID = q.value(0).toInt();
        r.ReminderName = q.value(1).toString();
        // The due date is today's rather than the row's; the query selects only today's rows, and
        // this date is what the early-return check compares.
        r.DueYear = static_cast<uint16_t>(today.year());
        r.DueMonth = static_cast<uint16_t>(today.month());
        r.DueDay = static_cast<uint16_t>(today.day());
        r.DueHour = static_cast<uint8_t>(q.value(2).toInt());
        r.DueMinute = static_cast<uint8_t>(q.value(3).toInt());
        r.Remark = q.value(4).toString();
        r.VOLFileID = q.value(5).toInt();
        r.VOLFile = q.value(6).toString();
        r.Fired = 0;
        list.push_back(std::move(r));
    }
}

void HomeTimers::ReloadReminders() {
    // Emptying the list first defeats the today check in LoadTodayReminders, so the query always
    // runs.
    HomeLists.Reminders.clear();
    LoadTodayReminders();
}

void HomeTimers::timer_ReminderTimer() {
    if (BusCloseFlags.AppClosing) return;
    // Stopped for the whole pass and restarted only after it, so the next check comes 10 s after
    // this one ends; a close mid-pass leaves it off.
    timer_Reminder_->stop();
    LoadTodayReminders();
    const QDateTime now = env_.Now();
    // Index loop: firing runs callbacks that may reload the list.
    for (size_t i = 0; i < HomeLists.Reminders.size(); ++i) {
        if (BusCloseFlags.AppClosing) return; // the timer stays off
        TReminder& r = HomeLists.Reminders[i];
        // Fired keeps a reminder from firing again at later checks in the same minute; a minute
        // holds up to six 10 s checks.
        if (r.Fired == 1) continue;
        // Hour and minute must match exactly, so a reminder whose minute passes without a check is
        // never fired.
        if (r.DueHour == now.time().hour() && r.DueMinute == now.time().minute()) FireReminder(r, now);
    }
    timer_Reminder_->start(kReminderMs);
}

void HomeTimers::FireReminder(TReminder& r, const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    const QString when = QStringLiteral("%1/%2/%3  %4:%5")
                             .arg(d.year())
                             .arg(d.month())
                             .arg(d.day())
                             .arg(t.hour())
                             .arg(t.minute());
    r.Fired = 1;
    // The texts are copied because the callbacks below may reload the list and drop the entry that
    // r refers to.
    const QString name = r.ReminderName, remark = r.Remark, file = r.VOLFile;
    env_.Memo(env_.Text(QStringLiteral("frmSettings_OnOffDevice_Setup"), QStringLiteral("00001")) + name +
              QLatin1Char(',') + when + QLatin1Char(',') + remark);
    // Without a file name or a sound service, only the memo line is shown.
    if (file.isEmpty() || !env_.sound) return;
    // The name is joined under the Reminder data folder; an empty result means the name was
    // refused, and only a warning follows.
    const auto path = data::SafeJoin(data::RootPath(QStringLiteral("Reminder")), file);
    if (!path) {
        qCWarning(lcHomeWork) << "reminder sound name refused:" << file;
        return;
    }
    // A file that does not exist plays nothing and logs nothing.
    if (QFileInfo(*path).isFile()) env_.sound->PlayReminder(*path);
}

void HomeTimers::imgProjectLogoMouseDown() {
    logoHeld_ = true;
    logoPressed_ = env_.Now();
}

void HomeTimers::imgProjectLogoMouseUp() {
    logoHeld_ = false;
}

void HomeTimers::timerCloseAppTimer() {
    if (BusCloseFlags.AppClosing) return;
    // Pressed at 10:00:00.000 and still held, a check at 10:00:00.500 sees 500 ms and waits; the
    // next check, at 10:00:01.500, closes. The close therefore comes 800 to 1800 ms after the
    // press.
    if (!logoHeld_ || logoPressed_.msecsTo(env_.Now()) < kLogoHoldMs) return;
    // Cleared before closing, so a further tick during the close cannot call closeHomePage again.
    logoHeld_ = false;
    if (display_.closeHomePage) display_.closeHomePage();
}

} // namespace home
