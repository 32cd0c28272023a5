// The music zones and sources as owners of command rows. Deleting one takes
// every row kept under it along, so that a zone or source added later under
// the same ID does not inherit the old rows; the names-file texts stay.
#pragma once

#include <QSqlDatabase>

namespace data {
// Deletes the source with the rooms' source rows, the zones' source rows and
// its status-request rows, in one transaction. False, with nothing deleted,
// on failure (logged).
bool DeleteMusicSource(const QSqlDatabase& db, int sourceID);
// Deletes the zone with its source, volume, play-control and status-request
// rows and its player address (Melvane_Address), in one transaction. False,
// with nothing deleted, on failure (logged).
bool DeleteMusicZone(const QSqlDatabase& db, int zoneID);
} // namespace data
