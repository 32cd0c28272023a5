/*
 * Reads and writes the music tables behind the music settings page through a QSqlDatabase. All
 * list reads go through ReadInts, which runs one forward-only query and collects its first column
 * as ints. Adding a zone or source goes through InsertOwner, which reads the next ID and inserts
 * inside one data::Transaction, so both steps commit together. The status-request switch and the
 * bus address are each written in their own transaction, and the first failing statement is logged
 * through Fail and returns false. Deleting hands the work to the data layer's delete functions.
 */
#include "music_store.h"

#include "music_log.h"

#include "core/data/database.h"
#include "core/data/music_owners.h"

#include <QSqlError>
#include <QSqlQuery>

namespace settings::music {

namespace {

// Logs the step's text and the driver's error under the music-settings category, then returns
// false, so bool functions can end with "return Fail(...)".
bool Fail(const QSqlQuery& query, const char* what) {
    qCWarning(lcMusicSettings).noquote() << what << query.lastError().text();
    return false;
}

// A failed exec gives an empty vector, which callers cannot tell apart from an empty table. Each
// row's first column goes through toInt, so a NULL or non-numeric value becomes 0.
std::vector<int> ReadInts(const QSqlDatabase& db, const QString& sql) {
    std::vector<int> ids;
    QSqlQuery query(db);
    // The rows are read only once and in order, so forward-only mode spares the driver from
    // keeping them for going back.
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        Fail(query, "a music list could not be read:");
        return ids;
    }
    while (query.next())
        ids.push_back(query.value(0).toInt());
    return ids;
}

// The next free ID of a table: its highest + 1, 1 for an empty table.
std::optional<int> NextID(QSqlQuery& query, const QString& table, const QString& column) {
    // Table and column are pasted into the text rather than bound, because placeholders cannot
    // stand for identifiers. Callers pass only fixed names. Gaps are not refilled: with IDs 1, 2
    // and 7 the result is 8.
    if (!query.exec(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(column, table)) ||
        !query.next()) {
        Fail(query, "the next ID could not be read:");
        return std::nullopt;
    }
    return query.value(0).toInt();
}

std::optional<int> InsertOwner(const QSqlDatabase& db, const QString& table, const QString& column,
                               const std::optional<QString>& remark) {
    // The transaction spans the max read and the insert. If it did not start, nothing is read or
    // written, and every early return below leaves before commit() is reached.
    data::Transaction transaction(db);
    if (!transaction.active()) return std::nullopt;
    QSqlQuery query(db);
    const auto id = NextID(query, table, column);
    if (!id) return std::nullopt;
    // InsertSource passes no remark, so its row gets only the ID. For example, InsertZone(db,
    // "Kitchen") on a table holding zones 1 and 2 runs "insert into
    // Macro_Music_Zone_Define(ZoneID,Remark) values(?,?)" with 3 and "Kitchen" bound.
    const QString sql = remark ? QStringLiteral("insert into %1(%2,Remark) values(?,?)").arg(table, column)
                               : QStringLiteral("insert into %1(%2) values(?)").arg(table, column);
    QVariantList values{*id};
    if (remark) values << *remark;
    if (!data::PrepareExec(query, sql, values)) {
        Fail(query, "a music zone or source could not be added:");
        return std::nullopt;
    }
    // The ID is returned only once the commit succeeds. A failed commit yields nothing even though
    // the insert ran.
    if (!transaction.commit()) return std::nullopt;
    return id;
}

} // namespace

std::vector<int> ReadZoneIDs(const QSqlDatabase& db) {
    return ReadInts(db, QStringLiteral("select ZoneID from Macro_Music_Zone_Define order by ZoneID"));
}

std::vector<int> ReadSourceIDs(const QSqlDatabase& db) {
    return ReadInts(db, QStringLiteral("select SourceID from Define_Source_of_music order by SourceID"));
}

std::optional<int> InsertZone(const QSqlDatabase& db, const QString& remark) {
    return InsertOwner(db, QStringLiteral("Macro_Music_Zone_Define"), QStringLiteral("ZoneID"), remark);
}

std::optional<int> InsertSource(const QSqlDatabase& db) {
    return InsertOwner(db, QStringLiteral("Define_Source_of_music"), QStringLiteral("SourceID"),
                       std::nullopt);
}

bool DeleteZone(const QSqlDatabase& db, int zoneID) {
    return data::DeleteMusicZone(db, zoneID);
}

bool DeleteSource(const QSqlDatabase& db, int sourceID) {
    return data::DeleteMusicSource(db, sourceID);
}

std::vector<int> ReadVolumeTypes(const QSqlDatabase& db) {
    return ReadInts(db, QStringLiteral("select ID from Define_Music_VOL where ID<>5 and ID<>6 order by ID"));
}

std::vector<int> ReadPlayControlTypes(const QSqlDatabase& db) {
    return ReadInts(db, QStringLiteral("select ID from Macro_Music_Play_control_define order by ID"));
}

std::vector<int> ReadAllOnOffTypes(const QSqlDatabase& db) {
    return ReadInts(db, QStringLiteral("select ID from Macro_Music_AllonOff_define order by ID"));
}

// Only the first row's IsNUVO is looked at. A failed read, an empty table or any value other than
// 1 all read as off.
bool ReadStatusRequest(const QSqlDatabase& db) {
    const std::vector<int> values =
        ReadInts(db, QStringLiteral("select IsNUVO from Macro_Music_NUVO limit 1"));
    return !values.empty() && values.front() == 1;
}

bool WriteStatusRequest(const QSqlDatabase& db, bool on) {
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    if (!data::PrepareExec(query, QStringLiteral("update Macro_Music_NUVO set IsNUVO=?"), {on ? 1 : 0}))
        return Fail(query, "the status-request switch could not be written:");
    // An update that touched no row means the table was empty, so the single row is inserted with
    // the same value inside the same transaction.
    if (query.numRowsAffected() == 0 &&
        !data::PrepareExec(query, QStringLiteral("insert into Macro_Music_NUVO(IsNUVO) values(?)"),
                           {on ? 1 : 0}))
        return Fail(query, "the status-request switch could not be written:");
    return transaction.commit();
}

std::optional<BusAddress> ReadFirstSourceAddress(const QSqlDatabase& db) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The ordering picks the row with the lowest ZoneID, then TypeID, then ObjectID. An empty
    // table returns nothing without a log line, unlike a failed query.
    if (!query.exec(QStringLiteral("select SubNetID, DeviceID from Macro_Music_Zone_Source "
                                   "order by ZoneID, TypeID, ObjectID limit 1"))) {
        Fail(query, "the music address could not be read:");
        return std::nullopt;
    }
    if (!query.next()) return std::nullopt;
    return BusAddress{query.value(0).toInt(), query.value(1).toInt()};
}

bool SetMusicObjectsAddress(const QSqlDatabase& db, const BusAddress& address) {
    data::Transaction transaction(db);
    if (!transaction.active()) return false;
    QSqlQuery query(db);
    // Each update has no where clause, so every row of the table takes the address. A failure in
    // any table returns before commit(), so no table's update is committed by this call.
    for (const char* table : kCommandTables) {
        const QString sql = QStringLiteral("update %1 set SubNetID=?, DeviceID=?").arg(QLatin1String(table));
        if (!data::PrepareExec(query, sql, {address.subnet, address.device}))
            return Fail(query, "the music address could not be written:");
    }
    return transaction.commit();
}

} // namespace settings::music
