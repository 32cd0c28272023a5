// The clock pages and the home page's timers read. Production uses the
// computer's clock; tests and the demo set and advance a manual one, so a day
// of schedules, reminders and meter readings runs in milliseconds.
#pragma once

#include <QDateTime>

namespace page {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
};

// The computer's local time.
class SystemClock : public Clock {
  public:
    QDateTime Now() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
  public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2000, 1, 1), QTime(0, 0)))
        : now_(std::move(start)) {}
    QDateTime Now() const override { return now_; }
    void Set(const QDateTime& when) { now_ = when; }
    void Advance(qint64 ms) { now_ = now_.addMSecs(ms); }

  private:
    QDateTime now_;
};

// The clock of the process when none is injected.
Clock& DefaultClock();

} // namespace page
