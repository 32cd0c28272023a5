/*
 * Keeps the list of device kinds assigned to each room. The two readers share ReadKinds, which
 * binds the room ID into one query and turns each row into an ID, a name and a picture.
 * AddRoomKinds and DeleteRoomKind each run their statements in one transaction and commit only
 * when every statement succeeds. Deleting a kind first removes that kind's device rows in the
 * room, as chosen by KindRowStatements, and then the assignment row itself.
 */
#include "kind_store.h"

#include "rooms_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace settings {

namespace {

std::vector<DeviceKind> ReadKinds(const QSqlDatabase& db, const QString& sql, int roomID) {
    std::vector<DeviceKind> kinds;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql, {roomID}))
        qCWarning(lcRooms) << "the device kinds could not be read:" << query.lastError().text();
    // After a failed query the query is not active, so the loop reads nothing and the result is
    // empty.
    while (query.isActive() && query.next())
        kinds.push_back({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return kinds;
}

bool HasSensorTypes(const QSqlDatabase& db) {
    // Tells from the table's columns whether sensor rows carry a type; both sensor kinds depend on
    // this.
    return db.record(QStringLiteral("Address_Sensor_Of_Room")).contains(QStringLiteral("SensorTypeID"));
}

// The statements that remove a kind's device rows from a room (R, K bound).
std::vector<std::pair<QString, QVariantList>> KindRowStatements(const QSqlDatabase& db, int room,
                                                                int kindID) {
    const auto byRoom = [room](const char* table) {
        return std::pair{QStringLiteral("delete from %1 where RoomID = ?").arg(QLatin1String(table)),
                         QVariantList{room}};
    };
    switch (kindID) {
    case kind::kLighting:
        return {byRoom("Address_Light_Of_Room")};
    case kind::kTV:
        return {byRoom("Address_TV_Of_Room")};
    case kind::kDVD:
        return {byRoom("Address_DVD_Of_Room")};
    case kind::kCurtain:
        return {byRoom("Address_Curtain_Of_Room")};
    case kind::kMusic:
        // The music kind removes no device rows; DeleteRoomKind still deletes its assignment row.
        return {};
    case kind::kAC:
        return {byRoom("Address_Panel_with_AC_Of_Room")};
    case kind::kWaterHeater:
        return {byRoom("Address_WaterHeater_Of_Room")};
    case kind::kSensor:
    case kind::kFourInputSensor: {
        // The sensors of a room: dry contacts (type 0) belong to kind 21,
        // four-input inputs (type 1) to kind 29.
        if (!HasSensorTypes(db))
            return kindID == kind::kSensor ? std::vector{byRoom("Address_Sensor_Of_Room")}
                                           : std::vector<std::pair<QString, QVariantList>>{};
        // With the column, room 3 and the plain sensor kind bind (3, 0), while the four-input kind
        // binds (3, 1).
        return {{QStringLiteral("delete from Address_Sensor_Of_Room where RoomID = ? and SensorTypeID = ?"),
                 {room, kindID == kind::kSensor ? 0 : 1}}};
    }
    default:
        break;
    }
    // Every other kind ID is treated as an on-off device: its rows in the three tables are matched
    // by room and by the kind ID stored as SystemID.
    std::vector<std::pair<QString, QVariantList>> statements;
    for (const char* table :
         {"Address_OtherOnOffDevices_Of_Room", "OnOffDevice_Object_ON", "OnOffDevice_Object_Off"})
        statements.push_back(
            {QStringLiteral("delete from %1 where RoomID = ? and SystemID = ?").arg(QLatin1String(table)),
             {room, kindID}});
    return statements;
}

} // namespace

std::vector<DeviceKind> ReadRoomKinds(const QSqlDatabase& db, int roomID) {
    return ReadKinds(
        db,
        QStringLiteral("select System.ID, System.RemarkLanguage1, System.PicName from System_Of_Room "
                       "inner join System on System.ID = System_Of_Room.SystemID "
                       "where System_Of_Room.RoomID = ? order by System.RemarkLanguage1, System.ID"),
        roomID);
}

std::vector<DeviceKind> ReadAvailableKinds(const QSqlDatabase& db, int roomID) {
    return ReadKinds(db,
                     QStringLiteral("select ID, RemarkLanguage1, PicName from System where ID not in "
                                    "(select SystemID from System_Of_Room where RoomID = ?) "
                                    "and ID <> 18 and ID <> 16 order by RemarkLanguage1, ID"),
                     roomID);
}

bool AddRoomKinds(const QSqlDatabase& db, int roomID, const std::vector<int>& kindIDs) {
    // An empty list is reported as false without opening a transaction.
    if (kindIDs.empty()) return false;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The first failed insert returns false before commit is reached, so none of the list is
    // committed.
    for (const int id : kindIDs) {
        if (!data::PrepareExec(query,
                               QStringLiteral("insert into System_Of_Room (RoomID, SystemID) values (?, ?)"),
                               {roomID, id})) {
            qCWarning(lcRooms) << "the kind" << id << "could not be added:" << query.lastError().text();
            return false;
        }
    }
    return transaction.commit();
}

bool DeleteRoomKind(const QSqlDatabase& db, int roomID, int kindID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    auto statements = KindRowStatements(db, roomID, kindID);
    // The assignment row goes last, after the device rows that belong to it.
    statements.push_back(
        {QStringLiteral("delete from System_Of_Room where RoomID = ? and SystemID = ?"), {roomID, kindID}});
    for (const auto& [sql, values] : statements) {
        if (!data::PrepareExec(query, sql, values)) {
            qCWarning(lcRooms) << "the kind" << kindID << "could not be deleted:" << query.lastError().text();
            return false; // the transaction rolls back
        }
    }
    return transaction.commit();
}

QString KindPicture(const QSqlDatabase& db, int kindID) {
    QSqlQuery query(db);
    // An empty string for a failed query or an unknown kind ID.
    if (!data::PrepareExec(query, QStringLiteral("select PicName from System where ID = ?"), {kindID}) ||
        !query.next())
        return {};
    return query.value(0).toString();
}

} // namespace settings
