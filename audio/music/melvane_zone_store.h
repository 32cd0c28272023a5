// The multi-zone player's zones as the zone settings edit them: the music
// zones (Macro_Music_Zone_Define) with the bus address of the player serving
// each (Melvane_Address, at most one row a zone). Plain structs in and out,
// values bound, each write in one transaction. The names the pages show live
// in the names file ([MacroMusic_ZoneName]); the page writes them once the
// store has saved.
#pragma once

#include "zone_input.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace music {

struct MelvaneZone {
    int ZoneID = 0;
    QString Remark;              // the name given when the zone was added
    std::optional<int> SubNetID; // none without an address row
    std::optional<int> DeviceID;
    bool operator==(const MelvaneZone&) const = default;
};

// Every zone with its address, in ZoneID order (none when the read fails, logged).
std::vector<MelvaneZone> ReadMelvaneZones(const QSqlDatabase& db);
std::optional<MelvaneZone> ReadMelvaneZone(const QSqlDatabase& db, int zoneID);

// Adds a zone (ZoneID the largest + 1, 1 for the first) with its name as
// Remark and its address row, in one transaction. The new ZoneID, none when
// the input is refused or the database fails (then nothing is stored).
std::optional<int> AddMelvaneZone(const QSqlDatabase& db, const MelvaneZoneInput& input,
                                  const std::vector<ShownZoneName>& shownNames);

// Saves the address of the zone with that ZoneID (the name lives in the
// names file): nothing to store when it equals the zone's stored address,
// otherwise its address row is inserted or updated. False when the input is
// refused, the zone does not exist or the database fails.
bool SaveMelvaneZone(const QSqlDatabase& db, int zoneID, const MelvaneZoneInput& input,
                     const std::vector<ShownZoneName>& shownNames);

// Deletes the zone with its address row and its music command rows
// (data::DeleteMusicZone: a zone added later under the same ZoneID inherits
// nothing) in one transaction, and with them the zone's playlist cache files
// ("<zone>_*.txt") in cacheFolder (none when empty), removed once the rows
// are (data::CommitWithFiles). False when the zone does not exist or the
// database fails (nothing deleted).
bool DeleteMelvaneZone(const QSqlDatabase& db, int zoneID, const QString& cacheFolder);

} // namespace music
