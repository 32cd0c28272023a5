/*
 * Reads the music zones from the zone definition table, left-joined to their subnet and device
 * addresses and ordered by zone ID. Names come from the caller's lookup, falling back to the zone
 * number. ReadMelvaneZones returns every zone, while ReadDefaultZone filters to zones flagged as
 * default and keeps only the first.
 */
#include "melvane_zones.h"

#include <QSqlQuery>
#include <QVariant>

namespace player {

namespace {

std::vector<TZoneSelection> Read(const QSqlDatabase& db, const ZoneNameLookup& name, bool defaultOnly) {
    std::vector<TZoneSelection> zones;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A null DefaultZone counts as 0, so only a non-zero flag marks a default zone.
    const QString where = defaultOnly ? QStringLiteral(" where coalesce(a.DefaultZone, 0) <> 0") : QString();
    if (!query.exec(QStringLiteral("select a.ZoneID, b.SubNetID, b.DeviceID from Macro_Music_Zone_Define a "
                                   "left join Melvane_Address b on a.ZoneID = b.ZoneID") +
                    where + QStringLiteral(" order by a.ZoneID")))
        return zones;
    while (query.next()) {
        TZoneSelection zone;
        zone.ZoneID = query.value(0).toInt();
        // An address outside a byte reads as no address.
        const int subnet = query.value(1).toInt(), device = query.value(2).toInt();
        const bool valid = subnet >= 0 && subnet <= 255 && device >= 0 && device <= 255;
        zone.Subnet = uint8_t(valid ? subnet : 0);
        zone.Device = uint8_t(valid ? device : 0);
        const QString named = name ? name(zone.ZoneID) : QString();
        // An empty or missing lookup falls back to the zone number, so zone 12 shows as "12".
        zone.Name = named.isEmpty() ? QString::number(zone.ZoneID) : named;
        zones.push_back(zone);
        // The default read stops at the first row, so the lowest default ZoneID wins.
        if (defaultOnly) break;
    }
    return zones;
}

} // namespace

QString ZoneNameKey(int zoneID) {
    // The ID is padded to five digits: 7 gives "00007", while IDs above five digits are not cut.
    return QStringLiteral("%1").arg(zoneID, 5, 10, QLatin1Char('0'));
}

std::vector<TZoneSelection> ReadMelvaneZones(const QSqlDatabase& db, const ZoneNameLookup& name) {
    return Read(db, name, false);
}

std::optional<TZoneSelection> ReadDefaultZone(const QSqlDatabase& db, const ZoneNameLookup& name) {
    auto zones = Read(db, name, true);
    if (zones.empty()) return std::nullopt;
    return zones.front();
}

} // namespace player
