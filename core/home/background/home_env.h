// What the home page's background work needs from its surroundings: the
// clock, the panel database, the texts, the home page's memo box and its
// sounds. The home page fills one HomeEnv and hands it to each worker; tests
// fill it with a manual clock, a temporary database and recording callbacks.
#pragma once

#include "home_clock.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcHomeWork)

namespace home {

// Sound seam. Both calls return at once; playing goes on in the background.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // A sensor alarm's wave file (an existing file under "wav").
    virtual void PlayAlarm(const QString& path) = 0;
    // A reminder's sound on the home page's player: whatever it plays is
    // stopped and closed first (an existing file under "Reminder").
    virtual void PlayReminder(const QString& path) = 0;
};

// Plays nothing; notes each request in the log.
class SilentSoundPlayer : public SoundPlayer {
  public:
    void PlayAlarm(const QString& path) override;
    void PlayReminder(const QString& path) override;
};

// Each function left empty uses the program's own service, named after it.
struct HomeEnv {
    // Every time-driven decision reads this clock. Not owned.
    Clock* clock = &DefaultClock();
    // The panel database (PanelConnection).
    std::function<QSqlDatabase()> database;
    // A text of the language text file by section and key (ui::LangText).
    std::function<QString(const QString& section, const QString& key)> text;
    // A name of the names file by section and key (ui::NameText).
    std::function<QString(const QString& section, const QString& key)> name;
    // Adds a line on top of the home page's memo box (ui::AddMemoLine on the
    // home page's memo). Nothing is shown when empty.
    std::function<void(const QString& line)> addMemoLine;
    // Not owned; nothing plays when null.
    SoundPlayer* sound = nullptr;
    // The displayed date (FormatDateByPattern).
    std::function<QString(int year, int month, int day)> formatDate;
    // Writes one Alarm_History row (AddAlarmHistory).
    std::function<bool(int roomId, const QString& description)> addAlarmHistory;

    QDateTime Now() const { return clock ? clock->Now() : QDateTime::currentDateTime(); }
    QSqlDatabase Database() const;
    QString Text(const QString& section, const QString& key) const;
    QString Name(const QString& section, const QString& key) const;
    void Memo(const QString& line) const {
        if (addMemoLine) addMemoLine(line);
    }
    QString FormatDate(int year, int month, int day) const;
    bool AddAlarmHistory(int roomId, const QString& description) const;
};

// Lets pending events run once: the short breather the handlers take between
// devices, contacts and schedule entries.
void ProcessPendingEvents();

} // namespace home
