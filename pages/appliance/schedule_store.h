// The appliance schedules in the panel database (Macro_Appliance_Schedule):
// the list's rows, one schedule for the editor, insert, update and delete.
// Values are bound; every write runs in its own transaction.
#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <ostream>
#include <vector>

namespace appliance {

struct Schedule {
    int ID = 0;
    int ApplianceID = 0;
    bool Enabled = true;
    QDateTime Start; // whole minutes
    QDateTime End;
    bool StartDone = false; // StartStatus 1: the start was carried out
    bool EndDone = false;   // EndStatus 1
    bool operator==(const Schedule&) const = default;
};
void PrintTo(const Schedule& s, std::ostream* os);

// The schedules of existing appliances, the latest start first.
std::vector<Schedule> ReadSchedules(const QSqlDatabase& db);
// One schedule of an existing appliance; nothing when there is none or the read fails.
std::optional<Schedule> ReadSchedule(const QSqlDatabase& db, int id);
// The appliances a schedule can switch, in their order: (ApplianceID).
std::vector<int> ReadApplianceIDs(const QSqlDatabase& db);

// A new schedule with the next ID, neither its start nor its end carried
// out; its ID, nothing on failure.
std::optional<int> InsertSchedule(const QSqlDatabase& db, const Schedule& schedule);
// Writes the schedule of schedule.ID; a moment already past counts as
// carried out (now: the panel's clock).
bool UpdateSchedule(const QSqlDatabase& db, const Schedule& schedule, const QDateTime& now);
bool DeleteSchedule(const QSqlDatabase& db, int id);

} // namespace appliance
