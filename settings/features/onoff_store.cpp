/*
 * Reads, adds and deletes a room's on/off devices of one kind, and builds the names-file keys of
 * their texts. Each function takes the database and binds the room, kind and device values instead
 * of pasting them into the SQL. The two writes run inside a data::Transaction, and every failure
 * is logged through lcFeatures.
 */
#include "onoff_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

QString OnOffNameKey(int roomID, int systemID, int deviceID, OnOffText text) {
    // Name gives "R", On gives "O" and anything else gives "F"; for example room 3, kind 12,
    // device 2 with On gives "3-12-2-O".
    const char* ending = text == OnOffText::Name ? "R" : text == OnOffText::On ? "O" : "F";
    return QStringLiteral("%1-%2-%3-%4").arg(roomID).arg(systemID).arg(deviceID).arg(QLatin1String(ending));
}

bool IsOnOffKind(int systemID) {
    switch (systemID) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 19:
    case 20:
    case 21:
    case 29:
        return false;
    // A kind not listed counts as on/off only when it is positive: 5 gives true, while 0 or -1
    // give false.
    default:
        return systemID > 0;
    }
}

std::vector<int> ReadOnOffDevices(const QSqlDatabase& db, int roomID, int systemID) {
    std::vector<int> devices;
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("select ID from Address_OtherOnOffDevices_Of_Room where RoomID = ? "
                                          "and SystemID = ? order by ID"),
                           {roomID, systemID}))
        qCWarning(lcFeatures) << "the on/off devices could not be read:" << query.lastError().text();
    // When the query fails the loop never runs, so the caller gets an empty list after the
    // warning.
    while (query.isActive() && query.next())
        devices.push_back(query.value(0).toInt());
    return devices;
}

std::optional<int> InsertOnOffDevice(const QSqlDatabase& db, int roomID, int systemID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("select max(ID) from Address_OtherOnOffDevices_Of_Room where RoomID = ? "
                           "and SystemID = ?"),
            {roomID, systemID}) ||
        !query.next()) {
        qCWarning(lcFeatures) << "the on/off devices could not be counted:" << query.lastError().text();
        return std::nullopt;
    }
    // With no device yet, max(ID) is NULL and reads as 0, so the first device gets 1; with IDs 1,
    // 2 and 5 the next one is 6. The count and the insert share the one transaction.
    const int id = query.value(0).toInt() + 1;
    if (!data::PrepareExec(
            query,
            QStringLiteral(
                "insert into Address_OtherOnOffDevices_Of_Room (RoomID, SystemID, ID) values (?, ?, ?)"),
            {roomID, systemID, id}) ||
        !transaction.commit()) {
        qCWarning(lcFeatures) << "the on/off device could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool DeleteOnOffDevice(const QSqlDatabase& db, int roomID, int systemID, int deviceID) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The rows first, the device last: a device never outlives a half-deleted list.
    for (const char* table :
         {"OnOffDevice_Object_ON", "OnOffDevice_Object_Off", "Address_OtherOnOffDevices_Of_Room"}) {
        if (!data::PrepareExec(query,
                               QStringLiteral("delete from %1 where RoomID = ? and SystemID = ? and ID = ?")
                                   .arg(QLatin1String(table)),
                               {roomID, systemID, deviceID})) {
            qCWarning(lcFeatures) << "the on/off device could not be deleted:" << query.lastError().text();
            return false; // all or nothing
        }
    }
    // The commit is reached only after all three deletes ran without error, and its result is what
    // the function returns.
    return transaction.commit();
}

} // namespace settings
