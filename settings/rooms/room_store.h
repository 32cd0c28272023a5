// The rooms of the building in the panel database (Room) and the room icon
// catalogue (Room_Default_Icon): the list's rows, one room for the dialog,
// insert, update, the cascading delete, and the dialog's input rules.
// Values are bound; every write runs in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

namespace settings {

// The longest room name the dialog takes (the names file and RemarkLanguage1).
inline constexpr int kRoomNameLength = 15;
// The longest picture file name (Room.PicName, Room_Default_Icon.PicName).
inline constexpr int kRoomPictureLength = 50;

struct Room {
    int ID = 0; // 0 for a room not yet written
    QString PicName;
    int OrderID = 0;
    QString Name; // RemarkLanguage1
    bool operator==(const Room&) const = default;
};
void PrintTo(const Room& r, std::ostream* os);

// The rooms without the reserved room 0, by OrderID (then ID).
std::vector<Room> ReadRooms(const QSqlDatabase& db);
std::optional<Room> ReadRoom(const QSqlDatabase& db, int id);
// The Order ID a new room is offered: the highest + 1; 2 when no room has one.
int ProposedOrderID(const QSqlDatabase& db);
// A new room with the next ID (highest + 1, 1 in an empty table); its ID,
// nothing on failure.
std::optional<int> InsertRoom(const QSqlDatabase& db, const Room& room);
// Writes the picture, order and name of room.ID.
bool UpdateRoom(const QSqlDatabase& db, const Room& room);
// Deletes the room and, in the same transaction, every row that belongs to
// it: its device addresses and kinds, scenes and their rows, moods and their
// rows, on/off command rows, its NUVO zone row and its TV/DVD power-status
// rows, so that a later room with the same ID inherits nothing. A failing
// statement rolls everything back (false). Room 0 is never deleted.
bool DeleteRoom(const QSqlDatabase& db, int id);
// The tables whose rows (by RoomID) go with a room, in the order deleted.
const QStringList& RoomOwnedTables();

// The icon catalogue's picture names, by ID.
QStringList ReadRoomIcons(const QSqlDatabase& db);
// Adds a picture to the catalogue unless it is there already (same name).
bool AddRoomIcon(const QSqlDatabase& db, const QString& picName);

// What the dialog refuses, in the order it checks.
enum class RoomInputError { None, OrderNotInteger, OrderZero, NameEmpty, NoPicture, NameTaken };
struct RoomName {
    int ID = 0;
    QString Name;
};
// orderText as typed; name trimmed or not; the listed rooms' names (the
// comparison is case-sensitive); modifiedID the room being modified (0 when
// adding: every listed name counts).
RoomInputError CheckRoomInput(const QString& orderText, const QString& name, const QString& picName,
                              const std::vector<RoomName>& listed, int modifiedID);

} // namespace settings
