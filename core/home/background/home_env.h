// What the home page's background work needs from its surroundings: the page
// context (clock, panel database, texts, sounds) and the home page's memo box,
// date format and alarm history. The home page fills one HomeEnv and hands it
// to each worker; tests fill it with a manual clock, a temporary database and
// recording callbacks.
#pragma once

#include "core/page/page_context.h"
#include "core/ui/sound.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcHomeWork)

namespace home {

// Each function left empty uses the program's own service, named after it.
struct HomeEnv : page::PageContext {
    // Adds a line on top of the home page's memo box (ui::AddMemoLine on the
    // home page's memo). Nothing is shown when empty.
    std::function<void(const QString& line)> addMemoLine;
    // The displayed date (FormatDateByPattern).
    std::function<QString(int year, int month, int day)> formatDate;
    // Writes one Alarm_History row (AddAlarmHistory).
    std::function<bool(int roomId, const QString& description)> addAlarmHistory;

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
