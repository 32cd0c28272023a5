/*
 * Reads and saves the AC panel address and the water heater address of a room. The reads return
 * nothing both when the room has no row and when the query fails, and only the failure is logged
 * through Fail. Each save first checks every value with InRange, then, in one transaction, updates
 * the room's row when one exists or inserts it. The AC save also adds and removes pairs in the AC
 * list before writing the room's row.
 */
#include "room_climate_store.h"

#include "features_log.h"

#include "core/data/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// The range is inclusive: 0 and 254 pass, while -1 and 255 fail.
bool InRange(int value) {
    return value >= 0 && value <= kMaxBusAddress;
}

// True when the query finds a row; false also when it fails (logged).
bool HasRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql, values)) return Fail(query, "a row could not be looked up:");
    return query.next();
}

} // namespace

bool IsValidAddress(const AcPanelAddress& a) {
    return InRange(a.SubNetID) && InRange(a.DeviceID);
}

bool IsValidAddress(const WaterHeaterAddress& a) {
    // The channel is held to the same 0-254 range as the address.
    return InRange(a.SubNetID) && InRange(a.DeviceID) && InRange(a.Channel);
}

std::optional<AcPanelAddress> ReadAcPanelAddress(const QSqlDatabase& db, int roomID) {
    QSqlQuery query(db);
    // ifnull turns a NULL column into 0, so a row with no address set reads as {0, 0}.
    if (!data::PrepareExec(query,
                           QStringLiteral("select ifnull(SubNetID, 0), ifnull(DeviceID, 0) "
                                          "from Address_Panel_with_AC_Of_Room where RoomID=?"),
                           {roomID})) {
        Fail(query, "the room's AC panel could not be read:");
        return std::nullopt;
    }
    // When the room has no row, the result is nothing and no log line is written.
    if (!query.next()) return std::nullopt;
    return AcPanelAddress{query.value(0).toInt(), query.value(1).toInt()};
}

bool SaveAcPanelAddress(const QSqlDatabase& db, int roomID, const AcPanelAddress& address) {
    // An out-of-range address returns before the transaction opens, so nothing is written.
    if (!IsValidAddress(address)) return false;
    data::Transaction transaction(db);
    // The old pair is read inside the transaction, so it is the pair this save replaces.
    const std::optional<AcPanelAddress> old = ReadAcPanelAddress(db, roomID);
    // One query object serves every write below, so Fail reports the error of the step that
    // failed. For example, room 5 moves from (1,10) to (1,12): (1,12) is added unless it is
    // already listed, and (1,10) is removed unless room 7 or any other room still has it. The
    // RoomID<>? is needed because room 5's own row still holds (1,10) until the update below.
    QSqlQuery query(db);
    // The new pair joins the AC list unless it is there.
    if (!HasRow(db, QStringLiteral("select 1 from Macro_AC_Device_Addr where SubNetID=? and DeviceID=?"),
                {address.SubNetID, address.DeviceID}) &&
        !data::PrepareExec(query,
                           QStringLiteral("insert into Macro_AC_Device_Addr(SubNetID,DeviceID) values(?,?)"),
                           {address.SubNetID, address.DeviceID}))
        return Fail(query, "the AC list could not take the room's panel:");
    // The old pair leaves it only when no other room still uses it.
    if (old && !(*old == address) &&
        !HasRow(db,
                QStringLiteral("select 1 from Address_Panel_with_AC_Of_Room "
                               "where SubNetID=? and DeviceID=? and RoomID<>?"),
                {old->SubNetID, old->DeviceID, roomID}) &&
        !data::PrepareExec(query,
                           QStringLiteral("delete from Macro_AC_Device_Addr where SubNetID=? and DeviceID=?"),
                           {old->SubNetID, old->DeviceID}))
        return Fail(query, "the room's old panel could not leave the AC list:");
    // A room with an old row has that row updated; otherwise a row is inserted, which keeps at
    // most one row per room.
    const bool ok =
        old ? data::PrepareExec(
                  query,
                  QStringLiteral("update Address_Panel_with_AC_Of_Room set SubNetID=?,DeviceID=? "
                                 "where RoomID=?"),
                  {address.SubNetID, address.DeviceID, roomID})
            : data::PrepareExec(query,
                                QStringLiteral("insert into Address_Panel_with_AC_Of_Room(RoomID,SubNetID,"
                                               "DeviceID) values(?,?,?)"),
                                {roomID, address.SubNetID, address.DeviceID});
    if (!ok) return Fail(query, "the room's AC panel could not be saved:");
    // The commit is reached only when every step above succeeded, and its result is returned.
    return transaction.commit();
}

std::optional<WaterHeaterAddress> ReadWaterHeaterAddress(const QSqlDatabase& db, int roomID) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("select ifnull(SubNetID, 0), ifnull(DeviceID, 0), ifnull(Channel, 0) "
                           "from Address_WaterHeater_Of_Room where RoomID=?"),
            {roomID})) {
        Fail(query, "the room's water heater could not be read:");
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    // A NULL channel reads as 0, the same as the address columns, through ifnull.
    return WaterHeaterAddress{query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
}

bool SaveWaterHeaterAddress(const QSqlDatabase& db, int roomID, const WaterHeaterAddress& address) {
    if (!IsValidAddress(address)) return false;
    data::Transaction transaction(db);
    // Only the row's presence is checked, and it decides between the update and the insert below.
    const bool present =
        HasRow(db, QStringLiteral("select 1 from Address_WaterHeater_Of_Room where RoomID=?"), {roomID});
    QSqlQuery query(db);
    const bool ok =
        present
            ? data::PrepareExec(query,
                                QStringLiteral("update Address_WaterHeater_Of_Room set SubNetID=?,DeviceID=?,"
                                               "Channel=? where RoomID=?"),
                                {address.SubNetID, address.DeviceID, address.Channel, roomID})
            : data::PrepareExec(query,
                                QStringLiteral("insert into Address_WaterHeater_Of_Room(RoomID,SubNetID,"
                                               "DeviceID,Channel) values(?,?,?,?)"),
                                {roomID, address.SubNetID, address.DeviceID, address.Channel});
    if (!ok) return Fail(query, "the room's water heater could not be saved:");
    return transaction.commit();
}

} // namespace settings
