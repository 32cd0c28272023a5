/*
 * Reads and writes a room's music settings in the SQL database: the source list, the type and zone
 * ID lists, the copy of a zone's command rows into a room, and the room's NUVO zone number. Each
 * read runs one query through data::PrepareExec; on failure it logs through Fail and returns an
 * empty list or nothing. The multi-statement writers hold a data::Transaction and reach commit()
 * only after every statement has succeeded. Deleting a source is handed straight to
 * data::DeleteMusicSource.
 */
#include "room_music_store.h"

#include "features_log.h"

#include "core/data/database.h"
#include "core/data/music_owners.h"
#include "core/ui/language_files.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings {

namespace {

// Collects column 0 of each result row as an int. A failed prepare or exec is logged with the text
// in what and gives an empty list, so callers see the same result for a failure as for an empty
// table.
std::vector<int> ReadIDs(const QSqlDatabase& db, const QString& sql, const char* what) {
    std::vector<int> ids;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, sql)) {
        Fail(query, what);
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

bool Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* what) {
    QSqlQuery query(db);
    // Fail is called only when PrepareExec fails, and its result then becomes Exec's result.
    return data::PrepareExec(query, sql, values) || Fail(query, what);
}

} // namespace

QString MusicNameKey(int id) {
    return ui::NumberKey(id);
}

std::vector<int> ReadMusicSources(const QSqlDatabase& db) {
    return ReadIDs(db, QStringLiteral("select SourceID from Define_Source_of_music order by SourceID"),
                   "the music sources could not be read:");
}

std::optional<int> InsertMusicSource(const QSqlDatabase& db) {
    data::Transaction transaction(db);
    QSqlQuery query(db);
    // The ID is read and inserted inside one transaction. ifnull turns an empty table into 1; with
    // IDs 1, 2 and 5 the new ID is 6, so gaps are not reused.
    if (!data::PrepareExec(
            query, QStringLiteral("select ifnull(max(SourceID), 0) + 1 from Define_Source_of_music")) ||
        !query.next()) {
        // A query that runs but returns no row is logged here too.
        Fail(query, "the next source ID could not be read:");
        return std::nullopt;
    }
    const int id = query.value(0).toInt();
    if (!Exec(db, QStringLiteral("insert into Define_Source_of_music(SourceID) values(?)"), {id},
              "the source could not be added:") ||
        !transaction.commit())
        return std::nullopt;
    return id;
}

bool DeleteMusicSource(const QSqlDatabase& db, int sourceID) {
    return data::DeleteMusicSource(db, sourceID);
}

std::vector<int> ReadMusicVolumeTypes(const QSqlDatabase& db) {
    return ReadIDs(db, QStringLiteral("select ID from Define_Music_VOL where ID<>5 and ID<>6 order by ID"),
                   "the volume types could not be read:");
}

std::vector<int> ReadMusicPlayControlTypes(const QSqlDatabase& db) {
    return ReadIDs(db, QStringLiteral("select ID from Macro_Music_Play_control_define order by ID"),
                   "the play-control types could not be read:");
}

std::vector<int> ReadMusicOnOffTypes(const QSqlDatabase& db) {
    return ReadIDs(db, QStringLiteral("select ID from Define_Music_onoff order by ID"),
                   "the on/off types could not be read:");
}

std::vector<int> ReadMusicZones(const QSqlDatabase& db) {
    return ReadIDs(db, QStringLiteral("select ZoneID from Macro_Music_Zone_Define order by ZoneID"),
                   "the music zones could not be read:");
}

bool CopyMusicFromZone(const QSqlDatabase& db, int roomID, int zoneID) {
    data::Transaction transaction(db);
    for (const char* table : {"Address_Music_onoff_of_Room", "Address_Music_PlayControl_of_Room",
                              "Address_Music_source_of_room", "Address_Music_VOL_Of_Room"})
        if (!Exec(db, QStringLiteral("delete from %1 where RoomID=?").arg(QLatin1String(table)), {roomID},
                  "the room's music rows could not be emptied:"))
            return false;
    // Each pair names the zone table to read and the room table to fill.
    const char* const pairs[][2] = {{"Macro_Music_Zone_Source", "Address_Music_source_of_room"},
                                    {"Macro_Music_Play_Control", "Address_Music_PlayControl_of_Room"},
                                    {"Macro_Music_Zone_Volume", "Address_Music_VOL_Of_Room"}};
    // The room tables share these columns with the zone tables and add RoomID in front.
    const QString columns = QStringLiteral("TypeID,ObjectID,Remark,OrderID,SubNetID,DeviceID,CommandTypeID,"
                                           "FirstParameter,SecondParameter,ThirdParameter,DelayMS");
    // Builds, for example, "insert into Address_Music_source_of_room(RoomID,TypeID,...) select
    // ?,TypeID,... from Macro_Music_Zone_Source where ZoneID=?". The first bound value, roomID,
    // becomes the RoomID of every copied row.
    for (const auto& [zoneTable, roomTable] : pairs)
        if (!Exec(db,
                  QStringLiteral("insert into %1(RoomID,%3) select ?,%3 from %2 where ZoneID=? "
                                 "order by TypeID,ObjectID")
                      .arg(QLatin1String(roomTable), QLatin1String(zoneTable), columns),
                  {roomID, zoneID}, "the zone's music rows could not be copied:"))
            return false;
    return transaction.commit();
}

std::optional<int> ReadNuvoZone(const QSqlDatabase& db, int roomID) {
    QSqlQuery query(db);
    if (!data::PrepareExec(
            query,
            QStringLiteral("select UsingZoneID from Address_Music_Using_ZoneID_Of_NUVO where RoomID=?"),
            {roomID})) {
        Fail(query, "the room's NUVO zone could not be read:");
        return std::nullopt;
    }
    // No row and a NULL value both give nothing, and neither is logged.
    if (!query.next() || query.value(0).isNull()) return std::nullopt;
    return query.value(0).toInt();
}

bool SaveNuvoZone(const QSqlDatabase& db, int roomID, int zone) {
    // -1 returns false before any transaction is opened and without logging.
    if (zone == -1) return false;
    data::Transaction transaction(db);
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           QStringLiteral("update Address_Music_Using_ZoneID_Of_NUVO set UsingZoneID=? "
                                          "where RoomID=?"),
                           {zone, roomID}))
        return Fail(query, "the room's NUVO zone could not be saved:");
    // The update touching no row means the room has none yet, so one is inserted. For example,
    // saving zone 3 for room 4 with no row gives an update of 0 rows, then an insert of (4, 3).
    if (query.numRowsAffected() < 1 &&
        !Exec(
            db,
            QStringLiteral("insert into Address_Music_Using_ZoneID_Of_NUVO(RoomID,UsingZoneID) values(?,?)"),
            {roomID, zone}, "the room's NUVO zone could not be added:"))
        return false;
    return transaction.commit();
}

} // namespace settings
