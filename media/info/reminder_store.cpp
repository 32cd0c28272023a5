/*
 * Reads and writes rows of table Reminder with bound values. Both reads use the kColumns select
 * and FromRow, so the column indexes are fixed in one place. Update and delete go through Write;
 * insert fetches the next ID and inserts in one transaction of its own. Every failure is logged to
 * lcInfo and reported as false or nullopt.
 */
#include "reminder_store.h"

#include "info_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace info {

namespace {

// The column order here is what FromRow's indexes 0 to 5 read.
constexpr char kColumns[] = "select ID, ReminderName, DueDate, DueHour, DueMinute, Remark from Reminder";

Reminder FromRow(const QSqlQuery& q) {
    Reminder r;
    r.ID = q.value(0).toInt();
    r.ReminderName = q.value(1).toString();
    // Only the first ten characters are parsed, so stored text that carries a time after the date
    // still parses. Any other form gives an invalid QDate.
    r.DueDate = QDate::fromString(q.value(2).toString().left(10), Qt::ISODate);
    r.DueHour = q.value(3).toInt();
    r.DueMinute = q.value(4).toInt();
    r.Remark = q.value(5).toString();
    return r;
}

// Dates are stored as "yyyy-MM-dd", without a time part: the home page's
// timer compares them with today's.
QString DateText(const QDate& date) {
    // An invalid date gives an empty string.
    return date.toString(Qt::ISODate);
}

// True only when the row the statement names was changed: a reminder deleted
// meanwhile is not saved.
bool Write(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* what) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The write fails both when the statement changes nothing and when the commit fails.
    if (!data::PrepareExecChanges(query, sql, values) || !transaction.commit()) {
        qCWarning(lcInfo) << what << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

void PrintTo(const Reminder& r, std::ostream* os) {
    *os << "Reminder{" << r.ID << ", " << r.ReminderName.toStdString() << ", "
        << r.DueDate.toString(Qt::ISODate).toStdString() << " " << r.DueHour << ":" << r.DueMinute << ", "
        << r.Remark.toStdString() << "}";
}

std::vector<Reminder> ReadReminders(const QSqlDatabase& db) {
    std::vector<Reminder> reminders;
    QSqlQuery query(db);
    // Reminders on the same day sort by hour and then minute, latest first; two at the same time
    // put the higher ID first.
    if (!data::PrepareExec(query,
                           QStringLiteral("%1 order by date(DueDate) desc, DueHour desc, DueMinute desc,"
                                          " ID desc")
                               .arg(kColumns))) {
        qCWarning(lcInfo) << "reminders:" << query.lastError().text();
        return reminders;
    }
    while (query.next())
        reminders.push_back(FromRow(query));
    return reminders;
}

std::optional<Reminder> ReadReminder(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("%1 where ID=?").arg(kColumns), {id}) || !query.next())
        return std::nullopt;
    return FromRow(query);
}

std::optional<int> InsertReminder(const QSqlDatabase& db, const Reminder& r) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    bool isNumber = false;
    // The next ID is read in the same transaction as the insert. If it is not a number, nothing is
    // written.
    const int id = data::GetNextID(query, "Reminder", "ID").toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    // A new reminder rings the first sound and has status 0.
    if (!data::PrepareExec(query,
                           "insert into Reminder(ID,ReminderName,DueDate,DueHour,DueMinute,Remark,VOLFileID,"
                           "Status) values(?,?,?,?,?,?,1,0)",
                           {id, r.ReminderName, DateText(r.DueDate), r.DueHour, r.DueMinute, r.Remark}) ||
        !transaction.commit()) {
        qCWarning(lcInfo) << "adding a reminder failed:" << query.lastError().text();
        return std::nullopt;
    }
    // The ID actually used, so a caller can find the new row.
    return id;
}

bool UpdateReminder(const QSqlDatabase& db, const Reminder& r) {
    return Write(db, "update Reminder set ReminderName=?,DueDate=?,DueHour=?,DueMinute=?,Remark=? where ID=?",
                 {r.ReminderName, DateText(r.DueDate), r.DueHour, r.DueMinute, r.Remark, r.ID},
                 "changing a reminder");
}

bool DeleteReminder(const QSqlDatabase& db, int id) {
    return Write(db, "delete from Reminder where ID=?", {id}, "deleting a reminder");
}

QString DueText(const Reminder& r) {
    // An invalid date has empty date text, so the result then starts with the four blanks.
    return QStringLiteral("%1    %2:%3").arg(DateText(r.DueDate)).arg(r.DueHour).arg(r.DueMinute);
}

} // namespace info
