// The device kinds of a room (System_Of_Room over System): the kinds a room
// has, the kinds it can still get, adding kinds and deleting one kind with
// the room's device rows of that kind. Values are bound; every write runs in
// its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace settings {

// Kinds with editors of their own; every other kind is an on/off device kind.
namespace kind {
inline constexpr int kLighting = 1, kTV = 2, kDVD = 3, kCurtain = 4, kMusic = 7, kAC = 19, kWaterHeater = 20,
                     kSensor = 21, kFourInputSensor = 29;
} // namespace kind

struct DeviceKind {
    int ID = 0;
    QString Name;    // System.RemarkLanguage1 (lists are sorted by it)
    QString PicName; // in the skin's System folder; empty: no picture
};

// The kinds of a room, by name.
std::vector<DeviceKind> ReadRoomKinds(const QSqlDatabase& db, int roomID);
// The kinds the room does not have, by name; the kinds 16 and 18 are never offered.
std::vector<DeviceKind> ReadAvailableKinds(const QSqlDatabase& db, int roomID);
// Adds the kinds to the room, all or none.
bool AddRoomKinds(const QSqlDatabase& db, int roomID, const std::vector<int>& kindIDs);
// Removes a kind from a room with exactly the room's device rows of that
// kind (sensors: the SensorTypeID 0 rows for kind 21, 1 for kind 29; on/off
// devices: their rows and their on and off command rows), all or none.
bool DeleteRoomKind(const QSqlDatabase& db, int roomID, int kindID);
// The picture name of a kind (empty when none or unknown).
QString KindPicture(const QSqlDatabase& db, int kindID);

} // namespace settings
