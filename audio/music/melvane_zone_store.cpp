/*
 * Keeps the player's zones in the database: each zone is a Macro_Music_Zone_Define row joined with
 * at most one Melvane_Address row that holds its bus address. Reads return plain MelvaneZone
 * values, with a missing address as empty optionals. Add and save run CheckZoneInput first, then
 * write inside a data::Transaction, chaining Exec calls so that the first failure returns before
 * commit. Delete removes the rows through data::DeleteMusicZone and removes the zone's cache files
 * through data::CommitWithFiles.
 */
#include "melvane_zone_store.h"

#include "music_log.h"

#include "core/data/database.h"
#include "core/data/file_save.h"
#include "core/data/files_with_rows.h"
#include "core/data/music_owners.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace music {

namespace {

// A NULL column, which the left join gives for a zone without an address row, becomes an empty
// optional, so a missing address is told apart from address 0.
std::optional<int> OptionalInt(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

// Runs one statement with its values bound, and logs the statement and the error when it fails;
// the false return lets callers chain writes with || and stop at the first one that fails.
bool Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (data::PrepareExec(query, sql, values)) return true;
    qCWarning(lcMusic) << sql << query.lastError().text();
    return false;
}

} // namespace

std::vector<MelvaneZone> ReadMelvaneZones(const QSqlDatabase& db) {
    std::vector<MelvaneZone> zones;
    QSqlQuery query(db);
    if (!data::PrepareExec(query,
                           "select a.ZoneID, a.Remark, b.SubNetID, b.DeviceID from Macro_Music_Zone_Define a "
                           "left join Melvane_Address b on a.ZoneID = b.ZoneID order by a.ZoneID")) {
        qCWarning(lcMusic) << "player zones:" << query.lastError().text();
        return zones;
    }
    while (query.next())
        zones.push_back({query.value(0).toInt(), query.value(1).toString(), OptionalInt(query.value(2)),
                         OptionalInt(query.value(3))});
    return zones;
}

// Reads every zone and scans for the ID, so each call costs a full read of both tables.
std::optional<MelvaneZone> ReadMelvaneZone(const QSqlDatabase& db, int zoneID) {
    for (const MelvaneZone& z : ReadMelvaneZones(db))
        if (z.ZoneID == zoneID) return z;
    return std::nullopt;
}

std::optional<int> AddMelvaneZone(const QSqlDatabase& db, const MelvaneZoneInput& input,
                                  const std::vector<ShownZoneName>& shownNames) {
    // Passes 0 as the edited zone, as the editor does for a new one; the address is parsed only
    // after the check accepts it, and the dereferences below rely on that.
    if (CheckZoneInput(input, shownNames, 0) != ZoneInputError::None) return std::nullopt;
    const int subnet = *ParsePlayerAddress(input.SubNetID, true);
    const int device = *ParsePlayerAddress(input.DeviceID, true);
    data::Transaction transaction(db);
    QSqlQuery next(db);
    // Runs inside the transaction: an empty table gives 1, and a largest ZoneID of 7 gives 8.
    if (!data::PrepareExec(next, "select coalesce(max(ZoneID), 0) + 1 from Macro_Music_Zone_Define") ||
        !next.next())
        return std::nullopt;
    const int zoneID = next.value(0).toInt();
    // The delete before the insert keeps the zone at one address row even if a row is left under
    // the reused ID.
    if (!Exec(db, "insert into Macro_Music_Zone_Define(ZoneID, Remark) values(?, ?)",
              {zoneID, input.Name.trimmed()}) ||
        !Exec(db, "delete from Melvane_Address where ZoneID = ?", {zoneID}) ||
        !Exec(db, "insert into Melvane_Address(ZoneID, SubNetID, DeviceID) values(?, ?, ?)",
              {zoneID, subnet, device}) ||
        !transaction.commit())
        return std::nullopt;
    return zoneID;
}

bool SaveMelvaneZone(const QSqlDatabase& db, int zoneID, const MelvaneZoneInput& input,
                     const std::vector<ShownZoneName>& shownNames) {
    if (zoneID <= 0 || CheckZoneInput(input, shownNames, zoneID) != ZoneInputError::None) return false;
    const int subnet = *ParsePlayerAddress(input.SubNetID, false);
    const int device = *ParsePlayerAddress(input.DeviceID, false);
    data::Transaction transaction(db);
    const std::optional<MelvaneZone> stored = ReadMelvaneZone(db, zoneID);
    if (!stored) return false;
    // Returns without commit because nothing was written.
    if (stored->SubNetID == subnet && stored->DeviceID == device) return true; // only the name changes
    // A stored SubNetID means an address row exists, so it is updated; without one, a row is
    // inserted.
    const bool ok = stored->SubNetID
                        ? Exec(db, "update Melvane_Address set SubNetID = ?, DeviceID = ? where ZoneID = ?",
                               {subnet, device, zoneID})
                        : Exec(db, "insert into Melvane_Address(ZoneID, SubNetID, DeviceID) values(?, ?, ?)",
                               {zoneID, subnet, device});
    return ok && transaction.commit();
}

bool DeleteMelvaneZone(const QSqlDatabase& db, int zoneID, const QString& cacheFolder) {
    if (zoneID <= 0 || !ReadMelvaneZone(db, zoneID)) return false;
    // The zone's cache files go with its rows: removed once the rows'
    // delete is committed (a start after a cut in between removes them).
    data::FileSet files;
    if (!cacheFolder.isEmpty()) {
        // The file names are built from the number alone: "<zone>_..." never
        // matches another zone ("1_" is not a prefix of "12_").
        const QDir folder(cacheFolder);
        for (const QString& file :
             folder.entryList({QString::number(zoneID) + "_*.txt"}, QDir::Files | QDir::NoDotAndDotDot))
            files.Remove(folder.filePath(file));
    }
    return data::CommitWithFiles(
        db, [&] { return data::DeleteMusicZone(db, zoneID); }, files);
}

} // namespace music
