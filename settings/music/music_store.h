// The music tables the music settings page edits: the zones and sources (their
// names live in the names file), the action types of the volume, play-control
// and all on/off rows, the status-request switch and the one bus address of
// every music command row. The command rows themselves go through the
// settings' command-row store (kinds 10-13, 19, 20). Values are bound and
// each write runs in its own transaction.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace settings::music {

// The object kinds of the music command rows.
inline constexpr int kZoneSourceKind = 10;
inline constexpr int kZoneVolumeKind = 11;
inline constexpr int kPlayControlKind = 12;
inline constexpr int kAllOnOffKind = 13;
inline constexpr int kReadZoneStatusKind = 19;
inline constexpr int kReadSourceStatusKind = 20;

// The six command-row tables, in the order the address is written into them.
inline constexpr const char* kCommandTables[6] = {
    "Macro_Music_AllonOff",         "Macro_Music_Play_Control", "Macro_Music_Read_Source_Status",
    "Macro_Music_Read_Zone_Status", "Macro_Music_Zone_Source",  "Macro_Music_Zone_Volume"};

// The zone IDs, ascending; empty on failure.
std::vector<int> ReadZoneIDs(const QSqlDatabase& db);
// The source IDs, ascending; empty on failure.
std::vector<int> ReadSourceIDs(const QSqlDatabase& db);
// Adds a zone with the next free ID (the highest + 1, 1 for none) and the
// name as its remark; its ID, nothing on failure.
std::optional<int> InsertZone(const QSqlDatabase& db, const QString& remark);
// Adds a source with the next free ID; its ID, nothing on failure.
std::optional<int> InsertSource(const QSqlDatabase& db);
// Deletes the zone (or source) with every command row kept under it, in one
// transaction: a zone that gets its ID again starts without rows.
bool DeleteZone(const QSqlDatabase& db, int zoneID);
bool DeleteSource(const QSqlDatabase& db, int sourceID);

// The action types of the three definition tables, ascending. The volume
// types leave out 5 and 6, which this page never offers.
std::vector<int> ReadVolumeTypes(const QSqlDatabase& db);
std::vector<int> ReadPlayControlTypes(const QSqlDatabase& db);
std::vector<int> ReadAllOnOffTypes(const QSqlDatabase& db);

// Whether the status-request function is on (IsNUVO = 1 in the single row).
bool ReadStatusRequest(const QSqlDatabase& db);
// Writes IsNUVO (a missing row is added).
bool WriteStatusRequest(const QSqlDatabase& db, bool on);

struct BusAddress {
    int subnet = 0;
    int device = 0;
    bool operator==(const BusAddress&) const = default;
};
// The address of the first source row of the zones, nothing for an empty table.
std::optional<BusAddress> ReadFirstSourceAddress(const QSqlDatabase& db);
// Writes the address into every row of the six command-row tables, in one
// transaction: all six tables or none.
bool SetMusicObjectsAddress(const QSqlDatabase& db, const BusAddress& address);

} // namespace settings::music
