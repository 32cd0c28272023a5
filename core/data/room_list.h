// The list of rooms as every page shows it: the home page's room tiles and the
// zone page's room column read the same rows in the same order; the settings
// pages that pick a room list them by their names-file names.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

namespace data {

// ID and PicName of every room but room 0 ("All rooms"), in the installer's
// order (OrderID), rooms of equal OrderID by ID.
inline constexpr char kRoomListSql[] = "select ID, PicName from Room where ID<>0 order by OrderID, ID";

struct NamedRoom {
    int ID = 0;
    QString Name;
    bool operator==(const NamedRoom&) const = default;
};

// Every room but room 0 as the settings pages' room pickers list it (by
// OrderID, then RemarkLanguage1, then ID), with the name nameOf gives it (its
// names-file name in the language in use). A room whose RemarkLanguage1
// differs from that name gets the name written into it (SyncRoomName), so
// that RemarkLanguage1 follows the language in use; a failed write is logged
// and the room listed all the same. Nothing when the read fails (logged).
std::vector<NamedRoom> ReadRoomsFollowingNames(const QSqlDatabase& db,
                                               const std::function<QString(int id)>& nameOf);

// Writes name into the room's RemarkLanguage1 when it differs (letter case
// counts). False when the write failed (logged).
bool SyncRoomName(const QSqlDatabase& db, int id, const QString& name);

} // namespace data
