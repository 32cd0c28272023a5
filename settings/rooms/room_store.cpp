/*
 * Reads and writes the Room and Room_Default_Icon tables through bound QSqlQuery statements. Each
 * write runs inside a data::Transaction that is committed only after its statement succeeds, so a
 * failure returns false or nullopt with an lcRooms warning. DeleteRoom walks RoomOwnedTables in
 * order before deleting the Room row, all in one transaction. CheckRoomInput needs no database and
 * returns the first rule an input breaks.
 */
#include "room_store.h"

#include "rooms_log.h"

#include "core/data/database.h"
#include "core/data/failure_note.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// mustChange: the statement names its row, and a row deleted meanwhile is
// not saved.
bool Write(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* what,
           bool mustChange = false) {
    // A failed statement and a failed commit report through the same warning, and on either path
    // the transaction is left uncommitted.
    data::Transaction transaction(db);
    QSqlQuery query(db);
    const bool ran =
        mustChange ? data::PrepareExecChanges(query, sql, values) : data::PrepareExec(query, sql, values);
    if (!ran || !transaction.commit()) {
        qCWarning(lcRooms) << what << "failed:" << query.lastError().text();
        return false;
    }
    return true;
}

// The column positions follow kRoomColumns (ID, PicName, OrderID, RemarkLanguage1), so a change to
// that select must keep this order.
Room RoomOf(const QSqlQuery& query) {
    return {query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
            query.value(3).toString()};
}

const QString kRoomColumns = QStringLiteral("select ID, PicName, OrderID, RemarkLanguage1 from Room ");

} // namespace

void PrintTo(const Room& r, std::ostream* os) {
    *os << "Room{" << r.ID << ", " << r.PicName.toStdString() << ", order " << r.OrderID << ", "
        << r.Name.toStdString() << "}";
}

// A failed select is only logged: the query stays inactive, the loop is skipped, and an empty list
// returns, just as for a database with no rooms.
std::vector<Room> ReadRooms(const QSqlDatabase& db) {
    std::vector<Room> rooms;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kRoomColumns + QStringLiteral("where ID <> 0 order by OrderID, ID")))
        qCWarning(lcRooms) << "the rooms could not be read:" << query.lastError().text();
    while (query.isActive() && query.next())
        rooms.push_back(RoomOf(query));
    return rooms;
}

// No matching row and a failed query both give nullopt.
std::optional<Room> ReadRoom(const QSqlDatabase& db, int id) {
    QSqlQuery query(db);
    if (!data::PrepareExec(query, kRoomColumns + QStringLiteral("where ID = ?"), {id}) || !query.next())
        return std::nullopt;
    return RoomOf(query);
}

int ProposedOrderID(const QSqlDatabase& db) {
    QSqlQuery query(db);
    // With no value the highest counts as 1: the first room is offered 2.
    if (!data::PrepareExec(query, QStringLiteral("select max(OrderID) from Room")) || !query.next() ||
        query.value(0).isNull())
        return 2;
    // With OrderIDs 1, 3 and 5 the offer is 6, so gaps are never filled.
    return query.value(0).toInt() + 1;
}

// The next ID is read and the row inserted inside one transaction, so both commit together. An
// empty table gives ID 1, and rows with IDs 1 and 4 give 5.
std::optional<int> InsertRoom(const QSqlDatabase& db, const Room& room) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select coalesce(max(ID), 0) + 1 from Room")) ||
        !query.next()) {
        qCWarning(lcRooms) << "no new room ID:" << query.lastError().text();
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    // Releases the select's result before the same query object runs the insert.
    query.finish();
    if (!data::PrepareExec(query,
                           QStringLiteral("insert into Room (ID, PicName, OrderID, RemarkLanguage1) "
                                          "values (?, ?, ?, ?)"),
                           {id, room.PicName, room.OrderID, room.Name}) ||
        !transaction.commit()) {
        qCWarning(lcRooms) << "the room could not be added:" << query.lastError().text();
        return std::nullopt;
    }
    return id;
}

bool UpdateRoom(const QSqlDatabase& db, const Room& room) {
    // Room 0 is refused before any statement runs. mustChange makes an update of a room deleted
    // meanwhile return false.
    if (room.ID == 0) return false;
    return Write(db,
                 QStringLiteral("update Room set PicName = ?, OrderID = ?, RemarkLanguage1 = ? where ID = ?"),
                 {room.PicName, room.OrderID, room.Name, room.ID}, "the room update", true);
}

