// The home page's clock, reminder check and close-by-logo check.
//
// Each handler can be called directly (tests do); the QTimers only call them.
// The home page shows what they produce through the Display callbacks.
#pragma once

#include "core/data/records.h"
#include "home_env.h"

#include <QObject>
#include <QTimer>

namespace home {

// "9:5:3": hour, minute and second as plain integers.
QString ClockText(const QTime& time);
// The day of the week as the [Week] texts count it: 1 = Sunday .. 7 = Saturday.
int WeekDayNumber(const QDate& date);
// The key of that day's [Week] text: "00001" (Sunday) .. "00007".
QString WeekTextKey(const QDate& date);

class HomeTimers : public QObject {
    Q_OBJECT
  public:
    struct Display {
        std::function<void(const QString&)> setTimeText; // lblTime
        std::function<void(const QString&)> setDateText; // lblDate
        // Closes the home page, which shuts the program down.
        std::function<void()> closeHomePage;
    };

    static constexpr int kClockMs = 1000;
    static constexpr int kReminderMs = 10000;
    static constexpr int kCloseCheckMs = 1000;
    static constexpr qint64 kLogoHoldMs = 800;

    HomeTimers(HomeEnv env, Display display, QObject* parent = nullptr);

    // Start-up steps: the clock (1000 ms) and the reminder check (10000 ms).
    // The close check runs from construction on.
    void StartClock();
    void StartReminders();

    // The clock: lblTime and lblDate ([Week] text, a blank, the date).
    void timerSysTimeTimer();

    // Today's reminders from the current hour on, unless the list already
    // holds today's.
    void LoadTodayReminders();
    // After the reminders page closed: empties the list and loads it again.
    void ReloadReminders();
    // Fires each reminder due in the current minute once: a memo line and
    // its sound.
    void timer_ReminderTimer();

    // Press and release of the project logo (the home page draws the
    // selection frame itself).
    void imgProjectLogoMouseDown();
    void imgProjectLogoMouseUp();
    // Closes the home page once the logo has been held for 800 ms or more.
    void timerCloseAppTimer();
    bool LogoHeld() const { return logoHeld_; }

    QTimer* timerSysTime() const { return timerSysTime_; }
    QTimer* timer_Reminder() const { return timer_Reminder_; }
    QTimer* timerCloseApp() const { return timerCloseApp_; }

  private:
    void FireReminder(TReminder& reminder, const QDateTime& now);

    HomeEnv env_;
    Display display_;
    QTimer* timerSysTime_;
    QTimer* timer_Reminder_;
    QTimer* timerCloseApp_;
    bool logoHeld_ = false;
    QDateTime logoPressed_;
};

} // namespace home
