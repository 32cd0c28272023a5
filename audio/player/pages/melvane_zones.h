// The player's music zones as the audio page and its zone dialog read them:
// each zone of Macro_Music_Zone_Define with the address of the player that
// serves it (Melvane_Address). No widgets.
#pragma once

#include "audio/player/melvane_control_multi_zones.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>
#include <vector>

namespace player {

// The zone's name: the names file's [MacroMusic_ZoneName] under the zone ID
// written with five digits, or the ID itself when the file has none.
using ZoneNameLookup = std::function<QString(int zoneID)>;

// Every zone in ZoneID order; a zone without a player reads address 0/0.
// Empty when the query fails.
std::vector<TZoneSelection> ReadMelvaneZones(const QSqlDatabase& db, const ZoneNameLookup& name);
// The default zone: the first zone whose DefaultZone is not 0.
std::optional<TZoneSelection> ReadDefaultZone(const QSqlDatabase& db, const ZoneNameLookup& name);

// The names file key of a zone: "00003".
QString ZoneNameKey(int zoneID);

} // namespace player
