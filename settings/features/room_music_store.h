// The music of a room on the device configuration page: the music sources
// (Define_Source_of_music; names in the names file), the type lists the
// room's command rows are kept under (volume, play control, on/off), the
// music zones to copy from, the copy of a zone's rows into a room, and the
// NUVO zone number a room uses (Address_Music_Using_ZoneID_Of_NUVO, at most
// one row per room). The room's command rows themselves are the object kinds
// 15-18 of the command-row store. Values are bound; every multi-row write
// runs in one transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings {

// The command-row object kinds of a room's music: rows per source, per
// volume type, per play-control type and per on/off type.
inline constexpr int kRoomMusicSourceRows = 15, kRoomMusicVolumeRows = 16, kRoomMusicPlayRows = 17,
                     kRoomMusicOnOffRows = 18;

// The names-file key of a source or zone ("00003").
QString MusicNameKey(int id);

// Source IDs in order; empty on failure (logged).
std::vector<int> ReadMusicSources(const QSqlDatabase& db);
// A new source with the next ID (highest + 1, 1 for the first); nothing on failure.
std::optional<int> InsertMusicSource(const QSqlDatabase& db);
// Deletes a source with the command rows kept under it (the rooms' source
// rows, the zones' source rows, its status rows): all or nothing.
bool DeleteMusicSource(const QSqlDatabase& db, int sourceID);

// The type lists, in ID order. The volume types leave out 5 and 6.
std::vector<int> ReadMusicVolumeTypes(const QSqlDatabase& db);
std::vector<int> ReadMusicPlayControlTypes(const QSqlDatabase& db);
std::vector<int> ReadMusicOnOffTypes(const QSqlDatabase& db);
// The music zones in ZoneID order.
std::vector<int> ReadMusicZones(const QSqlDatabase& db);

// Replaces the room's music rows by the zone's: the room's four music tables
// are emptied, then the zone's source, play-control and volume rows are copied
// in with every column (the delay too); the room's on/off rows stay empty.
// One transaction: on failure the room keeps what it had.
bool CopyMusicFromZone(const QSqlDatabase& db, int roomID, int zoneID);

// The room's NUVO zone number, nothing when it has none.
std::optional<int> ReadNuvoZone(const QSqlDatabase& db, int roomID);
// Sets the room's NUVO zone number (its row updated, or added). -1 is refused.
bool SaveNuvoZone(const QSqlDatabase& db, int roomID, int zone);

} // namespace settings
