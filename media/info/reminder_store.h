// The reminders in the panel database (table Reminder): the list's rows,
// one reminder for the editor, insert, update and delete. Values are bound
// (a subject or remark with quotes is stored as typed); every write runs in
// its own transaction. The home page's reminder timer reads the same rows.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <ostream>
#include <vector>

namespace info {

struct Reminder {
    int ID = 0;
    QString ReminderName;
    QDate DueDate;
    int DueHour = 0;   // 0-23
    int DueMinute = 0; // 0-59
    QString Remark;
    bool operator==(const Reminder&) const = default;
};
void PrintTo(const Reminder& r, std::ostream* os);

// Every reminder, the latest due first.
std::vector<Reminder> ReadReminders(const QSqlDatabase& db);
// One reminder; nothing when there is none or the read fails.
std::optional<Reminder> ReadReminder(const QSqlDatabase& db, int id);
// A new reminder with the next ID (the highest plus one, 1 in an empty
// table), the first sound and status 0; its ID, nothing on failure.
std::optional<int> InsertReminder(const QSqlDatabase& db, const Reminder& reminder);
// Writes subject, due time and remark of reminder.ID; its sound and status
// stay as stored.
bool UpdateReminder(const QSqlDatabase& db, const Reminder& reminder);
bool DeleteReminder(const QSqlDatabase& db, int id);

// The due time as the list shows it: the stored date text, four blanks and
// hour:minute without leading zeros ("2024-05-10    7:5").
QString DueText(const Reminder& r);

} // namespace info
