#include "schedule_store.h"

#include "appliance_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace appliance {

namespace {

constexpr char kColumns[] =
    "S.ID, S.ApplianceID, S.Enabled, S.YearOfStart, S.MonthOfStart, S.DayOfStart, S.HourOfStart,"
    " S.MinuteOfStart, S.YearOfEnd, S.MonthOfEnd, S.DayOfEnd, S.HourOfEnd, S.MinuteOfEnd, S.StartStatus,"
    " S.EndStatus from Macro_Appliance_Schedule S inner join Macro_Appliance A on "
    "A.ApplianceID=S.ApplianceID";

Schedule FromRow(const QSqlQuery& query) {
    auto v = [&query](int column) { return query.value(column).toInt(); };
    Schedule s;
    s.ID = v(0);
    s.ApplianceID = v(1);
    s.Enabled = v(2) == 1;
    s.Start = QDateTime(QDate(v(3), v(4), v(5)), QTime(v(6), v(7)));
    s.End = QDateTime(QDate(v(8), v(9), v(10)), QTime(v(11), v(12)));
    s.StartDone = v(13) == 1;
    s.EndDone = v(14) == 1;
    return s;
}

QVariantList Moments(const Schedule& s) {
    return {s.Start.date().year(),   s.Start.date().month(), s.Start.date().day(), s.Start.time().hour(),
            s.Start.time().minute(), s.End.date().year(),    s.End.date().month(), s.End.date().day(),
            s.End.time().hour(),     s.End.time().minute()};
}

bool Write(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* what) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql, values) || !transaction.commit()) {
        qCWarning(lcAppliance) << what << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

void PrintTo(const Schedule& s, std::ostream* os) {
    *os << "Schedule{" << s.ID << ", appliance " << s.ApplianceID
        << (s.Enabled ? ", enabled " : ", disabled ") << s.Start.toString(Qt::ISODate).toStdString() << " - "
        << s.End.toString(Qt::ISODate).toStdString() << (s.StartDone ? ", started" : "")
        << (s.EndDone ? ", ended" : "") << "}";
}

std::vector<Schedule> ReadSchedules(const QSqlDatabase& db) {
    QSqlQuery query(db);
    std::vector<Schedule> schedules;
    if (!data::PrepareExec(query,
                           QStringLiteral("select %1 order by S.YearOfStart desc, S.MonthOfStart desc,"
                                          " S.DayOfStart desc, S.HourOfStart desc, S.MinuteOfStart desc,"
                                          " S.ID desc")
                               .arg(kColumns))) {
        qCWarning(lcAppliance) << "schedules:" << query.lastError().text();
        return schedules;
    }
    while (query.next())
        schedules.push_back(FromRow(query));
    return schedules;
}

std::optional<Schedule> ReadSchedule(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select %1 where S.ID=?").arg(kColumns), {id}) ||
        !query.next()) {
        qCWarning(lcAppliance) << "schedule" << id << "not read:" << query.lastError().text();
        return std::nullopt;
    }
    return FromRow(query);
}

std::vector<int> ReadApplianceIDs(const QSqlDatabase& db) {
    QSqlQuery query(db);
    std::vector<int> ids;
    if (!data::PrepareExec(query, "select ApplianceID from Macro_Appliance where ifnull(IsLoad, 1) <> 0"
                                  " order by OrderID, ApplianceID")) {
        qCWarning(lcAppliance) << "appliances:" << query.lastError().text();
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

std::optional<int> InsertSchedule(const QSqlDatabase& db, const Schedule& schedule) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    bool isNumber = false;
    const int id = data::GetNextID(query, "Macro_Appliance_Schedule", "ID").toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    // A new schedule has run neither its start nor its end.
    if (!data::PrepareExec(query,
                           "insert into Macro_Appliance_Schedule(ID,ApplianceID,YearOfStart,MonthOfStart,"
                           "DayOfStart,HourOfStart,MinuteOfStart,YearOfEnd,MonthOfEnd,DayOfEnd,HourOfEnd,"
                           "MinuteOfEnd,Enabled,StartStatus,EndStatus)"
                           " values(?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)",
                           QVariantList{id, schedule.ApplianceID} + Moments(schedule) +
                               QVariantList{schedule.Enabled ? 1 : 0}) ||
        !transaction.commit()) {
        qCWarning(lcAppliance) << "adding a schedule failed:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool UpdateSchedule(const QSqlDatabase& db, const Schedule& schedule, const QDateTime& now) {
    return Write(db,
                 "update Macro_Appliance_Schedule set ApplianceID=?,YearOfStart=?,MonthOfStart=?,"
                 "DayOfStart=?,HourOfStart=?,MinuteOfStart=?,YearOfEnd=?,MonthOfEnd=?,DayOfEnd=?,"
                 "HourOfEnd=?,MinuteOfEnd=?,Enabled=?,StartStatus=?,EndStatus=? where ID=?",
                 QVariantList{schedule.ApplianceID} + Moments(schedule) +
                     QVariantList{schedule.Enabled ? 1 : 0, schedule.Start < now ? 1 : 0,
                                  schedule.End < now ? 1 : 0, schedule.ID},
                 "updating a schedule");
}

bool DeleteSchedule(const QSqlDatabase& db, int id) {
    return Write(db, "delete from Macro_Appliance_Schedule where ID=?", {id}, "deleting a schedule");
}

} // namespace appliance