// The function-local static builds the list once. Its order is the delete order:
// Scene_Control_Objects before Scene, and Mood_Commands and Mood_Music_Record before Mood.
const QStringList& RoomOwnedTables() {
    static const QStringList tables = {
        // The device addresses and kinds of the room.
        "Address_Curtain_Of_Room", "Address_DVD_Of_Room", "Address_Light_Of_Room",
        "Address_Music_onoff_of_Room", "Address_Music_PlayControl_of_Room", "Address_Music_source_of_room",
        "Address_Music_VOL_Of_Room", "Address_OtherOnOffDevices_Of_Room", "Address_Panel_with_AC_Of_Room",
        "Address_Sensor_Of_Room", "Address_TV_Of_Room", "Address_WaterHeater_Of_Room", "System_Of_Room",
        // What else belongs to the room: scenes, moods, on/off command rows,
        // the NUVO zone it uses and the TV/DVD power-status reading.
        "Scene_Control_Objects", "Scene", "Mood_Commands", "Mood_Music_Record", "Mood",
        "OnOffDevice_Object_ON", "OnOffDevice_Object_Off", "Address_Music_Using_ZoneID_Of_NUVO",
        "Address_TV_Enable_of_Reading_Power_Status", "Address_DVD_Enable_of_Reading_Power_Status"};
    return tables;
}

bool DeleteRoom(const QSqlDatabase& db, int id) {
    // Room 0 is refused before a transaction is opened.
    if (id == 0) return false;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    for (const QString& table : RoomOwnedTables()) {
        // Tables the start-up upgrade adds may be missing from an old
        // database: they hold nothing of the room then. One the database
        // cannot say it has fails the delete: the room's rows there stay.
        QString why;
        const std::optional<bool> present = data::FindTable(db, table, &why);
        if (!present) {
            qCWarning(lcRooms) << "the room's rows in" << table << "could not be looked for:" << why;
            data::NoteFailure(why);
            return false; // the transaction rolls back
        }
        // A table the database reports as absent is skipped without running a statement.
        if (!*present) continue;
        // The table name is put in with arg because it cannot be bound; it only ever comes from
        // RoomOwnedTables.
        if (!data::PrepareExec(query, QStringLiteral("delete from %1 where RoomID = ?").arg(table), {id})) {
            qCWarning(lcRooms) << "the room's rows in" << table
                               << "could not be deleted:" << query.lastError().text();
            return false; // the transaction rolls back
        }
    }
    // The Room row goes last, after every owned table, and the whole delete is committed only
    // here.
    if (!data::PrepareExec(query, QStringLiteral("delete from Room where ID = ?"), {id}) ||
        !transaction.commit()) {
        qCWarning(lcRooms) << "the room could not be deleted:" << query.lastError().text();
        return false;
    }
    return true;
}

QStringList ReadRoomIcons(const QSqlDatabase& db) {
    QStringList icons;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("select PicName from Room_Default_Icon order by ID")))
        qCWarning(lcRooms) << "the room icons could not be read:" << query.lastError().text();
    while (query.isActive() && query.next())
        icons << query.value(0).toString();
    return icons;
}

bool AddRoomIcon(const QSqlDatabase& db, const QString& picName) {
    // One row per picture name, however often it is uploaded.
    return Write(db,
                 QStringLiteral("insert into Room_Default_Icon (ID, PicName) "
                                "select coalesce((select max(ID) from Room_Default_Icon), 0) + 1, ? "
                                "where not exists (select 1 from Room_Default_Icon where PicName = ?)"),
                 {picName, picName}, "adding the room icon");
}

// " 7 " trims to 7 and passes. "abc" and "-1" give OrderNotInteger, "0" gives OrderZero, and other
// negatives such as -2 pass the order checks.
RoomInputError CheckRoomInput(const QString& orderText, const QString& name, const QString& picName,
                              const std::vector<RoomName>& listed, int modifiedID) {
    bool ok = false;
    const int order = orderText.trimmed().toInt(&ok);
    // -1 is refused with the same text as a text that is no number.
    if (!ok || order == -1) return RoomInputError::OrderNotInteger;
    if (order == 0) return RoomInputError::OrderZero;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return RoomInputError::NameEmpty;
    if (picName.isEmpty()) return RoomInputError::NoPicture;
    // Modifying room 3 named Hall lets room 3 keep Hall, while adding (modifiedID 0) refuses it.
    // The trimmed name is compared exactly; picName is not trimmed.
    for (const RoomName& room : listed)
        if (room.Name == trimmed && (modifiedID == 0 || room.ID != modifiedID))
            return RoomInputError::NameTaken;
    return RoomInputError::None;
}

} // namespace settings
